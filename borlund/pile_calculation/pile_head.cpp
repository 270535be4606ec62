/*
 * Turns one pile's geometry and the group's shared properties into the head stiffnesses p1 to p4.
 * computePileHeadStiffness drives the rest: a pile embedded less than 0.5 gets closed formulas and
 * returns early. For a deeper one the reduced depth gives the series values, these give the
 * flexibilities at the ground line, the free length carries those up to the head, and inverting
 * the head flexibilities gives the stiffnesses. The functions share no state; what the later
 * profile needs travels in PileHeadResult.
 */
#include "borlund/pile_calculation/pile_head.h"

#include <algorithm>
#include <cmath>

#include "borlund/pile_calculation/calc_error.h"
#include "borlund/pile_calculation/section.h"

namespace molva::borlund {

using std::pow;

double reducedDepth(double alpha, double h) {
    // The comparison in single precision ignores a tiny excess: 4.0000001 rounds to 4.0f and is
    // returned unchanged, while 4.1 becomes exactly 4.
    const double z = alpha * h;
    return static_cast<float>(z) > 4.0f ? 4.0 : z;
}

double tipCoefficient(std::string_view pileKind, double C0, double M0, double h) {
    if (pileKind == "A" || pileKind == "B") return C0;
    // 10 * M0 outweighs M0 * h for depths below 10: with C0 = 0 and M0 = 500, h = 6 gives 5000 and
    // h = 15 gives 7500.
    return std::max({C0, 10 * M0, M0 * h});
}

FlexibilityCoefficients fixedTipCoefficients(const CoefficientSeries& s) {
    const auto& A = s.A;
    const auto& B = s.B;
    const auto& C = s.C;
    const auto& D = s.D;
    // Solves for zero displacement and zero rotation at the tip, that is F[0] = F[1] = 0 and G[0]
    // = G[1] = 0 in the terms of computePileProfile. The results must stay in the order chh, chm,
    // cmh, cmm of the struct.
    const double den = A[1] * B[0] - A[0] * B[1];
    const char* const what = "柔度系数";
    return {checkedDivide(B[1] * D[0] - B[0] * D[1], den, what),
            checkedDivide(B[1] * C[0] - B[0] * C[1], den, what),
            checkedDivide(A[0] * D[1] - A[1] * D[0], den, what),
            checkedDivide(A[0] * C[1] - A[1] * C[0], den, what)};
}

FlexibilityCoefficients elasticTipCoefficients(const CoefficientSeries& s, double Kh) {
    const auto& A = s.A;
    const auto& B = s.B;
    const auto& C = s.C;
    const auto& D = s.D;
    // Here the tip shear is zero and the tip moment equals -Kh times the rotation, so row 2 plus
    // Kh times row 1 replaces the displacement condition. Kh = 0 leaves a tip free to turn.
    const double den = (A[2] * B[3] - A[3] * B[2]) + Kh * (A[1] * B[3] - A[3] * B[1]);
    const char* const what = "柔度系数";
    return {checkedDivide((B[2] * D[3] - B[3] * D[2]) + Kh * (B[1] * D[3] - B[3] * D[1]), den, what),
            checkedDivide((B[2] * C[3] - B[3] * C[2]) + Kh * (B[1] * C[3] - B[3] * C[1]), den, what),
            checkedDivide((A[3] * D[2] - A[2] * D[3]) + Kh * (A[3] * D[1] - A[1] * D[3]), den, what),
            checkedDivide((A[3] * C[2] - A[2] * C[3]) + Kh * (A[3] * C[1] - A[1] * C[3]), den, what)};
}

HeadFlexibilities headFlexibilities(const FlexibilityCoefficients& c, double alpha, double l0) {
    const char* const what = "桩顶柔度";
    HeadFlexibilities f;
    // The powers of l0 divided by constants are the cantilever bending of the free length; the
    // other terms add the movement of the ground-level section. The minus signs follow from the
    // opposite sense of cmh and cmm.
    f.f1 = checkedDivide(c.chh, pow(alpha, 3), what) + pow(l0, 3) / 3 -
           checkedDivide(2 * c.cmh * l0, pow(alpha, 2), what) -
           checkedDivide(c.cmm * pow(l0, 2), alpha, what);
    f.f4 = l0 - checkedDivide(c.cmm, alpha, what);
    f.f2 = pow(l0, 2) / 2 - checkedDivide(c.cmh, pow(alpha, 2), what) -
           checkedDivide(c.cmm * l0, alpha, what);
    requireFinite(f.f1, what);
    requireFinite(f.f2, what);
    requireFinite(f.f4, what);
    return f;
}

PileHeadStiffness headStiffnesses(const HeadFlexibilities& f, double EI, bool hinged) {
    PileHeadStiffness p;
    if (hinged) {
        p.p2 = checkedDivide(EI, f.f1, "桩顶刚度p2");
        return p;
    }
    // Inverts the symmetric 2x2 flexibility matrix. A plain cantilever with l0 = 2 has f1 = 8/3,
    // f2 = 2, f4 = 2 and det = 4/3, so p2 = 1.5 EI, p3 = 1.5 EI and p4 = 2 EI, which agrees with
    // the no-cover formulas below.
    const double det = f.f1 * f.f4 - pow(f.f2, 2);
    p.p2 = checkedDivide(EI * f.f4, det, "桩顶刚度p2");
    p.p3 = checkedDivide(EI * f.f2, det, "桩顶刚度p3");
    p.p4 = checkedDivide(EI * f.f1, det, "桩顶刚度p4");
    return p;
}

double axialStiffness(double l0, double xi, double h, double EA, double C0i, double A0) {
    const char* const what = "桩顶刚度p1";
    // The shaft and the ground under the tip act as springs in series, so their flexibilities add
    // before the reciprocal is taken.
    return checkedDivide(1, checkedDivide(l0 + xi * h, EA, what) + checkedDivide(1, C0i * A0, what),
                         what);
}

PileHeadResult computePileHeadStiffness(const PileHeadInput& in, const PileType& pile) {
    PileHeadResult r;
    const bool hinged = pile.head == "J";
    r.A0 = in.D > 0 ? kPi * pow(pile.tipAlong, 2) : pile.tipAlong * pile.tipAcross;

    if (pile.h < 0.5) {
        r.noCover = true;
        r.C0i = in.C0;
        // Written as a negation so that NaN is rejected as well as zero and negative values.
        if (!(r.C0i * r.A0 > 0))
            throw CalculationError("桩尖竖向刚度（桩尖处C0与桩尖作用面积之积）必须大于0！");
        if (!(pile.l0 > 0)) throw CalculationError("自由长度必须大于0（无覆盖层嵌入桩）！");
        r.p.p1 = axialStiffness(pile.l0, 0, 0, in.EA, in.C0, r.A0);
        if (hinged) {
            r.p.p2 = checkedDivide(3 * in.EI, pow(pile.l0, 3), "桩顶刚度p2");
        } else {
            r.p.p2 = checkedDivide(12 * in.EI, pow(pile.l0, 3), "桩顶刚度p2");
            r.p.p3 = checkedDivide(6 * in.EI, pow(pile.l0, 2), "桩顶刚度p3");
            r.p.p4 = checkedDivide(4 * in.EI, pile.l0, "桩顶刚度p4");
        }
        return r;
    }

    r.z = reducedDepth(in.alpha, pile.h);
    const CoefficientSeries s = evaluateCoefficientSeries(r.z);
    r.C0i = tipCoefficient(in.pileKind, in.C0, in.M0, pile.h);
    if (!(r.C0i * r.A0 > 0))
        throw CalculationError("桩尖竖向刚度（桩尖处C0与桩尖作用面积之积）必须大于0！");
    if (in.pileKind == "A") {
        r.c = fixedTipCoefficients(s);
    } else {
        // Kh depends on C0i, so the tip coefficient has to be settled before this branch.
        const double I0 = in.Efill > 0 ? in.Is + in.Ic : in.Is;
        r.Kh = checkedDivide(r.C0i * I0, in.alpha * in.EI, "桩尖转动系数Kh");
        r.c = elasticTipCoefficients(s, r.Kh);
    }
    r.p.p1 = axialStiffness(pile.l0, in.xi, pile.h, in.EA, r.C0i, r.A0);
    r.f = headFlexibilities(r.c, in.alpha, pile.l0);
    const PileHeadStiffness p = headStiffnesses(r.f, in.EI, hinged);
    // Copied one by one because headStiffnesses leaves its own p1 at 0; assigning the whole struct
    // would wipe out the axial stiffness set above.
    r.p.p2 = p.p2;
    r.p.p3 = p.p3;
    r.p.p4 = p.p4;
    return r;
}

}  // namespace molva::borlund
