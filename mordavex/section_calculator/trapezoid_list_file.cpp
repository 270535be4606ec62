/*
 * Writes a list as text with a closing CR LF and, on reading, splits the text at its line ends and
 * joins the lines again with CR LF, which drops the closing one.
 */
#include "mordavex/section_calculator/trapezoid_list_file.h"

#include "platform/text/save_file.h"
#include "platform/text/text_file.h"

namespace molva::mordavex::section {

namespace fs = std::filesystem;

void writeTrapezoidListFile(const fs::path& path, std::string_view list) {
    text::saveFileCp936(path, std::string(list) + "\r\n");
}

std::string listFromFileText(std::string_view text) {
    std::string list;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
        const std::string_view line = text.substr(pos, end - pos);
        if (end < text.size()) {
            end += (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1;
        }
        pos = end;
        // While list is empty a line replaces it, so only leading empty lines vanish: CR LF, A, CR
        // LF, CR LF, B gives A, CR LF, CR LF, B.
        if (list.empty()) {
            list = std::string(line);
        } else {
            list += "\r\n";
            list += line;
        }
    }
    return list;
}

std::string readTrapezoidListFile(const fs::path& path) { return listFromFileText(text::readTextFile(path, text::FileKind::TrapezoidList)); }

}  // namespace molva::mordavex::section
