/*
 * Turns doubles into text and back, and rounds them to whole numbers. Output starts from one
 * decimal form, 15 significant digits and an exponent made by digits15; the mask formatters round
 * and cut those digits as strings, and the unmasked texts only drop trailing zeros, so binary
 * noise beyond the 15th digit does not show. Non-finite values are refused before any digits are
 * made. Parsing checks the grammar itself and leaves the conversion to from_chars. Nothing here
 * depends on the locale or keeps state between calls.
 */
#include "platform/text/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "platform/text/errors.h"

namespace molva::text {
namespace {

// |value| as 15 significant decimal digits d0.d1...d14 times 10^exponent (value != 0).
struct Digits15 {
    std::string digits;  // exactly 15 characters
    int exponent = 0;
};

// The value must be finite: the text of an infinity or NaN has no "e", and the copying loop stops
// only there. 1234.5 gives the digits "123450000000000" and exponent 3.
Digits15 digits15(double value) {
    // Correctly rounded like printf("%.14e"), without the locale and format parsing.
    char buf[40];
    // The longest result, with a three-digit exponent, is 21 characters, so the buffer cannot run
    // out. to_chars writes no terminating null, which is why the exponent loop below ends at
    // res.ptr.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    Digits15 d;
    d.digits.reserve(15);
    const char* p = buf;
    for (; *p != 'e'; ++p)
        if (*p != '.') d.digits.push_back(*p);
    ++p;
    const bool negative = *p == '-';
    int e = 0;
    for (++p; p < res.ptr; ++p) e = e * 10 + (*p - '0');
    d.exponent = negative ? -e : e;
    return d;
}

// Adds one to a string of decimal digits; returns true when it grew by a leading "1".
bool incrementDigits(std::string& s) {
    for (std::size_t i = s.size(); i-- > 0;) {
        if (s[i] != '9') {
            ++s[i];
            return false;
        }
        s[i] = '0';
    }
    s.insert(s.begin(), '1');
    return true;
}

// The first `keep` digits of d, rounded half away from zero on the remaining digits.
// keep may be 0 or negative (nothing kept: "" or "1" when the value rounds up).
std::string roundDigits(const Digits15& d, int keep, bool& grew) {
    grew = false;
    // Digits beyond the 15th are written as zeros, not taken from the binary value.
    if (keep >= 15) return d.digits + std::string(static_cast<std::size_t>(keep - 15), '0');
    // The first digit lies at least one place below the rounding place, so the value is less than
    // half a unit and vanishes. With keep 0 it may still round up: 0.06 at one decimal place keeps
    // nothing, sees the 6 and becomes "1", that is 0.1.
    if (keep < 0) return "";
    std::string kept = d.digits.substr(0, static_cast<std::size_t>(keep));
    // The decision rests on the 15 decimal digits, not on the binary value. 1.005 is stored
    // slightly below 1.005, but its digits read 1.00500..., so two places give 1.01 where printf
    // would give 1.00.
    if (d.digits[static_cast<std::size_t>(keep)] >= '5') grew = incrementDigits(kept);
    return kept;
}

void requireFinite(double value) {
    if (!std::isfinite(value)) throw RangeError("非有限数不能写入文件。");
}

struct MaskPart {
    int placeholders = 0;  // "#" and "0"
    int required = 0;      // digits always written
};

// Integer part: every place from the first "0" on is required. Decimals: every place up to
// the last "0" is required, "#" places after it are written only when significant.
MaskPart parseInteger(std::string_view s) {
    MaskPart p;
    p.placeholders = static_cast<int>(s.size());
    const auto first = s.find('0');
    p.required = first == std::string_view::npos ? 0 : static_cast<int>(s.size() - first);
    return p;
}

MaskPart parseDecimals(std::string_view s) {
    MaskPart p;
    p.placeholders = static_cast<int>(s.size());
    const auto last = s.rfind('0');
    p.required = last == std::string_view::npos ? 0 : static_cast<int>(last + 1);
    return p;
}

// std::invalid_argument is no TextError, so a handler for the kit's errors does not catch a wrong
// mask.
[[noreturn]] void badMask(std::string_view mask) {
    throw std::invalid_argument("unsupported number mask \"" + std::string(mask) + "\"");
}

// Thousands separators, percent signs and literal text are refused here. So is a second point,
// since the mask is split at its first one and the rest lands in the decimals.
void checkDigits(std::string_view part, std::string_view mask) {
    for (char c : part)
        if (c != '#' && c != '0') badMask(mask);
}

// Splits "int.dec" into its two placeholder runs.
void splitMantissa(std::string_view m, std::string_view mask, MaskPart& integer, MaskPart& decimals,
                   bool& hasPoint) {
    const auto dot = m.find('.');
    hasPoint = dot != std::string_view::npos;
    const std::string_view ip = hasPoint ? m.substr(0, dot) : m;
    const std::string_view dp = hasPoint ? m.substr(dot + 1) : std::string_view{};
    checkDigits(ip, mask);
    checkDigits(dp, mask);
    integer = parseInteger(ip);
    decimals = parseDecimals(dp);
}

// For the mask "0.0#", 2.5 arrives as "50" and leaves as "5", while 2 arrives as "00" and keeps
// the one required "0".
void trimOptionalDecimals(std::string& frac, int required) {
    while (static_cast<int>(frac.size()) > required && frac.back() == '0') frac.pop_back();
}

std::string formatFixed(double value, std::string_view mask) {
    MaskPart integer, decimals;
    bool hasPoint = false;
    splitMantissa(mask, mask, integer, decimals, hasPoint);
    const int places = decimals.placeholders;

    // scaled: round(|value| * 10^places) as decimal digits, "" for zero.
    std::string scaled;
    if (value != 0) {
        const Digits15 d = digits15(value);
        bool grew = false;
        // The count is the number of digits from the first significant one down to the last
        // decimal place. 1234.5 with two places keeps 3 + 2 + 1 = 6 digits, "123450", later cut
        // into "1234" and "50".
        scaled = roundDigits(d, d.exponent + places + 1, grew);
        const auto nz = scaled.find_first_not_of('0');
        scaled = nz == std::string::npos ? "" : scaled.substr(nz);
    }
    const bool zero = scaled.empty();

    std::string intDigits, frac;
    if (static_cast<int>(scaled.size()) > places) {
        intDigits = scaled.substr(0, scaled.size() - static_cast<std::size_t>(places));
        frac = scaled.substr(scaled.size() - static_cast<std::size_t>(places));
    } else {
        // The value is below one, so the zeros between the point and its first digit must be put
        // back: 0.05 with two places has scaled "5" and becomes "05".
        frac = std::string(static_cast<std::size_t>(places) - scaled.size(), '0') + scaled;
    }
    // The mask sets a minimum only: 12345 in "##" is written in full, and a short number is not
    // padded with blanks. Without a "0" in the mask no digit is forced, so 0 in "##" gives an
    // empty text.
    if (static_cast<int>(intDigits.size()) < integer.required)
        intDigits.insert(0, static_cast<std::size_t>(integer.required) - intDigits.size(), '0');
    trimOptionalDecimals(frac, decimals.required);

    std::string out;
    // A negative value that rounds to nothing loses its sign: -0.004 in "0.00" is "0.00".
    if (value < 0 && !zero) out.push_back('-');
    out += intDigits;
    // The point belongs to the mask and stays even when no decimals are left: 3 in "0.##" is "3.".
    if (hasPoint) {
        out.push_back('.');
        out += frac;
    }
    return out;
}

std::string formatScientific(double value, std::string_view mask, std::size_t ePos) {
    MaskPart integer, decimals;
    bool hasPoint = false;
    splitMantissa(mask.substr(0, ePos), mask, integer, decimals, hasPoint);
    const char eChar = mask[ePos];
    // The exponent mark must be followed by a sign. "-" writes a sign for negative exponents only,
    // "+" writes one for both directions.
    if (ePos + 1 >= mask.size() || (mask[ePos + 1] != '-' && mask[ePos + 1] != '+')) badMask(mask);
    const bool alwaysSign = mask[ePos + 1] == '+';
    const std::string_view expMask = mask.substr(ePos + 2);
    checkDigits(expMask, mask);
    const int expRequired = static_cast<int>(std::count(expMask.begin(), expMask.end(), '0'));
    const int intPlaces = std::max(integer.placeholders, 1);
    const int significant = intPlaces + decimals.placeholders;

    std::string mant;
    int exponent = 0;
    if (value == 0) {
        mant.assign(static_cast<std::size_t>(significant), '0');
    } else {
        const Digits15 d = digits15(value);
        bool grew = false;
        mant = roundDigits(d, significant, grew);
        // The exponent is lowered by the integer places beyond the first: 12345 in "00.0E+00"
        // keeps "123" and turns exponent 4 into 3, giving "12.3E+03".
        exponent = d.exponent - (intPlaces - 1);
        // A carry through all nines adds a digit, which would shift the point. 9.996 in "0.00E+00"
        // rounds to "1000"; dropping the last zero and raising the exponent gives "1.00E+01".
        if (grew) {
            mant.pop_back();
            ++exponent;
        }
    }
    std::string intDigits = mant.substr(0, static_cast<std::size_t>(intPlaces));
    std::string frac = mant.substr(static_cast<std::size_t>(intPlaces));
    trimOptionalDecimals(frac, decimals.required);

    std::string out;
    // No check for a rounded zero is needed, as in formatFixed: at least one significant digit is
    // kept, so a nonzero value never rounds to zero here.
    if (value < 0) out.push_back('-');
    out += intDigits;
    if (hasPoint) {
        out.push_back('.');
        out += frac;
    }
    out.push_back(eChar);
    if (exponent < 0)
        out.push_back('-');
    else if (alwaysSign)
        out.push_back('+');
    std::string e = std::to_string(std::abs(exponent));
    if (static_cast<int>(e.size()) < expRequired) e.insert(0, static_cast<std::size_t>(expRequired) - e.size(), '0');
    return out + e;
}

// The shortest decimal text with at most 15 significant digits, without sign.
// leadingZero: "0.5" instead of ".5".
// GCC 12 takes a std::string built or inserted into here, inlined, for an overlapping copy (a
// known false positive of -Wrestrict at -O3): silenced for this function alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
std::string unsignedNumberText(double value, bool leadingZero) {
    if (value == 0) return "0";
    const Digits15 d = digits15(value);
    std::string sig = d.digits;
    while (sig.size() > 1 && sig.back() == '0') sig.pop_back();
    const int e = d.exponent;
    std::string out;
    // Plain notation covers exponents -4 to 14, the range in which 15 digits reach the units
    // place. 0.0001 stays ".0001", 0.00001 becomes "1E-05" and 1000000000000000 becomes "1E+15".
    if (e < -4 || e >= 15) {
        out = sig.substr(0, 1);
        if (sig.size() > 1) out += "." + sig.substr(1);
        std::string ex = std::to_string(std::abs(e));
        if (ex.size() < 2) ex.insert(0, "0");
        out += (e < 0 ? "E-" : "E+") + ex;
    } else if (e < 0) {
        out = (leadingZero ? "0." : ".") + std::string(static_cast<std::size_t>(-e - 1), '0') + sig;
    } else if (static_cast<int>(sig.size()) <= e + 1) {
        // Trailing zeros dropped above are restored where they stand before the point: 1200 has
        // "12" and exponent 3, so two zeros are added.
        out = sig + std::string(static_cast<std::size_t>(e + 1) - sig.size(), '0');
    } else {
        out = sig.substr(0, static_cast<std::size_t>(e + 1)) + "." + sig.substr(static_cast<std::size_t>(e + 1));
    }
    return out;
}
#pragma GCC diagnostic pop

template <typename Int>
Int toInteger(double value, const char* typeName) {
    // Rounding comes before the range check, so the ends of the range follow the rounded value:
    // for 16 bits -32768.5 is accepted as -32768, while 32767.5 rounds to 32768 and throws.
    const double r = roundHalfEven(value);
    // The limits of Int as doubles: min is exact, max + 1 is a power of two and exact.
    constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
    // The 64-bit maximum has no exact double, so the upper bound is one past it and excluded.
    constexpr double hiExclusive = -lo;
    // Written as a negated condition so that NaN, which fails every comparison, throws too instead
    // of reaching the cast.
    if (!(r >= lo && r < hiExclusive))
        throw RangeError(std::string("数值超出") + typeName + "整数的范围。");
    return static_cast<Int>(r);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string formatMask(double value, std::string_view mask) {
    requireFinite(value);
    if (mask.empty()) badMask(mask);
    const auto e = mask.find_first_of("eE");
    return e == std::string_view::npos ? formatFixed(value, mask) : formatScientific(value, mask, e);
}

// The blank holds the place of the sign. Negative zero is not below zero and is written " 0".
std::string numberText(double value) {
    requireFinite(value);
    std::string t = unsignedNumberText(value, false);
    return (value < 0 ? "-" : " ") + t;
}

std::string bareNumber(double value) { return numberText(value) + " "; }

std::string plainNumberText(double value) {
    requireFinite(value);
    std::string t = unsignedNumberText(value, true);
    return value < 0 ? "-" + t : t;
}

double roundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    const double f = std::floor(value);
    const double diff = value - f;
    if (diff < 0.5) return f;
    if (diff > 0.5) return f + 1;
    // A tie goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5, whose floor is -3,
    // gives -2.
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

std::int16_t toInt16(double value) { return toInteger<std::int16_t>(value, "16位"); }
std::int32_t toInt32(double value) { return toInteger<std::int32_t>(value, "32位"); }
std::int64_t toInt64(double value) { return toInteger<std::int64_t>(value, "64位"); }

// Cuts towards zero, where intFloor goes down: -2.5 gives -2 here and -3 there.
double fix(double value) { return std::trunc(value); }
double intFloor(double value) { return std::floor(value); }

std::optional<double> tryParseNumber(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    std::string_view s = text.substr(b, e - b);
    if (s.empty()) return std::nullopt;

    // Check the grammar here: from_chars alone would take "inf", "nan" and hex forms.
    std::size_t i = 0;
    bool negative = false;
    // The sign is taken off here and applied at the end, because from_chars does not accept a
    // leading "+".
    if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
    const std::size_t bodyStart = i;
    std::size_t intDigits = 0, fracDigits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++intDigits;
    const std::size_t intEnd = i;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++fracDigits;
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." and a lone sign do
    // not.
    if (intDigits + fracDigits == 0) return std::nullopt;
    const std::size_t mantEnd = i;
    long long exp10 = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
        std::size_t expDigits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            // Further digits are checked but no longer counted, so a very long exponent cannot
            // overflow exp10. It stays below one million, far beyond the range of a double.
            if (exp10 < 100000) exp10 = exp10 * 10 + (s[i] - '0');
            ++i, ++expDigits;
        }
        if (expDigits == 0) return std::nullopt;
        if (expNegative) exp10 = -exp10;
    }
    if (i != s.size()) return std::nullopt;

    double value = 0;
    const auto body = s.substr(bodyStart);
    const auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    // from_chars reports too large and too small with the same code and leaves value unchanged, so
    // the text itself must tell them apart.
    if (ec == std::errc::result_out_of_range) {
        // Decimal magnitude of the first significant digit decides overflow or underflow.
        const std::string_view mant = s.substr(bodyStart, mantEnd - bodyStart);
        long long magnitude = 0;
        const auto firstNonZero = mant.find_first_of("123456789");
        if (firstNonZero == std::string_view::npos) {
            value = 0;
        } else {
            const std::size_t pointAt = intEnd - bodyStart;
            // The power of ten of the first nonzero digit: 2 for "123.4", -2 for "0.05".
            // "0.001E400" gives -3 + 400 and is refused as too large, "1E-400" gives -400 and
            // becomes zero.
            magnitude = firstNonZero < pointAt ? static_cast<long long>(pointAt - firstNonZero) - 1
                                               : -static_cast<long long>(firstNonZero - pointAt);
            if (magnitude + exp10 > 0) return std::nullopt;  // too large for a double
            value = 0;
        }
    } else if (ec != std::errc() || ptr != body.data() + body.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

double parseNumber(std::string_view text) {
    // Accepts exactly what tryParseNumber accepts; the message quotes the text as given, outer
    // blanks included.
    if (auto v = tryParseNumber(text)) return *v;
    throw ParseError("“" + std::string(text) + "”不是数字。");
}

}  // namespace molva::text
