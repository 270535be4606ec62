/*
 * Fits the calculated tendon into a picture box and draws it piece by piece. One pass over the
 * sections finds their extent, from which a scale (data units per picture unit) and two offsets
 * are derived. Two small lambdas then map data to picture coordinates for the lines and arcs.
 * Failure travels as an empty optional or a caught exception, so a bad piece costs that piece and
 * not the plot.
 */
#include "quenit/calculation_window/result_plot.h"

#include <cmath>
#include <exception>
#include <optional>

#include "quenit/profile_plot/profile_check.h"

namespace molva::quenit {

namespace {

// A quotient that the picture can use: a zero divisor or an overflow fails the step.
std::optional<double> quotient(double a, double b) {
    if (b == 0) return std::nullopt;
    const double q = a / b;
    // Stops NaN as well, whichever operand brought it in.
    if (!std::isfinite(q)) return std::nullopt;
    return q;
}

}  // namespace

void DrawResultPlot(ui::PictureBox& pic, const std::vector<Section>& sections, int tendonNumber) {
    try {
        pic.Cls();
    } catch (const std::exception&) {
    }
    // Tested after the clearing, so an empty list leaves a blank picture; sections[0] below needs
    // at least one entry.
    if (sections.empty()) return;

    double xMin = sections[0].x, xMax = sections[0].x, yMin = sections[0].y, yMax = sections[0].y;
    for (std::size_t i = 1; i < sections.size(); ++i) {
        if (sections[i].x < xMin) xMin = sections[i].x;
        if (sections[i].x > xMax) xMax = sections[i].x;
        if (sections[i].y < yMin) yMin = sections[i].y;
        if (sections[i].y > yMax) yMax = sections[i].y;
    }

    // Each step that fails keeps the value it would have set (0 when never set).
    const double w = pic.scaleWidth();
    const double h = pic.scaleHeight();
    double scale = 0, xOffset = 0, yOffset = 0;
    const double sx = quotient(xMax - xMin, w - 400).value_or(0);
    const double sy = quotient(yMax - yMin, h - 420).value_or(0);
    // Width is tried first, with margins of 200 at the sides and 420 in height. For w = 2400, h =
    // 1420, x 0..1000 and y 0..100, sx is 0.5 and sy 0.1: xOffset becomes 200 and yOffset (1000 -
    // 200) / 2 + 220 = 620.
    scale = sx;
    if (auto q = quotient(xMin, scale)) xOffset = 200 - *q;
    if (auto q = quotient(yMax - yMin, scale)) {
        if (auto n = plot::nearest(((h - 420) - *q) / 2)) yOffset = *n + 220;
    }
    // Height needs the coarser scale: the drawing now fills the height and is centred across the
    // width instead.
    if (sy > sx) {
        scale = sy;
        const auto width = quotient(xMax - xMin, scale);
        const auto left = quotient(xMin, scale);
        if (width && left) {
            if (auto n = plot::nearest(((w - 400) - *width) / 2 - *left)) xOffset = *n + 200;
        }
        yOffset = 220;
    }

    try {
        pic.setDrawWidth(2);
    } catch (const std::exception&) {
    }
    if (tendonNumber >= 1 && tendonNumber <= plot::kTendons)
        pic.setForeColor(plot::kTendonColours[static_cast<std::size_t>(tendonNumber - 1)]);

    const auto screenX = [&](double x) -> std::optional<double> {
        const auto q = quotient(x, scale);
        if (!q) return std::nullopt;
        return xOffset + *q;
    };
    const auto screenY = [&](double y) -> std::optional<double> {
        const auto q = quotient(y - yMin, scale);
        if (!q) return std::nullopt;
        return yOffset + *q;
    };
    for (std::size_t i = 1; i < sections.size(); ++i) {
        const Section& a = sections[i - 1];
        const Section& b = sections[i];
        try {
            // The radius stored with the later section describes the piece leading up to it.
            if (b.radius == 0) {
                const auto x1 = screenX(a.x), y1 = screenY(a.y), x2 = screenX(b.x), y2 = screenY(b.y);
                if (!x1 || !y1 || !x2 || !y2) continue;
                const auto px1 = plot::nearest(*x1), py1 = plot::nearest(*y1);
                const auto px2 = plot::nearest(*x2), py2 = plot::nearest(*y2);
                if (!px1 || !py1 || !px2 || !py2) continue;
                pic.Line(*px1, *py1, *px2, *py2);
                continue;
            }
            // The arc is found in data units; its angles carry over unchanged because both axes
            // share one scale.
            const std::optional<plot::Arc> arc = plot::arcThrough(a.x, a.y, b.x, b.y, b.radius);
            if (!arc) continue;
            const auto cx = screenX(arc->cx), cy = screenY(arc->cy);
            const auto r = quotient(arc->radius, scale);
            if (!cx || !cy || !r) continue;
            ui::draw::CircleOptions o;
            o.start = arc->start;
            o.end = arc->end;
            pic.Circle(*cx, *cy, *r, o);
        } catch (const std::exception&) {
            // A piece beyond the drawable range is left out.
        }
    }
}

}  // namespace molva::quenit
