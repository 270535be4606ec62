/*
 * Reads the whole file as one string and walks it from break to break: "a\r\n\r\nb" gives "a", ""
 * and "b", and a last line without CR LF is kept too.
 */
#include "test_support.h"

#include "platform/text/text_file.h"

namespace borlund_test {

std::vector<std::string> fileLines(const fs::path& path) {
    const std::string text = molva::text::readTextFile(path, molva::text::FileKind::Report);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

}  // namespace borlund_test
