#pragma once
// The stage blocks of the result files (TResultm.txt displacements, TResults.txt stresses,
// TResultt.txt stage table), the stage count file TResultist.txt, the copy TResultc.txt, and
// the stage totals section of the report, which shares its rows with the blocks.
//
// The head of TResultm.txt and TResults.txt after the project name line, and the element key
// list that opens TResultt.txt, are written by the model reader (ReadModelData) while it reads
// the structure data file; the project name line is writeProjectNameLine below.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "mordavex/analysis_run/results/envelope.h"
#include "mordavex/analysis_run/results/stage_values.h"
#include "mordavex/run_text/line_sink.h"
#include "platform/text/save_file.h"

namespace molva::mordavex::results {

// The project name left-aligned in exactly 100 characters: blanks added or the rest cut.
std::string projectNameField(std::string_view projectName);

// First line of TResultm.txt and TResults.txt.
void writeProjectNameLine(LineSink& out, std::string_view projectName);
// "STEP=", zone step, the stage number as a bare number: opens a stage block of TResultm.txt,
// TResults.txt, TResultt.txt and TResultf.txt.
void writeStageLine(LineSink& out, int stage);
// A count line: the number as a bare number, alone on its line.
void writeCountLine(LineSink& out, double count);
// "END" after the last stage (report, result files, stage load file).
void writeEndLine(LineSink& out);

// The stage's active element list, to TResultm.txt and TResults.txt: the count, then per
// element its number and element code (the code at the stage start).
void writeActiveElements(LineSink& displacement, LineSink& stress, std::span<const ActiveElement> elements);

struct StageSinks {
    LineSink& report;
    LineSink& displacement;
    LineSink& stress;
    LineSink& stageTable;
};

// The stage totals, after the load types and the release passes of the stage: node totals,
// element end forces, flange stresses and support reactions, into the report section and the
// three stage blocks, converted to kN, kN.m, rad and MPa on printing. With `printed`, also the
// rows of the TResultt.txt block as the envelope phase reads them back.
void writeStageTotals(const StageSinks& out, const StageTotals& totals, PrintedStageBlock* printed = nullptr);

// The stage totals in pieces that may be composed side by side: rows [begin, end) of one section,
// with the section's headings and count lines when begin is 0 (a section without rows: 0, 0).
// Each section's pieces from its first row to its last, the sections in this order, written one
// after the other, are writeStageTotals. With `printed` (sized by sizePrinted), every row goes
// to its place there.
enum class TotalsSection { Nodes, Forces, Stresses, Supports };
void writeStageTotalsRows(const StageSinks& out, const StageTotals& totals, TotalsSection section, std::size_t begin,
                          std::size_t end, PrintedStageBlock* printed);
void sizePrinted(PrintedStageBlock& printed, const StageTotals& totals);

// Replaces TResultist.txt whole (the save rule: the earlier file stays unless the new one is
// complete; a link at its place is replaced, not followed) with one line: the stage number as a
// bare number. SaveError.
void writeStageCountFile(const std::filesystem::path& file, int stage);

// A copy of a result file made in steps while the file grows, into the temporary file of a
// text::ReplacingFile: it takes its name only at commit(), and without that it goes; a link at
// the copy's place is replaced, not followed.
class ResultFileCopy {
public:
    // Makes the temporary file beside `to` and opens `from` (FileError).
    ResultFileCopy(const std::filesystem::path& from, const std::filesystem::path& to);
    ~ResultFileCopy();
    ResultFileCopy(const ResultFileCopy&) = delete;
    ResultFileCopy& operator=(const ResultFileCopy&) = delete;

    // Copies on up to byte `length`, or to the end of the file when `length` is negative;
    // a file that holds fewer fails the copy (FileError).
    void copyUpTo(long long length);
    long long copied() const { return copied_; }
    // What is copied so far sets off for the disk; commit() then waits for less.
    void startWriteback() { copy_.startWriteback(); }
    // The copy takes the target's name (SaveError).
    void commit() { copy_.commit(); }

private:
    std::filesystem::path from_;
    int fd_ = -1;
    molva::text::ReplacingFile copy_;
    std::string chunk_;
    long long copied_ = 0;
};

// Copies a file byte for byte, replacing the target through text::ReplacingFile, so a failed
// copy leaves the earlier target in place. Throws FileError.
void copyResultFile(const std::filesystem::path& from, const std::filesystem::path& to);
// The same for the first `length` bytes of `from`, which may grow meanwhile; a file that holds
// fewer fails the copy.
void copyResultFile(const std::filesystem::path& from, const std::filesystem::path& to, long long length);

}  // namespace molva::mordavex::results
