// The banner's colour steps, random numbers, font size and step timing.
#include <gtest/gtest.h>

#include "screen_tools/lock/lock_banner.h"

namespace molva::screen_lock {
namespace {

// Pins the numbers behind the moving banner. A fresh BannerRandom starts the same sequence each
// time, so the restart values in the colour tests are known beforehand: 71 first, then 53.
// nextBannerColour takes the last increment and colour and returns the next pair, which the caller
// passes in again. Font size and step timing are checked as plain functions of width and clock
// time.
TEST(BannerRandom, EveryStartDrawsTheSameSequence) {
    BannerRandom a;
    const double expected[] = {0.7055475115776062, 0.5334240198135376, 0.5795186161994934, 0.289562463760376};
    for (double e : expected) EXPECT_DOUBLE_EQ(a.next(), e);
    BannerRandom b;
    EXPECT_EQ(randomPercent(b), 71);  // 70.55
    EXPECT_EQ(randomPercent(b), 53);  // 53.34
}

TEST(BannerColour, GrowsByTheIncrementPlusOneThousand) {
    BannerRandom r;
    // From the banner's green (0, 192, 0) = 49152.
    BannerColourStep s = nextBannerColour(0, 49152, r);
    EXPECT_EQ(s.increment, 350);
    EXPECT_EQ(s.colour, 49152 + 350 + 1000);
    // The increment itself grows by 350 a step, so the colour moves faster each time until the
    // increment restarts.
    s = nextBannerColour(s.increment, s.colour, r);
    EXPECT_EQ(s.increment, 700);
    EXPECT_EQ(s.colour, 50502 + 700 + 1000);
}

TEST(BannerColour, IncrementAndColourRestartAtRandomNumbers) {
    struct Case {
        std::int64_t increment, colour, newIncrement, newColour;
    } cases[] = {
        {9650, 100000, 10000, 100000 + 10000 + 1000},         // 10000 is not beyond the limit
        {9651, 100000, 71, 100000 + 71 + 1000},               // beyond: random 71
        {0, 16773860 - 1, 350, 16773860 - 1 + 350 + 1000},    // c + 1000 = 16775209
        {0, 16773860, 350, 71 + 1000},                        // c + 1000 = 16775210: random 71
    };
    for (const Case& c : cases) {
        // A new generator for each case, so that the first draw is 71.
        BannerRandom r;
        const BannerColourStep s = nextBannerColour(c.increment, c.colour, r);
        EXPECT_EQ(s.increment, c.newIncrement) << c.increment << " " << c.colour;
        EXPECT_EQ(s.colour, c.newColour) << c.increment << " " << c.colour;
    }
    // Both restart in one step: two numbers drawn in turn.
    BannerRandom r;
    // 9700 + 350 is beyond 10000, so the increment draws first and gets 71; 16775000 + 71 + 1000
    // is beyond the colour limit, so the colour gets the second number, 53.
    const BannerColourStep s = nextBannerColour(9700, 16775000, r);
    EXPECT_EQ(s.increment, 71);
    EXPECT_EQ(s.colour, 53 + 1000);
}

TEST(BannerFontSize, FollowsTheScreenWidth) {
    struct Case {
        double width;
        int size;
    } cases[] = {{300 + 450 * 20, 20}, {300 + 450 * 20 - 1, 19}, {15360, 33}, {28800, 63}, {1920 * 15 + 0.5, 63}};
    for (const Case& c : cases) EXPECT_EQ(bannerFontSize(c.width), c.size) << c.width;
}

TEST(BannerStep, DueMoreThanASecondAfterTheRoundedLastStep) {
    struct Case {
        double now, last;
        // Exactly one second is not enough. A clock slightly behind the last step, by 0.4 here, is
        // not due, but one far behind is, as after midnight.
        bool due;
    } cases[] = {
        {0.5, 0, false},     {1.0, 0, false},     {1.01, 0, true},  {36000.4, 0, true},
        {36001.0, 36000, false}, {36001.2, 36000, true}, {35999.6, 36000, false},
        {3.0, 86399, true},  // past midnight
    };
    for (const Case& c : cases) EXPECT_EQ(bannerStepDue(c.now, c.last), c.due) << c.now << " " << c.last;
    // Halves go to the even second. Rounding up, as 100.6 to 101, is how the last step can lie
    // ahead of the clock.
    EXPECT_EQ(stepTime(100.5), 100);
    EXPECT_EQ(stepTime(101.5), 102);
    EXPECT_EQ(stepTime(100.6), 101);
}

}  // namespace
}  // namespace molva::screen_lock
