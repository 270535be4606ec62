// The files of a hand-made two-stage run, byte for byte, and read back by following the counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/codes/result_set.h"
#include "mordavex/analysis_run/results/result_files.h"
#include "mordavex/run_text/line_sink.h"
#include "platform/text/line.h"
#include "platform/text/numbers.h"
#include "platform/text/text_file.h"
#include "test_support.h"
#include "two_stage_run.h"

namespace molva::mordavex::results::testing {
namespace {

using molva::codes::kDisplacementCopyFile;
using molva::codes::kDisplacementFile;
using molva::codes::kReportFile;
using molva::codes::kStageCountFile;
using molva::codes::kStageLoadFile;
using molva::codes::kStageTableFile;
using molva::codes::kStressFile;

// Checks the result files at three levels: whole files against golden files, single lines by
// column, and numbers read back through the counts. The fixture writes a two-stage run once into a
// temporary folder, and its cases share those files, so none may change them. The later
// StageBlocks cases call one writer at a time, with captured lines or a folder of their own. The
// helper here cuts text at each CR LF and drops whatever follows the last one, so an unterminated
// last line would go missing from its result.
std::vector<std::string> linesOf(const std::string& utf8) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t p; (p = utf8.find("\r\n", start)) != std::string::npos; start = p + 2)
        lines.push_back(utf8.substr(start, p - start));
    return lines;
}

class TwoStageRun : public ::testing::Test {
protected:
    // Runs once before the first case of the suite, when no fixture object exists, which is why
    // the folder is held in a static pointer.
    static void SetUpTestSuite() {
        folder_ = new TempFolder;
        writeTwoStageRun(folder_->path());
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    static std::filesystem::path file(std::string_view name) { return *folder_ / name; }
    // Keeps the blanks at line ends, which the expected lines therefore have to spell out.
    static std::vector<std::string> lines(std::string_view name) {
        return linesOf(molva::text::readTextFile(file(name), molva::text::FileKind::Report));
    }

    static TempFolder* folder_;
};
TempFolder* TwoStageRun::folder_ = nullptr;

TEST_F(TwoStageRun, EveryFileMatchesItsGoldenFile) {
    EXPECT_TRUE(matchesGolden(file(kReportFile), "two_stage_TResult.doc"));
    EXPECT_TRUE(matchesGolden(file(kDisplacementFile), "two_stage_TResultm.txt"));
    EXPECT_TRUE(matchesGolden(file(kStressFile), "two_stage_TResults.txt"));
    EXPECT_TRUE(matchesGolden(file(kStageTableFile), "two_stage_TResultt.txt"));
    EXPECT_TRUE(matchesGolden(file(kStageLoadFile), "two_stage_TResultf.txt"));
    EXPECT_TRUE(matchesGolden(file(kStageCountFile), "two_stage_TResultist.txt"));
    EXPECT_TRUE(matchesGolden(file(kDisplacementCopyFile), "two_stage_TResultc.txt"));
}

TEST_F(TwoStageRun, SelfWeightRecordAndStageLinesStandAtTheirColumns) {
    const auto f = lines(kStageLoadFile);
    ASSERT_GE(f.size(), 3u);
    EXPECT_EQ(f[0], "STEP=          1 ");
    EXPECT_EQ(f[1], " 2 ");
    const std::string& record = f[2];
    EXPECT_EQ(record.substr(1, 1), "1");        // column 2: element
    EXPECT_EQ(record.substr(15, 1), "1");       // column 16: I node
    EXPECT_EQ(record.substr(29, 1), "2");       // column 30: J node
    // With no length given, substr runs to the end of the line, so this also shows that no blank
    // follows the weight, unlike the three whole numbers before it.
    EXPECT_EQ(record.substr(42), "0.785");      // from column 43: weight per length
    EXPECT_EQ(record, cols({{2, "1 "}, {16, "1 "}, {30, "2 "}, {43, "0.785"}}));
}

TEST_F(TwoStageRun, ElementCodesAndSupportCodesAsTheStageBlocksPrintThem) {
    const auto m = lines(kDisplacementFile);
    // The block is found by its stage line, and the rows after it are then addressed relative to
    // that position.
    const auto at = std::find(m.begin(), m.end(), "STEP=          1 ");
    ASSERT_NE(at, m.end());
    EXPECT_EQ(at[1], " 2 ");
    EXPECT_EQ(at[2], cols({{2, "1 "}, {15, " .001002003 "}}));
    // The code prints without a zero before its point. Its first two groups of three decimals are
    // the end nodes: 002 and 012 here, matching nodes 2 and 12 in the load file's row for element
    // 2.
    EXPECT_EQ(at[3], cols({{2, "2 "}, {15, " .002012001 "}}));
    // Support rows: code through "####0.0000" at column 1, reaction at column 23.
    EXPECT_NE(std::find(m.begin(), m.end(), cols({{1, "12.0201"}, {23, "5.000"}})), m.end());
    EXPECT_NE(std::find(m.begin(), m.end(), cols({{1, "1.0200"}, {23, "-123.450"}})), m.end());
}

// Rounding the binary value directly would print 2.000 for Y, so the case fails if the step
// through fifteen digits is dropped.
TEST_F(TwoStageRun, ValuesRoundOnTheirFifteenDigitFormAndZeroHasNoSign) {
    const auto m = lines(kDisplacementFile);
    // Node 12 of stage 1: X -0.0004 prints 0.000, Y 2.0005 (2.000499... in binary) prints 2.001,
    // the rotation -0.3 (0.01 rad) prints -0.003.
    EXPECT_NE(std::find(m.begin(), m.end(), cols({{6, "12"}, {11, "0.000"}, {21, "2.001"}, {31, "-0.003"}})),
              m.end());
}

// The force text is 14 characters long, so from column 16 it ends in column 29, one past the last
// column that would leave MI its place.
TEST_F(TwoStageRun, ATooWideForceMovesTheRestOfItsRowToANewLine) {
    const auto s = lines(kStressFile);
    // The row of element 2 in stage 1: NI reaches column 29, so MI (due at column 28) and the
    // rest start a new line at their columns; -0.004 kN.m prints without sign.
    const auto at = std::find(s.begin(), s.end(), cols({{1, "2"}, {16, "-1234567895.00"}}));
    ASSERT_NE(at, s.end());
    EXPECT_EQ(at[1], cols({{28, "0.04"}, {40, "0.00"}, {52, "30.00"}, {64, "45.68"}, {76, "-70.00"}}));
}

TEST_F(TwoStageRun, ReadersFollowingTheCountsGetEveryBlock) {
    const ResultFile m = readDisplacementFile(file(kDisplacementFile));
    // The comparison is with the padded field, so the blanks after the name have to survive
    // reading.
    EXPECT_EQ(m.firstLine, projectNameField(kProjectName));
    ASSERT_EQ(m.stages.size(), 2u);
    EXPECT_TRUE(m.end);
    EXPECT_TRUE(m.tend);
    EXPECT_EQ(m.stages[1].lists[0].size(), 3u);  // elements
    EXPECT_EQ(m.stages[1].lists[1].size(), 4u);  // nodes
    EXPECT_EQ(m.stages[1].lists[2].size(), 1u);  // supports
    // A node row holds the node number, X, Y and the rotation.
    EXPECT_EQ(m.stages[1].lists[1][2], (Row{3, 1.25, 3.75, -0.001}));

    const ResultFile s = readStressFile(file(kStressFile));
    ASSERT_EQ(s.stages.size(), 2u);
    // This is the row that the file breaks over two lines; it comes back as one row of seven
    // numbers.
    EXPECT_EQ(s.stages[0].lists[1][1], (Row{2, -1234567895, 0.04, 0, 30, 45.68, -70}));
    EXPECT_EQ(s.stages[0].lists[2][0], (Row{1, 9.5, 10.5, 10.5, 9.5}));
    EXPECT_TRUE(s.tend);
    ASSERT_EQ(s.envelope.size(), 4u);
    EXPECT_EQ(s.envelope[0].size(), 3u);

    const ResultFile t = readStageTableFile(file(kStageTableFile));
    EXPECT_EQ(t.head[0].size(), 3u);
    ASSERT_EQ(t.stages.size(), 2u);
    // The only row starts with 2, so the first entry is not a running row number.
    EXPECT_EQ(t.stages[1].lists[3], (Rows{{2, 12.0201, 0}}));
    EXPECT_TRUE(t.end);

    const ResultFile f = readStageLoadFile(file(kStageLoadFile));
    ASSERT_EQ(f.stages.size(), 2u);
    EXPECT_EQ(f.stages[0].lists[0], (Rows{{1, 1, 2, 0.785}, {2, 2, 12, 5}}));
    EXPECT_EQ(f.stages[1].lists[3], (Rows{{2, 0, 10, 0, 0, 5, 5}}));
    EXPECT_EQ(f.stages[1].lists[4], (Rows{{3, 0, -0.5, 0.001}}));
    EXPECT_EQ(f.stages[1].lists[6], (Rows{{2, 20, -5}}));
    EXPECT_TRUE(f.end);

    EXPECT_EQ(readStageCountFile(file(kStageCountFile)), 2);
}

TEST_F(TwoStageRun, CopyEqualsTheDisplacementFileUpToItsEndLine) {
    const std::string copy = readBytes(file(kDisplacementCopyFile));
    const std::string full = readBytes(file(kDisplacementFile));
    // Guards the subtraction below: with fewer than 5 bytes the unsigned size would wrap and
    // substr would throw.
    ASSERT_GE(copy.size(), 5u);
    EXPECT_EQ(copy.substr(copy.size() - 5), "END\r\n");
    EXPECT_EQ(full.substr(0, copy.size()), copy);
    EXPECT_EQ(full.substr(full.size() - 6), "TEND\r\n");
    // TEND also ends in the five bytes of END and its line break, so a complete copy would pass
    // the checks above. Only this one shows that the copy stops before the envelope.
    EXPECT_FALSE(readDisplacementFile(file(kDisplacementCopyFile)).tend);
}

// ---- single writers ----

TEST(StageBlocks, StageLineOfStageTwelveHasItsDigitsInColumnsSixteenAndSeventeen) {
    // Ten blanks stand between the equals sign and the number, which starts in column 16 and grows
    // to the right.
    LineCapture out;
    writeStageLine(out, 12);
    EXPECT_EQ(out.lines, (std::vector<std::string>{"STEP=          12 "}));
}

TEST(StageBlocks, AStageWithoutActiveElementsWritesCountsOfZeroAndTheReportTitles) {
    LineCapture report, displacement, stress, stageTable;
    // The order of the two calls is the order in the file: this one writes the element list, and
    // the totals add the remaining lists behind it.
    writeActiveElements(displacement, stress, {});
    const SupportTotal support[] = {{1, 1.02, 0.25}};
    writeStageTotals({report, displacement, stress, stageTable}, {{}, {}, support});
    const std::string supportRow = cols({{1, "1.0200"}, {23, "2.500"}});
    // One count line per list, in the order the reader expects: elements, nodes, supports. The
    // reaction 0.25 prints as 2.500, ten times its stored value.
    EXPECT_EQ(displacement.lines, (std::vector<std::string>{" 0 ", " 0 ", " 1 ", supportRow}));
    EXPECT_EQ(stress.lines, (std::vector<std::string>{" 0 ", " 0 ", " 0 ", " 1 ", supportRow}));
    EXPECT_EQ(stageTable.lines,
              (std::vector<std::string>{" 0 ", " 0 ", " 0 ", " 1 ", cols({{1, "1"}, {10, "1.0200"}, {30, "2.500"}})}));
    ASSERT_EQ(report.lines.size(), 8u);  // three titles with their captions, the support caption and row
    EXPECT_EQ(report.lines.back(), cols({{4, "1"}, {10, "1.0200"}, {36, "2.500"}}));
}

// Stage after stage the list is printed from each element's code of that stage, also where
// the stage before printed the same element with another code (or zero of the other sign).
TEST(StageBlocks, ActiveElementListsFollowTheCodesOfEachStage) {
    // Each stage changes something a remembered list would get wrong. Element 2 goes from 2.003 to
    // 2.0031 and back, 3100 from 0.0 to -0.0 and later to 1e-7, element 40 appears for one stage,
    // and element 1 leaves and returns.
    const std::vector<std::vector<ActiveElement>> stages = {
        {{1, 1.002}, {2, 2.003}, {12, 12.013014}, {3100, 0.0}},
        {{1, 1.002}, {2, 2.0031}, {12, 12.013014}, {3100, -0.0}, {40, 40.041042}},
        {{2, 2.003}, {12, 12.013014}, {3100, 0.0}},
        {{1, 1.002}, {3100, 1e-7}},
    };
    for (std::size_t k = 0; k < stages.size(); ++k) {
        SCOPED_TRACE("stage " + std::to_string(k + 1));
        LineCapture displacement, stress;
        writeActiveElements(displacement, stress, stages[k]);
        std::vector<std::string> expected = {molva::text::numberText(static_cast<double>(stages[k].size())) + " "};
        for (const ActiveElement& e : stages[k]) {
            // A fresh Line for each element formats its code anew, so the expected text cannot
            // depend on an earlier stage.
            molva::text::Line line;
            line.bare(e.element).zone().bare(e.code);
            expected.push_back(line.str());
        }
        // Both files must receive the same element list.
        EXPECT_EQ(displacement.lines, expected);
        EXPECT_EQ(stress.lines, expected);
    }
}

TEST(StageBlocks, StageCountFileIsReplacedAtEachStage) {
    TempFolder folder;
    writeStageCountFile(folder / kStageCountFile, 3);
    // The second write must leave only its own number; appending would keep the line of stage 3 as
    // well.
    writeStageCountFile(folder / kStageCountFile, 12);
    EXPECT_EQ(readBytes(folder / kStageCountFile), " 12 \r\n");
}

TEST(StageBlocks, ProjectNameIsPaddedOrCutToOneHundredCharacters) {
    // The length is counted in characters: this field takes 102 bytes in UTF-8, 3 for the name and
    // 99 blanks.
    const std::string shortName = projectNameField("桥");
    EXPECT_EQ(shortName, "桥" + std::string(99, ' '));
    std::string longName;
    for (int i = 0; i < 120; ++i) longName += "梁";
    std::string cut;
    for (int i = 0; i < 100; ++i) cut += "梁";
    EXPECT_EQ(projectNameField(longName), cut);
    // A name of exactly 100 characters is neither padded nor cut.
    EXPECT_EQ(projectNameField(std::string(100, 'a')), std::string(100, 'a'));
}

TEST(StageBlocks, FailedCopyLeavesTheEarlierCopyInPlace) {
    TempFolder folder;
    molva::text::writeFileCp936(folder / kDisplacementCopyFile, "earlier\r\n");
    // The source does not exist, so the call must fail without touching the earlier copy or
    // leaving a .part file beside it.
    EXPECT_THROW(copyResultFile(folder / "missing.txt", folder / kDisplacementCopyFile), molva::text::FileError);
    EXPECT_EQ(readBytes(folder / kDisplacementCopyFile), "earlier\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "TResultc.txt.part"));
}

// The copy taken at "END" holds the file as far as it was then, though the file has grown; a
// file shorter than that fails the copy and keeps the earlier one.
TEST(StageBlocks, CopyOfTheBytesUpToAGivenLength) {
    // Beyond the copy's one-megabyte pieces, so the length cuts a later piece.
    std::string bytes;
    // Grows to at least 3145728 bytes. Every line holds a different number, so a piece that is
    // repeated, skipped or shifted shows up in the comparison.
    for (int i = 0; bytes.size() < (std::size_t{3} << 20); ++i) bytes += std::to_string(i) + "\r\n";
    // Length 0 must replace the earlier copy with an empty file. Length 5 stops between the CR and
    // LF of the second line, and 1048579 stops three bytes into the second megabyte. The full size
    // is the largest length that succeeds; one byte more must fail.
    const struct {
        long long length;
        bool copied;
    } cases[] = {{0, true}, {5, true}, {(1LL << 20) + 3, true}, {static_cast<long long>(bytes.size()), true},
                 {static_cast<long long>(bytes.size()) + 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        // A new folder for each length keeps one case's copy from being mistaken for the next
        // one's.
        TempFolder folder;
        // The text is plain ASCII, which code page 936 stores byte for byte, so lengths taken from
        // the string also hold for the file.
        molva::text::writeFileCp936(folder / kDisplacementFile, bytes);
        molva::text::writeFileCp936(folder / kDisplacementCopyFile, "earlier\r\n");
        if (c.copied) {
            copyResultFile(folder / kDisplacementFile, folder / kDisplacementCopyFile, c.length);
            EXPECT_EQ(readBytes(folder / kDisplacementCopyFile), bytes.substr(0, static_cast<std::size_t>(c.length)));
        } else {
            EXPECT_THROW(copyResultFile(folder / kDisplacementFile, folder / kDisplacementCopyFile, c.length),
                         molva::text::FileError);
            EXPECT_EQ(readBytes(folder / kDisplacementCopyFile), "earlier\r\n");
        }
        // Checked after success and failure alike.
        EXPECT_FALSE(std::filesystem::exists(folder / "TResultc.txt.part"));
    }
}

}  // namespace
}  // namespace molva::mordavex::results::testing
