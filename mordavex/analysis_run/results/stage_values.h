#pragma once
// What a stage prints, as plain rows in the units the analysis model keeps them (forces 10 kN,
// moments 10 kN.m, displacements cm, rotations 0.01 rad, flange stresses 0.1 MPa, moduli
// 10 GPa). The writers convert on printing only; a row never changes by being printed.
// Also the two formulas of the stage end: flange stresses and the cable's equivalent modulus.
#include <cmath>
#include <span>

#include "mordavex/run_text/vector_paths.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace molva::mordavex::results {

// Axial force, moment and shear at end I, then at end J (axial force positive in tension).
struct EndForces {
    double axialI = 0, momentI = 0, shearI = 0;
    double axialJ = 0, momentJ = 0, shearJ = 0;
};

// Top and bottom flange stress at end I, then at end J (STRIT, STRIB, STRJT, STRJB).
struct FlangeStresses {
    double topI = 0, bottomI = 0, topJ = 0, bottomJ = 0;
};

// Flange stresses from the total end forces and the section: 1000·N/A ∓ 1000·M/W, the top
// modulus with the top flange at both ends (a positive moment lowers the top stress). The
// end connection codes play no part. RunDataError naming the element and stage when a
// result is not finite (an area or a section modulus of 0).
inline FlangeStresses flangeStresses(const EndForces& totals, double area, double topModulus, double bottomModulus,
                                     int element, int stage);
// The RunDataError of a flange stress that is not finite.
[[noreturn]] void flangeStressFault(int element, int stage);

// Ernst equivalent modulus of a sagging cable of 78 kN/m3, in kept units: e0 the modulus of
// the data file (10 GPa), length in m, cosine the horizontal direction cosine (its size is
// used), stress the mean end-J flange stress (0.1 MPa, tension positive):
// e0 / (1 + 1e-6·7.8·L·c·7.8·L·c·e0 / (12·s·s·s·1e-9)), evaluated in that order.
// A cable without stress has no equivalent modulus: RunDataError naming the cable and stage;
// so does an overflowing quotient or any other result that is not finite. A compressed cable
// is computed as it comes.
double equivalentCableModulus(double e0, double length, double cosine, double stress, int cable, int stage);

// The stress the correction uses: the mean of the end-J top and bottom flange stresses.
inline double cableStress(const FlangeStresses& s) { return (s.topJ + s.bottomJ) / 2; }

// ---- rows of the stage blocks ----

// An element of the stage's active element list, with its element code at the stage start.
struct ActiveElement {
    int element = 0;
    double code = 0;
};

struct NodeTotal {
    int node = 0;
    double x = 0, y = 0, rotation = 0;  // cm, cm, 0.01 rad
};

struct ElementTotal {
    int element = 0, nodeI = 0, nodeJ = 0;
    EndForces forces;         // total end forces
    FlangeStresses stresses;  // this stage's flange stresses
};

struct SupportTotal {
    int support = 0;      // position of the support record
    double code = 0;      // support code
    double reaction = 0;  // total reaction, 10 kN (10 kN.m for a rotation support)
};

// The rows of one stage's totals, each list in increasing number: active nodes, active
// elements, listed supports.
struct StageTotals {
    std::span<const NodeTotal> nodes;
    std::span<const ElementTotal> elements;
    std::span<const SupportTotal> supports;
};

// One row of a stage end-force table: the end forces of one solve (load type or release pass).
struct ElementForces {
    int element = 0, nodeI = 0, nodeJ = 0;
    EndForces forces;
};

// One row of the cable modulus table: a cable active in the stage and its material modulus.
struct CableModulus {
    int cable = 0;
    double modulus = 0;  // 10 GPa
};

// Inline: the stage totals compute it for every active element of every stage.
inline FlangeStresses flangeStresses(const EndForces& f, double area, double topModulus, double bottomModulus,
                                     int element, int stage) {
    FlangeStresses s;
#if defined(__SSE2__)
    if (!scalarPathsForced()) {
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
        if (!finite) flangeStressFault(element, stage);
        return s;
    }
#endif
    s.topI = 1000 * f.axialI / area - 1000 * f.momentI / topModulus;
    s.bottomI = 1000 * f.axialI / area + 1000 * f.momentI / bottomModulus;
    s.topJ = 1000 * f.axialJ / area - 1000 * f.momentJ / topModulus;
    s.bottomJ = 1000 * f.axialJ / area + 1000 * f.momentJ / bottomModulus;
    const bool finite = std::isfinite(s.topI) && std::isfinite(s.bottomI) && std::isfinite(s.topJ) && std::isfinite(s.bottomJ);
    if (!finite) flangeStressFault(element, stage);
    return s;
}

}  // namespace molva::mordavex::results
