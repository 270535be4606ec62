#pragma once
// The seven load types of a stage. Each routine writes its loads into the right-hand side of
// the skyline store (which the run has zeroed) and its fixed-end or equivalent forces into the
// load-type end force tables (zeroed by the run), echoes into the calculation report, copies
// what it reads into the stage load file (the lines of load_echo_lines.h), and returns the load
// count (0: nothing to solve). A routine that returns 0 has written neither the right-hand side
// nor the end force tables: the run clears them again only after a load that counted.
// Internal units: forces 10 kN, moments 10 kN.m, displacements cm, rotations 0.01 rad.
#include "mordavex/run_text/line_sink.h"
#include "mordavex/solver/analysis_model.h"
#include "mordavex/solver/skyline.h"
#include "mordavex/structure_file/structure_file.h"

namespace molva::mordavex {

// The files a load type works with, all opened by the run.
struct StageFiles {
    StructureFileReader& data;  // at the next load group of the stage
    LineSink& report;           // TResult.doc
    LineSink& stageLoads;       // TResultf.txt
};

// Forces the restrained ends exert on a loaded element, local axes: N along I->J, V along
// local y (-sin, cos), M clockwise positive; internal units.
struct FixedEndForces {
    double nI = 0, nJ = 0, vI = 0, vJ = 0, mI = 0, mJ = 0;
};

// Member loads on element e (its geometry group and end codes decide the set).
FixedEndForces SelfWeightFixedEndForces(const AnalysisModel& model, int e, double q);
FixedEndForces PointLoadFixedEndForces(const AnalysisModel& model, int e, double a, double fx, double fy, double m);
FixedEndForces DistributedLoadFixedEndForces(const AnalysisModel& model, int e, double a1, double a2, double qx1,
                                             double qx2, double qy1, double qy2);
// Turns a both-fixed set into the set with end 1 (I) or 2 (J) hinged.
void ReleaseEndMoment(FixedEndForces& set, int end, double length);
// Adds the set to the load-type end forces of e and its reversed global components to the
// right-hand side at e's end nodes.
void AddMemberLoad(const AnalysisModel& model, SkylineStore& store, EndForceTables& loadType, int e,
                   const FixedEndForces& set);

// 1: self-weight of the elements installed in the stage, nodal, member point and distributed
// loads (groups 1 to 3 of the stage block).
int ApplyStageLoads(const StageFiles& files, const AnalysisModel& model, SkylineStore& store,
                    EndForceTables& loadType);
// 2: supports released in the previous stage pushed back by their drift since the release.
int ReengageSupports(const AnalysisModel& model, SkylineStore& store, const NodeTable& totals, LineSink& report);
// 3: supports removed in this stage hand their reactions back to the structure.
int RemoveSupports(const AnalysisModel& model, SkylineStore& store, LineSink& report);
// 4: forced displacements (group 4); each applied component must be held by an active support.
int ApplyForcedDisplacements(const StageFiles& files, const AnalysisModel& model, SkylineStore& store);
// 5: cable tensioning (group 5): the named elements leave the stiffness for the rest of the stage
// (removal stage made negative, once), their jack pairs load the nodes; then the stiffness is
// assembled and factorised again over first..last (AssembleAndFactorise: not repeated when no
// element left it).
int TensionCables(const StageFiles& files, AnalysisModel& model, SkylineStore& store, EndForceTables& loadType,
                  int firstEquation, int lastEquation);
// 6: flange temperature changes (group 6).
int ApplyTemperature(const StageFiles& files, const AnalysisModel& model, SkylineStore& store,
                     EndForceTables& loadType);
// 7: elements removed in this stage hand their total end forces back to their nodes.
int RemoveElements(const AnalysisModel& model, SkylineStore& store, const EndForceTables& totals, LineSink& report);

// After the stage's release pass: every element that tensioning took out is in again from the
// next stage on (cables and any other element a tension record named).
void RestoreTensionedElements(AnalysisModel& model);

}  // namespace molva::mordavex
