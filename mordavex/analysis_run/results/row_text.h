#pragma once
// Line composition for the run's files, built for volume: a 200-stage run of a large model
// prints tens of millions of numbers. RowText follows the column, zone and number rules of
// molva::text::Line byte for byte, but reuses one buffer and formats masked and bare numbers
// without heap work. Values the fast path cannot decide exactly (a 15th significant digit
// that could move the rounding, huge or tiny magnitudes, unusual masks) go to the text kit,
// so the output is always the kit's.
//
// The column rule is the kit's: an item due at column n starts a new physical line when the
// line already reaches past column n - 1, or when it is a number right after a number (the two
// would read as one). A text touching a number ("12--13" in the report's "I--J" columns) stays
// on the line. An empty item (a "#"-only mask of 0) is no number to touch.
#include <string>
#include <string_view>

namespace molva::mordavex::results {

// A numeric mask parsed once ("#####0.000", "###0", "0.000000").
class NumberMask {
public:
    constexpr explicit NumberMask(std::string_view mask) : text_(mask) {
        bool ok = !mask.empty();
        std::size_t point = std::string_view::npos;
        for (std::size_t i = 0; i < mask.size(); ++i) {
            const char c = mask[i];
            if (c == '.') {
                if (point != std::string_view::npos) ok = false;
                point = i;
            } else if (c != '#' && c != '0') {
                ok = false;
            }
        }
        if (ok) {
            point_ = point != std::string_view::npos;
            const std::string_view ip = point_ ? mask.substr(0, point) : mask;
            const std::string_view dp = point_ ? mask.substr(point + 1) : std::string_view{};
            const auto first0 = ip.find('0');
            intRequired_ = first0 == std::string_view::npos ? 0 : static_cast<int>(ip.size() - first0);
            places_ = static_cast<int>(dp.size());
            const auto last0 = dp.rfind('0');
            decRequired_ = last0 == std::string_view::npos ? 0 : static_cast<int>(last0 + 1);
            fast_ = places_ <= 9;
        }
    }
    std::string_view text() const { return text_; }
    bool fast() const { return fast_; }
    int intRequired() const { return intRequired_; }
    int places() const { return places_; }
    int decRequired() const { return decRequired_; }
    bool point() const { return point_; }

private:
    std::string_view text_;
    int intRequired_ = 0;
    int places_ = 0;
    int decRequired_ = 0;
    bool point_ = false;
    bool fast_ = false;  // only '#', '0' and one '.', at most 9 decimals
};

// Appends formatMask(value, mask) (RangeError for a value that is not finite).
void appendMasked(std::string& out, double value, const NumberMask& mask);
// The same, returning the number the appended text reads back as (the double nearest to it),
// without reading the text where the digits are known.
double appendMaskedValue(std::string& out, double value, const NumberMask& mask);
// Appends numberText(value): sign blank or "-", no leading zero, at most 15 digits.
void appendNumberText(std::string& out, double value);

// One printed line (possibly several physical lines when columns overflow), reused.
class RowText {
public:
    RowText() { text_.reserve(256); }

    RowText& clear() {
        text_.clear();
        columns_ = 0;
        pending_ = 0;
        lastNumeric_ = false;
        return *this;
    }
    // The next item starts at column n (1-based). A column asked for and left without an item
    // still pads the line to it, as the kit's Line does.
    RowText& at(int column) {
        if (pending_ != 0) resolvePending(false);
        pending_ = column < 1 ? 1 : column;
        return *this;
    }
    // The next item starts at the next 14-column print zone, never touching the last item.
    RowText& zone();
    RowText& text(std::string_view utf8) {
        place(utf8, false);
        return *this;
    }
    // A number already formatted (ASCII, one physical line), such as a cached masked value.
    RowText& numeric(std::string_view formatted) {
        place(formatted, true);
        return *this;
    }
    RowText& mask(double value, const NumberMask& mask);
    RowText& bare(double value);  // " 12 ", "-3.5 "

    const std::string& str() const {
        if (pending_ != 0) resolvePending(false);
        return text_;
    }
    std::string_view view() const { return str(); }

private:
    void resolvePending(bool numeric) const;
    void place(std::string_view item, bool numeric);
    mutable std::string text_;
    mutable int columns_ = 0;  // columns used on the current physical line
    mutable int pending_ = 0;  // column asked for by at(), 0: adjacent
    mutable bool lastNumeric_ = false;
};

}  // namespace molva::mordavex::results
