/*
 * Reads, writes and deletes the small text files through which the wizard's windows exchange
 * values. Names are relative, so each call works in whatever folder is current at that moment, and
 * writer and reader must agree on it. Reading and writing let errors reach the caller, while
 * deletion ignores them.
 */
#include "mordavex/main_window_and_wizard/hand_over_files.h"

#include <system_error>

#include "platform/text/text_file.h"

namespace molva::mordavex::handover {

// Built on the first call and kept for the program's life, so the reference stays valid. The cable
// count and the cable tension count share one file name, which is why it is listed once.
const std::vector<std::string_view>& allWizardFiles() {
    static const std::vector<std::string_view> files = {
        kIndex, kStageLabel, kNodeDefaults, kElementDefaults, kElementStageDefaults,
        kSupportDefaults, kSupportStageDefaults, kMaterialDefaults, kSectionDefaults,
        kNodalLoadDefaults, kMemberPointLoadDefaults, kDistributedLoadDefaults,
        kForcedDisplacementDefaults, kCableTensionDefaults, kTemperatureDefaults, kElementCount,
        kSupportCount, kCableCount, kMaterialCount, kSectionCount, kStageCount, kStageStart,
        kMemberPointLoadCount, kDistributedLoadCount, kForcedDisplacementCount,
        kTemperatureCount,
    };
    return files;
}

std::filesystem::path pathOf(std::string_view name) { return std::filesystem::path(std::string(name)); }

void writeLines(std::string_view name, const std::vector<std::string>& lines) {
    text::TextWriter writer(pathOf(name));
    for (const auto& line : lines) writer.writeLine(line);
    // Closed explicitly so that an error while finishing the file can reach the caller.
    writer.close();
}

// Keeps empty lines but adds none for a final line end: "a", CR LF, CR LF, "b" gives "a", "" and
// "b". An empty file gives an empty list.
std::vector<std::string> readLines(std::string_view name) {
    const std::string data = text::readTextFile(pathOf(name), text::FileKind::HandOver);
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const char c = data[i];
        if (c == '\r' || c == '\n') {
            // CR LF counts as one line end; without this skip each such pair would add an extra
            // empty line. A lone CR or LF also ends a line.
            if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
            lines.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    // The last line may lack a line end and must not be lost.
    if (!current.empty()) lines.push_back(std::move(current));
    return lines;
}

std::vector<std::string> readItems(std::string_view name) {
    auto reader = text::ItemReader::fromFile(pathOf(name), text::FileKind::HandOver);
    std::vector<std::string> items;
    while (!reader.atEnd()) items.push_back(reader.text());
    return items;
}

std::vector<double> readNumbers(std::string_view name) {
    auto reader = text::ItemReader::fromFile(pathOf(name), text::FileKind::HandOver);
    std::vector<double> items;
    while (!reader.atEnd()) items.push_back(reader.number());
    return items;
}

void remove(std::string_view name) noexcept {
    std::error_code ec;
    // The error_code form reports a file system failure in ec, which is dropped, instead of
    // throwing.
    std::filesystem::remove(pathOf(name), ec);
}

void removeAll() noexcept {
    for (auto name : allWizardFiles()) remove(name);
}

}  // namespace molva::mordavex::handover
