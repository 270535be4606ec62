#include "common/plot_transform/plot_transform.h"

#include <gtest/gtest.h>

namespace molva::plot {
namespace {

TEST(PlotTransform, FitsTheTighterDirectionAndCentresTheOther) {
    const struct {
        double W, H, maxX, maxY;
        FitOptions options;
        double s, x0, y0;
    } cases[] = {
        // Wide structure: the width limits, centred up and down.
        {11000, 6000, 100, 10, {}, 10000 / 100.0001, 500, (5000 - 10000 / 100.0001 * 10) / 2 + 500},
        // Tall structure: the height limits, centred across.
        {11000, 6000, 10, 100, {}, 5000 / 100.0001, (10000 - 5000 / 100.0001 * 10) / 2 + 500, 500},
        // A vertical line of nodes (all X = 0): the height limits, the nodes in the middle.
        {6000, 6000, 0, 50, {}, 5000 / 50.0001, 500 + 2500, 500},
        // Whole-twip origin, halves to even: y0 = 1500.5 → 1500, 2503.5 → 2504.
        {3000, 3001, 2, 0, {false, true}, 2000 / 2.0001, 500, 1500},
        {3000, 5007, 2, 0, {false, true}, 2000 / 2.0001, 500, 2504},
    };
    for (const auto& c : cases) {
        const PlotTransform t = fitPlotTransform(c.W, c.H, c.maxX, c.maxY, c.options);
        EXPECT_DOUBLE_EQ(t.s, c.s);
        EXPECT_DOUBLE_EQ(t.x0, c.x0);
        EXPECT_DOUBLE_EQ(t.y0, c.y0);
    }
}

TEST(PlotTransform, EqualScalesCentreUpAndDown) {
    // sx == sy takes the "otherwise" branch: x0 at the margin, the slack of the height shared
    // above and below: (1000 - 1000 / 1.0001 * 1) / 2 + 500, just above 500.
    const PlotTransform t = fitPlotTransform(2000, 2000, 1, 1);
    EXPECT_DOUBLE_EQ(t.s, 1000 / 1.0001);
    EXPECT_EQ(t.x0, 500);
    EXPECT_DOUBLE_EQ(t.y0, (1000 - 1000 / 1.0001) / 2 + 500);
    EXPECT_GT(t.y0, 500);
}

TEST(PlotTransform, MapsDisplacedPointsWithTheDrawnFactor) {
    const PlotTransform t{500, 700, 100};
    EXPECT_DOUBLE_EQ(t.x(2.5), 750);
    EXPECT_DOUBLE_EQ(t.y(1, -2, 30), 700 + 100 - 60);
}

}  // namespace
}  // namespace molva::plot
