/*
 * Evaluates sixteen truncated power series in four groups. In each group the highest function is
 * summed first, and the other three reuse its terms, integrated once, twice and three times. A
 * change to a term therefore reaches its whole group.
 */
#include "borlund/pile_calculation/coefficient_series.h"

#include <cmath>

namespace molva::borlund {

CoefficientSeries evaluateCoefficientSeries(double z) {
    using std::pow;
    CoefficientSeries s;

    // Integrating z^2 gives z^3/3, then z^4/12, then z^5/60, hence the divisors 3, 12 and 60 under
    // tA1. The z^7 term gives 8, 72 and 720 in the same way.
    const double tA1 = -pow(z, 2) / 2;
    const double tA2 = 6 * pow(z, 7) / 5040;
    const double tA3 = -66 * pow(z, 12) / 479001600;
    const double tA4 = 1056 * pow(z, 17) / 355687428096000;
    s.A[3] = tA1 + tA2 + tA3 + tA4;
    s.A[2] = z * (tA1 / 3 + tA2 / 8 + tA3 / 13 + tA4 / 18);
    s.A[1] = pow(z, 2) * (tA1 / 12 + tA2 / 72 + tA3 / 182 + tA4 / 342);
    s.A[0] = 1 + pow(z, 3) * (tA1 / 60 + tA2 / 720 + tA3 / 2730 + tA4 / 6840);

    // The 1 in B[1] is the starting value at z = 0, and the z in B[0] is its integral.
    const double tB1 = -2 * pow(z, 3) / 6;
    const double tB2 = 14 * pow(z, 8) / 40320;
    const double tB3 = -168 * pow(z, 13) / 6227020800;
    s.B[3] = tB1 + tB2 + tB3;
    s.B[2] = z * (tB1 / 4 + tB2 / 9 + tB3 / 14);
    s.B[1] = 1 + pow(z, 2) * (tB1 / 20 + tB2 / 90 + tB3 / 210);
    s.B[0] = z + pow(z, 3) * (tB1 / 120 + tB2 / 990 + tB3 / 3360);

    const double tC1 = -3 * pow(z, 4) / 24;
    const double tC2 = 24 * pow(z, 9) / 362880;
    const double tC3 = -312 * pow(z, 14) / 87178291200;
    s.C[3] = tC1 + tC2 + tC3;
    s.C[2] = 1 + z * (tC1 / 5 + tC2 / 10 + tC3 / 15);
    s.C[1] = z + pow(z, 2) * (tC1 / 30 + tC2 / 110 + tC3 / 240);
    s.C[0] = pow(z, 2) / 2 + pow(z, 3) * (tC1 / 210 + tC2 / 1320 + tC3 / 4080);

    const double tD1 = -4 * pow(z, 5) / 120;
    const double tD2 = 36 * pow(z, 10) / 3628800;
    const double tD3 = -504 * pow(z, 15) / 1307674368000;
    s.D[3] = 1 + tD1 + tD2 + tD3;
    s.D[2] = z + z * (tD1 / 6 + tD2 / 11 + tD3 / 16);
    s.D[1] = pow(z, 2) / 2 + pow(z, 2) * (tD1 / 42 + tD2 / 132 + tD3 / 272);
    s.D[0] = pow(z, 3) / 6 + pow(z, 3) * (tD1 / 336 + tD2 / 1716 + tD3 / 4896);
    return s;
}

}  // namespace molva::borlund
