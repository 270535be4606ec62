/*
 * Checks what the cable windows do with typed text: which entries are accepted, which are
 * replaced, and how a new load line is joined to the list text. The check functions return the
 * replacement text, or nothing when the entry may stay. addLoadLine returns the new list together
 * with the next distance and the last load number, and these go into the next call. The last test
 * passes a list built in this way to readLoadList, so the writer and the reader are held to one
 * format.
 */
#include "fenwarik/cable/cable_inputs.h"

#include <gtest/gtest.h>

#include "fenwarik/cable/point_load.h"

namespace molva::fenwarik {
namespace {

using Opt = std::optional<std::string>;

TEST(CableInputs, MainWindowChecks) {
    struct Case {
        CableField field;
        const char* text;
        // Empty means that the entry is accepted. For L1, "125.385" stays while "0" is replaced by
        // "100.000".
        Opt putBack;
    };
    const Case cases[] = {
        {CableField::L1, "", "100.000"},      {CableField::L1, "0", "100.000"},
        {CableField::L1, "125.385", {}},      {CableField::H1, "0", {}},
        {CableField::H1, "-1", "0.000"},      {CableField::H, "0", "100.000"},
        {CableField::Q, "0.", "0.100"},       {CableField::Q, ".5", {}},
        {CableField::E, "0", "195.000"},      {CableField::A, "abc", "10.000"},
        {CableField::A, "1.18E-05", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(checkMainInput(c.field, c.text), c.putBack) << c.text;

    EXPECT_EQ(checkCoarsePrecision("abc"), "0.05");
    // Negative and zero precisions pass this check, so the run itself has to cope with them.
    EXPECT_EQ(checkCoarsePrecision("-1"), std::nullopt);
    EXPECT_EQ(checkFinePrecision(""), "0.005");
    EXPECT_EQ(checkFinePrecision("0"), std::nullopt);
}

// The limits differ from the main window: 0 is accepted here for L1 and H, and a negative H1 is
// replaced by 10.000 instead of 0.000.
TEST(CableInputs, PointLoadWindowChecks) {
    struct Case {
        CableField field;
        const char* text;
        Opt putBack;
    };
    const Case cases[] = {
        {CableField::L1, "0", {}},         {CableField::H1, "0", {}},
        {CableField::H, "0", {}},          {CableField::H1, "-1", "10.000"},
        {CableField::Q, "0", "0.100"},     {CableField::E, "0", "195.000"},
        {CableField::A, "0", "10.000"},    {CableField::L1, "-", "100.000"},
    };
    for (const Case& c : cases) EXPECT_EQ(checkPointLoadInput(c.field, c.text), c.putBack) << c.text;

    EXPECT_EQ(checkLoadEntry(LoadEntryField::Force, ""), "100.000");
    EXPECT_EQ(checkLoadEntry(LoadEntryField::Force, "-"), "100.000");
    EXPECT_EQ(checkLoadEntry(LoadEntryField::Force, "0"), std::nullopt);
    EXPECT_EQ(checkLoadEntry(LoadEntryField::Distance, "-0.5"), "10.000");
    EXPECT_EQ(checkLoadEntry(LoadEntryField::Increment, "0"), "10.000");
}

TEST(AddLoad, LinesKeepTheirColumns) {
    auto a = addLoadLine(kInitialLoadList, 1, "100.000", "10.000", "10");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->loadList, "1,   100.000,    10.000\r\n2,   100.000,    20.000");
    EXPECT_EQ(a->distanceText, "20.000");
    EXPECT_EQ(a->lastLoadNumber, 2);
    a = addLoadLine(a->loadList, a->lastLoadNumber, "100.000", a->distanceText, "10");
    // Takes the text after the last line end, which is the line just added.
    EXPECT_EQ(a->loadList.substr(a->loadList.rfind("\r\n") + 2), "3,   100.000,    30.000");

    struct Case {
        int last;
        const char* force;
        const char* line;
    };
    // The number with its comma is padded to 5 characters and the force with its comma to 12.
    // "1000," and "1000000.000," fill their columns exactly, so no blank follows them.
    for (const Case& c : {Case{9, "100", "10,  100.000,    20.000"},
                          Case{999, "100", "1000,100.000,    20.000"},
                          Case{9998, "5", "9999,5.000,      20.000"},
                          Case{1, "1000000", "2,   1000000.000,20.000"}}) {
        const auto r = addLoadLine("", c.last, c.force, "10", "10");
        ASSERT_TRUE(r) << c.line;
        EXPECT_EQ(r->loadList, c.line);  // an empty list gets no leading line end
    }
    // A list that ends in a line end gets an empty line before the new one.
    EXPECT_EQ(addLoadLine("1,1,1\r\n", 1, "1", "1", "1")->loadList, "1,1,1\r\n\r\n2,   1.000,      2.000");
}

TEST(AddLoad, RefusedWithoutChange) {
    EXPECT_FALSE(addLoadLine("", 9999, "100", "10", "10"));       // load number 10000
    EXPECT_FALSE(addLoadLine("", 1, "10000000", "10", "10"));     // force text of 12 characters
    EXPECT_FALSE(addLoadLine("", 1, "abc", "10", "10"));
    EXPECT_FALSE(addLoadLine("", 1, "100", "", "10"));
    EXPECT_FALSE(addLoadLine("", 1, "100", "10", "x"));
}

TEST(AddLoad, WrittenListsReadBack) {
    std::string list = kInitialLoadList;
    int last = 1;
    std::string x = "10.000";
    // Each call adds 15 to the distance carried over: 25, 40, 55, 70. With the initial line that
    // makes five loads, the last at 70 m, still short of the 100 m limit.
    for (int i = 0; i < 4; ++i) {
        const auto a = addLoadLine(list, last, "250", x, "15");
        list = a->loadList;
        last = a->lastLoadNumber;
        x = a->distanceText;
    }
    const auto loads = readLoadList(list, 100, {});
    ASSERT_EQ(loads.size(), 5u);
    EXPECT_DOUBLE_EQ(loads[0].F, 100);
    EXPECT_DOUBLE_EQ(loads[4].F, 250);
    EXPECT_DOUBLE_EQ(loads[4].x, 70);
}

}  // namespace
}  // namespace molva::fenwarik
