#include "platform/text/line.h"

#include <gtest/gtest.h>

#include "platform/text/text_file.h"

namespace molva::text {
namespace {

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

TEST(Line, StageLines) {
    // "STEP=", zone step, bare number: the digits start in column 16.
    EXPECT_EQ(Line("STEP=").zone().bare(1).str(), "STEP=" + blanks(10) + "1 ");
    EXPECT_EQ(Line("STEP=").zone().bare(12).str(), "STEP=" + blanks(10) + "12 ");
    EXPECT_EQ(Line("STEP=").zone().bare(12).column(), 18);
}

TEST(Line, ZoneStepNeverLetsItemsTouch) {
    const struct {
        int used;      // columns filled before the zone step
        int startsAt;  // column of the next item
    } cases[] = {{0, 15}, {1, 15}, {13, 15}, {14, 29}, {15, 29}, {27, 29}, {28, 43}};
    for (const auto& c : cases) {
        Line line(std::string(static_cast<std::size_t>(c.used), 'x'));
        line.zone().text("y");
        EXPECT_EQ(line.str(), std::string(static_cast<std::size_t>(c.used), 'x') + blanks(c.startsAt - 1 - c.used) + "y")
            << c.used;
    }
    // Element number, zone step, element code as the result files write them.
    EXPECT_EQ(Line().bare(3).zone().bare(0.001002003).str(), " 3 " + blanks(11) + " .001002003 ");
}

TEST(Line, AtColumnPadsOrBreaks) {
    EXPECT_EQ(Line().at(6).mask(12, "####0").at(11).mask(0.5, "#####0.000").str(), "     12   0.500");
    EXPECT_EQ(Line("1,").at(8).text("x").str(), "1,     x");
    EXPECT_EQ(Line().at(1).text("x").str(), "x");
    // Only two numbers must never touch; text may follow anything directly.
    EXPECT_EQ(Line("abcd").at(5).text("e").str(), "abcde");
    EXPECT_EQ(Line().mask(1000, "###").text(",").at(6).mask(2, "000").str(), "1000,002");
    EXPECT_EQ(Line().mask(1000, "###").at(5).mask(2, "000").str(), "1000\r\n    002");
    EXPECT_EQ(Line().mask(12, "###").at(3).mask(-3, "0.00").str(), "12\r\n  -3.00");
    EXPECT_EQ(Line().mask(12, "###").at(4).text("--").str(), "12 --");
    EXPECT_EQ(Line().mask(123, "###").at(4).text("--5").str(), "123--5");
    EXPECT_EQ(Line("abc").at(5).text("e").str(), "abc e");
    // Past the column: new physical line.
    EXPECT_EQ(Line("abc").at(1).text("e").str(), "abc\r\ne");
    EXPECT_EQ(Line("abc").at(5).text("e").column(), 5);
    // A column asked for at the end of the line pads it.
    EXPECT_EQ(Line("ab").at(6).str(), "ab   ");
}

// GCC 12 takes a std::string built or inserted into here, inlined, for an overlapping copy (a
// known false positive of -Wrestrict at -O3): silenced for this function alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
TEST(Line, OverflowingForceMovesTheRestToANewLine) {
    Line row;
    row.at(1).mask(7, "###0").at(16).mask(-123e6, "########0.00").at(28).mask(4.5, "########0.00").at(40).mask(
        -1, "########0.00");
    EXPECT_EQ(row.str(), "7" + blanks(14) + "-123000000.00\r\n" + blanks(27) + "4.50" + blanks(8) + "-1.00");
    EXPECT_EQ(row.column(), 44);

    ItemReader reader(row.str() + "\r\n");
    EXPECT_EQ(reader.number(), 7);
    EXPECT_EQ(reader.number(), -123e6);
    EXPECT_EQ(reader.number(), 4.5);
    EXPECT_EQ(reader.number(), -1);
    EXPECT_TRUE(reader.atEnd());
}
#pragma GCC diagnostic pop

TEST(Line, ChineseCharacterIsOneColumn) {
    EXPECT_EQ(Line("节点").at(5).text("x").str(), "节点  x");
    EXPECT_EQ(Line("节点号").zone().text("x").str(), "节点号" + blanks(11) + "x");
}

TEST(Line, NumberForms) {
    EXPECT_EQ(Line().number(0.5).text("|").bare(-50).text("|").plain(12.5).text("W").str(), " .5|-50 |12.5W");
}

}  // namespace
}  // namespace molva::text
