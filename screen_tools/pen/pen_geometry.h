#pragma once
// The arithmetic of the screen pen's tools, apart from any window: arrow heads, the ellipse a
// drag describes, the preview colour, the hover zone around the palette and the pen width.
// Positions are twips; the press point is held in whole twips, pointer positions are not.
#include <array>
#include <cstdint>
#include <string_view>

namespace molva::screen_pen {

// A pointer position rounded to a whole twip, halves to the even neighbour (RangeError beyond
// a 32-bit whole number).
std::int32_t wholeTwip(double twips);

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};
struct Segment {
    Point from;  // the barb's free end
    Point to;    // the arrow's point
    bool operator==(const Segment&) const = default;
};

enum class HeadAt { Release, Press };

// The two barbs of an arrow head, for the shaft from the press point (x0, y0) to the release
// position (x, y): a quarter of the shaft long, 25 degrees either side of it (first a - 25,
// then a + 25), pointing back along the shaft; their offsets are rounded to whole twips.
// A shaft of no length gives barbs of no length. RangeError when an offset leaves 32 bits.
std::array<Segment, 2> arrowHead(std::int32_t x0, std::int32_t y0, double x, double y, HeadAt at);

// The ellipse of a drag to (u, v) from the press point: the surface's circle centred on the
// press point, radius |u - x0| and aspect (v - y0 + 0.01) / (u - x0 + 0.01). std::domain_error
// when that divisor is zero.
struct EllipseArgs {
    double radius = 0;
    double aspect = 1;
};
EllipseArgs ellipseFor(std::int32_t x0, std::int32_t y0, double u, double v);

// The colour a preview is drawn in: every bit of red, green and blue inverted, so that on
// white an XOR preview shows in the drawing colour (&HBBGGRR in, &HBBGGRR out).
constexpr std::uint32_t previewColour(std::uint32_t colour) { return (colour ^ 0xFFFFFFu) & 0xFFFFFFu; }

// The palette comes up while the pointer moves with no button, the middle button or both main
// buttons down; a left or a right button alone is a stroke.
constexpr bool hoverRuleApplies(int buttons) { return buttons != 1 && buttons != 2; }

// True when the screen position (px, py) lies strictly inside the palette's outer rectangle
// widened by 100 twips on every side (sums in single precision).
bool insideHoverZone(float px, float py, int left, int top, int width, int height);

// The width list's text as a pen width in pixels: a whole number 1 to 32767
// (std::invalid_argument otherwise).
int penWidthFromText(std::string_view text);

}  // namespace molva::screen_pen
