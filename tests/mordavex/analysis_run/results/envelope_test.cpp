// The envelope passes over the stage result table file, their summaries and blocks.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/codes/result_set.h"
#include "mordavex/analysis_run/results/envelope.h"
#include "mordavex/analysis_run/results/result_files.h"
#include "mordavex/run_text/run_data_error.h"
#include "platform/text/line.h"
#include "platform/text/text_file.h"
#include "envelope_files.h"
#include "test_support.h"
#include "tests/support/case_name.h"

namespace molva::mordavex::results::testing {
namespace {

using molva::codes::kDisplacementFile;
using molva::codes::kReportFile;
using molva::codes::kStageTableFile;
using molva::codes::kStressFile;

using Lines = std::vector<std::string>;

// Values of one item per stage; a stage missing from the map does not list the item.
using Series = std::map<int, double>;

struct Item {
    int node = 5;  // the node row; the element is element 9 from node 4 to node 10, the support 3
    Series values;
};

// Writes a stage result table file of `stages` blocks through the writers. In every block
// that lists the item, each of its values prints as the series value: node X, Y and rotation,
// the six end forces, the four flange stresses and the reaction.
void writeStageTable(const std::filesystem::path& file, int stages, const Series& values, bool end = true) {
    // The values are scaled so that the writer's own scaling brings them back to the series value:
    // for -7 the rotation total is -700, each force -0.7, each stress -70 and the reaction -0.7,
    // and all of them print as -7.
    molva::text::TextWriter t(file);
    TextWriterSink table(t);
    // The block writer wants four sinks, but only the table goes to disk; what the other three
    // capture is dropped on return.
    LineCapture report, displacement, stress;
    // The element key list: its length, then one key. The reader must step over exactly as many
    // numbers as the count says, or it would take the key for the first stage line.
    writeCountLine(table, 1);
    writeCountLine(table, 0.00401001);
    for (int k = 1; k <= stages; ++k) {
        writeStageLine(table, k);
        std::vector<NodeTotal> nodes;
        std::vector<ElementTotal> elements;
        std::vector<SupportTotal> supports;
        // A stage without a value still gets a block, with empty lists, so it counts as a stage
        // while the item stays unlisted there. That differs from a value of 0, which takes part in
        // the comparison.
        if (const auto it = values.find(k); it != values.end()) {
            const double v = it->second;
            nodes.push_back({4, 0, 0, 0});
            nodes.push_back({5, v, v, v * 100});
            nodes.push_back({10, 0, 0, 0});
            const double f = v / 10;
            elements.push_back({9, 4, 10, {f, f, f, f, f, f}, {v * 10, v * 10, v * 10, v * 10}});
            supports.push_back({3, 5.0201, f});
        }
        // The totals follow the stage line, since the reader takes the line as text first and then
        // expects the four counted sections.
        writeStageTotals({report, displacement, stress, table}, {nodes, elements, supports});
    }
    // Without "END" the reader fails at the end of the file, unless it has stopped at its limit of
    // stage blocks before.
    if (end) writeEndLine(table);
    t.close();
}

// The series of one item and what each of the three passes must find, as value and governing
// stage.
struct RuleCase {
    const char* name;
    int stages;
    Series values;
    Extreme maximum, minimum, maximumAbsolute;
};

// A later stage replaces the extreme only when it is strictly beyond it, so 4 in stages 2 and 6
// gives stage 2. The largest magnitude keeps its sign: 5 then -7 gives -7 from stage 3. With zeros
// throughout, maximum and minimum take stage 1, but no magnitude exceeds 0 and the absolute pass
// stays at stage 0. The last two series lie wholly on one side of zero and far from it, so a start
// value of moderate size would show up as a false extreme.
const RuleCase kRules[] = {
    {"equal maxima keep the earliest stage", 6, {{1, 3}, {2, 4}, {3, -1}, {6, 4}}, {4, 2}, {-1, 3}, {4, 2}},
    {"equal magnitudes keep the earliest stage", 4, {{2, 5}, {4, -5}}, {5, 2}, {-5, 4}, {5, 2}},
    {"a larger magnitude of the other sign replaces", 3, {{2, 5}, {3, -7}}, {5, 2}, {-7, 3}, {-7, 3}},
    {"zero in every stage", 2, {{1, 0}, {2, 0}}, {0, 1}, {0, 1}, {0, 0}},
    {"listed only in stages 3 to 5", 6, {{3, 1}, {4, -2}, {5, 0.5}}, {1, 3}, {-2, 4}, {-2, 4}},
    {"minimum above the old start value", 2, {{1, 20000}, {2, 15000}}, {20000, 1}, {15000, 2}, {20000, 1}},
    {"maximum below the old start value", 2, {{1, -300000}, {2, -200000}}, {-200000, 2}, {-300000, 1},
     {-300000, 1}},
};

class EnvelopeRules : public ::testing::TestWithParam<RuleCase> {};

// The value may differ by a few units in the last place, as it has been scaled, printed and read
// back; the stage must match exactly.
void expectExtreme(const Extreme& got, const Extreme& want, const char* what) {
    EXPECT_DOUBLE_EQ(got.value, want.value) << what;
    EXPECT_EQ(got.stage, want.stage) << what;
}

// One series is written to a table file and read back, so each case covers the writer, the reader
// and the gathering of extremes together.
TEST_P(EnvelopeRules, EveryValueOfTheItemFollowsTheRules) {
    const RuleCase& c = GetParam();
    TempFolder folder;
    writeStageTable(folder / kStageTableFile, c.stages, c.values);
    const Envelopes env = readEnvelopes(folder / kStageTableFile);
    // Blocks that do not list the item count too: the series listed in stages 3 to 5 still has 6
    // stages.
    EXPECT_EQ(env.stages, c.stages);
    // A mark equal to its own row number shows that the item was listed. These are assertions
    // because comparing the rows below has no meaning if the item never arrived.
    ASSERT_EQ(env.nodeMark[5], 5);
    ASSERT_EQ(env.elementNumber[9], 9);
    ASSERT_EQ(env.supportMark[3], 3);
    // The pairs hold pointers, so the large tables inside the envelopes are not copied.
    const std::pair<const Envelopes::Values*, Extreme> passes[] = {
        {&env.maximum, c.maximum}, {&env.minimum, c.minimum}, {&env.maximumAbsolute, c.maximumAbsolute}};
    for (const auto& [v, want] : passes) {
        // Since every value prints as the same series value, one expected extreme serves all 14
        // values of the item in a pass.
        for (int i = 0; i < 3; ++i) expectExtreme(v->node[5][i], want, "node");
        for (int i = 0; i < 6; ++i) expectExtreme(v->force[9][i], want, "force");
        for (int i = 0; i < 4; ++i) expectExtreme(v->stress[9][i], want, "stress");
        expectExtreme(v->reaction[3], want, "reaction");
    }
}

// The case names contain spaces, which GoogleTest does not accept in a test name, so a name
// generator is passed along. The names must stay distinct within the suite.
INSTANTIATE_TEST_SUITE_P(Cases, EnvelopeRules, ::testing::ValuesIn(kRules), molva::testing::CaseName());

TEST(Envelope, SummaryRowsCarryValuesAndGoverningStages) {
    TempFolder folder;
    // Stage 1 lists nothing. The item has 5 in stage 2 and -7 in stage 3, so the absolute pass
    // must show -7 with its sign and stage 3.
    writeStageTable(folder / kStageTableFile, 3, {{2, 5}, {3, -7}});
    const Envelopes env = readEnvelopes(folder / kStageTableFile);
    LineCapture report;
    writeEnvelopeSummary(report, env, EnvelopeKind::MaximumAbsolute);
    const Lines& l = report.lines;
    // Ten lines of titles and column heads, plus two lines (values, then governing stages) for
    // each of the three nodes, the element and the support: 10 + 2 * 5 = 22.
    ASSERT_EQ(l.size(), 22u);
    EXPECT_EQ(l[1], "                              工况最大绝对值汇总");
    EXPECT_EQ(l[3], "节点总位移最大绝对值汇总(cm)");
    EXPECT_EQ(l[5], cols({{8, "4"}, {20, "0.000"}, {31, "0.000"}, {43, "0.000"}}));
    // Node 4 is listed with zeros only, so no stage ever governs its magnitude and the line below
    // shows stage 0.
    EXPECT_EQ(l[6], cols({{5, "相应工况"}, {17, "0"}, {28, "0"}, {40, "0"}}));
    EXPECT_EQ(l[7], cols({{8, "5"}, {20, "-7.000"}, {31, "-7.000"}, {43, "-7.000"}}));
    EXPECT_EQ(l[8], cols({{5, "相应工况"}, {17, "3"}, {28, "3"}, {40, "3"}}));
    EXPECT_EQ(l[11], "单元总内力最大绝对值汇总(kN/kN.m)");
    EXPECT_EQ(l[12], "编号  节  点      N.          Mi          Qi          Nj          Mj          Qj");
    EXPECT_EQ(l[13], cols({{1, "9"}, {6, "4"}, {9, "--10"}, {18, "-7.00"}, {30, "-7.00"}, {42, "-7.00"}, {54, "-7.00"},
                           {66, "-7.00"}, {78, "-7.00"}}));
    EXPECT_EQ(l[14], cols({{6, "相应工况"}, {15, "3"}, {27, "3"}, {39, "3"}, {51, "3"}, {63, "3"}, {75, "3"}}));
    EXPECT_EQ(l[17], cols({{1, "9"}, {6, "4"}, {9, "--10"}, {18, "-7.000"}, {30, "-7.000"}, {42, "-7.000"}, {54, "-7.000"}}));
    EXPECT_EQ(l[20], cols({{3, "3"}, {14, "5.0201"}, {40, "-7.000"}}));
    EXPECT_EQ(l[21], cols({{13, "相应工况"}, {37, "3"}}));

    LineCapture maximum;
    writeEnvelopeSummary(maximum, env, EnvelopeKind::Maximum);
    // The first force column is headed "Ni." here but "N." in the absolute summary above; the two
    // heads are not interchangeable.
    EXPECT_EQ(maximum.lines[12], "编号  节  点      Ni.          Mi          Qi          Nj          Mj          Qj");
}

TEST(Envelope, NodePairCodesOfTheEnvelopeBlocks) {
    TempFolder folder;
    {
        molva::text::TextWriter t(folder / kStageTableFile);
        TextWriterSink table(t);
        LineCapture report, displacement, stress;
        // No keys are listed, so the codes can only come from the element rows of the stage block.
        writeCountLine(table, 0);
        writeStageLine(table, 1);
        const ElementTotal elements[] = {{1, 27, 508, {}, {}}, {2, 4, 10, {}, {}}};
        writeStageTotals({report, displacement, stress, table}, {{}, elements, {}});
        writeEndLine(table);
        t.close();
    }
    const Envelopes env = readEnvelopes(folder / kStageTableFile);
    LineCapture m, s;
    writeDisplacementEnvelopeBlock(m, env);
    writeStressEnvelopeBlock(s, env);
    const Lines codes{" 2 ", cols({{1, "1"}, {8, "0.027508"}}), cols({{1, "2"}, {8, "0.004010"}})};
    // Both blocks open with the same element list: the count, then number and code of each
    // element.
    EXPECT_EQ(Lines(m.lines.begin(), m.lines.begin() + 3), codes);
    EXPECT_EQ(Lines(s.lines.begin(), s.lines.begin() + 3), codes);
    EXPECT_EQ(m.lines.back(), "TEND");
    EXPECT_EQ(s.lines.back(), "TEND");
}

// With "END" right after the key list the reader returns envelopes of 0 stages, which is no error.
// The result files do not exist yet, so appending also creates them.
TEST(Envelope, ARunWithoutStagesWritesCountsOfZeroAndTend) {
    TempFolder folder;
    writeStageTable(folder / kStageTableFile, 0, {});
    appendEnvelopes(folder.path());
    EXPECT_EQ(readBytes(folder / kDisplacementFile), " 0 \r\n 0 \r\n 0 \r\nTEND\r\n");
    EXPECT_EQ(readBytes(folder / kStressFile), " 0 \r\n 0 \r\n 0 \r\n 0 \r\nTEND\r\n");
    const Lines report = [&] {
        Lines lines;
        const std::string text = molva::text::readTextFile(folder / kReportFile, molva::text::FileKind::Report);
        // Splits at line ends; text after the last one would be dropped, so "TEND" is seen only if
        // its line is closed.
        for (std::size_t b = 0, e; (e = text.find("\r\n", b)) != std::string::npos; b = e + 2)
            lines.push_back(text.substr(b, e - b));
        return lines;
    }();
    // Without items each summary is its ten fixed lines, so the second title stands at 10 + 1 = 11
    // and "TEND" at 30.
    ASSERT_EQ(report.size(), 31u);  // three summaries of titles and column lines only, then "TEND"
    EXPECT_EQ(report[1], "                               工况最大值汇总");
    EXPECT_EQ(report[9], "支点编号  支点信息(01-X.02-Y.03-M).   支点总反力最大值汇总(kN)");
    EXPECT_EQ(report[11], "                               工况最小值汇总");
    EXPECT_EQ(report[30], "TEND");
}

TEST(Envelope, OnlyTheFirstThousandStageBlocksAreRead) {
    TempFolder folder;
    Series values;
    // The value 99 stands only in block 1001. Had that block been read, it would be the maximum;
    // otherwise the equal values of 1 leave stage 1 governing.
    for (int k = 1; k <= 1001; ++k) values[k] = k == 1001 ? 99 : 1;
    writeStageTable(folder / kStageTableFile, 1001, values, false);  // no "END": never reached
    const Envelopes env = readEnvelopes(folder / kStageTableFile);
    EXPECT_EQ(env.stages, 1000);
    EXPECT_EQ(env.maximum.node[5][0].value, 1);
    EXPECT_EQ(env.maximum.node[5][0].stage, 1);
}

// Number 0 is inside the accepted range 0 to 1000, so the reader takes the node and support rows
// without an error, yet the block must print counts of 0.
TEST(Envelope, RowsNumberedZeroAreComparedButNeverSummarised) {
    TempFolder folder;
    molva::text::writeFileCp936(folder / kStageTableFile,
                                " 0 \r\nSTEP=          1 \r\n 1 \r\n 0 1 2 3\r\n 0 \r\n 0 \r\n 1 \r\n 0 1.0201 5\r\nEND\r\n");
    const Envelopes env = readEnvelopes(folder / kStageTableFile);
    LineCapture m;
    writeDisplacementEnvelopeBlock(m, env);
    EXPECT_EQ(m.lines, (Lines{" 0 ", " 0 ", " 0 ", "TEND"}));
}

// An element listed in one section only prints the other section's start values, some of which
// reach the next value's column: each element row is the kit's line for what it shows.
TEST(Envelope, SummaryElementRowsAreTheKitsLinesForStartValuesToo) {
    TempFolder folder;
    // Element 13 from node 4 to 10 has forces only, element 12 stresses only.
    molva::text::writeFileCp936(folder / kStageTableFile,
                                " 0 \r\nSTEP=          1 \r\n 0 \r\n 1 \r\n 13 4 10 1 -2 3.5 -4 5 -6\r\n"
                                " 1 \r\n 12 4 10 1.5 -2.5 0 7\r\n 0 \r\nEND\r\n");
    const Envelopes env = readEnvelopes(folder / kStageTableFile);
    struct Case {
        EnvelopeKind kind;
        SummaryPart part;
        int values;
        const char* mask;
        double start;
    };
    // The finite numbers printed for a value no stage has set. As text, -10000000.00 takes 12
    // characters, the whole distance from one force column to the next, so neighbours touch
    // without a blank.
    const Case cases[] = {{EnvelopeKind::Maximum, SummaryPart::Forces, 6, "########0.00", -10000000},
                          {EnvelopeKind::Minimum, SummaryPart::Forces, 6, "########0.00", 10000000},
                          {EnvelopeKind::Maximum, SummaryPart::Stresses, 4, "######0.000", -100000},
                          {EnvelopeKind::Minimum, SummaryPart::Stresses, 4, "######0.000", 100000}};
    for (const Case& c : cases) {
        LineCapture out;
        writeEnvelopeSummaryPart(out, env, c.kind, c.part);
        ASSERT_EQ(out.lines.size(), 6u);
        const Envelopes::Values& v = env.of(c.kind);
        for (int element : {12, 13}) {
            molva::text::Line want;
            want.at(1).mask(element, "###0").at(6).mask(4, "##0").at(9).text("--").at(11).mask(10, "##0");
            for (int k = 0; k < c.values; ++k) {
                const Extreme& x = c.part == SummaryPart::Forces ? v.force[element][k] : v.stress[element][k];
                // An unset extreme is held as an infinity, which has no printed form, so the
                // expected line shows the start value in its place.
                want.at(18 + 12 * k).mask(std::isfinite(x.value) ? x.value : c.start, c.mask);
            }
            EXPECT_EQ(out.lines[element == 12 ? 2 : 4], want.str()) << static_cast<int>(c.kind) << " " << element;
        }
    }
}

// Line ends carry no meaning in the run's files: an empty line between the numbers of a block
// is no item and must not read as 0.
TEST(Envelope, EmptyLinesBetweenNumbersAreNoItems) {
    TempFolder folder;
    writeStageTable(folder / kStageTableFile, 3, {{1, 2}, {2, -7}, {3, 4}});
    const std::string plain = readBytes(folder / kStageTableFile);
    std::string spaced;
    for (std::size_t b = 0, e; (e = plain.find("\r\n", b)) != std::string::npos; b = e + 2) {
        const std::string line = plain.substr(b, e - b);
        // Only lines read as numbers get an empty line before them. A stage line or "END" is read
        // as text, where an empty line is an item of its own: it would be taken for the start of a
        // stage, and the count after it would fail.
        if (line.rfind("STEP=", 0) != 0 && line != "END") spaced += "\r\n";
        spaced += line + "\r\n";
    }
    molva::text::writeFileCp936(folder / "spaced.txt", spaced);

    const Envelopes want = readEnvelopes(folder / kStageTableFile);
    const Envelopes got = readEnvelopes(folder / "spaced.txt");
    EXPECT_EQ(got.stages, 3);
    // The envelopes are compared through what they print. A single empty line read as 0 would
    // shift the numbers after it and spoil the block.
    for (EnvelopeKind kind : {EnvelopeKind::Maximum, EnvelopeKind::Minimum, EnvelopeKind::MaximumAbsolute}) {
        LineCapture a, b;
        writeEnvelopeSummary(a, want, kind);
        writeEnvelopeSummary(b, got, kind);
        EXPECT_EQ(b.lines, a.lines);
    }
    LineCapture a, b;
    writeStressEnvelopeBlock(a, want);
    writeStressEnvelopeBlock(b, got);
    EXPECT_EQ(b.lines, a.lines);
}

// A bad table file and a piece of the message that must name the trouble, either the line or the
// item.
struct BrokenFile {
    const char* name;
    const char* text;
    const char* where;  // part of the message
};

const BrokenFile kBroken[] = {
    {"ends before END", " 0 \r\nSTEP=          1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n", "TResultt.txt第7行"},
    {"ends inside a block", " 0 \r\nSTEP=          1 \r\n 1 \r\n 3 1.5\r\n", "TResultt.txt第5行"},
    {"item is no number", " 0 \r\nSTEP=          1 \r\n 1 \r\n 3 1.5 x 2\r\n", "“x”不是数字"},
    {"node above 1000", " 0 \r\nSTEP=          1 \r\n 1 \r\n 1001 0 0 0\r\n", "节点号1001"},
    {"negative node", " 0 \r\nSTEP=          1 \r\n 1 \r\n-1 0 0 0\r\n", "节点号-1"},
    {"element above 3100", " 0 \r\nSTEP=          1 \r\n 0 \r\n 1 \r\n 3101 1 2 0 0 0 0 0 0\r\n", "单元号3101"},
    {"support above 1000", " 0 \r\nSTEP=          1 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n 1001 1.02 0\r\n", "支座号1001"},
    {"negative count", " 0 \r\nSTEP=          1 \r\n-2 \r\n", "行数-2"},
};

class EnvelopeErrors : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(EnvelopeErrors, TheFileReaderRefusesAndAppendsNothing) {
    const BrokenFile& c = GetParam();
    TempFolder folder;
    molva::text::writeFileCp936(folder / kStageTableFile, c.text);
    // Two result files exist beforehand and the stress file does not, so the checks at the end can
    // tell an appended file from a newly created one.
    molva::text::writeFileCp936(folder / kReportFile, "END\r\n");
    molva::text::writeFileCp936(folder / kDisplacementFile, "END\r\n");
    try {
        appendEnvelopes(folder.path());
        FAIL() << "no error";
    } catch (const RunDataError& e) {
        EXPECT_NE(e.where().find(c.where), std::string::npos) << e.where();
    }
    // The whole table is read before any result file is opened for appending, which is why a bad
    // table leaves them as they were.
    EXPECT_EQ(readBytes(folder / kReportFile), "END\r\n");
    EXPECT_EQ(readBytes(folder / kDisplacementFile), "END\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder / kStressFile));
}

INSTANTIATE_TEST_SUITE_P(Cases, EnvelopeErrors, ::testing::ValuesIn(kBroken), molva::testing::CaseName());

// The failure to open the table arrives as the same error type as bad content, so callers need to
// catch only one.
TEST(Envelope, TheFileReaderRefusesAMissingStageTable) {
    TempFolder folder;
    EXPECT_THROW(appendEnvelopes(folder.path()), RunDataError);
}

}  // namespace
}  // namespace molva::mordavex::results::testing
