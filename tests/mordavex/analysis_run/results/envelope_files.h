#pragma once
// The envelopes as the tests reach them from files: the stage result table file read back, and
// the envelope summaries and blocks appended to the result files of a folder. The run gathers
// its envelopes while it writes the stage blocks and writes them itself; reading the file back
// must give the same envelopes, so this reader is the check of that gathering.
#include <filesystem>
#include <string_view>

#include "mordavex/analysis_run/results/envelope.h"

namespace molva::mordavex::results::testing {

// A number as the run's files print it, read back with the grammar of typed numbers. False for
// text that is no number.
bool readPrintedNumber(std::string_view text, double& value);

// Reads the stage result table file: the element key list, then up to 1000 stage blocks until
// "END". RunDataError naming the line for a file that ends early, an item that is no number,
// a negative count or an item number outside its table.
Envelopes readEnvelopes(const std::filesystem::path& stageTableFile);

// Reads TResultt.txt in the folder and appends the three summaries and "TEND" to TResult.doc,
// the envelope blocks and "TEND" to TResultm.txt and TResults.txt (files created when missing).
// Nothing is appended when the reading fails.
void appendEnvelopes(const std::filesystem::path& folder);
// The same from envelopes at hand.
void appendEnvelopes(const std::filesystem::path& folder, const Envelopes& envelopes);

}  // namespace molva::mordavex::results::testing
