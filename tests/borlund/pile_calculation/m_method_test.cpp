// The formulas of the calculation against values worked out by hand and closed forms.
#include <gtest/gtest.h>

#include <cmath>

#include "borlund/pile_calculation/calc_error.h"
#include "borlund/pile_calculation/cap.h"
#include "borlund/pile_calculation/coefficient_series.h"
#include "borlund/pile_calculation/pile_head.h"
#include "borlund/pile_calculation/pile_profile.h"
#include "borlund/pile_calculation/section.h"
#include "borlund/pile_calculation/seismic.h"

namespace {

using namespace molva::borlund;

// Relative agreement to the printed significant digits.
void expectNear(double actual, double expected, double relative, const char* what = "") {
    // The tolerance scales with the expected value, and the absolute value keeps it from going
    // negative for negative expectations. An expected 0 would leave no tolerance at all.
    EXPECT_NEAR(actual, expected, std::abs(expected) * relative) << what;
}

// The inputs are, in order, outer and inner diameter, sides a and b, modulus of the pile, modulus
// of the filler and the standard.
TEST(Section, ExamplesOfTheSectionKinds) {
    // Solid round concrete pile, highway standard.
    SectionProperties s = computeSectionProperties({1.2, 0, 0, 0, 28.5 * 100000, 0, "G"});
    EXPECT_EQ(s.kind, SectionKind::RoundConcrete);
    expectNear(s.As, 1.130973, 5e-7);
    expectNear(s.Is, 0.1017876, 5e-7);
    expectNear(s.EA, 3.2232741e6, 5e-8);
    // Under "G" the solid concrete pile keeps two thirds of E Is: 2850000 x 0.1017876 = 290095,
    // and two thirds of that is 193396. Under other standards the factor is 0.8, as the next test
    // shows.
    expectNear(s.EI, 1.933964e5, 5e-7);
    // The coefficient is the fifth root of m b0 / EI: 1000 x 1.98 / 193396 = 0.010238, whose fifth
    // root is 0.39998.
    expectNear(deformationCoefficient(10000.0 / 10, 1.98, s.EI), 0.399985, 2e-6);

    // Filled steel pipe, highway standard.
    s = computeSectionProperties({1.0, 0.8, 0, 0, 210.0 * 100000, 28.5 * 100000, "G"});
    EXPECT_EQ(s.kind, SectionKind::FilledSteelPipe);
    // The steel is the ring between the diameters, pi (1.0² - 0.8²) / 4 = 0.282743, and the filler
    // is the inner disc, pi x 0.8² / 4 = 0.502655.
    expectNear(s.As, 0.282743, 2e-6);
    expectNear(s.Ac, 0.502655, 2e-6);
    expectNear(s.Is, 0.02898119, 5e-7);
    expectNear(s.Ic, 0.02010619, 5e-7);
    expectNear(s.EA, 9.4907514e6, 5e-8);
    expectNear(s.EI, 8.641657e5, 5e-7);
    expectNear(deformationCoefficient(1000, 1.8, s.EI), 0.290894, 2e-6);

    // The same pipe empty under the railway standard: no factor on EI.
    s = computeSectionProperties({1.0, 0.8, 0, 0, 210.0 * 100000, 0, "T"});
    EXPECT_EQ(s.kind, SectionKind::EmptySteelPipe);
    expectNear(s.EA, 5.9376101e6, 5e-8);
    expectNear(s.EI, 6.086050e5, 5e-7);
    expectNear(deformationCoefficient(1000, 1.8, s.EI), 0.312024, 2e-6);
    // An empty pipe gets the same EI under both standards, here simply E Is.
    EXPECT_EQ(computeSectionProperties({1.0, 0.8, 0, 0, 210.0 * 100000, 0, "G"}).EI, s.EI);
}

TEST(Section, KindBoundaries) {
    // Each pair of calls straddles a limit to fix which side owns it: a diameter of exactly 0.1 is
    // still square, a modulus of exactly 210 x 100000 is already steel, and a filler modulus of
    // exactly 0.1 still counts as empty.
    EXPECT_EQ(sectionKind(0.1, 2850000, 0), SectionKind::Square);
    EXPECT_EQ(sectionKind(0.1000001, 2850000, 0), SectionKind::RoundConcrete);
    EXPECT_EQ(sectionKind(1.0, 209.999 * 100000, 0), SectionKind::RoundConcrete);
    EXPECT_EQ(sectionKind(1.0, 210.0 * 100000, 0), SectionKind::EmptySteelPipe);
    EXPECT_EQ(sectionKind(1.0, 210.0 * 100000, 0.1), SectionKind::EmptySteelPipe);
    EXPECT_EQ(sectionKind(1.0, 210.0 * 100000, 0.11), SectionKind::FilledSteelPipe);

    // Square pile: a (along the force) is cubed; standard "g" is not "G".
    const SectionProperties sq = computeSectionProperties({0, 0, 0.4, 0.5, 3000000, 0, "g"});
    // With a = 0.4 and b = 0.5, Is is b a³ / 12 = 0.0026667, and EI below becomes 0.8 x 3000000 x
    // 0.0026667 = 6400. Swapping the sides would give a different value.
    EXPECT_DOUBLE_EQ(sq.Is, 0.5 * 0.064 / 12);
    EXPECT_DOUBLE_EQ(sq.EI, 0.8 * 3000000 * sq.Is);
    // Solid round concrete pile under railway: 0.8 E Is whatever the filler.
    const SectionProperties rc = computeSectionProperties({1.2, 0, 0, 0, 2850000, 999, "T"});
    // The inner diameter is 0, so the filler has no inertia and its modulus of 999 adds nothing.
    EXPECT_DOUBLE_EQ(rc.EI, 0.8 * (2850000 * rc.Is + 999 * 0.0));
    EXPECT_EQ(rc.Ac, 0);
}

TEST(CoefficientSeries, TruncatedValuesAtFour) {
    const CoefficientSeries s = evaluateCoefficientSeries(4);
    const double expected[4][4] = {{-5.853293, -6.533113, -1.614236, 9.244092},
                                   {-5.941198, -12.159181, -11.737051, -0.388321},
                                   {-0.926841, -10.608885, -17.921159, -15.623130},
                                   {4.547643, -3.766604, -15.076273, -23.144632}};
    // The order of the families must match the rows of the expected table; f and k in the failure
    // text name the entry.
    const std::array<double, 4>* families[] = {&s.A, &s.B, &s.C, &s.D};
    for (int f = 0; f < 4; ++f)
        for (int k = 0; k < 4; ++k) EXPECT_NEAR((*families[f])[k], expected[f][k], 6e-7) << f << k;
}

TEST(CoefficientSeries, GroundLineValues) {
    // At depth 0 the families form an identity pattern: one entry of 1 in each, at index 0 to 3 in
    // turn. The profile's first row depends on this to return the ground line values unchanged.
    // The other twelve entries are checked through their sum.
    const CoefficientSeries s = evaluateCoefficientSeries(0);
    EXPECT_EQ(s.A[0], 1);
    EXPECT_EQ(s.B[1], 1);
    EXPECT_EQ(s.C[2], 1);
    EXPECT_EQ(s.D[3], 1);
    EXPECT_EQ(s.A[1] + s.A[2] + s.A[3] + s.B[0] + s.B[2] + s.B[3] + s.C[0] + s.C[1] + s.C[3] +
                  s.D[0] + s.D[1] + s.D[2],
              0);
}

TEST(PileHead, FlexibilityCoefficients) {
    // Kh reaches only the elastic tip formula; for a fixed tip it serves just to label a failure.
    struct Case {
        double z;
        bool fixedTip;
        double Kh;
        double chh, chm, cmh, cmm;
    };
    // The first two coefficients are positive and the last two negative, and later formulas rely
    // on these signs. At depth 4 the tip matters little: raising Kh from 0 to 0.5 moves no
    // coefficient by more than 0.003.
    const Case cases[] = {{4, false, 0, 2.435691, 1.616586, -1.619491, -1.749222},
                          {4, false, 0.5, 2.435705, 1.616701, -1.619146, -1.746479},
                          {4, true, 0, 2.400545, 1.599663, -1.599584, -1.731997},
                          {2.5, false, 0, 3.329056, 2.172459, -2.172460, -2.105710}};
    for (const Case& c : cases) {
        const CoefficientSeries s = evaluateCoefficientSeries(c.z);
        const FlexibilityCoefficients f =
            c.fixedTip ? fixedTipCoefficients(s) : elasticTipCoefficients(s, c.Kh);
        EXPECT_NEAR(f.chh, c.chh, 6e-7) << c.z << " " << c.Kh;
        EXPECT_NEAR(f.chm, c.chm, 6e-7) << c.z << " " << c.Kh;
        EXPECT_NEAR(f.cmh, c.cmh, 6e-7) << c.z << " " << c.Kh;
        EXPECT_NEAR(f.cmm, c.cmm, 6e-7) << c.z << " " << c.Kh;
    }
}

TEST(PileHead, HeadFlexibilitiesAndStiffnesses) {
    const FlexibilityCoefficients c = elasticTipCoefficients(evaluateCoefficientSeries(4), 0);
    // The arguments after the coefficients are alpha = 0.5 and the free length l0 = 5. For
    // example, f4 = l0 - cmm / alpha = 5 + 1.749222 / 0.5 = 8.498444, and f2 = 25 / 2 + 1.619491 x
    // 4 + 1.749222 x 10 = 36.47018.
    const HeadFlexibilities f = headFlexibilities(c, 0.5, 5);
    expectNear(f.f1, 213.392961, 5e-9);
    expectNear(f.f2, 36.470188, 5e-8);
    expectNear(f.f4, 8.498444, 1e-7);
    PileHeadStiffness p = headStiffnesses(f, 100000, false);
    // A fixed head inverts the 2 x 2 flexibility matrix. With f1 f4 - f2² = 483.43, p2 is EI f4 /
    // 483.43 = 1757.9, p3 is EI f2 / 483.43 and p4 is EI f1 / 483.43.
    expectNear(p.p2, 1.757934e3, 5e-7);
    expectNear(p.p3, 7.543991e3, 5e-7);
    expectNear(p.p4, 4.4141109e4, 5e-8);
    p = headStiffnesses(f, 100000, true);
    // A hinged head carries no moment, so only f1 counts: 100000 / 213.393 = 468.62.
    expectNear(p.p2, 468.619, 2e-6);
    EXPECT_EQ(p.p3, 0);
    EXPECT_EQ(p.p4, 0);

    // Without free length only the ground level terms remain; f1 is chh / alpha³ = 2.435691 x 8 =
    // 19.4855, which gives the hinged p2 of 5132.
    const HeadFlexibilities f0 = headFlexibilities(c, 0.5, 0);
    p = headStiffnesses(f0, 100000, false);
    expectNear(p.p2, 1.3350296e4, 5e-8);
    expectNear(p.p3, 2.4720346e4, 5e-8);
    expectNear(p.p4, 7.4358061e4, 5e-8);
    expectNear(headStiffnesses(f0, 100000, true).p2, 5.132014e3, 5e-7);

    // Shaft and tip act as springs in series: (5 + 0.5 x 20) / 1000000 + 1 / (2000 x 1) =
    // 0.000515, and its reciprocal is 1941.75.
    expectNear(axialStiffness(5, 0.5, 20, 1000000, 2000, 1), 1.9417476e3, 5e-8);
}

TEST(PileHead, TipCoefficientAndReducedDepth) {
    // For kind "C" the result is the largest of C0, 10 M0 and M0 h, so a depth below 10 counts as
    // 10: M0 = 100 gives 1000 at depth 8 and 2500 at depth 25.
    EXPECT_EQ(tipCoefficient("C", 1, 100, 8), 1000);
    EXPECT_EQ(tipCoefficient("C", 1, 100, 25), 2500);
    EXPECT_EQ(tipCoefficient("C", 5000, 100, 8), 5000);
    EXPECT_EQ(tipCoefficient("C", 5000, 100, 25), 5000);
    // Lower-case "a" is treated like "C"; only the capitals "A" and "B" below return C0 as given.
    EXPECT_EQ(tipCoefficient("a", 1, 100, 8), 1000);
    EXPECT_EQ(tipCoefficient("B", 1, 100, 25), 1);
    EXPECT_EQ(tipCoefficient("A", 1, 100, 25), 1);

    EXPECT_EQ(reducedDepth(0.5, 12), 4);
    // Single-precision numbers just above 4 lie about 4.8e-7 apart, so 4.0000001 compares equal to
    // 4 and is returned uncapped in double precision.
    EXPECT_EQ(reducedDepth(1, 4.0000001), 4.0000001);  // not above 4 in single precision
    EXPECT_EQ(reducedDepth(1, 4.001), 4);
    EXPECT_EQ(reducedDepth(0.4, 5), 0.4 * 5);
}

// The section values are round numbers picked for easy arithmetic and need not agree with the
// diameter; EI = 1000, for instance, keeps the column stiffnesses below whole.
PileHeadInput roundPile(std::string_view kind) {
    PileHeadInput in;
    in.pileKind = kind;
    in.D = 1.2;
    in.C0 = 30000;
    in.M0 = 1000;
    in.xi = 0.5;
    in.EA = 3.2232741e6;
    in.EI = 1000;
    in.Is = 0.1;
    in.Ic = 0.05;
    in.alpha = 0.4;
    return in;
}

TEST(PileHead, NoCoverPileIsAColumnFixedAtItsBase) {
    const PileHeadInput in = roundPile("C");
    // A cover of 0.49 lies just under the half metre from which a pile counts as covered. The next
    // value, 5, is the free length.
    PileType pile{0, 0, 1, 0.49, 5, 0.6, 0, "G"};
    PileHeadResult r = computePileHeadStiffness(in, pile);
    EXPECT_TRUE(r.noCover);
    // These are the end stiffnesses of a column fixed at both ends: 12 EI / l³ = 12000 / 125 = 96,
    // 6 EI / l² = 240 and 4 EI / l = 800.
    EXPECT_DOUBLE_EQ(r.p.p2, 96);
    EXPECT_DOUBLE_EQ(r.p.p3, 240);
    EXPECT_DOUBLE_EQ(r.p.p4, 800);
    EXPECT_EQ(r.z, 0);
    EXPECT_EQ(r.c.chh, 0);
    // p1 with the run's C0 whatever the kind, round tip area.
    EXPECT_DOUBLE_EQ(r.p.p1, 1 / (5 / in.EA + 1 / (30000 * (kPi * 0.36))));
    pile.head = "J";
    r = computePileHeadStiffness(in, pile);
    // Releasing the head leaves 3 EI / l³ = 3000 / 125 = 24, a quarter of the fixed value.
    EXPECT_DOUBLE_EQ(r.p.p2, 24);
    EXPECT_EQ(r.p.p3, 0);
    EXPECT_EQ(r.p.p4, 0);
    pile.head = "j";  // anything but "J" is fixed
    EXPECT_DOUBLE_EQ(computePileHeadStiffness(in, pile).p.p3, 240);
}

TEST(PileHead, CoveredPileFromHalfAMetre) {
    PileHeadInput in = roundPile("C");
    // Exactly 0.5 belongs to the covered side.
    PileType pile{0, 0, 1, 0.5, 5, 0.6, 0, "G"};
    const PileHeadResult r = computePileHeadStiffness(in, pile);
    EXPECT_FALSE(r.noCover);
    EXPECT_DOUBLE_EQ(r.z, 0.4 * 0.5);
    // Friction pile: C0i the largest of C0, 10 M0, M0 h; I0 of the ring alone without filler.
    EXPECT_EQ(r.C0i, 30000);
    // Kh is C0i I0 / (alpha EI): 30000 x 0.1 / 400 = 7.5. With filler the inertia rises to 0.15
    // and Kh to 11.25.
    EXPECT_DOUBLE_EQ(r.Kh, 30000 * 0.1 / (0.4 * 1000));
    in.Efill = 1;
    EXPECT_DOUBLE_EQ(computePileHeadStiffness(in, pile).Kh, 30000 * (0.1 + 0.05) / (0.4 * 1000));
    // A D above 0 but not above 0.1: square section, round tip.
    in.D = 0.05;
    EXPECT_DOUBLE_EQ(computePileHeadStiffness(in, pile).A0, kPi * 0.36);
    // With D at 0 the tip becomes a rectangle of its two sides, 0.6 x 0.5 = 0.3, so the second
    // side has to be set first.
    in.D = 0;
    pile.tipAcross = 0.5;
    EXPECT_DOUBLE_EQ(computePileHeadStiffness(in, pile).A0, 0.6 * 0.5);
}

TEST(PileHead, GuardsNameTheQuantity) {
    PileHeadInput in = roundPile("C");
    // A tip size of 0 gives a tip area of 0, by which the axial stiffness would divide.
    PileType noTip{0, 0, 1, 10, 5, 0, 0, "G"};
    EXPECT_THROW(computePileHeadStiffness(in, noTip), CalculationError);
    // A cover of 0.2 takes the column route, whose formulas divide by powers of the free length.
    PileType columnWithoutLength{0, 0, 1, 0.2, 0, 0.6, 0, "G"};
    try {
        computePileHeadStiffness(in, columnWithoutLength);
        // Reached only if nothing was thrown. The try block is used instead of EXPECT_THROW
        // because the message text matters too.
        ADD_FAILURE();
    } catch (const CalculationError& e) {
        EXPECT_EQ(std::string(e.what()), "自由长度必须大于0（无覆盖层嵌入桩）！");
    }
    // A hinged head whose flexibility f1 vanishes.
    try {
        headStiffnesses(HeadFlexibilities{0, 1, 1}, 1000, true);
        ADD_FAILURE();
    } catch (const CalculationError& e) {
        EXPECT_EQ(std::string(e.what()), "桩顶刚度p2无法计算（出现除以0或非有限数值）！");
    }
    // Here f1 f4 - f2² = 2 x 2 - 2 x 2 = 0, so the fixed head has no inverse.
    EXPECT_THROW(headStiffnesses(HeadFlexibilities{2, 2, 2}, 1000, false), CalculationError);
    EXPECT_THROW(elasticTipCoefficients(CoefficientSeries{}, 0), CalculationError);
}

TEST(Cap, RoundingOfTheInclinedTerms) {
    // The term is slope / (1 + slope²), the product of sine and cosine; 0.25 / 1.0625 = 0.235294
    // is kept to three decimals.
    EXPECT_EQ(roundCapTerm(0.25 / (1 + 0.25 * 0.25)), 0.235);
    EXPECT_EQ(roundCapTerm(-0.25 / (1 + 0.25 * 0.25)), -0.235);
    EXPECT_EQ(roundCapTerm(12.3456), 12.346);
    EXPECT_EQ(roundCapTerm(-0.0005), 0);  // halves go up, also below zero

    for (double slope : {0.25, -0.25}) {
        std::vector<double> theta;
        const CapStiffness k =
            computeCapStiffness(0, 0, 0, {{0, slope, 2, 1000, 100, 0, 0}}, &theta);
        ASSERT_EQ(theta.size(), 1u);
        EXPECT_EQ(theta[0], std::atan(slope));
        // The coupling is count x (p1 - p2) x rounded term, 2 x 900 x 0.235 = 423, and it changes
        // sign with the slope. The angle itself is not rounded.
        EXPECT_DOUBLE_EQ(k.rba, 2 * 900 * (slope > 0 ? 0.235 : -0.235));
    }
    // rpb rounds the whole per-pile term before the count: x p1 = 12.3456.
    const CapStiffness k = computeCapStiffness(0, 0, 0, {{1, 0, 3, 12.3456, 1, 0, 0}});
    // The order shows in the result: rounding first gives 3 x 12.346 = 37.038, while rounding the
    // product 37.0368 would give 37.037.
    EXPECT_DOUBLE_EQ(k.rpb, 3 * 12.346);
}

TEST(Cap, EmbedmentTerms) {
    const CapStiffness k = computeCapStiffness(500, 2, 6.5, {});
    const double Cn = 500 * 2.0;
    // With m = 500, depth 2 and width 6.5, Cn is 1000, and the soil adds 6500 to raa and 4333.33
    // to both rpa and rpp. With no piles, nothing carries vertical load and rbb stays 0.
    EXPECT_DOUBLE_EQ(k.raa, 6.5 * Cn * 2 / 2);
    EXPECT_DOUBLE_EQ(k.rpa, 6.5 * Cn * 4 / 6);
    EXPECT_DOUBLE_EQ(k.rpp, 6.5 * Cn * 8 / 12);
    EXPECT_EQ(k.rbb, 0);
}

TEST(Cap, SingleVerticalPileClosedForm) {
    const CapPile pile{0, 0, 4, 900, 120, 250, 1400};
    const CapStiffness k = computeCapStiffness(0, 0, 0, {pile});
    EXPECT_EQ(k.rba, 0);
    EXPECT_EQ(k.rpb, 0);
    EXPECT_DOUBLE_EQ(k.rpa, -4 * 250.0);
    const double N = 1200, M = -350, H = 60;
    const CapDisplacements d = solveCapDisplacements(k, N, M, H);
    // With rba and rpb at 0 the settlement b separates from the rest, and a and beta follow from
    // the remaining 2 x 2 system by Cramer's rule.
    const double det = k.raa * k.rpp - k.rpa * k.rpa;
    EXPECT_NEAR(d.b, N / (4 * 900.0), 1e-15);
    EXPECT_NEAR(d.a, (H * k.rpp - M * k.rpa) / det, 1e-14);
    EXPECT_NEAR(d.beta, (M * k.raa - H * k.rpa) / det, 1e-14);
}

TEST(Cap, SingularSystemIsRefused) {
    // Hinged vertical piles under the cap's middle and no embedment: nothing resists rotation.
    const CapStiffness k = computeCapStiffness(0, 0, 0, {{0, 0, 4, 900, 120, 0, 0}});
    try {
        // With x, p3 and p4 all 0 the rotation has no stiffness and no coupling, so the
        // determinant is exactly 0 whatever the loads.
        solveCapDisplacements(k, 100, 10, 1);
        ADD_FAILURE();
    } catch (const CalculationError& e) {
        EXPECT_EQ(std::string(e.what()), "承台刚度方程组奇异（行列式为0），无法求解承台位移！");
    }
}

TEST(Cap, SingularLayoutIsFoundBeforeTheRounding) {
    // One row of hinged vertical piles off the middle: the cap turns about the row freely, but
    // rpb = R(p1 x) differs from p1 x and leaves the rounded system just off singular.
    const std::vector<CapPile> row = {{1.7, 0, 4, 900.12345, 120, 0, 0}};
    // The product 900.12345 x 1.7 = 1530.209865 is rounded to 1530.21. That small shift is enough
    // to move the determinant off 0, so singularity has to be judged on the unrounded sums.
    const CapStiffness rounded = computeCapStiffness(0, 0, 0, row);
    EXPECT_FALSE(isSingularCap(rounded));
    EXPECT_TRUE(isSingularCap(unroundedCapStiffness(0, 0, 0, row)));
    // The unrounded sums differ from the rounded ones only in the rounded terms.
    const CapStiffness exact = unroundedCapStiffness(0, 0, 0, row);
    EXPECT_EQ(exact.raa, rounded.raa);
    EXPECT_EQ(exact.rpp, rounded.rpp);
    EXPECT_EQ(exact.rpb, 4 * (900.12345 * 1.7));
    EXPECT_EQ(rounded.rpb, 4 * roundCapTerm(900.12345 * 1.7));
    // A second row makes the layout sound, with and without the rounding.
    const std::vector<CapPile> rows = {row[0], {-1.7, 0, 4, 900.12345, 120, 0, 0}};
    // The rows at 1.7 and -1.7 cancel in rpb but add up in rpp, and this gives the cap its
    // resistance to rotation.
    EXPECT_FALSE(isSingularCap(computeCapStiffness(0, 0, 0, rows)));
    EXPECT_FALSE(isSingularCap(unroundedCapStiffness(0, 0, 0, rows)));
}

TEST(Seismic, DynamicAndSeismicCoefficients) {
    // The arguments are soil class and period, and the result is held between 0.45 and 2.25. Class
    // 2 at 0.5 s gives 0.675 / 0.5 = 1.35, inside the limits.
    EXPECT_EQ(dynamicCoefficient(3, 0.5), 2.25);  // 3.15 limited
    EXPECT_EQ(dynamicCoefficient(1, 2), 0.45);    // 0.225 raised
    EXPECT_DOUBLE_EQ(dynamicCoefficient(2, 0.5), 1.35);
    EXPECT_EQ(horizontalSeismicCoefficient(7), 0.1);
    EXPECT_EQ(horizontalSeismicCoefficient(8), 0.2);
    EXPECT_EQ(horizontalSeismicCoefficient(9), 0.4);
    // Outside the tables nothing stands in for the coefficient.
    EXPECT_THROW(horizontalSeismicCoefficient(6), CalculationError);
    // A class between the table's entries is refused, not interpolated.
    EXPECT_THROW(dynamicCoefficient(2.5, 1), CalculationError);
}

// Intensity 8 and Cz = 0.3 supply the factors 0.2 and 0.3 in the forces expected below.
SeismicData seismicBlock() {
    SeismicData s;
    s.Wl = 4200;
    s.Wr = 4200;
    s.Wo = 800;
    s.hl = 1.2;
    s.hr = 1.2;
    s.ho = 2;
    s.hs = 0.5;
    s.Ip = 2.5;
    s.Ic = 60;
    s.Hp = 9.5;
    s.Hc = 2;
    s.Ep = 30;
    s.intensity = 8;
    s.soilClass = 2;
    s.Cz = 0.3;
    return s;
}

TEST(Seismic, PierTopPointAloneAndTheStandardsFactors) {
    const SeismicData s = seismicBlock();
    const double hn = 2, a = 0.0004, beta = 0.00003;
    const SeismicResult r = computeSeismicLoads(s, hn, "G", a, beta);
    // The weights enter divided by 10, and likewise Ep is multiplied by 100000 below.
    const double W0 = 420 + 420 + 80;
    EXPECT_DOUBLE_EQ(r.W0, W0);
    EXPECT_DOUBLE_EQ(r.hm0, 0.5 + 9.5 + 2 - 2);
    EXPECT_EQ(r.gamma, 1);
    EXPECT_DOUBLE_EQ(r.S2, W0);
    const double Ep = 3000000;
    // The pier is a stepped cantilever: the upper 9.5 bends with Ip, the lower 2 with Ic, hence
    // the difference of cubes up to 11.5. The factor 1.5 is the inverse of the two-thirds
    // stiffness under "G"; "T" divides by 0.8 instead.
    const double deltaP = 1.5 * std::pow(9.5, 3) / (3 * Ep * 2.5) +
                          1.5 * (std::pow(11.5, 3) - std::pow(9.5, 3)) / (3 * Ep * 60);
    EXPECT_DOUBLE_EQ(r.deltaP, deltaP);
    // The cap's displacement adds directly, while its rotation is multiplied by the height:
    // 0.00003 x 11.5 = 0.000345.
    EXPECT_DOUBLE_EQ(r.delta, deltaP + a + beta * 11.5);
    EXPECT_DOUBLE_EQ(r.T, 2 * kPi * std::sqrt(W0 * r.delta / 9.81));
    // The period comes out near 1.73 s, so 0.675 / T is about 0.39 and the lower limit of 0.45
    // applies; F is then 0.3 x 0.2 x 0.45 x 920 = 24.84.
    EXPECT_DOUBLE_EQ(r.betaD, std::min(2.25, std::max(0.45, 0.675 / r.T)));
    EXPECT_DOUBLE_EQ(r.F, 0.3 * 0.2 * r.betaD * W0);
    // The lever arm is the mean height of the three weights above the pier top, 1168 / 920 = 1.27,
    // plus the 11.5 below it.
    expectNear(r.Ms, r.F * ((420 * 1.2 + 420 * 1.2 + 80 * 2) / W0 + 9.5 + 2), 1e-14);

    const SeismicResult t = computeSeismicLoads(s, hn, "T", a, beta);
    EXPECT_DOUBLE_EQ(t.deltaP, std::pow(9.5, 3) / (3 * 0.8 * Ep * 2.5) +
                                   (std::pow(11.5, 3) - std::pow(9.5, 3)) / (3 * 0.8 * Ep * 60));
}

TEST(Seismic, MassPointsShareTheForceByTheirShapeOrdinates) {
    SeismicData s = seismicBlock();
    // Each point is a weight and a height. The ordinate is the height over hm0 = 10, so the second
    // point gets 4 / 10 = 0.4.
    s.massPoints = {{1500, 10}, {900, 4}};  // the first at the pier top's height
    const double hn = 2;
    const SeismicResult r = computeSeismicLoads(s, hn, "G", 0.001, 0.0001);
    ASSERT_EQ(r.X.size(), 3u);
    EXPECT_EQ(r.X[1], 1);
    EXPECT_DOUBLE_EQ(r.X[2], 0.4);
    const double W[] = {920, 150, 90};
    // S1 sums X W and S2 sums X² W: 1106 and 1084.4 here. Index 0 is the pier top, so the given
    // points start at index 1.
    EXPECT_DOUBLE_EQ(r.S1, 920 + 150 + 0.4 * 90);
    EXPECT_DOUBLE_EQ(r.S2, 920 + 150 + 0.4 * 0.4 * 90);
    double F = 0, Ms = 0;
    const double hm[] = {10, 10, 4};
    for (int i = 0; i < 3; ++i) {
        F += r.P[static_cast<std::size_t>(i)];
        // The lever arm drops hs and adds hn: 10 - 0.5 + 2 = 11.5 for the upper point and 5.5 for
        // the lower one.
        Ms += r.P[static_cast<std::size_t>(i)] * (hm[i] - 0.5 + hn);
        EXPECT_DOUBLE_EQ(r.P[static_cast<std::size_t>(i)],
                         0.3 * 0.2 * r.betaD * r.gamma * r.X[static_cast<std::size_t>(i)] * W[i]);
    }
    expectNear(r.F, F, 1e-14);
    // Only the pier-top force gets the extra moment, because its weights have their centres above
    // the pier top.
    expectNear(r.Ms, Ms + r.P[0] * (420 * 1.2 + 420 * 1.2 + 80 * 2) / 920, 1e-14);
    // The mass point at the pier top's height has the pier-top lever arm Hp + Hc.
    EXPECT_DOUBLE_EQ(hm[1] - 0.5 + hn, 9.5 + 2);
}

TEST(Seismic, GuardedDivisions) {
    SeismicData s = seismicBlock();
    s.hs = 0;
    s.Hp = 1;
    s.Hc = 1;
    EXPECT_THROW(computeSeismicLoads(s, 2, "G", 0.001, 0), CalculationError);  // hm0 = 0
    s = seismicBlock();
    s.Wl = s.Wr = s.Wo = 0;
    EXPECT_THROW(computeSeismicLoads(s, 2, "G", 0.001, 0), CalculationError);  // T = 0
    s = seismicBlock();
    s.Ep = 0;
    EXPECT_THROW(computeSeismicLoads(s, 2, "G", 0.001, 0), CalculationError);
}

TEST(Profile, HeadForceRoundingGoesHalfUp) {
    EXPECT_EQ(roundHeadForce(12.344), 12.34);
    EXPECT_EQ(roundHeadForce(12.346), 12.35);
    EXPECT_EQ(roundHeadForce(-12.344), -12.34);
    EXPECT_EQ(roundHeadForce(-12.346), -12.35);
}

TEST(Profile, RowCounts) {
    // The count is z / 0.2 rounded to the nearest whole number, with halves going up: 3.05 gives
    // 15.25 and so 15, while 3.1 gives 15.5 and so 16. The case of 2.5, or 12.5 steps, rules out
    // rounding halves to even.
    const std::pair<double, int> cases[] = {{3.05, 15}, {3.1, 16}, {3.89, 19}, {3.9, 20},
                                            {4.0, 20},  {0.09, 0}, {0.1, 1},   {2.5, 13}};
    for (const auto& [z, n] : cases) EXPECT_EQ(profileRowCount(z), n) << z;
}

TEST(Profile, HeadForcesInThePilesAxes) {
    const PileHeadStiffness p{1000, 100, 50, 400};
    const double theta = std::atan(0.125);
    const HeadForces f = computePileHeadForces(0.01, 0.002, 0.0004, -2.5, theta, p);
    // The pile's head settles by b plus the rotation times its offset, 0.01 - 0.001 = 0.009. This
    // and the horizontal 0.002 are then turned into the pile's axial u and transverse w.
    const double v = 0.01 + 0.0004 * -2.5, s = std::sin(theta), c = std::cos(theta);
    EXPECT_DOUBLE_EQ(f.u, 0.002 * s + v * c);
    EXPECT_DOUBLE_EQ(f.w, 0.002 * c - v * s);
    EXPECT_EQ(f.N, roundHeadForce(1000 * f.u));
    // Displacements stay unrounded; only the finished forces are rounded.
    EXPECT_EQ(f.Q, roundHeadForce(100 * f.w - 50 * 0.0004));
    EXPECT_EQ(f.M, roundHeadForce(400 * 0.0004 - 50 * f.w));
}

TEST(Profile, GroundLineRowAndMaxima) {
    const double alpha = 0.5, EI = 100000, b0 = 1.98, Q = 12.34, M = -56.78, l0 = 1.5;
    // A depth of 3.05 is no multiple of 0.2, so the 15 steps end at 3.0, short of the tip.
    const FlexibilityCoefficients c = elasticTipCoefficients(evaluateCoefficientSeries(3.05), 0.2);
    const PileProfile pr = computePileProfile(alpha, EI, b0, Q, M, l0, 3.05, c);
    EXPECT_EQ(pr.n, 15);
    ASSERT_EQ(pr.rows.size(), 16u);
    // The shear is carried down the free length: 12.34 x 1.5 - 56.78 = -38.27.
    const double M0 = Q * l0 + M;
    EXPECT_DOUBLE_EQ(pr.M0, M0);
    const ProfileRow& top = pr.rows[0];
    EXPECT_DOUBLE_EQ(top.Mz, M0);
    EXPECT_DOUBLE_EQ(top.Qz, Q);
    EXPECT_EQ(top.p, 0);
    // At the ground line the displacement and rotation are the ground-level flexibilities.
    EXPECT_DOUBLE_EQ(top.y, Q / (std::pow(alpha, 3) * EI) * c.chh + M0 / (alpha * alpha * EI) * c.chm);
    EXPECT_DOUBLE_EQ(top.phi, Q / (alpha * alpha * EI) * c.cmh + M0 / (alpha * EI) * c.cmm);
    // Here z is the reduced depth, 5 x 0.2 = 1, and t is the real depth z / alpha = 2.
    EXPECT_DOUBLE_EQ(pr.rows[5].z, 0.2 * 5);
    EXPECT_DOUBLE_EQ(pr.rows[5].t, 1.0 / alpha);
    double maxM = 0, maxP = 0;
    for (const ProfileRow& r : pr.rows) {
        // The maxima are taken on magnitudes; the moment already starts negative, so a plain
        // maximum could miss the governing value.
        maxM = std::max(maxM, std::abs(r.Mz));
        maxP = std::max(maxP, std::abs(r.p));
    }
    EXPECT_EQ(pr.maxM, maxM);
    EXPECT_EQ(pr.maxP, maxP);
    EXPECT_GT(pr.maxM, 0);
}

}  // namespace
