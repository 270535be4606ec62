/*
 * Checks how elements are sorted into groups by length and direction, and into types by group,
 * section and whether they are cables. Each test puts together a ModelPart, and readModel turns it
 * into an AnalysisModel with a type number for each element and a row of stiffness terms for each
 * type. The later tests pass that model and its log to CorrectCoordinates, which regroups the
 * elements from displaced nodes and updates both in place. The model's tables and the displacement
 * table count from 1, so row 0 is unused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/codes/codes.h"
#include "mordavex/run_text/run_data_error.h"
#include "mordavex/solver/element_types.h"
#include "solver_test_support.h"

namespace {

using namespace molva::mordavex;
using namespace molva::mordavex::testing;

int typeOf(const AnalysisModel& m, int e) { return m.elementEnds[e].type; }

// Each case sets element 2 against a fixed element 1 of 5 m along X, and shares says whether both
// must get one type.
struct ShareCase {
    const char* what;
    double secondX, secondY;  // far end of element 2, which starts at (10, 0); element 1 is (0,0)-(5,0)
    int secondSection;
    bool reversed;  // element 2 stored from its far end to its near end
    bool shares;
};

TEST(ElementTypes, WhichElementsShareAType) {
    // Length may differ by about 0.001 m: an end at 15.0009 makes 5.0009 against 5 and still
    // shares, 15.0011 does not. For direction the sines are 0.0004/5 = 0.00008, within the limit,
    // and 0.0006/5 = 0.00012, beyond it.
    const ShareCase cases[] = {
        {"0.0009 m longer", 15.0009, 0, 1, false, true},
        {"0.0011 m longer", 15.0011, 0, 1, false, false},
        {"0.0009 m shorter", 14.9991, 0, 1, false, true},
        {"direction within 0.0001", 15, 0.0004, 1, false, true},  // sin = 0.00008
        {"direction beyond 0.0001", 15, 0.0006, 1, false, false},
        {"reversed", 15, 0, 1, true, false},
        {"other section", 15, 0, 2, false, false},
    };
    for (const ShareCase& c : cases) {
        ModelPart p = basePart();
        p.sections.push_back({50, 1, 5, 5, 1});
        addNode(p, 0, 0);
        addNode(p, 5, 0);
        addNode(p, 10, 0);
        addNode(p, c.secondX, c.secondY);
        addElement(p, 1, 2);
        // Stored from (15, 0) to (10, 0), the element has cosine -1 instead of 1, so its length
        // matches but its direction does not.
        if (c.reversed) addElement(p, 4, 3, c.secondSection);
        else addElement(p, 3, 4, c.secondSection);
        const AnalysisModel m = readModel(p);
        EXPECT_EQ(typeOf(m, 1) == typeOf(m, 2), c.shares) << c.what;
        EXPECT_EQ(typeOf(m, 1), 1) << c.what;
        // The group keeps its first element's length and direction.
        EXPECT_EQ(m.geometry[1][2], 5.0) << c.what;
        EXPECT_EQ(m.geometry[1][3], 1.0) << c.what;
        EXPECT_EQ(m.geometry[1][1], 1.0) << c.what;
    }
}

TEST(ElementTypes, LogNamesTheLastGroupAndTheTypeCount) {
    ModelPart p = basePart();
    p.sections.push_back({50, 1, 5, 5, 1});
    p.sections.push_back({20, 1, 5, 5, 1});
    addNode(p, 0, 0);
    addNode(p, 5, 0);
    addNode(p, 10, 0);
    addNode(p, 10, 5);
    addElement(p, 1, 2, 1);
    addElement(p, 2, 3, 2);
    addElement(p, 3, 4, 3);
    ElementTypeLog log;
    const AnalysisModel m = readModel(p, &log);
    EXPECT_EQ(log.text, "步骤 单元 截面/单元\r\n原始  2  3");
    EXPECT_FALSE(log.red);
    // Elements 1 and 2 are both 5 m along X, so they form group 1 with two types, one for each
    // section. Element 3 is vertical and opens group 2 and type 3, whose key is 3/1000 +
    // 2*0.000001 = 0.003002, section first and then group.
    EXPECT_EQ(m.groupCount, 2);
    EXPECT_EQ(m.typeCount, 3);
    // Type keys and the type part of the element codes.
    EXPECT_EQ(m.typeKeys[3], 3.0 / 1000 + 2 * 0.000001);
    double i, j, t;
    molva::codes::UnpackElementCode(m.elementCodes[3], i, j, t);
    EXPECT_EQ(i, 3);
    EXPECT_EQ(j, 4);
    EXPECT_EQ(t, 3);
    EXPECT_EQ(m.elementCodes[2], molva::codes::withElementType(molva::codes::nodePairCode(2, 3), 2));
}

ModelPart chain(int elements) {
    ModelPart p = basePart();
    double x = 0;
    addNode(p, x, 0);
    for (int e = 1; e <= elements; ++e) {
        // Neighbours differ by 0.01 m, ten times the sharing limit, so with a single section 949
        // elements give 949 groups and 949 types.
        x += 1 + 0.01 * e;  // every element a length of its own
        addNode(p, x, 0);
        addElement(p, e, e + 1);
    }
    return p;
}

TEST(ElementTypes, From950TypesTheLogTurnsRedAndTheRunGoesOn) {
    ElementTypeLog log;
    AnalysisModel m = readModel(chain(949), &log);
    EXPECT_FALSE(log.red);
    EXPECT_EQ(log.text, "步骤 单元 截面/单元\r\n原始  949  949");
    EXPECT_EQ(m.typeCount, 949);

    ElementTypeLog red;
    m = readModel(chain(950), &red);
    EXPECT_TRUE(red.red);
    // The message takes the place of the heading and counts instead of following them.
    EXPECT_EQ(red.text, kTypeLimitMessage);
    EXPECT_EQ(m.typeCount, 950);  // the model is built all the same
    EXPECT_EQ(typeOf(m, 950), 950);
}

TEST(ElementTypes, CoefficientsOfAnInclinedType) {
    ModelPart p = basePart();  // E 210 (21 held), A 100, I 2
    addNode(p, 0, 0);
    addNode(p, 3, 4);  // L 5, cos 0.6, sin 0.8 (J below I)
    addElement(p, 1, 2);
    const AnalysisModel m = readModel(p);
    // With E 21, I 2 and L 5 these are 2EI/L = 16.8, 6EI/L^2 = 10.08 and 12EI/L^3 = 4.032, each
    // worked out from the one before. Column 5 is then 0.36*420 + 0.64*4.032 = 153.78048.
    const double eal = 21.0 / 5 * 100, k2 = 21.0 / 5 * 2 * 2, k6 = k2 * 3 / 5, k12 = k6 * 2 / 5;
    const double c = 0.6, s = 0.8;
    const double expected[14] = {0,          eal,           k12,           k2,    k6,    c * c * eal + s * s * k12,
                                 s * s * eal + c * c * k12, (eal - k12) * c * s, s * k6, c * k6, c * eal, s * eal,
                                 c * k12,    s * k12};
    for (int col = 1; col <= 13; ++col) EXPECT_NEAR(m.typeStiffness[1][col], expected[col], 1e-12) << col;
    const double terms[10] = {0, eal, k12, k2, k6, c, s, c * s, c * c, s * s};
    for (int col = 1; col <= 9; ++col) EXPECT_NEAR(m.typeTerms[1][col], terms[col], 1e-12) << col;
    EXPECT_NEAR(eal, 420, 1e-12);
    EXPECT_NEAR(k12, 4.032, 1e-12);
}

TEST(ElementTypes, CablesNeverShareATypeWithOrdinaryElements) {
    ModelPart p = basePart();
    p.materials.push_back({195, 78.5, 0.000012});
    addNode(p, 0, 0);
    addNode(p, 5, 0);
    addNode(p, 10, 0);
    addNode(p, 15, 0);
    addElement(p, 1, 2, 1, 0, 0);  // cable 1
    addElement(p, 2, 3, 1, 0, 0);  // cable 2, same section and geometry
    addElement(p, 3, 4, 1, 0, 0);  // ordinary element, same section and geometry
    // The first cableCount elements are the cables. Their type is worked out with modulus 1,
    // giving 1/5*100 = 20, so cables 1 and 2 can share it whatever their materials; the ordinary
    // element gets 21/5*100 = 420.
    p.cableCount = 2;
    const AnalysisModel m = readModel(p);
    EXPECT_EQ(typeOf(m, 1), 1);
    EXPECT_EQ(typeOf(m, 2), 1);
    EXPECT_EQ(typeOf(m, 3), 2);
    EXPECT_TRUE(m.typeOrigins[1].cable);
    EXPECT_FALSE(m.typeOrigins[2].cable);
    EXPECT_EQ(m.typeTerms[1][1], 1.0 / 5 * 100);   // modulus 1
    EXPECT_EQ(m.typeTerms[2][1], 21.0 / 5 * 100);  // its own material
    EXPECT_EQ(m.groupCount, 1);
}

TEST(CorrectCoordinates, ZeroDisplacementsGiveTheFirstBuildBack) {
    ModelPart p = basePart();
    p.sections.push_back({50, 1, 5, 5, 1});
    p.materials.push_back({195, 78.5, 0.000012});
    addNode(p, 0, 0);
    addNode(p, 5, 0);
    addNode(p, 10, 0);
    addNode(p, 10, 5);
    addNode(p, 0, 5);
    addElement(p, 1, 4, 2, 0, 0);
    addElement(p, 1, 2, 1);
    addElement(p, 2, 3, 2);
    addElement(p, 3, 4, 1);
    addElement(p, 5, 2, 1);
    p.cableCount = 1;
    ElementTypeLog log;
    AnalysisModel m = readModel(p, &log);
    // CorrectCoordinates works on m itself, so the first build has to be copied before the call.
    const AnalysisModel first = m;
    NodeTable zero(m.nodeCount + 1);
    CorrectCoordinates(m, zero, log);
    EXPECT_EQ(m.groupCount, first.groupCount);
    EXPECT_EQ(m.typeCount, first.typeCount);
    for (int e = 1; e <= m.elementCount; ++e) {
        EXPECT_EQ(m.elementEnds[e].nodeI, first.elementEnds[e].nodeI);
        EXPECT_EQ(m.elementEnds[e].nodeJ, first.elementEnds[e].nodeJ);
        EXPECT_EQ(m.elementEnds[e].type, first.elementEnds[e].type);
        EXPECT_NEAR(m.elementCodes[e], first.elementCodes[e], 1e-15);
    }
    for (int t = 1; t <= m.typeCount; ++t)
        for (int col = 1; col <= 13; ++col) EXPECT_DOUBLE_EQ(m.typeStiffness[t][col], first.typeStiffness[t][col]);
    EXPECT_EQ(log.text, "步骤 单元 截面/单元\r\n原始  4  5\r\n 1  4  5");
    EXPECT_EQ(m.correctionCount, 1);
}

TEST(CorrectCoordinates, DisplacedNodesRegroupWithoutTouchingTheCoordinates) {
    ModelPart p = basePart();
    addNode(p, 0, 0);
    addNode(p, 5, 0);
    addNode(p, 10, 0);
    addElement(p, 1, 2);
    addElement(p, 2, 3);
    ElementTypeLog log;
    AnalysisModel m = readModel(p, &log);
    ASSERT_EQ(m.typeCount, 1);
    NodeTable totals(4);
    totals[3][1] = 0.2;  // cm: element 2 becomes 0.002 m longer
    CorrectCoordinates(m, totals, log);
    EXPECT_EQ(m.typeCount, 2);
    EXPECT_NEAR(m.geometry[2][2], 5.002, 1e-12);
    EXPECT_EQ(m.nodeCoordinates[3][1], 10.0);
    // A second correction starts again from the coordinates as read.
    totals[3][1] = 0.05;
    // 0.05 cm makes 5.0005 m, which shares the type of element 1 again. Added to the earlier 0.2
    // cm it would be 5.0025 m and still two types, so this shows that the totals are measured from
    // the nodes as read.
    CorrectCoordinates(m, totals, log);
    EXPECT_EQ(m.typeCount, 1);
    EXPECT_EQ(log.text, "步骤 单元 截面/单元\r\n原始  1  1\r\n 1  2  2\r\n 2  1  1");
    EXPECT_EQ(m.correctionCount, 2);
}

TEST(CorrectCoordinates, ZeroDisplacedLengthIsADataErrorAndLeavesTheModel) {
    ModelPart p = basePart();
    addNode(p, 0, 0);
    addNode(p, 5, 0);
    addElement(p, 1, 2);
    ElementTypeLog log;
    AnalysisModel m = readModel(p, &log);
    const std::string before = log.text;
    NodeTable totals(3);
    // -500 cm is -5 m, which brings node 2 from x = 5 to 0. The zero length has to be refused
    // before the types, the counter or the log change.
    totals[2][1] = -500;  // node 2 moved onto node 1
    EXPECT_THROW(CorrectCoordinates(m, totals, log), RunDataError);
    EXPECT_EQ(m.typeCount, 1);
    EXPECT_EQ(m.correctionCount, 0);
    EXPECT_EQ(log.text, before);
}

TEST(CorrectCoordinates, LaterLinesFollowTheRedMessage) {
    ElementTypeLog log;
    AnalysisModel m = readModel(chain(950), &log);
    ASSERT_TRUE(log.red);
    NodeTable zero(m.nodeCount + 1);
    // Zero displacements give 950 types again, and the log still holds the message once, without a
    // further line of counts.
    CorrectCoordinates(m, zero, log);
    EXPECT_TRUE(log.red);
    EXPECT_EQ(log.text, kTypeLimitMessage);  // the correction is itself beyond the limit
}

}  // namespace
