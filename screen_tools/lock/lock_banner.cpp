/*
 * Computes the banner's steps from values passed in; only the random generator keeps state between
 * calls.
 */
#include "screen_tools/lock/lock_banner.h"

#include <cmath>

#include "platform/text/numbers.h"

namespace molva::screen_lock {

double BannerRandom::next() {
    // Unsigned wrap-around does no harm, since the mask keeps just the low 24 bits.
    state_ = (state_ * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
    return state_ / 16777216.0;
}

int randomPercent(BannerRandom& random) { return text::toInt32(random.next() * 100.0); }

BannerColourStep nextBannerColour(std::int64_t increment, std::int64_t textColour, BannerRandom& random) {
    BannerColourStep s;
    s.increment = increment + 350;
    if (s.increment > 10000) s.increment = randomPercent(random);
    std::int64_t c = textColour + s.increment;
    // Tested before the 1000 is added, so a restart gives a colour of 1000 to 1100.
    if (c + 1000 >= 16775210) c = randomPercent(random);
    s.colour = c + 1000;
    return s;
}

int bannerFontSize(double screenWidthTwips) { return text::toInt32(screenWidthTwips - 300) / 450; }

// With the last step at 86390 and now at 5, 43205 < 86390 makes a step due.
bool bannerStepDue(double now, double lastStep) {
    // Half a day backwards can only be the clock passing midnight: the banner walks on.
    return now > lastStep + 1 || now + 43200 < lastStep;
}

double stepTime(double now) { return text::roundHalfEven(now); }

}  // namespace molva::screen_lock
