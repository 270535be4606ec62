#pragma once
// Number formatting and conversion as the data, result and report files need them.
// All text is UTF-8 inside the programs; files are converted to CP936 at the boundary.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace molva::text {

// Numeric mask ("###0.000", "####", "000", "0.", "##.00000000", "0.00e-", ...):
// "0" always printed, "#" only when significant, no padding, integer part never cut,
// half away from zero on the value's 15-significant-digit decimal form, no "-" on a
// value that rounds to zero. A "#"-only mask prints nothing for 0.
std::string formatMask(double value, std::string_view mask);

// Number text: " .5", "-50", " 1.18E-05", " 210", " 1E+15" (sign blank, no leading zero,
// no trailing zeros, at most 15 significant digits, exponent form below 1E-4 or from 1E15).
std::string numberText(double value);

// Bare number as printed into a file: number text plus one trailing blank (" 12 ").
std::string bareNumber(double value);

// Plain number text for labels joined to other text: "0.5", "12.5", "1500", "-3".
std::string plainNumberText(double value);

// Whole-number conversions: round half to even, range-checked (RangeError, also for NaN/inf).
double roundHalfEven(double value);
std::int16_t toInt16(double value);
std::int32_t toInt32(double value);
std::int64_t toInt64(double value);

// Fix: truncation towards zero. Int: floor.
double fix(double value);
double intFloor(double value);

// Typed text as the input boxes accept it: leading/trailing blanks, sign, decimals,
// exponent ("1.18E-05", "1e3", ".5", "-.5", "5."). ParseError for anything else, also empty.
double parseNumber(std::string_view text);
std::optional<double> tryParseNumber(std::string_view text);

}  // namespace molva::text
