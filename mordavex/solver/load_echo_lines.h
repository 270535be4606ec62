#pragma once
// The lines a load type writes while it reads its group: its echo in the calculation report
// TResult.doc and its group of the stage load file TResultf.txt. The load routines
// (stage_loads.h) are the writers in a run; the run's result tests compose whole files from
// the same functions, so each layout lives here once.
//
// A stage block of TResultf.txt is the stage line, then seven groups in order (self-weight,
// nodal load, member point load, distributed load, forced displacement, cable tension,
// temperature load), each a count line (writeLoadCount, also for 0) and its records; "END"
// after the last stage. The count line goes out right after the count is read, each record
// right after it is read. Load records are printed as read from the structure data file.
#include <initializer_list>
#include <span>

#include "mordavex/run_text/line_sink.h"

namespace molva::mordavex {

// ---- report echoes ----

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

// ---- stage load file ----

// A group's count line: the count as read, a bare number alone on its line.
void writeLoadCount(LineSink& out, long long count);

// Weight per length of an installed element as the file shows it (kN/m): unit weight (kN/m3)
// × area (cm2) × 0.0001.
inline double selfWeightPerLength(double unitWeight, double area) { return unitWeight * area * 0.0001; }

// Self-weight record: element, I node, J node as bare numbers, each followed by a zone step,
// then the weight per length through "0.000".
void writeSelfWeightRecord(LineSink& out, int element, int nodeI, int nodeJ, double weightPerLength);

// A load record of groups 2 to 7: the fields as read, bare numbers separated by zone steps.
void writeLoadRecord(LineSink& out, std::span<const double> fields);
inline void writeLoadRecord(LineSink& out, std::initializer_list<double> fields) {
    writeLoadRecord(out, std::span<const double>(fields.begin(), fields.size()));
}

}  // namespace molva::mordavex
