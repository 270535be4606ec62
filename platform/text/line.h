#pragma once
// Composition of one printed line: items at columns, 14-column print zones, masked numbers,
// bare numbers. A line that overflows a column continues on a new physical line, so str()
// may hold CR LF inside; readers ignore line ends.
#include <string>
#include <string_view>

namespace molva::text {

class Line {
public:
    Line() = default;
    explicit Line(std::string_view text) { this->text(text); }

    // The next item starts at column n (1-based). When the current physical line already
    // reaches past column n - 1, or when a number would start right after a number (the two
    // would read as one), the line is ended and the item starts at column n of a new one.
    Line& at(int column);
    // The next item starts at the next 14-column print zone (1, 15, 29, ...), never touching
    // the previous item.
    Line& zone();

    Line& text(std::string_view utf8);
    Line& mask(double value, std::string_view mask);  // formatMask
    Line& bare(double value);                         // bareNumber: " 12 "
    Line& number(double value);                       // numberText without the trailing blank
    Line& plain(double value);                        // plainNumberText

    // Columns used on the current physical line.
    int column() const { resolvePending(false); return current_columns_; }
    // The composed text, physical lines joined by "\r\n", no final line end.
    const std::string& str() const { resolvePending(false); return text_; }

private:
    void place(std::string_view item, bool isNumber);
    // A column asked for is settled when the next item (or the end of the line) is known.
    void resolvePending(bool nextIsNumber) const;
    mutable std::string text_;
    mutable int current_columns_ = 0;
    mutable int pending_column_ = 0;  // 0: none asked for
    mutable bool last_is_number_ = false;
};

}  // namespace molva::text
