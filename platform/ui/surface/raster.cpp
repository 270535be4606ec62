/*
 * Turns lines, boxes, ellipses, arcs and pie sectors into solid pixels of a Canvas, with no
 * smoothing. Widths up to 1 go to thin routines that round the path to single pixels; greater
 * widths are worked out row by row as intervals of pixel centres. Rows are cut to the canvas
 * before the loops and columns are clipped by Canvas::span or by a check beside each write, so
 * figures may reach outside. Which pixels a figure covers depends on its own coordinates, not on
 * the canvas area, so a part drawn alone matches the same part of the whole. Rectangles exclude x1
 * and y1, while spans include both ends.
 */
#include "platform/ui/surface/raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace molva::ui::draw {

namespace {

using i64 = std::int64_t;
using i128 = __int128;

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Ties go towards positive infinity on both sides of zero: 2.5 gives 3 and -2.5 gives -2.
i64 roundHalfUp(double v) { return static_cast<i64>(std::floor(v + 0.5)); }

// floor(n / d) for d > 0.
i64 floorDiv(i128 n, i128 d) {
    // C++ division truncates towards zero, so a negative inexact quotient is lowered by one: -7 /
    // 2 gives -3 with remainder -1, and becomes -4.
    i128 q = n / d;
    if ((n % d != 0) && (n < 0)) --q;
    return static_cast<i64>(q);
}

// Rows of the canvas that a figure with these bounds can touch.
std::pair<i64, i64> rowRange(const Canvas& c, const PixelRect& bounds) {
    // The second value is exclusive. When the figure misses the canvas it is not above the first,
    // and the callers' loops do not run.
    return {std::max(c.area.y0, bounds.y0), std::min(c.area.y1, bounds.y1)};
}

// Pixel columns whose centres lie strictly inside the open interval (lo, hi).
void openSpan(Canvas& c, i64 y, double lo, double hi, std::uint32_t colour) {
    // Written as a negation so that a NaN bound is rejected too.
    if (!(hi > lo)) return;
    // Whole-number bounds are themselves left out: (2, 5) gives columns 3 and 4, and (2.5, 4.5)
    // gives 3 and 4 as well.
    const double first = std::floor(lo) + 1.0;
    const double last = std::ceil(hi) - 1.0;
    if (last < first) return;
    // Clamp in double first: the interval may reach far beyond any canvas.
    const double x0 = std::max(first, static_cast<double>(c.area.x0) - 1.0);
    // Both clamps stop one column outside the canvas, which keeps the conversion to integers in
    // range; Canvas::span trims that extra column.
    const double x1 = std::min(last, static_cast<double>(c.area.x1));
    if (x1 < x0) return;
    c.span(y, static_cast<i64>(x0), static_cast<i64>(x1), colour);
}

// A range of x on one row that starts empty and grows by hull. The first hull call replaces the
// inverted start values, which would otherwise be mixed into the result.
struct Interval {
    double lo = 1.0, hi = -1.0;  // empty when hi < lo
    bool empty() const { return hi < lo; }
    void hull(double a, double b) {
        if (empty()) {
            lo = a;
            hi = b;
        } else {
            lo = std::min(lo, a);
            hi = std::max(hi, b);
        }
    }
};

// Row y of the set of points closer than r to the segment p0-p1 (a capsule; convex, so the
// row is one interval, the hull of the rows of its two end discs and its band).
Interval capsuleRow(double y, double x0, double y0, double x1, double y1, double r) {
    // For the segment (0,0)-(4,0) with r = 1.5, row y = 1 gets a half-chord of sqrt(2.25 - 1) =
    // 1.118 from each disc. Together they give -1.118 to 5.118, and the band 0 to 4 adds nothing;
    // openSpan then writes columns -1 to 5.
    Interval out;
    auto disc = [&](double cx, double cy) {
        const double d = y - cy;
        if (std::abs(d) < r) {
            const double h = std::sqrt(r * r - d * d);
            out.hull(cx - h, cx + h);
        }
    };
    disc(x0, y0);
    disc(x1, y1);
    const double dx = x1 - x0, dy = y1 - y0;
    const double len2 = dx * dx + dy * dy;
    // Both ends coincide, so the disc is the whole shape and the divisions below must not be
    // reached.
    if (len2 <= 0) return out;
    const double len = std::sqrt(len2);
    const double t = y - y0;
    // Perpendicular distance below r: |(x - x0) dy - t dx| < r len.
    double lo = -HUGE_VAL, hi = HUGE_VAL;
    // On a horizontal segment the distance does not depend on x, so the row is either wholly
    // within the band or wholly outside it.
    if (dy == 0) {
        if (!(std::abs(t) * std::abs(dx) < r * len)) return out;
    } else {
        // The distance inequality solved for x. Dividing by a negative dy reverses the two limits,
        // hence the swap.
        double a = x0 + (t * dx - r * len) / dy;
        double b = x0 + (t * dx + r * len) / dy;
        if (a > b) std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
    }
    // Projection inside the segment: 0 <= (x - x0) dx + t dy <= len2.
    if (dx == 0) {
        // On a vertical segment the projection does not depend on x, so it accepts or rejects the
        // row as a whole.
        const double p = t * dy;
        if (p < 0 || p > len2) return out;
    } else {
        double a = x0 - t * dy / dx;
        double b = x0 + (len2 - t * dy) / dx;
        if (a > b) std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
    }
    // The two conditions may exclude each other on a row near an end; then only the discs count.
    if (lo <= hi) out.hull(lo, hi);
    return out;
}

void thickLine(Canvas& c, PixelPoint a, PixelPoint b, int width, std::uint32_t colour) {
    // An even width has no middle pixel, so the path moves half a pixel up and left. A horizontal
    // line at y = 10 with width 2 is centred on 9.5 and covers rows 9 and 10; with width 3 it
    // stays on 10 and covers 9 to 11.
    const double shift = (width % 2 == 0) ? -0.5 : 0.0;
    const double r = width / 2.0;
    const double x0 = static_cast<double>(a.x) + shift, y0 = static_cast<double>(a.y) + shift;
    const double x1 = static_cast<double>(b.x) + shift, y1 = static_cast<double>(b.y) + shift;
    const auto [rowFirst, rowEnd] = rowRange(c, lineBounds(a, b, width));
    for (i64 y = rowFirst; y < rowEnd; ++y) {
        const Interval row = capsuleRow(static_cast<double>(y), x0, y0, x1, y1, r);
        if (!row.empty()) openSpan(c, y, row.lo, row.hi, colour);
    }
}

void thinLine(Canvas& c, PixelPoint a, PixelPoint b, std::uint32_t colour) {
    i64 dx = b.x - a.x, dy = b.y - a.y;
    // Steps along the longer axis, one pixel per step, so the line has no gaps. Exact diagonals
    // take this branch.
    if (std::llabs(dx) >= std::llabs(dy)) {
        // Ordering the ends makes a line cover the same pixels whichever end is given first, since
        // ties in the rounding always fall the same way.
        if (a.x > b.x || (a.x == b.x && a.y > b.y)) std::swap(a, b);
        dx = b.x - a.x;
        dy = b.y - a.y;
        // The longer extent is zero, so both ends are the same pixel; this also keeps dx from
        // being a zero divisor below.
        if (dx == 0) {
            if (c.area.contains(a.x, a.y)) c.at(a.x, a.y) = colour;
            return;
        }
        // Columns whose pixel can fall in the canvas rows, with a margin; checked exactly below.
        i64 kFirst = 0, kLast = dx;
        // Inverts the line equation to find the steps that can reach the canvas rows, so a line
        // running far outside does not cost a step for each of its columns.
        if (dy != 0) {
            const long double slope = static_cast<long double>(dx) / static_cast<long double>(dy);
            long double k0 = (static_cast<long double>(c.area.y0 - a.y) - 1) * slope;
            long double k1 = (static_cast<long double>(c.area.y1 - a.y) + 1) * slope;
            if (k0 > k1) std::swap(k0, k1);
            kFirst = std::max<i64>(kFirst, static_cast<i64>(std::max<long double>(k0 - 2, -1)));
            kLast = std::min<i64>(kLast, static_cast<i64>(std::min<long double>(k1 + 2, static_cast<long double>(dx) + 1)));
        } else if (a.y < c.area.y0 || a.y >= c.area.y1) {
            return;
        }
        kFirst = std::max(kFirst, c.area.x0 - a.x);
        kLast = std::min(kLast, c.area.x1 - 1 - a.x);
        for (i64 k = kFirst; k <= kLast; ++k) {
            // Rounds k * dy / dx half up in integers, wide enough for the products. From (0,0) to
            // (4,2) the rows for k = 0 to 4 are 0, 1, 1, 2, 2.
            const i64 y = a.y + floorDiv(static_cast<i128>(2) * k * dy + dx, static_cast<i128>(2) * dx);
            if (y >= c.area.y0 && y < c.area.y1) c.at(a.x + k, y) = colour;
        }
    } else {
        // Here dy is strictly the longer extent, so after the swap it is positive and can divide.
        if (a.y > b.y) std::swap(a, b);
        dx = b.x - a.x;
        dy = b.y - a.y;
        const i64 kFirst = std::max<i64>(0, c.area.y0 - a.y);
        const i64 kLast = std::min<i64>(dy, c.area.y1 - 1 - a.y);
        for (i64 k = kFirst; k <= kLast; ++k) {
            const i64 x = a.x + floorDiv(static_cast<i128>(2) * k * dx + dy, static_cast<i128>(2) * dy);
            if (x >= c.area.x0 && x < c.area.x1) c.at(x, a.y + k) = colour;
        }
    }
}

double normalAngle(double a) {
    // fmod keeps the sign of its argument, so a negative remainder is moved up a turn: -π/2
    // becomes 3π/2.
    a = std::fmod(a, kTwoPi);
    if (a < 0) a += kTwoPi;
    return a;
}

// Parametric angle of a pixel centre seen from the ellipse's centre.
double pixelAngle(const Ellipse& e, double dx, double dy) {
    // Scaling by the semi-axes first gives the same kind of angle that ellipsePoint feeds to cos
    // and sin, so arc ends and pie lines agree on a stretched ellipse. dy is negated because rows
    // grow downwards while angles grow counter-clockwise.
    const double ax = e.rx > 0 ? dx / e.rx : dx;
    const double ay = e.ry > 0 ? -dy / e.ry : -dy;
    if (ax == 0 && ay == 0) return 0;
    return normalAngle(std::atan2(ay, ax));
}

// Angles an arc covers, held as a start and a counter-clockwise span so that an arc may cross
// angle 0. From 3π/2 to π/2 the span is -π + 2π = π: angle 0 lies π/2 past the start and is
// inside, angle π lies 3π/2 past it and is outside.
struct ArcRange {
    bool full = true;
    double start = 0, span = 0;

    explicit ArcRange(const Ellipse& e) {
        if (!e.arc) return;
        start = normalAngle(e.start);
        span = e.end - e.start;
        if (span < 0) span += kTwoPi;
        if (span == 0 || span >= kTwoPi) return;  // equal angles: the whole ellipse
        full = false;
    }
    bool contains(double angle) const {
        if (full) return true;
        double d = angle - start;
        if (d < 0) d += kTwoPi;
        // The small allowance keeps a pixel lying exactly on the end angle from being lost to
        // rounding.
        return d <= span + 1e-12;
    }
};

// Writes pixels x0..x1 of row y, those inside the arc's angle range only.
void arcSpan(Canvas& c, const Ellipse& e, const ArcRange& range, double cx, double cy, i64 y,
             i64 x0, i64 x1, std::uint32_t colour) {
    // A full ellipse needs no angle for each pixel and can be written as a run.
    if (range.full) {
        c.span(y, x0, x1, colour);
        return;
    }
    // The loop writes single pixels through at() instead of span, so row and columns have to be
    // clipped here.
    x0 = std::max(x0, c.area.x0);
    x1 = std::min(x1, c.area.x1 - 1);
    if (y < c.area.y0 || y >= c.area.y1) return;
    const double dy = static_cast<double>(y) - cy;
    for (i64 x = x0; x <= x1; ++x) {
        if (range.contains(pixelAngle(e, static_cast<double>(x) - cx, dy))) c.at(x, y) = colour;
    }
}

// Half-width of the ellipse (semi-axes a, b) on the line dy from its centre; negative outside.
double halfWidth(double a, double b, double dy) {
    // An ellipse without height exists only on its centre row, where it is a flat line of
    // half-width a.
    if (b <= 0) return dy == 0 ? a : -1.0;
    const double q = dy / b;
    if (std::abs(q) > 1) return -1.0;
    return a * std::sqrt(std::max(0.0, 1.0 - q * q));
}

// Draws each row's outline from its own rounded half-width out to just before that of the next row
// towards the centre, so neighbouring rows join without gaps. With both radii 3 the half-widths
// for rows 0 to 3 are 3, 3, 2, 0: row 2 gets column 2 on each side, and row 3 gets -1 to 1.
void thinEllipse(Canvas& c, const Ellipse& e, const ArcRange& range, std::uint32_t colour) {
    const double cx = static_cast<double>(e.centre.x), cy = static_cast<double>(e.centre.y);
    const i64 top = roundHalfUp(e.ry);  // rows -top..top around the centre
    auto X = [&](i64 dy) -> i64 {
        const double h = halfWidth(e.rx, e.ry, static_cast<double>(dy));
        // Rounding ry up can add a row just beyond the true ellipse; it counts as half-width 0 and
        // the top-row case widens it.
        return h < 0 ? 0 : roundHalfUp(h);
    };
    const i64 rowFirst = std::max(c.area.y0, e.centre.y - top);
    const i64 rowLast = std::min(c.area.y1 - 1, e.centre.y + top);
    for (i64 y = rowFirst; y <= rowLast; ++y) {
        const i64 dy = y - e.centre.y;
        const i64 ady = std::llabs(dy);
        i64 lo = 0, hi = 0;
        if (ady == top) {
            // The flat top (and bottom) runs across the ellipse to meet the row below it.
            const i64 m = (top == 0) ? X(0) : std::max(X(dy), X(ady - 1) - 1);
            arcSpan(c, e, range, cx, cy, y, e.centre.x - m, e.centre.x + m, colour);
            continue;
        }
        lo = X(dy);
        hi = (ady == 0) ? lo : std::max(lo, X(ady - 1) - 1);
        arcSpan(c, e, range, cx, cy, y, e.centre.x + lo, e.centre.x + hi, colour);
        arcSpan(c, e, range, cx, cy, y, e.centre.x - hi, e.centre.x - lo, colour);
    }
}

// Fills the ring between an ellipse enlarged by half the width and one reduced by it. With both
// radii 5 and width 3 the limits on the centre row are 3.5 and 6.5, so columns 4 to 6 are set on
// each side.
void thickEllipse(Canvas& c, const Ellipse& e, const ArcRange& range, int width, std::uint32_t colour) {
    const double shift = (width % 2 == 0) ? -0.5 : 0.0;
    const double r = width / 2.0;
    const double cx = static_cast<double>(e.centre.x) + shift;
    const double cy = static_cast<double>(e.centre.y) + shift;
    const double ao = e.rx + r, bo = e.ry + r;
    const double ai = e.rx - r, bi = e.ry - r;
    // When the pen reaches the centre on either axis there is no inner ellipse, and the figure
    // becomes solid.
    const bool hole = ai > 0 && bi > 0;
    const auto [rowFirst, rowEnd] = rowRange(c, ellipseBounds(e, width));
    for (i64 y = rowFirst; y < rowEnd; ++y) {
        const double dy = static_cast<double>(y) - cy;
        if (!(std::abs(dy) < bo)) continue;
        const double ho = ao * std::sqrt(std::max(0.0, 1.0 - (dy / bo) * (dy / bo)));
        if (!(ho > 0)) continue;
        // Stays negative on rows above, below or without the hole, which selects the single run
        // further down.
        double hi = -1;
        if (hole && std::abs(dy) < bi) hi = ai * std::sqrt(std::max(0.0, 1.0 - (dy / bi) * (dy / bi)));
        // Pixel centres with hi <= |x - cx| < ho.
        auto emit = [&](double lo, double hiOpen, bool leftSide) {
            // Right side: [cx + lo, cx + hiOpen); left side mirrored: (cx - hiOpen, cx - lo].
            i64 x0, x1;
            // The sides are mirrored, so the open and closed ends change places; each side
            // includes the inner limit and excludes the outer one.
            if (!leftSide) {
                x0 = static_cast<i64>(std::ceil(cx + lo));
                x1 = static_cast<i64>(std::ceil(cx + hiOpen)) - 1;
            } else {
                x0 = static_cast<i64>(std::floor(cx - hiOpen)) + 1;
                x1 = static_cast<i64>(std::floor(cx - lo));
            }
            if (x1 >= x0) arcSpan(c, e, range, cx, cy, y, x0, x1, colour);
        };
        if (hi < 0) {
            // One run across: (cx - ho, cx + ho).
            const i64 x0 = static_cast<i64>(std::floor(cx - ho)) + 1;
            const i64 x1 = static_cast<i64>(std::ceil(cx + ho)) - 1;
            if (x1 >= x0) arcSpan(c, e, range, cx, cy, y, x0, x1, colour);
        } else {
            emit(hi, ho, false);
            emit(hi, ho, true);
        }
    }
}

}  // namespace

// Rectangles that do not overlap would give inverted corners; they are returned as a default
// rectangle instead.
PixelRect PixelRect::intersected(const PixelRect& o) const {
    PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    if (r.empty()) return {};
    return r;
}

// An empty operand is skipped, since its coordinates would otherwise stretch the hull to a place
// where nothing was drawn.
PixelRect PixelRect::united(const PixelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

// Both ends are inclusive and everything outside the area is dropped. The fill runs on from the
// first pixel's address, so the pixels of a row must be adjacent in memory.
void Canvas::span(std::int64_t y, std::int64_t x0, std::int64_t x1, std::uint32_t colour) {
    if (y < area.y0 || y >= area.y1) return;
    x0 = std::max(x0, area.x0);
    x1 = std::min(x1, area.x1 - 1);
    if (x1 < x0) return;
    std::fill(&at(x0, y), &at(x0, y) + (x1 - x0 + 1), colour);
}

void Canvas::fill(std::uint32_t colour) {
    for (i64 y = area.y0; y < area.y1; ++y) span(y, area.x0, area.x1 - 1, colour);
}

void drawLine(Canvas& c, PixelPoint a, PixelPoint b, int width, std::uint32_t colour) {
    if (width <= 1)
        thinLine(c, a, b, colour);
    else
        thickLine(c, a, b, width, colour);
}

PixelRect lineBounds(PixelPoint a, PixelPoint b, int width) {
    // A margin of the full width is more than the pen's radius and the half-pixel shift need.
    // thickLine takes its rows from these bounds, so a tighter margin must still hold the whole
    // stroke.
    const i64 m = std::max(width, 1);
    return {std::min(a.x, b.x) - m, std::min(a.y, b.y) - m, std::max(a.x, b.x) + m + 1,
            std::max(a.y, b.y) + m + 1};
}

// Outer edge of the box's border, with the pen centred on the corner pixels. Corners 10 and 20
// with width 3 give 9 to 22 exclusive, so the sides cover 9 to 11 and 19 to 21; with width 2 they
// cover 9 to 10 and 19 to 20.
PixelRect boxOuter(PixelPoint a, PixelPoint b, int width) {
    const i64 w = std::max(width, 1);
    const i64 h = w / 2;
    const i64 left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const i64 top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    return {left - h, top - h, right - h + w, bottom - h + w};
}

void drawBox(Canvas& c, PixelPoint a, PixelPoint b, int width, std::uint32_t colour) {
    const i64 w = std::max(width, 1);
    const PixelRect outer = boxOuter(a, b, width);
    // Inner hole: inside the inner edges of the four sides.
    const PixelRect hole{outer.x0 + w, outer.y0 + w, outer.x1 - w, outer.y1 - w};
    const i64 rowFirst = std::max(c.area.y0, outer.y0), rowEnd = std::min(c.area.y1, outer.y1);
    for (i64 y = rowFirst; y < rowEnd; ++y) {
        // Rows of the top and bottom sides run right across; so does each row when the sides meet
        // and leave no hole.
        if (hole.empty() || y < hole.y0 || y >= hole.y1) {
            c.span(y, outer.x0, outer.x1 - 1, colour);
        } else {
            c.span(y, outer.x0, hole.x0 - 1, colour);
            c.span(y, hole.x1, outer.x1 - 1, colour);
        }
    }
}

void fillRect(Canvas& c, const PixelRect& r, std::uint32_t colour) {
    const i64 rowFirst = std::max(c.area.y0, r.y0), rowEnd = std::min(c.area.y1, r.y1);
    for (i64 y = rowFirst; y < rowEnd; ++y) c.span(y, r.x0, r.x1 - 1, colour);
}

PixelRect ellipseBounds(const Ellipse& e, int width) {
    // thickEllipse loops only over rows within these bounds, so the margin must exceed half the
    // width plus the shift for even widths.
    const double m = std::max(width, 1) + 2.0;
    const double rx = std::ceil(e.rx + m), ry = std::ceil(e.ry + m);
    return {e.centre.x - static_cast<i64>(rx), e.centre.y - static_cast<i64>(ry),
            e.centre.x + static_cast<i64>(rx) + 1, e.centre.y + static_cast<i64>(ry) + 1};
}

PixelPoint ellipsePoint(const Ellipse& e, double angle) {
    // The sine is subtracted because y grows downwards: at π/2 the point lies above the centre.
    return {e.centre.x + roundHalfUp(e.rx * std::cos(angle)),
            e.centre.y - roundHalfUp(e.ry * std::sin(angle))};
}

void drawEllipse(Canvas& c, const Ellipse& e, int width, std::uint32_t colour) {
    const ArcRange range(e);
    if (width <= 1)
        thinEllipse(c, e, range, colour);
    else
        thickEllipse(c, e, range, width, colour);
    // Pie lines run from the centre to the rounded arc end with the outline's width and colour,
    // and a full ellipse gets none.
    if (e.arc && e.pieStart) drawLine(c, e.centre, ellipsePoint(e, e.start), width, colour);
    if (e.arc && e.pieEnd) drawLine(c, e.centre, ellipsePoint(e, e.end), width, colour);
}

void fillEllipse(Canvas& c, const Ellipse& e, std::uint32_t colour) {
    if (!(e.rx > 0) || !(e.ry > 0)) return;
    const ArcRange range(e);
    const double cx = static_cast<double>(e.centre.x), cy = static_cast<double>(e.centre.y);
    // The allowance keeps a radius that should be whole, but was computed a hair below, from
    // losing its last row.
    const i64 rows = static_cast<i64>(std::floor(e.ry + 1e-9));
    const i64 rowFirst = std::max(c.area.y0, e.centre.y - rows);
    const i64 rowLast = std::min(c.area.y1 - 1, e.centre.y + rows);
    for (i64 y = rowFirst; y <= rowLast; ++y) {
        const double h = halfWidth(e.rx, e.ry, static_cast<double>(y - e.centre.y));
        if (h < 0) continue;
        // Rounding down where thinEllipse rounds to nearest keeps the fill from reaching past the
        // outline. For an arc the same angle test applies, so the filled part is the sector seen
        // from the centre.
        const i64 half = static_cast<i64>(std::floor(h + 1e-9));
        arcSpan(c, e, range, cx, cy, y, e.centre.x - half, e.centre.x + half, colour);
    }
}

}  // namespace molva::ui::draw
