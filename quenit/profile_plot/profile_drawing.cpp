/*
 * Draws the tendon profiles and the segment marks on a picture box. Both public routines first fit
 * the extents to the picture through fitTo, so profiles and marks share one scale and origin as
 * long as they get the same extents and picture size. x0 already accounts for X min, while Y
 * values have yMin subtracted here before scaling. Bad table entries drop a segment or a tendon,
 * but a bad length stops the marks and is reported.
 */
#include "quenit/profile_plot/profile_drawing.h"

#include <cmath>
#include <exception>
#include <optional>

namespace molva::quenit::plot {

namespace {

struct Point {
    double x = 0, y = 0;
};

// Gives no point unless both cells read as numbers, so a half-read coordinate pair is never drawn.
std::optional<Point> point(const CellText& cell, int tendon, int xColumn, int yColumn) {
    const auto x = cellNumber(cell(tendon, xColumn));
    const auto y = cellNumber(cell(tendon, yColumn));
    if (!x || !y) return std::nullopt;
    return Point{*x, *y};
}

// One segment from P to Q; a radius that is no number draws the segment straight. A piece
// that cannot be drawn (off any drawable range, no circle through both points) is passed over.
void drawSegment(ui::PictureBox& pic, const ProfileTransform& t, Point p, Point q, std::optional<double> r,
                 ui::draw::OleColour colour) {
    try {
        if (!r || *r == 0) {
            const auto x1 = nearest(p.x / t.scale), y1 = nearest((p.y - t.yMin) / t.scale);
            const auto x2 = nearest(q.x / t.scale), y2 = nearest((q.y - t.yMin) / t.scale);
            // An offset that does not fit 32 bits leaves out the whole line.
            if (!x1 || !y1 || !x2 || !y2) return;
            pic.Line(t.x0 + *x1, t.y0 + *y1, t.x0 + *x2, t.y0 + *y2, colour);
            return;
        }
        // The arc is found in table units and scaled afterwards; one scale serves both axes, so
        // its angles hold unchanged on the picture.
        const std::optional<Arc> arc = arcThrough(p.x, p.y, q.x, q.y, *r);
        if (!arc) return;
        ui::draw::CircleOptions o;
        o.colour = colour;
        o.start = arc->start;
        o.end = arc->end;
        pic.Circle(t.x0 + arc->cx / t.scale, t.y0 + (arc->cy - t.yMin) / t.scale, arc->radius / t.scale, o);
    } catch (const std::exception&) {
        // A figure beyond the picture's drawable range is left out.
    }
}

std::optional<ProfileTransform> fitTo(const ui::PictureBox& pic, const std::array<std::string, 4>& extents) {
    const auto b = pic.bounds();
    return fitProfiles(extents, static_cast<float>(b.width), static_cast<float>(b.height));
}

}  // namespace

bool DrawTendonProfiles(ui::PictureBox& pic, const CellText& cell, const std::array<std::string, 4>& extentTexts) {
    const std::optional<ProfileTransform> t = fitTo(pic, extentTexts);
    if (!t) return false;

    pic.setDrawWidth(2);
    for (int tendon = 1; tendon <= kTendons; ++tendon) {
        // A zero count ends the whole loop, whereas an unreadable or zero segment number in column
        // 2 skips this tendon only.
        if (endsDefinedTendons(cell(tendon, 1))) break;
        const std::optional<double> n = cellNumber(cell(tendon, 2));
        if (!n) continue;
        const std::optional<std::int32_t> whole = nearest(*n);
        if (!whole || *whole < 1) continue;
        const ui::draw::OleColour colour = kTendonColours[static_cast<std::size_t>(tendon - 1)];
        // The number is cut, not rounded: 2.7 gives 2 segments, while 0.6 passes the check above
        // as 1 and is lifted from 0 to 1 here. The limit of 50 keeps the last radius column at 3 *
        // 50 + 4 = 154, the end of the table.
        const int last = std::min(kMaxSegments, std::max(1, static_cast<int>(std::min(std::trunc(*n), 1e6))));
        for (int k = 1; k <= last; ++k) {
            // Segment 1 runs from columns 3, 4 to 5, 6 with its radius in 7; segment 2 starts at
            // 5, 6 and ends at 8, 9 with its radius in 10. Each later start is the previous end.
            const std::optional<Point> p = k == 1 ? point(cell, tendon, 3, 4) : point(cell, tendon, 3 * k - 1, 3 * k);
            const std::optional<Point> q = point(cell, tendon, 3 * k + 2, 3 * k + 3);
            // An unreadable point drops the segments that meet at it; the others are still drawn.
            if (!p || !q) continue;
            drawSegment(pic, *t, *p, *q, cellNumber(cell(tendon, 3 * k + 4)), colour);
        }
    }
    pic.setDrawWidth(1);
    return true;
}

// GCC 12 takes a std::string built or inserted into here, inlined, for an overlapping copy (a
// known false positive of -Wrestrict at -O3): silenced for this function alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
MarksOutcome DrawSegmentMarks(ui::PictureBox& pic, const std::array<std::string, 4>& extentTexts,
                              const LengthText& length) {
    MarksOutcome out;
    const std::optional<ProfileTransform> t = fitTo(pic, extentTexts);
    if (!t) {
        out.kind = MarksOutcome::Kind::Refused;
        out.message = kMarksRefusal;
        return out;
    }
    // fitTo has read the four boxes as numbers.
    const double xMin = *cellNumber(extentTexts[0]);
    const double xMax = *cellNumber(extentTexts[1]);
    const double yMin = *cellNumber(extentTexts[2]);
    const double yMax = *cellNumber(extentTexts[3]);
    const std::optional<std::int32_t> band = nearest((yMax - yMin) / t->scale);
    const double yb = t->y0 + band.value_or(0);

    double p = 0;  // running start of segment i + 1, from X = 0
    for (int i = 0; i < kSegmentBoxes; ++i) {
        const auto badLength = [&] {
            out.kind = MarksOutcome::Kind::BadLength;
            out.box = i;
            out.message = "第 " + std::to_string(i + 1) + " 列或其他数据格式错误!";
            return out;
        };
        // The mark comes before the segment's own length is read. With X from 0 to 10 and lengths
        // of 4, marks 1, 2 and 3 stand at 0, 4 and 8, then 12 ends the loop.
        if (xMin <= p && p <= xMax) {
            const std::optional<std::int32_t> at = nearest(p / t->scale);
            if (!at) return badLength();
            const double x = t->x0 + *at;
            try {
                const std::string number = " " + std::to_string(i + 1);
                pic.Line(x, t->y0 - 120, x, yb + 120);
                pic.setCurrentX(x - 40);
                pic.setCurrentY(t->y0 - 300);
                pic.Print(number);
                pic.setCurrentX(x - 40);
                pic.setCurrentY(yb + 120);
                pic.Print(number);
            } catch (const std::exception&) {
                // A failed drawing call is reported against the current box too.
                return badLength();
            }
        }
        const std::optional<double> v = cellNumber(length(i));
        if (!v) return badLength();
        p += *v;
        if (p > xMax) break;
    }
    return out;
}
#pragma GCC diagnostic pop

}  // namespace molva::quenit::plot
