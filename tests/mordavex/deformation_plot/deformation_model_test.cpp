/*
 * Feeds result text to the deformation plot's readers, without a window, and checks what they
 * leave in DeformationPlotState. A reader takes its items from an ItemReader in file order, so the
 * calls must follow the file: the header, then a block's head, then its rows; the stage load file
 * is read one block per call. Tables are addressed from 1, by node number or by row. Header and
 * row readers throw when a count or node number exceeds its table, while the stage load reader
 * keeps what it could read and goes on.
 */
#include "mordavex/deformation_plot/deformation_model.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/text/errors.h"

namespace molva::mordavex::deformation {
namespace {

const std::string kResultDir = std::string(MOLVA_SOURCE_DIR) + "/tests/mordavex/analysis_run/core/data/";

TEST(DeformationModel, HeaderOfTheExample) {
    auto in = text::ItemReader::fromFile(kResultDir + "example/TResultm.txt", text::FileKind::DisplacementResults);
    DeformationPlotState s;
    const Header h = readHeader(in, s);
    EXPECT_EQ(h.projectName, "示例");
    EXPECT_EQ(s.nodeCount, 2);
    EXPECT_EQ(s.nodeX[2], 10.5);
    EXPECT_EQ(s.elementCount, 1);
    // The key packs three-digit groups behind the point: 0.001|002|001 begins with end nodes 1 and
    // 2.
    EXPECT_DOUBLE_EQ(s.elementKeys[1], 0.001002001);
    EXPECT_EQ(s.supportCount, 3);
    EXPECT_DOUBLE_EQ(s.supportCodes[3], 2.02);
    EXPECT_EQ(s.maxX, 10.5);
    EXPECT_EQ(s.maxY, 0);
    // Reading on from the same reader shows that readHeader stopped exactly where the first stage
    // block begins.
    EXPECT_EQ(readBlockHead(in), "STEP=          1");
}

TEST(DeformationModel, NegativeCoordinatesLeaveTheExtentsAtZero) {
    auto in = text::ItemReader::fromFile(kResultDir + "cable_stayed/TResultm.txt", text::FileKind::DisplacementResults);
    DeformationPlotState s;
    readHeader(in, s);
    EXPECT_EQ(s.nodeCount, 7);
    EXPECT_EQ(s.nodeY[7], -20);
    // maxY does not follow the coordinates below zero: node 7 lies at -20 and the extent is still
    // 0.
    EXPECT_EQ(s.maxX, 40);
    EXPECT_EQ(s.maxY, 0);
}

TEST(DeformationModel, HeaderBeyondTheTablesIsRefused) {
    struct Case {
        const char* name;
        const char* text;
        bool outOfRange;  // else a read error
    };
    // The counts come in the order nodes, elements, supports. The "too many" texts end right after
    // the count, so the count itself must be checked before any entry is read; otherwise the end
    // of the text would give a ReadError instead. In the key 1.002001 the first node is 1.002
    // times 1000, that is 1002.
    const Case cases[] = {
        {"too many nodes", "p\r\n 1001 \r\n", true},
        {"too many elements", "p\r\n 0 \r\n 5001 \r\n", true},
        {"too many supports", "p\r\n 0 \r\n 0 \r\n 1001 \r\n", true},
        {"node beyond 1000 in a key", "p\r\n 0 \r\n 1 \r\n 1.002001 \r\n 0 \r\n", true},
        {"support node beyond 1000", "p\r\n 0 \r\n 0 \r\n 1 \r\n1       1001.0100\r\n", true},
        {"count that is no number", "p\r\n x \r\n", false},
        {"file ends inside the nodes", "p\r\n 2 \r\n0.000     0.000\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text::ItemReader in{std::string(c.text)};
        DeformationPlotState s;
        if (c.outOfRange)
            EXPECT_THROW(readHeader(in, s), std::out_of_range);
        else
            EXPECT_THROW(readHeader(in, s), text::ReadError);
    }
}

TEST(DeformationModel, CodesDecodeToEndNodes) {
    struct Case {
        double code;
        int i, j;
    };
    // Element codes of a stage block and node-pair codes of the envelope block.
    for (const Case& c : {Case{0.012013001, 12, 13}, Case{0.012013, 12, 13}, Case{0.001002, 1, 2},
                          Case{0.969968, 969, 968}, Case{0.007005002, 7, 5}}) {
        // Shifted by three decimals, 0.012013001 becomes 12.013001: node 12, and the next three
        // digits give 13. A third group, if there is one, is not part of the ends. Such decimals
        // are not exact in binary, so merely cutting off digits could yield 12 where 13 is meant.
        const MemberEnds m = stageMemberEnds(c.code);
        EXPECT_EQ(m.i, c.i) << c.code;
        EXPECT_EQ(m.j, c.j) << c.code;
    }
    const MemberEnds k = keyMemberEnds(0.012034005);
    EXPECT_EQ(k.i, 12);
    EXPECT_EQ(k.j, 34);
    EXPECT_THROW(stageMemberEnds(1.5), std::out_of_range);  // node 1500
}

TEST(DeformationModel, SupportCodesSplit) {
    // The whole part is the node, the first two decimals the direction, the next two the type:
    // 5.02|02 gives 5, 2 and 2.
    const SupportParts a = supportParts(5.0202);
    EXPECT_EQ(a.node, 5);
    EXPECT_EQ(a.direction, 2);
    EXPECT_EQ(a.type, 2);
    const SupportParts b = supportParts(3.0301);
    EXPECT_EQ(b.direction, 3);
    EXPECT_EQ(b.type, 1);
}

TEST(DeformationModel, NodeRowsKeepTheFirstOfEqualExtremes) {
    // The columns are node, dx, dy and rotation. Nodes 4 and 2 share the largest dx and nodes 2
    // and 7 the largest dy, so an extreme may be replaced only by a value strictly beyond it. The
    // nodes are out of numerical order to show that the first in the file wins, not the lowest
    // number.
    text::ItemReader in{std::string(" 3 \r\n"
                                    "     4    1.000     -2.000    0.000\r\n"
                                    "     2    1.000     3.000     0.000\r\n"
                                    "     7    -1.000    3.000     0.000\r\n")};
    DeformationPlotState s;
    std::vector<int> nodes;
    const StageExtremes x = readNodeRows(in, s, nullptr, [&](int n) { nodes.push_back(n); });
    EXPECT_EQ(nodes, (std::vector<int>{4, 2, 7}));
    EXPECT_EQ(x.maxDx, 1);
    EXPECT_EQ(x.maxDxNode, 4);
    EXPECT_EQ(x.minDx, -1);
    EXPECT_EQ(x.minDxNode, 7);
    EXPECT_EQ(x.maxDy, 3);
    EXPECT_EQ(x.maxDyNode, 2);
    EXPECT_EQ(x.minDyNode, 4);
    // every rotation 0: the first node is both extremes
    EXPECT_EQ(x.maxRotation, 0);
    EXPECT_EQ(x.maxRotationNode, 4);
    EXPECT_EQ(x.minRotationNode, 4);
    // Stored under the node number, not the row: node 4 came in the first row.
    EXPECT_EQ(s.dy[4], -2);
}

TEST(DeformationModel, NoNodeRowsLeaveTheStartValues) {
    text::ItemReader in{std::string(" 0 \r\n")};
    DeformationPlotState s;
    const StageExtremes x = readNodeRows(in, s, nullptr, nullptr);
    // The maximum starts far below and the minimum far above ordinary values, so that a first row
    // replaces both. With no rows these starts come back with node 0, which is no node; a caller
    // must not take them for results.
    EXPECT_EQ(x.maxDx, -100000);
    EXPECT_EQ(x.minRotation, 100000);
    EXPECT_EQ(x.minRotationNode, 0);
}

TEST(DeformationModel, BlockRowsBeyondTheTablesAreRefused) {
    DeformationPlotState s;
    text::ItemReader elements{std::string(" 5001 \r\n")};
    EXPECT_THROW(readElementRows(elements, s, nullptr), std::out_of_range);
    // Here the count of 1 is fine and the row's node number 1001 is what exceeds the table.
    text::ItemReader nodes{std::string(" 1 \r\n  1001    0.000     0.000     0.000\r\n")};
    EXPECT_THROW(readNodeRows(nodes, s, nullptr, nullptr), std::out_of_range);
    text::ItemReader supports{std::string(" 1001 \r\n")};
    EXPECT_THROW(readSupportRows(supports, s, nullptr), std::out_of_range);
}

// ---- the stage load file ----

TEST(DeformationModel, StageLoadsOfTheThreeStageCable) {
    auto in = text::ItemReader::fromFile(kResultDir + "cable_stayed/TResultf.txt", text::FileKind::StageLoads);
    DeformationPlotState s;
    std::vector<std::pair<LoadGroup, int>> records;
    auto record = [&](LoadGroup g, int row) { records.emplace_back(g, row); };

    // The same reader and state go through all the calls below: each call takes the next stage's
    // block, and what it does not overwrite stays from the stage before. The order of the calls is
    // therefore part of the test.
    readStageLoads(&in, s, record);
    EXPECT_EQ(s.stageLoadMarker, "STEP=          1");
    EXPECT_EQ(records.size(), 6u);
    EXPECT_EQ(s.loads.selfWeight.count, 6);
    EXPECT_EQ(s.loads.selfWeight.at(5, 4), 52);

    records.clear();
    readStageLoads(&in, s, record);
    EXPECT_EQ(s.loads.selfWeight.count, 2);
    EXPECT_EQ(s.loads.selfWeight.at(5, 4), 0);  // emptied before the group was read
    EXPECT_EQ(s.loads.cableTension.count, 2);
    EXPECT_EQ(s.loads.cableTension.at(2, 2), 200);
    EXPECT_EQ(records.back(), std::make_pair(LoadGroup::CableTension, 2));

    readStageLoads(&in, s, record);
    // Because old rows may outlive their stage, a user of a group must go by its count and not by
    // what the rows contain.
    EXPECT_EQ(s.loads.selfWeight.count, 0);
    EXPECT_EQ(s.loads.selfWeight.at(1, 4), 0.393);  // a group of count 0 keeps its rows
    EXPECT_EQ(s.loads.cableTension.count, 0);
    EXPECT_EQ(s.loads.nodal.at(1, 3), 200);
    EXPECT_EQ(s.loads.memberPoint.at(1, 2), 2.5);
    EXPECT_EQ(s.loads.distributed.at(1, 7), 5);
    EXPECT_EQ(s.loads.temperature.at(1, 3), -5);

    // The fourth call meets the end mark instead of a stage and changes the marker without
    // emptying the groups.
    readStageLoads(&in, s, record);
    EXPECT_EQ(s.stageLoadMarker, "END");
    EXPECT_EQ(s.loads.temperature.count, 1);  // kept from the last stage
    // past the end of the file: the marker stays "END"
    readStageLoads(&in, s, record);
    EXPECT_EQ(s.stageLoadMarker, "END");
    // A null reader is accepted as well and leaves the state as it was.
    readStageLoads(nullptr, s, record);
    EXPECT_EQ(s.stageLoadMarker, "END");
}

TEST(DeformationModel, DamagedLoadBlockKeepsWhatWasRead) {
    // Nodal group: two good records then a malformed one; the later groups hold nothing.
    text::ItemReader in{std::string("STEP= 1 \r\n 0 \r\n 3 \r\n 1 1 0 0 \r\n 2 0 1 0 \r\n 3 x 0 0 \r\n 0 \r\n 0 \r\n")};
    DeformationPlotState s;
    // A count left over from an earlier stage: it must become 0, which shows that groups after the
    // damaged one are not left with old loads.
    s.loads.temperature.count = 4;
    std::vector<std::pair<LoadGroup, int>> records;
    readStageLoads(&in, s, [&](LoadGroup g, int row) { records.emplace_back(g, row); });
    // The file announces 3 records, but the third breaks off at "x", so the count is lowered to
    // the 2 that were read whole.
    EXPECT_EQ(s.loads.nodal.count, 2);
    EXPECT_EQ(s.loads.nodal.at(2, 3), 1);
    EXPECT_EQ(s.loads.nodal.at(3, 1), 0);  // the failed record is not half stored
    EXPECT_EQ(s.loads.temperature.count, 0);
    EXPECT_EQ(records.size(), 2u);
}

// GCC 12 takes a std::string built or inserted into here, inlined, for an overlapping copy (a
// known false positive of -Wrestrict at -O3): silenced for this function alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
TEST(DeformationModel, GroupBeyondTheTableKeepsTheFirstRows) {
    std::string file = "STEP= 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 3002 \r\n";
    // The first column holds the record's own number, so at(3000, 1) tells which record ended up
    // in the last row.
    for (int r = 1; r <= 3002; ++r) file += " " + std::to_string(r) + " 10 \r\n";
    file += " 1 \r\n 9 1 2 \r\n";
    text::ItemReader in{file};
    DeformationPlotState s;
    int reported = 0;
    // The temperature record is reported too, so only the cable tension calls are counted.
    readStageLoads(&in, s, [&](LoadGroup g, int) { reported += g == LoadGroup::CableTension; });
    // Of 3002 records the table takes 3000. The last two are still read and then dropped,
    // otherwise the temperature group would start at the wrong item.
    EXPECT_EQ(s.loads.cableTension.count, 3000);
    EXPECT_EQ(reported, 3000);
    EXPECT_EQ(s.loads.cableTension.at(3000, 1), 3000);
    EXPECT_EQ(s.loads.temperature.count, 1);  // the file position stayed right
    EXPECT_EQ(s.loads.temperature.at(1, 1), 9);
}
#pragma GCC diagnostic pop

TEST(DeformationModel, StageColourStaysDrawable) {
    EXPECT_EQ(drawableColour(19000), 19000u);
    // 2000 + 987 · 17000 is 16781000, more than the 16777215 that 24 bits hold; masking leaves
    // 3784. The 19000 above fits and comes back unchanged.
    EXPECT_EQ(drawableColour(2000 + 987 * 17000), static_cast<std::uint32_t>(2000 + 987 * 17000) & 0xFFFFFFu);
}

}  // namespace
}  // namespace molva::mordavex::deformation
