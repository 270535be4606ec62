#pragma once
// The staged run's result files in a folder (TResult.doc, TResultm.txt and the others) as one
// set under one lock (platform/text/result_folder_lock.h, the lock file ".TResult.lock"): the run
// holds it while it writes them, and the windows that read them ask whether it is held.
//
// The file names live here alone: the run writes them and three windows read them, and a name
// that drifts on one side reads an old or missing file without any error.
#include <string_view>

namespace molva::codes {

inline constexpr std::string_view kRunResultSet = "TResult";

// The calculation report: the model echo, the stages' tables and the three envelope summaries.
inline constexpr std::string_view kReportFile = "TResult.doc";
// The result structure, then per stage the active elements and the node displacements, then the
// envelope block; read by the deformation plot.
inline constexpr std::string_view kDisplacementFile = "TResultm.txt";
// The result structure, then per stage end forces and flange stresses, then the envelope block;
// read by the member stress plot.
inline constexpr std::string_view kStressFile = "TResults.txt";
// The element keys, then per stage the totals table the distribution diagrams read.
inline constexpr std::string_view kStageTableFile = "TResultt.txt";
// Per stage the loads applied in it, by load group; read by both plots.
inline constexpr std::string_view kStageLoadFile = "TResultf.txt";
// One line: the number of complete stages the other files hold.
inline constexpr std::string_view kStageCountFile = "TResultist.txt";
// A copy of TResultm.txt as far as its "END" (the stages without the envelope block); read by
// the distribution diagrams.
inline constexpr std::string_view kDisplacementCopyFile = "TResultc.txt";

}  // namespace molva::codes
