#pragma once
// Forces at the head of one pile from the cap displacements, and the m-method profile of
// displacement, rotation, moment, shear and soil pressure along its embedded length.
// Internal units: m and the force unit of 10 kN.
#include <vector>

#include "borlund/pile_calculation/pile_head.h"

namespace molva::borlund {

inline constexpr int kMaxProfileRow = 20;

// Int(100 x + 0.5) / 100: two decimals, halves upward (also for negative x).
double roundHeadForce(double x);

struct HeadForces {
    double u = 0, w = 0;            // axial and transverse displacement of the head
    double rawN = 0, rawM = 0, rawQ = 0;  // before the rounding
    double N = 0, M = 0, Q = 0;     // rounded; every later step uses these
};

HeadForces computePileHeadForces(double b, double a, double beta, double x, double theta,
                                 const PileHeadStiffness& p);

// Int(z / 0.2 + 0.5), at most 20: the index of the last profile row.
int profileRowCount(double z);

struct ProfileRow {
    double z = 0, t = 0;                  // reduced depth, depth below the ground line
    double y = 0, phi = 0, Mz = 0, Qz = 0, p = 0;
};

struct PileProfile {
    double M0 = 0;  // moment at the ground line
    int n = 0;
    std::vector<ProfileRow> rows;  // rows 0..n
    double maxY = 0, maxPhi = 0, maxM = 0, maxQ = 0, maxP = 0;  // largest absolute values
};

// For a covered pile type (h >= 0.5) with its rounded head forces Q, M.
// Throws CalculationError when a value is not finite.
PileProfile computePileProfile(double alpha, double EI, double b0, double Q, double M, double l0,
                               double z, const FlexibilityCoefficients& c);

}  // namespace molva::borlund
