#pragma once
// The results the user manual quotes in its worked examples, taken from the programs' own
// calculations of the shipped samples: the staged runs of 功能测试trussNew.doc and of the
// simply supported beam 简支梁.txt, the loss calculation of the six tendons of 功能测试quen.doc,
// the pile group of 功能测试pile.doc and fenwarik's default cable. Values are texts as the
// programs print them (report lines, result boxes), so the manual shows what the user sees.
// No Qt.
//
// The chapters name a value as {{key}}; the manual renderer fills them in from the file that
// manual_numbers writes at build time.
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace molva::manual {

using Numbers = std::map<std::string, std::string>;

// A result the manual needs could not be found where the program puts it (a report whose
// layout changed, a run that failed): the build must stop rather than print a stale number.
struct NumbersError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Runs the samples of `samples` (the examples folder); result files go into `scratch`.
Numbers computeManualNumbers(const std::filesystem::path& samples, const std::filesystem::path& scratch);

// One "key<TAB>value" line per value, in key order; the value runs to the end of its line
// (the manual renderer reads it).
std::string numbersFileText(const Numbers& numbers);

// A number as a report prints it (".002980", "-.5") as prose writes it ("0.002980", "-0.5").
std::string proseNumber(std::string_view printed);

}  // namespace molva::manual
