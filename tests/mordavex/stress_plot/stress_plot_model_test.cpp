// The rules of the stress plot without its window: member ends, support codes, member colours,
// stage extremes, the texts of the boxes and lists.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "mordavex/stress_plot/stress_plot_model.h"
#include "platform/text/errors.h"

namespace {

using namespace molva::mordavex::stress;

// Both forms hold the first node in decimals 1 to 3 and the second in decimals 4 to 6; a key has
// three more digits for the section. Thus 0.005017003 gives 5 and 17, with section 3 left out of
// the result.
TEST(StressPlotModel, MemberEndsOfKeysAndCodes) {
    struct Case {
        double code;
        bool key;
        double i, j;
    } cases[] = {
        {0.005017003, true, 5, 17},     // element key with section 3
        {0.001002001, true, 1, 2},
        {0.950949950, true, 950, 949},
        {0.012040007, false, 12, 40},   // element code of type 7
        {0.001003, false, 1, 3},        // node-pair code of the envelope block
        {0.007001, false, 7, 1},
        {0.001999999, false, 2, 0},     // the 0.03 margin carries a J of 999.999 into I
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const MemberEnds e = c.key ? keyEnds(c.code) : codeEnds(c.code);
        EXPECT_EQ(e.i, c.i);
        EXPECT_EQ(e.j, c.j);
    }
}

// The whole part is the node, the first two decimals are the direction and the next two the type:
// 12.0201 splits into 12, 02 and 01. Missing decimals count as zero, so 7.03 has type 0.
TEST(StressPlotModel, SupportCodeParts) {
    struct Case {
        double code;
        double node;
        int direction, type;
    } cases[] = {
        {12.0201, 12, 2, 1}, {7.03, 7, 3, 0}, {1.0100, 1, 1, 0}, {5.0202, 5, 2, 2}, {950.0302, 950, 3, 2},
        {4.0, 4, 0, 0},      {4.04, 4, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const SupportParts p = supportParts(c.code);
        EXPECT_EQ(p.node, c.node);
        EXPECT_EQ(p.direction, c.direction);
        EXPECT_EQ(p.type, c.type);
    }
    // An infinite code has no whole part that fits an integer, so it must end in an error instead
    // of arbitrary parts.
    EXPECT_THROW(supportParts(std::numeric_limits<double>::infinity()), molva::text::RangeError);
}

// A stress has to exceed a threshold to reach its colour, and the sign is ignored: 170.001 is red,
// 170 is yellow, and -100 is still bright green.
TEST(StressPlotModel, MemberColourByLargestEndStress) {
    struct Case {
        std::array<double, 4> stresses;
        std::uint32_t colour;
    } cases[] = {
        {{170.001, 0, 0, 0}, kRed},
        {{170, 0, 0, 0}, kYellow},  // at the red threshold: the next colour down
        {{0, -100.5, 0, 0}, kYellow},
        {{0, 0, 100, 0}, kBrightGreen},
        {{0, 0, 0, -100}, kBrightGreen},
        {{10, -150, 20, 30}, kYellow},  // all four flanges count
        {{0, 0, 0, -170.5}, kRed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(memberColour(largestMagnitude(c.stresses), 170.0f, 100.0f), c.colour)
            << c.stresses[0] << " " << c.stresses[1] << " " << c.stresses[2] << " " << c.stresses[3];
    }
    EXPECT_EQ(largestMagnitude({10, -150, 20, 30}), 150);
    // Thresholds are single precision: 100.1 stands for 100.09999847...
    EXPECT_EQ(memberColour(100.1, 170.0f, 100.1f), kYellow);
}

// An element replaces an extreme only when its value is strictly beyond it. Elements 3 and 4 share
// 5.571 and -4.457, and element 3, taken first, stays the owner of both.
TEST(StressPlotModel, StageExtremesKeepTheFirstOfEqualValues) {
    StageExtremes x;
    x.take(3, {0.0, 0.0, 5.571, -4.457});
    x.take(4, {5.571, -4.457, 3.714, -2.971});
    EXPECT_EQ(x.maximum, 5.571);
    EXPECT_EQ(x.maximumElement, 3);
    EXPECT_EQ(x.minimum, -4.457);
    EXPECT_EQ(x.minimumElement, 3);

    StageExtremes low;
    // The search for the maximum starts at -200000. A stress equal to that does not replace it, so
    // no element is recorded, while -300000 does become the minimum.
    low.take(1, {-200000, -300000, -200000, -250000});
    EXPECT_EQ(low.maximum, -200000);
    EXPECT_EQ(low.maximumElement, std::nullopt);
    EXPECT_EQ(low.minimumElement, 1);
    StageExtremes high;
    // The mirror case: the minimum starts at 200000, and no stress here is below it.
    high.take(1, {200000, 250000, 200000, 300000});
    EXPECT_EQ(high.minimum, 200000);
    EXPECT_EQ(high.minimumElement, std::nullopt);
}

TEST(StressPlotModel, Texts) {
    // printNumber keeps a place for the sign, adds a blank at the end and drops the zero before
    // the point. plainText has neither blank and keeps that zero.
    EXPECT_EQ(printNumber(12), " 12 ");
    EXPECT_EQ(printNumber(-3.5), "-3.5 ");
    EXPECT_EQ(printNumber(0.5), " .5 ");
    EXPECT_EQ(plainText(-12.30), "-12.3");
    EXPECT_EQ(plainText(0), "0");
    EXPECT_EQ(plainText(0.5), "0.5");
    EXPECT_EQ(elementLabel(12), "(12)");
    EXPECT_EQ(nodePairText(1, 2), "0.001002");
    EXPECT_EQ(nodePairText(12, 40), "0.012040");
    EXPECT_EQ(nodePairText(0, 0), "0.000000");
    EXPECT_EQ(supportCodeText(12.0201), "12.0201");
    EXPECT_EQ(supportCodeText(0), ".0000");
    // The code in a list item is rounded to four decimals and loses its trailing zeros, so
    // 3.01000001 shows as 3.01. supportCodeText keeps all four decimals.
    EXPECT_EQ(supportItemText(1, 12.0201), " 1- 12.0201");
    EXPECT_EQ(supportItemText(3, 7.0300), " 3- 7.03");
    EXPECT_EQ(supportItemText(12, 3.01000001), " 12- 3.01");
    EXPECT_EQ(stageCaption(1), "工况 1");
}

// This reads back the row number that supportItemText puts before the dash. Text without digits
// there gives no row, so a caller must handle the empty result.
TEST(StressPlotModel, SupportRowOfAListItem) {
    EXPECT_EQ(supportRowOfItem(" 7- 12.0201"), 7);
    EXPECT_EQ(supportRowOfItem(" 12- 3.01"), 12);
    EXPECT_EQ(supportRowOfItem(" 123- 3.01"), 123);
    EXPECT_EQ(supportRowOfItem(" 1000- 3.01"), 1000);  // the last row of the table
    EXPECT_EQ(supportRowOfItem("abc"), std::nullopt);
    EXPECT_EQ(supportRowOfItem(" - 3"), std::nullopt);
}

TEST(StressPlotModel, TypedNumbers) {
    EXPECT_EQ(wholeValue("7.5"), 8);
    EXPECT_EQ(wholeValue("6.5"), 6);  // halves to even
    EXPECT_EQ(wholeValue(" 12"), 12);
    EXPECT_EQ(wholeValue("abc"), std::nullopt);
    EXPECT_EQ(wholeValue(""), std::nullopt);
    // The result has to fit a signed 16-bit integer, whose largest value is 32767.
    EXPECT_EQ(wholeValue("40000"), std::nullopt);
    EXPECT_EQ(singleValue("170"), 170.0f);
    EXPECT_EQ(singleValue("-"), std::nullopt);
    // Single precision ends near 3.4e38, so this number gives no value instead of infinity.
    EXPECT_EQ(singleValue("1e39"), std::nullopt);
}

TEST(StressPlotModel, SlotIndexChecksTheTable) {
    EXPECT_EQ(slotIndex(1000, kNodeSlots), 1000);
    // A fractional index is accepted and brought to a whole slot; only the range is checked, and
    // going outside it throws.
    EXPECT_EQ(slotIndex(2.5, kNodeSlots), 2);
    EXPECT_THROW(slotIndex(1001, kNodeSlots), std::out_of_range);
    EXPECT_THROW(slotIndex(-1, kNodeSlots), std::out_of_range);
}

// Slot 0 lies outside the reset and keeps its 9. The other slots include the last ones, 5000 for
// elements and 1000 for supports, which a loop ending one short would leave filled.
TEST(StressPlotModel, RestartResetsTheStageTablesFromSlotOne) {
    StressPlotState s;
    s.stageElements[0] = 9;
    s.stageElements[5000] = 1;
    s.stageStresses[7][2] = 3;
    s.stageForces[7][5] = 4;
    s.stageSupports[1000][1] = 5;
    s.resetStageTables();
    EXPECT_EQ(s.stageElements[0], 9);
    EXPECT_EQ(s.stageElements[5000], 0);
    EXPECT_EQ(s.stageStresses[7][2], 0);
    EXPECT_EQ(s.stageForces[7][5], 0);
    EXPECT_EQ(s.stageSupports[1000][1], 0);
}

TEST(StressPlotModel, StageColourKeepsToTwentyFourBits) {
    StressPlotState s;
    // The LL suffix makes the product 64 bits wide. The running colour may grow past 16777215, and
    // only stageRgb() cuts it: 16781000 leaves 3784.
    s.stageColour = kFirstStageColour + kStageColourStep * 987LL;
    EXPECT_EQ(s.stageRgb(), static_cast<std::uint32_t>(16781000 & 0xFFFFFF));
}

}  // namespace
