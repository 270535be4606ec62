// The pixel rules of the rasteriser, on plain pixel buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/surface/raster.h"

namespace molva::ui::draw {
namespace {

// Only has to differ from 0, the value a Buffer starts with, because ink() takes a nonzero pixel
// as drawn.
constexpr std::uint32_t kInk = 0xFF000001u;

// Owns the pixels and the canvas that draws on them. The canvas holds a raw pointer into the
// vector, so the vector must not be resized, and a copied Buffer would still draw into the pixels
// of the first.
struct Buffer {
    std::vector<std::uint32_t> pixels;
    Canvas canvas;
    // The area is half open: x1 and y1 are the first column and row outside. Rows follow each
    // other without padding, so the step from one to the next is the width x1 - x0.
    Buffer(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1)
        : pixels(static_cast<std::size_t>((x1 - x0) * (y1 - y0)), 0u) {
        canvas = Canvas{pixels.data(), static_cast<std::ptrdiff_t>(x1 - x0), {x0, y0, x1, y1}};
    }
    // Gives the drawn pixels in picture coordinates, not as offsets in the buffer. As a set, two
    // figures compare equal exactly when they cover the same pixels.
    std::set<std::pair<std::int64_t, std::int64_t>> ink() {
        std::set<std::pair<std::int64_t, std::int64_t>> out;
        for (std::int64_t y = canvas.area.y0; y < canvas.area.y1; ++y)
            for (std::int64_t x = canvas.area.x0; x < canvas.area.x1; ++x)
                if (canvas.at(x, y)) out.insert({x, y});
        return out;
    }
};

using Figure = std::function<void(Canvas&)>;

// Draws on a new canvas with the origin in its middle, columns and rows -64 to 63 by default, so
// figures may use negative coordinates. What falls outside is clipped without notice and would be
// missing from the result.
std::set<std::pair<std::int64_t, std::int64_t>> inkOf(const Figure& f, std::int64_t size = 64) {
    Buffer b(-size, -size, size, size);
    f(b.canvas);
    return b.ink();
}

TEST(Raster, ThinLineHasOnePixelPerStepBothEndsAndNoDirection) {
    // Flat, steep, level, upright and diagonal lines, some given back to front. The last, (0, 0)
    // to (1, 2), passes exactly halfway between two pixels on row 1, where rounding could depend
    // on the direction.
    const std::vector<std::pair<PixelPoint, PixelPoint>> cases = {
        {{0, 0}, {10, 3}}, {{3, 9}, {0, 0}}, {{2, 8}, {9, 8}}, {{4, 1}, {4, 12}},
        {{0, 0}, {7, 7}},  {{1, 10}, {12, 2}}, {{-5, 3}, {6, -4}}, {{0, 0}, {1, 2}},
    };
    for (const auto& [a, b] : cases) {
        SCOPED_TRACE(testing::Message() << a.x << "," << a.y << " - " << b.x << "," << b.y);
        const auto forward = inkOf([&](Canvas& c) { drawLine(c, a, b, 1, kInk); });
        const auto backward = inkOf([&](Canvas& c) { drawLine(c, b, a, 1, kInk); });
        EXPECT_EQ(forward, backward);
        EXPECT_TRUE(forward.count({a.x, a.y}));
        EXPECT_TRUE(forward.count({b.x, b.y}));
        // One pixel for each step along the longer axis, plus the first: (0, 0) to (10, 3) takes
        // 10 steps and 11 pixels.
        const auto steps = std::max(std::llabs(b.x - a.x), std::llabs(b.y - a.y));
        EXPECT_EQ(static_cast<long long>(forward.size()), steps + 1);
        // Every pixel lies within half a pixel of the exact line along the minor axis.
        const double dx = static_cast<double>(b.x - a.x), dy = static_cast<double>(b.y - a.y);
        for (const auto& [x, y] : forward) {
            // Dividing by the longer of the two differences avoids a division by zero on upright
            // and level lines. For (10, 3) at x = 5 the exact y is 1.5, so both row 1 and row 2
            // would pass.
            if (std::abs(dx) >= std::abs(dy)) {
                const double exact = static_cast<double>(a.y) + (static_cast<double>(x - a.x)) * dy / dx;
                EXPECT_LE(std::abs(static_cast<double>(y) - exact), 0.5);
            } else {
                const double exact = static_cast<double>(a.x) + (static_cast<double>(y - a.y)) * dx / dy;
                EXPECT_LE(std::abs(static_cast<double>(x) - exact), 0.5);
            }
        }
    }
}

TEST(Raster, WideLinesCoverTheirWidthAcrossTheLine) {
    struct Case {
        int width;
        std::int64_t firstRow, lastRow;  // rows covered at the middle of a line on row 10
    };
    // An even width has no middle row, and the extra one goes above the line: width 2 on row 10
    // covers 9 and 10, width 4 covers 8 to 11.
    for (const Case& k : {Case{2, 9, 10}, Case{3, 9, 11}, Case{4, 8, 11}, Case{5, 8, 12}}) {
        SCOPED_TRACE(k.width);
        const auto ink = inkOf([&](Canvas& c) { drawLine(c, {0, 10}, {30, 10}, k.width, kInk); });
        // Looks two rows past the expected band on both sides, so a line that is too wide fails as
        // well as one that is too thin.
        for (std::int64_t y = k.firstRow - 2; y <= k.lastRow + 2; ++y)
            EXPECT_EQ(ink.count({15, y}) == 1, y >= k.firstRow && y <= k.lastRow) << "row " << y;
        // Both end pixels and everything between them on the line's own row.
        for (std::int64_t x = 0; x <= 30; ++x) EXPECT_TRUE(ink.count({x, 10})) << x;
    }
}

TEST(Raster, OddWidthFiguresAreSymmetric) {
    // A line of odd width is symmetric about its middle (a line without halfway pixels, whose
    // rounding would otherwise go down the screen at both ends); a circle about both axes.
    for (int width : {1, 3, 5, 7}) {
        SCOPED_TRACE(width);
        const auto line = inkOf([&](Canvas& c) { drawLine(c, {-13, -5}, {13, 5}, width, kInk); });
        // The line runs through the origin, so turning it half round maps (x, y) to (-x, -y) and
        // must give the same set.
        for (const auto& [x, y] : line) EXPECT_TRUE(line.count({-x, -y})) << x << "," << y;
        Ellipse e;
        e.rx = 20;
        e.ry = 11;
        const auto ring = inkOf([&](Canvas& c) { drawEllipse(c, e, width, kInk); });
        for (const auto& [x, y] : ring) {
            EXPECT_TRUE(ring.count({-x, y}));
            EXPECT_TRUE(ring.count({x, -y}));
        }
    }
}

TEST(Raster, ThinCircleIsAConnectedRingAtItsRadius) {
    Ellipse e;
    e.rx = e.ry = 25;
    const auto ring = inkOf([&](Canvas& c) { drawEllipse(c, e, 1, kInk); });
    for (const auto& [x, y] : ring) {
        const double r = std::hypot(static_cast<double>(x), static_cast<double>(y));
        // A whole-pixel ring can't keep the exact radius in slanting directions, so up to one
        // pixel is allowed; the four points on the axes are checked exactly at the end.
        EXPECT_NEAR(r, 25.0, 1.0) << x << "," << y;
        // Each pixel touches at least two others of the ring (a closed 8-connected curve).
        int neighbours = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if ((dx || dy) && ring.count({x + dx, y + dy})) ++neighbours;
        EXPECT_GE(neighbours, 2) << x << "," << y;
    }
    EXPECT_TRUE(ring.count({0, -25}));
    EXPECT_TRUE(ring.count({25, 0}));
    EXPECT_TRUE(ring.count({-25, 0}));
    EXPECT_TRUE(ring.count({0, 25}));
}

TEST(Raster, ArcsKeepTheirAngleRangeCounterClockwise) {
    Ellipse e;
    e.rx = e.ry = 40;
    e.arc = true;
    // About 45 to 135 degrees. Angles grow counter-clockwise as seen on the screen, where y runs
    // down, so this arc is at negative y.
    e.start = 0.785;
    e.end = 2.355;
    const auto top = inkOf([&](Canvas& c) { drawEllipse(c, e, 1, kInk); });
    EXPECT_TRUE(top.count({0, -40}));
    // The ends lie at 40 * sin(45 degrees) = 28.3 above the centre, so -27 leaves about a pixel
    // for rounding.
    for (const auto& [x, y] : top) EXPECT_LE(y, -27) << "arc reaches below 45 degrees at " << x << "," << y;

    // From 300 degrees through 0 to 60 degrees: the right side only.
    e.start = 5.236;
    e.end = 1.047;
    const auto right = inkOf([&](Canvas& c) { drawEllipse(c, e, 1, kInk); });
    EXPECT_TRUE(right.count({40, 0}));
    for (const auto& [x, y] : right) EXPECT_GE(x, 19);

    // Negative ends in the record become radius lines: a pie closes at the centre.
    e.start = 0;
    e.end = 1.5707963;
    // Both radii are asked for, along the right half of row 0 and the upper half of column 0. The
    // pixels checked are the centre and the middle of each radius, which the arc at distance 40
    // does not touch.
    e.pieStart = e.pieEnd = true;
    const auto pie = inkOf([&](Canvas& c) { drawEllipse(c, e, 1, kInk); });
    EXPECT_TRUE(pie.count({0, 0}));
    EXPECT_TRUE(pie.count({20, 0}));
    EXPECT_TRUE(pie.count({0, -20}));
}

TEST(Raster, EllipseExtentsFollowTheSemiAxes) {
    Ellipse e;
    e.rx = 30;
    e.ry = 15;
    const auto ink = inkOf([&](Canvas& c) { drawEllipse(c, e, 1, kInk); });
    // Start values beyond the canvas, so the first pixel replaces them; with no ink at all they
    // would stay and the checks would fail.
    std::int64_t x0 = 99, x1 = -99, y0 = 99, y1 = -99;
    for (const auto& [x, y] : ink) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    EXPECT_EQ(x0, -30);
    EXPECT_EQ(x1, 30);
    EXPECT_EQ(y0, -15);
    EXPECT_EQ(y1, 15);
}

TEST(Raster, FillStaysInsideTheOutline) {
    Ellipse e;
    // Semi-axes that are not whole pixels, so outline and fill both have to round, and the fill
    // must not round further out than the outline.
    e.rx = 17.3;
    e.ry = 9.6;
    const auto outline = inkOf([&](Canvas& c) { drawEllipse(c, e, 1, kInk); });
    const auto inside = inkOf([&](Canvas& c) { fillEllipse(c, e, kInk); });
    EXPECT_TRUE(inside.count({0, 0}));
    for (const auto& [x, y] : inside) {
        // The ellipse is centred on column 0, so one distance serves both sides. On a row without
        // outline pixels it stays 0, and a fill pixel there fails unless it is in column 0.
        std::int64_t edge = 0;  // outline pixel furthest out on this row
        for (const auto& [ox, oy] : outline)
            if (oy == y) edge = std::max<std::int64_t>(edge, std::llabs(ox));
        EXPECT_LE(std::llabs(x), edge) << x << "," << y;
    }
}

TEST(Raster, TinyCircleIsADotOfThePenWidth) {
    Ellipse e;
    // Far below one pixel, yet not zero: the figure must not vanish, and a pen of width 1 leaves
    // exactly one pixel.
    e.rx = e.ry = 0.00001 / 15;
    EXPECT_EQ(inkOf([&](Canvas& c) { drawEllipse(c, e, 1, kInk); }).size(), 1u);
    const auto dot = inkOf([&](Canvas& c) { drawEllipse(c, e, 5, kInk); });
    // Pixel centres closer than 2.5 to the centre.
    EXPECT_EQ(dot.size(), 21u);
    for (const auto& [x, y] : dot) EXPECT_LT(x * x + y * y, 6.25);
    // A line of no length is the same dot.
    EXPECT_EQ(inkOf([&](Canvas& c) { drawLine(c, {0, 0}, {0, 0}, 5, kInk); }), dot);
}

TEST(Raster, BoxEdgesAreLinesOfThePenWidth) {
    // The corners are given bottom right first, so the order in which they come must not matter.
    const auto thin = inkOf([&](Canvas& c) { drawBox(c, {8, 6}, {2, 1}, 1, kInk); });
    EXPECT_EQ(thin.size(), 2u * 7 + 2u * 4);  // rows 1 and 6 full, columns 2 and 8 between
    EXPECT_TRUE(thin.count({2, 1}));
    EXPECT_TRUE(thin.count({8, 6}));
    EXPECT_FALSE(thin.count({5, 3}));
    const auto wide = inkOf([&](Canvas& c) { drawBox(c, {0, 0}, {10, 10}, 3, kInk); });
    // The edges on 0 and 10 are 3 wide, covering -1 to 1 and 9 to 11. The outer corners are filled
    // square, and column 2 is the first one free inside.
    EXPECT_TRUE(wide.count({-1, -1}));
    EXPECT_TRUE(wide.count({11, 11}));
    EXPECT_TRUE(wide.count({1, 5}));
    EXPECT_FALSE(wide.count({2, 5}));
    EXPECT_FALSE(wide.count({12, 5}));
}

TEST(Raster, AnyBandOfRowsMatchesTheWholePicture) {
    // Figures overlap in different colours, so a band matches only if it has the same shapes in
    // the same order. Thin and wide lines, fills, an arc whose range passes through 0 and a pie
    // are drawn.
    auto scene = [](Canvas& c) {
        drawLine(c, {-50, -40}, {47, 33}, 1, 0xFF110000u);
        drawLine(c, {-30, 50}, {40, -55}, 4, 0xFF220000u);
        drawLine(c, {-60, 0}, {60, 1}, 3, 0xFF330000u);
        Ellipse e;
        e.centre = {5, -3};
        e.rx = 37.4;
        e.ry = 21.2;
        fillEllipse(c, e, 0xFF440000u);
        drawEllipse(c, e, 1, 0xFF550000u);
        drawEllipse(c, e, 6, 0xFF660000u);
        e.arc = true;
        e.start = 2.0;
        e.end = 0.5;
        e.pieStart = true;
        drawEllipse(c, e, 2, 0xFF770000u);
        e.pieEnd = true;
        fillEllipse(c, e, 0xFF880000u);
        drawBox(c, {-20, -20}, {25, 18}, 5, 0xFF990000u);
        fillRect(c, {-3, -3, 4, 9}, 0xFFAA0000u);
    };
    Buffer whole(-64, -64, 64, 64);
    scene(whole.canvas);
    // Heights 3, 7 and 50 do not divide the 128 rows, so the last band is shorter, which is why y1
    // is limited to 64.
    for (std::int64_t band : {1, 3, 7, 50}) {
        SCOPED_TRACE(band);
        for (std::int64_t y0 = -64; y0 < 64; y0 += band) {
            const std::int64_t y1 = std::min<std::int64_t>(64, y0 + band);
            // Same columns, but only the rows of this band, so most figures start outside it.
            // Their pixels must depend on the position in the picture, never on where drawing
            // began.
            Buffer part(-64, y0, 64, y1);
            scene(part.canvas);
            for (std::int64_t y = y0; y < y1; ++y)
                for (std::int64_t x = -64; x < 64; ++x)
                    ASSERT_EQ(part.canvas.at(x, y), whole.canvas.at(x, y)) << x << "," << y;
        }
    }
}

TEST(Raster, FiguresFarBeyondTheCanvasAreClippedQuickly) {
    Buffer b(0, 0, 40, 20);
    // Two billion columns for 40 visible ones: walking along the line pixel by pixel would be felt
    // as a long wait.
    drawLine(b.canvas, {-1000000000, 5}, {1000000000, 5}, 1, kInk);
    drawLine(b.canvas, {-1000000000, -1000000000}, {1000000000, 1000000000}, 3, kInk);
    Ellipse e;
    // The top of the circle is at 100000010 - 100000000 = 10, inside the canvas, while its centre
    // is far below. Rounding errors in such large numbers would move the outline off row 10.
    e.centre = {20, 100000010};
    e.rx = e.ry = 100000000;
    drawEllipse(b.canvas, e, 2, kInk);
    const auto ink = b.ink();
    for (std::int64_t x = 0; x < 40; ++x) EXPECT_TRUE(ink.count({x, 5}));
    EXPECT_TRUE(ink.count({20, 10}));  // top of the huge circle
    // Five rows below the top is inside the circle, which is drawn as an outline only, and five
    // columns away from the diagonal line.
    EXPECT_FALSE(ink.count({20, 15}));
}

}  // namespace
}  // namespace molva::ui::draw
