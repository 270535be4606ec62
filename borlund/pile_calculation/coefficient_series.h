#pragma once
// The m-method influence functions A1..D4 at a reduced depth z (0 to 4), cut off after the
// terms the calculation has always used. The truncation is part of the results.
#include <array>

namespace molva::borlund {

struct CoefficientSeries {
    // Index 0 holds A1 (B1, ...), index 3 holds A4: the function and its first three
    // derivatives with respect to z.
    std::array<double, 4> A{}, B{}, C{}, D{};
};

CoefficientSeries evaluateCoefficientSeries(double z);

}  // namespace molva::borlund
