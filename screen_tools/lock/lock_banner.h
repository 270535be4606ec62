#pragma once
// The walking welcome banner of the locked screen: its colour steps, the random numbers that
// restart them, its font size and when the next step is due. No window here.
#include <cstdint>

namespace molva::screen_lock {

// A pseudo-random sequence that is never reseeded: every start of the program draws the same
// numbers (0.7055475, 0.5334240, 0.5795186, ...). A 24-bit linear congruential generator.
class BannerRandom {
public:
    // The next number in [0, 1).
    double next();

private:
    std::uint32_t state_ = 0x50000;
};

// A random whole number 0 to 100: the next fraction times 100, halves to even.
int randomPercent(BannerRandom& random);

struct BannerColourStep {
    std::int64_t increment = 0;  // the new colour increment
    std::int64_t colour = 0;     // the banner's new text colour (red + 256 green + 65536 blue)
};

// One step: the increment grows by 350 (a random 0 to 100 once it passes 10000); the colour
// grows by the increment, restarts at a random 0 to 100 where it would come within 1000 of
// 16775210, and is set 1000 above that.
BannerColourStep nextBannerColour(std::int64_t increment, std::int64_t textColour, BannerRandom& random);

// Point size of the banner for a screen this many twips wide: (width - 300) / 450, the width
// rounded to a whole number and the remainder dropped.
int bannerFontSize(double screenWidthTwips);

// Whether a banner step is due at this time of day (seconds after midnight): more than a second
// after the last step's rounded time, or when the clock has passed midnight since.
bool bannerStepDue(double now, double lastStep);

// The rounded time a step records (halves to even).
double stepTime(double now);

}  // namespace molva::screen_lock
