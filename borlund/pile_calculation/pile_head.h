#pragma once
// Stiffness of one pile at its head by the m-method (p1..p4), with the reduced depth and the
// flexibility coefficients that the profiles along the pile use again.
// Internal units: m and the force unit of 10 kN.
#include <string_view>

#include "borlund/pile_calculation/coefficient_series.h"
#include "borlund/pile_calculation/pile_data_file.h"

namespace molva::borlund {

// Dimensionless; the ground-level flexibilities are chh/(a^3 EI), chm/(a^2 EI), cmh/(a^2 EI),
// cmm/(a EI). cmh and cmm count in the sense opposite to chh and chm.
struct FlexibilityCoefficients {
    double chh = 0, chm = 0, cmh = 0, cmm = 0;
};

// Flexibilities of the head times EI.
struct HeadFlexibilities {
    double f1 = 0, f2 = 0, f4 = 0;
};

// alpha * h, made exactly 4 when its single-precision value exceeds 4.
double reducedDepth(double alpha, double h);

// The tip's vertical subgrade coefficient of one pile type: C0 for kinds "A" and "B", otherwise
// the largest of C0, 10 M0 and M0 h.
double tipCoefficient(std::string_view pileKind, double C0, double M0, double h);

// Tip fixed in rock (kind "A"), and the elastic tip with its rotation coefficient Kh.
// Throw CalculationError when the denominator is 0.
FlexibilityCoefficients fixedTipCoefficients(const CoefficientSeries& s);
FlexibilityCoefficients elasticTipCoefficients(const CoefficientSeries& s, double Kh);

HeadFlexibilities headFlexibilities(const FlexibilityCoefficients& c, double alpha, double l0);

struct PileHeadStiffness {
    double p1 = 0, p2 = 0, p3 = 0, p4 = 0;
};

// p2, p3, p4 of a head fixed in the cap, or hinged ("J": p3 = p4 = 0).
PileHeadStiffness headStiffnesses(const HeadFlexibilities& f, double EI, bool hinged);

// 1 / ((l0 + xi h) / EA + 1 / (C0i A0)).
double axialStiffness(double l0, double xi, double h, double EA, double C0i, double A0);

// What the whole group shares, in internal units of the current pass.
struct PileHeadInput {
    std::string_view pileKind;
    double D = 0;      // only D > 0 counts: round tip area
    double C0 = 0, M0 = 0;
    double xi = 0;
    double Efill = 0;  // only Efill > 0 counts: the core adds to the tip's inertia
    double EA = 0, EI = 0, Is = 0, Ic = 0;
    double alpha = 0;
};

struct PileHeadResult {
    PileHeadStiffness p;
    bool noCover = false;  // h < 0.5: a column fixed at its base
    double z = 0;          // not set for a no-cover pile
    FlexibilityCoefficients c;  // not set for a no-cover pile
    double A0 = 0, C0i = 0, Kh = 0;
    HeadFlexibilities f;
};

// Throws CalculationError naming the quantity (the caller adds the pile type).
PileHeadResult computePileHeadStiffness(const PileHeadInput& in, const PileType& pile);

}  // namespace molva::borlund
