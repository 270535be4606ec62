/*
 * Turns the text of the wizard's boxes into checked values and builds the lines echoed in the
 * transcript. Number boxes all pass through realBox, which rejects commas and text that is no
 * number; the bounded and whole-number readers put their range test on top. Nothing is kept
 * between calls: a bad box ends in InputRefused, a good one in a plain value.
 */
#include "mordavex/main_window_and_wizard/wizard_input.h"

#include <cctype>
#include <cmath>

#include "platform/text/errors.h"
#include "platform/text/numbers.h"

namespace molva::mordavex {

namespace {

constexpr std::string_view kFullWidthComma = "，";

[[noreturn]] void refuse(const std::string& why) { throw InputRefused(why); }

}  // namespace

bool hasComma(std::string_view text) {
    return text.find(',') != std::string_view::npos ||
           text.find(kFullWidthComma) != std::string_view::npos;
}

double realBox(std::string_view text) {
    if (hasComma(text)) refuse("a comma in a number box");
    const auto value = text::tryParseNumber(text);
    if (!value) refuse("not a number");
    return *value;
}

double realBoxAtLeast(std::string_view text, double minimum) {
    const double v = realBox(text);
    // Written as a negation so that a NaN, which fails the comparison, is refused as well.
    if (!(v >= minimum)) refuse("below the smallest value");
    return v;
}

double realBoxAbove(std::string_view text, double minimum) {
    const double v = realBox(text);
    if (!(v > minimum)) refuse("not above the smallest value");
    return v;
}

std::int32_t wholeBox(std::string_view text, std::int32_t minimum, std::int32_t maximum) {
    // Rounding comes before the range test: with minimum 1, "0.5" becomes 0 and is refused, while
    // "1.5" becomes 2 and passes. The test is made on the double, so toInt32 gets only values that
    // fit.
    const double rounded = text::roundHalfEven(realBox(text));
    if (!(rounded >= minimum) || !(rounded <= maximum)) refuse("whole number out of range");
    return text::toInt32(rounded);
}

std::size_t utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        // The lead byte alone gives the length, so the text must be valid UTF-8. A four-byte
        // character is a surrogate pair in UTF-16: "A中" is 4 bytes and 2 units, one emoji 4 bytes
        // and also 2.
        const auto c = static_cast<unsigned char>(utf8[i]);
        std::size_t len = 1;
        if (c >= 0xF0) len = 4;
        else if (c >= 0xE0) len = 3;
        else if (c >= 0xC0) len = 2;
        units += len == 4 ? 2 : 1;
        i += len;
    }
    return units;
}

void checkStageSummary(std::string_view summary) {
    if (hasComma(summary)) refuse("a comma in the stage summary");
    if (utf16Length(summary) > 40) refuse("stage summary longer than 40 characters");
}

std::string finalDataFileName(std::string_view typed) {
    std::string name(typed);
    if (name.size() >= 4) {
        // Only this copy is lower-cased: "Run.TXT" comes back as typed, while "a.dat" becomes
        // "a.dat.txt".
        std::string tail = name.substr(name.size() - 4);
        for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (tail == ".txt" || tail == ".doc") return name;
    }
    return name + ".txt";
}

// GCC 12 takes a std::string built or inserted into here, inlined, for an overlapping copy (a
// known false positive of -Wrestrict at -O3): silenced for this function alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
std::string numberedTranscriptLine(int number, const std::vector<double>& values) {
    std::string line = std::to_string(number);
    for (double v : values) line += "," + text::numberText(v);
    return line;
}
#pragma GCC diagnostic pop

std::string joinedTranscriptLine(const std::vector<double>& values) {
    std::string line;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) line += ',';
        line += text::numberText(values[i]);
    }
    return line;
}

std::string boxTextOf(std::string_view item) {
    const auto start = item.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string() : std::string(item.substr(start));
}

}  // namespace molva::mordavex
