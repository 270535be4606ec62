// Calculation sections: labels at boundaries and tendon points, the geometry of each piece,
// and the segment length lists that must be refused.
#include <gtest/gtest.h>

#include "platform/text/numbers.h"
#include "tendon_fixture.h"

using namespace quenit_test;
using molva::quenit::runCalculation;
using molva::quenit::Section;
using molva::quenit::StopScope;
using molva::text::formatMask;

namespace {

std::vector<std::string> labels(const CalculationResult& r) {
    std::vector<std::string> out;
    for (const Section& s : r.sections) out.push_back(s.label);
    return out;
}

// The result is a reference into `r`, so `r` must outlive it. The fallback is static for the same
// reason: a label that is not found still yields a reference that stays valid after the return.
const Section& sectionAt(const CalculationResult& r, const std::string& label) {
    for (const Section& s : r.sections) {
        if (s.label == label) return s;
    }
    static const Section none{"<none>"};
    return none;
}

}  // namespace

// Each length is 0.500, so boundary n lies at 0.5 * (n - 1) m, counted from x = 0 and not from the
// tendon's start. A tendon starting at 1.5 therefore begins with label 4. A tendon point between
// boundaries takes the number of the boundary before it and a "+": 2.2 lies between 5 (2.0) and 6
// (2.5), giving "5+".
TEST(Sections, LabelsAtBoundariesAndTendonPoints) {
    struct Case {
        const char* what;
        double x0;
        std::vector<Seg> segs;
        std::vector<std::string> labels;
        std::vector<double> xs;
    };
    const Case cases[] = {
        {"start on a boundary", 0, {{2, 0.2, 0}}, {"1", "2", "3", "4", "5"}, {0, 0.5, 1, 1.5, 2}},
        {"start inside segment 1", 0.3, {{1.2, 0, 0}}, {"1+", "2", "3", "3+"}, {0.3, 0.5, 1, 1.2}},
        {"point inside segment 5",
         1.5,
         {{2.2, 0, 0}, {3, 0, 50}},
         {"4", "5", "5+", "6", "7"},
         {1.5, 2, 2.2, 2.5, 3}},
        {"point on a boundary", 1.5, {{2, 0, 0}, {3, 0, 50}}, {"4", "5", "6", "7"}, {1.5, 2, 2.5, 3}},
    };
    for (const Case& c : cases) {
        const CalculationResult r = runCalculation(makeInput(tendonCells(c.x0, 0, c.segs)));
        ASSERT_TRUE(r.completed()) << c.what << ": " << r.stopMessage;
        EXPECT_EQ(labels(r), c.labels) << c.what;
        std::vector<double> xs;
        for (const Section& s : r.sections) xs.push_back(s.x);
        // The doubles are compared exactly. Multiples of 0.5 have no rounding error, and `num`
        // writes 15 digits, enough for values such as 2.2 to read back unchanged.
        EXPECT_EQ(xs, c.xs) << c.what;
    }
}

TEST(Sections, PieceTakesTheTendonSegmentThatHoldsIt) {
    // A section carries the radius of the piece that ends at it. "5+" at 2.2 closes the straight
    // segment, while "6" at 2.5 closes the first piece of the arc.
    const CalculationResult inside =
        runCalculation(makeInput(tendonCells(1.5, 0, {{2.2, 0, 0}, {3, 0, 50}})));
    EXPECT_EQ(sectionAt(inside, "5+").radius, 0);
    EXPECT_EQ(sectionAt(inside, "6").radius, 50);
    // A point on a boundary: the boundary section takes the segment that ends there.
    const CalculationResult on = runCalculation(makeInput(tendonCells(1.5, 0, {{2, 0, 0}, {3, 0, 50}})));
    EXPECT_EQ(sectionAt(on, "5").radius, 0);
    EXPECT_EQ(sectionAt(on, "6").radius, 50);
}

TEST(Sections, TendonEnd) {
    const CalculationResult inside = runCalculation(makeInput(tendonCells(0, 0, {{10.2, 0, 0}})));
    EXPECT_EQ(inside.sections.back().label, "21+");
    EXPECT_EQ(formatMask(inside.sections.back().x, "0.000"), "10.200");
    const CalculationResult boundary = runCalculation(makeInput(tendonCells(0, 0, {{10, 0, 0}})));
    EXPECT_EQ(boundary.sections.back().label, "21");
    EXPECT_EQ(boundary.sections.back().x, 10);
    // A list whose total equals the tendon's end reaches it with the last boundary.
    const CalculationResult last = runCalculation(makeInput(tendonCells(0, 0, {{500, 0, 0}})));
    ASSERT_TRUE(last.completed()) << last.stopMessage;
    // Here 1000 lengths of 0.5 m make 500 m, and n lengths have n + 1 boundaries.
    EXPECT_EQ(last.sections.back().label, "1001");
    EXPECT_EQ(last.sections.back().x, 500);
}

TEST(Sections, StraightPieceRow) {
    const CalculationResult r = runCalculation(makeInput(tendonCells(0, 0, {{5, 0.5, 0}})));
    // No piece ends at the first section, so its radius, included angle and length columns stay
    // blank: 40 characters up to the tangent angle. That angle is negative where the tendon rises:
    // a slope of 0.5 / 5 gives -atan(0.1) = -5.711.
    EXPECT_EQ(tableRow(r.text, kSectionHeader, "1"), "1       0.000       0.000" + blanks(40) + "-5.711");
    EXPECT_EQ(tableRow(r.text, kSectionHeader, "2"),
              "2       0.500       0.050       0.000        0.000      0.502    -5.711");
}

TEST(Sections, ArcPieceRows) {
    // A positive radius puts the centre above the chord: x = 15, y = 1.7 + sqrt(30² - 5²) =
    // 31.280. At x = 12.5 this gives y = 31.280 - sqrt(30² - 2.5²) = 1.385 and a tangent angle of
    // asin(2.5 / 30) = 4.780.
    const CalculationResult up = runCalculation(makeInput(tendonCells(10, 1.7, {{20, 1.7, 30}})));
    ASSERT_TRUE(up.completed()) << up.stopMessage;
    EXPECT_EQ(tableRow(up.text, kSectionHeader, "21"), "21      10.000      1.700" + blanks(40) + "9.594");
    EXPECT_EQ(tableRow(up.text, kSectionHeader, "26"),
              "26      12.500      1.385       30.000       0.959      0.502    4.780");
    EXPECT_EQ(formatMask(sectionAt(up, "31").tangentAngle, "0.000"), "0.000");
    // The tangent angle column begins at offset 65 of a row. Section 31 is the arc's lowest point,
    // x = 15, after which the sign turns.
    EXPECT_EQ(tableRow(up.text, kSectionHeader, "31").substr(65), "0.000");
    EXPECT_EQ(tableRow(up.text, kSectionHeader, "32").substr(65), "-0.955");

    // The negative radius mirrors the arc about its chord: 0.315 below 1.7 becomes 0.315 above,
    // and the tangent angle changes sign.
    const CalculationResult down = runCalculation(makeInput(tendonCells(10, 1.7, {{20, 1.7, -30}})));
    ASSERT_TRUE(down.completed()) << down.stopMessage;
    EXPECT_EQ(tableRow(down.text, kSectionHeader, "26"),
              "26      12.500      2.015       -30.000      0.959      0.502    -4.780");
    // Along its pieces the tendon is as long as its segments.
    EXPECT_EQ(formatMask(up.totalSectionLength, "0.000"), formatMask(up.geometry.totalLength, "0.000"));
}

TEST(Sections, ZeroLengthEntryGivesASectionInPlace) {
    CalculationInput in = makeInput(tendonCells(0, 0, {{3, 0, 50}}));
    // Entry 2 is the length between boundaries 3 and 4, so both fall at x = 1.0.
    in.segmentLengths[2] = "0";
    const CalculationResult r = runCalculation(in);
    ASSERT_TRUE(r.completed()) << r.stopMessage;
    ASSERT_EQ(labels(r)[3], "4");
    EXPECT_EQ(r.sections[3].x, r.sections[2].x);
    EXPECT_EQ(r.sections[3].length, 0);
    EXPECT_EQ(r.sections[3].includedAngle, 0);
    EXPECT_EQ(r.sections.back().x, 3);
}

// A negative length among those that reach the tendon's end is refused by name; the
// sections are not listed. One past the end is never read.
TEST(Sections, NegativeSegmentLengthRefused) {
    struct Case {
        std::size_t index;
        const char* text;
        const char* message;
    };
    // The index counts from 0, the message from 1. The message quotes the entry's own text without
    // the blanks around it, and -0.0001 is not rounded. Entry 19 is the last one needed: the 19
    // before it reach only 9.5 of 10 m.
    const Case cases[] = {
        {2, "-0.500", "第3段分段长度为负值(-0.500)，请重置分段长度！"},
        {0, " -2 ", "第1段分段长度为负值(-2)，请重置分段长度！"},
        {19, "-0.0001", "第20段分段长度为负值(-0.0001)，请重置分段长度！"},
    };
    for (const Case& c : cases) {
        CalculationInput in = makeInput(tendonCells(0, 0, {{10, 0, 0}}));
        in.segmentLengths[c.index] = c.text;
        in.segmentLengths[c.index + 1] = "5";  // would bring the running total back up
        const CalculationResult r = runCalculation(in);
        EXPECT_EQ(r.stop, StopScope::Loss) << c.text;
        EXPECT_EQ(r.stopMessage, c.message);
        // The text stops after the total length line, so what was written before the refusal is
        // kept.
        EXPECT_EQ(boxLines(r.text).back().rfind("预应力钢筋的总长度(m)：10.000", 0), 0u) << c.text;
        EXPECT_TRUE(r.sections.empty());
        EXPECT_EQ(r.text.find("END"), std::string::npos);
    }
    CalculationInput past = makeInput(tendonCells(0, 0, {{10, 0, 0}}));
    past.segmentLengths[25] = "-1";
    EXPECT_TRUE(runCalculation(past).completed());
}

TEST(Sections, LengthThatIsNoNumber) {
    CalculationInput in = makeInput(tendonCells(0, 0, {{10, 0, 0}}));
    // Trailing letters make the whole entry invalid; it is not read as 0.5.
    in.segmentLengths[4] = "0.5m";
    const CalculationResult r = runCalculation(in);
    EXPECT_EQ(r.stop, StopScope::Loss);
    EXPECT_EQ(r.stopMessage, "数据格式错误!");
}

TEST(Sections, ListThatDoesNotReachTheEndRefused) {
    CalculationInput in = makeInput(tendonCells(0, 0, {{10, 0, 0}}));
    // The total is 1000 * 0.001 = 1.000 m, short of the tendon's end at 10 m.
    in.segmentLengths.assign(1000, "0.001");
    const CalculationResult r = runCalculation(in);
    EXPECT_EQ(r.stop, StopScope::Loss);
    EXPECT_EQ(r.stopMessage, "分段总长度(1.000m)小于x坐标最大值(10.000m)，请重置分段长度！");
    EXPECT_TRUE(r.sections.empty());
}
