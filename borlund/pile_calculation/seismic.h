#pragma once
// The seismic force pass: from the cap's answer to a unit force at the pier top and the mass
// points, the period, the dynamic coefficient and the seismic force and moment at the cap bottom.
#include <string_view>
#include <vector>

#include "borlund/pile_calculation/pile_data_file.h"

namespace molva::borlund {

// Soil class factor / T, limited to 0.45 .. 2.25 (the upper limit first).
double dynamicCoefficient(double soilClass, double T);
// 7 -> 0.1, 8 -> 0.2, 9 -> 0.4.
double horizontalSeismicCoefficient(double intensity);

struct SeismicResult {
    double W0 = 0, hm0 = 0;      // pier-top mass point, force unit and m
    double S1 = 0, S2 = 0;
    double deltaP = 0;           // pier flexibility, m per force unit
    double delta = 0;            // pier-top displacement per force unit
    double T = 0;                // fundamental period, s
    double gamma = 0;            // participation factor S1 / S2
    double betaD = 0;            // dynamic coefficient
    double Kh = 0;               // horizontal seismic coefficient
    double F = 0, Ms = 0;        // force unit, force unit.m
    std::vector<double> X, P;    // per mass point, index 0 the pier top
};

// `seismic` as read from the file (kN, GPa); hn the cap embedment depth; a and beta the cap's
// answer to the unit-load case. Throws CalculationError on a division the data cannot carry.
SeismicResult computeSeismicLoads(const SeismicData& seismic, double hn, std::string_view standard,
                                  double a, double beta);

}  // namespace molva::borlund
