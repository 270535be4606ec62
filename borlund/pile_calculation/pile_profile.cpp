/*
 * Resolves the cap's movement into forces at one pile head, then follows the pile downwards from
 * the ground line. The rounded Q and M from computePileHeadForces are meant as input to
 * computePileProfile, which moves them to the ground line and superposes their effects row by row
 * at reduced-depth steps of 0.2. The flexibility coefficients must come from the same alpha and
 * reduced depth as the profile.
 */
#include "borlund/pile_calculation/pile_profile.h"

#include <cmath>

#include "borlund/pile_calculation/calc_error.h"

namespace molva::borlund {

// 0.125 gives 0.13, but -0.125 gives -0.12, because floor(-12.5 + 0.5) is -12.
double roundHeadForce(double x) { return std::floor(100 * x + 0.5) / 100; }

HeadForces computePileHeadForces(double b, double a, double beta, double x, double theta,
                                 const PileHeadStiffness& p) {
    HeadForces f;
    // The cap's rotation adds beta * x to the vertical movement at this pile; the sum and a are
    // then turned into the pile's own axes. With theta = 0, u is v and w is a.
    const double v = b + beta * x;
    const double s = std::sin(theta), c = std::cos(theta);
    f.u = a * s + v * c;
    f.w = a * c - v * s;
    f.rawN = p.p1 * f.u;
    f.rawQ = p.p2 * f.w - p.p3 * beta;
    f.rawM = p.p4 * beta - p.p3 * f.w;
    f.N = roundHeadForce(f.rawN);
    f.Q = roundHeadForce(f.rawQ);
    f.M = roundHeadForce(f.rawM);
    return f;
}

int profileRowCount(double z) {
    const double n = std::floor(z / 0.2 + 0.5);
    // The negated test also sends NaN and huge values to the limit before the cast to int, which
    // could not represent them. For example z = 3.05 gives 15, so the last row lies at 3.0.
    if (!(n < kMaxProfileRow)) return kMaxProfileRow;
    return n < 0 ? 0 : static_cast<int>(n);
}

PileProfile computePileProfile(double alpha, double EI, double b0, double Q, double M, double l0,
                               double z, const FlexibilityCoefficients& c) {
    using std::pow;
    PileProfile pr;
    pr.M0 = Q * l0 + M;
    pr.n = profileRowCount(z);
    const double M0 = pr.M0;
    const double a3EI = pow(alpha, 3) * EI, a2EI = pow(alpha, 2) * EI, aEI = alpha * EI;
    for (int j = 0; j <= pr.n; ++j) {
        ProfileRow row;
        row.z = 0.2 * j;
        row.t = checkedDivide(row.z, alpha, "入土深度");
        const CoefficientSeries s = evaluateCoefficientSeries(row.z);
        double F[4], G[4];
        for (int k = 0; k < 4; ++k) {
            // F is the response to Q and G the response to M0; index 0 is displacement, 1
            // rotation, 2 moment and 3 shear.
            F[k] = c.chh * s.A[k] + c.cmh * s.B[k] + s.D[k];
            G[k] = c.chm * s.A[k] + c.cmm * s.B[k] + s.C[k];
        }
        row.y = checkedDivide(Q, a3EI, "桩身位移") * F[0] + checkedDivide(M0, a2EI, "桩身位移") * G[0];
        row.phi = checkedDivide(Q, a2EI, "桩身转角") * F[1] + checkedDivide(M0, aEI, "桩身转角") * G[1];
        row.Mz = checkedDivide(Q, alpha, "桩身弯矩") * F[2] + M0 * G[2];
        row.Qz = Q * F[3] + alpha * M0 * G[3];
        // This equals m times depth times y when alpha^5 = m b0 / EI, so m itself is not needed
        // here.
        row.p = checkedDivide(alpha * Q, b0, "土压力") * row.z * F[0] +
                checkedDivide(pow(alpha, 2) * M0, b0, "土压力") * row.z * G[0];
        // Checked before the maxima are taken, since a NaN fails the comparisons below and would
        // go unnoticed.
        requireFinite(row.y, "桩身位移");
        requireFinite(row.phi, "桩身转角");
        requireFinite(row.Mz, "桩身弯矩");
        requireFinite(row.Qz, "桩身剪力");
        requireFinite(row.p, "土压力");
        if (std::abs(row.y) > pr.maxY) pr.maxY = std::abs(row.y);
        if (std::abs(row.phi) > pr.maxPhi) pr.maxPhi = std::abs(row.phi);
        if (std::abs(row.Mz) > pr.maxM) pr.maxM = std::abs(row.Mz);
        if (std::abs(row.Qz) > pr.maxQ) pr.maxQ = std::abs(row.Qz);
        if (std::abs(row.p) > pr.maxP) pr.maxP = std::abs(row.p);
        pr.rows.push_back(row);
    }
    return pr;
}

}  // namespace molva::borlund
