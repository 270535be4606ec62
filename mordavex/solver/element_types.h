#pragma once
// Element types: elements of equal cross-section and geometry (length within 0.001 m,
// direction cosines within 0.0001 of the group's first element) share their stiffness
// coefficients. Types are numbered in order of their first element; a cable (element 1 to
// cable count) never shares a type with an ordinary element, since cable types are built with
// modulus 1 and scaled by the cable's own modulus at assembly.
#include <string>

#include "mordavex/solver/analysis_model.h"

namespace molva::mordavex {

// The run window's element type log (Text4): its text and whether it is red. Only the type
// build of the model reader and the coordinate correction write it; nothing turns it black.
struct ElementTypeLog {
    std::string text;
    bool red = false;
};

constexpr const char* kTypeLimitMessage = "超出限定范围，计算成果不可用!";

// First build, the model reader's last step: from the node coordinates, the element codes
// (I/J part) and the type keys (S/1000) already in the model. Replaces the log's text with
// "步骤 单元 截面/单元" CR LF "原始  G  T". RunDataError for a zero-length element or an
// index outside its table.
void BuildElementTypes(AnalysisModel& model, ElementTypeLog& log);

// Rebuilds groups, types, element codes and coefficients from the original coordinates plus
// the total displacements (cm); the node coordinate table is not changed. Appends a log line
// and adds 1 to the correction count. The model changes only when the whole rebuild succeeded.
void CorrectCoordinates(AnalysisModel& model, const NodeTable& totalDisplacements, ElementTypeLog& log);

// Decodes every element code into its ends and type (checked against the tables).
void DecodeElementCodes(AnalysisModel& model);

}  // namespace molva::mordavex
