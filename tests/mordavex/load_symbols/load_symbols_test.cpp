/*
 * Draws load records into a picture box and compares the resulting lines, texts and arcs with
 * hand-computed positions. The LoadSymbols fixture holds the node coordinates, element keys,
 * displacements and load tables; a test fills them, builds a context and passes it with a row
 * number to a Draw function. Figures add up over calls, so tests that draw twice find the second
 * symbol behind the first. Derived fixtures set up a member or node whose place on the picture
 * gives round numbers. The last test covers the bounds of the load table itself.
 */
#include "mordavex/load_symbols/load_symbols.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "common/codes/codes.h"
#include "tests/support/gtest_support.h"
#include "platform/ui/surface/picture_box.h"
#include "tests/mordavex/load_symbols/figures.h"

namespace molva::mordavex::load_symbols {
namespace {

using test::expectFigures;
using test::Fig;
using test::figures;

class LoadSymbols : public ::testing::Test {
protected:
    // Nodes and elements are numbered from 1 and used directly as indexes, hence the extra place
    // at 0. Entries not set stay 0, which for a key means that the element is not there.
    LoadSymbols() : X(kMaxNodes + 1), Y(kMaxNodes + 1), keys(kMaxElements + 1) {
        ui::testing::ensureApplication();
        picture = std::make_unique<ui::PictureBox>();
        picture->setBounds(0, 0, 15000, 15000);
        picture->setForeColor(ui::draw::rgb(255, 0, 0));
        picture->setDrawWidth(1);
    }

    // Element e between nodes i and j (cross-section 1).
    void member(int e, int i, int j) { keys[e] = codes::elementKey(i, j, 1); }
    void node(int n, double x, double y) {
        X[n] = x;
        Y[n] = y;
    }

    // Picture points come out as x0 + s * X and y0 + s * Y plus f times the displacement in cm, so
    // 2 cm with f = 100 is 200 twips; y grows downwards. k sets the size of the symbols, apart
    // from a few fixed text offsets. Call displaced() first, as dx, dy and f are taken here.
    LoadSymbolContext context(double x0, double y0, double s, double k = 10) {
        LoadSymbolContext c;
        c.picture = picture.get();
        c.loads = &loads;
        c.nodeX = X;
        c.nodeY = Y;
        c.elementKeys = keys;
        c.transform = {x0, y0, s};
        c.k = k;
        c.nodeDx = dx;  // empty: nodes as built
        c.nodeDy = dy;
        c.f = f;
        return c;
    }

    // Moves node n alone: both vectors are refilled with zeros, so an earlier call is undone. ddx
    // and ddy are in cm.
    void displaced(int n, double ddx, double ddy, double factor) {
        dx.assign(kMaxNodes + 1, 0.0);
        dy.assign(kMaxNodes + 1, 0.0);
        dx[n] = ddx;
        dy[n] = ddy;
        f = factor;
    }

    // values[0] goes to column 1, the element or node number in the tables used here. count grows
    // to the highest row written and does not shrink.
    static void record(LoadTable& table, int row, std::vector<double> values) {
        for (std::size_t c = 0; c < values.size(); ++c) table.set(row, static_cast<int>(c) + 1, values[c]);
        table.count = static_cast<std::int16_t>(std::max<int>(table.count, row));
    }

    std::unique_ptr<ui::PictureBox> picture;
    StageLoadTables loads;
    std::vector<double> X, Y, keys, dx, dy;
    double f = 0;
};

// ---------------------------------------------------------------- cable tension

// Member from (0, 0) to (10000, 0) on the picture: s = 1000, origin 0, k = 10.
class CableTension : public LoadSymbols {
protected:
    CableTension() {
        node(1, 0, 0);
        node(2, 10, 0);
        member(1, 1, 2);
        member(2, 2, 1);  // the same member entered from J to I
    }
};

TEST_F(CableTension, PositiveTensionArrowsPointInwardsToTheLabel) {
    // The symbol stands at mid-member, 60k = 600 twips to the side. Both shafts run 75k = 750 out
    // from there; a barb is 400 long at 30 degrees, giving 346.4 along and 200 across. For a
    // tension above zero both heads have their tip in the middle.
    record(loads.cableTension, 1, {1, 1500});
    DrawCableTension(context(0, 0, 1000), 1);
    expectFigures(figures(*picture), {
                                         Fig::label(5000, -600, "1500C"),
                                         Fig::line(5000, -600, 5750, -600),
                                         Fig::line(5000, -600, 4653.6, -800),
                                         Fig::line(5000, -600, 4653.6, -400),
                                         Fig::line(5000, -600, 4250, -600),
                                         Fig::line(5000, -600, 5346.4, -400),
                                         Fig::line(5000, -600, 5346.4, -800),
                                     });
}

TEST_F(CableTension, NegativeTensionArrowsPointOutwards) {
    // A negative value keeps the shafts and moves the tips to their outer ends: 5750 - 346.4 =
    // 5403.6.
    record(loads.cableTension, 1, {1, -300});
    DrawCableTension(context(0, 0, 1000), 1);
    expectFigures(figures(*picture), {
                                         Fig::label(5000, -600, "-300C"),
                                         Fig::line(5000, -600, 5750, -600),
                                         Fig::line(5750, -600, 5403.6, -800),
                                         Fig::line(5750, -600, 5403.6, -400),
                                         Fig::line(5000, -600, 4250, -600),
                                         Fig::line(4250, -600, 4596.4, -400),
                                         Fig::line(4250, -600, 4596.4, -800),
                                     });
}

TEST_F(CableTension, DrawsInTheCallersPenAndLeavesItAsItWas) {
    record(loads.cableTension, 1, {1, 1500});
    picture->setForeColor(33023);
    picture->setDrawWidth(1);
    DrawCableTension(context(0, 0, 1000), 1);
    for (const Fig& fig : figures(*picture)) {
        EXPECT_EQ(fig.colour, 33023u) << test::describe(fig);
        if (fig.kind == 'L') {
            EXPECT_EQ(fig.width, 1);
        }
    }
    EXPECT_EQ(picture->foreColor(), 33023u);
    EXPECT_EQ(picture->drawWidth(), 1);
}

TEST_F(CableTension, MemberEnteredFromJToILiesBelowWithRaisedLabel) {
    record(loads.cableTension, 1, {2, 1500});
    DrawCableTension(context(0, 0, 1000), 1);
    const auto figs = figures(*picture);
    ASSERT_EQ(figs.size(), 7u);
    expectFigures({figs[0], figs[1]}, {Fig::label(5000, 420, "1500C"), Fig::line(5000, 600, 4250, 600)});
}

TEST_F(CableTension, VerticalMembersPutTheSymbolLeftOrRight) {
    node(3, 0, 10);  // below node 1 on the screen
    member(3, 3, 1); // I below J: left, not raised
    member(4, 1, 3); // I above J: right, raised
    // Member 3 runs up the screen and gets x = 1000 - 600; member 4 runs down and gets 1000 + 600,
    // with its label at 5000 - 180.
    record(loads.cableTension, 1, {3, 10});
    record(loads.cableTension, 2, {4, 10});
    DrawCableTension(context(1000, 0, 1000), 1);
    DrawCableTension(context(1000, 0, 1000), 2);
    const auto figs = figures(*picture);
    ASSERT_EQ(figs.size(), 14u);
    expectFigures({figs[0], figs[7]}, {Fig::label(400, 5000, "10C"), Fig::label(1600, 4820, "10C")});
}

TEST_F(CableTension, CoincidentEndsGiveAHorizontalSymbolAbove) {
    // Node 5 repeats node 2, so the member has no direction of its own; the symbol falls back on
    // that of a member running right, centred at x = 10000.
    node(5, 10, 0);
    member(5, 2, 5);
    record(loads.cableTension, 1, {5, 1});
    DrawCableTension(context(0, 0, 1000), 1);
    const auto figs = figures(*picture);
    ASSERT_EQ(figs.size(), 7u);
    expectFigures({figs[0], figs[1]}, {Fig::label(10000, -600, "1C"), Fig::line(10000, -600, 10750, -600)});
}

TEST_F(CableTension, ZeroTensionDrawsNothingAndKeepsThePosition) {
    record(loads.cableTension, 1, {1, 0});
    // Distinct values make a moved pen position show: a record that draws nothing must also leave
    // CurrentX and CurrentY alone.
    picture->setCurrentX(123);
    picture->setCurrentY(456);
    DrawCableTension(context(0, 0, 1000), 1);
    EXPECT_TRUE(picture->displayList().empty());
    EXPECT_EQ(picture->currentX(), 123);
    EXPECT_EQ(picture->currentY(), 456);
}

TEST_F(CableTension, FollowsTheDisplacedChord) {
    displaced(2, 0, 50, 10);  // J 50 cm down, f = 10: J at (10000, 500)
    record(loads.cableTension, 1, {1, 1500});
    DrawCableTension(context(0, 0, 1000), 1);
    const auto figs = figures(*picture);
    ASSERT_EQ(figs.size(), 7u);
    EXPECT_EQ(figs[0].text, "1500C");
    // The chord runs from (0, 0) to (10000, 500), middle (5000, 250), length 10012.5. Moving 600
    // square to it gives 5000 + 600 * 500 / 10012.5 = 5030 and 250 - 600 * 10000 / 10012.5 =
    // -349.3; the label is lifted 180 more, as J lies lower than I.
    EXPECT_NEAR(figs[0].x1, 5030.0, 0.05);
    EXPECT_NEAR(figs[0].y1, -529.3, 0.05);
    EXPECT_NEAR(figs[1].x1, 5030.0, 0.05);
    EXPECT_NEAR(figs[1].y1, -349.3, 0.05);
}

TEST_F(CableTension, DoublingTheScaleDoublesTheSymbolButNotTheRaise) {
    record(loads.cableTension, 1, {2, 1500});
    // k = 20 doubles the offset to 1200 and the shaft to 1500, while the lift of the label stays
    // 180: 1200 - 180 = 1020.
    DrawCableTension(context(0, 0, 1000, 20), 1);
    const auto figs = figures(*picture);
    ASSERT_EQ(figs.size(), 7u);
    expectFigures({figs[0], figs[1], figs[2]}, {Fig::label(5000, 1020, "1500C"), Fig::line(5000, 1200, 3500, 1200),
                                                Fig::line(5000, 1200, 5692.8, 1600)});
}

TEST_F(CableTension, KeyDigitsGiveTheEndNodes) {
    node(12, 0, 0);
    node(34, 10, 0);
    // Three decimals per node: 012 is node 12, 034 is node 34, and the last three, 005, hold the
    // cross-section.
    keys[7] = 0.012034005;
    record(loads.cableTension, 1, {7, 1500});
    DrawCableTension(context(0, 0, 1000), 1);
    const auto figs = figures(*picture);
    ASSERT_EQ(figs.size(), 7u);
    expectFigures({figs[0]}, {Fig::label(5000, -600, "1500C")});
}

// Records naming what the tables cannot hold draw nothing and never reach the caller.
TEST_F(CableTension, OutOfTableRecordsDrawNothing) {
    record(loads.cableTension, 1, {6000, 10});   // element beyond 5000
    record(loads.cableTension, 2, {8, 10});      // element without a key
    record(loads.cableTension, 3, {-1, 10});
    keys[10] = 1.5;                              // node 1500 beyond the node tables
    record(loads.cableTension, 4, {10, 10});
    // Besides the four records above, row numbers outside the table (3001, -1) and the unfilled
    // row 0 have to pass without an exception.
    for (int r : {1, 2, 3, 4, 3001, -1, 0}) DrawCableTension(context(0, 0, 1000), r);
    EXPECT_TRUE(picture->displayList().empty());
}

TEST_F(CableTension, PointsBeyondThePicturesRangeAreSkippedOneByOne) {
    record(loads.cableTension, 1, {1, 1500});
    DrawCableTension(context(0, 0, 1e30), 1);  // every point out of range: nothing, no throw
    EXPECT_TRUE(picture->displayList().empty());
}

// ---------------------------------------------------------------- temperature load

class TemperatureLoad : public CableTension {};

TEST_F(TemperatureLoad, TopAndBottomFlangesOnEitherSide) {
    // Column 2 is the top flange, drawn on the upper side of this member, and column 3 the bottom
    // flange, opposite it. The arrows work the other way round from cable tension: a positive
    // value points outwards, a negative one to the middle.
    record(loads.temperature, 1, {1, 20, -10});
    DrawTemperatureLoad(context(0, 0, 1000), 1);
    expectFigures(figures(*picture), {
                                         Fig::label(5000, -600, "20T"),
                                         Fig::line(5000, -600, 5750, -600),
                                         Fig::line(5750, -600, 5403.6, -800),
                                         Fig::line(5750, -600, 5403.6, -400),
                                         Fig::line(5000, -600, 4250, -600),
                                         Fig::line(4250, -600, 4596.4, -400),
                                         Fig::line(4250, -600, 4596.4, -800),
                                         Fig::label(5000, 600, "-10T"),
                                         Fig::line(5000, 600, 5750, 600),
                                         Fig::line(5000, 600, 4653.6, 400),
                                         Fig::line(5000, 600, 4653.6, 800),
                                         Fig::line(5000, 600, 4250, 600),
                                         Fig::line(5000, 600, 5346.4, 800),
                                         Fig::line(5000, 600, 5346.4, 400),
                                     });
}

TEST_F(TemperatureLoad, ReversedMemberSwapsTheSidesAndRaisesBothTexts) {
    // Element 2 runs leftwards, so its top flange lies below on the picture. Both labels are
    // lifted 180: 600 - 180 = 420 and -600 - 180 = -780.
    record(loads.temperature, 1, {2, 20, -7.5});
    DrawTemperatureLoad(context(0, 0, 1000), 1);
    const auto figs = figures(*picture);
    ASSERT_EQ(figs.size(), 14u);
    expectFigures({figs[0], figs[7]}, {Fig::label(5000, 420, "20T"), Fig::label(5000, -780, "-7.5T")});
}

TEST_F(TemperatureLoad, ZeroFlangesDrawNothing) {
    record(loads.temperature, 1, {1, 0, 0});
    // A zero flange is skipped on its own: the 5 of the bottom flange is still drawn, as 7
    // figures.
    record(loads.temperature, 2, {1, 0, 5});
    DrawTemperatureLoad(context(0, 0, 1000), 1);
    EXPECT_TRUE(picture->displayList().empty());
    DrawTemperatureLoad(context(0, 0, 1000), 2);
    const auto figs = figures(*picture);
    ASSERT_EQ(figs.size(), 7u);
    expectFigures({figs[0]}, {Fig::label(5000, 600, "5T")});
}

// ---------------------------------------------------------------- distributed load

// A horizontal member from node 1 (0, 0) to node 2 (10, 0): drawn from (500, 500) to (1500, 500)
// with s = 100, k = 10 (u = 150); the stretch a1 = 2 to a2 = 7 lies from (700, 500) to (1200, 500)
// and its fifth points at x = 800, 900, 1000, 1100.
class DistributedLoad : public LoadSymbols {
protected:
    DistributedLoad() {
        node(1, 0, 0);
        node(2, 10, 0);
        member(1, 1, 2);
    }
    void draw(double qx1, double qx2, double qy1, double qy2) {
        record(loads.distributed, 1, {1, 2, 7, qx1, qx2, qy1, qy2});
        DrawDistributedLoad(context(500, 500, 100), 1);
    }
    // Arrows of the rows with their head at (x, y), direction d, shaft length len.
    static std::vector<Fig> hArrow(double x, double y, double d, double len) {
        // Shaft first, then the two barbs, in the order of the symbol. The barbs reach 40 back and
        // 20 aside whatever the shaft length, so even a shaft of 30 has a full head.
        return {Fig::line(x - d * len, y, x, y), Fig::line(x - d * 40, y - 20, x, y), Fig::line(x - d * 40, y + 20, x, y)};
    }
    static std::vector<Fig> vArrow(double x, double y, double d, double len) {
        return {Fig::line(x, y - d * len, x, y), Fig::line(x - 20, y - d * 40, x, y), Fig::line(x + 20, y - d * 40, x, y)};
    }
    static void add(std::vector<Fig>& to, const std::vector<Fig>& more) { to.insert(to.end(), more.begin(), more.end()); }
};

TEST_F(DistributedLoad, TriangleRisingToTheEnd) {
    // With one end at zero the other gets the full u = 150, whatever its value, and the zero end
    // gets neither arrow nor label. The line joins the tails, 700 and 1200 - 150 = 1050; the
    // shafts between grow by 150 / 5 = 30.
    draw(0, 12, 0, 0);
    std::vector<Fig> e;
    add(e, hArrow(1200, 500, 1, 150));
    e.push_back(Fig::line(700, 500, 1050, 500));
    for (int i = 1; i <= 4; ++i) add(e, hArrow(700 + 100 * i, 500, 1, 30 * i));
    e.push_back(Fig::label(1050, 500, "12"));
    expectFigures(figures(*picture), e, 0.01);
}

TEST_F(DistributedLoad, SameSignRatioIsLimitedToTwo) {
    // With equal signs the start has u = 150 and the end 150 times the ratio, held at 2. 50 / 10 =
    // 5 therefore gives 300, with the tail at 1200 - 300 = 900, and the steps between are (300 -
    // 150) / 5 = 30.
    draw(10, 50, 0, 0);
    std::vector<Fig> e;
    add(e, hArrow(700, 500, 1, 150));
    add(e, hArrow(1200, 500, 1, 300));
    e.push_back(Fig::line(550, 500, 900, 500));
    for (int i = 1; i <= 4; ++i) add(e, hArrow(700 + 100 * i, 500, 1, 150 + 30 * i));
    e.push_back(Fig::label(550, 500, "10"));
    e.push_back(Fig::label(900, 500, "50"));
    expectFigures(figures(*picture), e, 0.01);
}

TEST_F(DistributedLoad, SameSignRatioIsLimitedToOneHalf) {
    // 2 / 10 = 0.2 is raised to 0.5, so the end shaft is 75 long and its tail stands at 1200 - 75
    // = 1125.
    draw(10, 2, 0, 0);
    const auto figs = figures(*picture);
    // Start arrow, end arrow, joining line, four arrows between and two labels: hence index 3 for
    // the end shaft and 6 for the line.
    ASSERT_EQ(figs.size(), 3u + 3u + 1u + 12u + 2u);
    expectFigures({figs[3], figs[6], figs.back()},
                  {Fig::line(1125, 500, 1200, 500), Fig::line(550, 500, 1125, 500), Fig::label(1125, 500, "2")}, 0.01);
}

TEST_F(DistributedLoad, OppositeSignsTurnAtMidStretch) {
    // Opposite signs give both ends 150 regardless of the values. Going from 150 to -150 in fifths
    // leaves 90, 30, -30 and -90, so the arrows turn round between the second and third.
    draw(10, -40, 0, 0);
    std::vector<Fig> e;
    add(e, hArrow(700, 500, 1, 150));
    add(e, hArrow(1200, 500, -1, 150));
    e.push_back(Fig::line(550, 500, 1350, 500));
    add(e, hArrow(800, 500, 1, 90));
    add(e, hArrow(900, 500, 1, 30));
    add(e, hArrow(1000, 500, -1, 30));
    add(e, hArrow(1100, 500, -1, 90));
    e.push_back(Fig::label(550, 500, "10"));
    e.push_back(Fig::label(1350, 500, "-40"));
    expectFigures(figures(*picture), e, 0.01);
}

TEST_F(DistributedLoad, VerticalTriangleFallingFromTheStart) {
    // A positive vertical intensity points down and stands above the member, its tail at 500 - 150
    // = 350. Lengths fall from the loaded start: 120, 90, 60, 30.
    draw(0, 0, 12, 0);
    std::vector<Fig> e;
    add(e, vArrow(700, 500, 1, 150));
    e.push_back(Fig::line(700, 350, 1200, 500));
    for (int i = 1; i <= 4; ++i) add(e, vArrow(700 + 100 * i, 500, 1, 30 * (5 - i)));
    e.push_back(Fig::label(700, 350, "12"));
    expectFigures(figures(*picture), e, 0.01);
}

TEST_F(DistributedLoad, VerticalTriangleRisingToTheEnd) {
    draw(0, 0, 0, 8);
    std::vector<Fig> e;
    add(e, vArrow(1200, 500, 1, 150));
    e.push_back(Fig::line(700, 500, 1200, 350));
    for (int i = 1; i <= 4; ++i) add(e, vArrow(700 + 100 * i, 500, 1, 30 * i));
    e.push_back(Fig::label(1200, 350, "8"));
    expectFigures(figures(*picture), e, 0.01);
}

TEST_F(DistributedLoad, NegativeVerticalRowPointsUpFromBelow) {
    // Below zero the row hangs under the member with the heads on it. The ratio 3 is held at 2, so
    // the tails drop from 500 + 150 to 500 + 300.
    draw(0, 0, -10, -30);
    std::vector<Fig> e;
    add(e, vArrow(700, 500, -1, 150));
    add(e, vArrow(1200, 500, -1, 300));
    e.push_back(Fig::line(700, 650, 1200, 800));
    for (int i = 1; i <= 4; ++i) add(e, vArrow(700 + 100 * i, 500, -1, 150 + 30 * i));
    e.push_back(Fig::label(700, 650, "-10"));
    e.push_back(Fig::label(1200, 800, "-30"));
    expectFigures(figures(*picture), e, 0.01);
}

TEST_F(DistributedLoad, VerticalOppositeSignsCrossTheMember) {
    // The line of tails runs from 350 above to 650 below and cuts the member at mid-stretch, x =
    // 950, where the arrows change side.
    draw(0, 0, 20, -5);
    std::vector<Fig> e;
    add(e, vArrow(700, 500, 1, 150));
    add(e, vArrow(1200, 500, -1, 150));
    e.push_back(Fig::line(700, 350, 1200, 650));
    add(e, vArrow(800, 500, 1, 90));
    add(e, vArrow(900, 500, 1, 30));
    add(e, vArrow(1000, 500, -1, 30));
    add(e, vArrow(1100, 500, -1, 90));
    e.push_back(Fig::label(700, 350, "20"));
    e.push_back(Fig::label(1200, 650, "-5"));
    expectFigures(figures(*picture), e, 0.01);
}

TEST_F(DistributedLoad, BothRowsHorizontalFirst) {
    draw(0, 12, 0, 8);
    const auto figs = figures(*picture);
    // Each row makes 17 figures, so index 16 is the last of the horizontal row and 17 the first of
    // the vertical one.
    ASSERT_EQ(figs.size(), 2u * (3 + 1 + 12 + 1));
    expectFigures({figs[16], figs[17], figs.back()},
                  {Fig::label(1050, 500, "12"), Fig::line(1200, 350, 1200, 500), Fig::label(1200, 350, "8")}, 0.01);
}

TEST_F(DistributedLoad, AllIntensitiesZeroDrawNothing) {
    draw(0, 0, 0, 0);
    EXPECT_TRUE(picture->displayList().empty());
}

// The stretch follows the magnified member, its fractions the true displaced length.
TEST_F(DistributedLoad, DisplacedMemberUsesTrueLengthForTheFractions) {
    displaced(2, 0, 100, 10);  // J 1 m down; drawn 1000 twips down
    // The end distance equals the true length, so it must fall exactly on the drawn J. Measured
    // against the undisplaced 10 m it would land at 1.005 of the member, about 5 twips too far
    // both ways.
    const double trueLength = std::sqrt(101.0);
    record(loads.distributed, 1, {1, 0, trueLength, 0, 0, 5, 5});
    DrawDistributedLoad(context(500, 500, 100), 1);
    const auto figs = figures(*picture);
    ASSERT_EQ(figs.size(), 3u + 3u + 1u + 12u + 2u);
    // end-2 arrow head at the drawn J (1500, 1500)
    expectFigures({figs[3]}, {Fig::line(1500, 1350, 1500, 1500)}, 0.01);
    // a fifth point: a fifth of the way along the drawn chord
    expectFigures({figs[7]}, {Fig::line(700, 550, 700, 700)}, 0.01);
}

TEST_F(DistributedLoad, CoincidentEndsAndEqualDistancesStayFinite) {
    // Node 3 repeats node 1, so member and stretch have no length, and placing a1 and a2 as
    // fractions of it must still give usable points.
    node(3, 0, 0);
    member(2, 1, 3);
    record(loads.distributed, 1, {2, 2, 7, 4, 4, 0, 0});
    DrawDistributedLoad(context(500, 500, 100), 1);
    const auto figs = figures(*picture);
    ASSERT_EQ(figs.size(), 3u + 3u + 1u + 12u + 2u);  // everything stands at node 1 (500, 500)
    expectFigures({figs[0], figs[3]}, {Fig::line(350, 500, 500, 500), Fig::line(350, 500, 500, 500)}, 0.01);
}

TEST_F(DistributedLoad, StretchBeyondTheEndIsNotClipped) {
    record(loads.distributed, 1, {1, 12, 15, 0, 0, 3, 0});
    DrawDistributedLoad(context(500, 500, 100), 1);
    const auto figs = figures(*picture);
    ASSERT_FALSE(figs.empty());
    expectFigures({figs[0]}, {Fig::line(1700, 350, 1700, 500)}, 0.01);
}

// ---------------------------------------------------------------- nodal load

// Node 4 at (2, 3) m drawn at (700, 800) with s = 100, k = 10: shafts of 150, arc radius 100.
class NodalLoad : public LoadSymbols {
protected:
    NodalLoad() { node(4, 2, 3); }
};

TEST_F(NodalLoad, NegativeComponentsWithLabels) {
    record(loads.nodal, 1, {4, 5, -7.5, -12});
    DrawNodalLoad(context(500, 500, 100), 1);
    // The arc runs from 45 to 135 degrees, with 3.14 for pi, so its ends lie 100 * cos(0.785) =
    // 70.7 to the side and as much up. A negative moment has its head at the left end.
    const double ex = 700 - 100 * std::cos(0.785), ey = 800 - 100 * std::sin(0.785);
    // Heads sit on the node. The positive 5 points right, so its shaft lies left of the node; -7.5
    // points up, with the shaft below. Labels are placed from the tail: the first at 550 - 200 and
    // 800 - 200, the second at 700 - 200, level with its tail.
    expectFigures(figures(*picture), {
                                         Fig::line(700, 800, 550, 800),
                                         Fig::line(700, 800, 660, 780),
                                         Fig::line(700, 800, 660, 820),
                                         Fig::label(350, 600, "5"),
                                         Fig::line(700, 800, 700, 950),
                                         Fig::line(700, 800, 680, 840),
                                         Fig::line(700, 800, 720, 840),
                                         Fig::label(500, 950, "-7.5"),
                                         Fig::arc(700, 800, 100, 3.14 / 4, 3 * 3.14 / 4),
                                         Fig::line(ex + 40, ey, ex, ey),
                                         Fig::line(ex + 15, ey - 40, ex, ey),
                                         Fig::label(500, 500, "-12"),
                                     });
    EXPECT_NEAR(ex, 629.26, 0.01);
    EXPECT_NEAR(ey, 729.32, 0.01);
}

TEST_F(NodalLoad, PositiveComponentsWithLabels) {
    record(loads.nodal, 1, {4, -500, 2, 3});
    DrawNodalLoad(context(500, 500, 100), 1);
    const double ex = 700 + 100 * std::cos(0.785), ey = 800 - 100 * std::sin(0.785);
    // With the signs turned the shafts lie to the right and above, and the moment has its head at
    // the right end. The label of the downward force also moves 200 above its tail, 650 - 200 =
    // 450, unlike that of an upward one.
    expectFigures(figures(*picture), {
                                         Fig::line(700, 800, 850, 800),
                                         Fig::line(700, 800, 740, 780),
                                         Fig::line(700, 800, 740, 820),
                                         Fig::label(650, 600, "-500"),
                                         Fig::line(700, 800, 700, 650),
                                         Fig::line(700, 800, 680, 760),
                                         Fig::line(700, 800, 720, 760),
                                         Fig::label(500, 450, "2"),
                                         Fig::arc(700, 800, 100, 3.14 / 4, 3 * 3.14 / 4),
                                         Fig::line(ex - 40, ey, ex, ey),
                                         Fig::line(ex - 15, ey - 40, ex, ey),
                                         Fig::label(500, 500, "3"),
                                     });
}

TEST_F(NodalLoad, SizeDependsOnTheScalesOnly) {
    record(loads.nodal, 1, {4, 5, 0, 0});
    record(loads.nodal, 2, {4, 500, 0, 0});
    DrawNodalLoad(context(500, 500, 100), 1);
    DrawNodalLoad(context(500, 500, 100), 2);
    // k = 20 doubles shaft and head, to 300 and 80 by 40, but the label keeps its fixed 200: 400 -
    // 200 = 200.
    DrawNodalLoad(context(500, 500, 100, 20), 2);
    expectFigures(figures(*picture), {
                                         Fig::line(700, 800, 550, 800), Fig::line(700, 800, 660, 780),
                                         Fig::line(700, 800, 660, 820), Fig::label(350, 600, "5"),
                                         Fig::line(700, 800, 550, 800), Fig::line(700, 800, 660, 780),
                                         Fig::line(700, 800, 660, 820), Fig::label(350, 600, "500"),
                                         Fig::line(700, 800, 400, 800), Fig::line(700, 800, 620, 760),
                                         Fig::line(700, 800, 620, 840), Fig::label(200, 600, "500"),
                                     });
}

TEST_F(NodalLoad, AllZeroDrawsNothing) {
    record(loads.nodal, 1, {4, 0, 0, 0});
    DrawNodalLoad(context(500, 500, 100), 1);
    EXPECT_TRUE(picture->displayList().empty());
}

TEST_F(NodalLoad, StandsAtTheDisplacedNode) {
    displaced(4, 2, 0, 100);  // 2 cm × f 100 = 200 twips right
    record(loads.nodal, 1, {4, 1, 0, 0});
    DrawNodalLoad(context(500, 500, 100), 1);
    const auto figs = figures(*picture);
    ASSERT_EQ(figs.size(), 4u);
    expectFigures({figs[0]}, {Fig::line(900, 800, 750, 800)});
}

TEST_F(NodalLoad, NodeNumberIsRounded) {
    node(7, 1, 1);
    record(loads.nodal, 1, {7.0, 1, 0, 0});
    // 6.6 must find node 7 like 7.0; cutting off the decimals would give node 6, which is left at
    // (0, 0).
    record(loads.nodal, 2, {6.6, 1, 0, 0});
    DrawNodalLoad(context(0, 0, 100), 1);
    DrawNodalLoad(context(0, 0, 100), 2);
    const auto figs = figures(*picture);
    ASSERT_EQ(figs.size(), 8u);
    expectFigures({figs[0], figs[4]}, {Fig::line(100, 100, -50, 100), Fig::line(100, 100, -50, 100)});
}

TEST_F(NodalLoad, NodesOutsideTheTablesDrawNothing) {
    record(loads.nodal, 1, {1001, 1, 1, 1});
    record(loads.nodal, 2, {-3, 1, 1, 1});
    DrawNodalLoad(context(0, 0, 100), 1);
    DrawNodalLoad(context(0, 0, 100), 2);
    DrawNodalLoad(context(0, 0, 100), 3001);
    EXPECT_TRUE(picture->displayList().empty());
}

// ---------------------------------------------------------------- member point load

// Node 1 at X = 0, node 2 at X = 4 m, drawn with x0 = 500, y0 = 1000, s = 100.
class MemberPointLoad : public LoadSymbols {
protected:
    MemberPointLoad() {
        node(1, 0, 0);
        node(2, 4, 0);
        member(1, 1, 2);
    }
};

TEST_F(MemberPointLoad, NegativeHorizontalForceAtOneMetre) {
    record(loads.memberPoint, 1, {1, 1, -20, 0, 0});
    DrawMemberPointLoad(context(500, 1000, 100), 1);
    // The distance is divided by the length plus .000001, which keeps the quotient defined for a
    // member without length and puts the point a hair under 600.
    const double px = 500 + 100 * 4 * 1 / 4.000001;
    const auto figs = figures(*picture);
    EXPECT_LT(px, 600);
    expectFigures(figs, {
                            Fig::line(px, 1000, px + 150, 1000),
                            Fig::line(px, 1000, px + 40, 980),
                            Fig::line(px, 1000, px + 40, 1020),
                            Fig::label(px + 150 - 200, 800, "-20"),
                        },
                  0.001);
}

TEST_F(MemberPointLoad, MomentOnlyDrawsArcHeadAndLabel) {
    record(loads.memberPoint, 1, {1, 2, 0, 0, 7});
    DrawMemberPointLoad(context(500, 1000, 100), 1);
    const auto figs = figures(*picture);
    // Arc, two strokes of the head and the label; the zero forces add nothing. The point is at 2
    // of 4 m, x = 700, and the label 200 left of it and 300 above.
    ASSERT_EQ(figs.size(), 4u);
    EXPECT_EQ(figs[0].kind, 'A');
    expectFigures({figs[0], figs[3]}, {Fig::arc(700, 1000, 100, 3.14 / 4, 3 * 3.14 / 4), Fig::label(500, 700, "7")});
}

TEST_F(MemberPointLoad, DistanceIsNotClamped) {
    record(loads.memberPoint, 1, {1, 8, 0, 1, 0});
    record(loads.memberPoint, 2, {1, -1, 0, 1, 0});
    DrawMemberPointLoad(context(500, 1000, 100), 1);
    DrawMemberPointLoad(context(500, 1000, 100), 2);
    const auto figs = figures(*picture);
    ASSERT_EQ(figs.size(), 8u);
    expectFigures({figs[0], figs[4]}, {Fig::line(1300, 1000, 1300, 850), Fig::line(400, 1000, 400, 850)}, 0.01);
}

TEST_F(MemberPointLoad, StaysAtItsFractionOfTheDrawnMember) {
    displaced(2, 0, 300, 1);  // J 3 m down at true size, 300 twips down when drawn (f = 1)
    record(loads.memberPoint, 1, {1, 2.5, 1, 0, 0});  // half of the true length 5 m
    DrawMemberPointLoad(context(500, 1000, 100), 1);
    const auto figs = figures(*picture);
    ASSERT_EQ(figs.size(), 4u);
    // Half of the drawn chord from (500, 1000) to (900, 1300) is (700, 1150). Divided by the
    // original 4 m, the fraction would be 0.625 and the point at x = 750.
    expectFigures({figs[0]}, {Fig::line(700, 1150, 550, 1150)}, 0.01);
}

TEST_F(MemberPointLoad, AllZeroDrawsNothing) {
    record(loads.memberPoint, 1, {1, 2, 0, 0, 0});
    DrawMemberPointLoad(context(500, 1000, 100), 1);
    EXPECT_TRUE(picture->displayList().empty());
}

// ---------------------------------------------------------------- forced displacement

class ForcedDisplacement : public NodalLoad {};

TEST_F(ForcedDisplacement, LabelsEndInS) {
    record(loads.forcedDisplacement, 1, {4, 2, -3, 0.5});
    // Symbols and sign rules are those of a nodal load; the S after the number tells them apart.
    // The value does not change the size: 2 still gives a shaft of 150.
    DrawForcedDisplacement(context(500, 500, 100), 1);
    const double ex = 700 + 100 * std::cos(0.785), ey = 800 - 100 * std::sin(0.785);
    expectFigures(figures(*picture), {
                                         Fig::line(700, 800, 550, 800),
                                         Fig::line(700, 800, 660, 780),
                                         Fig::line(700, 800, 660, 820),
                                         Fig::label(350, 600, "2S"),
                                         Fig::line(700, 800, 700, 950),
                                         Fig::line(700, 800, 680, 840),
                                         Fig::line(700, 800, 720, 840),
                                         Fig::label(500, 950, "-3S"),
                                         Fig::arc(700, 800, 100, 3.14 / 4, 3 * 3.14 / 4),
                                         Fig::line(ex - 40, ey, ex, ey),
                                         Fig::line(ex - 15, ey - 40, ex, ey),
                                         Fig::label(500, 500, "0.5S"),
                                     });
}

TEST_F(ForcedDisplacement, StandsAtTheComputedDisplacedNode) {
    displaced(4, 1, 0, 300);  // forced 1 cm right and computed to move 1 cm: 300 twips right
    record(loads.forcedDisplacement, 1, {4, 1, 0, 0});
    // 700 + 300 = 1000: the computed displacement already holds the forced one. Adding the forced
    // 1 cm as well would give 1300.
    DrawForcedDisplacement(context(500, 500, 100), 1);
    expectFigures(figures(*picture), {Fig::line(1000, 800, 850, 800), Fig::line(1000, 800, 960, 780),
                                      Fig::line(1000, 800, 960, 820), Fig::label(650, 600, "1S")});
}

TEST_F(ForcedDisplacement, AllZeroDrawsNothing) {
    record(loads.forcedDisplacement, 1, {4, 0, 0, 0});
    DrawForcedDisplacement(context(500, 500, 100), 1);
    EXPECT_TRUE(picture->displayList().empty());
}

// ---------------------------------------------------------------- tables

TEST(LoadTableTest, BoundsAndEmptying) {
    // Two columns over the fixed 3000 rows. A row or column past the end and a negative row throw
    // instead of reaching into another entry.
    LoadTable table(2);
    table.set(3000, 2, 7);
    EXPECT_EQ(table.at(3000, 2), 7);
    EXPECT_THROW(table.at(3001, 1), std::out_of_range);
    EXPECT_THROW(table.at(1, 3), std::out_of_range);
    EXPECT_THROW(table.set(-1, 1, 0), std::out_of_range);
    // Emptying sets the values back to 0 and leaves the size as it is: row 3000 can still be read.
    table.empty();
    EXPECT_EQ(table.at(3000, 2), 0);
}

}  // namespace
}  // namespace molva::mordavex::load_symbols
