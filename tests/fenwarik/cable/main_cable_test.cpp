/*
 * Drives the main cable calculation from box texts to result texts and compares the formatted
 * strings. A run works out lengths and stress, then the elongation, then with method 3 the vertex
 * search and the sag table, and last the elastic stage. Values a run did not reach stay unset, so
 * the tests can tell from them how far it got, while RunEnd and the notices tell why it stopped.
 * stressVerdict and tabulateSag are also called directly, for limits and partial output that are
 * easier to reach that way.
 */
#include "fenwarik/cable/main_cable.h"

#include <gtest/gtest.h>

#include "fenwarik/cable/checked_math.h"
#include "test_support.h"

namespace molva::fenwarik {
namespace {

using fenwarik_test::lines;

// The order is l1, h1, H, q, E, A. With H/q = 1000 m the catenary length is 2 * 1000 * sinh(0.05)
// = 100.042.
const CableTexts kLevel{"100", "0", "1000", "1", "195", "50"};

CableRunResult run(const CableTexts& cable, bool method3 = false, std::string coarse = "0.5",
                   std::string fine = "0.005", const VertexSearchHooks& hooks = {}) {
    CableRunInput in;
    in.cable = cable;
    in.method3 = method3;
    in.coarsePrecision = std::move(coarse);
    in.finePrecision = std::move(fine);
    return runCable(in, hooks);
}

// Checks the title of every notice on the way, so the callers need to compare texts alone.
std::vector<std::string> texts(const std::vector<Notice>& notices) {
    std::vector<std::string> out;
    for (const auto& n : notices) {
        EXPECT_EQ(n.title, "提示");
        out.push_back(n.text);
    }
    return out;
}

// ---- methods 1 and 2, the run frame ---------------------------------------------------------

TEST(CableRun, DefaultCableGivesTheWorkedLengths) {
    const auto r = run(defaultCableTexts());
    EXPECT_EQ(r.end, RunEnd::Normal);
    EXPECT_EQ(r.busyLabel, "");
    EXPECT_TRUE(r.notices.empty());
    EXPECT_EQ(r.length, "158.930");
    EXPECT_EQ(r.parabolicLength, "158.930");
    EXPECT_EQ(r.chord, "158.926");
    EXPECT_EQ(r.stress, "416.662");
    ASSERT_TRUE(r.verdict);
    EXPECT_FALSE(r.verdict->red);
    EXPECT_EQ(r.verdict->toolTip, "索应力在合理计算范围");
    EXPECT_EQ(r.elongation, "0.347");
    // 158.930 less 0.347 gives 158.583, and 158.583 over the chord 158.926 gives the 99.784
    // percent of the tip below.
    EXPECT_EQ(r.unstressed, "158.583");
    EXPECT_EQ(r.ratioTip, "无应力索长/斜边长(%)：99.784");
    EXPECT_EQ(r.l1, 125.385);
    EXPECT_EQ(r.h1, 97.653);
    // Without method 3 the result box stays empty and there is no sag curve.
    EXPECT_EQ(r.resultBox, "");
    EXPECT_FALSE(r.sagResult);
    EXPECT_FALSE(r.vertexInserted);
}

TEST(CableRun, LevelCableIsMarkedLowAndSkipsTheElasticStage) {
    const auto r = run(kLevel);
    EXPECT_EQ(r.end, RunEnd::Normal);
    EXPECT_EQ(r.length, "100.042");
    EXPECT_EQ(r.parabolicLength, "100.042");
    EXPECT_EQ(r.chord, "100.000");
    EXPECT_EQ(r.stress, "82.425");
    ASSERT_TRUE(r.verdict);
    EXPECT_TRUE(r.verdict->red);
    EXPECT_EQ(r.verdict->level, StressLevel::Low);
    EXPECT_EQ(r.verdict->toolTip, "索应力较小");
    EXPECT_EQ(r.elongation, "0.103");
    EXPECT_EQ(r.unstressed, "99.939");
    EXPECT_EQ(r.ratioTip, "无应力索长/斜边长(%)：99.939");
    // With h1 = 0 the elastic stage is left out although the run ends normally. Its boxes stay
    // unset instead of showing zeros.
    EXPECT_FALSE(r.elastic.ran);
    EXPECT_FALSE(r.elastic.boxes.Na);
    EXPECT_FALSE(r.elastic.boxes.dL);

    // A tenth of the weight gives ten times the stress, 82.425 to 824.250, which lies within the
    // range, so the red mark goes.
    const auto light = run({"100", "0", "1000", "0.1", "195", "50"});
    EXPECT_EQ(light.stress, "824.250");
    EXPECT_FALSE(light.verdict->red);
}

// Both limits, 100 and 2000, belong to the accepted range; 0.001 beyond either one turns the
// verdict red.
TEST(CableRun, StressVerdictThresholdsCountAsInRange) {
    struct Case {
        double sigma;
        StressLevel level;
        bool red;
        const char* tip;
    };
    for (const Case& c : {Case{99.999, StressLevel::Low, true, "索应力较小"},
                          Case{100, StressLevel::InRange, false, "索应力在合理计算范围"},
                          Case{2000, StressLevel::InRange, false, "索应力在合理计算范围"},
                          Case{2000.001, StressLevel::High, true, "索应力较大"}}) {
        const auto v = stressVerdict(c.sigma);
        EXPECT_EQ(v.level, c.level) << c.sigma;
        EXPECT_EQ(v.red, c.red) << c.sigma;
        EXPECT_EQ(v.toolTip, c.tip) << c.sigma;
    }
}

TEST(CableRun, RefusedInputsStopTheRunWithTheirMessage) {
    struct Case {
        CableTexts cable;
        const char* message;
        // E and A are checked after the lengths and the stress have been written, so a refusal of
        // either leaves those values in place.
        bool lengthsWritten;
    };
    // Replaces one box of the default cable. The index follows the order l1, h1, H, q, E, A and
    // must lie between 0 and 5, as it is not checked.
    const auto with = [](int field, const char* text) {
        CableTexts t = defaultCableTexts();
        std::string* f[] = {&t.l1, &t.h1, &t.H, &t.q, &t.E, &t.A};
        *f[field] = text;
        return t;
    };
    const Case cases[] = {
        {with(0, ""), "水平距数据格式错误！", false},
        {with(0, "0"), "水平距数据格式错误！", false},
        {with(1, "-1"), "竖向距数据格式错误！", false},
        {with(1, "abc"), "竖向距数据格式错误！", false},
        {with(2, "0"), "水平力数据格式错误！", false},
        {with(3, "-0.1"), "索自重数据格式错误！", false},
        {with(4, "0"), "弹性模量数据格式错误！", true},
        {with(5, "x"), "面积数据格式错误！", true},
        {with(0, "1e400"), "水平距数据格式错误！", false},
    };
    for (const Case& c : cases) {
        // Method 3 is switched on so that the empty result box below shows that the run stopped
        // before the vertex search.
        const auto r = run(c.cable, true);
        EXPECT_EQ(r.end, RunEnd::InputError) << c.message;
        EXPECT_EQ(texts(r.notices), std::vector<std::string>{c.message});
        EXPECT_EQ(r.busyLabel, "");
        EXPECT_EQ(r.length.has_value(), c.lengthsWritten) << c.message;
        EXPECT_EQ(r.stress.has_value(), c.lengthsWritten) << c.message;
        EXPECT_FALSE(r.elongation) << c.message;
        EXPECT_EQ(r.resultBox, "");
    }
    // The first refused box is the one reported.
    CableTexts both = defaultCableTexts();
    both.l1 = "0";
    both.q = "0";
    EXPECT_EQ(texts(run(both).notices), std::vector<std::string>{"水平距数据格式错误！"});
}

TEST(CableRun, OverflowOfTheFullArgumentWritesNoResult) {
    // a = 500 still fits, e^b with b = 1000 does not.
    const auto r = run({"1000", "0", "1", "1", "195", "50"});
    EXPECT_EQ(r.end, RunEnd::Fault);
    EXPECT_EQ(texts(r.notices), std::vector<std::string>{kRunFaultText});
    EXPECT_EQ(r.busyLabel, "");
    EXPECT_FALSE(r.length);
    // The chord needs no exponential, yet it stays unset too: nothing is written until the length
    // has been worked out.
    EXPECT_FALSE(r.chord);
    EXPECT_FALSE(r.stress);
}

TEST(CableRun, AFailedElongationIsPassedOverWithTheValuesBuiltOnIt) {
    // E*A overflows: the elongation, the unstressed length and the ratio are not written
    // (never S0 = S - 0), and the elastic stage then ends the run with the general message.
    CableTexts t = defaultCableTexts();
    // Each text is a valid number and passes its own check. Only the product, 1e400, goes beyond
    // the largest double of about 1.8e308.
    t.E = "1e200";
    t.A = "1e200";
    const auto r = run(t);
    EXPECT_EQ(r.length, "158.930");
    EXPECT_FALSE(r.elongation);
    EXPECT_FALSE(r.unstressed);
    EXPECT_EQ(r.ratioTip, "");
    EXPECT_EQ(r.end, RunEnd::Fault);
    EXPECT_EQ(texts(r.notices), std::vector<std::string>{kRunFaultText});
}

// ---- vertex search and sag table --------------------------------------------------------------

TEST(VertexSearch, DefaultCableHasItsVertexBeyondA) {
    std::vector<std::string> shown;
    VertexSearchHooks hooks;
    // Collects the notices as they are raised. The list in the result must hold the same texts in
    // the same order.
    hooks.notice = [&](const Notice& n) { shown.push_back(n.text); };
    const auto r = run(defaultCableTexts(), true, "0.5", "0.005", hooks);
    EXPECT_EQ(shown, std::vector<std::string>{"在a点之外100000m范围内找到最低点x0值"});
    EXPECT_EQ(texts(r.notices), shown);
    ASSERT_TRUE(r.vertex);
    EXPECT_EQ(r.vertex->where, VertexCase::OutsideA);
    // Beyond A the vertex is kept as a positive distance and printed with a minus sign; between A
    // and B it is printed as it is.
    EXPECT_EQ(fmt3(r.vertex->x0), "2792.811");
    EXPECT_EQ(fmt3(r.vertex->c), "3988.182");
    EXPECT_FALSE(r.finePrecisionReset);

    const auto l = lines(r.resultBox);
    // Three heading lines, 101 stations for 100 equal steps, then four lines of end forces and
    // stresses and the closing "End".
    ASSERT_EQ(l.size(), 3u + 101u + 5u);
    EXPECT_EQ(l[0], "悬链线原点坐标x0=-2792.8110(m)");
    EXPECT_EQ(l[1], "悬链线原点坐标y0=-5006.6646(m)");
    EXPECT_EQ(l[2], "x坐标(m)   y坐标(m)   f矢度(m)");
    EXPECT_EQ(l[3 + 0], "0.0000     0.0000     0.0000");
    EXPECT_EQ(l[3 + 2], "2.5077     1.9041     0.0489");
    // The sag is the chord height less y. Half of 97.653 is 48.8265, and taking off 48.1994 leaves
    // 0.6271.
    EXPECT_EQ(l[3 + 50], "62.6925    48.1994    0.6271");
    // The curve meets B only to within the fine precision: 97.6530 - 97.6480 leaves 0.0050 where
    // an exact vertex would give 0.
    EXPECT_EQ(l[3 + 100], "125.3850   97.6480    0.0050");
    EXPECT_EQ(l[104], "A端张力(kN)：2448.492");
    EXPECT_EQ(l[105], "A端应力(MPa)：421.355");
    EXPECT_EQ(l[106], "B端张力(kN)：2495.764");
    EXPECT_EQ(l[107], "B端应力(MPa)：429.490");
    EXPECT_EQ(l[108], "End");
    // The stored text covers all rows; the single lines above show sooner which value has moved.
    EXPECT_EQ(r.resultBox, fenwarik_test::readGolden("default_sag_table.txt"));

    EXPECT_TRUE(r.sagResult);
    // The value is set to 0, not left unset: a table was made, but the vertex lies outside it and
    // adds no row.
    EXPECT_EQ(r.vertexInserted, 0);
    EXPECT_EQ(r.sagPoints, 101);
    EXPECT_EQ(fmt4(r.sagTable.x[100]), "125.3850");
    EXPECT_EQ(fmt4(r.sagTable.f[50]), "0.6271");
    // Entries past the last station keep their zero.
    EXPECT_EQ(r.sagTable.x[101], 0.0);
    EXPECT_EQ(r.end, RunEnd::Normal);
    EXPECT_EQ(r.busyLabel, "");
}

TEST(VertexSearch, LevelCableHasItsVertexBetweenAAndB) {
    const auto r = run({"100", "0", "1000", "1", "195", "10"}, true);
    EXPECT_EQ(texts(r.notices),
              (std::vector<std::string>{"精度设置等原因，在a点之外100000m范围内没有找到最低点x0值",
                                        "在a/b之间找到最低点x0值"}));
    // The same stress as for kLevel, whose A is 50: this value does not depend on the area box.
    EXPECT_EQ(r.stress, "82.425");
    EXPECT_TRUE(r.verdict->red);
    ASSERT_TRUE(r.vertex);
    EXPECT_EQ(r.vertex->where, VertexCase::BetweenAB);
    EXPECT_EQ(fmt3(r.vertex->x0), "49.951");

    const auto l = lines(r.resultBox);
    // The vertex at 49.951 m falls between two stations and gets a row of its own. Station 50
    // therefore moves to row 51 and B to row 101.
    ASSERT_EQ(l.size(), 3u + 102u + 5u);
    EXPECT_EQ(l[0], "悬链线原点坐标x0=49.9510(m)");
    EXPECT_EQ(l[1], "悬链线原点坐标y0=-1.2478(m)");
    EXPECT_EQ(l[3 + 49], "49.0000    -1.2474    1.2474");
    EXPECT_EQ(l[3 + 50], "49.9510    -1.2478    1.2478");
    EXPECT_EQ(l[3 + 51], "50.0000    -1.2478    1.2478");
    // By symmetry the lowest point is at 50 m. The search accepts 49.951 because the curve then
    // ends 0.0049 from B's height, inside the precision of 0.005.
    EXPECT_EQ(l[3 + 101], "100.0000   0.0049     -0.0049");
    EXPECT_EQ(l[105], "A端张力(kN)：1001.223");
    // Stress is the force times 10 over A, so with A = 10 both show the same figure.
    EXPECT_EQ(l[106], "A端应力(MPa)：1001.223");
    EXPECT_EQ(l[107], "B端张力(kN)：1001.228");
    EXPECT_EQ(l[108], "B端应力(MPa)：1001.228");
    EXPECT_EQ(l[109], "End");

    EXPECT_TRUE(r.sagResult);
    EXPECT_EQ(r.vertexInserted, 1);
    EXPECT_EQ(r.sagPoints, 102);
    // The curve dips below A, which ends the run with its own label before the elastic stage; the
    // sag table made so far is kept.
    EXPECT_EQ(r.end, RunEnd::BelowZero);
    EXPECT_EQ(r.busyLabel, "出现y<0");
    EXPECT_FALSE(r.elastic.ran);
}

TEST(VertexSearch, OverflowDuringTheScanBeyondAIsTheGeneralFault) {
    // With H/q = 10 m the exponential of x/10 leaves the range of a double near 7100 m, well
    // inside the 100000 m scanned. The length needs sinh(5) at most and is written before that.
    const auto r = run({"100", "0", "10", "1", "195", "50"}, true);
    EXPECT_EQ(r.end, RunEnd::Fault);
    EXPECT_EQ(texts(r.notices), std::vector<std::string>{kRunFaultText});
    EXPECT_EQ(r.busyLabel, "");
    EXPECT_EQ(r.resultBox, "");
    EXPECT_EQ(r.length, "1484.064");  // written before the search
}

// A span beyond the 32-bit whole numbers cannot be scanned metre by metre between A and B
// (billions of positions): the run ends with the general message instead of freezing.
TEST(VertexSearch, SpanBeyondTheWholeNumbersIsTheGeneralFault) {
    const auto r = run({"2.2e9", "1", "1e8", "1", "195", "58.11"}, true);
    EXPECT_EQ(texts(r.notices),
              (std::vector<std::string>{"精度设置等原因，在a点之外100000m范围内没有找到最低点x0值",
                                        kRunFaultText}));
    EXPECT_EQ(r.end, RunEnd::Fault);
    EXPECT_EQ(r.resultBox, "");
    EXPECT_FALSE(r.elastic.ran);
}

TEST(VertexSearch, CoarsePrecisionZeroFindsNothing) {
    // With a tolerance of 0 no scanned position counts as a hit, so both scans run to their end
    // and each gives its notice.
    const auto r = run(defaultCableTexts(), true, "0");
    EXPECT_EQ(texts(r.notices),
              (std::vector<std::string>{"精度设置等原因，在a点之外100000m范围内没有找到最低点x0值",
                                        "精度设置等原因，在a/b之间没有找到最低点x0值"}));
    EXPECT_EQ(lines(r.resultBox),
              (std::vector<std::string>{"悬链线原点坐标未找到", "1.张拉力太大,矢度太小",
                                        "2.张拉力太小,矢度太大", "3.水平距,竖向距等参数超出范围",
                                        "4.精度设置太小或太大", "End"}));
    EXPECT_FALSE(r.sagResult);
    EXPECT_FALSE(r.vertexInserted);
    EXPECT_EQ(r.sagTable.f[50], 0.0);
    // The elastic stage still runs.
    EXPECT_EQ(r.end, RunEnd::Normal);
    // The same value as in a run without method 3: the elastic stage does not build on the vertex
    // search.
    EXPECT_EQ(r.elastic.boxes.S0, "158.5843");
}

TEST(VertexSearch, FinePrecisionZeroIsResetAndTheSearchRepeated) {
    int resets = 0;
    VertexSearchHooks hooks;
    hooks.finePrecisionReset = [&] { ++resets; };
    const auto r = run(defaultCableTexts(), true, "0.5", "0", hooks);
    EXPECT_EQ(texts(r.notices),
              (std::vector<std::string>{
                  "在a点之外100000m范围内找到最低点x0值",
                  "精度设置不合理，不能找到最低点x0精确值，将精度设置为0.005进行查找"}));
    // One reset is enough. The repeated search gives the vertex and the number of points that a
    // typed 0.005 gives.
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(r.finePrecisionReset);
    EXPECT_EQ(r.ratioTip, "");  // removed by the precision box's change handling
    EXPECT_EQ(fmt3(r.vertex->x0), "2792.811");
    EXPECT_EQ(r.sagPoints, 101);
}

// The fine window (coarse hit - 1 m to + 99 m) misses the vertex when the coarse precision
// accepts position 0; a failed fine search reports the vertex as not found instead of
// tabulating from the end of the window.
TEST(VertexSearch, FailedFineSearchReportsNotFound) {
    struct Case {
        const char* fine;
        std::vector<std::string> notices;
        int resets;
    };
    // A coarse precision of 1e6 accepts position 0, so the fine window reaches from -1 to 99 m
    // while the vertex is 2792.811 m away. At 0.005 there is nothing to reset; 0.001 is reset once
    // and fails again.
    const Case cases[] = {
        {"0.005", {"在a点之外100000m范围内找到最低点x0值", "初步查找精度设置不合理"}, 0},
        {"0.001",
         {"在a点之外100000m范围内找到最低点x0值",
          "精度设置不合理，不能找到最低点x0精确值，将精度设置为0.005进行查找",
          "初步查找精度设置不合理"},
         1},
    };
    for (const Case& c : cases) {
        int resets = 0;
        VertexSearchHooks hooks;
        hooks.finePrecisionReset = [&] { ++resets; };
        const auto r = run(defaultCableTexts(), true, "1e6", c.fine, hooks);
        EXPECT_EQ(texts(r.notices), c.notices) << c.fine;
        EXPECT_EQ(resets, c.resets) << c.fine;
        EXPECT_EQ(r.vertex->where, VertexCase::NotFound) << c.fine;
        EXPECT_EQ(lines(r.resultBox).front(), "悬链线原点坐标未找到") << c.fine;
        EXPECT_FALSE(r.sagResult) << c.fine;
        EXPECT_EQ(r.end, RunEnd::Normal) << c.fine;
    }
}

TEST(VertexSearch, PrecisionThatIsNoNumberIsTheGeneralFault) {
    const auto coarse = run(defaultCableTexts(), true, "abc");
    // The coarse precision is read before any scan, so no search notice comes before the fault.
    EXPECT_EQ(texts(coarse.notices), std::vector<std::string>{kRunFaultText});
    // The fine precision is read after the coarse hit has been announced.
    const auto fine = run(defaultCableTexts(), true, "0.5", "abc");
    EXPECT_EQ(texts(fine.notices),
              (std::vector<std::string>{"在a点之外100000m范围内找到最低点x0值", kRunFaultText}));
    EXPECT_EQ(fine.end, RunEnd::Fault);
}

TEST(SagTable, VertexExactlyAtA) {
    SagResult s;
    // With c = 1000 the height at 100 m is 1000 * (cosh(0.1) - 1) = 5.0042. The chord is level, so
    // the sag is the same figure with a minus sign.
    tabulateSag({VertexCase::BetweenAB, 0, 1000}, 100, 0, 1000, 10, s);
    const auto l = lines(s.text);
    ASSERT_EQ(l.size(), 3u + 101u + 5u);
    EXPECT_EQ(l[3], "0.0000     0.0000     0.0000");
    EXPECT_EQ(l[4], "1.0000     0.0005     -0.0005");
    EXPECT_EQ(l[103], "100.0000   5.0042     -5.0042");
    // The vertex coincides with station 0, so no extra row is added and the count stays at 101.
    EXPECT_EQ(s.vertexInserted, 0);
    EXPECT_EQ(s.points, 101);
    EXPECT_DOUBLE_EQ(s.table.x[1], 1.0);
    // TA from the second pass: the first segment, 0 to 1 m.
    EXPECT_EQ(fmt3(s.TA), "1000.000");
    EXPECT_TRUE(s.belowZero);
}

TEST(SagTable, TooWideAColumnEndsWithTheLinesWrittenSoFar) {
    SagResult s;
    // The result is passed by reference and filled as the table grows, so the rows written before
    // the exception can still be read.
    EXPECT_THROW(tabulateSag({VertexCase::OutsideA, 0, 1e9}, 1000000, 0, 1e9, 10, s),
                 CalculationFault);
    const auto l = lines(s.text);
    ASSERT_EQ(l.size(), 3u + 100u);  // station 100 ("1000000.0000") does not fit
    // Stations are 10000 m apart. "990000.0000" fills the 11 characters of the column exactly and
    // "1000000.0000" needs one more.
    EXPECT_EQ(l.back().substr(0, 11), "990000.0000");
    EXPECT_FALSE(s.complete);
}

// ---- elastic catenary -------------------------------------------------------------------------

TEST(ElasticCable, DefaultCableStopsAtTrial7590) {
    const auto r = run(defaultCableTexts());
    const auto& e = r.elastic;
    EXPECT_TRUE(e.ran);
    // The end slope is tried in steps of 0.0001, so trial 7590 is the slope 0.7590 shown in Ka.
    EXPECT_EQ(e.endSlopeTrial, 7590);
    EXPECT_EQ(e.boxes.Na, "2471.9147");
    EXPECT_EQ(e.boxes.Nb, "2495.9791");
    EXPECT_EQ(e.boxes.Ka, "0.7590");
    EXPECT_EQ(e.boxes.Ta, "2448.0180");
    EXPECT_EQ(e.boxes.Tb, "2495.6664");
    EXPECT_EQ(e.boxes.Kb, "0.7988");
    EXPECT_EQ(e.boxes.fmax, "0.6233");
    EXPECT_EQ(e.boxes.fmid, "0.6233");  // the computed midspan sag exceeds fmax
    EXPECT_EQ(e.boxes.S, "158.9302");
    EXPECT_EQ(e.boxes.S0, "158.5843");
    // S less S0: 158.9302 - 158.5843 = 0.3459.
    EXPECT_EQ(e.boxes.dL, "0.3459");
}

TEST(ElasticCable, MidspanSagBelowTheLargestSagIsKept) {
    const auto r = run({"150", "140", "800", "2", "195", "30"});
    EXPECT_EQ(r.end, RunEnd::Normal);
    EXPECT_EQ(r.elastic.endSlopeTrial, 6846);
    EXPECT_EQ(r.elastic.boxes.Ka, "0.6846");
    EXPECT_EQ(r.elastic.boxes.Kb, "1.2042");
    EXPECT_EQ(r.elastic.boxes.fmax, "9.7181");
    // Here the midspan sag is smaller than the largest sag and is shown unchanged; for the default
    // cable it came out larger and was held at fmax.
    EXPECT_EQ(r.elastic.boxes.fmid, "9.7139");
}

TEST(ElasticCable, FaultKeepsTheForcesWrittenBeforeIt) {
    // H*h1/l1 equals q*L/2 (to rounding): the end slope scan divides by almost nothing and
    // fails; Na and Nb are already written.
    const auto r = run({"3", "4", "1.875", "1", "195", "50"});
    EXPECT_EQ(r.end, RunEnd::Fault);
    EXPECT_EQ(texts(r.notices), std::vector<std::string>{kRunFaultText});
    // Na is H times chord over span, 1.875 * 5 / 3 = 3.125, and needs no end slope.
    EXPECT_EQ(r.elastic.boxes.Na, "3.1250");
    EXPECT_TRUE(r.elastic.boxes.Nb);
    EXPECT_FALSE(r.elastic.boxes.Ka);
    EXPECT_FALSE(r.elastic.boxes.S0);
    EXPECT_EQ(r.busyLabel, "");
}

}  // namespace
}  // namespace molva::fenwarik
