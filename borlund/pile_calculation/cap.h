#pragma once
// The cap as a rigid body on the piles and the soil around its embedded part: the six cap
// stiffnesses and the displacements b (vertical), a (horizontal), beta (rotation).
// Internal units: m and the force unit of 10 kN.
#include <vector>

namespace molva::borlund {

struct CapPile {
    double x = 0, slope = 0;
    int count = 0;
    double p1 = 0, p2 = 0, p3 = 0, p4 = 0;
};

struct CapStiffness {
    double raa = 0, rbb = 0, rpp = 0, rpa = 0, rba = 0, rpb = 0;
};

struct CapDisplacements {
    double b = 0, a = 0, beta = 0;
};

// floor(1000 v + 0.5) / 1000: three decimals, halves upward (also for negative v).
double roundCapTerm(double v);

// The soil against the embedded cap (m h_n, over the width B1) plus every pile type.
// theta, when given, receives arctan(slope) of every pile type in order.
CapStiffness computeCapStiffness(double m, double hn, double B1, const std::vector<CapPile>& piles,
                                 std::vector<double>* theta = nullptr);

// The same sums with s c and the rpb terms as computed, not rounded to three decimals. The
// rounding can leave a system that is singular by the layout of the piles (a single row of
// hinged piles off the cap's middle, for one) with a determinant just off zero; these sums do not.
CapStiffness unroundedCapStiffness(double m, double hn, double B1, const std::vector<CapPile>& piles);

inline constexpr const char* kSingularCapMessage = "承台刚度方程组奇异（行列式为0），无法求解承台位移！";

// True when the determinant of the cap equations is zero or lost in the rounding of its own terms.
bool isSingularCap(const CapStiffness& k);

// Cramer's rule on rbb b + rba a + rpb beta = N, rba b + raa a + rpa beta = H,
// rpb b + rpa a + rpp beta = M. Throws CalculationError for a singular system.
CapDisplacements solveCapDisplacements(const CapStiffness& k, double N, double M, double H);

}  // namespace molva::borlund
