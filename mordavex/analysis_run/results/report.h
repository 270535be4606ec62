#pragma once
// Lines of the calculation report TResult.doc, in the order a run writes them:
//   head (writeReportHead), model echo (the model reader),
//   per stage: banner; per load type its echo (written by the load routines through
//   mordavex/solver/load_echo_lines.h) and, when the type applied anything, a stage end-force
//   table; after type 7 the release passes (release lines, then a table for each pass that
//   released any); the stage totals (writeStageTotals, result_files.h) and the cable modulus
//   table;
//   "END" (writeEndLine), the three envelope summaries and "TEND" (envelope.h).
// Values come in the units the model keeps and are converted on printing.
#include <span>
#include <string_view>

#include "mordavex/analysis_run/results/stage_values.h"
#include "mordavex/run_text/line_sink.h"

namespace molva::mordavex::results {

// Eight lines: empty, "项目名称：" with the project name in 100 characters, empty, the two
// signature lines each after an empty line, two empty lines.
void writeReportHead(LineSink& out, std::string_view projectName);

// Star line, "STEP=" line with the stage number in the third print zone, star line.
void writeStageBanner(LineSink& out, int stage);

// ---- solves ----

// A stage end-force table: two heading lines, then one row per element active in the solve.
void writeEndForceTableHeading(LineSink& out);
void writeEndForceRow(LineSink& out, const ElementForces& row);
// The rows one after the other, as writeEndForceRow puts them.
void writeEndForceRows(LineSink& out, std::span<const ElementForces> rows);
void writeEndForceTable(LineSink& out, std::span<const ElementForces> rows);

// A support freed by a release pass, with the reaction (kept units) that released it.
void writeReleaseLine(LineSink& out, double supportCode, double reaction);

// ---- stage end ----

// "### 修正模量 ###", its column line and one row per cable active in the stage, written in
// every stage (with no cable only the two title lines).
void writeCableModulusTable(LineSink& out, std::span<const CableModulus> cables);

}  // namespace molva::mordavex::results
