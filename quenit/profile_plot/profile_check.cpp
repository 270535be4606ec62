/*
 * Checks the tendon table and the segment lengths, and works out the numbers for drawing the
 * tendon profiles. checkProfiles walks the tendons up to the end marker, gathers their common
 * extents and then compares the summed lengths with the largest X. fitProfiles turns four extent
 * texts and a drawing size into one scale and origin, while arcThrough finds the centre and angles
 * of a circular segment. The remaining functions serve scrolling and zooming. No state is kept
 * between calls, and unusable input comes back as an empty optional or as an outcome with a
 * message.
 */
#include "quenit/profile_plot/profile_check.h"

#include <cmath>

#include "platform/text/errors.h"
#include "platform/text/numbers.h"

namespace molva::quenit::plot {

namespace {

constexpr double kPi = 3.14159265358979;

std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// X(k), Y(k) of point k (0 the start point).
int xColumn(int k) { return k == 0 ? 3 : 2 + 3 * k; }
// The start point needs its own case, as the formula would give column 3 for k = 0. Point 1 has X
// and Y in columns 5 and 6, point 2 in 8 and 9.
int yColumn(int k) { return k == 0 ? 4 : 3 + 3 * k; }

// The first point replaces the extents; otherwise their initial zeros would count as a point.
void widen(Extents& e, bool first, double x, double y) {
    if (first) {
        e = {x, x, y, y};
        return;
    }
    if (x < e.xMin) e.xMin = x;
    if (x > e.xMax) e.xMax = x;
    if (y < e.yMin) e.yMin = y;
    if (y > e.yMax) e.yMax = y;
}

// Brings a finite angle into the range from 0 up to, but not including, 2π. Without the tolerance,
// -1e-12 would wrap to almost a full turn.
double normalAngle(double a) {
    // The constant π and the library's differ in the last digits: a hair below 0 is 0.
    if (a < 0 && a > -1e-9) return 0;
    while (a < 0) a += 2 * kPi;
    while (a >= 2 * kPi) a -= 2 * kPi;
    return a;
}

}  // namespace

// Compares text, not value: " 0 " ends the list, while "0.0" or an empty cell does not.
bool endsDefinedTendons(std::string_view count) { return trimmed(count) == "0"; }

std::optional<std::int32_t> nearest(double v) {
    try {
        return text::toInt32(v);
    } catch (const text::TextError&) {
        return std::nullopt;
    }
}

std::optional<double> cellNumber(std::string_view text) {
    const std::optional<double> v = text::tryParseNumber(text);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

std::string mask3(double value) { return text::formatMask(value, "0.000"); }

// Stops at the first fault and marks its cells. The extents are handed out only once all tendons
// have passed.
CheckOutcome checkProfiles(const CellText& cell, const LengthText& length) {
    CheckOutcome out;
    Extents e;
    bool anyTendon = false;

    auto fail = [&](int tendon, std::vector<int> columns, std::string message) {
        for (int c : columns) out.markedCells.emplace_back(tendon, c);
        out.message = std::move(message);
        return out;
    };

    for (int t = 1; t <= kTendons; ++t) {
        if (endsDefinedTendons(cell(t, 1))) break;
        const std::optional<double> x0 = cellNumber(cell(t, 3));
        const std::optional<double> y0 = cellNumber(cell(t, 4));
        if (!x0 || !y0 || *x0 < 0 || *y0 < 0) return fail(t, {3, 4}, "第 4 或 5 列数据格式错误!");
        widen(e, !anyTendon, *x0, *y0);
        anyTendon = true;

        // The table holds 50 segments; a count it cannot hold, or no number, stops here.
        const std::optional<double> n = cellNumber(cell(t, 2));
        // The fraction is dropped before the comparison, so 50.9 counts as 50 and 51 is refused. A
        // count below 1 leaves the start point alone.
        if (!n || std::trunc(*n) > kMaxSegments) return fail(t, {2}, "第 3 列数据格式错误!");
        const int m = std::trunc(*n) < 1 ? 0 : static_cast<int>(std::trunc(*n));

        double previousX = *x0;
        for (int k = 1; k <= m; ++k) {
            const auto segmentFailure = [&] {
                return fail(t, {xColumn(k), yColumn(k)},
                            "第 " + std::to_string(3 + 3 * k) + "或" + std::to_string(4 + 3 * k) +
                                " 列或其他数据格式错误!");
            };
            const std::optional<double> x = cellNumber(cell(t, xColumn(k)));
            // X may stay equal but not fall; arcThrough has a case for the vertical chord this
            // allows.
            if (!x || *x < previousX) return segmentFailure();
            const std::optional<double> y = cellNumber(cell(t, yColumn(k)));
            if (!y) return segmentFailure();
            widen(e, false, *x, *y);
            if (*y < 0) return segmentFailure();
            previousX = *x;
        }
    }
    // With no tendon defined the extents stay 0.
    out.extents = e;

    double total = 0;
    for (int i = 0; i < kSegmentBoxes; ++i) {
        // Each box must hold a number, even one past the tendon's end, unlike in buildSections,
        // which stops checking there.
        const std::optional<double> v = cellNumber(length(i));
        if (!v) {
            if (!anyTendon) {
                out.message = "数据格式错误或显示区域<1120pix!";
            } else {
                out.markedLengthBox = i;
                out.message = "第 " + std::to_string(i + 1) + " 段分段长度数据格式错误!";
            }
            return out;
        }
        total += *v;
    }
    if (!std::isfinite(total) || total < e.xMax) {
        out.message = "分段总长度(" + (std::isfinite(total) ? mask3(total) : std::string("?")) +
                      "m)小于x坐标最大值(" + mask3(e.xMax) + "m)，请重置分段长度！";
        return out;
    }
    out.passed = true;
    return out;
}

// The texts come in the order xMin, xMax, yMin, yMax. The larger of the two scales is used for
// both axes, so the profile fits without distortion, and the spare room on the other axis is
// halved. For X 0..50, Y 0..2 and 11000 by 5120, sx = 0.005 wins, x0 is 500 and y0 is 1800 + 620 =
// 2420.
std::optional<ProfileTransform> fitProfiles(const std::array<std::string, 4>& extentTexts, double width,
                                            double height) {
    std::array<double, 4> v{};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::optional<double> n = cellNumber(extentTexts[i]);
        if (!n) return std::nullopt;
        v[i] = *n;
    }
    const double xMin = v[0], xMax = v[1], yMin = v[2], yMax = v[3];
    // Written as conditions that must hold, so a flat profile or a size that leaves no room inside
    // the margins gives no transform, and neither divisor below can be zero.
    if (!(xMax - xMin > 0 && yMax - yMin > 0 && width > 1000 && height > 1120)) return std::nullopt;

    const double sx = (xMax - xMin) / (width - 500 - 500);
    const double sy = (yMax - yMin) / (height - 620 - 500);
    ProfileTransform t;
    t.yMin = yMin;
    if (sy > sx) {
        t.scale = sy;
        const auto centre = nearest(((width - 1000) - (xMax - xMin) / t.scale) / 2);
        if (!centre) return std::nullopt;
        t.x0 = *centre + 500 - xMin / t.scale;
        t.y0 = 620;
    } else {
        t.scale = sx;
        t.x0 = 500 - xMin / t.scale;
        const auto centre = nearest(((height - 1120) - (yMax - yMin) / t.scale) / 2);
        if (!centre) return std::nullopt;
        t.y0 = *centre + 620;
    }
    if (!std::isfinite(t.x0) || !std::isfinite(t.scale)) return std::nullopt;
    return t;
}

// Gives nothing for coinciding points, a zero radius or a radius shorter than half the chord.
std::optional<Arc> arcThrough(double x1, double y1, double x2, double y2, double r) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double chord = std::sqrt(dx * dx + dy * dy);
    if (!(chord > 0) || !std::isfinite(chord) || r == 0 || !std::isfinite(r)) return std::nullopt;
    const double half = chord / 2;
    double h2 = r * r - half * half;
    // |r| exactly half the chord may come out a hair below zero.
    if (h2 < 0 && h2 > -1e-12 * r * r) h2 = 0;
    if (h2 < 0) return std::nullopt;
    const double h = std::sqrt(h2);
    // The chord's angle; a vertical chord (which the atan of the slope cannot give) points
    // straight along Y.
    const double a = dx != 0 ? std::atan(dy / dx) : (dy > 0 ? kPi / 2 : -kPi / 2);
    // atan2 also copes with h = 0, the half circle, where b is π/2.
    const double b = std::atan2(half, h);
    const double xm = (x1 + x2) / 2;
    const double ym = (y1 + y2) / 2;
    Arc arc;
    arc.radius = std::abs(r);
    // Angles run clockwise from +X with Y upwards. For (0,0), (8,0) and r = 5, h is 3, the centre
    // (4, 3), start 0.644 and end 2.498. Here start belongs to the second point; for a negative r
    // it belongs to the first. After wrapping, start can be greater than end.
    if (r > 0) {
        arc.cx = xm - h * std::sin(a);
        arc.cy = ym + h * std::cos(a);
        arc.start = normalAngle(kPi / 2 - a - b);
        arc.end = normalAngle(kPi / 2 - a + b);
    } else {
        arc.cx = xm + h * std::sin(a);
        arc.cy = ym - h * std::cos(a);
        arc.start = normalAngle(kPi * 3 / 2 - a - b);
        arc.end = normalAngle(kPi * 3 / 2 - a + b);
    }
    return arc;
}

std::optional<double> panOffset(double frame, double picture, int value, int min, int max) {
    const auto range = static_cast<std::int16_t>(max - min);
    // Equal limits would divide by zero below.
    if (range == 0) return std::nullopt;
    return static_cast<double>(static_cast<float>(frame - picture) * static_cast<float>(value) /
                               static_cast<float>(range));
}

std::optional<int> zoomPageStep(double frame, double picture, int min, int max) {
    // A frame of 1000 on a picture of 3000 with limits 0 and 100 gives 49.98 before conversion.
    // Results outside 1..32767 are refused.
    const double step = frame / (picture - frame + 1) * (max - min);
    const std::optional<std::int32_t> n = nearest(step);
    if (!n || *n > 32767 || *n < 1) return std::nullopt;
    return *n;
}

}  // namespace molva::quenit::plot
