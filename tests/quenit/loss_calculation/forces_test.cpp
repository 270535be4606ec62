// Stressing force, losses, balance point, anchorage set, elongation and the end of the text.
#include <gtest/gtest.h>

#include "platform/text/numbers.h"
#include "tendon_fixture.h"

using namespace quenit_test;
using molva::quenit::FarEndWarning;
using molva::quenit::ForceRow;
using molva::quenit::runCalculation;
using molva::quenit::StopScope;
using molva::text::formatMask;

namespace {

std::string mask3(double v) {
    return formatMask(v, "0.000");
}

std::string lineBeforeEnd(const CalculationResult& r) {
    const std::vector<std::string> lines = boxLines(r.text);
    return lines.size() < 2 ? "" : lines[lines.size() - 2];
}

const char* const kNoBalance =
    "提示：两端张拉但未找到张拉力平衡点,有一端张拉力太小.以张拉张拉力大的一端计算及修正";

// A level straight tendon of 30 m, lengths 0.5: every piece 0.5 long, no angle.
CalculationInput level30(StressingMode mode) {
    return makeInput(tendonCells(0, 0, {{30, 0, 0}}), mode);
}

}  // namespace

TEST(Forces, DefaultsFromTheIEnd) {
    const CalculationResult r = runCalculation(level30(StressingMode::IEnd));
    ASSERT_TRUE(r.completed()) << r.stopMessage;
    EXPECT_EQ(r.totalSectionLength, 30);
    // 3100 x 0.975 x 0.97 after anchor mouth and trumpet; 2641 x 195 x 0.006 / 30 set loss.
    EXPECT_EQ(tableRow(r.text, kForceHeader, "1"),
              "1      3100.000    168.175        2931.825" + blanks(21) + "102.999    2919.501");
    for (const ForceRow& row : r.forces) EXPECT_EQ(mask3(row.anchorageSetLoss), "102.999");
    EXPECT_EQ(mask3(r.forces[1].elongation), "2.845");
    EXPECT_EQ(r.hint, "提示：\r\nI端张拉");
    EXPECT_FALSE(r.balanceIndex.has_value());
    // The far end loses the trumpet share of its neighbour.
    const int s = r.lastSectionIndex();
    EXPECT_DOUBLE_EQ(r.forces[s].effectiveForce2, r.forces[s].effectiveForce1 - r.forces[s].anchorageSetLoss -
                                                      0.03 * r.forces[s - 1].effectiveForce2);
    // No hint line in one-end stressing: the totals line stands before "END".
    EXPECT_EQ(lineBeforeEnd(r).rfind("        张拉时预应力钢筋的总伸长量(未修正,单位mm)：", 0), 0u);
    EXPECT_EQ(r.theoreticalText, mask3(r.correctedElongation));
    EXPECT_EQ(lineBeforeEnd(r), "        张拉时预应力钢筋的总伸长量(未修正,单位mm)：" +
                                    mask3(r.totalElongation) + "(修正后:" + r.theoreticalText + ")");
}

TEST(Forces, UnstressedEndsSetChangesNothing) {
    CalculationInput a = level30(StressingMode::IEnd);
    CalculationInput b = a;
    b.parameters.setJ = "25";
    const std::string ta = runCalculation(a).text;
    const std::string tb = runCalculation(b).text;
    // Only head line 16, which prints both sets, differs.
    const std::vector<std::string> la = boxLines(ta), lb = boxLines(tb);
    ASSERT_EQ(la.size(), lb.size());
    for (std::size_t i = 0; i < la.size(); ++i) {
        if (i == 15) continue;
        EXPECT_EQ(la[i], lb[i]) << "line " << i + 1;
    }
}

TEST(Forces, DefaultsFromTheJEnd) {
    const CalculationResult r = runCalculation(level30(StressingMode::JEnd));
    ASSERT_TRUE(r.completed()) << r.stopMessage;
    const int s = r.lastSectionIndex();
    EXPECT_EQ(tableRow(r.text, kForceHeader, std::to_string(s + 1)).substr(0, 42),
              "61     3100.000    168.175        2931.825");
    EXPECT_EQ(mask3(r.forces[s].effectiveForce2), "2919.501");
    EXPECT_DOUBLE_EQ(r.forces[0].effectiveForce2, r.forces[0].effectiveForce1 - r.forces[0].anchorageSetLoss -
                                                      0.03 * r.forces[1].effectiveForce2);
    EXPECT_EQ(r.hint, "提示：\r\nJ端张拉");
}

// Equal forces at the middle section leave the I end governing: the balance point is the
// first section beyond it.
TEST(Forces, BalancePointOfTwoEndStressing) {
    const CalculationResult r = runCalculation(makeInput(tendonCells(0, 0, {{10, 0, 0}})));
    ASSERT_TRUE(r.completed()) << r.stopMessage;
    ASSERT_TRUE(r.balanceIndex.has_value());
    EXPECT_EQ(*r.balanceIndex, 11);
    EXPECT_EQ(r.hint, "提示：\r\n两端张拉时,张拉力平衡点位于 12 断面,x坐标(m)=5.500");
    EXPECT_EQ(lineBeforeEnd(r), "提示：两端张拉时,张拉力平衡点位于 12 断面,x坐标(m)=5.500");
    EXPECT_EQ(r.forces[10].frictionLoss, r.forces[10].stressingForce - r.forces[10].effectiveForce1);
    EXPECT_TRUE(r.warnings.empty());
    // Both stressed ends show the force under the anchor.
    EXPECT_EQ(mask3(r.forces[0].effectiveForce2), mask3(3022.5 - r.forces[0].anchorageSetLoss));
    EXPECT_EQ(mask3(r.forces[20].effectiveForce2), mask3(3022.5 - r.forces[20].anchorageSetLoss));
    EXPECT_EQ(mask3(r.forces[0].anchorageSetLoss), mask3(2641.0 * 195 * 0.012 / 10));
}

// A curved tendon worked by hand from the geometry, section and force formulas: the arc from
// (10, 1.7) to (20, 1.7) with R = 30, cut at its apex x = 15 by calculation segments of 5 m.
// Centre (15, 1.7 + h), h = sqrt(30^2 - 5^2) = sqrt(875); the apex lies at y = 1.7 + h - 30 =
// 1.280. Each half subtends phi = atan(5 / sqrt(875)) = 0.167448 rad = 9.594 deg and is
// 30 phi = 5.023 m long, 10.047 m in all. I end: P0 = 3100 x 0.975 x 0.97 = 2931.825; each
// piece multiplies by f = exp(-(0.0025 x 5.023442 + 0.25 x 0.167448)) = 0.947034, the angle
// taken in radians (in degrees f would be about 0.09), giving 2776.537 and 2629.474.
// Elongations (F(i-1) + F(i)) / 2 x L / (195 x 2641) x 1000 = 27.841 and 26.366, 54.207 mm;
// no reverse curve, so no correction. Set loss 2641 x 195 x 0.006 / 10.046885 = 307.555.
// Effective force 2: 2931.825 - 307.555 + 0.03 x 3100 x 0.975 = 2714.945 under the anchor,
// 2776.537 - 307.555 = 2468.982 at the apex, 2629.474 - 307.555 - 0.03 x 2468.982 = 2247.850
// at the far end.
TEST(Forces, CurvedTendonWorkedByHand) {
    const CalculationResult r =
        runCalculation(makeInput(tendonCells(10, 1.7, {{20, 1.7, 30}}), StressingMode::IEnd, "5"));
    ASSERT_TRUE(r.completed()) << r.stopMessage;
    ASSERT_EQ(r.lastSectionIndex(), 2);
    const struct {
        const char *label, *x, *y, *angle, *length, *friction, *force1, *elongation, *force2;
    } rows[] = {
        {"3", "10.000", "1.700", "0.000", "0.000", "168.175", "2931.825", "0.000", "2714.945"},
        {"4", "15.000", "1.280", "9.594", "5.023", "323.463", "2776.537", "27.841", "2468.982"},
        {"5", "20.000", "1.700", "9.594", "5.023", "470.526", "2629.474", "26.366", "2247.850"},
    };
    for (int i = 0; i <= 2; ++i) {
        SCOPED_TRACE(i);
        const auto& want = rows[i];
        const auto& s = r.sections[static_cast<std::size_t>(i)];
        const ForceRow& f = r.forces[static_cast<std::size_t>(i)];
        EXPECT_EQ(s.label, want.label);
        EXPECT_EQ(mask3(s.x), want.x);
        EXPECT_EQ(mask3(s.y), want.y);
        EXPECT_EQ(mask3(s.includedAngle), want.angle);
        EXPECT_EQ(mask3(s.length), want.length);
        EXPECT_EQ(mask3(f.stressingForce), "3100.000");
        EXPECT_EQ(mask3(f.frictionLoss), want.friction);
        EXPECT_EQ(mask3(f.effectiveForce1), want.force1);
        EXPECT_EQ(mask3(f.elongation), want.elongation);
        EXPECT_EQ(mask3(f.anchorageSetLoss), "307.555");
        EXPECT_EQ(mask3(f.effectiveForce2), want.force2);
    }
    EXPECT_EQ(mask3(r.totalSectionLength), "10.047");
    EXPECT_EQ(mask3(r.geometry.totalLength), "10.047");
    EXPECT_EQ(mask3(r.totalElongation), "54.207");
    EXPECT_EQ(r.theoreticalText, "54.207");
}

TEST(Forces, CorrectionOfTwoReverseCurves) {
    const CalculationResult r =
        runCalculation(makeInput(tendonCells(0, 0, {{2, 0, 10}, {4, 0, -10}, {6, 0, 10}})));
    ASSERT_TRUE(r.completed()) << r.stopMessage;
    EXPECT_EQ(mask3(r.elongationCorrection), "-5.000");
    EXPECT_EQ(r.theoreticalText, mask3(r.totalElongation * 0.95));
    EXPECT_NEAR(r.correctedElongation, r.totalElongation * 0.95, 1e-12);
}

// A weak J end: the OK notice about J, no balance point, and every reverse curve counted.
TEST(Forces, WeakJEnd) {
    CalculationInput in = makeInput(tendonCells(0, 0, {{5, 0, 20}, {10, 0, -20}}));
    in.parameters.forceJ = "1000";
    const CalculationResult r = runCalculation(in);
    ASSERT_TRUE(r.completed()) << r.stopMessage;
    ASSERT_EQ(r.warnings.size(), 1u);
    const int s = r.lastSectionIndex();
    EXPECT_EQ(r.warnings[0].text, "I端单端张拉时,J端产生的张拉力为" +
                                      mask3(r.forces[s].effectiveForce1 * 0.97) + "(kN),大于J端设置的张拉力");
    EXPECT_FALSE(r.warnings[0].yesNo);
    EXPECT_EQ(r.warnings[0].box, FarEndWarning::Box::Text18);
    EXPECT_FALSE(r.balanceIndex.has_value());
    EXPECT_EQ(r.hint, kNoBalance);
    EXPECT_EQ(lineBeforeEnd(r), kNoBalance);
    EXPECT_EQ(mask3(r.geometry.elongationCorrection), "0.000");
    EXPECT_EQ(mask3(r.elongationCorrection), "-5.000");
    EXPECT_EQ(r.theoreticalText, mask3(r.totalElongation * 0.95));
}

// A weak I end: the J end is stronger already at section 0, which is found there and stays
// there, so there is no balance point inside the tendon.
TEST(Forces, WeakIEnd) {
    CalculationInput in = makeInput(tendonCells(0, 0, {{10, 0, 0}}));
    in.parameters.forceI = "1000";
    const CalculationResult r = runCalculation(in);
    ASSERT_TRUE(r.completed()) << r.stopMessage;
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings[0].text, "J端单端张拉时,I端产生的张拉力为" +
                                      mask3(r.forces[0].effectiveForce1 * 0.97) + "(kN),大于I端设置的张拉力");
    EXPECT_TRUE(r.warnings[0].yesNo);
    EXPECT_EQ(r.warnings[0].box, FarEndWarning::Box::Text3);
    ASSERT_TRUE(r.balanceIndex.has_value());
    EXPECT_EQ(*r.balanceIndex, 0);
    EXPECT_EQ(r.hint, kNoBalance);
    EXPECT_EQ(r.forces[0].stressingForce, 3100);
}

TEST(Forces, BothWarningsInOrder) {
    CalculationInput in = makeInput(tendonCells(0, 0, {{10, 0, 0}}));
    in.parameters.forceI = "-1";
    in.parameters.forceJ = "-1";
    const CalculationResult r = runCalculation(in);
    ASSERT_EQ(r.warnings.size(), 2u);
    EXPECT_EQ(r.warnings[0].box, FarEndWarning::Box::Text18);
    EXPECT_EQ(r.warnings[1].box, FarEndWarning::Box::Text3);
}

TEST(Forces, CorrectedElongationOfZeroStillCompletes) {
    CalculationInput in = makeInput(tendonCells(0, 0, {{5, 0, 20}, {10, 0, -20}}), StressingMode::IEnd);
    in.parameters.reverseCurve = "100";
    const CalculationResult r = runCalculation(in);
    ASSERT_TRUE(r.completed()) << r.stopMessage;
    EXPECT_EQ(r.theoreticalText, "0.000");
    EXPECT_EQ(boxLines(r.text).back(), "END");
}

// Failures of the force phase: the text stops after the force table head, no row, no "END".
TEST(Forces, FailuresStopAfterTheTableHead) {
    struct Case {
        const char* what;
        double x0;
        const char* modulus;
        const char* force;
    };
    const Case cases[] = {
        {"modulus 0", 0, "0", "3100"},
        {"total section length 0", -1, "195", "3100"},
        {"force too wide for its column", 0, "195", "1000000000"},
    };
    for (const Case& c : cases) {
        CalculationInput in = makeInput(tendonCells(c.x0, 0, {{2, 0, 0}}));
        in.parameters.modulus = c.modulus;
        in.parameters.forceI = c.force;
        in.parameters.forceJ = c.force;
        const CalculationResult r = runCalculation(in);
        EXPECT_EQ(r.stop, StopScope::Loss) << c.what;
        EXPECT_EQ(r.stopMessage, "数据格式错误!") << c.what;
        EXPECT_EQ(boxLines(r.text).back(), kForceHeader) << c.what;
        EXPECT_EQ(r.theoreticalText, "") << c.what;
    }
    // The start before the first boundary lies in no calculation segment.
    CalculationInput in = makeInput(tendonCells(-1, 0, {{2, 0, 0}}));
    const CalculationResult r = runCalculation(in);
    ASSERT_EQ(r.sections.size(), 1u);
    EXPECT_EQ(r.sections[0].label, "1001+");
}

// A force that overflows while it is carried along the tendon ends the run where it arises:
// no row of the force table is listed, so none shows a number that is no number.
TEST(Forces, OverflowStopsBeforeAnyRow) {
    struct Case {
        const char* what;
        std::vector<Seg> segs;
        StressingMode mode;
        const char* mu;
        const char* wobble;
    };
    const Case cases[] = {
        {"negative k, level tendon from I", {{10, 0, 0}}, StressingMode::IEnd, "0.250", "-100"},
        {"negative k, level tendon from J", {{10, 0, 0}}, StressingMode::JEnd, "0.250", "-100"},
        {"negative mu on reverse arcs", {{5, 0, 20}, {10, 0, -20}}, StressingMode::IEnd, "-10000", "0.0025"},
    };
    for (const Case& c : cases) {
        CalculationInput in = makeInput(tendonCells(0, 0, c.segs), c.mode);
        in.parameters.mu = c.mu;
        in.parameters.wobble = c.wobble;
        const CalculationResult r = runCalculation(in);
        EXPECT_EQ(r.stop, StopScope::Loss) << c.what;
        EXPECT_EQ(r.stopMessage, "数据格式错误!") << c.what;
        EXPECT_EQ(boxLines(r.text).back(), kForceHeader) << c.what;
        EXPECT_EQ(r.theoreticalText, "") << c.what;
    }
}
