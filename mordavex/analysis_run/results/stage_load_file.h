#pragma once
// Lines of the stage load file TResultf.txt. A stage block is the stage line (writeStageLine),
// then seven groups in order (self-weight, nodal load, member point load, distributed load,
// forced displacement, cable tension, temperature load), each a count line (writeCountLine,
// also for 0) and its records; "END" (writeEndLine) after the last stage. The load routines
// write the groups while they read them: the count line right after reading the count, each
// record right after reading it.
#include <initializer_list>
#include <span>

#include "mordavex/solver/line_sink.h"

namespace molva::mordavex::results {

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

}  // namespace molva::mordavex::results
