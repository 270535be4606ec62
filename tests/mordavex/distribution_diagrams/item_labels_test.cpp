// The element and support list entries and the reading of a typed or picked list text.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mordavex/distribution_diagrams/item_labels.h"

using namespace molva::mordavex::distribution;

namespace {

TEST(ItemLabels, ElementLabelShowsTheNodePairInSixDigits) {
    struct Case {
        int n;
        double key;
        std::optional<std::string> label;
    };
    const Case cases[] = {
        {1, .001002001, " 1-001002"},
        {12, .003004003, " 12-003004"},
        {5, .007001001, " 5-007001"},       // the key's order of the nodes is kept
        {1000, .123456001, " 1000-123456"},
        {7, .950949900, " 7-950949"},        // cross-section 900 does not spill into J
        {3, .000999001, std::nullopt},       // first node 0: three digits only
        {4, 1.002003001, std::nullopt},      // node 1000: seven digits
    };
    for (const Case& c : cases) EXPECT_EQ(elementLabel(c.n, c.key), c.label) << c.key;
}

TEST(ItemLabels, SupportLabelAlwaysEndsInDirectionAndType) {
    EXPECT_EQ(supportLabel(1, 5.02), " 1-5.0200");
    EXPECT_EQ(supportLabel(1, 5.0201), " 1-5.0201");
    EXPECT_EQ(supportLabel(12, 130.0302), " 12-130.0302");
    EXPECT_EQ(supportLabel(3, 3.01), " 3-3.0100");
    EXPECT_EQ(supportLabel(950, 950.0302), " 950-950.0302");
    EXPECT_THROW(supportLabel(1, 1e9), std::invalid_argument);
}

TEST(ItemLabels, DecodingASupportCode) {
    struct Case {
        double code;
        SupportPlace place;
    };
    const Case cases[] = {
        {5.0200, {5, 2, 0}}, {5.0201, {5, 2, 1}}, {130.0302, {130, 3, 2}},
        {950.0302, {950, 3, 2}}, {1.0100, {1, 1, 0}}, {0, {0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeSupportCode(c.code), c.place) << c.code;
    EXPECT_EQ(decodeSupportCode(40000.02), std::nullopt);
}

TEST(ItemLabels, WholeNumbersRoundHalfToEven) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    const Case cases[] = {
        {"3", 3}, {" 12 ", 12}, {"2.5", 2}, {"3.5", 4}, {"-4", -4}, {"1E2", 100},
        {"32767", 32767}, {"32768", std::nullopt}, {"", std::nullopt}, {"a", std::nullopt},
        {" 1-001002", std::nullopt}, {"12a", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(wholeNumber(c.text), c.value) << c.text;
}

TEST(ItemLabels, ElementNumberOfALabelOrATypedNumber) {
    struct Case {
        const char* text;
        std::optional<int> element;
    };
    const Case cases[] = {
        {" 1-001002", 1},     {" 12-003004", 12},  {" 123-045046", 123},
        {" 1000-123456", 1000},                     // beyond the three places of a short label
        {"5", 5},             {"  7", 7},           {"-3", -3},   // a sign is no label dash
        {" 1-001002junk", 1}, {"x-001002", std::nullopt},          {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(elementNumberOf(c.text), c.element) << c.text;
}

TEST(ItemLabels, SupportPlaceOfALabelOrAPosition) {
    const std::vector<std::string> labels = {"", " 1-5.0200", " 2-130.0302", " 3-3.0201"};
    struct Case {
        const char* text;
        std::optional<SupportPlace> place;
    };
    const Case cases[] = {
        {" 1-5.0200", SupportPlace{5, 2, 0}},
        {" 2-130.0302", SupportPlace{130, 3, 2}},
        {" 9-3.0201", SupportPlace{3, 2, 1}},   // a label names its code, whatever its position
        {"3", SupportPlace{3, 2, 1}},           // a typed position names the code of its label
        {"2.5", SupportPlace{130, 3, 2}},
        {"0", SupportPlace{0, 0, 0}},           // label 0 is empty: code 0
        {"4", std::nullopt},
        {"-1", std::nullopt},
        {"a", std::nullopt},
        {" 1-abc", std::nullopt},
        {" 1-", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(supportPlaceOf(c.text, labels), c.place) << c.text;
}

}  // namespace
