#pragma once
// The packed codes of mordavex: two or three small whole numbers packed into the decimal
// digit groups of one real (three digits a group). They are carried in the analysis model
// and the result files, so their arithmetic is kept exactly as written here: building is
// plain real arithmetic in the order given, unpacking adds 0.03 before cutting or rounding
// to absorb the representation error of decimal fractions.
#include <cstdint>

namespace molva::codes {

// Element key: I/1000 + J/1000000 + S/1000000000 (end nodes, cross-section).
double elementKey(double nodeI, double nodeJ, double section);
// The end-node part of an element code: I/1000 + J/1000000.
double nodePairCode(double nodeI, double nodeJ);
// Adds the element type to an end-node part: code + T × 0.000000001.
double withElementType(double nodePair, double type);
// Element code: I/1000 + J/1000000 + T/1000000000 built as the analysis model builds it
// (end-node part first, then the type added by withElementType).
double elementCode(double nodeI, double nodeJ, double type);
// Type key: S/1000 + G × 0.000001 (cross-section, geometry group).
double typeKey(double section, double group);
// Support code: node + direction/100 + type/10000.
double supportCode(double node, double direction, double type);

// Splits an element key, element code or type key into its three groups (whole numbers held
// as reals): x = code × 1000, first = trunc(x + 0.03), then the same on (x − first) × 1000 and
// once more. A second group of 970 or more spoils the first (x + 0.03 passes the next whole
// number); likewise the third spoils the second. Neither checks nor changes anything.
void UnpackElementCode(double code, double& first, double& second, double& third);

// The largest node J an element key or code carries: 970 or more would spoil node I on
// unpacking. Node I is the whole part of the first group, so any node of the node table fits.
inline constexpr int kLargestNodeJ = 969;

// Splits a support code: node = round(code + 0.03), direction = round((code − node) × 100 +
// 0.03), type = round of the remainder × 100 + 0.03, rounding halves to even into 16 bits.
// std::overflow_error when a group does not fit a 16-bit integer (or is not finite).
void UnpackSupportCode(double code, std::int16_t& node, std::int16_t& direction, std::int16_t& type);

}  // namespace molva::codes
