#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>

#include "mordavex/solver/assembly.h"
#include "mordavex/solver/skyline.h"
#include "solver_test_support.h"

namespace {

using namespace molva::mordavex;
using namespace molva::mordavex::testing;

struct System {
    AnalysisModel model;
    SkylineStore store;
};

System build(const ModelPart& part, int stage = 1) {
    System s;
    s.model = readModel(part);
    BuildSkylineAddresses(s.model);
    s.store = SkylineStore(s.model);
    s.model.stageNumber = stage;
    return s;
}

Eigen::MatrixXd assembleDense(System& s) {
    s.store.clearProfile();
    AssembleStiffness(s.model, s.store);
    const int n = s.store.equations();
    Eigen::MatrixXd k = Eigen::MatrixXd::Zero(n, n);
    for (int r = 1; r <= n; ++r)
        for (int c = s.store.firstColumn(r); c <= r; ++c) k(r - 1, c - 1) = k(c - 1, r - 1) = s.store.at(r, c);
    return k;
}

ModelPart oneElement(double x2, double y2, int endI, int endJ, bool reversed = false) {
    ModelPart p = basePart();
    addNode(p, 0, 0);
    addNode(p, x2, y2);
    if (reversed) addElement(p, 2, 1, 1, endJ, endI);
    else addElement(p, 1, 2, 1, endI, endJ);
    return p;
}

TEST(AssembleStiffness, AHingedEndIsTheFixedEndWithItsRotationCondensedOut) {
    for (int hinged : {3, 6}) {  // θI (I hinged) or θJ (J hinged), 1-based freedom
        System fixedSys = build(oneElement(3, 4, 1, 1));
        const Eigen::MatrixXd k = assembleDense(fixedSys);
        System hingedSys = build(oneElement(3, 4, hinged == 3 ? 0 : 1, hinged == 6 ? 0 : 1));
        const Eigen::MatrixXd h = assembleDense(hingedSys);
        const int r = hinged - 1;
        for (int a = 0; a < 6; ++a)
            for (int b = 0; b < 6; ++b) {
                if (a == r || b == r) continue;
                const double condensed = k(a, b) - k(a, r) * k(r, b) / k(r, r);
                EXPECT_NEAR(h(a, b), condensed, 1e-12 * k.cwiseAbs().maxCoeff()) << hinged << ": " << a << "," << b;
            }
        // The hinged rotation has no stiffness; the guard holds it, and it is no mechanism.
        EXPECT_EQ(h(r, r), 1e50);
        EXPECT_FALSE(hingedSys.store.floating(hinged));
        for (int b = 0; b < 6; ++b) {
            if (b == r) continue;
            EXPECT_EQ(h(r, b), 0.0);
        }
    }
}

TEST(AssembleStiffness, ElementStoredFromItsOtherEndGivesTheSameMatrix) {
    for (auto [endI, endJ] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
        System a = build(oneElement(3, -4, endI, endJ));
        System b = build(oneElement(3, -4, endI, endJ, true));
        const Eigen::MatrixXd ka = assembleDense(a);
        const Eigen::MatrixXd kb = assembleDense(b);
        EXPECT_LT((ka - kb).cwiseAbs().maxCoeff(), 1e-12 * ka.cwiseAbs().maxCoeff());
    }
}

TEST(AssembleStiffness, FixedEndsGiveTheClassicBeamMatrix) {
    System s = build(oneElement(5, 0, 1, 1));  // E 21, A 100, I 2, L 5
    const Eigen::MatrixXd k = assembleDense(s);
    const double ea = 21.0 * 100 / 5, a = 12 * 21.0 * 2 / 125, b = 6 * 21.0 * 2 / 25, c = 4 * 21.0 * 2 / 5,
                 d = 2 * 21.0 * 2 / 5;
    Eigen::MatrixXd expected(6, 6);
    expected << ea, 0, 0, -ea, 0, 0,  //
        0, a, b, 0, -a, b,            //
        0, b, c, 0, -b, d,            //
        -ea, 0, 0, ea, 0, 0,          //
        0, -a, -b, 0, a, -b,          //
        0, b, d, 0, -b, c;
    EXPECT_LT((k - expected).cwiseAbs().maxCoeff(), 1e-12);
}

TEST(AssembleStiffness, StagesSupportsCablesAndTheGuard) {
    ModelPart p = basePart();
    p.materials.push_back({100, 0, 0});
    addNode(p, 0, 0);
    addNode(p, 5, 0);
    addNode(p, 10, 0);
    addElement(p, 1, 2, 1, 0, 0);        // cable (element 1), material record 1: 210
    addElement(p, 2, 3, 1, 1, 1, 2, 3);  // active in stage 2 only
    p.cableCount = 1;
    addSupport(p, 1, 1);
    addSupport(p, 1, 2, 1);
    addSupport(p, 2, 2, 2, 1, 2);
    System s = build(p, 1);
    s.model.supportStages[2][3] = 1;  // support 2 released in stage 1

    Eigen::MatrixXd k1 = assembleDense(s);
    // Cable: every term the type's (modulus 1) times the modulus of material record 1.
    EXPECT_DOUBLE_EQ(k1(3, 3), 100.0 / 5 * 21);
    EXPECT_EQ(k1(0, 0), 1e50);   // support 1
    EXPECT_DOUBLE_EQ(k1(1, 1), 0 + 1e50);  // released: only the guard (a truss node has no Y stiffness)
    EXPECT_TRUE(s.store.floating(2));     // node 1 Y: reached by the cable, not stiffened
    EXPECT_EQ(k1(4, 4), 1e50);            // support 3, installed
    EXPECT_EQ(k1(6, 6), 1e50);            // node 3: no active element
    EXPECT_FALSE(s.store.floating(7));
    EXPECT_EQ(k1(2, 2), 1e50);            // truss rotation: guard
    EXPECT_FALSE(s.store.floating(3));

    s.model.stageNumber = 2;
    Eigen::MatrixXd k2 = assembleDense(s);
    EXPECT_DOUBLE_EQ(k2(6, 6), 21.0 * 100 / 5);  // element 2 installed in this stage
    EXPECT_DOUBLE_EQ(k2(4, 4), 12 * 21.0 * 2 / 125);  // support 3 removed in stage 2: element 2 alone
    s.model.stageNumber = 3;
    Eigen::MatrixXd k3 = assembleDense(s);
    EXPECT_EQ(k3(6, 6), 1e50);  // element 2 removed in stage 3

    // A tensioned cable (negative removal stage) leaves the stiffness.
    s.model.stageNumber = 1;
    s.model.elementStages[1][2] = -1000;
    Eigen::MatrixXd kt = assembleDense(s);
    EXPECT_EQ(kt(3, 3), 1e50);
}

TEST(ComputeSupportReactions, PenaltySpringsAndEndForceSums) {
    ModelPart p = basePart();
    addNode(p, 0, 0);
    addNode(p, 5, 0);
    addNode(p, 5, 5);
    addElement(p, 1, 2);  // horizontal: c 1, s 0
    addElement(p, 2, 3);  // vertical, J below I: c 0, s 1
    addSupport(p, 1, 1);
    addSupport(p, 1, 2);
    addSupport(p, 1, 3);
    addSupport(p, 3, 1, 0, 2);  // not yet installed in stage 1
    addSupport(p, 2, 2);
    System s = build(p);
    s.store.rhs(1) = 2e-50;
    s.store.rhs(2) = 3e-50;
    s.store.rhs(3) = 4e-50;
    s.store.rhs(7) = 9e-50;
    EndForceTables lt;
    lt.allocate(2);
    ComputeSupportReactions(s.model, s.store, lt, 1);
    EXPECT_DOUBLE_EQ(s.model.supportReactions[1], -2);
    EXPECT_DOUBLE_EQ(s.model.supportReactions[2], 3);
    EXPECT_DOUBLE_EQ(s.model.supportReactions[3], -4);
    EXPECT_EQ(s.model.supportReactions[4], 0);  // inactive

    lt.axial[1] = {0, 10, 11};
    lt.shear[1] = {0, 20, 21};
    lt.moment[1] = {0, 30, 31};
    lt.axial[2] = {0, 40, 41};
    lt.shear[2] = {0, 50, 51};
    lt.moment[2] = {0, 60, 61};
    for (int type : {2, 4}) {
        for (int i = 1; i <= 5; ++i) s.model.supportReactions[i] = 0;
        ComputeSupportReactions(s.model, s.store, lt, type);
        EXPECT_DOUBLE_EQ(s.model.supportReactions[1], -10);  // I end on X: -c N + s Q
        EXPECT_DOUBLE_EQ(s.model.supportReactions[2], 20);   // I end on Y: s N + c Q
        EXPECT_DOUBLE_EQ(s.model.supportReactions[3], 30);   // rotation: M
        EXPECT_EQ(s.model.supportReactions[4], 0);
        // Node 2 Y: element 1's J end (-s N - c Q = -21) and element 2's I end (s N + c Q = 40).
        EXPECT_DOUBLE_EQ(s.model.supportReactions[5], -21 + 40);
    }
}

}  // namespace
