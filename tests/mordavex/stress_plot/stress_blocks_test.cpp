// Reading the stress result file and the stage load file as the stress plot does: the header's
// limits, one stage block with its events, and the two failure modes of a stage load block.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "mordavex/stress_plot/stress_blocks.h"
#include "platform/text/errors.h"

namespace {

using namespace molva::mordavex::stress;
using molva::text::ItemReader;

const std::filesystem::path kData = MOLVA_TEST_DATA_DIR;

// A header with n nodes (x = node number, y = 0), the given element keys and support codes.
std::string header(int nodes, const std::vector<std::string>& keys, const std::vector<std::string>& supports) {
    std::string t = "测试项目                              \r\n " + std::to_string(nodes) + " \r\n";
    // With x equal to the node number, the expected largestX is the node count, and a slot left
    // over from an earlier read can be recognised by its value.
    for (int n = 1; n <= nodes; ++n) t += std::to_string(n) + ".000     0.000\r\n";
    t += " " + std::to_string(keys.size()) + " \r\n";
    for (const auto& k : keys) t += " " + k + " \r\n";
    t += " " + std::to_string(supports.size()) + " \r\n";
    int r = 0;
    // A support row carries a running number before its code, while an element key stands alone on
    // its line: {"1.0200"} becomes a row holding 1 and then 1.0200.
    for (const auto& s : supports) t += std::to_string(++r) + "       " + s + "\r\n";
    return t;
}

// Tables are filled from slot 1, so two nodes occupy nodeX[1] and nodeX[2], and the third support
// is supportCodes[3].
TEST(StressBlocks, HeaderOfTheExample) {
    ResultFiles files;
    files.open(kData / "example");
    StressPlotState s;
    const HeaderRead h = readStructureHeader(files.stress(), s);
    EXPECT_EQ(h.projectName, "示例");
    EXPECT_EQ(s.nodeCount, 2);
    EXPECT_EQ(s.nodeX[2], 10.5);
    EXPECT_EQ(s.largestX, 10.5);
    EXPECT_EQ(s.largestY, 0);
    EXPECT_EQ(s.elementCount, 1);
    EXPECT_EQ(s.elementKeys[1], 0.001002001);
    EXPECT_EQ(s.supportCount, 3);
    EXPECT_EQ(s.supportCodes[3], 2.02);
    // The header read has to stop exactly before the first stage caption, because the caller takes
    // that caption as the next item before it reads the stage block.
    EXPECT_EQ(files.stress().text(), "STEP=          1");
}

TEST(StressBlocks, HeaderLimits) {
    StressPlotState s;
    {
        // The largest node count that is accepted. The key 0.999100001 joins nodes 999 and 100,
        // and the support code 1000.0200 names node 1000, the last one the node table has room
        // for.
        ItemReader in(header(1000, {"0.999100001"}, {"1000.0200"}));
        EXPECT_NO_THROW(readStructureHeader(in, s));
        EXPECT_EQ(s.nodeCount, 1000);
        EXPECT_EQ(s.largestX, 1000);
    }
    // Each text breaks one rule and is well formed up to that point. A key holds its first node in
    // the thousandths, so 1.001001 names node 1001 and then node 1. The count 40000 fails because
    // a signed 16-bit integer ends at 32767.
    const std::pair<std::string, std::string> bad[] = {
        {"1001 nodes", header(1001, {}, {})},
        {"key naming node 1001", "p\r\n 2 \r\n0 0\r\n1 0\r\n 1 \r\n 1.001001 \r\n 0 \r\n"},
        {"support at node 1001", header(2, {"0.001002001"}, {"1001.0200"})},
        {"1001 supports", header(2, {}, std::vector<std::string>(1001, "1.0200"))},
        {"text for a number", "p\r\n 2 \r\n0 0\r\nx 0\r\n"},
        {"ends early", "p\r\n 2 \r\n0 0\r\n1 0\r\n 1 \r\n"},
        {"count beyond 16 bits", "p\r\n 40000 \r\n"},
    };
    for (const auto& [what, text] : bad) {
        SCOPED_TRACE(what);
        ItemReader in(text);
        // A fresh state for each case keeps a header that failed halfway from influencing the next
        // one.
        StressPlotState t;
        EXPECT_ANY_THROW(readStructureHeader(in, t));
    }
    // 5001 elements
    std::string many = "p\r\n 2 \r\n0 0\r\n1 0\r\n 5001 \r\n";
    // The elements repeat one valid key between existing nodes, which leaves their number, one
    // above the 5000 allowed, as the only reason to throw.
    for (int e = 0; e < 5001; ++e) many += " .001002001 \r\n";
    many += " 0 \r\n";
    ItemReader in(many);
    StressPlotState t;
    EXPECT_THROW(readStructureHeader(in, t), std::out_of_range);
}

// Reading a header overwrites only the slots it has data for. Nodes 1 to 3 are read first, then
// nodes 1 and 2, so slot 3 still holds x = 3. Code that walks the nodes must therefore stop at
// nodeCount. largestX drops from 3 to 2, since it is worked out anew for each header.
TEST(StressBlocks, HeaderNodesAboveTheCountKeepWhatAnEarlierHeaderLeft) {
    StressPlotState s;
    ItemReader big(header(3, {}, {}));
    readStructureHeader(big, s);
    ItemReader small(header(2, {}, {}));
    readStructureHeader(small, s);
    EXPECT_EQ(s.nodeCount, 2);
    EXPECT_EQ(s.nodeX[3], 3);
    EXPECT_EQ(s.largestX, 2);
}

// Turns every callback of both readers into one line of text, in the order of the calls, so that a
// single comparison checks the values and the sequence together. One recorder can serve the stress
// block and the load block.
struct Recorder : StageBlockEvents, StageLoadEvents {
    std::vector<std::string> log;
    void elementCountRead(std::int16_t n) override { log.push_back("elements " + std::to_string(n)); }
    void elementListed(int e, MemberEnds m) override {
        log.push_back("listed " + std::to_string(e) + " " + std::to_string(int(m.i)) + "-" + std::to_string(int(m.j)));
    }
    void nodeCountKnown(int n) override { log.push_back("nodes " + std::to_string(n)); }
    void memberColoured(int e, MemberEnds m, std::uint32_t c) override {
        log.push_back("member " + std::to_string(e) + " " + std::to_string(int(m.i)) + "-" +
                      std::to_string(int(m.j)) + " " + std::to_string(c));
    }
    void extremesKnown(const StageExtremes& x) override {
        // An extreme that no element supplied is written as -1, which cannot be mistaken for an
        // element number. std::to_string prints six decimals, hence 5.571000 in the expected log.
        log.push_back("max " + std::to_string(x.maximum) + " " + std::to_string(x.maximumElement.value_or(-1)) +
                      " min " + std::to_string(x.minimum) + " " + std::to_string(x.minimumElement.value_or(-1)));
    }
    void supportRowRead(int row, const std::string& item, double node, std::int16_t d) override {
        // The brackets make the leading blank of the list item visible in the comparison.
        log.push_back("support " + std::to_string(row) + " [" + item + "] " + std::to_string(int(node)) + " " +
                      std::to_string(d));
    }
    void recordRead(LoadGroup g, int row) override {
        // The group appears as its enumerator value: 1 for nodal loads and 2 for point loads on
        // members.
        log.push_back("load " + std::to_string(static_cast<int>(g)) + " " + std::to_string(row));
    }
};

TEST(StressBlocks, FirstStageOfTheCableFixture) {
    ResultFiles files;
    files.open(kData / "cable_stayed");
    StressPlotState s;
    readStructureHeader(files.stress(), s);
    // The caption must be consumed before readStageBlock, which starts at the element count.
    ASSERT_EQ(files.stress().text(), "STEP=          1");
    Recorder r;
    // The thresholds are lowered to 5.0 and 4.5 to suit the small stresses of the fixture. Element
    // 3 peaks at 5.571, above 5.0, and so becomes red, 255; elements 7 and 8 stay at or below 4.5
    // and become bright green, 65280.
    readStageBlock(files.stress(), s, 5.0f, 4.5f, r);
    const std::vector<std::string> expected = {
        "elements 6",
        "listed 3 1-2", "listed 4 2-3", "listed 5 3-4", "listed 6 4-5", "listed 7 3-6", "listed 8 6-7",
        "nodes 7",
        "member 3 1-2 255", "member 4 2-3 255", "member 5 3-4 255", "member 6 4-5 255",
        "member 7 3-6 65280", "member 8 6-7 65280",
        "max 5.571000 3 min -4.457000 3",
        "support 1 [ 1- 1.0202] 1 2", "support 2 [ 2- 3.01] 3 1", "support 3 [ 3- 3.02] 3 2",
        "support 4 [ 4- 3.03] 3 3", "support 5 [ 5- 5.0202] 5 2", "support 6 [ 6- 2.0202] 2 2",
        "support 7 [ 7- 4.02] 4 2",
    };
    // The order matters as much as the values: all elements are listed before the node count is
    // known, members are coloured after that, the extremes follow the last member, and the
    // supports come last.
    EXPECT_EQ(r.log, expected);
    EXPECT_EQ(s.stageElementCount, 6);
    EXPECT_EQ(s.stageForceRowCount, 6);
    EXPECT_EQ(s.stageSupportCount, 7);
    // Stage tables are indexed by element number, not by row. The six elements are numbered 3 to
    // 8, so the last one is in slot 8. Columns of these arrays count from 0.
    EXPECT_EQ(s.stageForces[7][0], -1040);
    EXPECT_EQ(s.stageStresses[3][3], -4.457);
    EXPECT_EQ(s.stageSupports[3][1], 1233.143);
    EXPECT_EQ(s.stageElements[8], 0.006007004);

    Recorder loads;
    EXPECT_TRUE(readStageLoads(files.loads(), s, loads));
    EXPECT_EQ(s.stageLoadHeader, "STEP=          1");
    EXPECT_EQ(s.loads.selfWeight.count, 6);
    // Load tables count both rows and columns from 1, unlike the columns of the stage arrays.
    EXPECT_EQ(s.loads.selfWeight.at(5, 4), 52);
    EXPECT_EQ(loads.log.size(), 6u);
    // The two files have separate readers. Reading the loads leaves the stress reader where the
    // stage block ended, at the next caption.
    EXPECT_EQ(files.stress().text(), "STEP=          2");
}

TEST(StressBlocks, TheEnvelopeBlockUsesNodePairCodes) {
    ResultFiles files;
    files.open(kData / "cable_stayed");
    StressPlotState s;
    readStructureHeader(files.stress(), s);
    Recorder r;
    // Both files are stepped together, one block per stage, so that after three rounds each reader
    // stands at its END line.
    for (int stage = 1; stage <= 3; ++stage) {
        files.stress().text();
        readStageBlock(files.stress(), s, 170, 100, r);
        readStageLoads(files.loads(), s, r);
    }
    ASSERT_EQ(files.stress().text(), "END");
    readStageBlock(files.stress(), s, 170, 100, r);
    // The envelope code has six decimals, three for each node: 0.007001 runs from node 7 to node
    // 1. The order of the ends is kept, even with the larger number first.
    EXPECT_EQ(s.stageElements[1], 0.007001);
    EXPECT_EQ(codeEnds(s.stageElements[1]).i, 7);
    EXPECT_EQ(codeEnds(s.stageElements[1]).j, 1);
    EXPECT_EQ(s.stageStresses[5][0], 10.3);
    EXPECT_EQ(s.stageSupportCount, 7);
    // END in place of a stage caption makes the load reader return false, yet the text is still
    // stored as the header.
    EXPECT_FALSE(readStageLoads(files.loads(), s, r));
    EXPECT_EQ(s.stageLoadHeader, "END");
    EXPECT_EQ(files.stress().text(), "TEND");
}

TEST(StressBlocks, StressRowWithoutItsElementLineFails) {
    const std::string block = " 1 \r\n 1  .001002001 \r\n 0 \r\n 2 \r\n1 1 1 1 1\r\n2 2 2 2 2\r\n 0 \r\n";
    ItemReader in(block);
    StressPlotState s;
    // No header is read here, so the node count is set by hand. The block lists only element 1 but
    // brings stress rows for elements 1 and 2; the second row has no member ends to draw between.
    s.nodeCount = 2;
    Recorder r;
    EXPECT_THROW(readStageBlock(in, s, 170, 100, r), std::runtime_error);
    // The first row was drawn before the second failed.
    ASSERT_FALSE(r.log.empty());
    // Events already sent are not taken back on failure. A stress of 1 lies below both thresholds,
    // which gives bright green.
    EXPECT_EQ(r.log.back(), "member 1 1-2 65280");
}

TEST(StressBlocks, BlockIndexesBeyondTheTablesFail) {
    const std::pair<std::string, std::string> bad[] = {
        {"element 5001", " 1 \r\n 5001  .001002001 \r\n"},
        {"node 1001", " 1 \r\n 1  1.001002001 \r\n"},
        {"1001 support rows", " 0 \r\n 0 \r\n 0 \r\n 1001 \r\n" + [] {
             // Stage support rows consist of a code and a value without a running number, so the
             // text differs from the rows made by header().
             std::string t;
             for (int i = 0; i < 1001; ++i) t += "1.0200 0\r\n";
             return t;
         }()},
        {"ends early", " 1 \r\n 1  .001002001 \r\n 1 \r\n"},
    };
    for (const auto& [what, text] : bad) {
        SCOPED_TRACE(what);
        ItemReader in(text);
        StressPlotState s;
        Recorder r;
        EXPECT_ANY_THROW(readStageBlock(in, s, 170, 100, r));
    }
}

TEST(StressBlocks, StageLoadGroupsAndTheirFailureModes) {
    StressPlotState s;
    Recorder r;
    // A stage with nodal loads, then one whose nodal group is empty: the rows stay.
    ItemReader in("STEP= 1\r\n 0 \r\n 2 \r\n2 0 100 0\r\n3 5 0 0\r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n"
                  "STEP= 2\r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\nEND\r\n");
    EXPECT_TRUE(readStageLoads(in, s, r));
    EXPECT_EQ(s.loads.nodal.count, 2);
    EXPECT_EQ(r.log, (std::vector<std::string>{"load 1 1", "load 1 2"}));
    EXPECT_TRUE(readStageLoads(in, s, r));
    EXPECT_EQ(s.loads.nodal.count, 0);
    // The count alone tells which rows are valid. Row 2, column 2 still holds the 5 of the first
    // stage although the count is now 0.
    EXPECT_EQ(s.loads.nodal.at(2, 2), 5);
    EXPECT_FALSE(readStageLoads(in, s, r));

    // Before the first record of a symbol group every failure throws...
    ItemReader early("STEP= 1\r\n 1 \r\n1 1 2 x\r\n");
    EXPECT_THROW(readStageLoads(early, s, r), molva::text::ReadError);
    std::string manyWeights = "STEP= 1\r\n 3001 \r\n";
    // These records are all valid, so the failure comes from their number alone: the self-weight
    // table takes at most 3000.
    for (int i = 0; i < 3001; ++i) manyWeights += "1 1 2 .5\r\n";
    ItemReader tooMany(manyWeights);
    EXPECT_THROW(readStageLoads(tooMany, s, r), std::out_of_range);

    // ...after it, failures are passed over and reading goes on.
    StressPlotState t;
    Recorder late;
    // The nodal record switches to the tolerant mode. The x in the point load is then skipped
    // without losing step, so the three empty groups and the temperature record 5, 20, -5 are
    // still read in their places.
    ItemReader passing("STEP= 1\r\n 0 \r\n 1 \r\n2 0 100 0\r\n 1 \r\n6 x 0 50 0\r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n5 20 -5\r\n");
    EXPECT_TRUE(readStageLoads(passing, t, late));
    EXPECT_EQ(t.loads.temperature.count, 1);
    EXPECT_EQ(t.loads.temperature.at(1, 2), 20);
    EXPECT_EQ(t.loads.temperature.at(1, 3), -5);
    // A block that ends inside its second point load: what was read stays, the missing row
    // and the missing groups read as nothing, and the stage counts as read.
    ItemReader endsEarly("STEP= 1\r\n 0 \r\n 1 \r\n2 0 100 0\r\n 2 \r\n6 1 0 50 0\r\n");
    StressPlotState u;
    Recorder shortBlock;
    EXPECT_TRUE(readStageLoads(endsEarly, u, shortBlock));
    EXPECT_EQ(u.stageLoadHeader, "STEP= 1");
    EXPECT_EQ(u.loads.nodal.count, 1);
    EXPECT_EQ(u.loads.nodal.at(1, 1), 2);
    EXPECT_EQ(u.loads.nodal.at(1, 3), 100);
    EXPECT_EQ(u.loads.memberPoint.count, 2);
    EXPECT_EQ(u.loads.memberPoint.at(1, 1), 6);
    EXPECT_EQ(u.loads.memberPoint.at(1, 4), 50);
    // The count of 2 comes from the file, so it includes the row that was cut off. A fresh state
    // shows that this row reads as zeros.
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(u.loads.memberPoint.at(2, c), 0) << c;
    for (LoadGroup g : {LoadGroup::Distributed, LoadGroup::ForcedDisplacement, LoadGroup::CableTension,
                        LoadGroup::Temperature})
        EXPECT_EQ(loadTable(u.loads, g).count, 0);
    // The missing second point load still raises its event, so a listener is called once for each
    // counted row.
    EXPECT_EQ(shortBlock.log, (std::vector<std::string>{"load 1 1", "load 2 1", "load 2 2"}));
}

}  // namespace
