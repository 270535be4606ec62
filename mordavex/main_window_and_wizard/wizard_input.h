#pragma once
// What the wizard's boxes accept, UI-free: the comma rule, whole-number and real boxes, the
// data file name rule, and the texts the wizard writes into the transcript. Every refusal
// throws InputRefused; the window's handler turns it into its one message.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace molva::mordavex {

struct InputRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "," or the full-width "，" anywhere in the text.
bool hasComma(std::string_view text);

// A box read as a real number; refused on a comma or text that is no number.
double realBox(std::string_view text);
double realBoxAtLeast(std::string_view text, double minimum);
double realBoxAbove(std::string_view text, double minimum);
// A whole-number box: read as a number, rounded half to even, then checked against
// [minimum, maximum]. Refused on a comma, on text that is no number and out of range.
std::int32_t wholeBox(std::string_view text, std::int32_t minimum,
                      std::int32_t maximum = INT32_MAX);

// Stage summary: no comma, at most 40 characters counted in UTF-16 units; may be empty.
void checkStageSummary(std::string_view summary);

// ".txt" is appended unless the name's last four characters, in any letter case, are
// ".txt" or ".doc".
std::string finalDataFileName(std::string_view typed);

// Characters of a UTF-8 text counted in UTF-16 units (a Chinese character counts one).
std::size_t utf16Length(std::string_view utf8);

// Transcript line of a model record: the record number, then "," and the number text of each
// value ("1, 0, 0").
std::string numberedTranscriptLine(int number, const std::vector<double>& values);
// Transcript line of a load record: the number texts joined by "," (" 2, 100, 100,-50").
std::string joinedTranscriptLine(const std::vector<double>& values);

// A defaults item shown in a box: leading blanks dropped.
std::string boxTextOf(std::string_view item);

}  // namespace molva::mordavex
