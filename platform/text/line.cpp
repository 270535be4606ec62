#include "platform/text/line.h"

#include <algorithm>

#include "platform/text/cp936.h"
#include "platform/text/numbers.h"

namespace molva::text {

namespace {
constexpr int kZoneWidth = 14;
}

Line& Line::at(int column) {
    column = std::max(column, 1);
    // Starting at column n right after an item that ends in column n-1 would run the two
    // together; a new physical line keeps them apart (readers ignore line ends).
    if (current_columns_ > 0 && current_columns_ >= column - 1) {
        text_ += "\r\n";
        current_columns_ = 0;
    }
    text_.append(static_cast<std::size_t>(column - 1 - current_columns_), ' ');
    current_columns_ = column - 1;
    return *this;
}

Line& Line::zone() {
    // First zone start z (1, 15, 29, ...) with at least one blank column before it.
    int z = 1;
    while (z < current_columns_ + 2) z += kZoneWidth;
    text_.append(static_cast<std::size_t>(z - 1 - current_columns_), ' ');
    current_columns_ = z - 1;
    return *this;
}

Line& Line::text(std::string_view utf8) {
    place(utf8);
    return *this;
}

Line& Line::mask(double value, std::string_view mask) {
    place(formatMask(value, mask));
    return *this;
}

Line& Line::bare(double value) {
    place(bareNumber(value));
    return *this;
}

Line& Line::number(double value) {
    place(numberText(value));
    return *this;
}

Line& Line::plain(double value) {
    place(plainNumberText(value));
    return *this;
}

void Line::place(std::string_view item) {
    text_ += item;
    const auto nl = item.rfind('\n');
    if (nl == std::string_view::npos)
        current_columns_ += columnCount(item);
    else
        current_columns_ = columnCount(item.substr(nl + 1));
}

}  // namespace molva::text
