/*
 * Packs small whole numbers into the decimal digits of one double and takes them apart again. The
 * builders are plain sums without a range check, so callers must keep each group within its
 * digits. The two splitters differ: element codes are cut after 0.03 is added, support codes are
 * rounded.
 */
#include "common/codes/codes.h"

#include <cmath>
#include <stdexcept>

namespace molva::codes {

double elementKey(double nodeI, double nodeJ, double section) {
    return nodeI / 1000 + nodeJ / 1000000 + section / 1000000000;
}

double nodePairCode(double nodeI, double nodeJ) { return nodeI / 1000 + nodeJ / 1000000; }

double withElementType(double nodePair, double type) { return nodePair + type * 0.000000001; }

double elementCode(double nodeI, double nodeJ, double type) {
    return withElementType(nodePairCode(nodeI, nodeJ), type);
}

double typeKey(double section, double group) { return section / 1000 + group * 0.000001; }

double supportCode(double node, double direction, double type) {
    return node + direction / 100 + type / 10000;
}

// I = 12, J = 34, T = 2 pack to 0.012034002; here x runs 12.034002, then 34.002, then 2, which
// gives the three groups back.
void UnpackElementCode(double code, double& first, double& second, double& third) {
    double x = code * 1000;
    first = std::trunc(x + 0.03);
    x = (x - first) * 1000;
    second = std::trunc(x + 0.03);
    x = (x - second) * 1000;
    third = std::trunc(x + 0.03);
}

namespace {

// Nearest whole number, halves to even, into 16 bits.
std::int16_t roundToInt16(double value) {
    const double r = value - std::remainder(value, 1.0);  // halves go to the even neighbour
    // Tested before the cast, because converting an out-of-range or NaN double to an integer is
    // undefined.
    if (!std::isfinite(r) || r < -32768.0 || r > 32767.0)
        throw std::overflow_error("support code group outside 16 bits");
    return static_cast<std::int16_t>(r);
}

}  // namespace

void UnpackSupportCode(double code, std::int16_t& node, std::int16_t& direction, std::int16_t& type) {
    // 12.0301 gives node 12, x = 3.01, direction 3, then type 1.
    node = roundToInt16(code + 0.03);
    double x = (code - node) * 100;
    direction = roundToInt16(x + 0.03);
    x = (x - direction) * 100;
    type = roundToInt16(x + 0.03);
}

}  // namespace molva::codes
