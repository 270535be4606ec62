// The whole run: report and plot data file byte for byte, the order of what the windows are
// handed, statics, and runs that must stop without leaving a file that claims completion.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "borlund/pile_calculation/pile_profile.h"
#include "borlund/pile_calculation/pile_run.h"
#include "borlund/pile_calculation/result_files.h"
#include "platform/text/cp936.h"
#include "platform/text/result_folder_lock.h"
#include "test_support.h"
#include "tests/support/golden_file.h"
#include "tests/support/other_user.h"

namespace borlund_test {
namespace {

// The trace adds the path of the written file to a failure in the byte comparison, which tells the
// report and the plot file apart when a test checks both in a row.
void expectGolden(const fs::path& written, const std::string& goldenName) {
    SCOPED_TRACE(written.string());
    molva::testing::expectGoldenBytes(readBytes(written), dataDir(), goldenName, "MOLVA_REGENERATE_GOLDEN");
}

// n must not be negative: the cast would turn it into a huge length and the string constructor
// would throw.
std::string spaces(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Three pile types, the second without cover; railway standard, end-bearing piles.
PileDataFile threePileTypes() {
    // Loads are in kN here, while the run keeps them in units of 10 kN, so N = 9000 becomes 900.
    // The depths select the branches: 20 gives a full profile, 0.3 counts as no cover, and 4 stays
    // below a reduced depth of 2.5 and makes the pile rigid. PileHeadForcesBalanceTheCapLoads uses
    // the same general data with other pile types.
    PileDataFile f;
    GeneralData& g = f.general;
    g.dataFileName = "three.txt";
    g.standard = "T";
    g.pileKind = "B";
    g.seismicFlag = "";
    g.D = 1.0;
    g.E = 30;
    g.m = 20000;
    g.M0 = 20000;
    g.C0 = 500000;
    g.b0 = 1.8;
    g.xi = 0.667;
    g.hn = 1.5;
    g.B1 = 8;
    g.N = 9000;
    g.M = 2500;
    g.H = 450;
    f.pileTypes = {{-3, 0, 2, 20, 2, 0.5, 0, "G"},
                   {0, 0.1, 1, 0.3, 4, 0.5, 0, "J"},
                   {3, 0, 2, 4, 2, 0.5, 0, "G"}};
    return f;
}

TEST(Report, HeadLineNineTakesTheColumnRule) {
    GeneralData g = samplePileData().general;
    g.seismicFlag = "";
    // The name is padded to 16 characters so that the standard stands in column 17: 12 characters
    // of "piletest.txt" plus 4 blanks. The 18 blanks after "C" remain although the empty seismic
    // flag prints nothing.
    EXPECT_EQ(reportHeadLines(g, 2)[8], "piletest.txt" + spaces(4) + "G" + spaces(14) + "C" + spaces(18));
    g.dataFileName = "sixteen_chars.tx";  // 16 characters: the standard follows directly
    EXPECT_EQ(reportHeadLines(g, 2)[8], "sixteen_chars.txG" + spaces(14) + "C" + spaces(18));
    g.dataFileName = "seventeen_chars.t";  // 17: the standard goes to column 17 of a new line
    // The line break sits inside the one list element, so the elements after it keep their indexes
    // although the printed head gains a line.
    EXPECT_EQ(reportHeadLines(g, 2)[8],
              "seventeen_chars.t\r\n" + spaces(16) + "G" + spaces(14) + "C" + spaces(18));
}

TEST(Report, StiffnessRowAndSeismicEcho) {
    // alpha = EI = 1 makes the flexibilities chh/10 ...
    const FlexibilityCoefficients c{0.000318, 0.0000706, -0.0000706, -0.000029};
    // The flexibilities are printed at a tenth of their value, 0.000318 as 3.18e-5, which fits
    // loads counted in kN instead of 10 kN. The four stiffnesses are printed as passed in.
    EXPECT_EQ(reportStiffnessLine(1, {806.5, 19.87, -40.3, 702.9}, 1, 1, c),
              "1" + spaces(5) + "806.500" + spaces(9) + "19.870" + spaces(10) + "-40.300" +
                  spaces(9) + "702.900" + spaces(9) + "3.18e-5" + spaces(2) + "7.06e-6" +
                  spaces(2) + "-7.06e-6" + spaces(1) + "-2.90e-6");
    // With 0 as the third argument, alpha, the row ends after the stiffnesses and the four
    // flexibility columns are dropped, including the blanks before them.
    EXPECT_EQ(reportStiffnessLine(1, {806.5, 19.87, -40.3, 702.9}, 0, 1, c),
              "1" + spaces(5) + "806.500" + spaces(9) + "19.870" + spaces(10) + "-40.300" +
                  spaces(9) + "702.900");

    SeismicData s = samplePileData().seismic;
    s.Wl = 420;
    s.Wr = 420;
    s.Wo = 80;
    const std::vector<std::string> echo = reportSeismicEchoLines(s);
    // Numbers in the echo carry a blank on each side and no fixed decimals, unlike the pile type
    // rows. The column gaps come on top of those blanks.
    EXPECT_EQ(echo[4], " 420 " + spaces(17) + " 420 " + spaces(17) + " 80 ");
    EXPECT_EQ(echo[16], " 2 ");
    EXPECT_EQ(reportMassPointLine(1, {1500, 8}), " 1 " + spaces(19) + " 1500 " + spaces(16) + " 8 ");
}

TEST(Report, PileTypeLinesAndBlocks) {
    // The first length gets two decimals and the others three. The zero before the decimal point
    // is dropped, also behind a minus sign, so -0.125 prints as "-.125".
    const std::string line = reportPileTypeLine(3, {0.5, -0.125, 0, 25, 1.5, 0.6, 0, "J"});
    EXPECT_EQ(line, "3" + spaces(4) + ".50" + spaces(5) + "-.125" + spaces(4) + spaces(7) +
                        "25.000" + spaces(5) + "1.500" + spaces(6) + ".600" + spaces(20) + ".000" +
                        spaces(16) + "J");

    PileTypeOutput out;
    out.number = 12;
    // Nine caption and value lines come before the rows, so the rows start at element 9 and these
    // two make 11 elements. The default row checks how zeros print.
    out.rows = {ProfileRow{}, ProfileRow{1.0, 2.0, 0.001, -0.0002, 10, -5, 3}};
    const std::vector<std::string> block = reportPileTypeBlock(out);
    EXPECT_EQ(block[1], "第 12 类桩");
    EXPECT_EQ(block[2], "桩顶轴向力N(12)" + spaces(4) + "桩顶弯矩M(12)" + spaces(8) + "桩顶剪力Q(12)" +
                            spaces(8) + "al");
    EXPECT_EQ(block[9], ".0" + spaces(4) + ".000" + spaces(4) + ".000000" + spaces(6) + ".000000" +
                            spaces(6) + ".000" + spaces(9) + ".000" + spaces(9) + ".000");
    EXPECT_EQ(block[10].substr(0, 18), "1.0   2.000   .001");
    EXPECT_EQ(block.size(), 11u);  // no "刚性桩！" unless rigid
}

TEST(Report, TruncatedMaximaAreCutFromTheDoubleTowardZero) {
    // A no-cover pile: its signed base moment and shear, cut to three decimals. The shear of
    // -11.9 kN is held as -11.899999999999999, so its truncation gives -11.899, while the
    // force line, which rounds, shows -11.900.
    HeadForces f;
    // Head forces are held in units of 10 kN and printed in kN, so 193.4 appears as 1934.000 in
    // the force line below.
    f.N = roundHeadForce(193.4);
    f.Q = roundHeadForce(-1.19);
    f.M = roundHeadForce(0.5);
    const PileType noCover{0, 0, 1, 0.3, 4, 0.5, 0, "G"};
    // A pile without cover has no profile, so nullptr is passed and its extremes come from the
    // head forces and the free length of 4. The base moment is 5 - 11.9 * 4 = -42.6, held just
    // short of that as a double and therefore cut to -42.599.
    PileTypeOutput out = pileTypeOutput(2, 0.5, noCover, f, nullptr);
    EXPECT_TRUE(out.noCover);
    EXPECT_EQ(reportPileTypeBlock(out)[6], ".000000" + spaces(8) + ".000000" + spaces(9) + "-42.599" +
                                               spaces(9) + "-11.899" + spaces(9) + ".000");
    EXPECT_EQ(plotPileTypeBlock(out)[1], "1934.000" + spaces(11) + "5.000" + spaces(15) + "-11.900" +
                                             spaces(13) + ".00000");
    // A covered pile whose largest shear is its head shear: 10 * 8.27 * 1000 is just below
    // 82700 as a double.
    PileProfile head;
    head.maxQ = roundHeadForce(8.27);
    head.rows = {ProfileRow{}};
    EXPECT_EQ(pileTypeOutput(1, 0.4, {0, 0, 1, 25, 1.5, 0.6, 0, "G"}, f, &head).maxQ, 82.699);

    // A covered pile: alpha h = 9.9996 gives 9.999; maxima are cut, not rounded.
    PileProfile profile;
    // The rotation keeps five decimals but is printed with six, so 0.000743 shows as .000740. The
    // moment becomes 278.9336 and is cut to 278.933, where rounding would give 278.934.
    profile.maxY = 0.0029804;
    profile.maxPhi = 0.000743;
    profile.maxM = 27.89336;
    profile.maxQ = 16.82;
    profile.rows = {ProfileRow{}};
    const PileType covered{0, 0, 1, 25, 1.5, 0.6, 0, "G"};
    out = pileTypeOutput(1, 0.399984, covered, f, &profile);
    EXPECT_FALSE(out.rigid);
    EXPECT_EQ(plotPileTypeBlock(out)[2], ".002980" + spaces(8) + ".000740" + spaces(9) + "278.933" +
                                             spaces(9) + "168.200" + spaces(9) + ".000");
    // The reduced depth starts at character 59, behind the three head forces and their gaps. It is
    // cut to three decimals and then printed with five.
    EXPECT_EQ(plotPileTypeBlock(out)[1].substr(59), "9.99900");
}

// Runs into a fresh program folder that holds the results of an earlier run.
struct Folder {
    // Puts known contents into both result files, so that a stopped run can be checked for leaving
    // them exactly as they were.
    explicit Folder(const std::string& name) : dir(freshFolder(name)) {
        writeBytes(dir / kReportFileName, "earlier report");
        writeBytes(dir / kPlotFileName, "earlier plot");
    }
    // For use after a run that must not publish results. Any name beyond the two results, data.txt
    // and the lock file fails, so a temporary file left behind is noticed too. data.txt is input
    // that a test may have put there itself.
    void expectUntouched() const {
        EXPECT_EQ(readBytes(dir / kReportFileName), "earlier report");
        EXPECT_EQ(readBytes(dir / kPlotFileName), "earlier plot");
        int results = 0;
        for (const auto& e : fs::directory_iterator(dir)) {
            const fs::path name = e.path().filename();
            if (name == "data.txt" || name == ".Presult.lock") continue;  // the lock file of the calculation
            EXPECT_TRUE(name == kReportFileName || name == kPlotFileName) << name;
            ++results;
        }
        EXPECT_EQ(results, 2);
    }
    fs::path dir;
};

TEST(Run, SampleFileWithSeismicPassEndToEnd) {
    Folder folder("sample_run");
    std::vector<IntermediateValues> shown;
    // The callback takes the place of the windows. Returning true lets the run go on; false
    // abandons it, as AbandonedInAWindowLeavesTheEarlierResults shows.
    const RunOutcome out = runPileGroupCalculation(dataDir() / "piletest.txt", folder.dir,
                                                   [&](const IntermediateValues& v) {
                                                       shown.push_back(v);
                                                       return true;
                                                   });
    ASSERT_TRUE(out.completed()) << out.message;
    expectGolden(folder.dir / kReportFileName, "sample_Presult.doc");
    expectGolden(folder.dir / kPlotFileName, "sample_Presultd.txt");
    for (const auto& e : fs::directory_iterator(folder.dir)) EXPECT_NE(e.path().extension(), ".part") << e.path();

    // The seismic window first, then each pile type, then the cap.
    ASSERT_EQ(shown.size(), 4u);
    ASSERT_TRUE(std::holds_alternative<SeismicValues>(shown[0]));
    EXPECT_EQ(std::get<PileStiffnessValues>(shown[1]).pileType, 1);
    EXPECT_EQ(std::get<PileStiffnessValues>(shown[2]).pileType, 2);
    const CapValues cap = std::get<CapValues>(shown[3]);
    EXPECT_EQ(out.intermediates.size(), 4u);

    // kN in what is shown, internal units kept.
    EXPECT_NEAR(std::get<PileStiffnessValues>(shown[1]).p1, 10 * out.pileTypes[0].head.p.p1,
                1e-9 * out.pileTypes[0].head.p.p1);
    EXPECT_NEAR(cap.raa, 10 * out.cap.raa, 1e-9 * out.cap.raa);
    // alpha and the displacement contain no force unit, so they are passed on without the factor
    // of 10.
    EXPECT_EQ(cap.alpha, out.alpha);
    EXPECT_EQ(cap.a, out.displacements.a);
    const SeismicValues& sv = std::get<SeismicValues>(shown[0]);
    ASSERT_TRUE(out.seismic);
    EXPECT_NEAR(sv.F, 10 * out.seismic->F, 1e-9 * sv.F);
    // The seismic force is added to the data file's horizontal load, which is 600 in the values
    // shown and 60 inside the run. In the same way Ms is added to the moment of -3500, while the
    // vertical load stays at 12000.
    EXPECT_NEAR(sv.H, 600 + sv.F, 1e-9 * sv.H);
    EXPECT_NEAR(sv.M, -3500 + sv.Ms, 1e-9 * std::abs(sv.M));
    EXPECT_NEAR(sv.N, 12000, 1e-9);
    EXPECT_NEAR(out.H, 60 + out.seismic->F, 1e-12);
    // The second pass has the soil back: alpha of the section, not of the first pass's 1E15.
    EXPECT_NEAR(out.alpha, 0.399985, 1e-6);

    // The displacements satisfy the cap equations of the last pass.
    const CapStiffness& k = out.cap;
    const CapDisplacements& d = out.displacements;
    // The stiffness matrix is symmetric, and its columns follow the unknowns in the order b, a,
    // beta. The right-hand sides are the loads of the last pass, so H already includes the seismic
    // force.
    const double rows[3][4] = {{k.rbb, k.rba, k.rpb, out.N},
                               {k.rba, k.raa, k.rpa, out.H},
                               {k.rpb, k.rpa, k.rpp, out.M}};
    for (const auto& r : rows) {
        const double lhs = r[0] * d.b + r[1] * d.a + r[2] * d.beta;
        // The products can nearly cancel, so the error is measured against the sum of their
        // absolute values and not against the load itself.
        const double scale = std::abs(r[0] * d.b) + std::abs(r[1] * d.a) + std::abs(r[2] * d.beta);
        EXPECT_NEAR(lhs, r[3], 1e-9 * scale);
    }
}

TEST(Run, ReportHoldsEachBlockOnceInOrder) {
    Folder folder("block_order");
    ASSERT_TRUE(runPileGroupCalculation(dataDir() / "piletest.txt", folder.dir).completed());
    const std::vector<std::string> lines = fileLines(folder.dir / kReportFileName);
    // Requires the text to be a whole line that occurs exactly once, and returns its index, or -1
    // if it is absent. EXPECT is used because a fatal ASSERT cannot stand in a lambda that returns
    // a value.
    auto index = [&](const std::string& text) {
        int found = -1, count = 0;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == text) {
                found = static_cast<int>(i);
                ++count;
            }
        EXPECT_EQ(count, 1) << text;
        return found;
    };
    const int echo = index("地震力计算数据");
    const int results = index("### 输出地震力计算结果 ###");
    // This caption has to be unique even with the two passes of a seismic run, so the report may
    // hold the stiffness table of one pass only.
    const int stiffness = index(reportStiffnessCaption()[0]);
    const int cap = index("### 输出承台单位位移所需荷载 ###");
    const int blocks = index("### 输出各类桩计算结果 ###");
    const int first = index("第 1 类桩");
    EXPECT_LT(echo, results);
    EXPECT_LT(results, stiffness);
    EXPECT_LT(stiffness, cap);
    EXPECT_LT(cap, blocks);
    EXPECT_LT(blocks, first);
    EXPECT_EQ(lines.back(), "结束!");
    // Line 9 echoes the seismic flag as read.
    EXPECT_EQ(lines[8], "piletest.txt" + spaces(4) + "G" + spaces(14) + "C" + spaces(18) + "D");
    // Exactly one cap line in the plot data file.
    const std::vector<std::string> plot = fileLines(folder.dir / kPlotFileName);
    EXPECT_EQ(plot[0], "piletest.txt");
    EXPECT_EQ(plot[1], " 2 ");
    // File name, count and cap line make 3; each of the two pile types takes 3 lines and 21 rows;
    // the closing line is the last. That is 3 + 48 + 1 = 52.
    EXPECT_EQ(plot.size(), 3u + 2 * (3 + 21) + 1);
}

TEST(Run, ThreePileTypesWithTheSecondWithoutCover) {
    Folder folder("three_types");
    const RunOutcome out = runPileGroupCalculation(threePileTypes(), folder.dir);
    ASSERT_TRUE(out.completed()) << out.message;
    expectGolden(folder.dir / kReportFileName, "three_Presult.doc");
    expectGolden(folder.dir / kPlotFileName, "three_Presultd.txt");

    const std::vector<std::string> plot = fileLines(folder.dir / kPlotFileName);
    // The type without cover takes 4 lines in place of 24, so the blocks start at 3, 27 and 31 and
    // the total is 56. The fixed indexes below depend on this count, hence the ASSERT.
    ASSERT_EQ(plot.size(), 3u + (3 + 21) + 4 + (3 + 21) + 1);
    EXPECT_EQ(plot[0], "three.txt");
    EXPECT_EQ(plot[1], " 3 ");
    EXPECT_EQ(plot[3], "1");
    EXPECT_EQ(plot[27], "2");
    EXPECT_EQ(plot[28].substr(59), ".00000");
    EXPECT_EQ(plot[29].substr(0, 31), ".000000" + spaces(8) + ".000000" + spaces(9));
    EXPECT_EQ(plot[30], "无覆盖层嵌入桩！");
    EXPECT_EQ(plot[31], "3");
    EXPECT_EQ(plot.back(), "结束!");
    // Type 3 (alpha h below 2.5) has fewer computed rows: zero filler rows follow.
    const int n3 = out.pileTypes[2].profile->n;
    ASSERT_LT(n3, 20);
    // The same text as a ProfileRow with all values at zero.
    const std::string filler = ".0    .000    .000000      .000000      .000         .000         .000";
    for (int j = 0; j <= 20; ++j) {
        const std::string& row = plot[static_cast<std::size_t>(34 + j)];
        if (j > n3) {
            EXPECT_EQ(row, filler) << j;
        } else if (j > 0) {
            EXPECT_NE(row.substr(6, 4), "    ") << j;
        }
    }
    // Type 1 reaches 4 in reduced depth: 21 computed rows.
    EXPECT_EQ(out.pileTypes[0].profile->n, 20);
    EXPECT_TRUE(out.pileTypes[2].output.rigid);
    EXPECT_FALSE(out.pileTypes[0].output.rigid);

    const std::vector<std::string> report = fileLines(folder.dir / kReportFileName);
    int rigid = 0, noCover = 0;
    for (const std::string& l : report) {
        rigid += l == "刚性桩！";
        noCover += l == "无覆盖层嵌入桩！";
    }
    // Only the third type is rigid. The second, without cover, gets its own note and must not be
    // counted as rigid as well.
    EXPECT_EQ(rigid, 1);
    EXPECT_EQ(noCover, 1);
}

// Sums of the forces that the piles and the soil at the embedded cap put on the cap, against
// the loads of the last pass: vertical, horizontal, moment about the cap bottom's middle.
struct Balance {
    double V = 0, H = 0, M = 0;
    double scaleV = 0, scaleH = 0, scaleM = 0;
};

// data must be the input that produced out, and the run must have completed, because pile types
// are paired by index.
Balance capBalance(const PileDataFile& data, const RunOutcome& out) {
    const CapDisplacements& d = out.displacements;
    // The soil modulus grows linearly from 0 at the surface to Cn at the cap bottom. Integrating
    // it over hn with lever arms measured from the bottom gives the factors 1/2, 1/6 and 1/12. For
    // hn = 1.5, the terms hn/2, hn^2/6 and hn^3/12 are 0.75, 0.375 and 0.28125. The soil adds
    // nothing to V.
    const double Cn = out.m * out.hn;
    const double raa0 = out.B1 * Cn * out.hn / 2, rpa0 = out.B1 * Cn * std::pow(out.hn, 2) / 6,
                 rpp0 = out.B1 * Cn * std::pow(out.hn, 3) / 12;
    Balance b;
    b.H = raa0 * d.a + rpa0 * d.beta;
    b.M = rpa0 * d.a + rpp0 * d.beta;
    b.scaleH = std::abs(b.H);
    b.scaleM = std::abs(b.M);
    for (std::size_t i = 0; i < data.pileTypes.size(); ++i) {
        const PileType& p = data.pileTypes[i];
        const HeadForces& f = out.pileTypes[i].forces;
        const double s = std::sin(out.pileTypes[i].theta), c = std::cos(out.pileTypes[i].theta);
        // Turns the forces along and across the inclined pile into vertical and horizontal parts.
        // The raw values are needed, because the rounded ones would miss the 1e-9 tolerance of the
        // statics test.
        const double v = p.pileCount * (f.rawN * c - f.rawQ * s);
        const double h = p.pileCount * (f.rawN * s + f.rawQ * c);
        b.V += v;
        b.H += h;
        // The pile heads lie at the level of the moment's reference point, so the horizontal part
        // has no lever arm and only v * x and the head moment count.
        b.M += v * p.x + p.pileCount * f.rawM;
        b.scaleV += std::abs(v);
        b.scaleH += std::abs(h);
        b.scaleM += std::abs(v * p.x) + std::abs(p.pileCount * f.rawM);
    }
    return b;
}

TEST(Run, PileHeadForcesBalanceTheCapLoads) {
    // Vertical piles symmetric about the cap's middle: no rounded term changes the stiffnesses,
    // so the forces of all piles and of the soil at the embedded cap meet the loads exactly.
    PileDataFile data = threePileTypes();
    data.pileTypes = {{-3, 0, 2, 20, 2, 0.5, 0, "G"},
                      {-1, 0, 3, 12, 2, 0.5, 0, "J"},
                      {1, 0, 3, 12, 2, 0.5, 0, "J"},
                      {3, 0, 2, 20, 2, 0.5, 0, "G"}};
    Folder folder("statics");
    RunOutcome out = runPileGroupCalculation(data, folder.dir);
    ASSERT_TRUE(out.completed()) << out.message;
    Balance b = capBalance(data, out);
    // The loads of threePileTypes in units of 10 kN: 9000, 450 and 2500 become 900, 45 and 250.
    // There is no seismic force to add to them.
    EXPECT_NEAR(b.V, 900, 1e-9 * b.scaleV);
    EXPECT_NEAR(b.H, 45, 1e-9 * b.scaleH);
    EXPECT_NEAR(b.M, 250, 1e-9 * b.scaleM);
    // The printed forces are these rounded to 0.01 force unit.
    EXPECT_NEAR(out.pileTypes[0].forces.N, out.pileTypes[0].forces.rawN, 0.005 + 1e-12);

    // The sample's inclined piles: the cap stiffnesses take s c to three decimals, so the
    // balance holds to that rounding only (s c = 0.12308 enters as 0.123).
    const PileDataFile sample = samplePileData();
    Folder sampleFolder("statics_sample");
    out = runPileGroupCalculation(sample, sampleFolder.dir);
    ASSERT_TRUE(out.completed()) << out.message;
    b = capBalance(sample, out);
    // Compared with the loads in out, since the seismic pass has changed H and M from the file's
    // values. The slope of 0.125 gives s c = 0.125 / 1.015625 = 0.12308; only the horizontal and
    // moment checks need the wider tolerance for its rounding.
    EXPECT_NEAR(b.V, out.N, 1e-9 * b.scaleV);
    EXPECT_NEAR(b.H, out.H, 5e-4 * b.scaleH);
    EXPECT_NEAR(b.M, out.M, 5e-4 * b.scaleM);
}

TEST(Run, MissingDataFileTouchesNothing) {
    Folder folder("missing");
    // Files that exist but are no data file to run: a wildcard name, a hidden file.
    const fs::path others = freshFolder("missing_others");
    // The copies are complete, readable data files, so a refusal can only come from their names.
    for (const char* name : {"*.txt", "pile?.txt", ".pile.txt"})
        fs::copy_file(dataDir() / "piletest.txt", others / name);
    // A path that does not exist, an empty path and a folder must give the same message as the
    // three unsuitable names.
    for (const fs::path& name : {folder.dir / "nowhere.txt", fs::path(), folder.dir,
                                 others / "*.txt", others / "pile?.txt", others / ".pile.txt"}) {
        const RunOutcome out = runPileGroupCalculation(name, folder.dir);
        EXPECT_EQ(out.status, RunStatus::Failed);
        EXPECT_EQ(out.message, "未找到数据文件！");
    }
    folder.expectUntouched();
}

// A file larger than any pile data file is refused before it is read.
TEST(Run, AFileFarTooLargeIsRefusedUnread) {
    Folder folder("huge");
    const fs::path huge = freshFolder("huge_data") / "pile.txt";
    std::ofstream(huge, std::ios::binary).close();
    // Extends the empty file to 1 GB without writing the data; on file systems with sparse files
    // this takes next to no disk space.
    fs::resize_file(huge, 1'000'000'000);
    const RunOutcome out = runPileGroupCalculation(huge, folder.dir);
    EXPECT_EQ(out.status, RunStatus::Failed);
    EXPECT_EQ(out.message, "无法读取文件 " + huge.string() + "：文件大于1 MB，不是有效的桩基数据文件。");
    folder.expectUntouched();
}

// GCC 12 takes a std::string built or inserted into here, inlined, for an overlapping copy (a
// known false positive of -Wrestrict at -O3): silenced for this function alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
TEST(Run, InvalidDataStopsWithItsMessageAndLeavesNoResultFile) {
    // Either edit may be nullptr, which leaves an empty std::function that the loop skips. Text
    // edits are for what the values cannot express, such as wrong counts, a number out of range or
    // a missing row.
    struct Case {
        std::string name;
        std::function<void(PileDataFile&)> editData;     // applied to the sample values
        std::function<std::string(std::string)> editText;  // then to the file's text
        std::string message;
    };
    // Replaces the first match only, and throws std::out_of_range if there is none, so a case
    // cannot silently run on unchanged data.
    auto replace = [](std::string text, const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const Case cases[] = {
        {"no pile type", nullptr, [&](std::string t) { return replace(t, "\r\n2\r\n", "\r\n0\r\n"); },
         "桩类型数必须在1到100之间（数据文件中为0）！"},
        {"101 pile types", nullptr,
         [&](std::string t) { return replace(t, "\r\n2\r\n", "\r\n101\r\n"); },
         "桩类型数必须在1到100之间（数据文件中为101）！"},
        {"101 mass points", nullptr, [&](std::string t) { return replace(t, " 2 ", " 101 "); },
         "质点总数必须为0到100之间的整数（数据文件中为101）！"},
        {"soil coefficient m zero (alpha)", [](PileDataFile& f) { f.general.m = 0; }, nullptr,
         "地层处M必须大于0！"},
        {"b0 zero (alpha)", [](PileDataFile& f) { f.general.b0 = 0; }, nullptr,
         "单桩作用宽度必须大于0！"},
        {"modulus zero (EA)", [](PileDataFile& f) { f.general.E = 0; }, nullptr,
         "桩身轴向刚度EA必须大于0（请检查桩的截面尺寸与弹性模量）！"},
        {"tip stiffness zero", [](PileDataFile& f) { f.pileTypes[1].tipAlong = 0; }, nullptr,
         "第 2 类桩的桩尖竖向刚度（桩尖处C0与桩尖作用面积之积）必须大于0！"},
        {"no cover, no free length",
         [](PileDataFile& f) {
             f.pileTypes[0].h = 0;
             f.pileTypes[0].l0 = 0;
         },
         nullptr, "第 1 类桩为无覆盖层嵌入桩，其自由长度必须大于0！"},
        {"intensity 6", [](PileDataFile& f) { f.seismic.intensity = 6; }, nullptr,
         "设计地震烈度必须为7、8或9（数据文件中为6）！"},
        {"soil class 0", [](PileDataFile& f) { f.seismic.soilClass = 0; }, nullptr,
         "地基土类型必须为1、2或3（数据文件中为0）！"},
        {"infinite value", nullptr, [&](std::string t) { return replace(t, "6.500", "1e999"); },
         "数据文件第 8 行的“承台作用宽度”缺失或格式错误！"},
        {"singular cap",
         [](PileDataFile& f) {
             // hn = 0 takes away the soil at the cap. A single row of hinged piles in the middle
             // then offers no resistance to rotation, which makes the matrix singular.
             f.general.hn = 0;
             f.general.seismicFlag = " ";
             f.pileTypes = {{0, 0, 4, 25, 1.5, 0.6, 0, "J"}};
         },
         nullptr, "承台刚度方程组奇异（行列式为0），无法求解承台位移！"},
        {"one row of hinged piles off the cap's middle",
         // Singular, but the three-decimal rounding of rpb leaves a determinant just off zero.
         [](PileDataFile& f) {
             // Without rounding, rbb * rpp equals rpb squared for one vertical hinged row,
             // wherever it stands. The run must therefore treat a determinant that is tiny
             // relative to its terms as 0, not just an exact 0.
             f.general.hn = 0;
             f.general.seismicFlag = " ";
             f.pileTypes = {{1, 0, 4, 25, 1.5, 0.6, 0, "J"}};
         },
         nullptr, "承台刚度方程组奇异（行列式为0），无法求解承台位移！"},
        {"soil pressure beyond the double range in kN",
         [](PileDataFile& f) {
             // The extreme numbers are put in through the text, because three decimals would write
             // a b0 of 1e-6 as .000. 3e300 is finite and passes the reader; the overflow beyond
             // about 1.8e308 appears only when the soil pressure is worked out.
             f.general.seismicFlag = " ";
             f.general.hn = 0;
             f.general.N = f.general.M = 0;
             f.pileTypes = {{0, 0, 1, 25, 0, 0.6, 0, "G"}};
         },
         [&](std::string t) { return replace(replace(t, "1.980,", "1e-6,"), "600.000", "3e300"); },
         "第 1 类桩的最大土压力无法计算（出现除以0或非有限数值）！"},
        {"pier-top mass point at the ground",
         [](PileDataFile& f) {
             // The sample has hs = 0 and hn = 2, so the height becomes 0 + 0 + 2 - 2 = 0 and the
             // mode shape cannot be scaled by it.
             f.seismic.Hp = 0;
             f.seismic.Hc = 2;  // hs + Hp + Hc - hn = 0
         },
         nullptr, "质点振型坐标（墩顶质点至地面高度为0）无法计算（出现除以0或非有限数值）！"},
        {"weightless pier top",
         [](PileDataFile& f) {
             // The beam weights and the mass points both have to go, so that no weight is left to
             // give the structure a period above 0.
             f.seismic.Wl = f.seismic.Wr = f.seismic.Wo = 0;
             f.seismic.massPoints.clear();
         },
         nullptr, "基本周期为0（质点重量或墩顶位移为0），无法计算动力系数！"},
        {"truncated file", nullptr,
         [](std::string t) { return t.substr(0, t.size() - std::string("900.000,     4.000\r\n").size()); },
         "数据文件第 28 行的“第 2 个质点的重量”缺失或格式错误！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder("invalid");
        // Each case starts from new sample values and newly planted earlier results, so no edit
        // carries over to the next one.
        PileDataFile data = samplePileData();
        if (c.editData) c.editData(data);
        // Writing has to accept unusable values: the refusal is expected from the run that reads
        // them, and an exception here would end the test.
        writePileDataFile(folder.dir / "data.txt", data);
        if (c.editText) {
            const std::string text = molva::text::cp936ToUtf8(readBytes(folder.dir / "data.txt"));
            // The edits work on UTF-8 text, so the result is encoded again before the run reads
            // the file as CP936.
            writeBytes(folder.dir / "data.txt", molva::text::utf8ToCp936(c.editText(text)));
        }
        const RunOutcome out = runPileGroupCalculation(folder.dir / "data.txt", folder.dir);
        EXPECT_EQ(out.status, RunStatus::Failed);
        EXPECT_EQ(out.message, c.message);
        folder.expectUntouched();
    }
}
#pragma GCC diagnostic pop

TEST(Run, ResultFilesThatCannotBeCreatedAreReported) {
    const fs::path dir = freshFolder("no_program_folder");
    // The folder is not created on demand. The empty parent checked below shows that neither the
    // folder nor a stray file was made.
    const RunOutcome out = runPileGroupCalculation(samplePileData(), dir / "absent");
    EXPECT_EQ(out.status, RunStatus::Failed);
    EXPECT_EQ(out.message, "无法创建结果文件Presult.doc：文件夹不存在。");
    EXPECT_TRUE(fs::is_empty(dir));
}

// Two users and a shared result folder with links planted at both result files' places: the
// victim's run never writes through one. With the sticky bit (1777) they cannot be removed and
// the run is refused, naming the file; without it (0777) the run's own files replace them.
TEST(Run, LinksAnotherUserPlantedAreNeverWrittenThrough) {
    if (!molva::testing::canActAsOtherUsers()) GTEST_SKIP() << "taking another user's uid needs the administrator";
    // mkdtemp writes the chosen name over the X characters, so pattern holds the real path only
    // after the call and top must be taken from it afterwards.
    std::string pattern = (fs::temp_directory_path() / "molva_borlund_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path top = pattern;
    // A run in an ordinary folder supplies the bytes that the run in the open shared folder has to
    // reproduce.
    const Folder alone("links_alone");
    ASSERT_TRUE(runPileGroupCalculation(dataDir() / "piletest.txt", alone.dir).completed());
    fs::copy_file(dataDir() / "piletest.txt", top / "piletest.txt");
    ::chmod((top / "piletest.txt").c_str(), 0644);
    const fs::path victim = top / "victim";
    fs::create_directories(victim);
    for (const char* name : {kReportFileName, kPlotFileName}) {
        // These files belong to the user who runs the calculation, so file permissions alone would
        // not stop a write through the links. Unchanged contents therefore show that the run did
        // not follow them.
        writeBytes(victim / (std::string(name) + ".secret"), "secret");
        ::chown((victim / (std::string(name) + ".secret")).c_str(), molva::testing::kVictimUser, molva::testing::kVictimUser);
    }
    for (const bool sticky : {true, false}) {
        SCOPED_TRACE(sticky ? "1777" : "0777");
        const fs::path shared = molva::testing::sharedFolder(top, sticky ? "sticky" : "open", sticky);
        // The action returns an empty string on success, so the comparison with "" also catches
        // links that could not be created.
        EXPECT_EQ(molva::testing::asUser(molva::testing::kPlantingUser, [&] {
                      for (const char* name : {kReportFileName, kPlotFileName})
                          fs::create_symlink(victim / (std::string(name) + ".secret"), shared / name);
                      return std::string();
                  }),
                  "");
        // The outcome comes back from the other user as one string: either "completed" or the
        // message of the run.
        const std::string said = molva::testing::asUser(molva::testing::kVictimUser, [&] {
            const RunOutcome out = runPileGroupCalculation(top / "piletest.txt", shared);
            return out.completed() ? std::string("completed") : out.message;
        });
        for (const char* name : {kReportFileName, kPlotFileName})
            EXPECT_EQ(readBytes(victim / (std::string(name) + ".secret")), "secret") << name;
        if (sticky) {
            EXPECT_EQ(said, "无法创建结果文件Presult.doc：这个名称是一个不能删除的符号链接（例如其他用户所建），"
                            "程序不会通过链接写入。");
        } else {
            EXPECT_EQ(said, "completed");
            for (const char* name : {kReportFileName, kPlotFileName}) {
                // Both names must now be regular files with the full results, not links that
                // happen to lead to the right contents.
                EXPECT_FALSE(fs::is_symlink(shared / name)) << name;
                EXPECT_EQ(readBytes(shared / name), readBytes(alone.dir / name)) << name;
            }
        }
    }
    fs::remove_all(top);
}

TEST(Run, AFolderAnotherCalculationHoldsIsRefusedAndNothingIsWritten) {
    Folder folder("held");
    {
        // Holds the folder until the end of this block. The lock's destructor releases it, and the
        // run after the block has to succeed to prove that.
        molva::text::ResultFolderLock other(folder.dir, kResultSet);
        const RunOutcome out = runPileGroupCalculation(dataDir() / "piletest.txt", folder.dir);
        EXPECT_EQ(out.status, RunStatus::Failed);
        EXPECT_EQ(out.message, "另一运算正在向文件夹 " + folder.dir.string() + " 写入结果文件，请在该运算结束后再运行。");
        // Nothing was calculated or shown, so the lock is taken before the first window and not
        // just before writing.
        EXPECT_TRUE(out.intermediates.empty());
        folder.expectUntouched();
    }
    EXPECT_TRUE(runPileGroupCalculation(dataDir() / "piletest.txt", folder.dir).completed());
}

TEST(Run, AbandonedInAWindowLeavesTheEarlierResults) {
    Folder folder("abandoned");
    int calls = 0;
    // Returns true on the first call and false on the second, which abandons the run at the second
    // window, before the cap has been shown.
    const RunOutcome out = runPileGroupCalculation(dataDir() / "piletest.txt", folder.dir,
                                                   [&](const IntermediateValues&) { return ++calls < 2; });
    EXPECT_EQ(out.status, RunStatus::Abandoned);
    EXPECT_EQ(calls, 2);
    // The window in which the run was abandoned is recorded as well, so the list has 2 entries and
    // not 1.
    EXPECT_EQ(out.intermediates.size(), 2u);
    folder.expectUntouched();
}

TEST(Run, RunningFromTheFileEqualsRunningFromItsValues) {
    // Equal bytes show that both overloads lead to the same calculation, and that the fixed
    // decimals of the data file lose nothing of the sample values.
    Folder a("from_file"), b("from_values");
    ASSERT_TRUE(runPileGroupCalculation(dataDir() / "piletest.txt", a.dir).completed());
    ASSERT_TRUE(runPileGroupCalculation(samplePileData(), b.dir).completed());
    EXPECT_EQ(readBytes(a.dir / kReportFileName), readBytes(b.dir / kReportFileName));
    EXPECT_EQ(readBytes(a.dir / kPlotFileName), readBytes(b.dir / kPlotFileName));
}

}  // namespace
}  // namespace borlund_test
