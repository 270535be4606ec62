#pragma once
// The original-structure view's side of the structure data file, without any window: the tables
// it keeps (fixed bounds, rows from 1, row 0 never filled), the item reading of parts 1 to 10
// with the view's own bounds, the element checks, the support marks, and the small rules of the
// window's boxes and lists (number texts, zoom text, hover, scroll placement).
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/plot_transform/plot_transform.h"
#include "platform/text/text_file.h"

namespace molva::mordavex::original {

// Bounds of the view's tables (the highest row; row 0 exists and stays empty).
inline constexpr int kNodeRows = 1000;
inline constexpr int kElementRows = 3100;
inline constexpr int kElementNumberRows = 5000;  // element numbers, keys and stage rows
inline constexpr int kSupportRows = 1000;
inline constexpr int kMaterialRows = 1000;
inline constexpr int kSectionRows = 1000;

// Hand-over file from the chooser to the drawing window, in the current folder.
inline constexpr std::string_view kHandOverFile = "Tempmolva_tempfilename";

// A structure data file that the view cannot read: the message the window gives is fixed, the
// line tells the developer where. A file that cannot be read as text at all (a place where it
// stops being readable, a character the suite cannot hold, no regular file, too large) carries
// the user's explanation too, which the window adds to its message as the run window does.
class ViewDataError : public std::runtime_error {
public:
    ViewDataError(const std::string& what, int line_, std::string explanation_ = {})
        : std::runtime_error(what), line(line_), explanation(std::move(explanation_)) {}
    int line;
    std::string explanation;
};

struct NodeRow {
    std::int16_t number = 0;
    double x = 0;
    double y = 0;
};

struct Tables {
    Tables();
    std::vector<NodeRow> nodes;                                // 0..1000
    std::vector<std::array<std::int16_t, 7>> elements;         // 0..3100, columns 1..6
    std::vector<std::int16_t> elementNumbers;                  // 0..5000
    std::vector<double> elementKeys;                           // 0..5000
    std::vector<std::array<std::int16_t, 3>> elementStages;    // 0..5000
    std::vector<std::int16_t> supportNumbers;                  // 0..1000
    std::vector<double> supportCodes;                          // 0..1000
    std::vector<std::array<double, 5>> materials;              // 0..1000, columns 1..4
    std::vector<std::array<double, 7>> sections;               // 0..1000, columns 1..6

    // Coordinates by node number; std::out_of_range outside 0..1000.
    const NodeRow& node(int number) const;
};

// Columns of the element rows.
enum ElementColumn { kElementNumber = 1, kNodeI = 2, kNodeJ = 3, kSection = 4, kEndCodeI = 5, kEndCodeJ = 6 };

// Items of the structure data file as the view reads them: an item ends at a comma or a line
// end, a number also at a blank; heading lines are one text item whose content is not checked.
// Every failure throws ViewDataError naming the line.
class DataItems {
public:
    explicit DataItems(std::string utf8);
    // ViewDataError when the file is missing or cannot be read as text, with its explanation.
    static DataItems open(const std::filesystem::path& path);

    std::string heading();
    std::string text();
    double number();
    std::int16_t int16();
    // A count line: a 16-bit whole number not above the table's bound (what lies below 0 reads
    // as no records).
    std::int16_t count(int bound, std::string_view what);
    int line() const { return items_.lineNumber(); }

private:
    molva::text::ItemReader items_;
};

// The checks made on element row e right after its record is read.
struct ElementCheck {
    double key = 0;            // I/1000 + J/1000000 + S/1000000000
    bool numberInOrder = true; // the element number equals its row
    int unpackedI = 0, unpackedJ = 0, unpackedS = 0;
    bool iPasses = true, jPasses = true, sPasses = true;
};
ElementCheck checkElement(int row, int number, int nodeI, int nodeJ, int section);

// Element list entry: row, "-", I/1000 + J/1000000 in the general number format ("5-0.012013").
std::string elementListEntry(int row, int nodeI, int nodeJ);
// The element row of an element list entry: the characters before the first "-" among the first
// six (all six when none is "-"), read as a whole number. std::nullopt when they are none.
std::optional<int> elementRowOfEntry(std::string_view entry);

// Element colour 100000 + 30000 × section as a 24-bit colour value; sections above 555 (and
// below -3) leave the 24-bit range and are taken modulo 2^24, so every section gets a colour.
std::uint32_t elementColour(int section);

// A support code taken apart as the drawing does: node = its integer part, direction = the
// next two decimals, type = the two after them (each rounded half to even).
struct SupportMark {
    long long node = 0;
    long long direction = 0;
    long long type = 0;
};
SupportMark supportMark(double code);
// Colour of a support of this type: magenta 1, teal 2, black otherwise.
std::uint32_t supportColour(long long type);
// The direction text of a support and its offset from the node ("x--", "|y", "m)"); none for
// another direction.
struct DirectionText {
    std::string text;
    double dx = 0, dy = 0;
};
std::optional<DirectionText> directionText(long long direction);

// General number format: at most 15 significant digits, no trailing zeros, no leading blank,
// exponent form below 1E-4 and from 1E15 ("78.5", "1.18E-05").
std::string generalNumber(double value);
// A number printed on the picture by itself: sign place before, one blank after (" 12 ").
std::string pictureNumber(double value);

// A list or box text read as a whole number (rounded, halves to even, 16 bits), as the queries
// read their list texts. std::nullopt for text that is no number or beyond 16 bits.
std::optional<int> wholeNumberOf(std::string_view text);

// The zoom list's text, checked on every change: kept, or replaced by "0.1" (a number not above
// 0) or "1.0" (no number).
std::optional<std::string> zoomTextReplacement(std::string_view text);
// The zoom factor of a text, in single precision; std::nullopt when the text is no number or
// beyond single precision.
std::optional<float> zoomFactor(std::string_view text);

// The display-scale box: scale rounded, "_", width - 1000, "/x,", height - 1000, "/y".
std::string displayScaleText(double scale, double pictureWidth, double pictureHeight);

// The scroll bars' large change after a zoom: viewport / (picture - viewport + 1) × range,
// rounded; std::nullopt when that is no valid large change (outside 1..32767, or undefined).
std::optional<int> zoomLargeChange(double pictureSize, double viewportSize, int range);
// The picture's place in its viewport for a scroll value: (viewport - picture) × value / range.
double scrollPlace(double viewportSize, double pictureSize, int value, int range);

// The first node row 1..count drawn less than 30 twips from (x, y) in both directions with the
// transform; 0 when none.
int hoverRow(const Tables& tables, int count, double x, double y, const molva::plot::PlotTransform& t);

}  // namespace molva::mordavex::original
