/*
 * Pins the exact text of single lines of the structure data file, one function at a time and
 * without touching the disk. Each line function gets plain numbers and returns the finished line
 * without its line end, which is compared with a literal. A failure here points at one column or
 * number form, where a comparison of whole files would only show that something differs.
 */
#include "mordavex/structure_file/structure_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace molva::mordavex;

// The line is built while the table is set up, so the loop only has to compare it.
struct LineCase {
    const char* what;
    std::string line;
    std::string expected;
};

// Fields start at fixed columns, and padding follows the comma. In a node line x starts at offset
// 7 and y at offset 18: "10.500," takes 7 characters, so 4 spaces follow. In the wide case
// "1234567.250," ends at offset 19, past 18, so y follows with no space. Numbers below 1 have no
// leading zero, and -0.0004 rounds to .000 without a minus sign.
TEST(StructureLines, RecordsAtTheirColumnsThroughTheirMasks) {
    const LineCase cases[] = {
        {"node at the origin", nodeLine(1, 0, 0), "1,     .000,      .000"},
        {"node", nodeLine(2, 10.5, 0), "2,     10.500,    .000"},
        {"node rounds half away", nodeLine(12, 0.0005, 123.4565), "12,    .001,      123.457"},
        {"element", elementLine(1, 1, 2, 1, 1, 1),
         "1,       001,        002,        001,          1,          1"},
        {"element hinged", elementLine(36, 6, 27, 4, 0, 0),
         "36,      006,        027,        004,          0,          0"},
        {"element stage", elementStageLine(1, 1, 1000), "1,     1,         1000"},
        {"support", supportLine(3, 2, 2, 0), "3,        002,           02,              00"},
        {"support one-way", supportLine(12, 16, 3, 2), "12,       016,           03,              02"},
        {"support stage", supportStageLine(1, 1, 1000), "1,       1,         1000"},
        {"material", materialLine(1, 210, 78.5, 0.0000118), "1,       210.000,  78.500,   .00001180"},
        {"section", sectionLine(1, 1, 1, 100, 100, 1),
         "1,      1.00,        1.000000,          100.0000,       100.0000,       1"},
        {"flags", correctionFlagsLine(2, 2), "     2,                    2"},
        {"flags 1 2", correctionFlagsLine(1, 2), "     1,                    2"},
        {"nodal load", nodalLoadLine(2, 0, 100, 0), "2,     .000,       100.000,    .000"},
        {"nodal load negative", nodalLoadLine(21, -0.0004, -12.5, -50),
         "21,    .000,       -12.500,    -50.000"},
        {"member point load", memberPointLoadLine(15, 2.5, 0, 80, 0),
         "15,    2.500,    .000,       80.000,     .000"},
        {"distributed load", distributedLoadLine(13, 1, 4, 0, 0, 10, 20),
         "13,    1.000,    4.000,    .000,       .000,       10.000,     20.000"},
        {"forced displacement", forcedDisplacementLine(28, 0, 1, 0.001),
         "28,    .000,       1.000,      .001"},
        {"cable tension", cableTensionLine(3, 800), "3,     800.000"},
        {"cable element 0 stays an item", cableTensionLine(0, 500), "0,     500.000"},
        {"temperature", temperatureLoadLine(12, 15, -5), "12,    15.000,   -5.000"},
        // A value wider than its room is written whole; the next field follows its comma.
        {"wide value", nodeLine(3, 1234567.25, 2), "3,     1234567.250,2.000"},
        {"wide number", elementLine(1234, 1, 2, 3, 1, 0),
         "1234,    001,        002,        003,          1,          0"},
    };
    for (const LineCase& c : cases) EXPECT_EQ(c.line, c.expected) << c.what;
}

// Counts are written without padding. An empty summary still leaves the two dashes, and a summary
// of 40 characters is kept whole.
TEST(StructureLines, CountsAndStageHeaders) {
    EXPECT_EQ(countLine(0), "0");
    EXPECT_EQ(countLine(36), "36");
    EXPECT_EQ(stageLabel(12), "12Step");
    EXPECT_EQ(stageHeaderLine(1, "加载"), "1Step--加载");
    EXPECT_EQ(stageHeaderLine(3, ""), "3Step--");
    const std::string forty(40, 'x');
    EXPECT_EQ(stageHeaderLine(2, forty), "2Step--" + forty);
}

}  // namespace
