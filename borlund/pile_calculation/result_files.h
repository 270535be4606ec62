#pragma once
// The lines of the report Presult.doc and of the plot data file Presultd.txt, without line
// ends. Values arrive in the units they are printed in (kN, kN.m, m, rad).
#include <string>
#include <vector>

#include "borlund/pile_calculation/cap.h"
#include "borlund/pile_calculation/pile_data_file.h"
#include "borlund/pile_calculation/pile_head.h"
#include "borlund/pile_calculation/pile_profile.h"

namespace molva::borlund {

inline constexpr const char* kReportFileName = "Presult.doc";
inline constexpr const char* kPlotFileName = "Presultd.txt";
inline constexpr const char* kEndLine = "结束!";

// One pile type's block as printed: part of the report and the plot data file alike.
struct PileTypeOutput {
    int number = 0;
    bool noCover = false;
    bool rigid = false;                 // alpha h < 2.5 (covered pile types)
    double N = 0, M = 0, Q = 0;         // kN, kN.m, kN
    double al = 0;                      // reduced embedded length, truncated to 3 decimals
    double maxY = 0, maxPhi = 0, maxM = 0, maxQ = 0, maxP = 0;  // truncated (no-cover: signed)
    std::vector<ProfileRow> rows;       // rows 0..n, forces x 10
};

// head forces in internal units; profile ignored for a no-cover pile type.
PileTypeOutput pileTypeOutput(int number, double alpha, const PileType& pile,
                              const HeadForces& forces, const PileProfile* profile);

// Report.
std::vector<std::string> reportHeadLines(const GeneralData& asRead, int pileTypeCount);
std::string reportPileTypeCaption();
std::string reportPileTypeLine(int number, const PileType& pile);
std::vector<std::string> reportSeismicEchoLines(const SeismicData& asRead);  // lines 1 to 17
std::string reportMassPointCaption();
std::string reportMassPointLine(int number, const MassPoint& point);
// delta, T, betaD as computed; F, Ms, N, M, H in kN and kN.m.
std::vector<std::string> reportSeismicResultLines(double delta, double T, double betaD, double F,
                                                  double Ms, double N, double M, double H);
std::vector<std::string> reportStiffnessCaption();
// p in kN units; the flexibilities are formed from c when alpha > 0.
std::string reportStiffnessLine(int number, const PileHeadStiffness& p, double alpha, double EI,
                                const FlexibilityCoefficients& c);
// Lines 1 to 8 of the cap section (stiffnesses in kN units) and the two lines that open the
// pile type blocks.
std::vector<std::string> reportCapLines(const CapStiffness& k, double alpha,
                                        const CapDisplacements& d);
std::vector<std::string> reportPileBlocksCaption();
std::vector<std::string> reportPileTypeBlock(const PileTypeOutput& out);

// Plot data file.
std::string plotCountLine(int pileTypeCount);
std::string plotCapLine(double alpha, const CapDisplacements& d);
std::vector<std::string> plotPileTypeBlock(const PileTypeOutput& out);

}  // namespace molva::borlund
