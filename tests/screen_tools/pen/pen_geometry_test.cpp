// The pen's arithmetic: arrow heads, the dragged ellipse, the hover zone, width and rounding.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "platform/text/errors.h"
#include "screen_tools/pen/pen_geometry.h"

namespace molva::screen_pen {
namespace {

// Each expected segment runs from the barb's free end to the tip. The tip is the release point in
// one pair and the press point in the other.
struct HeadCase {
    const char* name;
    double x, y;                        // release, from the press point (3000, 2000)
    Segment release[2], press[2];
};

// A quarter-shaft barb 25 degrees either side of the shaft, offsets rounded to whole twips:
//   horizontal, L/4 = 375:  375 cos 25° = 339.87, 375 sin 25° = 158.48
//   vertical,   L/4 = 300:  a = 90, 300 cos 65° = 126.79, 300 sin 65° = 271.89
//   3-4-5,      L/4 = 375:  a = atan(4/3) = 53.13°, 375 cos 28.13° = 330.70, 375 sin 28.13° = 176.80,
//                           375 cos 78.13° = 77.13, 375 sin 78.13° = 366.98
const HeadCase kHeads[] = {
    {"right", 4500, 2000,
     {{{4160, 2158}, {4500, 2000}}, {{4160, 1842}, {4500, 2000}}},
     {{{3340, 1842}, {3000, 2000}}, {{3340, 2158}, {3000, 2000}}}},
    {"left", 1500, 2000,
     {{{1840, 2158}, {1500, 2000}}, {{1840, 1842}, {1500, 2000}}},
     {{{2660, 1842}, {3000, 2000}}, {{2660, 2158}, {3000, 2000}}}},
    {"down", 3000, 3200,
     {{{2873, 2928}, {3000, 3200}}, {{3127, 2928}, {3000, 3200}}},
     {{{3127, 2272}, {3000, 2000}}, {{2873, 2272}, {3000, 2000}}}},
    {"up", 3000, 800,
     {{{2873, 1072}, {3000, 800}}, {{3127, 1072}, {3000, 800}}},
     {{{3127, 1728}, {3000, 2000}}, {{2873, 1728}, {3000, 2000}}}},
    {"down right (Q1)", 3900, 3200,
     {{{3569, 3023}, {3900, 3200}}, {{3823, 2833}, {3900, 3200}}},
     {{{3331, 2177}, {3000, 2000}}, {{3077, 2367}, {3000, 2000}}}},
    {"down left (Q2)", 2100, 3200,
     {{{2431, 3023}, {2100, 3200}}, {{2177, 2833}, {2100, 3200}}},
     {{{2669, 2177}, {3000, 2000}}, {{2923, 2367}, {3000, 2000}}}},
    {"up left (Q3)", 2100, 800,
     {{{2431, 977}, {2100, 800}}, {{2177, 1167}, {2100, 800}}},
     {{{2669, 1823}, {3000, 2000}}, {{2923, 1633}, {3000, 2000}}}},
    {"no movement", 3000, 2000,
     {{{3000, 2000}, {3000, 2000}}, {{3000, 2000}, {3000, 2000}}},
     {{{3000, 2000}, {3000, 2000}}, {{3000, 2000}, {3000, 2000}}}},
};

// Barbs are compared by index, so their order is part of the expectation. A press barb has the
// offset of the release barb with both signs turned: for "right", (-340, +158) from the release
// point becomes (+340, -158) from the press point.
TEST(ArrowHead, BarbsLeanBackAlongTheShaftInEveryDirection) {
    for (const HeadCase& c : kHeads) {
        SCOPED_TRACE(c.name);
        const auto release = arrowHead(3000, 2000, c.x, c.y, HeadAt::Release);
        const auto press = arrowHead(3000, 2000, c.x, c.y, HeadAt::Press);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(release[i], c.release[i]) << "release barb " << i;
            EXPECT_EQ(press[i], c.press[i]) << "press barb " << i;
        }
    }
}

// The offset is rounded but the tip is not: a shaft of 1500.4 gives 375.1 cos 25° = 339.96,
// rounded to 340, and the barb starts at 4500.4 - 340 = 4160.4.
TEST(ArrowHead, ReleasePositionIsNotRounded) {
    const auto head = arrowHead(3000, 2000, 4500.4, 2000, HeadAt::Release);
    EXPECT_DOUBLE_EQ(head[0].to.x, 4500.4);
    EXPECT_DOUBLE_EQ(head[0].from.x, 4500.4 - 340);
}

// Both distances get 0.01 added before the division, which keeps a purely vertical drag from
// dividing by zero. From (1000, 1000) to (400, 1300) the aspect is (300 + 0.01) / (-600 + 0.01),
// while the radius is the plain |-600| = 600.
TEST(EllipseFor, RadiusIsTheHorizontalDistanceAndAspectTheSignedRatio) {
    struct Case {
        double u, v, radius, aspect;
    } cases[] = {
        {1600, 1300, 600, 300.01 / 600.01},   // wider than tall
        {1300, 1600, 300, 600.01 / 300.01},   // taller than wide
        {400, 1300, 600, 300.01 / -599.99},   // to the left: negative aspect
        {1000, 1600, 0, 600.01 / 0.01},       // purely vertical: radius 0
        {1600, 1000, 600, 0.01 / 600.01},     // purely horizontal
        {1000, 1000, 0, 1},                   // no movement
    };
    for (const Case& c : cases) {
        const EllipseArgs e = ellipseFor(1000, 1000, c.u, c.v);
        EXPECT_DOUBLE_EQ(e.radius, c.radius) << c.u << "," << c.v;
        EXPECT_DOUBLE_EQ(e.aspect, c.aspect) << c.u << "," << c.v;
    }
}

TEST(EllipseFor, ZeroDivisorIsRefused) {
    // A release 0.01 to the left cancels the added 0.01 exactly. The press is at x = 0 because a
    // subtraction such as 999.99 - 1000 could leave a rounding remainder instead of zero.
    EXPECT_THROW(ellipseFor(0, 1000, -0.01, 1200), std::domain_error);
}

// Each edge is tried on the limit and one twip inside it. The far limits include the palette's
// size: 10000 + 1425 + 100 = 11525 and 8000 + 2160 + 100 = 10260.
TEST(HoverZone, StrictlyInsideThePaletteWidenedByOneHundredTwips) {
    // Palette at (10000, 8000), 1425 x 2160 twips: the zone is 9900 < x < 11525, 7900 < y < 10260.
    struct Case {
        float x, y;
        bool inside;
    } cases[] = {
        {9900, 9000, false}, {9901, 9000, true},   {11524, 9000, true}, {11525, 9000, false},
        {10500, 7900, false}, {10500, 7901, true}, {10500, 10259, true}, {10500, 10260, false},
        {10500, 9000, true},  {0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(insideHoverZone(c.x, c.y, 10000, 8000, 1425, 2160), c.inside) << c.x << "," << c.y;
}

// The buttons add up as bits: 3 is buttons 1 and 2 held together, which counts as no stroke, just
// like 0 and 4.
TEST(HoverZone, OnlyStrokesWithOneMainButtonSkipTheRule) {
    EXPECT_TRUE(hoverRuleApplies(0));
    EXPECT_FALSE(hoverRuleApplies(1));
    EXPECT_FALSE(hoverRuleApplies(2));
    EXPECT_TRUE(hoverRuleApplies(3));
    EXPECT_TRUE(hoverRuleApplies(4));
}

// The text must be digits alone, so even a leading space is refused. 40000 is a whole number but
// too large, as it would be for a signed 16-bit value.
TEST(PenWidth, WholeNumbersOnly) {
    EXPECT_EQ(penWidthFromText("3"), 3);
    EXPECT_EQ(penWidthFromText("20"), 20);
    for (const char* bad : {"", "0", "-2", "3.5", " 3", "x", "40000"})
        EXPECT_THROW(penWidthFromText(bad), std::invalid_argument) << '"' << bad << '"';
}

// 1012.5 goes down and 1013.5 goes up, both to an even number. 3e9 exceeds the signed 32-bit
// maximum of 2147483647, and NaN has no whole number at all, so both throw.
TEST(WholeTwip, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(wholeTwip(1012.5), 1012);
    EXPECT_EQ(wholeTwip(1013.5), 1014);
    EXPECT_EQ(wholeTwip(-7.5), -8);
    EXPECT_EQ(wholeTwip(44.49), 44);
    EXPECT_THROW(wholeTwip(3e9), text::RangeError);
    EXPECT_THROW(wholeTwip(std::numeric_limits<double>::quiet_NaN()), text::RangeError);
}

// Each byte becomes 255 minus itself: 0x12 turns into 0xED, 0x34 into 0xCB, 0x56 into 0xA9. Doing
// it twice restores the colour.
TEST(PreviewColour, InvertsRedGreenAndBlue) {
    EXPECT_EQ(previewColour(0x0000FFu), 0xFFFF00u);
    EXPECT_EQ(previewColour(0x123456u), 0xEDCBA9u);
    EXPECT_EQ(previewColour(previewColour(0x808080u)), 0x808080u);
}

}  // namespace
}  // namespace molva::screen_pen
