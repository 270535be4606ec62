/*
 * Holds the tables of the original-structure view and the calculations around them that need no
 * window. DataItems reads the data file item by item and turns text errors into ViewDataError with
 * a line number. The other functions work on plain values: they take element keys and support
 * codes apart, convert list entries and zoom texts, and work out scroll positions and the node
 * under the pointer. Unusable input is reported either by an exception or by an empty optional,
 * depending on the function.
 */
#include "mordavex/original_view/view_data.h"

#include <cfloat>
#include <cmath>

#include "common/codes/codes.h"
#include "platform/text/errors.h"
#include "platform/text/numbers.h"

namespace molva::mordavex::original {

namespace text = molva::text;

// Each table has one entry more than its row limit, so row numbers starting at 1 serve directly as
// indexes.
Tables::Tables()
    : nodes(kNodeRows + 1),
      elements(kElementRows + 1, std::array<std::int16_t, 7>{}),
      elementNumbers(kElementNumberRows + 1, 0),
      elementKeys(kElementNumberRows + 1, 0.0),
      elementStages(kElementNumberRows + 1, std::array<std::int16_t, 3>{}),
      supportNumbers(kSupportRows + 1, 0),
      supportCodes(kSupportRows + 1, 0.0),
      materials(kMaterialRows + 1, std::array<double, 5>{}),
      sections(kSectionRows + 1, std::array<double, 7>{}) {}

// Number 0 passes the check too, since the table has an entry for it; anything beyond the limit
// throws instead of reading outside the vector.
const NodeRow& Tables::node(int number) const {
    if (number < 0 || number > kNodeRows) throw std::out_of_range("node number outside the node table");
    return nodes[static_cast<std::size_t>(number)];
}

// ---------------------------------------------------------------- items

DataItems::DataItems(std::string utf8) : items_(std::move(utf8)) {}

DataItems DataItems::open(const std::filesystem::path& path) {
    try {
        return DataItems(text::readTextFile(path, text::FileKind::StructureData));
    } catch (const text::TextError& e) {
        throw ViewDataError(e.what(), 0, text::tellsTheUser(e) ? e.what() : "");
    }
}

namespace {

template <class Read>
auto item(molva::text::ItemReader& items, Read read) {
    // Noted before the read, which may move the reader on, so the error names the line where
    // reading of the item began.
    const int line = items.lineNumber();
    try {
        return read();
    } catch (const text::TextError& e) {
        throw ViewDataError(e.what(), line);
    }
}

}  // namespace

std::string DataItems::heading() {
    return item(items_, [&] { return items_.text(); });
}

std::string DataItems::text() {
    return item(items_, [&] { return items_.text(); });
}

double DataItems::number() {
    return item(items_, [&] { return items_.number(); });
}

std::int16_t DataItems::int16() {
    return item(items_, [&] { return items_.int16(); });
}

std::int16_t DataItems::count(int bound, std::string_view what) {
    // Taken before the number is read, so that a count over the bound is reported at its own line.
    // Only the upper bound is tested here: zero and negative counts are returned as they are.
    const int line = items_.lineNumber();
    const std::int16_t n = int16();
    if (n > bound)
        throw ViewDataError(std::string(what) + " " + std::to_string(n) + " exceeds " + std::to_string(bound), line);
    return n;
}

// ---------------------------------------------------------------- elements

ElementCheck checkElement(int row, int number, int nodeI, int nodeJ, int section) {
    ElementCheck c;
    // The key is split by repeated multiplication by 1000: 0.012034005 becomes 12.034005, giving I
    // = 12, then 34.005, giving J = 34, then 5 for S. Each offset below is half of one S unit at
    // its step, enough to lift a value that floating point left just under a whole number, such as
    // 11.9999999999, back to 12.
    c.key = codes::elementKey(nodeI, nodeJ, section);
    c.numberInOrder = number == row;
    // Taken apart with offsets far below a group's step (a 0.03 offset would carry a J of 970
    // or more into I and refuse a valid element): J or S of 1000 and more and negative numbers
    // still come back different, an I above 999 comes back whole.
    double x = c.key * 1000;
    const double i = std::trunc(x + 5e-7);
    x = (x - i) * 1000;
    const double j = std::trunc(x + 5e-4);
    x = (x - j) * 1000;
    const double s = std::round(x);
    c.unpackedI = static_cast<int>(i);
    c.unpackedJ = static_cast<int>(j);
    c.unpackedS = static_cast<int>(s);
    // Taken apart symmetrically, a key whose numbers are all negative would come back whole;
    // a negative node or section is never a valid one.
    c.iPasses = nodeI >= 0 && c.unpackedI == nodeI;
    c.jPasses = nodeJ >= 0 && c.unpackedJ == nodeJ;
    c.sPasses = section >= 0 && c.unpackedS == section;
    return c;
}

std::string elementListEntry(int row, int nodeI, int nodeJ) {
    return std::to_string(row) + "-" + generalNumber(codes::nodePairCode(nodeI, nodeJ));
}

std::optional<int> elementRowOfEntry(std::string_view entry) {
    // "12-0.003" is cut to "12-0.0" and then to "12", which gives row 12. Without a dash in the
    // first six characters, all of them are read as the number, so a bare "12" works as well.
    std::string_view head = entry.substr(0, std::min<std::size_t>(entry.size(), 6));
    const std::size_t dash = head.find('-');
    if (dash != std::string_view::npos) head = head.substr(0, dash);
    return wholeNumberOf(head);
}

std::uint32_t elementColour(int section) {
    constexpr long long kRange = 1LL << 24;
    // Computed in long long and wrapped into 24 bits. Section 1 gives 130000; section -4 gives
    // -20000, which the added range turns into 16757216.
    const long long v = 100000LL + 30000LL * section;
    return static_cast<std::uint32_t>(((v % kRange) + kRange) % kRange);
}

// ---------------------------------------------------------------- supports

SupportMark supportMark(double code) {
    // The bound also keeps the casts to long long below within range.
    if (!std::isfinite(code) || std::abs(code) > 1e15) throw std::out_of_range("support code outside the drawable range");
    SupportMark m;
    const double node = std::floor(code);
    // The first two decimals are the direction and the next two the type: 12.0301 gives node 12,
    // direction 3 and type 301 - 300 = 1. Rounding absorbs floating-point error in the fraction;
    // the split holds for types below 50, which cannot round the direction up.
    const double direction = text::roundHalfEven((code - node) * 100);
    const double type = text::roundHalfEven((code - node) * 10000 - direction * 100);
    m.node = static_cast<long long>(node);
    m.direction = static_cast<long long>(direction);
    m.type = static_cast<long long>(type);
    return m;
}

std::uint32_t supportColour(long long type) {
    if (type == 1) return 0xFF00FF;  // (255, 0, 255)
    if (type == 2) return 0xC0C000;  // (0, 192, 192) as &HBBGGRR
    return 0;
}

std::optional<DirectionText> directionText(long long direction) {
    switch (direction) {
        case 1: return DirectionText{"x--", -300, 20};
        case 2: return DirectionText{"|y", -40, 100};
        case 3: return DirectionText{"m)", -200, 100};
        // Other directions have no text, so the caller must be ready for an empty result.
        default: return std::nullopt;
    }
}

// ---------------------------------------------------------------- texts

std::string generalNumber(double value) { return text::plainNumberText(value); }

std::string pictureNumber(double value) { return text::bareNumber(value); }

std::optional<int> wholeNumberOf(std::string_view s) {
    const std::optional<double> v = text::tryParseNumber(s);
    if (!v) return std::nullopt;
    // A number outside the 16-bit range, such as 40000, gives the same empty result as text that
    // is no number.
    try {
        return text::toInt16(*v);
    } catch (const text::RangeError&) {
        return std::nullopt;
    }
}

std::optional<std::string> zoomTextReplacement(std::string_view s) {
    const std::optional<double> v = text::tryParseNumber(s);
    if (!v) return std::string("1.0");
    // Written as a negated comparison so that NaN is replaced along with zero and negative
    // numbers. An empty result means the text can stay.
    if (!(*v > 0)) return std::string("0.1");
    return std::nullopt;
}

std::optional<float> zoomFactor(std::string_view s) {
    const std::optional<double> v = text::tryParseNumber(s);
    // Values beyond FLT_MAX are refused before the cast, whose result would be undefined. Zero and
    // negative factors pass here; zoomTextReplacement is what catches them.
    if (!v || !std::isfinite(*v) || std::abs(*v) > FLT_MAX) return std::nullopt;
    return static_cast<float>(*v);
}

std::string displayScaleText(double scale, double pictureWidth, double pictureHeight) {
    // Scale 250.5 with a picture of 9000 by 7000 gives "250_8000/x,6000/y", as the half rounds to
    // the even number.
    return generalNumber(text::roundHalfEven(scale)) + "_" + generalNumber(pictureWidth - 1000) + "/x," +
           generalNumber(pictureHeight - 1000) + "/y";
}

// ---------------------------------------------------------------- scrolling and hover

std::optional<int> zoomLargeChange(double pictureSize, double viewportSize, int range) {
    // Picture 20000, viewport 10000 and range 100 give 10000 / 10001 * 100, rounded to 100. A
    // picture clearly smaller than the viewport makes the denominator negative, and the range test
    // below then returns no value.
    const double denominator = pictureSize - viewportSize + 1;
    if (denominator == 0) return std::nullopt;
    const double r = text::roundHalfEven(viewportSize / denominator * range);
    if (!(r >= 1 && r <= 32767)) return std::nullopt;
    return static_cast<int>(r);
}

double scrollPlace(double viewportSize, double pictureSize, int value, int range) {
    if (range == 0) throw std::domain_error("scroll bar without a range");
    // Value 0 puts the picture at 0, and value = range puts its far edge on the viewport's:
    // viewport 10000, picture 20000 and 25 of 100 give -2500.
    return (viewportSize - pictureSize) * value / range;
}

int hoverRow(const Tables& tables, int count, double x, double y, const molva::plot::PlotTransform& t) {
    // Capped at the table size, so a larger count cannot read past the last row.
    const int last = std::min(count, kNodeRows);
    for (int i = 1; i <= last; ++i) {
        const NodeRow& n = tables.nodes[static_cast<std::size_t>(i)];
        // Node coordinates are scaled and shifted into picture coordinates first. With n.x = 2,
        // t.s = 100 and t.x0 = 500 the node lies at 700, so x = 729 hits and 730 does not. Where
        // nodes overlap the lowest row wins; 0 means no node.
        if (std::abs(x - (n.x * t.s + t.x0)) < 30 && std::abs(y - (n.y * t.s + t.y0)) < 30) return i;
    }
    return 0;
}

}  // namespace molva::mordavex::original
