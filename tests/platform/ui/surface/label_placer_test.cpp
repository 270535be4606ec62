// Where the label placer puts a label: in its place when that is free, else pulled inside the
// picture and moved as little as it must within its room, never over another label or an area
// kept clear; with no free place in its room, in its place all the same.
#include <gtest/gtest.h>

#include "platform/ui/surface/label_placer.h"
#include "tests/support/case_name.h"

namespace {

using molva::ui::draw::LabelArea;
using molva::ui::draw::LabelPlacer;
using molva::ui::draw::LabelRoom;

const LabelArea kPicture{0, 0, 1000, 600};
constexpr double kH = 100, kW = 300;  // a label 300 wide, one line of 100 high
constexpr double kAny = LabelRoom::kAny;

struct Case {
    const char* name;
    std::vector<LabelArea> taken;  // labels placed before
    LabelArea wanted;
    LabelRoom room;
    LabelArea expected;
    bool free;
};

const Case kCases[] = {
    {"free: stays", {}, {100, 200, kW, kH}, {}, {100, 200, kW, kH}, true},
    {"free at the picture's edge: stays", {}, {700, 500, kW, kH}, LabelRoom::none(), {700, 500, kW, kH}, true},
    {"over another's top: up just clear of it", {{100, 280, kW, kH}}, {150, 200, kW, kH}, {}, {150, 180, kW, kH},
     true},
    {"up would leave the picture: down just clear", {{100, 50, kW, kH}}, {150, 100, kW, kH}, {}, {150, 150, kW, kH},
     true},
    {"along its line when that is the shortest way", {{100, 100, kW, 400}}, {380, 250, kW, kH}, {},
     {450, 250, kW, kH}, true},
    {"no room along its line: up or down, up first", {{100, 100, kW, 400}}, {380, 250, kW, kH},
     {0, 0, kAny, kAny}, {380, 0, kW, kH}, true},
    {"a second row: down one line", {{100, 200, kW, kH}}, {150, 200, kW, kH}, {0, 0, 0, kH}, {150, 300, kW, kH},
     true},
    {"kept on its side: never above its line", {{100, 200, kW, kH}}, {100, 200, kW, kH}, {0, 0, 0, kAny},
     {100, 300, kW, kH}, true},
    {"beside another on its line: a blank apart", {{100, 200, kW, kH}}, {420, 200, kW, kH}, {kAny, kAny, 0, 0},
     {450, 200, kW, kH}, true},
    {"a blank apart on its line: stays", {{100, 200, kW, kH}}, {460, 200, kW, kH}, LabelRoom::none(),
     {460, 200, kW, kH}, true},
    {"past the right edge: pulled inside though it has no room", {}, {900, 200, kW, kH}, LabelRoom::none(),
     {700, 200, kW, kH}, true},
    {"past the left edge and taken there: pulled inside, then up", {{320, 200, 100, kH}}, {-100, 200, kW, kH},
     {0, 0, kAny, kAny}, {0, 100, kW, kH}, true},
    {"pulled inside but taken there, no room beyond: where it was wanted", {{650, 200, 100, kH}},
     {900, 200, kW, kH}, {60, 60, 0, 0}, {900, 200, kW, kH}, false},
    {"no free place within its room: where it was wanted", {{100, 200, kW, kH}}, {150, 200, kW, kH},
     {20, 20, 20, 20}, {150, 200, kW, kH}, false},
    {"nowhere free: where it was wanted", {{0, 0, 1000, 600}}, {100, 200, kW, kH}, {}, {100, 200, kW, kH}, false},
};

class LabelPlacing : public ::testing::TestWithParam<Case> {};

TEST_P(LabelPlacing, TakesTheNearestFreePlaceWithinItsRoom) {
    LabelPlacer placer(kPicture, 50);  // labels on one line stay 50 apart
    for (const LabelArea& t : GetParam().taken) placer.take(t);
    const LabelPlacer::Placement got = placer.place(GetParam().wanted, GetParam().room);
    EXPECT_EQ(got.area, GetParam().expected);
    EXPECT_EQ(got.free, GetParam().free);
    EXPECT_EQ(placer.taken().back(), got.area);  // held, placed or not
}

INSTANTIATE_TEST_SUITE_P(Labels, LabelPlacing, ::testing::ValuesIn(kCases), molva::testing::CaseName());

TEST(LabelPlacer, AreasKeptClearTakeNoBlankBetween) {
    LabelPlacer placer(kPicture, 50);
    placer.keepClear({400, 0, 20, 600});  // a caption standing on the picture
    EXPECT_EQ(placer.place({100, 200, kW, kH}).area, (LabelArea{100, 200, kW, kH}));  // ends at it
    const auto moved = placer.place({300, 400, kW, kH}, {kAny, kAny, 0, 0});
    EXPECT_EQ(moved.area, (LabelArea{420, 400, kW, kH}));
}

// Labels along an axis of many stages, each a little wider than the stage spacing: every one is
// placed, on the first row or the second, none over another.
TEST(LabelPlacer, CrowdedNumbersTakeTwoRows) {
    LabelPlacer placer(kPicture, 5);
    std::vector<LabelArea> got;
    for (int i = 0; i < 40; ++i) got.push_back(placer.place({i * 24.0, 300, 30, 20}, {0, 0, 0, 20}).area);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(got[i].left, i * 24.0);
        EXPECT_EQ(got[i].top, i % 2 == 0 ? 300 : 320) << i;
    }
}

}  // namespace
