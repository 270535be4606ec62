#include "mordavex/analysis_run/results/stage_values.h"

#include <cmath>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "mordavex/solver/run_data_error.h"

namespace molva::mordavex::results {

FlangeStresses flangeStresses(const EndForces& f, double area, double topModulus, double bottomModulus, int element,
                              int stage) {
    FlangeStresses s;
#if defined(__SSE2__)
    // End I in the low lane, end J in the high one: each lane computes what the scalar form
    // does, in the same order, and a division is correctly rounded either way.
    const __m128d thousand = _mm_set1_pd(1000);
    const __m128d axial = _mm_mul_pd(thousand, _mm_set_pd(f.axialJ, f.axialI));
    const __m128d moment = _mm_mul_pd(thousand, _mm_set_pd(f.momentJ, f.momentI));
    const __m128d n = _mm_div_pd(axial, _mm_set1_pd(area));
    const __m128d top = _mm_sub_pd(n, _mm_div_pd(moment, _mm_set1_pd(topModulus)));
    const __m128d bottom = _mm_add_pd(n, _mm_div_pd(moment, _mm_set1_pd(bottomModulus)));
    s.topI = _mm_cvtsd_f64(top);
    s.topJ = _mm_cvtsd_f64(_mm_unpackhi_pd(top, top));
    s.bottomI = _mm_cvtsd_f64(bottom);
    s.bottomJ = _mm_cvtsd_f64(_mm_unpackhi_pd(bottom, bottom));
    // x - x is a NaN exactly when x is infinite or a NaN.
    const bool finite = _mm_movemask_pd(_mm_cmpunord_pd(_mm_sub_pd(top, top), _mm_sub_pd(bottom, bottom))) == 0;
#else
    s.topI = 1000 * f.axialI / area - 1000 * f.momentI / topModulus;
    s.bottomI = 1000 * f.axialI / area + 1000 * f.momentI / bottomModulus;
    s.topJ = 1000 * f.axialJ / area - 1000 * f.momentJ / topModulus;
    s.bottomJ = 1000 * f.axialJ / area + 1000 * f.momentJ / bottomModulus;
    const bool finite = std::isfinite(s.topI) && std::isfinite(s.bottomI) && std::isfinite(s.topJ) &&
                        std::isfinite(s.bottomJ);
#endif
    if (!finite)
        throw RunDataError("第" + std::to_string(stage) + "工况单元" + std::to_string(element) +
                           "的翼缘应力无法计算（截面面积或抵抗矩为0）");
    return s;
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
    const double modulus = e0 / (quotient + 1);
    if (!std::isfinite(quotient) || !std::isfinite(modulus)) throw RunDataError(where() + "的修正弹性模量无法计算");
    return modulus;
}

}  // namespace molva::mordavex::results
