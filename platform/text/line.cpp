/*
 * Builds a printed line by appending items to one string while counting the columns used since the
 * last line end. at() only records a wish; the next item, another at(), zone(), or a read through
 * column() or str() settles it, because whether the line must break depends on what follows. Items
 * go through place(), which settles the wish first, then appends and recounts.
 */
#include "platform/text/line.h"

#include <algorithm>

#include "platform/text/cp936.h"
#include "platform/text/numbers.h"

namespace molva::text {

namespace {
constexpr int kZoneWidth = 14;
}

Line& Line::at(int column) {
    resolvePending(false);
    pending_column_ = std::max(column, 1);
    return *this;
}

// The column is settled once the next item is known: only two numbers must never touch,
// text may follow a number directly (as in "12,").
void Line::resolvePending(bool nextIsNumber) const {
    if (pending_column_ == 0) return;
    const int column = pending_column_;
    pending_column_ = 0;
    const bool overflow = current_columns_ > column - 1;
    // With "12" in columns 1 and 2, at(3) breaks the line before a number but lets a text follow
    // directly.
    const bool touching = current_columns_ == column - 1 && current_columns_ > 0 && last_is_number_ && nextIsNumber;
    if (overflow || touching) {
        text_ += "\r\n";
        current_columns_ = 0;
        last_is_number_ = false;
    }
    text_.append(static_cast<std::size_t>(column - 1 - current_columns_), ' ');
    current_columns_ = column - 1;
}

// With 13 columns used the next zone starts at 15, with 14 used at 29.
Line& Line::zone() {
    resolvePending(false);
    // First zone start z (1, 15, 29, ...) with at least one blank column before it.
    int z = 1;
    while (z < current_columns_ + 2) z += kZoneWidth;
    text_.append(static_cast<std::size_t>(z - 1 - current_columns_), ' ');
    current_columns_ = z - 1;
    return *this;
}

Line& Line::text(std::string_view utf8) {
    place(utf8, false);
    return *this;
}

Line& Line::mask(double value, std::string_view mask) {
    place(formatMask(value, mask), true);
    return *this;
}

Line& Line::bare(double value) {
    place(bareNumber(value), true);
    return *this;
}

Line& Line::number(double value) {
    place(numberText(value), true);
    return *this;
}

Line& Line::plain(double value) {
    place(plainNumberText(value), true);
    return *this;
}

void Line::place(std::string_view item, bool isNumber) {
    resolvePending(isNumber);
    text_ += item;
    const auto nl = item.rfind('\n');
    if (nl == std::string_view::npos)
        current_columns_ += columnCount(item);
    else
        current_columns_ = columnCount(item.substr(nl + 1));
    // An empty item leaves the flag alone, so a number before it still counts as the neighbour of
    // the next item.
    if (!item.empty()) last_is_number_ = isNumber;
}

}  // namespace molva::text
