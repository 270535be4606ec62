/*
 * Sums the stiffness of a rigid cap from its soil and its piles and solves three equations for its
 * displacements. One template does the summing for both public variants, which differ in the
 * rounding function they pass in. The solver tests the system for singularity before it divides,
 * and the result of each division is checked again.
 */
#include "borlund/pile_calculation/cap.h"

#include <cmath>

#include "borlund/pile_calculation/calc_error.h"

namespace molva::borlund {

double roundCapTerm(double v) { return std::floor(1000 * v + 0.5) / 1000; }

namespace {

double unrounded(double v) { return v; }

template <typename Round>
CapStiffness capStiffness(double m, double hn, double B1, const std::vector<CapPile>& piles,
                          std::vector<double>* theta, Round R) {
    using std::pow;
    const double Cn = m * hn;
    CapStiffness k;
    // The soil's resistance grows linearly from zero at the surface to Cn at depth hn, so these
    // are its integral and its first and second moments about the base. With m = 3, hn = 2 and B1
    // = 1, Cn is 6 and the terms are 6, 4 and 4.
    k.raa = B1 * Cn * hn / 2;
    k.rpa = B1 * Cn * pow(hn, 2) / 6;
    k.rpp = B1 * Cn * pow(hn, 3) / 12;
    if (theta) theta->clear();
    for (const CapPile& p : piles) {
        const double t = std::atan(p.slope);
        if (theta) theta->push_back(t);
        const double s = std::sin(t), c = std::cos(t), n = p.count, x = p.x;
        k.raa += n * (p.p1 * pow(s, 2) + p.p2 * pow(c, 2));
        k.rbb += n * (p.p1 * pow(c, 2) + p.p2 * pow(s, 2));
        k.rpp += n * ((p.p1 * pow(c, 2) + p.p2 * pow(s, 2)) * pow(x, 2) + 2 * x * p.p3 * s + p.p4);
        // R acts on the product for one pile, before the count multiplies it. A slope of 0.1 gives
        // s c = 0.0990, which roundCapTerm turns into 0.099.
        k.rba += n * (p.p1 - p.p2) * R(s * c);
        k.rpa += n * ((p.p1 - p.p2) * x * R(s * c) - p.p3 * c);
        k.rpb += n * R((p.p1 * pow(c, 2) + p.p2 * pow(s, 2)) * x + p.p3 * s);
    }
    return k;
}

// Minus the determinant, in the form the solution divides by.
double capDeterminant(const CapStiffness& k) {
    // The numerators in solveCapDisplacements carry the same reversed sign, so it cancels in the
    // quotients. Changing the sign here alone would reverse the displacements.
    return (k.rba * k.rpp - k.rpb * k.rpa) * k.rba - (k.rbb * k.rpp - k.rpb * k.rpb) * k.raa +
           (k.rbb * k.rpa - k.rba * k.rpb) * k.rpa;
}

}  // namespace

CapStiffness computeCapStiffness(double m, double hn, double B1, const std::vector<CapPile>& piles,
                                 std::vector<double>* theta) {
    return capStiffness(m, hn, B1, piles, theta, roundCapTerm);
}

CapStiffness unroundedCapStiffness(double m, double hn, double B1, const std::vector<CapPile>& piles) {
    return capStiffness(m, hn, B1, piles, nullptr, unrounded);
}

bool isSingularCap(const CapStiffness& k) {
    const double D = capDeterminant(k);
    // A determinant lost in the rounding of its own terms is as singular as an exact zero.
    const double scale = std::abs(k.rba * k.rpp * k.rba) + std::abs(k.rpb * k.rpa * k.rba) +
                         std::abs(k.rbb * k.rpp * k.raa) + std::abs(k.rpb * k.rpb * k.raa) +
                         std::abs(k.rbb * k.rpa * k.rpa) + std::abs(k.rba * k.rpb * k.rpa);
    // The limit is relative, so it does not depend on the units. With "<=", stiffnesses that are
    // all zero (D = 0, scale = 0) count as singular too.
    return !std::isfinite(D) || !std::isfinite(scale) || std::abs(D) <= 1e-12 * scale;
}

CapDisplacements solveCapDisplacements(const CapStiffness& k, double N, double M, double H) {
    if (isSingularCap(k)) throw CalculationError(kSingularCapMessage);
    const double D = capDeterminant(k);
    const double na = N * (k.rba * k.rpp - k.rpb * k.rpa) - H * (k.rbb * k.rpp - k.rpb * k.rpb) +
                      M * (k.rbb * k.rpa - k.rba * k.rpb);
    const double nb = k.rba * (H * k.rpp - M * k.rpa) - k.raa * (N * k.rpp - M * k.rpb) +
                      k.rpa * (N * k.rpa - H * k.rpb);
    const double nbeta = k.rba * (M * k.rba - H * k.rpb) - k.raa * (M * k.rbb - N * k.rpb) +
                         k.rpa * (H * k.rbb - N * k.rba);
    CapDisplacements d;
    d.a = checkedDivide(na, D, "承台水平位移a");
    d.b = checkedDivide(nb, D, "承台竖向位移b");
    d.beta = checkedDivide(nbeta, D, "承台转角");
    return d;
}

}  // namespace molva::borlund
