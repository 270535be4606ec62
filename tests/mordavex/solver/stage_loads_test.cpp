/*
 * Checks the fixed-end force sets of member loads, their entry into the load tables and the
 * right-hand side, and the results of complete stages on small models. The first tests call the
 * solver functions directly on one shared model of six elements. The stage tests build a
 * StructureModel, write it out as structure file text and pass that to runStages, so the file
 * reader is exercised along with the solver. Results come back in a StageRun, whose accessors give
 * printed units (kN, kN.m, rad), while its raw totals hold displacements in cm. Y counts positive
 * downwards throughout, so a positive vertical load or displacement points down.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "mordavex/run_text/run_data_error.h"
#include "mordavex/solver/stage_loads.h"
#include "mordavex/structure_file/structure_file.h"
#include "mordavex/structure_file/structure_lines.h"
#include "platform/text/numbers.h"
#include "platform/text/text_file.h"
#include "solver_test_support.h"
#include "stage_driver.h"

namespace {

using namespace molva::mordavex;
using namespace molva::mordavex::testing;

// Joins the lines with CRLF, the last one included, to form the text that runStages reads. Edits
// to the model must therefore be made before this call.
std::string fileText(const StructureModel& f) {
    std::string text;
    for (const std::string& line : structureFileLines(f)) text += line + "\r\n";
    return text;
}

// Gives the model the asked number of stages, numbered from 1 in their headers and without loads.
// A test then fills load groups in stages[k - 1], each as a record count followed by the records;
// the two must agree, as in {2, {{1, 100}, {1, 100}}}.
StructureModel withStages(const ModelPart& part, int stages) {
    StructureModel f;
    f.projectName = "测试";
    f.model = part;
    for (int k = 1; k <= stages; ++k) {
        StageBlock block;
        block.header = stageHeaderLine(k, "加载");
        f.stages.push_back(block);
    }
    return f;
}

// ---------------------------------------------------------------- fixed-end forces

// Elements of length 6 with every pair of end codes, a vertical and an inclined one.
AnalysisModel fixedEndModel() {
    ModelPart p = basePart();
    for (int k = 0; k < 4; ++k) {
        addNode(p, 0, 10.0 * k);
        addNode(p, 6, 10.0 * k);
    }
    addNode(p, 50, 0);
    addNode(p, 50, 6);  // 10: below 9
    addNode(p, 60, 0);
    // The offsets 3.6 and 4.8 from node 11 give a length of exactly 6, since 3.6² + 4.8² = 36, so
    // this element has the same length as the others.
    addNode(p, 63.6, 4.8);  // 12: L 6 inclined, cos 0.6 sin 0.8
    addElement(p, 1, 2, 1, 1, 1);
    addElement(p, 3, 4, 1, 1, 0);
    addElement(p, 5, 6, 1, 0, 1);
    addElement(p, 7, 8, 1, 0, 0);
    addElement(p, 9, 10, 1, 1, 1);
    addElement(p, 11, 12, 1, 1, 0);
    return readModel(p);
}

// Pairs a computed set with its expected one. The braced values run in the order nI, nJ, vI, vJ,
// mI, mJ, so a self-weight row starts with two zeros when the element is horizontal.
struct SetCase {
    const char* what;
    FixedEndForces actual;
    FixedEndForces expected;
};

// Compares the six components one by one, so a failure names both the case and the component that
// is off.
void expectSet(const SetCase& c) {
    EXPECT_NEAR(c.actual.nI, c.expected.nI, 1e-9) << c.what << " N_I";
    EXPECT_NEAR(c.actual.nJ, c.expected.nJ, 1e-9) << c.what << " N_J";
    EXPECT_NEAR(c.actual.vI, c.expected.vI, 1e-9) << c.what << " V_I";
    EXPECT_NEAR(c.actual.vJ, c.expected.vJ, 1e-9) << c.what << " V_J";
    EXPECT_NEAR(c.actual.mI, c.expected.mI, 1e-9) << c.what << " M_I";
    EXPECT_NEAR(c.actual.mJ, c.expected.mJ, 1e-9) << c.what << " M_J";
}

// A set holds the forces with which the held ends answer the load, so they oppose it: with q = 2
// and l = 6 the fixed-fixed element gets -6 for both shears and -6 and 6 for the moments.
TEST(FixedEndForces, ClosedForms) {
    const AnalysisModel m = fixedEndModel();
    const double q = 2, l = 6, mm = 4;
    const SetCase cases[] = {
        {"self-weight fixed-fixed", SelfWeightFixedEndForces(m, 1, q),
         {0, 0, -q * l / 2, -q * l / 2, -q * l * l / 12, q * l * l / 12}},
        {"self-weight fixed-hinged", SelfWeightFixedEndForces(m, 2, q),
         {0, 0, -5 * q * l / 8, -3 * q * l / 8, -q * l * l / 8, 0}},
        {"self-weight hinged-fixed", SelfWeightFixedEndForces(m, 3, q),
         {0, 0, -3 * q * l / 8, -5 * q * l / 8, 0, q * l * l / 8}},
        {"self-weight hinged-hinged", SelfWeightFixedEndForces(m, 4, q), {0, 0, -q * l / 2, -q * l / 2, 0, 0}},
        {"self-weight vertical", SelfWeightFixedEndForces(m, 5, q), {-q * l / 2, -q * l / 2, 0, 0, 0, 0}},
        {"point load at a = 0", PointLoadFixedEndForces(m, 1, 0, 3, 4, 5), {-3, 0, -4, 0, -5, 0}},
        {"moment at midspan, fixed", PointLoadFixedEndForces(m, 1, 3, 0, 0, mm),
         {0, 0, 1.5 * mm / l, -1.5 * mm / l, mm / 4, mm / 4}},
        {"moment at midspan, hinged", PointLoadFixedEndForces(m, 4, 3, 0, 0, mm), {0, 0, mm / l, -mm / l, 0, 0}},
        {"point load at a third, fixed", PointLoadFixedEndForces(m, 1, 2, 0, 9, 0),
         {0, 0, -9.0 * 16 / 36 * (1 + 2.0 / 3), -9.0 * 4 / 36 * (3 - 2.0 / 3), -9.0 * 2 * 16 / 36, 9.0 * 4 * 4 / 36}},
        {"full distributed load equals self-weight", DistributedLoadFixedEndForces(m, 2, 0, 6, 0, 0, q, q),
         SelfWeightFixedEndForces(m, 2, q)},
        {"a1 = a2 gives nothing", DistributedLoadFixedEndForces(m, 1, 2, 2, 5, 6, 7, 8), {}},
    };
    for (const SetCase& c : cases) expectSet(c);
}

// The fixed-end set of a linearly varying load, integrated exactly (three-point Gauss on a
// polynomial of degree four) from the point-load sets.
FixedEndForces integratedSet(const AnalysisModel& m, int e, double a1, double a2, double qx1, double qx2, double qy1,
                             double qy2) {
    // Points and weights of three-point Gauss quadrature on -1 to 1, exact up to degree five. The
    // linear load times the cubic fixed-end functions of a beam has degree four, so the result
    // carries only rounding error.
    static const double x[3] = {-std::sqrt(0.6), 0, std::sqrt(0.6)};
    static const double w[3] = {5.0 / 9, 8.0 / 9, 5.0 / 9};
    // The additions below need a default FixedEndForces to start at zero.
    FixedEndForces sum;
    // Maps -1 to 1 onto the loaded length. For 1.2 to 4.5 half is 1.65 and mid is 2.85, which puts
    // the three points at about 1.572, 2.85 and 4.128.
    const double half = (a2 - a1) / 2, mid = (a2 + a1) / 2;
    for (int i = 0; i < 3; ++i) {
        const double a = mid + half * x[i];
        // Runs from 0 at a1 to 1 at a2, so a2 must differ from a1; the zero-length load is covered
        // by the closed forms instead.
        const double t = (a - a1) / (a2 - a1);
        // Turns the intensity at the point into a concentrated force. The weights add up to 2, so
        // the three forces make up the total load: an intensity from 3 to 7 over 3.3 gives 5 x 3.3
        // = 16.5.
        const double fx = (qx1 + (qx2 - qx1) * t) * half * w[i];
        const double fy = (qy1 + (qy2 - qy1) * t) * half * w[i];
        const FixedEndForces f = PointLoadFixedEndForces(m, e, a, fx, fy, 0);
        sum.nI += f.nI;
        sum.nJ += f.nJ;
        sum.vI += f.vI;
        sum.vJ += f.vJ;
        sum.mI += f.mI;
        sum.mJ += f.mJ;
    }
    return sum;
}

TEST(FixedEndForces, PartialTrapezoidOnEveryEndCase) {
    const AnalysisModel m = fixedEndModel();
    // The empty first entry lets the element number, which starts at 1, serve as the index.
    const char* names[] = {"", "fixed-fixed", "fixed-hinged", "hinged-fixed", "hinged-hinged", "vertical",
                           "inclined fixed-hinged"};
    for (int e : {1, 2, 3, 4, 5, 6}) {
        // The load covers only part of the length, its x intensity changes sign along the way and
        // its y intensity is not uniform, so swapped ends or swapped intensities change the
        // result.
        const SetCase c{names[e], DistributedLoadFixedEndForces(m, e, 1.2, 4.5, 1.5, -0.5, 3, 7),
                        integratedSet(m, e, 1.2, 4.5, 1.5, -0.5, 3, 7)};
        expectSet(c);
    }
}

TEST(AddMemberLoad, TablesTakeTheSetAndTheNodesItsReverse) {
    AnalysisModel m = fixedEndModel();
    // The addresses are laid out in the model before the store is constructed from it, and the
    // tables are sized before a load is added. Keep this order.
    BuildSkylineAddresses(m);
    SkylineStore store(m);
    EndForceTables lt;
    lt.allocate(m.elementCount);
    const double q = 2, l = 6;
    AddMemberLoad(m, store, lt, 1, SelfWeightFixedEndForces(m, 1, q));
    // With q = 2 and l = 6 both shears are -6 and the moments are -6 and 6; shears and moments
    // enter the table with the signs of the set.
    EXPECT_DOUBLE_EQ(lt.shear[1][1], -q * l / 2);
    EXPECT_DOUBLE_EQ(lt.shear[1][2], -q * l / 2);
    EXPECT_DOUBLE_EQ(lt.moment[1][1], -q * l * l / 12);
    EXPECT_DOUBLE_EQ(lt.moment[1][2], q * l * l / 12);
    // Freedom d of node n sits at 3(n - 1) + d, so 2 and 3 are Y and rotation of node 1, and 5 and
    // 6 those of node 2. The nodes receive the set with its signs reversed: 6 down at each node,
    // and moments of 6 and -6.
    EXPECT_DOUBLE_EQ(store.rhs(2), q * l / 2);  // node 1 down
    EXPECT_DOUBLE_EQ(store.rhs(3), q * l * l / 12);
    EXPECT_DOUBLE_EQ(store.rhs(5), q * l / 2);
    EXPECT_DOUBLE_EQ(store.rhs(6), -q * l * l / 12);
    AddMemberLoad(m, store, lt, 5, SelfWeightFixedEndForces(m, 5, q));  // vertical: axial only
    // The set has -6 at both ends, but the axial table takes the value at J with its sign turned,
    // so the two entries differ in sign. Both nodes still get 6 downwards, as the right-hand sides
    // of nodes 9 and 10 show.
    EXPECT_DOUBLE_EQ(lt.axial[5][1], -q * l / 2);
    EXPECT_DOUBLE_EQ(lt.axial[5][2], q * l / 2);
    EXPECT_DOUBLE_EQ(store.rhs(3 * 8 + 2), q * l / 2);
    EXPECT_DOUBLE_EQ(store.rhs(3 * 9 + 2), q * l / 2);
}

// ---------------------------------------------------------------- whole stages

const std::string kExampleFile = std::string(MOLVA_SOURCE_DIR) + "/examples/示例.txt";

TEST(StageLoads, ExampleStageOne) {
    // The example has one stage. Its supports are numbered in the order of the reactions below:
    // node 1 X, node 1 Y, node 2 Y.
    StageRun run = runStages(molva::text::readTextFile(kExampleFile, molva::text::FileKind::StructureData));
    ASSERT_EQ(run.stagesRun, 1);
    // Each vertical support carries half of the element's weight. The 100 kN on node 2 passes
    // straight into the support under it, so it adds to that reaction but leaves the shears and
    // rotations of the element unchanged.
    EXPECT_NEAR(run.reaction(2), 0.0412125, 1e-9);    // node 1 Y, upward
    EXPECT_NEAR(run.reaction(3), 100.0412125, 1e-9);  // node 2 Y
    EXPECT_NEAR(run.reaction(1), 0, 1e-9);
    EXPECT_NEAR(run.rotation(1), 1.8030469e-5, 1e-12);
    EXPECT_NEAR(run.rotation(2), -1.8030469e-5, 1e-12);
    EXPECT_NEAR(run.shear(1, 1), 0.0412125, 1e-9);
    EXPECT_NEAR(run.shear(1, 2), -0.0412125, 1e-9);
    for (int end : {1, 2}) {
        EXPECT_NEAR(run.moment(1, end), 0, 1e-9);
        EXPECT_NEAR(run.axial(1, end), 0, 1e-9);
    }
    // The echo after the model echo, and the stage load file groups.
    const auto& r = run.report.lines;
    const auto at = std::find(r.begin(), r.end(), "### 单元自重荷载 ###");
    ASSERT_NE(at, r.end());
    // Takes everything from the marker to the end of the report, so a line added after the load
    // echoes breaks the comparison too.
    const std::vector<std::string> echo(at, r.end());
    const std::vector<std::string> expectedEcho = {
        "### 单元自重荷载 ###",
        "### 本阶段安装单元总数 ###    1",
        "编号 容重    编号 容重     编号 容重    编号 容重     编号 容重     编号 容重 ",
        "1    78.500",
        "### 节点荷载总数 ###     1",
        "节点号  水平力(kN)    竖向力(kN)  弯矩(kN.m)",
        "2       0.000        100.000     0.000",
    };
    EXPECT_EQ(echo, expectedEcho);
    // Each load group is written as its record count followed by its records. Here the self-weight
    // and the nodal loads have one record each, and the five groups after them are empty and
    // shrink to a single 0.
    const std::vector<std::string> expectedLoads = {
        "STEP=", " 1 ", " 1             1             2            0.008", " 1 ",
        " 2             0             100           0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ",
    };
    EXPECT_EQ(run.stageLoads.lines, expectedLoads);
}

// A beam of length 5 clamped at node 1. Node 2 is free for a cantilever; otherwise it is held in X
// and Y, and in rotation as well when end J is fixed. Supports 1 to 3 belong to node 1 and those
// from 4 on to node 2, so reaction 6 exists only in the fully clamped case.
ModelPart temperatureBeam(int endJ, bool cantilever) {
    ModelPart p = basePart();  // A 100, I 2, WT = WB = 10, E 210
    p.materials[0] = {210, 0, 0.000012};
    addNode(p, 0, 0);
    addNode(p, 5, 0);
    addElement(p, 1, 2, 1, 1, endJ);
    for (int d = 1; d <= 3; ++d) addSupport(p, 1, d);
    if (!cantilever) {
        addSupport(p, 2, 1);
        addSupport(p, 2, 2);
        if (endJ == 1) addSupport(p, 2, 3);
    }
    return p;
}

TEST(StageLoads, TemperatureOnOneElement) {
    auto run = [](int endJ, bool cantilever) {
        StructureModel f = withStages(temperatureBeam(endJ, cantilever), 1);
        // The top warms by 10 degrees and the bottom by 0, so the centroid, at mid-depth, warms by
        // 5.
        f.stages[0].temperatureLoads = {1, {{1, 10, 0}}};
        return runStages(fileText(f));
    };
    {
        // Elongation is blocked: EA = 2.1e6 kN times 1.2e-5 x 5 gives 126 kN of compression. The
        // depth is I/WT + I/WB = 20 + 20 cm, so the blocked curvature is 1.2e-5 x 10 / 0.4 = 3e-4
        // per m, and EI = 42000 kN.m2 makes that 12.6 kN.m, constant along the beam and hence
        // without shear.
        const StageRun fixed = run(1, false);
        EXPECT_NEAR(fixed.axial(1, 1), -126, 1e-9);
        EXPECT_NEAR(fixed.axial(1, 2), -126, 1e-9);
        EXPECT_NEAR(fixed.moment(1, 1), 12.6, 1e-9);
        EXPECT_NEAR(fixed.moment(1, 2), 12.6, 1e-9);
        EXPECT_NEAR(fixed.shear(1, 1), 0, 1e-9);
        EXPECT_NEAR(fixed.reaction(1), 126, 1e-9);   // node 1 X
        EXPECT_NEAR(fixed.reaction(4), -126, 1e-9);  // node 2 X
        EXPECT_NEAR(std::fabs(fixed.reaction(3)), 12.6, 1e-9);
        EXPECT_NEAR(fixed.reaction(3) + fixed.reaction(6), 0, 1e-9);
    }
    {
        // Releasing the 12.6 kN.m at J carries half of it over to I: 12.6 + 6.3 = 18.9. The shear
        // that balances this moment over the length is 18.9 / 5 = 3.78 kN.
        const StageRun hinged = run(0, false);
        EXPECT_NEAR(hinged.moment(1, 1), 18.9, 1e-9);
        EXPECT_NEAR(hinged.moment(1, 2), 0, 1e-9);
        EXPECT_NEAR(hinged.shear(1, 1), -3.78, 1e-9);
        EXPECT_NEAR(hinged.shear(1, 2), -3.78, 1e-9);
    }
    {
        // Nothing blocks the deformation, so the end forces vanish and the tip moves freely: 6e-5
        // x 500 cm = 0.03 cm along X, 3e-4 x 5² / 2 m = 0.375 cm down, and a rotation of 3e-4 x 5
        // = 0.0015.
        const StageRun free = run(1, true);
        EXPECT_NEAR(free.totals[2][1], 0.03, 1e-12);
        EXPECT_NEAR(free.totals[2][2], 0.375, 1e-12);
        EXPECT_NEAR(free.rotation(2), 0.0015, 1e-12);
        for (int end : {1, 2}) {
            EXPECT_NEAR(free.axial(1, end), 0, 1e-9);
            EXPECT_NEAR(free.moment(1, end), 0, 1e-9);
            EXPECT_NEAR(free.shear(1, end), 0, 1e-9);
        }
    }
}

// A cable from a fixed node to a free one, which two beams also hold: element 1 the cable,
// elements 2 (to the other fixed node) and 3 (beside the cable).
ModelPart cableBetweenFixedNodes() {
    // Nodes 1 and 3 are fully held and node 2 is free. The unit weights are zero, so forces come
    // only from the loads a test adds. There are three nodes and three elements, which makes 4 the
    // first number out of range for both.
    ModelPart p = basePart();
    p.materials = {{195, 0, 0.000012}, {210, 0, 0.000012}};
    p.sections = {{50, 0.001, 1, 1, 1}, {100, 2, 10, 10, 2}};
    addNode(p, 0, 0);
    addNode(p, 8, 6);
    addNode(p, 16, 0);
    addElement(p, 1, 2, 1, 0, 0);
    addElement(p, 2, 3, 2);
    addElement(p, 1, 2, 2);
    p.cableCount = 1;
    for (int n : {1, 3})
        for (int d = 1; d <= 3; ++d) addSupport(p, n, d);
    return p;
}

TEST(StageLoads, TensionedCableCarriesItsForceAndComesBack) {
    ModelPart p = basePart();
    p.materials = {{195, 0, 0.000012}};
    p.sections = {{50, 0.001, 1, 1, 1}};
    addNode(p, 0, 0);
    addNode(p, 30, 10);
    addElement(p, 1, 2, 1, 0, 0);
    p.cableCount = 1;
    for (int n : {1, 2})
        for (int d = 1; d <= 3; ++d) addSupport(p, n, d);
    StructureModel f = withStages(p, 2);
    // Both ends of the cable are held, so no displacement can alter its force: the 500 kN put in
    // during stage 1 must still be there after the unloaded stage 2.
    f.stages[0].cableTensions = {1, {{1, 500}}};
    StageRun run = runStages(fileText(f));
    EXPECT_NEAR(run.axial(1, 1), 500, 1e-9);
    EXPECT_NEAR(run.axial(1, 2), 500, 1e-9);
    // Column 2 holds the stage of removal, and 1000 lies beyond the stages run here. A tensioned
    // element is taken out for its stage, and this shows that the restore has put it back.
    EXPECT_EQ(run.model.elementStages[1][2], 1000);  // active again in stage 2
    EXPECT_NEAR(run.reaction(1) + run.reaction(4), 0, 1e-9);
}

TEST(StageLoads, RepeatedTensionRecordsKeepTheCableOut) {
    StructureModel once = withStages(cableBetweenFixedNodes(), 1);
    once.stages[0].cableTensions = {1, {{1, 200}}};
    StructureModel twice = withStages(cableBetweenFixedNodes(), 1);
    twice.stages[0].cableTensions = {2, {{1, 100}, {1, 100}}};
    const StageRun a = runStages(fileText(once));
    const StageRun b = runStages(fileText(twice));
    // Two records of 100 act as one of 200: the cable stays out of the stiffness both times.
    EXPECT_NEAR(a.axial(1, 1), 200, 1e-9);
    // Node 2 moves under the tension. A cable that went back into the stiffness for the second
    // record would take part in that movement, and its force, the displacement and the beam moment
    // would all differ from those of the single record.
    EXPECT_NEAR(b.axial(1, 1), a.axial(1, 1), 1e-9);
    EXPECT_NEAR(b.totals[2][2], a.totals[2][2], 1e-12);
    EXPECT_NEAR(b.moment(2, 1), a.moment(2, 1), 1e-9);
}

TEST(StageLoads, TensionOnAnOrdinaryElementLastsOneStage) {
    StructureModel f = withStages(cableBetweenFixedNodes(), 2);
    // Element 2 is a beam with fixed ends, not the cable. It too leaves the stiffness for the
    // stage in which it is tensioned and must be active again in stage 2.
    f.stages[0].cableTensions = {1, {{2, 50}}};
    const StageRun run = runStages(fileText(f));
    EXPECT_EQ(run.model.elementStages[2][2], 1000);
    EXPECT_TRUE(run.model.elementActive(2, 2));
}

TEST(StageLoads, RemovedBarHandsItsForceToTheOther) {
    ModelPart p = basePart();
    p.materials[0].unitWeight = 0;
    addNode(p, 0, 0);
    addNode(p, 4, 0);
    // Two identical bars join the same nodes, so they share the 100 kN equally until the second
    // one is removed.
    addElement(p, 1, 2, 1, 0, 0);
    addElement(p, 1, 2, 1, 0, 0, 1, 2);  // removed in stage 2
    addSupport(p, 1, 1);
    addSupport(p, 1, 2);
    addSupport(p, 2, 2);
    StructureModel f = withStages(p, 2);
    f.stages[0].nodalLoads = {1, {{2, 100, 0, 0}}};
    // A StageRun keeps the state after the last stage run, so the values after stage 1 need a run
    // of their own that stops there.
    const StageRun one = runStages(fileText(f), 1);
    EXPECT_NEAR(one.axial(1, 1), 50, 1e-9);
    EXPECT_NEAR(one.axial(2, 1), 50, 1e-9);
    const StageRun two = runStages(fileText(f));
    EXPECT_NEAR(two.axial(1, 1), 100, 1e-9);
    EXPECT_NEAR(two.axial(1, 2), 100, 1e-9);
    // One bar has half the stiffness of two, so the same 100 kN moves node 2 twice as far in
    // total.
    EXPECT_NEAR(two.totals[2][1], 2 * one.totals[2][1], 1e-12);
    const auto& r = two.report.lines;
    EXPECT_NE(std::find(r.begin(), r.end(), "### 拆除单元总数 ###          1"), r.end());
}

TEST(StageLoads, ForcedSettlementOfASupportedNode) {
    ModelPart p = basePart();
    p.materials[0].unitWeight = 0;
    addNode(p, 0, 0);
    addNode(p, 6, 0);
    addNode(p, 12, 0);
    addElement(p, 1, 2);
    addElement(p, 2, 3);
    addSupport(p, 1, 1);
    addSupport(p, 1, 2);
    addSupport(p, 2, 2);
    addSupport(p, 3, 2);
    StructureModel f = withStages(p, 1);
    // Pushes the middle support down by 1 cm. The structure carries no other load, so the three
    // vertical reactions must add up to zero; the one in the middle is 48 x 42000 x 0.01 / 12³, or
    // about 11.7 kN.
    f.stages[0].forcedDisplacements = {1, {{2, 0, 1, 0}}};
    const StageRun run = runStages(fileText(f));
    // Checks the displacement as it would be printed in cm, then its value to a much finer
    // tolerance.
    EXPECT_EQ(molva::text::formatMask(run.totals[2][2], "#####0.000"), "1.000");
    EXPECT_NEAR(run.totals[2][2], 1.0, 1e-12);
    EXPECT_NEAR(run.reaction(2) + run.reaction(3) + run.reaction(4), 0, 1e-9);
    EXPECT_GT(std::fabs(run.reaction(3)), 1);
}

TEST(StageLoads, ReleasedSupportDriftsBackWhenReengaged) {
    // A continuous beam over a tension-only middle support that the load lifts off: released
    // in stage 1, pushed back by its drift in stage 2.
    ModelPart p = basePart();
    p.materials[0].unitWeight = 0;
    addNode(p, 0, 0);
    addNode(p, 5, 0);
    addNode(p, 10, 0);
    addElement(p, 1, 2);
    addElement(p, 2, 3);
    addSupport(p, 1, 1);
    addSupport(p, 1, 2);
    addSupport(p, 3, 2);
    // Added last so that it is support 4, the number used in the checks below.
    addSupport(p, 2, 2, 1);  // tension-only: it may not push up
    StructureModel f = withStages(p, 2);
    // The 20 kN act downwards, so the middle support would have to push up, which this type does
    // not do; it is released instead.
    f.stages[0].nodalLoads = {1, {{2, 0, 20, 0}}};
    const StageRun one = runStages(fileText(f), 1);
    ASSERT_EQ(one.releases, 1);
    // Column 3 records the stage of the release. The reaction of the released support must be
    // exactly zero, not merely small.
    EXPECT_EQ(one.model.supportStages[4][3], 1);
    EXPECT_EQ(one.reaction(4), 0);
    // Without the middle support the beam spans 10 m and sags by 20 x 10³ / (48 x 42000) m, or
    // about 0.99 cm, far above the lower bound.
    const double drift = one.totals[2][2];
    EXPECT_GT(drift, 0.001);
    const StageRun two = runStages(fileText(f));
    // In stage 2 the support holds again and load type 2 moves the node back by its drift since
    // the release (the load then lifts it off once more).
    ASSERT_EQ(two.solutions.size(), 8u);
    // Index 2 is the load type and index 5 the Y freedom of node 2, 3 x 1 + 2. The displacement
    // stored at the release is zero, as the next check shows, so the node is moved back by its
    // whole drift.
    EXPECT_NEAR(two.solutions[2][5], -(one.totals[2][2] - one.model.releaseDisplacements[2][2]), 1e-9);
    EXPECT_NEAR(one.model.releaseDisplacements[2][2], 0, 1e-12);
    const auto& r = two.report.lines;
    // Matches the start of the line only, because the support and its displacement follow on the
    // same line.
    const auto line = std::find_if(r.begin(), r.end(), [](const std::string& s) {
        return s.rfind("### 恢复受力进行体系调整支点编号 ###", 0) == 0;
    });
    ASSERT_NE(line, r.end());
    EXPECT_NE(line->find("2.0201"), std::string::npos) << *line;
    EXPECT_NE(line->find("位移Y="), std::string::npos) << *line;
}

// One bad record: the name used in failure messages, the edit that puts the record into a good
// model, and the text that the location of the error must contain. The edits capture nothing, so
// they convert to plain function pointers.
struct FaultCase {
    const char* what;
    void (*edit)(StructureModel&);
    const char* where;
};

TEST(StageLoads, RecordsOutsideTheModelAreDataErrors) {
    const FaultCase cases[] = {
        {"nodal load on node 0", [](StructureModel& f) { f.stages[0].nodalLoads = {1, {{0, 1, 1, 0}}}; }, "节点荷载"},
        {"nodal load above N", [](StructureModel& f) { f.stages[0].nodalLoads = {1, {{4, 1, 1, 0}}}; }, "节点荷载"},
        {"point load on element 0",
         [](StructureModel& f) { f.stages[0].memberPointLoads = {1, {{0, 1, 0, 1, 0}}}; }, "单元集中荷载"},
        {"distributed load above E",
         [](StructureModel& f) { f.stages[0].distributedLoads = {1, {{4, 0, 1, 0, 0, 1, 1}}}; }, "均布荷载"},
        {"forced displacement on node 0",
         [](StructureModel& f) { f.stages[0].forcedDisplacements = {1, {{0, 0, 1, 0}}}; }, "强迫位移"},
        {"forced displacement on a free freedom",
         [](StructureModel& f) { f.stages[0].forcedDisplacements = {1, {{2, 1, 0, 0}}}; }, "无支座约束"},
        {"tension above E", [](StructureModel& f) { f.stages[0].cableTensions = {1, {{4, 10}}}; }, "索张拉"},
        {"temperature on element 0",
         [](StructureModel& f) { f.stages[0].temperatureLoads = {1, {{0, 10, 0}}}; }, "温度荷载"},
    };
    for (const FaultCase& c : cases) {
        // Each case starts from a new model, so the bad record of one case cannot cause the error
        // expected of the next.
        StructureModel f = withStages(cableBetweenFixedNodes(), 1);
        c.edit(f);
        try {
            runStages(fileText(f));
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const RunDataError& e) {
            // The location must name both the load group and the first stage, so that a user can
            // find the record in the data file.
            EXPECT_NE(e.where().find(c.where), std::string::npos) << c.what << ": " << e.where();
            EXPECT_NE(e.where().find("第1工况"), std::string::npos) << c.what << ": " << e.where();
        }
    }
    // Element 0 in a tension record stays allowed: echoed and copied, nothing else.
    StructureModel f = withStages(cableBetweenFixedNodes(), 1);
    f.stages[0].cableTensions = {1, {{0, 10}}};
    const StageRun run = runStages(fileText(f));
    EXPECT_NEAR(run.axial(1, 1), 0, 1e-12);
    // The group written after the tensions is empty and takes one line, so the tension record is
    // the last line but one.
    EXPECT_EQ(run.stageLoads.lines[run.stageLoads.lines.size() - 2], " 0             10 ");
}

TEST(StageLoads, SampleModelRunsThroughEveryStage) {
    const std::string sample = std::string(MOLVA_SOURCE_DIR) + "/examples/功能测试trussNew.doc";
    const StageRun run = runStages(molva::text::readTextFile(sample, molva::text::FileKind::StructureData));
    EXPECT_EQ(run.stagesRun, 7);
    // A singular stiffness would leave infinities or NaN in the totals, and this catches them
    // without fixing any particular value.
    for (int n = 1; n <= run.model.nodeCount; ++n)
        for (int j = 1; j <= 3; ++j) EXPECT_TRUE(std::isfinite(run.totals[n][j]));
}

}  // namespace

namespace {

// The load-type echoes and the stage load file of the sample model, all seven stages.
TEST(StageLoads, SampleModelEchoesAndStageLoadFile) {
    const std::string sample = std::string(MOLVA_SOURCE_DIR) + "/examples/功能测试trussNew.doc";
    const molva::mordavex::testing::StageRun run =
        molva::mordavex::testing::runStages(molva::text::readTextFile(sample, molva::text::FileKind::StructureData));
    const auto& r = run.report.lines;
    // Skips the model echo, so the stored text covers just the part of the report from the first
    // load echo onwards.
    const auto from = std::find(r.begin(), r.end(), "### 单元自重荷载 ###");
    ASSERT_NE(from, r.end());
    std::string echo;
    for (auto it = from; it != r.end(); ++it) echo += *it + "\r\n";
    std::string loads;
    for (const std::string& line : run.stageLoads.lines) loads += line + "\r\n";
    // Setting this variable writes the current output to the working directory under the names of
    // the stored files. The comparison below still runs against the data directory, so changed
    // output goes on failing until the new files are copied there.
    if (std::getenv("MOLVA_WRITE_GOLDEN")) {
        molva::text::writeFileCp936("sample_stage_echo.txt", echo);
        molva::text::writeFileCp936("sample_stage_loads.txt", loads);
    }
    // Compares the full text, CRLF line ends and spacing included, so a change in a single column
    // of the echo shows up here.
    EXPECT_EQ(echo, molva::text::readTextFile(molva::mordavex::testing::dataDir() / "sample_stage_echo.txt", molva::text::FileKind::Report));
    EXPECT_EQ(loads, molva::text::readTextFile(molva::mordavex::testing::dataDir() / "sample_stage_loads.txt", molva::text::FileKind::StageLoads));
}

}  // namespace
