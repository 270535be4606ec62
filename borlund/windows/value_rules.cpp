/*
 * Turns box texts into numbers and numbers into display texts. The readers go through numberOf and
 * answer bad input with an empty optional instead of an exception; the display functions end in
 * shownNumber, which blanks values that are not finite and drops the sign of zero.
 */
#include "borlund/windows/value_rules.h"

#include <cmath>

#include "platform/text/errors.h"
#include "platform/text/numbers.h"

namespace molva::borlund {

namespace tx = molva::text;

namespace {

// Length in bytes of the UTF-8 character that starts with this byte.
std::size_t characterLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    // A stray continuation byte counts as one character, so the caller's loop still moves forward.
    return 1;
}

// A shown value never reads "-0".
double withoutNegativeZero(double v) { return v == 0 ? 0.0 : v; }

}  // namespace

std::optional<double> numberOf(std::string_view text) {
    const std::optional<double> v = tx::tryParseNumber(text);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

std::string leadingCharacters(std::string_view text, int characters) {
    std::size_t end = 0;
    for (int k = 0; k < characters && end < text.size(); ++k)
        end += characterLength(static_cast<unsigned char>(text[end]));
    // A character cut off at the end of the text can push end past its size, hence the limit.
    return std::string(text.substr(0, std::min(end, text.size())));
}

std::optional<double> leadingNumber(std::string_view text, int characters) {
    return numberOf(leadingCharacters(text, characters));
}

std::optional<int> wholeCount(std::string_view text) {
    const std::optional<double> v = numberOf(text);
    if (!v) return std::nullopt;
    try {
        // Rounding comes before the range test: 2.5 gives 2 and 3.5 gives 4, while 32767.5 becomes
        // 32768 and yields nothing.
        return tx::toInt16(tx::roundHalfEven(*v));
    } catch (const tx::TextError&) {
        return std::nullopt;
    }
}

std::string firstCharacter(std::string_view text) { return leadingCharacters(text, 1); }

bool hasComma(std::string_view text) {
    return text.find(',') != std::string_view::npos || text.find("，") != std::string_view::npos;
}

std::string shownNumber(double value) {
    if (!std::isfinite(value)) return "";
    return tx::plainNumberText(withoutNegativeZero(value));
}

// With two decimals -2.567 becomes -256.7, then -256, and shows as "-2.56"; -0.004 shows as "0".
std::string shownTruncated(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // Scaling can overflow for a huge value, which is then shown uncut.
    if (!std::isfinite(scaled)) return shownNumber(value);
    return shownNumber(std::trunc(scaled) / scale);
}

std::string shownRounded(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    if (!std::isfinite(scaled)) return shownNumber(value);
    // With two decimals 0.125 scales to 12.5 and gives "0.12", while 0.375 scales to 37.5 and
    // gives "0.38".
    return shownNumber(tx::roundHalfEven(scaled) / scale);
}

}  // namespace molva::borlund
