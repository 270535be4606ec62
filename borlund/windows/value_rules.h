#pragma once
// How the windows of the pile calculation read their boxes and show values: the wizard's
// reading rules (a number, the first characters of a list entry, a 16-bit count) and the
// display rules of the review and intermediate result windows. No Qt.
#include <optional>
#include <string>
#include <string_view>

namespace molva::borlund {

// The whole text as a decimal number (blanks around it, a sign, an exponent allowed);
// nothing for an empty text, a text that is no number, or a value that is not finite.
std::optional<double> numberOf(std::string_view text);

// The first `characters` characters of the text (a Chinese character counts as one) read as a
// number: "28.5-C25" gives 28.5, "210.0-钢" gives 210, "31.25" cut to "31.2".
std::optional<double> leadingNumber(std::string_view text, int characters);

// A count typed into a box: the number rounded half to even, in the 16-bit signed range.
std::optional<int> wholeCount(std::string_view text);

// The first character of a list entry ("G-公路标准" gives "G", " -不计算地震" gives " ").
std::string firstCharacter(std::string_view text);

// The first `characters` characters of a text.
std::string leadingCharacters(std::string_view text, int characters);

// True when the text holds a comma, ASCII or full width.
bool hasComma(std::string_view text);

// A value cut toward zero to the given decimals, in plain number text ("860.273", "0").
std::string shownTruncated(double value, int decimals);
// A value rounded to the given decimals, halves to the even neighbour, in plain number text.
std::string shownRounded(double value, int decimals);
// A value in plain number text ("0.5", "30", "-2.5").
std::string shownNumber(double value);

}  // namespace molva::borlund
