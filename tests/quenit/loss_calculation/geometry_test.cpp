// Tendon geometry: rows of straight and arc segments, reverse curves and the correction, and
// the segments and segment counts that must end the run instead of reading nonsense.
#include <gtest/gtest.h>

#include "platform/text/numbers.h"
#include "tendon_fixture.h"

using namespace quenit_test;
using molva::quenit::runCalculation;
using molva::quenit::StopScope;
using molva::text::formatMask;

namespace {

// Shows how far a stopped run got, since the box text ends at the last line written before the
// stop. The text must hold at least one line, because back() on an empty vector is undefined.
std::string lastLine(const std::string& text) {
    return boxLines(text).back();
}

// The closing line of the report head under the default parameters. A run whose text ends here has
// listed nothing of the tendon, not even the empty line that precedes its block.
const char* const kHeadLastLine = "每一反向曲线伸长量修正值(%)：5.000";

}  // namespace

// The segment climbs 0.5 over 10, so its inclination prints as 0.050 and its length is sqrt(10^2 +
// 0.5^2) = 10.012. A straight has no centre, so the two centre columns carry a large constant and
// the inclination instead.
TEST(TendonGeometry, StraightSegmentRow) {
    const CalculationResult r = runCalculation(makeInput(tendonCells(0, 1.2, {{10, 1.7, 0}})));
    ASSERT_TRUE(r.completed()) << r.stopMessage;
    // Row 0 is the start point. It has no segment behind it, so captions explaining the
    // straight-line values stand in the centre columns.
    EXPECT_EQ(tableRow(r.text, kGeometryHeader, "0"),
              "0       0.000       1.200                   (直线时赋大值)     (直线时为倾角)");
    EXPECT_EQ(tableRow(r.text, kGeometryHeader, "1"),
              "1       10.000      1.700       0.000       1000000.000        0.050              10.012");
}

TEST(TendonGeometry, ArcCentresAndLengths) {
    struct Case {
        double x0, y0;
        Seg seg;
        const char *rx0, *ry0, *length;
    };
    // A positive R puts the centre above the chord, a negative one below. For (0,0) to (8,6) with
    // R = 10 the chord is 10, so the centre lies sqrt(100 - 25) = 8.660 from the midpoint (4,3),
    // along (-0.6, 0.8): (-1.196, 9.928). The length is 2 x 10 x asin(0.5) = 10.472. The falling
    // chords mirror this, which catches a swapped sign in x.
    const Case cases[] = {
        {0, 1.2, {10, 1.7, 0}, "1000000.000", "0.050", "10.012"},
        {10, 1.7, {20, 1.7, 30}, "15.000", "31.280", "10.047"},
        {10, 1.7, {20, 1.7, -30}, "15.000", "-27.880", "10.047"},
        {0, 0, {8, 6, 10}, "-1.196", "9.928", "10.472"},
        {0, 0, {8, 6, -10}, "9.196", "-3.928", "10.472"},
        {0, 6, {8, 0, 10}, "9.196", "9.928", "10.472"},
        {0, 6, {8, 0, -10}, "-1.196", "-3.928", "10.472"},
    };
    for (const Case& c : cases) {
        const CalculationResult r = runCalculation(makeInput(tendonCells(c.x0, c.y0, {c.seg})));
        const std::string at = "(" + num(c.x0) + "," + num(c.y0) + ")->(" + num(c.seg.x) + "," +
                               num(c.seg.y) + ") R " + num(c.seg.r);
        ASSERT_TRUE(r.completed()) << at << ": " << r.stopMessage;
        EXPECT_EQ(formatMask(r.geometry.rx0[1], "0.000"), c.rx0) << at;
        EXPECT_EQ(formatMask(r.geometry.ry0[1], "0.000"), c.ry0) << at;
        EXPECT_EQ(formatMask(r.geometry.segmentLength[1], "0.000"), c.length) << at;
        // The row shows the same numbers at their columns.
        const std::string row = tableRow(r.text, kGeometryHeader, "1");
        EXPECT_EQ(row.substr(44, std::string(c.rx0).size()), c.rx0) << at;
        EXPECT_EQ(row.substr(63, std::string(c.ry0).size()), c.ry0) << at;
        // Without a length argument, substr also proves that nothing follows the segment length in
        // the row.
        EXPECT_EQ(row.substr(82), c.length) << at;
    }
}

TEST(TendonGeometry, ReverseCurvesAndCorrection) {
    // The straight is left out of the radii, so 30 and -40 count as neighbours. The sign changes
    // from 30 to -40 and from -20 to 50, but not from -40 to -20: two reverse curves.
    const std::vector<Seg> segs = {{1, 0, 30}, {2, 0, 0}, {3, 0, -40}, {4, 0, -20}, {5, 0, 50}};
    struct Case {
        StressingMode mode;
        const char* correction;
    };
    // One-end stressing takes all reverse curves: (1 - 1.05^2) x 100 = -10.250. Stressing from
    // both ends takes half of them: (1 - 1.05^1) x 100 = -5.000.
    for (const Case& c : {Case{StressingMode::BothEnds, "-5.000"}, Case{StressingMode::IEnd, "-10.250"},
                          Case{StressingMode::JEnd, "-10.250"}}) {
        const CalculationResult r = runCalculation(makeInput(tendonCells(0, 0, segs), c.mode));
        ASSERT_TRUE(r.completed()) << r.stopMessage;
        EXPECT_EQ(r.geometry.arcRadii, (std::vector<double>{30, -40, -20, 50}));
        EXPECT_EQ(r.geometry.reverseCurveCount, 2);
        EXPECT_EQ(formatMask(r.geometry.elongationCorrection, "0.000"), c.correction);
        const std::string line = lineStarting(r.text, "预应力钢筋的总长度(m)：");
        // The tail from the second caption on must match to the end of the line. If the caption is
        // absent, find gives npos and substr throws, which fails the test.
        EXPECT_EQ(line.substr(line.find("建议")), std::string("建议伸长量修正值(%)：") + c.correction);
    }
}

// Halving drops the remainder: one reverse curve becomes none for two ends, while one-end
// stressing still corrects for it.
TEST(TendonGeometry, SingleReverseCurveHalvedForTwoEnds) {
    const std::vector<Seg> segs = {{2, 0, 10}, {4, 0, -10}};
    const CalculationResult both =
        runCalculation(makeInput(tendonCells(0, 0, segs), StressingMode::BothEnds));
    const CalculationResult one = runCalculation(makeInput(tendonCells(0, 0, segs), StressingMode::IEnd));
    EXPECT_EQ(both.geometry.reverseCurveCount, 1);
    // (1 - 1.05^0) * 100 is minus zero: printed without the sign.
    const std::string line = lineStarting(both.text, "预应力钢筋的总长度(m)：");
    EXPECT_EQ(line.substr(line.find("建议")), "建议伸长量修正值(%)：0.000");
    EXPECT_EQ(formatMask(one.geometry.elongationCorrection, "0.000"), "-5.000");
}

TEST(TendonGeometry, TendonLineColumnsDependOnTheChoice) {
    const std::vector<Seg> segs = {{10, 1.7, 0}};
    CalculationInput first = makeInput(tendonCells(0, 1.2, segs, 1));
    CalculationInput second = makeInput(tendonCells(0, 1.2, segs, 2));
    second.tendonChoice = 2;
    const std::vector<std::string> a = boxLines(runCalculation(first).text);
    const std::vector<std::string> b = boxLines(runCalculation(second).text);
    // Index 22 follows the 21 head lines and one empty line. The gaps are 9 and 13 blanks for the
    // first tendon but 14 and 14 for the second; everything below must be identical.
    EXPECT_EQ(a[22], "钢筋编号：1" + blanks(9) + "钢筋数量：1" + blanks(13) + "分段数量：1");
    EXPECT_EQ(b[22], "钢筋编号：2" + blanks(14) + "钢筋数量：1" + blanks(14) + "分段数量：1");
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 23; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "line " << i + 1;
}

// n = 0 lists the empty tendon; the sections then refuse it instead of reading segment 1.
TEST(TendonGeometry, NoSegmentsListedThenRefusedBySections) {
    const CalculationResult r = runCalculation(makeInput(tendonCells(1, 2, {})));
    // The Loss scope shows that the geometry phase accepted zero segments and finished its
    // listing.
    EXPECT_EQ(r.stop, StopScope::Loss);
    EXPECT_EQ(r.stopMessage, "数据格式错误!");
    const std::vector<std::string> lines = boxLines(r.text);
    // Guards the subtractions below, which would wrap around in an unsigned size if the text were
    // shorter.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[lines.size() - 1], kSectionHeader);
    EXPECT_EQ(lines[lines.size() - 2], "预应力钢筋特征值");
    EXPECT_EQ(lines[lines.size() - 4],
              "预应力钢筋的总长度(m)：0.000" + blanks(16) + "建议伸长量修正值(%)：0.000");
    EXPECT_EQ(lines[lines.size() - 5],
              "0       1.000       2.000                   (直线时赋大值)     (直线时为倾角)");
    EXPECT_TRUE(r.sections.empty());
}

// A segment count the row cannot hold ends the run before anything of the tendon is listed.
TEST(TendonGeometry, SegmentCountOutsideTheRowIsRefused) {
    // Cell 2 holds the segment count. The values cover one above the limit, one below zero, two
    // texts that are no number, and a number far beyond the limit.
    for (const char* n : {"51", "-1", "abc", "", "1e12"}) {
        std::vector<std::string> cells = tendonCells(0, 0, {{10, 0, 0}});
        cells[2] = n;
        const CalculationResult r = runCalculation(makeInput(cells));
        EXPECT_EQ(r.stop, StopScope::Geometry) << n;
        EXPECT_EQ(r.stopMessage, "数据格式错误!") << n;
        EXPECT_EQ(lastLine(r.text), kHeadLastLine) << n;
    }
    // 50 segments, the most the row holds, are read to the last column.
    std::vector<Seg> fifty;
    for (int j = 1; j <= 50; ++j) fifty.push_back({static_cast<double>(j), 0, 0});
    const CalculationResult full = runCalculation(makeInput(tendonCells(0, 0, fifty)));
    EXPECT_TRUE(full.completed()) << full.stopMessage;
    EXPECT_EQ(full.geometry.x[50], 50);
}

TEST(TendonGeometry, MissingCellsOfAShortRowAreNoNumbers) {
    std::vector<std::string> cells = tendonCells(0, 0, {{10, 0, 0}, {20, 0, 0}});
    // Indexes 0 to 8 remain while the count still says 2, so the row of segment 1 is listed and
    // reading segment 2 fails.
    cells.resize(9);  // segment 2 has X but neither Y nor R
    const CalculationResult r = runCalculation(makeInput(cells));
    EXPECT_EQ(r.stop, StopScope::Geometry);
    EXPECT_EQ(lastLine(r.text).substr(0, 2), "1 ");
}

// A segment without a proper arc or slope ends the run after the rows before it; nothing of
// the previous segment is taken for it.
TEST(TendonGeometry, DegenerateSegmentsEndTheRun) {
    struct Case {
        const char* what;
        Seg seg;
    };
    // Each segment starts at (4,0), where a valid arc ends. A long enough radius is not
    // sufficient: for (5,10) with R = 6 half the chord is 5.025, but the centre lies at about
    // (1.237, 5.326), so the end at y = 10 is above it and the arc passes the centre's level.
    const Case cases[] = {
        {"radius equal to half the chord", {6, 0, 1}},
        {"radius below half the chord", {6, 0, 0.5}},
        {"negative radius equal to half the chord", {6, 0, -1}},
        {"vertical chord of an arc", {4, 2, 5}},
        {"zero chord of an arc", {4, 0, 5}},
        {"vertical straight", {4, 3, 0}},
        {"zero-length straight", {4, 0, 0}},
        {"straight running backwards", {3, 1, 0}},
        {"arc running backwards", {3, 1, 5}},
        {"arc passing the level of its centre", {5, 10, 6}},
        {"arc below its centre passing its level", {5, -10, -6}},
    };
    for (const Case& c : cases) {
        const CalculationResult r = runCalculation(makeInput(tendonCells(0, 0, {{4, 0, 10}, c.seg})));
        EXPECT_EQ(r.stop, StopScope::Geometry) << c.what;
        EXPECT_EQ(r.stopMessage, "数据格式错误!") << c.what;
        EXPECT_EQ(lastLine(r.text).substr(0, 2), "1 ") << c.what;
        EXPECT_TRUE(r.sections.empty()) << c.what;
    }
}

TEST(TendonGeometry, NumberTooWideForItsColumnEndsTheRun) {
    // With three decimals this X takes 13 characters, while its column has 12 before Y begins.
    // Only row 0 remains, so no part of the failing row is written.
    const CalculationResult r = runCalculation(makeInput(tendonCells(0, 0, {{123456789.5, 0, 0}})));
    EXPECT_EQ(r.stop, StopScope::Geometry);
    EXPECT_EQ(lastLine(r.text).substr(0, 2), "0 ");
}
