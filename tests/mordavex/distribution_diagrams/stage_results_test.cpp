// Reading the last run's result files into stage histories: the real files of a three-stage
// cable-stayed run, the gaps an element, node or support leaves, and every way a file can fail.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mordavex/distribution_diagrams/stage_results.h"
#include "result_folder.h"

using namespace molva::mordavex::distribution;
using distribution_test::ResultFolder;

namespace {

// Puts three result files into a fresh folder, reads them with readStageResults for one component,
// and compares whole stage histories against literal lists. A history is indexed by stage number,
// so its first entry, stage 0, is the marker M and a run of three stages gives four entries.
// Stages without a row hold M too, which keeps them apart from a stored 0. The real run covers
// ordinary values, the hand-written gap texts cover missing rows and an early end, and the
// parameterised cases at the end damage one file at a time and expect ResultFilesError.
constexpr double M = kInactive;

// Uses at() so that a component which fills fewer tables than a test expects ends in
// std::out_of_range instead of reading past the vector.
std::vector<double> columnOf(const StageResults& r, std::size_t table, int item) {
    return r.tables.at(table).column(item);
}

// The head is read through the reactions component because the support codes are left empty for
// displacements. The files are in CP936, so the project name also checks the conversion to UTF-8.
TEST(StageResults, HeadOfTheCableStayedRun) {
    ResultFolder folder;
    folder.withCableStayedRun();
    const StageResults r = readStageResults(folder.path(), Component::SupportReactions);
    EXPECT_EQ(r.stageCount, 3);
    EXPECT_EQ(r.head.projectName, "三阶段斜拉测试");  // the padding blanks are not part of it
    EXPECT_EQ(r.head.nodeCount, 7);
    EXPECT_EQ(r.head.elementCount, 8);
    EXPECT_EQ(r.head.supportCount, 7);
    ASSERT_EQ(r.head.elementKeys.size(), 8u);
    EXPECT_DOUBLE_EQ(r.head.elementKeys[0], .007001001);
    EXPECT_DOUBLE_EQ(r.head.elementKeys[7], .006007004);
    // A code is the node before the point, then two digits of direction and two of type: 3.0100 is
    // node 3, direction 1, type 0. Comparing the whole vector also pins the order of the support
    // rows.
    EXPECT_EQ(r.head.supportCodes, (std::vector<double>{1.0202, 3.0100, 3.0200, 3.0300, 5.0202, 2.0202, 4.0200}));
}

// The three tables follow the order of the value columns in a node row, and the item number is the
// node number itself, not a zero-based index.
TEST(StageResults, DisplacementsPerStageOfANode) {
    ResultFolder folder;
    folder.withCableStayedRun();
    const StageResults r = readStageResults(folder.path(), Component::Displacements);
    ASSERT_EQ(r.tables.size(), 3u);
    EXPECT_EQ(r.tables[0].stages(), 3);
    EXPECT_EQ(r.tables[0].items(), 7);
    EXPECT_EQ(columnOf(r, 0, 1), (std::vector<double>{M, 0, .010, .031}));
    EXPECT_EQ(columnOf(r, 1, 5), (std::vector<double>{M, 0, -18.295, -24.475}));
    EXPECT_EQ(columnOf(r, 2, 7), (std::vector<double>{M, 0, 0, -.005}));
    EXPECT_EQ(columnOf(r, 0, 0), (std::vector<double>{M, M, M, M}));  // node 0 is never filled
    EXPECT_TRUE(r.head.supportCodes.empty());  // only the reactions read the support rows
}

// A force row is an element number, two node numbers and six values; table 0 takes the first value
// and table 5 the last. Both ends of the range are covered here, with element 1 in table 0 and
// element 8 in table 5.
TEST(StageResults, EndForcesPerStageOfAnElement) {
    ResultFolder folder;
    folder.withCableStayedRun();
    const StageResults r = readStageResults(folder.path(), Component::EndForces);
    ASSERT_EQ(r.tables.size(), 6u);
    // Element 1, a stay installed in stage 2, has no force row in stage 1.
    EXPECT_EQ(columnOf(r, 0, 1), (std::vector<double>{M, M, 203.85, 287.22}));
    EXPECT_EQ(columnOf(r, 2, 1), (std::vector<double>{M, M, -3.93, -3.93}));
    EXPECT_EQ(columnOf(r, 3, 1), (std::vector<double>{M, M, 196.00, 279.37}));
    EXPECT_EQ(columnOf(r, 4, 3), (std::vector<double>{M, -222.86, 318.16, 665.75}));
    EXPECT_EQ(columnOf(r, 5, 8), (std::vector<double>{M, 0, 0, -25.24}));
}

// Stress rows carry four values after the same three leading numbers, hence four tables. Element 2
// is absent from stage 1, so its history starts with two markers: one for the unused stage 0 and
// one for the missing row.
TEST(StageResults, FlangeStressesPerStageOfAnElement) {
    ResultFolder folder;
    folder.withCableStayedRun();
    const StageResults r = readStageResults(folder.path(), Component::FlangeStresses);
    ASSERT_EQ(r.tables.size(), 4u);
    EXPECT_EQ(columnOf(r, 0, 4), (std::vector<double>{M, 5.571, -8.131, -16.895}));
    EXPECT_EQ(columnOf(r, 1, 4), (std::vector<double>{M, -4.457, 6.186, 13.064}));
    EXPECT_EQ(columnOf(r, 2, 4), (std::vector<double>{M, 3.714, 10.300, 24.981}));
    EXPECT_EQ(columnOf(r, 3, 4), (std::vector<double>{M, -2.971, -8.558, -20.436}));
    EXPECT_EQ(columnOf(r, 0, 2), (std::vector<double>{M, M, 40.770, 50.338}));
}

// Reactions are looked up by node, direction and type taken from the code, not by the support's
// number. Code 2.0202 becomes {2, 2, 2} and 3.0300 becomes {3, 3, 0}. They live in their own
// container, so the tables stay empty.
TEST(StageResults, ReactionsPerStageOfASupportCode) {
    ResultFolder folder;
    folder.withCableStayedRun();
    const StageResults r = readStageResults(folder.path(), Component::SupportReactions);
    EXPECT_TRUE(r.tables.empty());
    EXPECT_EQ(r.reactions.column({3, 2, 0}), (std::vector<double>{M, 1233.143, 1689.282, 2079.364}));
    EXPECT_EQ(r.reactions.column({3, 3, 0}), (std::vector<double>{M, 0, 0, 1273.446}));
    // Support 6 (2.0202) is removed in stage 3.
    EXPECT_EQ(r.reactions.column({2, 2, 2}), (std::vector<double>{M, 237.714, 102.460, M}));
    // A place no row names reads as the marker throughout.
    EXPECT_EQ(r.reactions.column({2, 1, 0}), (std::vector<double>{M, M, M, M}));
    // Node 0 with direction 0 lies outside what a valid code can name, yet the lookup still
    // answers with a full-length column of markers instead of failing.
    EXPECT_EQ(r.reactions.column({0, 0, 0}), (std::vector<double>{M, M, M, M}));
}

// The count says 5 but only four blocks follow, so histories have six entries and the last one
// stays at M. An early "END" is accepted as long as it comes after a complete block.
TEST(StageResults, GapsAndAnEarlyEnd) {
    ResultFolder folder;
    folder.write("TResultist.txt", distribution_test::kGapsCount)
        .write("TResultc.txt", distribution_test::kGapsHead)
        .write("TResultt.txt", distribution_test::kGapsTable);
    const StageResults nodes = readStageResults(folder.path(), Component::Displacements);
    EXPECT_EQ(nodes.stageCount, 5);
    // Node 2 has no row in block 3; "END" after block 4 leaves stage 5 to the marker.
    EXPECT_EQ(columnOf(nodes, 0, 2), (std::vector<double>{M, .5, .75, M, -.25, M}));
    EXPECT_EQ(columnOf(nodes, 1, 2), (std::vector<double>{M, -1, -2, M, -3, M}));

    const StageResults forces = readStageResults(folder.path(), Component::EndForces);
    EXPECT_EQ(columnOf(forces, 0, 1), (std::vector<double>{M, 10, 20, M, 40, M}));
    // In block 3 the row of element 2 is the first and only one. Its value must land under item 2,
    // which shows that rows are stored by their element number and not by position. The 0 there is
    // a real force and must not turn into M.
    EXPECT_EQ(columnOf(forces, 0, 2), (std::vector<double>{M, 12.5, -12.5, 0, 7.5, M}));

    const StageResults reactions = readStageResults(folder.path(), Component::SupportReactions);
    EXPECT_EQ(reactions.reactions.column({1, 2, 0}), (std::vector<double>{M, 50, 50, 50, 50, M}));
    // Code 3.0201 is type 1, so the key ends in 1. Support 1 keeps its row in block 3 while this
    // one loses it, so the gap belongs to a single code and not to the stage.
    EXPECT_EQ(reactions.reactions.column({3, 2, 1}), (std::vector<double>{M, -12.5, -20, M, -30, M}));
}

TEST(StageResults, BlocksBeyondTheStageCountAreNotRead) {
    ResultFolder folder;
    // Two stages counted; what follows block 2 is never looked at, however broken.
    std::string table(distribution_test::kGapsTable);
    // Everything from the third block on, the closing "END" included, is swapped for an unreadable
    // line. Reading that line would throw, so a normal return shows that the reader stops at the
    // count.
    table.replace(table.find("STEP=          3"), std::string::npos, "STEP=          3 \nbroken\n");
    folder.write("TResultist.txt", " 2 \n")
        .write("TResultc.txt", distribution_test::kGapsHead)
        .write("TResultt.txt", table);
    const StageResults r = readStageResults(folder.path(), Component::EndForces);
    EXPECT_EQ(columnOf(r, 0, 1), (std::vector<double>{M, 10, 20}));
}

// The table file ends right after its key list, with neither a "STEP=" line nor "END", and this is
// accepted when no stage is counted. The tables are still sized by the structure, so element 1 has
// a column holding just the stage 0 entry.
TEST(StageResults, AStageCountOfZeroReadsNoBlock) {
    ResultFolder folder;
    folder.write("TResultist.txt", " 0 \n")
        .write("TResultc.txt", distribution_test::kGapsHead)
        .write("TResultt.txt", " 2 \n .001002001 \n .002003002 \n");
    const StageResults r = readStageResults(folder.path(), Component::FlangeStresses);
    EXPECT_EQ(r.stageCount, 0);
    EXPECT_EQ(r.head.elementCount, 2);
    EXPECT_EQ(columnOf(r, 0, 1), (std::vector<double>{M}));
}

// Block 1 then holds two rows with code 1.0200, first 50 and then -12.5. The second overwrites the
// first; they are neither added nor refused, and the row's leading number 2 plays no part.
TEST(StageResults, TheLaterRowOfOneCodeWins) {
    ResultFolder folder;
    std::string table(distribution_test::kGapsTable);
    // In block 1 support 2 now carries the code of support 1.
    table.replace(table.find("2        3.0201              -12.500"), 35, "2        1.0200              -12.500");
    folder.write("TResultist.txt", " 1 \n")
        .write("TResultc.txt", distribution_test::kGapsHead)
        .write("TResultt.txt", table);
    const StageResults r = readStageResults(folder.path(), Component::SupportReactions);
    EXPECT_EQ(r.reactions.column({1, 2, 0}), (std::vector<double>{M, -12.5}));
}

TEST(StageResults, OnlyTheKeptRowsAreCheckedAgainstTheStructure) {
    ResultFolder folder;
    std::string table(distribution_test::kGapsTable);
    // Node 9 in block 1: the structure has 3 nodes.
    table.replace(table.find("     3    0.000     0.000     0.000"), 6, "     9");
    folder.write("TResultist.txt", distribution_test::kGapsCount)
        .write("TResultc.txt", distribution_test::kGapsHead)
        .write("TResultt.txt", table);
    EXPECT_THROW(readStageResults(folder.path(), Component::Displacements), ResultFilesError);
    // The force window reads node rows past.
    EXPECT_EQ(columnOf(readStageResults(folder.path(), Component::EndForces), 0, 1),
              (std::vector<double>{M, 10, 20, M, 40, M}));
}

// 32000 still fits in 16 bits, so the stage count itself is accepted and the size is what gets
// refused. With stage 0 and item 0 included, a table has 32001 x 601 cells, about 154 MB as
// doubles and over 900 MB for six. The refusal must arrive as ResultFilesError, not as a failed
// allocation.
TEST(StageResults, ATableBeyondTheMemoryLimitIsRefused) {
    // 32000 stages of 600 elements: 19 million cells for each of six tables.
    std::string head = "大表\n 0 \n 600 \n";
    for (int e = 0; e < 600; ++e) head += " .001002001 \n";
    head += " 0 \n";
    ResultFolder folder;
    folder.write("TResultist.txt", " 32000 \n").write("TResultc.txt", head).write("TResultt.txt", " 0 \nEND\n");
    EXPECT_THROW(readStageResults(folder.path(), Component::EndForces), ResultFilesError);
    // The same run with 20 elements fits.
    head = "大表\n 0 \n 20 \n";
    for (int e = 0; e < 20; ++e) head += " .001002001 \n";
    folder.write("TResultc.txt", head + " 0 \n");
    // With 20 elements a table has 32001 x 21 cells, about 672,000. The stage table ends at once,
    // so the size comes from the stage count and the head, not from the blocks found.
    EXPECT_EQ(readStageResults(folder.path(), Component::EndForces).tables.at(0).stages(), 32000);
}

// One way to damage the valid gap files. The component matters as much as the change, because rows
// the chosen component does not keep are passed over without a check against the structure.
struct Broken {
    const char* name;
    Component component;
    const char* file;     // the file changed
    const char* find;     // text replaced ...
    const char* replace;  // ... by this; nullptr: the file ends before it (no find: removed)
};

class BrokenResults : public ::testing::TestWithParam<Broken> {};

// Starts from a set of files that reads without error, so the one change is the reason for the
// exception.
TEST_P(BrokenResults, AreRefused) {
    const Broken& b = GetParam();
    ResultFolder folder;
    folder.write("TResultist.txt", distribution_test::kGapsCount)
        .write("TResultc.txt", distribution_test::kGapsHead)
        .write("TResultt.txt", distribution_test::kGapsTable);
    if (!b.find) {
        folder.remove(b.file);
    } else {
        // The text comes back with its CR LF line ends, which is why search texts that span lines
        // contain "\r\n".
        std::string text = folder.read(b.file);
        const auto at = text.find(b.find);
        // Stops a case whose search text no longer matches the gap files; otherwise it would test
        // nothing or fail for the wrong reason.
        ASSERT_NE(at, std::string::npos) << b.name;
        if (b.replace)
            text.replace(at, std::string(b.find).size(), b.replace);
        else
            text.erase(at);
        // The text already has CR LF, and write() would put a second CR before each line feed.
        folder.writeAsIs(b.file, text);
    }
    EXPECT_THROW(readStageResults(folder.path(), b.component), ResultFilesError) << b.name;
}

// Search texts take the first match, so several include neighbouring lines to single out one
// place: " 3 \r\n0.000" is the node count and not a later row count. In the cut key list, a count
// of 9 makes the reader run into the "STEP=" line while it still expects keys. The last case cuts
// a reaction row while reading displacements: rows that are not kept must still be present in the
// number announced.
const Broken kBroken[] = {
    {"no stage count file", Component::Displacements, "TResultist.txt", nullptr, nullptr},
    {"no displacement copy", Component::EndForces, "TResultc.txt", nullptr, nullptr},
    {"no stage table", Component::FlangeStresses, "TResultt.txt", nullptr, nullptr},
    {"empty stage count file", Component::SupportReactions, "TResultist.txt", " 5 ", ""},
    {"stage count not a number", Component::Displacements, "TResultist.txt", " 5 ", "five"},
    {"negative stage count", Component::Displacements, "TResultist.txt", " 5 ", "-1"},
    {"stage count beyond 16 bits", Component::Displacements, "TResultist.txt", " 5 ", "40000"},
    {"node count not a number", Component::EndForces, "TResultc.txt", " 3 \r\n0.000", " x \r\n0.000"},
    {"header ends in the node rows", Component::Displacements, "TResultc.txt", "5.000     0.000", nullptr},
    {"element key not a number", Component::FlangeStresses, "TResultc.txt", " .002003002 \r\n 2 \r\n1",
     " key \r\n 2 \r\n1"},
    {"support code off the structure", Component::SupportReactions, "TResultc.txt", "3.0201", "9.0201"},
    {"support code of direction 4", Component::SupportReactions, "TResultc.txt", "3.0201", "3.0401"},
    {"table key list cut", Component::EndForces, "TResultt.txt", " 2 \r\n .001002001 \r\n .002003002 \r\nSTEP",
     " 9 \r\n .001002001 \r\n .002003002 \r\nSTEP"},
    {"value not a number", Component::FlangeStresses, "TResultt.txt", "2.000       -2.000", "2.000       abc"},
    {"element beyond the structure", Component::EndForces, "TResultt.txt", "2     2    3   7.50",
     "3     2    3   7.50"},
    {"negative element number", Component::FlangeStresses, "TResultt.txt", "2     2    3   4.500",
     "-1    2    3   4.500"},
    {"negative row count", Component::EndForces, "TResultt.txt", " 1 \r\n2     2    3   0.00", " -1 \r\n2     2    3   0.00"},
    {"reaction row off the structure", Component::SupportReactions, "TResultt.txt",
     "2        3.0201              -30.000", "2        4.0201              -30.000"},
    {"reaction row of type 3", Component::SupportReactions, "TResultt.txt",
     "2        3.0201              -30.000", "2        3.0203              -30.000"},
    {"file ends after block 2", Component::SupportReactions, "TResultt.txt", "STEP=          3", nullptr},
    {"last block cut", Component::Displacements, "TResultt.txt", "2        3.0201              -30.000", nullptr},
};

// Makes one test per entry, numbered by its position in the array; the name field appears only in
// the failure messages.
INSTANTIATE_TEST_SUITE_P(Files, BrokenResults, ::testing::ValuesIn(kBroken));

}  // namespace
