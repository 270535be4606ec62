// Where the label placer puts a label: in its place when that is free, else the nearest free
// place around its point, never over another label, an obstacle or the picture's edge.
#include <gtest/gtest.h>

#include "platform/ui/surface/label_placer.h"

namespace {

using molva::ui::draw::LabelArea;
using molva::ui::draw::LabelMoves;
using molva::ui::draw::LabelPlacer;

const LabelArea kPicture{0, 0, 1000, 600};
constexpr double kH = 100, kW = 300;  // a label 300 wide, one line of 100 high

struct Case {
    const char* name;
    std::vector<LabelArea> taken;  // labels placed before
    LabelArea wanted;
    LabelMoves moves;
    std::optional<LabelArea> expected;
};

const Case kCases[] = {
    {"free: stays", {}, {100, 200, kW, kH}, LabelMoves::AnyWay, LabelArea{100, 200, kW, kH}},
    {"taken: a line higher", {{100, 200, kW, kH}}, {150, 200, kW, kH}, LabelMoves::AnyWay, LabelArea{150, 100, kW, kH}},
    {"taken above too: a line lower", {{100, 200, kW, kH}, {0, 100, 1000, kH}}, {150, 200, kW, kH},
     LabelMoves::AnyWay, LabelArea{150, 300, kW, kH}},
    {"a number under an axis goes down only", {{100, 200, kW, kH}}, {150, 200, kW, kH}, LabelMoves::DownOnly,
     LabelArea{150, 300, kW, kH}},
    {"past the right edge: pulled inside", {}, {900, 200, kW, kH}, LabelMoves::InPlace, LabelArea{700, 200, kW, kH}},
    {"in place but taken: no place", {{700, 200, kW, kH}}, {900, 200, kW, kH}, LabelMoves::InPlace, std::nullopt},
    {"beside another on its line: a blank apart or a line away", {{100, 200, kW, kH}}, {420, 200, kW, kH},
     LabelMoves::AnyWay, LabelArea{420, 100, kW, kH}},
    {"a blank apart on its line: stays", {{100, 200, kW, kH}}, {460, 200, kW, kH}, LabelMoves::AnyWay,
     LabelArea{460, 200, kW, kH}},
    {"nowhere free", {{0, 0, 1000, 600}}, {100, 200, kW, kH}, LabelMoves::AnyWay, std::nullopt},
};

class LabelPlacing : public ::testing::TestWithParam<Case> {};

TEST_P(LabelPlacing, TakesTheNearestFreePlace) {
    LabelPlacer placer(kPicture, 50);  // labels on one line stay 50 apart
    for (const LabelArea& t : GetParam().taken) placer.take(t);
    const auto got = placer.place(GetParam().wanted, GetParam().moves);
    ASSERT_EQ(got.has_value(), GetParam().expected.has_value());
    if (got) EXPECT_EQ(*got, *GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Labels, LabelPlacing, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST(LabelPlacer, ObstaclesAreKeptClearWithoutTheBlankBetweenLabels) {
    LabelPlacer placer(kPicture, 50);
    placer.keepClear({400, 0, 20, 600});  // a line through the picture
    EXPECT_EQ(placer.place({100, 200, kW, kH}), (LabelArea{100, 200, kW, kH}));  // ends at the line
    EXPECT_EQ(placer.place({300, 400, kW, kH}, LabelMoves::InPlace), std::nullopt);
}

}  // namespace
