#pragma once
// Test-only reader of the run's files: follows the count lines, as the plot and diagram
// windows do, through the text kit's item reader (independent of the chunked reader of
// envelope_files.h).
#include <filesystem>
#include <string>
#include <vector>

namespace molva::mordavex::results::testing {

using Row = std::vector<double>;
using Rows = std::vector<Row>;

struct Block {
    std::string stageLine;     // "STEP=          1" as read (trailing blanks trimmed)
    std::vector<Rows> lists;   // the block's lists, each the rows after its count line
};

struct ResultFile {
    std::string firstLine;           // the project name line (TResultm, TResults), else empty
    std::vector<Rows> head;          // header lists
    std::vector<Block> stages;
    bool end = false;                // "END" read
    std::vector<Rows> envelope;      // lists of the envelope block
    bool tend = false;               // "TEND" read
};

// TResultm.txt / TResultc.txt: head [nodes 2, keys 1, supports 2]; stage lists [2, 4, 2];
// envelope [2, 4, 2] and "TEND" when present.
ResultFile readDisplacementFile(const std::filesystem::path& path);
// TResults.txt: stage lists [2, 7, 5, 2]; envelope [2, 7, 5, 2].
ResultFile readStressFile(const std::filesystem::path& path);
// TResultt.txt: head [keys 1]; stage lists [4, 9, 7, 3]; no envelope.
ResultFile readStageTableFile(const std::filesystem::path& path);
// TResultf.txt: stage lists [4, 4, 5, 7, 4, 2, 3] (a count below 1 has no records).
ResultFile readStageLoadFile(const std::filesystem::path& path);
// TResultist.txt: the one number.
double readStageCountFile(const std::filesystem::path& path);

std::string readBytes(const std::filesystem::path& path);

}  // namespace molva::mordavex::results::testing
