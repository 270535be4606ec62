#include "platform/text/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/text/errors.h"
#include "platform/text/mask_text.h"

namespace molva::text {
namespace {

struct MaskCase {
    const char* mask;
    double value;
    const char* expected;
};

// Every mask the programs print with, with the cases that decide its behaviour.
const MaskCase kMaskCases[] = {
    {"###", 7, "7"},
    {"000", 7, "007"},
    {"####.000", 0, ".000"},
    {"####.000", 0.5, ".500"},
    {"##.00000000", 0.0000118, ".00001180"},
    {"#####0.000", 0, "0.000"},
    {"#####0.000", 12.5, "12.500"},
    {"#####0.000", -3.25, "-3.250"},
    {"###0", 7, "7"},
    {"0.000000", 0.0102, "0.010200"},
    {"####", 0, ""},
    {"0.00", 0.125, "0.13"},
    {"0.00", 2.675, "2.68"},   // binary 2.67499999...: rounded on the 15-digit form
    {"0.000", -0.0004, "0.000"},
    {"###0.000", 123456789.25, "123456789.250"},
    {"###0", 1e20, "100000000000000000000"},
    {"#", 0, ""},
    {"#", 2.5, "3"},
    {"##", 7, "7"},
    {"##", 0, ""},
    {"####", -0.4, ""},
    {"####", 1000, "1000"},
    {"#############.000", 1234567.8915, "1234567.892"},
    {"############.###", 5, "5."},
    {"############.###", 12.25, "12.25"},
    {"############.###", 0.1234, ".123"},
    {"############.###", 2.0004, "2."},
    {"############.###", 0, "."},
    {"############.0", 123456.78, "123456.8"},
    {"##########.000", -0.125, "-.125"},
    {"##########.000000", 1, "1.000000"},
    {"##########0.000000", 0.001002, "0.001002"},
    {"#########.0000", 100, "100.0000"},
    {"#########0", -12.5, "-13"},
    {"#########0.0000", 12.0201, "12.0201"},
    {"########.00", 1, "1.00"},
    {"########.000", 100, "100.000"},
    {"########0.00", -123000000, "-123000000.00"},
    {"########0.000", 0, "0.000"},
    {"#######.000", 0.0005, ".001"},
    {"#######0", 42, "42"},
    {"#######0.000", -0.0004, "0.000"},
    {"######0", 0, "0"},
    {"######0.000", 1.0005, "1.001"},
    {"######0.0000", 12.0201, "12.0201"},
    {"#####.000", 20.5, "20.500"},
    {"#####0", 1e6, "1000000"},
    {"####0", 12, "12"},
    {"####0.000", -1.5, "-1.500"},
    {"####0.0000", 12.0201, "12.0201"},
    {"###.000", 1234.5, "1234.500"},
    {"###.000", -0.125, "-.125"},
    {"###.0000", 0, ".0000"},
    {"###.00000", 0.123456, ".12346"},
    {"###0.0000", 3.14159, "3.1416"},
    {"###0.00000000", 0.0000118, "0.00001180"},
    {"##.00", 2.675, "2.68"},
    {"##.000", 0.5, ".500"},
    {"##.000000", 0.0000005, ".000001"},
    {"##0", 0, "0"},
    {"##0.0000", 0.5, "0.5000"},
    {"#.0", 0.05, ".1"},
    {"#.0", 12.34, "12.3"},
    {"#.000000", -1.5e-7, ".000000"},
    {"#0", 0, "0"},
    {".000", 0.5, ".500"},
    {".000", 2.25, "2.250"},
    {".0000", 0, ".0000"},
    {"0", 9.5, "10"},
    {"0.", 5, "5."},
    {"0.", 0, "0."},
    {"0.0", -0.04, "0.0"},
    {"0.0000", 1.23456, "1.2346"},
    {"0.00e-", 0.0000318, "3.18e-5"},
    {"0.00e-", -0.0000029, "-2.90e-6"},
    {"0.00e-", 4.5, "4.50e0"},
    {"0.00e-", 860, "8.60e2"},
    {"0.00e-", 0, "0.00e0"},
    {"0.00e-", 9.996, "1.00e1"},
    {"0.00E+00", 0.0000118, "1.18E-05"},
    {"00", 1, "01"},
    {"000.0000", 1.5, "001.5000"},
};

TEST(FormatMask, Table) {
    for (const auto& c : kMaskCases)
        EXPECT_EQ(formatMask(c.value, c.mask), c.expected) << "mask " << c.mask << " value " << c.value;
}

TEST(FormatMask, RefusesWhatItCannotWrite) {
    EXPECT_THROW(formatMask(std::nan(""), "0.00"), RangeError);
    EXPECT_THROW(formatMask(std::numeric_limits<double>::infinity(), "0.00"), RangeError);
    EXPECT_THROW(formatMask(1, "#,##0"), std::invalid_argument);
    EXPECT_THROW(formatMask(1, ""), std::invalid_argument);
}

TEST(FormatMask, TextThroughANumberMaskIsUnchanged) {
    EXPECT_EQ(formatMask(std::string_view("pile.txt"), "############.###"), "pile.txt");
    EXPECT_EQ(formatMask(std::string_view("J"), "#"), "J");
    EXPECT_EQ(formatMask(3.0, "##"), "3");
}

TEST(NumberText, Table) {
    const struct {
        double value;
        const char* number;
        const char* plain;
    } cases[] = {
        {0.5, " .5", "0.5"},
        {-50, "-50", "-50"},
        {0.0000118, " 1.18E-05", "1.18E-05"},
        {210, " 210", "210"},
        {1e15, " 1E+15", "1E+15"},
        {0.1 + 0.2, " .3", "0.3"},
        {-0.0125, "-.0125", "-0.0125"},
        {12.5, " 12.5", "12.5"},
        {1500, " 1500", "1500"},
        {-3, "-3", "-3"},
        {0, " 0", "0"},
        {-0.0, " 0", "0"},
        {0.0001, " .0001", "0.0001"},
        {0.00009, " 9E-05", "9E-05"},
        {999999999999999, " 999999999999999", "999999999999999"},
        {999999999999999.9, " 1E+15", "1E+15"},
        {123456789012345678.0, " 1.23456789012346E+17", "1.23456789012346E+17"},
        {1.0 / 3, " .333333333333333", "0.333333333333333"},
        {1e100, " 1E+100", "1E+100"},
        {-2.5e-300, "-2.5E-300", "-2.5E-300"},
        {0.001002003, " .001002003", "0.001002003"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numberText(c.value), c.number) << c.value;
        EXPECT_EQ(bareNumber(c.value), std::string(c.number) + " ") << c.value;
        EXPECT_EQ(plainNumberText(c.value), c.plain) << c.value;
    }
    EXPECT_THROW(numberText(std::nan("")), RangeError);
    EXPECT_THROW(plainNumberText(-std::numeric_limits<double>::infinity()), RangeError);
}

TEST(WholeNumbers, HalfToEven) {
    const struct {
        double value, rounded;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {1.5, 2}, {-1.5, -2}, {0.5, 0}, {-0.5, -0.0},
                 {2.4999999, 2}, {2.5000001, 3}, {-3.7, -4}, {4503599627370497.0, 4503599627370497.0}};
    for (const auto& c : cases) EXPECT_EQ(roundHalfEven(c.value), c.rounded) << c.value;
    EXPECT_EQ(toInt16(2.5), 2);
    EXPECT_EQ(toInt32(3.5), 4);
    EXPECT_EQ(toInt64(-2.5), -2);
}

TEST(WholeNumbers, RangeChecked) {
    EXPECT_EQ(toInt16(32767.4), 32767);
    EXPECT_EQ(toInt16(-32768.5), -32768);
    EXPECT_THROW(toInt16(32767.5), RangeError);
    EXPECT_THROW(toInt16(-32769), RangeError);
    EXPECT_EQ(toInt32(2147483647.0), 2147483647);
    EXPECT_THROW(toInt32(2147483647.5), RangeError);
    EXPECT_THROW(toInt32(-2147483649.0), RangeError);
    EXPECT_EQ(toInt64(-9223372036854775808.0), std::numeric_limits<std::int64_t>::min());
    EXPECT_THROW(toInt64(9223372036854775808.0), RangeError);
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(toInt16(bad), RangeError);
        EXPECT_THROW(toInt32(bad), RangeError);
        EXPECT_THROW(toInt64(bad), RangeError);
    }
}

TEST(WholeNumbers, FixTruncatesIntFloors) {
    EXPECT_EQ(fix(2.7), 2);
    EXPECT_EQ(fix(-2.7), -2);
    EXPECT_EQ(intFloor(2.7), 2);
    EXPECT_EQ(intFloor(-2.7), -3);
    EXPECT_EQ(intFloor(-3), -3);
}

TEST(ParseNumber, Accepted) {
    const struct {
        const char* text;
        double value;
    } cases[] = {{"1.18E-05", 0.0000118}, {".5", 0.5},   {"5.", 5},        {"-.5", -0.5}, {"1e3", 1000},
                 {"  12 ", 12},           {"\t+7\t", 7}, {"-0", -0.0},     {"1E+15", 1e15}, {"007", 7},
                 {"2.5e-1", 0.25},        {"1e-400", 0}, {"0.000", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(parseNumber(c.text), c.value) << c.text;
        EXPECT_EQ(tryParseNumber(c.text), c.value) << c.text;
    }
}

TEST(ParseNumber, Refused) {
    for (const char* text : {"", "   ", "1,5", "abc", "1.2.3", "0x10", "&H10", "inf", "nan", "-", ".", "e5", "1e",
                             "1e+", "1 2", "5-", "1e400", "12abc", "１２"}) {
        EXPECT_THROW(parseNumber(text), ParseError) << text;
        EXPECT_FALSE(tryParseNumber(text).has_value()) << text;
    }
}

}  // namespace
}  // namespace molva::text
