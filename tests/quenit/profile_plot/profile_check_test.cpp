// The profile plot without a picture: the draw command's checks, the fit to the picture, the arc
// through two points, zoom and pan arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "quenit/profile_plot/profile_check.h"

using namespace molva::quenit::plot;

namespace {

// A table of texts: every count "0" unless set; lengths "0.500" unless set.
struct Table {
    std::map<std::pair<int, int>, std::string> cells;
    std::map<int, std::string> lengths;

    Table& set(int t, int c, std::string v) {
        cells[{t, c}] = std::move(v);
        return *this;
    }
    // Tendon t with count 1 from (x0, y0) through the given end points.
    Table& tendon(int t, double x0, double y0, std::vector<std::pair<double, double>> points) {
        set(t, 1, "1").set(t, 2, std::to_string(points.size()));
        set(t, 3, num(x0)).set(t, 4, num(y0));
        for (std::size_t k = 1; k <= points.size(); ++k) {
            set(t, static_cast<int>(2 + 3 * k), num(points[k - 1].first));
            set(t, static_cast<int>(3 + 3 * k), num(points[k - 1].second));
        }
        return *this;
    }
    static std::string num(double v) {
        std::ostringstream o;
        o << v;
        return o.str();
    }
    CellText cell() const {
        return [this](int t, int c) {
            auto it = cells.find({t, c});
            if (it != cells.end()) return it->second;
            return c == 1 ? std::string("0") : std::string();
        };
    }
    LengthText length() const {
        return [this](int i) {
            auto it = lengths.find(i);
            return it != lengths.end() ? it->second : std::string("0.500");
        };
    }
    CheckOutcome check() const { return checkProfiles(cell(), length()); }
};

using Marks = std::vector<std::pair<int, int>>;

}  // namespace

TEST(ProfileCheck, PassingTablesGiveTheExtentsOfTheirPoints) {
    Table a;
    a.tendon(1, 0, 0, {{10, 0}});
    CheckOutcome r = a.check();
    ASSERT_TRUE(r.passed) << r.message;
    EXPECT_EQ(r.extents->xMax, 10);
    EXPECT_EQ(r.extents->yMax, 0);

    // Tendons after a count "0" are not read, even when they hold letters.
    Table b;
    b.tendon(1, 1, 2, {{5, 3}, {5, 0.5}}).tendon(2, 0.5, 4, {}).set(4, 1, "3").set(4, 3, "x");
    r = b.check();
    ASSERT_TRUE(r.passed) << r.message;
    EXPECT_EQ(r.extents->xMin, 0.5);
    EXPECT_EQ(r.extents->xMax, 5);
    EXPECT_EQ(r.extents->yMin, 0.5);
    EXPECT_EQ(r.extents->yMax, 4);

    // A count that is not the text "0" leaves the tendon defined: an empty count too.
    Table c;
    c.tendon(1, 0, 0, {{1, 1}}).set(1, 1, "").set(2, 1, "00");
    r = c.check();
    EXPECT_FALSE(r.passed);
    EXPECT_EQ(r.message, "第 4 或 5 列数据格式错误!");
    EXPECT_EQ(r.markedCells, (Marks{{2, 3}, {2, 4}}));

    // No tendon at all: extents 0, the total is compared with 0.
    r = Table{}.check();
    EXPECT_TRUE(r.passed);
    EXPECT_EQ(r.extents->xMax, 0);
}

TEST(ProfileCheck, FailuresNameAndMarkTheFirstFaultyCells) {
    struct Case {
        const char* name;
        Table table;
        Marks marked;
        std::string message;
    };
    std::vector<Case> cases;
    {
        Table t;
        t.tendon(1, 5, -0.001, {});
        cases.push_back({"start point below 0", t, {{1, 3}, {1, 4}}, "第 4 或 5 列数据格式错误!"});
    }
    {
        Table t;
        t.set(1, 1, "1").set(1, 2, "0");
        cases.push_back({"empty start point", t, {{1, 3}, {1, 4}}, "第 4 或 5 列数据格式错误!"});
    }
    {
        Table t;
        t.tendon(1, 0, 0, {{10, 0}, {9.999, 1}});
        cases.push_back({"X going back", t, {{1, 8}, {1, 9}}, "第 9或10 列或其他数据格式错误!"});
    }
    {
        Table t;
        t.tendon(1, 0, 0, {{10, 0}}).set(1, 5, "");
        cases.push_back({"empty X(1)", t, {{1, 5}, {1, 6}}, "第 6或7 列或其他数据格式错误!"});
    }
    {
        std::vector<std::pair<double, double>> points;
        for (int k = 1; k <= 50; ++k) points.emplace_back(k, k == 50 ? -1 : 1);
        Table t;
        t.tendon(1, 0, 0, points);
        cases.push_back({"Y(50) below 0", t, {{1, 152}, {1, 153}}, "第 153或154 列或其他数据格式错误!"});
    }
    {
        Table t;
        t.tendon(1, 0, 0, {{10, 0}}).tendon(2, 0, 0, {{5, 1}}).set(2, 2, "51");
        cases.push_back({"more segments than the table holds", t, {{2, 2}}, "第 3 列数据格式错误!"});
    }
    {
        Table t;
        t.tendon(1, 0, 0, {{10, 0}}).set(1, 2, "n");
        cases.push_back({"segment count no number", t, {{1, 2}}, "第 3 列数据格式错误!"});
    }
    {
        Table t;
        t.tendon(1, 0, 0, {{10, 1}});
        for (int i = 0; i < 1000; ++i) t.lengths[i] = "0.009999";
        cases.push_back({"lengths short of X max", t, {}, "分段总长度(9.999m)小于x坐标最大值(10.000m)，请重置分段长度！"});
    }
    for (const Case& c : cases) {
        const CheckOutcome r = c.table.check();
        EXPECT_FALSE(r.passed) << c.name;
        EXPECT_EQ(r.message, c.message) << c.name;
        EXPECT_EQ(r.markedCells, c.marked) << c.name;
    }
}

TEST(ProfileCheck, SegmentTotalAndLengthBoxes) {
    Table exact;
    exact.tendon(1, 0, 0, {{10, 1}});
    for (int i = 0; i < 1000; ++i) exact.lengths[i] = i < 20 ? "0.5" : "0";
    // A total that reaches X max passes; an equal X(k) passes too.
    EXPECT_TRUE(exact.check().passed);

    Table bad;
    bad.tendon(1, 0, 0, {{10, 1}});
    bad.lengths[7] = "";
    CheckOutcome r = bad.check();
    EXPECT_FALSE(r.passed);
    EXPECT_EQ(r.markedLengthBox, 7);
    EXPECT_EQ(r.message, "第 8 段分段长度数据格式错误!");
    ASSERT_TRUE(r.extents);  // written before the total is checked
    EXPECT_EQ(r.extents->xMax, 10);

    Table none;
    none.lengths[3] = "x";
    EXPECT_EQ(none.check().message, "数据格式错误或显示区域<1120pix!");
}

TEST(ProfileFit, ScaleAndOriginFromTheExtents) {
    // Y governs: the X range is centred.
    auto t = fitProfiles({"5.000", "15.000", "0.000", "2.000"}, 10000, 2120);
    ASSERT_TRUE(t);
    EXPECT_DOUBLE_EQ(t->scale, 0.002);
    EXPECT_NEAR(t->x0 + 5 / t->scale, 2500, 1e-6);
    EXPECT_NEAR(t->x0 + 15 / t->scale, 7500, 1e-6);
    EXPECT_EQ(t->y0, 620);
    // X governs: the Y range is centred.
    t = fitProfiles({"0.000", "90.000", "0.000", "2.000"}, 10000, 2120);
    ASSERT_TRUE(t);
    EXPECT_DOUBLE_EQ(t->scale, 0.01);
    EXPECT_DOUBLE_EQ(t->x0, 500);
    EXPECT_EQ(t->y0, 1020);
    // Nothing to draw.
    EXPECT_FALSE(fitProfiles({"0.000", "10.000", "1.000", "1.000"}, 10000, 2120));
    EXPECT_FALSE(fitProfiles({"0.000", "10.000", "0.000", "1.000"}, 1000, 2120));
    EXPECT_FALSE(fitProfiles({"0.000", "10.000", "0.000", "1.000"}, 10000, 1120));
    EXPECT_FALSE(fitProfiles({"", "10.000", "0.000", "1.000"}, 10000, 2120));
}

TEST(ProfileArc, ArcThroughTwoPoints) {
    auto up = arcThrough(0, 1, 10, 1, 20);
    ASSERT_TRUE(up);
    EXPECT_NEAR(up->cx, 5, 1e-12);
    EXPECT_NEAR(up->cy, 1 + std::sqrt(375.0), 1e-12);
    EXPECT_NEAR(up->start, 1.318116, 1e-6);
    EXPECT_NEAR(up->end, 1.823476, 1e-6);
    EXPECT_EQ(up->radius, 20);
    auto down = arcThrough(0, 1, 10, 1, -20);
    ASSERT_TRUE(down);
    EXPECT_NEAR(down->cy, 1 - std::sqrt(375.0), 1e-12);
    EXPECT_NEAR(down->start, 4.459708, 1e-6);
    EXPECT_NEAR(down->end, 4.965069, 1e-6);

    // A half circle: |R| exactly half the chord.
    auto half = arcThrough(0, 0, 2, 0, 1);
    ASSERT_TRUE(half);
    EXPECT_NEAR(half->start, 0, 1e-12);
    EXPECT_NEAR(half->end, 3.14159265358979, 1e-12);

    // A steep chord gives a start angle below 0, taken round to 2π less.
    auto steep = arcThrough(0, 0, 0.1, 10, 6);
    ASSERT_TRUE(steep);
    EXPECT_GE(steep->start, 0);
    EXPECT_LT(steep->start, 2 * 3.14159265358979);
    // The arc's ends are the two points.
    for (double angle : {steep->start, steep->end}) {
        const double x = steep->cx + 6 * std::cos(angle);
        const double y = steep->cy - 6 * std::sin(angle);
        EXPECT_TRUE((std::abs(x) < 1e-9 && std::abs(y) < 1e-9) || (std::abs(x - 0.1) < 1e-9 && std::abs(y - 10) < 1e-9))
            << x << " " << y;
    }
    // A vertical chord still has its arc.
    auto vertical = arcThrough(3, 0, 3, 2, 2);
    ASSERT_TRUE(vertical);
    EXPECT_NEAR(vertical->cy, 1, 1e-12);
    EXPECT_NEAR(std::abs(vertical->cx - 3), std::sqrt(3.0), 1e-12);

    EXPECT_FALSE(arcThrough(0, 0, 10, 0, 4.9));  // no circle of that radius
    EXPECT_FALSE(arcThrough(1, 1, 1, 1, 5));     // no chord
}

TEST(ProfilePan, OffsetsAndPageSteps) {
    EXPECT_EQ(panOffset(2000, 4000, 0, 0, 100), 0);
    EXPECT_EQ(panOffset(2000, 4000, 50, 0, 100), -1000);
    EXPECT_EQ(panOffset(2000, 4000, 100, 0, 100), -2000);
    EXPECT_EQ(panOffset(2000, 1000, 100, 0, 100), 1000);
    EXPECT_FALSE(panOffset(2000, 4000, 50, 5, 5));
    EXPECT_EQ(zoomPageStep(10335, 5 * 10335, 0, 100), 25);
    EXPECT_FALSE(zoomPageStep(10335, 10335, 0, 100));  // 1.0: beyond 16 bits
}
