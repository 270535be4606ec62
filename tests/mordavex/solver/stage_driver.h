#pragma once
// A test-only stage sequence: the calls the run makes in a stage (assembly, factorisation, the
// seven load types with solve, end-force recovery and reactions, the one-way support release,
// the restore of tensioned elements), without the run's printing, so every load type can be
// checked on whole small models.
#include <string>
#include <vector>

#include "mordavex/run_text/line_sink.h"
#include "mordavex/solver/analysis_model.h"
#include "mordavex/solver/element_types.h"
#include "mordavex/solver/skyline.h"

namespace molva::mordavex::testing {

struct StageRun {
    AnalysisModel model;
    SkylineStore store;
    NodeTable totals;       // total node displacements
    EndForceTables loadType;
    EndForceTables total;   // total end forces
    LineCapture report, displacement, stress, stageTable, stageLoads;
    ElementTypeLog log;
    int stagesRun = 0;
    // The solution of each load type of the last stage run ([t][k], empty when not solved).
    std::vector<std::vector<double>> solutions;
    int releases = 0;

    // Printed units: kN, kN.m, cm, rad.
    double axial(int e, int end) const { return total.axial[e][end] * 10; }
    double shear(int e, int end) const { return total.shear[e][end] * 10; }
    double moment(int e, int end) const { return total.moment[e][end] * 10; }
    double reaction(int s) const { return model.supportReactions[s] * 10; }
    double rotation(int n) const { return totals[n][3] / 100; }
};

// Runs the structure data file text stage by stage (at most `stages` stages; all when -1).
StageRun runStages(const std::string& utf8Text, int stages = -1);

}  // namespace molva::mordavex::testing
