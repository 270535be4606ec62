// Whole stages checked against a second model that must give the same state: a member load
// against the same element cut at the load with nodal loads, a removed element or support
// against the structure that never had it, a jacked cable against its pair of nodal forces,
// temperature on a statically determinate element against its free thermal deformation, the
// reactions of imposed displacements against the equilibrium of the whole structure.
// The elements are inclined, hinged and loaded off-centre, so a slip of sign in any of the
// fixed-end sets, the load-type tables or the totals shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "mordavex/structure_file/structure_file.h"
#include "mordavex/structure_file/structure_lines.h"
#include "solver_test_support.h"
#include "stage_driver.h"

namespace {

using namespace molva::mordavex;
using namespace molva::mordavex::testing;

std::string fileText(const StructureModel& f) {
    std::string text;
    for (const std::string& line : structureFileLines(f)) text += line + "\r\n";
    return text;
}

StructureModel withStages(const ModelPart& part, int stages) {
    StructureModel f;
    f.projectName = "等效";
    f.model = part;
    for (int k = 1; k <= stages; ++k) f.stages.push_back(StageBlock{stageHeaderLine(k, "加载"), {}, {}, {}, {}, {}, {}});
    return f;
}

// One end of an element in printed units: axial force, shear, moment.
struct End {
    double n, q, m;
};
End endOf(const StageRun& r, int e, int end) { return {r.axial(e, end), r.shear(e, end), r.moment(e, end)}; }

void expectEnd(const End& a, const End& b, const std::string& what) {
    const double tol = 1e-9 * (1 + std::fabs(a.n) + std::fabs(a.q) + std::fabs(a.m));
    EXPECT_NEAR(a.n, b.n, tol) << what << " N";
    EXPECT_NEAR(a.q, b.q, tol) << what << " Q";
    EXPECT_NEAR(a.m, b.m, tol) << what << " M";
}

void expectNode(const StageRun& a, int na, const StageRun& b, int nb, const std::string& what, bool rotation = true) {
    for (int j = 1; j <= (rotation ? 3 : 2); ++j)
        EXPECT_NEAR(a.totals[na][j], b.totals[nb][j], 1e-9 * (1 + std::fabs(b.totals[nb][j])))
            << what << " node " << na << " freedom " << j;
}

void expectReactions(const StageRun& a, const StageRun& b, const std::string& what) {
    ASSERT_EQ(a.model.supportCount, b.model.supportCount);
    for (int s = 1; s <= a.model.supportCount; ++s)
        EXPECT_NEAR(a.reaction(s), b.reaction(s), 1e-9 * (1 + std::fabs(b.reaction(s)))) << what << " support " << s;
}

const char* const kCodes[] = {"hinged-hinged", "hinged-fixed", "fixed-hinged", "fixed-fixed"};

// An inclined element from node 1 (1, 5) to node 2 (5.8, 1.4): L 6, cos 0.8, sin -0.6 (J above
// I). Node 1 is held in X, Y and rotation, node 2 in Y only; no self-weight. Nodes from 3 on lie
// on the element at the given distances from node 1, and the element is cut there.
ModelPart inclinedMember(int codeI, int codeJ, std::initializer_list<double> cuts) {
    ModelPart p = basePart();
    p.materials[0].unitWeight = 0;
    p.sections.push_back({80, 3, 12, 25, 1});  // unsymmetric: WT 12, WB 25
    addNode(p, 1, 5);
    addNode(p, 5.8, 1.4);
    int from = 1;
    int next = 3;
    for (double a : cuts) {
        addNode(p, 1 + 0.8 * a, 5 - 0.6 * a);
        addElement(p, from, next, 2, from == 1 ? codeI : 1, 1);
        from = next++;
    }
    addElement(p, from, 2, 2, from == 1 ? codeI : 1, codeJ);
    for (int d = 1; d <= 3; ++d) addSupport(p, 1, d);
    addSupport(p, 2, 2);
    return p;
}

TEST(StageEquivalence, PointLoadEqualsTheElementCutAtTheLoad) {
    for (int codes = 0; codes < 4; ++codes) {
        const int ci = codes / 2, cj = codes % 2;
        StructureModel whole = withStages(inclinedMember(ci, cj, {}), 1);
        whole.stages[0].memberPointLoads = {1, {{1, 2.5, 30, -50, 20}}};
        StructureModel cut = withStages(inclinedMember(ci, cj, {2.5}), 1);
        cut.stages[0].nodalLoads = {1, {{3, 30, -50, 20}}};
        const StageRun a = runStages(fileText(whole));
        const StageRun b = runStages(fileText(cut));
        const std::string what = kCodes[codes];
        expectNode(a, 1, b, 1, what, ci == 1);
        expectNode(a, 2, b, 2, what, cj == 1);
        expectReactions(a, b, what);
        expectEnd(endOf(a, 1, 1), endOf(b, 1, 1), what + " end I");
        expectEnd(endOf(a, 1, 2), endOf(b, 2, 2), what + " end J");
    }
}

TEST(StageEquivalence, PartialTrapezoidEqualsAFullLoadOnTheMiddlePiece) {
    for (int codes = 0; codes < 4; ++codes) {
        const int ci = codes / 2, cj = codes % 2;
        StructureModel whole = withStages(inclinedMember(ci, cj, {}), 1);
        whole.stages[0].distributedLoads = {1, {{1, 1.2, 4.5, 1.5, -0.5, 3, 7}}};
        StructureModel cut = withStages(inclinedMember(ci, cj, {1.2, 4.5}), 1);
        cut.stages[0].distributedLoads = {1, {{2, 0, 3.3, 1.5, -0.5, 3, 7}}};
        const StageRun a = runStages(fileText(whole));
        const StageRun b = runStages(fileText(cut));
        const std::string what = kCodes[codes];
        expectNode(a, 1, b, 1, what, ci == 1);
        expectNode(a, 2, b, 2, what, cj == 1);
        expectReactions(a, b, what);
        expectEnd(endOf(a, 1, 1), endOf(b, 1, 1), what + " end I");
        expectEnd(endOf(a, 1, 2), endOf(b, 3, 2), what + " end J");
    }
}

TEST(StageEquivalence, SelfWeightOfAnInclinedElementEqualsItsTwoHalves) {
    for (int codes = 0; codes < 4; ++codes) {
        const int ci = codes / 2, cj = codes % 2;
        ModelPart whole = inclinedMember(ci, cj, {});
        ModelPart cut = inclinedMember(ci, cj, {3});
        whole.materials[0].unitWeight = cut.materials[0].unitWeight = 78.5;
        const StageRun a = runStages(fileText(withStages(whole, 1)));
        const StageRun b = runStages(fileText(withStages(cut, 1)));
        const std::string what = kCodes[codes];
        expectNode(a, 1, b, 1, what, ci == 1);
        expectNode(a, 2, b, 2, what, cj == 1);
        expectReactions(a, b, what);
        expectEnd(endOf(a, 1, 1), endOf(b, 1, 1), what + " end I");
        expectEnd(endOf(a, 1, 2), endOf(b, 2, 2), what + " end J");
        // The weight 78.5 x 80 cm2 x 6 m = 3.768 kN is carried by the two vertical reactions.
        EXPECT_NEAR(a.reaction(2) + a.reaction(4), 78.5 * 80 * 0.0001 * 6, 1e-9) << what;
    }
}

// Temperature on the inclined element of the unsymmetric section (yb 12, yt 25 cm, h 37 cm):
// top +10, bottom +4 degrees, so the centroid warms by (10*12 + 4*25)/37.
TEST(StageEquivalence, TemperatureOnADeterminateElementOnlyDeforms) {
    const double alpha = 1.2e-5, length = 6, c = 0.8, s = -0.6;
    const double centroid = (10.0 * 12 + 4.0 * 25) / 37;
    const double curvature = alpha * (10 - 4) / 0.37;  // per m, the top side lengthens
    const double along = alpha * centroid * length * 100;   // cm
    const double across = curvature * length * length / 2 * 100;  // cm along local y
    for (int cj : {1, 0}) {
        // A cantilever: node 1 held, node 2 free.
        ModelPart p = inclinedMember(1, cj, {});
        p.materials[0].expansion = alpha;
        p.supports.pop_back();
        p.supportStages.pop_back();
        StructureModel f = withStages(p, 1);
        f.stages[0].temperatureLoads = {1, {{1, 10, 4}}};
        const StageRun r = runStages(fileText(f));
        const std::string what = cj == 1 ? "fixed-fixed" : "fixed-hinged";
        EXPECT_NEAR(r.totals[2][1], along * c - across * s, 1e-9) << what;
        EXPECT_NEAR(r.totals[2][2], along * s + across * c, 1e-9) << what;
        if (cj == 1) {
            EXPECT_NEAR(r.rotation(2), curvature * length, 1e-12) << what;
        }
        for (int end : {1, 2}) expectEnd(endOf(r, 1, end), {0, 0, 0}, what + " end forces");
        for (int sp = 1; sp <= 3; ++sp) EXPECT_NEAR(r.reaction(sp), 0, 1e-9) << what;
    }
    for (int codes = 0; codes < 4; ++codes) {
        // Pinned at node 1 (its rotation support removed), node 2 on a vertical roller: node 2
        // slides by the elongation over cos.
        const int ci = codes / 2, cj = codes % 2;
        ModelPart p = inclinedMember(ci, cj, {});
        p.materials[0].expansion = alpha;
        p.supports.erase(p.supports.begin() + 2);
        p.supportStages.erase(p.supportStages.begin() + 2);
        StructureModel f = withStages(p, 1);
        f.stages[0].temperatureLoads = {1, {{1, 10, 4}}};
        const StageRun r = runStages(fileText(f));
        const std::string what = kCodes[codes];
        EXPECT_NEAR(r.totals[2][1], along / c, 1e-9) << what;
        EXPECT_NEAR(r.totals[2][2], 0, 1e-9) << what;
        for (int end : {1, 2}) expectEnd(endOf(r, 1, end), {0, 0, 0}, what + " end forces");
        for (int sp = 1; sp <= 3; ++sp) EXPECT_NEAR(r.reaction(sp), 0, 1e-9) << what;
    }
}

// A frame: a column 1-2 fixed at its foot, an inclined beam 2-3 hinged at 3, a vertical prop
// 3-4 hinged at both ends, and an inclined brace 4-2 (element `brace`) with a hinge at node 4.
ModelPart propFrame(int braceInstall, int braceRemoval) {
    ModelPart p = basePart();
    p.sections.push_back({60, 1.5, 8, 14, 1});
    addNode(p, 0, 9);   // 1 foot
    addNode(p, 0, 3);   // 2 top of column
    addNode(p, 7, 0);   // 3 beam end, above the prop
    addNode(p, 7, 9);   // 4 prop foot
    addElement(p, 1, 2);
    addElement(p, 2, 3, 2, 1, 0);
    addElement(p, 3, 4, 1, 0, 0);
    addElement(p, 2, 4, 2, 1, 0, braceInstall, braceRemoval);  // brace
    for (int d = 1; d <= 3; ++d) addSupport(p, 1, d);
    addSupport(p, 4, 1);
    addSupport(p, 4, 2);
    return p;
}

TEST(StageEquivalence, RemovedElementLeavesTheStructureThatNeverHadIt) {
    StructureModel staged = withStages(propFrame(1, 2), 2);
    staged.stages[0].nodalLoads = {1, {{3, 12, 40, 0}}};
    staged.stages[0].memberPointLoads = {2, {{2, 2.5, 5, 20, -8}, {4, 3, -4, 9, 6}}};
    staged.stages[0].distributedLoads = {1, {{4, 1, 6, 2, 1, 3, 5}}};
    StructureModel never = withStages(propFrame(5, 6), 1);  // the brace never takes part
    never.stages[0].nodalLoads = staged.stages[0].nodalLoads;
    never.stages[0].memberPointLoads = {1, {{2, 2.5, 5, 20, -8}}};
    const StageRun a = runStages(fileText(staged));
    const StageRun b = runStages(fileText(never));
    for (int n = 1; n <= 4; ++n) expectNode(a, n, b, n, "removed brace", n != 4);
    expectReactions(a, b, "removed brace");
    for (int e = 1; e <= 3; ++e)
        for (int end : {1, 2}) expectEnd(endOf(a, e, end), endOf(b, e, end), "element " + std::to_string(e));
}

TEST(StageEquivalence, RemovedSupportsLeaveTheStructureThatNeverHadThem) {
    // Supports 6 to 8 (rotation at the top of the column, X and Y at node 3) are removed in stage
    // 2; the rotation support turns the hinged prop's foot into a node without rotation stiffness.
    auto frame = [](int removal) {
        ModelPart p = propFrame(1, 1000);
        addSupport(p, 2, 3, 0, 1, removal);
        addSupport(p, 3, 1, 0, 1, removal);
        addSupport(p, 3, 2, 0, 1, removal);
        return p;
    };
    StructureModel staged = withStages(frame(2), 2);
    staged.stages[0].nodalLoads = {2, {{3, 12, 40, -6}, {2, -5, 8, 11}}};
    staged.stages[0].distributedLoads = {1, {{2, 0.5, 5, 1, 2, 6, 3}}};
    StructureModel never = withStages(frame(1), 1);
    never.stages[0] = staged.stages[0];
    const StageRun a = runStages(fileText(staged));
    const StageRun b = runStages(fileText(never));
    for (int n = 1; n <= 4; ++n) expectNode(a, n, b, n, "removed supports", n != 4);
    for (int s = 1; s <= 5; ++s)
        EXPECT_NEAR(a.reaction(s), b.reaction(s), 1e-9 * (1 + std::fabs(b.reaction(s)))) << "support " << s;
    for (int e = 1; e <= 4; ++e)
        for (int end : {1, 2}) expectEnd(endOf(a, e, end), endOf(b, e, end), "element " + std::to_string(e));
}

// A cantilever 2-3, slightly inclined, with a cable 1-3 from a fixed anchor below it (J above I).
ModelPart stayedCantilever(int cableInstall) {
    ModelPart p = basePart();
    p.materials = {{195, 0, 0.000012}, {210, 0, 0.000012}};
    p.sections = {{40, 0.001, 1, 1, 1}, {120, 4, 20, 16, 2}};
    addNode(p, 2, 12);   // 1 anchor
    addNode(p, 0, 3);    // 2 root
    addNode(p, 8, 4);    // 3 tip
    addElement(p, 1, 3, 1, 0, 0, cableInstall);  // the cable, element 1
    addElement(p, 2, 3, 2);
    p.cableCount = 1;
    for (int n : {1, 2})
        for (int d = 1; d <= 3; ++d) addSupport(p, n, d);
    return p;
}

TEST(StageEquivalence, JackedCableActsAsItsPairOfNodalForces) {
    StructureModel jacked = withStages(stayedCantilever(1), 1);
    jacked.stages[0].cableTensions = {1, {{1, 300}}};
    const double c = 0.6, s = -0.8;  // from the anchor up to the tip, L 10
    StructureModel pair = withStages(stayedCantilever(2), 1);  // cable not yet installed
    pair.stages[0].nodalLoads = {2, {{1, 300 * c, 300 * s, 0}, {3, -300 * c, -300 * s, 0}}};
    const StageRun a = runStages(fileText(jacked));
    const StageRun b = runStages(fileText(pair));
    expectNode(a, 3, b, 3, "jacked cable");
    expectEnd(endOf(a, 2, 1), endOf(b, 2, 1), "cantilever end I");
    expectEnd(endOf(a, 2, 2), endOf(b, 2, 2), "cantilever end J");
    expectEnd(endOf(a, 1, 1), {300, 0, 0}, "cable end I");
    expectEnd(endOf(a, 1, 2), {300, 0, 0}, "cable end J");
    for (int sp = 4; sp <= 6; ++sp) EXPECT_NEAR(a.reaction(sp), b.reaction(sp), 1e-9) << "root support " << sp;
}

// The cantilever cut at node 5 and propped there by an inclined brace 4-5 hinged at its foot;
// the cable and the brace are in the structure from `install` to `removal`.
ModelPart stayedAndPropped(int install, int removal) {
    ModelPart p = stayedCantilever(1);
    p.elementStages[0] = {install, removal};
    p.materials[1].expansion = 0.00001;
    addNode(p, 4, 10);   // 4 brace foot
    addNode(p, 4, 3.5);  // 5 on the cantilever
    p.elements[1].nodeJ = 5;
    addElement(p, 5, 3, 2);
    addElement(p, 4, 5, 2, 0, 1, install, removal);  // the brace, element 4
    addSupport(p, 4, 1);
    addSupport(p, 4, 2);
    return p;
}

TEST(StageEquivalence, RemovedCableAndHeatedBraceLeaveNoTrace) {
    // Jacked and heated in stage 1, loaded again in stage 2, both removed in stage 3.
    StructureModel staged = withStages(stayedAndPropped(1, 3), 3);
    staged.stages[0].nodalLoads = {1, {{3, 8, 25, -4}}};
    staged.stages[0].cableTensions = {1, {{1, 300}}};
    staged.stages[0].temperatureLoads = {1, {{4, 20, 5}}};
    staged.stages[1].nodalLoads = {1, {{5, -6, 12, 3}}};
    staged.stages[1].distributedLoads = {1, {{3, 0.5, 3, 0, 1, 4, 2}}};
    StructureModel never = withStages(stayedAndPropped(5, 6), 1);
    never.stages[0].nodalLoads = {2, {{3, 8, 25, -4}, {5, -6, 12, 3}}};
    never.stages[0].distributedLoads = staged.stages[1].distributedLoads;
    const StageRun a = runStages(fileText(staged));
    const StageRun b = runStages(fileText(never));
    ASSERT_EQ(a.stagesRun, 3);
    for (int n : {2, 3, 5}) expectNode(a, n, b, n, "cable and brace removed");
    for (int e : {2, 3})
        for (int end : {1, 2}) expectEnd(endOf(a, e, end), endOf(b, e, end), "girder " + std::to_string(e));
    for (int sp = 4; sp <= 6; ++sp) EXPECT_NEAR(a.reaction(sp), b.reaction(sp), 1e-9) << "root support " << sp;
}

// Load type 4 takes its reactions from the end forces of the elements at each support: on the
// inclined, hinged frame they must hold the structure in equilibrium by themselves.
TEST(StageEquivalence, ForcedDisplacementReactionsAreInEquilibrium) {
    ModelPart p = propFrame(1, 1000);
    p.materials[0].unitWeight = 0;
    StructureModel f = withStages(p, 1);
    f.stages[0].forcedDisplacements = {2, {{4, 0.5, 0, 0}, {1, 0, -0.3, 0.002}}};
    const StageRun r = runStages(fileText(f));
    EXPECT_NEAR(r.totals[4][1], 0.5, 1e-12);
    EXPECT_NEAR(r.totals[1][2], -0.3, 1e-12);
    EXPECT_NEAR(r.rotation(1), 0.002, 1e-15);
    double fx = 0, fy = 0, moment = 0, largest = 0;
    for (int s = 1; s <= r.model.supportCount; ++s) {
        const auto& place = r.model.supportPlaces[s];
        const double x = r.model.nodeCoordinates[place.node][1], y = r.model.nodeCoordinates[place.node][2];
        const double reaction = r.reaction(s);
        largest = std::max(largest, std::fabs(reaction));
        if (place.direction == 1) {
            fx += reaction;
            moment -= y * reaction;
        } else if (place.direction == 2) {  // counted positive against Y
            fy -= reaction;
            moment -= x * reaction;
        } else {
            moment += reaction;  // clockwise
        }
    }
    ASSERT_GT(largest, 1);
    EXPECT_NEAR(fx, 0, 1e-9 * largest);
    EXPECT_NEAR(fy, 0, 1e-9 * largest);
    EXPECT_NEAR(moment, 0, 1e-8 * largest);
}

// A propped cantilever 1-2 (L 5, EI 42000 kN.m2) whose clamp at node 1 is turned by 0.001 rad.
TEST(StageEquivalence, ForcedRotationOfAClamp) {
    ModelPart p = basePart();
    p.materials[0].unitWeight = 0;
    addNode(p, 0, 0);
    addNode(p, 5, 0);
    addElement(p, 1, 2);
    for (int d = 1; d <= 3; ++d) addSupport(p, 1, d);
    addSupport(p, 2, 2);
    StructureModel f = withStages(p, 1);
    f.stages[0].forcedDisplacements = {1, {{1, 0, 0, 0.001}}};
    const StageRun r = runStages(fileText(f));
    EXPECT_NEAR(r.rotation(1), 0.001, 1e-15);
    const double moment = 3 * 42000 * 0.001 / 5, shear = moment / 5;
    EXPECT_NEAR(r.moment(1, 1), moment, 1e-9);
    EXPECT_NEAR(r.moment(1, 2), 0, 1e-9);
    EXPECT_NEAR(r.reaction(3), moment, 1e-9);  // clockwise, as the clamp turns
    EXPECT_NEAR(r.reaction(2) + r.reaction(4), 0, 1e-9);
    EXPECT_NEAR(std::fabs(r.reaction(4)), shear, 1e-9);
    EXPECT_NEAR(std::fabs(r.shear(1, 1)), shear, 1e-9);
}

}  // namespace
