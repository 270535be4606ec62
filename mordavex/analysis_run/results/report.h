#pragma once
// Lines of the calculation report TResult.doc, in the order a run writes them:
//   head (writeReportHead), model echo (the model reader),
//   per stage: banner; per load type its echo and, when the type applied anything, a stage
//   end-force table; after type 7 the release passes (release lines, then a table for each
//   pass that released any); the stage totals (writeStageTotals, result_files.h) and the
//   cable modulus table;
//   "END" (writeEndLine), the three envelope summaries and "TEND" (envelope.h).
// Values come in the units the model keeps and are converted on printing; load records are
// printed as read from the structure data file.
#include <initializer_list>
#include <span>
#include <string_view>

#include "mordavex/analysis_run/results/stage_values.h"
#include "mordavex/solver/line_sink.h"

namespace molva::mordavex::results {

// Eight lines: empty, "项目名称：" with the project name in 100 characters, empty, the two
// signature lines each after an empty line, two empty lines.
void writeReportHead(LineSink& out, std::string_view projectName);

// Star line, "STEP=" line with the stage number in the third print zone, star line.
void writeStageBanner(LineSink& out, int stage);

// ---- load echoes ----

// An element installed in the stage, with the unit weight of its material (kN/m3).
struct InstalledElement {
    int element = 0;
    double unitWeight = 0;
};
// Load type 1, self-weight part, written in every stage: the two titles with the number of
// installed elements, the column line and six entries a line.
void writeSelfWeightEcho(LineSink& out, std::span<const InstalledElement> installed);

enum class LoadEcho {
    Nodal,          // node, horizontal force, vertical force, moment
    MemberPoint,    // element, distance a, horizontal force, vertical force, moment
    Distributed,    // element, a1, a2, horizontal 1, horizontal 2, vertical 1, vertical 2
    Forced,         // node, horizontal, vertical, rotation
    CableTension,   // element, tension
    Temperature,    // element, top flange change, bottom flange change
};
// The group's title line with its count and its column line; the load routines write them
// only when the group applies anything (count above 0; temperature: count not 0).
void writeLoadEchoHeading(LineSink& out, LoadEcho group, double count);
// One record as read. std::invalid_argument when the number of fields does not fit the group.
void writeLoadEchoRecord(LineSink& out, LoadEcho group, std::span<const double> fields);
inline void writeLoadEchoRecord(LineSink& out, LoadEcho group, std::initializer_list<double> fields) {
    writeLoadEchoRecord(out, group, std::span<const double>(fields.begin(), fields.size()));
}

// Load type 2: a support that carries again; direction 1 X, 2 Y (drift in cm), 3 rotation
// (drift kept in 0.01 rad, printed in rad).
void writeReengageLine(LineSink& out, double supportCode, int direction, double drift);
// Load type 3: the supports removed in the stage (only written when there are any).
void writeRemovedSupports(LineSink& out, std::span<const int> supports);
// Load type 7: the elements removed in the stage (only written when there are any).
void writeRemovedElements(LineSink& out, std::span<const int> elements);

// ---- solves ----

// A stage end-force table: two heading lines, then one row per element active in the solve.
void writeEndForceTableHeading(LineSink& out);
void writeEndForceRow(LineSink& out, const ElementForces& row);
void writeEndForceTable(LineSink& out, std::span<const ElementForces> rows);

// A support freed by a release pass, with the reaction (kept units) that released it.
void writeReleaseLine(LineSink& out, double supportCode, double reaction);

// ---- stage end ----

// "### 修正模量 ###", its column line and one row per cable active in the stage, written in
// every stage (with no cable only the two title lines).
void writeCableModulusTable(LineSink& out, std::span<const CableModulus> cables);

}  // namespace molva::mordavex::results
