#pragma once
// The tendon data file of quenit: the project name, the whole tendon table with its caption
// row, and the segment length list, as the texts the main window holds. Items stand at fixed
// start columns; the reader ignores the layout and takes items separated by commas and line
// ends. UI-free: texts in, texts out; files in code page 936 with CR LF.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace molva::quenit {

inline constexpr int kFileTendons = 10;
inline constexpr int kFileColumns = 155;
inline constexpr int kFileSegments = 1000;

// What the writer takes from the window.
struct TendonTableTexts {
    std::string projectName;
    std::array<std::string, kFileColumns> captions;                             // caption row
    std::array<std::array<std::string, kFileColumns>, kFileTendons> cells;     // [tendon-1][column]
    std::array<std::string, kFileSegments> labels;                             // label boxes
    std::array<std::string, kFileSegments> lengths;                            // length boxes
};

// What the reader gives back, in the order the file holds it. An item the file does not hold
// reads as empty text; a length of a segment line that is missing keeps the value read for
// the same position on the line before (empty when there was none).
struct TendonFileContents {
    std::string heading;                                                    // first item, as read
    std::string projectName;                                                // blanks trimmed
    std::array<std::array<std::string, kFileTendons + 1>, kFileColumns> table;  // [column][item]
    std::array<std::string, kFileSegments> lengths;
};

// Every tendon data file begins with the heading "项目名称"; a file that does not is some other
// file (a report chosen by mistake), whose items would land in the table as garbage.
inline constexpr const char* kTendonFileHeading = "项目名称";
bool hasTendonFileHeading(const TendonFileContents& contents);

// A text the reader would not give back as one item: it holds a "," (the item separator) or
// begins with a double quote (a quoted item). Written as it is, it would shift every later item
// of the file by one place.
bool breaksItemStream(std::string_view item);

// The first text of the window that breaks the item stream, in file order; none when the whole
// set reads back the same.
struct UnsafeItem {
    enum class Kind { ProjectName, Caption, Cell, Label, Length };
    Kind kind = Kind::Cell;
    int tendon = 0;  // Cell: 1..10
    int column = 0;  // Caption, Cell: 0..154
    int box = 0;     // Label, Length: 0..999
    std::string text;
};
std::optional<UnsafeItem> findUnsafeItem(const TendonTableTexts& texts);

// The file's text (UTF-8, every line ended by CR LF).
std::string formatTendonFile(const TendonTableTexts& texts);

// Saves the file as a file a user keeps (text::saveFileCp936): EncodingError or SaveError
// leave an earlier file as it was; a read-only file is not replaced.
void writeTendonFile(const std::filesystem::path& path, const TendonTableTexts& texts);

TendonFileContents parseTendonFile(std::string_view utf8);
// FileError when the file cannot be read, EncodingError when it is not code page 936.
TendonFileContents readTendonFile(const std::filesystem::path& path);

// Blanks removed at both ends (the trim of the project name and the counts).
std::string trimBlanks(std::string_view text);

}  // namespace molva::quenit
