#include "mordavex/section_calculator/trapezoid_list_file.h"

#include <random>
#include <system_error>

#include "platform/text/errors.h"
#include "platform/text/text_file.h"

namespace molva::mordavex::section {

namespace fs = std::filesystem;

void writeTrapezoidListFile(const fs::path& path, std::string_view list) {
    std::string text(list);
    text += "\r\n";
    // A link is followed, so that the file it names gets the list and the link stays.
    fs::path target = path;
    std::error_code ec;
    if (fs::is_symlink(path, ec)) {
        const fs::path resolved = fs::weakly_canonical(path, ec);
        if (!ec) target = resolved;
    }
    std::random_device rd;
    const fs::path temporary = target.parent_path() / (target.filename().string() + ".tmp" + std::to_string(rd()));
    try {
        text::writeFileCp936(temporary, text);  // encodes first: nothing is created for a bad text
        if (fs::exists(target, ec)) {
            const auto perms = fs::status(target, ec).permissions();
            if (!ec) fs::permissions(temporary, perms, ec);
        }
        fs::rename(temporary, target, ec);
        if (ec) throw text::FileError("cannot replace " + target.string() + ": " + ec.message(), target.string());
    } catch (...) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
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
        if (list.empty()) {
            list = std::string(line);
        } else {
            list += "\r\n";
            list += line;
        }
    }
    return list;
}

std::string readTrapezoidListFile(const fs::path& path) { return listFromFileText(text::readFileUtf8(path)); }

}  // namespace molva::mordavex::section
