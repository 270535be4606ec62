#include "screen_tools/pen/pen_geometry.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "platform/text/numbers.h"

namespace molva::screen_pen {

namespace {
// The value of pi the heads have always been drawn with.
constexpr double kPi = 3.14159265358979;
constexpr double kBarbAngle = 25.0;  // degrees either side of the shaft
}  // namespace

std::int32_t wholeTwip(double twips) { return text::toInt32(twips); }

std::array<Segment, 2> arrowHead(std::int32_t x0, std::int32_t y0, double x, double y, HeadAt at) {
    const double dx = x - x0;
    const double dy = y - y0;
    const double a = dx != 0 ? std::atan(std::abs(dy / dx)) * 180.0 / kPi : 90.0;
    const double length = std::sqrt(dy * dy + dx * dx);
    // Quadrant of the release position seen from the press point; equality counts with the
    // greater side. The barbs lean back towards the other end of the shaft.
    const double sx = x >= x0 ? 1.0 : -1.0;
    const double sy = y >= y0 ? 1.0 : -1.0;
    std::array<Segment, 2> barbs;
    const double angles[2] = {a - kBarbAngle, a + kBarbAngle};
    for (int i = 0; i < 2; ++i) {
        const double b = angles[i] * kPi / 180.0;
        const double px = wholeTwip(length / 4.0 * std::cos(b));
        const double py = wholeTwip(length / 4.0 * std::sin(b));
        if (at == HeadAt::Release)
            barbs[static_cast<std::size_t>(i)] = {{x - sx * px, y - sy * py}, {x, y}};
        else
            barbs[static_cast<std::size_t>(i)] = {{x0 + sx * px, y0 + sy * py},
                                                  {static_cast<double>(x0), static_cast<double>(y0)}};
    }
    return barbs;
}

EllipseArgs ellipseFor(std::int32_t x0, std::int32_t y0, double u, double v) {
    const double across = u - x0 + 0.01;
    if (across == 0) throw std::domain_error("ellipse aspect divides by zero");
    return {std::abs(u - x0), (v - y0 + 0.01) / across};
}

bool insideHoverZone(float px, float py, int left, int top, int width, int height) {
    const float l = static_cast<float>(left);
    const float t = static_cast<float>(top);
    return l - 100.0f < px && px < l + static_cast<float>(width) + 100.0f && t - 100.0f < py &&
           py < t + static_cast<float>(height) + 100.0f;
}

int penWidthFromText(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > 32767)
        throw std::invalid_argument("pen width is no whole number of pixels");
    return value;
}

}  // namespace molva::screen_pen
