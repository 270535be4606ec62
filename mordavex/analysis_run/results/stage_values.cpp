/*
 * Computes the sag-corrected cable modulus and raises the errors of stage-end values that cannot
 * be computed, naming stage and element.
 */
#include "mordavex/analysis_run/results/stage_values.h"

#include <cmath>
#include <string>

#include "mordavex/run_text/run_data_error.h"

namespace molva::mordavex::results {

void flangeStressFault(int element, int stage) {
    throw RunDataError("第" + std::to_string(stage) + "工况单元" + std::to_string(element) +
                       "的翼缘应力无法计算（截面面积或抵抗矩为0）");
}

double equivalentCableModulus(double e0, double length, double cosine, double stress, int cable, int stage) {
    auto where = [&] { return "第" + std::to_string(stage) + "工况缆索单元" + std::to_string(cable); };
    if (stress == 0) throw RunDataError(where() + "的应力为0，无法计算修正弹性模量");
    const double c = std::fabs(cosine);
    const double numerator = 1e-6 * 7.8 * length * c * 7.8 * length * c * e0;
    const double denominator = 12 * stress * stress * stress * 1e-9;
    // An overflowing quotient (a stress so small that its cube underflows) is an arithmetic
    // fault, not a modulus of 0.
    const double quotient = numerator / denominator;
    // With e0 20, length 100, cosine 1 and stress 1000 the quotient is 12.168 / 12 = 1.014, the
    // modulus about 9.93.
    const double modulus = e0 / (quotient + 1);
    // The modulus needs its own test: compression makes the quotient negative, and at exactly -1
    // it is finite while the modulus is infinite.
    if (!std::isfinite(quotient) || !std::isfinite(modulus)) throw RunDataError(where() + "的修正弹性模量无法计算");
    return modulus;
}

}  // namespace molva::mordavex::results
