/*
 * Computes the seismic force and moment at the cap bottom from a single vibration shape that grows
 * in proportion to height. computeSeismicLoads goes from masses and shape to pier-top
 * displacement, period, dynamic coefficient and point forces; each step needs the one before. Data
 * that would give an unusable quotient or period end in a CalculationError.
 */
#include "borlund/pile_calculation/seismic.h"

#include <cmath>
#include <string>

#include "borlund/pile_calculation/calc_error.h"
#include "borlund/pile_calculation/section.h"

namespace molva::borlund {

double dynamicCoefficient(double soilClass, double T) {
    double factor = 0;
    if (soilClass == 1) factor = 0.45;
    else if (soilClass == 2) factor = 0.675;
    else if (soilClass == 3) factor = 1.575;
    else throw CalculationError("地基土类型必须为1、2或3！");
    // Class 2 with T = 0.25 gives 2.7, held to 2.25; with T = 2 it gives 0.3375, raised to 0.45.
    double betaD = checkedDivide(factor, T, "动力系数");
    if (betaD > 2.25) betaD = 2.25;
    if (betaD < 0.45) betaD = 0.45;
    return betaD;
}

double horizontalSeismicCoefficient(double intensity) {
    // Exact comparison: an intensity of 7.5 is refused, not interpolated.
    if (intensity == 7) return 0.1;
    if (intensity == 8) return 0.2;
    if (intensity == 9) return 0.4;
    throw CalculationError("设计地震烈度必须为7、8或9！");
}

SeismicResult computeSeismicLoads(const SeismicData& in, double hn, std::string_view standard,
                                  double a, double beta) {
    using std::pow;
    SeismicResult r;
    const double Wl = in.Wl / 10, Wr = in.Wr / 10, Wo = in.Wo / 10;
    const double Ep = in.Ep * 100000;
    r.W0 = Wl + Wr + Wo;
    r.hm0 = in.hs + in.Hp + in.Hc - hn;

    const std::size_t n = in.massPoints.size();
    std::vector<double> W(n + 1), hm(n + 1);
    // Index 0 is the pier top, so point j of the result is massPoints[j - 1].
    W[0] = r.W0;
    hm[0] = r.hm0;
    r.X.resize(n + 1);
    for (std::size_t j = 0; j <= n; ++j) {
        if (j >= 1) {
            W[j] = in.massPoints[j - 1].weight / 10;
            hm[j] = in.massPoints[j - 1].height;
        }
        r.X[j] = checkedDivide(hm[j], r.hm0, "质点振型坐标（墩顶质点至地面高度为0）");
        r.S1 += r.X[j] * W[j];
        r.S2 += pow(r.X[j], 2) * W[j];
    }

    const double Hu = 1;
    const double Hp3 = pow(in.Hp, 3), Ht3 = pow(in.Hp + in.Hc, 3);
    const char* const pier = "墩身柔度（墩身弹性模量与惯性矩）";
    if (standard == "G")
        r.deltaP = checkedDivide(1.5 * Hu * Hp3, 3 * Ep * in.Ip, pier) +
                   checkedDivide(1.5 * Hu * (Ht3 - Hp3), 3 * Ep * in.Ic, pier);
    else
        r.deltaP = checkedDivide(Hu * Hp3, 3 * 0.8 * Ep * in.Ip, pier) +
                   checkedDivide(Hu * (Ht3 - Hp3), 3 * 0.8 * Ep * in.Ic, pier);
    // Bending of the pier plus the cap's shift and its rotation times the height above the cap
    // bottom.
    r.delta = requireFinite(r.deltaP + a + beta * (in.Hp + in.Hc), "墩顶位移");
    r.T = requireFinite(2 * kPi * std::sqrt(r.S2 * std::abs(r.delta) / 9.81), "基本周期");
    if (!(r.T > 0)) throw CalculationError("基本周期为0（质点重量或墩顶位移为0），无法计算动力系数！");
    r.gamma = checkedDivide(r.S1, r.S2, "振型参与系数");
    r.betaD = dynamicCoefficient(in.soilClass, r.T);
    r.Kh = horizontalSeismicCoefficient(in.intensity);

    r.P.resize(n + 1);
    r.F = 0;
    for (std::size_t i = 0; i <= n; ++i) {
        r.P[i] = in.Cz * r.Kh * r.betaD * r.gamma * r.X[i] * W[i];
        r.F += r.P[i];
    }
    r.Ms = checkedDivide(r.P[0] * (Wl * in.hl + Wr * in.hr + Wo * in.ho), r.W0,
                         "墩顶质点重量（左跨梁重、右跨梁重与其他重量之和）");
    // The lever arm is measured from the cap bottom; for the pier top it comes to Hp + Hc.
    for (std::size_t i = 0; i <= n; ++i) r.Ms += r.P[i] * (hm[i] - in.hs + hn);
    requireFinite(r.F, "地震水平力");
    requireFinite(r.Ms, "地震弯矩");
    return r;
}

}  // namespace molva::borlund
