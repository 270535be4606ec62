/*
 * Paints the explanatory pictures of the calculators. The shape and girder sketches are first
 * described as a Model in units with y upward; drawModel then fits it to the picture through
 * Mapper and paints hatching, outlines, axes and measures in that order. The theory and convention
 * sketches skip the model and paint straight in picture coordinates, where y grows downward,
 * sharing hatch, centredText and line. Draw width and text colour are state of the picture, so
 * each step sets what it needs before it paints.
 */
#include "mordavex/section_calculator/section_sketches.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace molva::mordavex::section {

namespace {

using ui::draw::rgb;

// Serves the drawing only; the results are computed with the shorter kPi.
constexpr double kPiExact = 3.14159265358979323846;
constexpr ui::draw::OleColour kOutline = rgb(0, 0, 0);
constexpr ui::draw::OleColour kHatch = rgb(96, 96, 160);
constexpr ui::draw::OleColour kAxis = rgb(192, 0, 0);
constexpr ui::draw::OleColour kDimension = rgb(0, 0, 128);

struct Pt {
    double x = 0, y = 0;  // model units, y up
};

// A measure: a line with end ticks (or a bare line, or only a label) and its letter.
struct Dim {
    // The end points count for the fit only when the line is drawn, the label position in either
    // case. A mark with only a letter can therefore leave a and b at any value.
    Pt a, b;
    std::string label;
    Pt labelAt;
    bool line = true;
    bool ticks = true;
};

// An angle mark: an arc about a centre from one direction to another (degrees), with its letter.
struct AngleMark {
    // Directions run counter-clockwise from the positive x axis, because model y points up. Only
    // the label position counts for the fit, so the arc itself should lie within the section or
    // its measures.
    Pt centre;
    double radius = 0, from = 0, to = 0;
    std::string label;
    Pt labelAt;
};

struct Model {
    // Each polygon closes by itself from its last point to its first, so the first point is not
    // repeated. Several polygons in one model must turn the same way round, or centroidY subtracts
    // the areas of some from the others.
    std::vector<std::vector<Pt>> polygons;
    std::vector<Dim> dims;
    std::vector<AngleMark> angles;
    double axisX = 0;       // the y axis
    bool centroidAxes = true;
};

// Returns steps + 1 points with both ends included. An end angle below the start angle runs the
// arc clockwise, which the ring shapes use for their inner edge. A full turn ends on its starting
// point, so the callers that draw one remove the last point.
std::vector<Pt> arc(Pt c, double rx, double ry, double fromDeg, double toDeg, int steps = 48) {
    std::vector<Pt> pts;
    for (int i = 0; i <= steps; ++i) {
        const double t = (fromDeg + (toDeg - fromDeg) * i / steps) * kPiExact / 180;
        pts.push_back({c.x + rx * std::cos(t), c.y + ry * std::sin(t)});
    }
    return pts;
}

std::vector<Pt> concat(std::vector<Pt> a, const std::vector<Pt>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Area-weighted centroid height of the polygons (shoelace).
double centroidY(const std::vector<std::vector<Pt>>& polygons) {
    double area = 0, moment = 0;
    for (const auto& poly : polygons) {
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const Pt p = poly[i];
            const Pt q = poly[(i + 1) % poly.size()];
            // Summed over all edges, cross / 2 gives the signed area and the next term its moment
            // about y = 0. The sign drops out of the quotient, so either direction of turning
            // works for a single polygon. The rectangle sketch, 1.6 by 2.2, gives an area of 3.52
            // and a moment of 3.872, hence a centroid at 1.1.
            const double cross = p.x * q.y - q.x * p.y;
            area += cross / 2;
            moment += (p.y + q.y) * cross / 6;
        }
    }
    return area != 0 ? moment / area : 0;
}

// Maps the model into the picture with room for the axes and letters around it.
class Mapper {
public:
    Mapper(ui::PictureBox& p, const Model& m, double marginLeft, double marginRight, double marginTop,
           double marginBottom) {
        double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
        auto take = [&](Pt q) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        };
        for (const auto& poly : m.polygons)
            for (Pt q : poly) take(q);
        for (const Dim& d : m.dims) {
            if (d.line) {
                take(d.a);
                take(d.b);
            }
            take(d.labelAt);
        }
        for (const AngleMark& a : m.angles) take(a.labelAt);
        // The lower limit of 1 keeps the scale positive when the picture is smaller than its
        // margins.
        const double w = std::max(p.scaleWidth() - marginLeft - marginRight, 1.0);
        const double h = std::max(p.scaleHeight() - marginTop - marginBottom, 1.0);
        // One scale serves both directions, the smaller of the two that fit, so a circle stays
        // round. The 1e-9 prevents a division by zero for a model without width or height.
        s_ = std::min(w / std::max(x1 - x0, 1e-9), h / std::max(y1 - y0, 1e-9));
        // Half of the room left over goes to each side. A model 2 by 2 in an area of 3000 by 2000
        // gets the scale 1000 and starts 500 inside the left margin. The vertical offset is taken
        // from the model's top y1, because y changes direction between model and picture.
        ox_ = marginLeft + (w - s_ * (x1 - x0)) / 2 - s_ * x0;
        oy_ = marginTop + (h - s_ * (y1 - y0)) / 2 + s_ * y1;
    }
    double x(double mx) const { return ox_ + s_ * mx; }
    double y(double my) const { return oy_ - s_ * my; }
    double scale() const { return s_; }

private:
    double s_ = 1, ox_ = 0, oy_ = 0;
};

// The point given is the middle of the text, while Print starts at the current position, so half
// the text's size is taken off in both directions. The text colour stays set afterwards; the lines
// are not affected, as each passes its own colour.
void centredText(ui::PictureBox& p, double x, double y, const std::string& text, ui::draw::OleColour colour) {
    p.setForeColor(colour);
    p.setCurrentX(x - p.TextWidth(text) / 2);
    p.setCurrentY(y - p.TextHeight(text) / 2);
    p.Print(text);
}

// Diagonal hatching clipped to a polygon (even-odd), in picture coordinates.
void hatch(ui::PictureBox& p, const std::vector<std::pair<double, double>>& poly, double spacing) {
    if (poly.size() < 3) return;
    double lo = 1e300, hi = -1e300;
    for (auto [x, y] : poly) {
        lo = std::min(lo, x + y);
        hi = std::max(hi, x + y);
    }
    // Each hatch line joins the points with x + y = c. Starting at a multiple of the spacing
    // rather than at the polygon's edge makes the lines of adjoining polygons meet: with a spacing
    // of 90 and lo = 1000, the first c is 1080. The spacing must be positive for the loop to
    // advance through the polygon.
    for (double c = std::ceil(lo / spacing) * spacing; c <= hi; c += spacing) {
        std::vector<double> xs;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const auto [px, py] = poly[i];
            const auto [qx, qy] = poly[(i + 1) % poly.size()];
            const double fp = px + py - c, fq = qx + qy - c;
            // A corner exactly on the hatch line counts as lying on the lower side, so a closed
            // polygon always yields an even number of crossings. The test also skips edges along
            // the line, which keeps fp - fq below from being zero.
            if ((fp > 0) == (fq > 0)) continue;
            const double t = fp / (fp - fq);
            xs.push_back(px + t * (qx - px));
        }
        std::sort(xs.begin(), xs.end());
        // Sorted by x, the crossings alternate between entering and leaving the polygon, so each
        // pair bounds a stretch inside it, also in a ring or another concave outline.
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) p.Line(xs[i], c - xs[i], xs[i + 1], c - xs[i + 1], kHatch);
    }
}

void drawModel(ui::PictureBox& p, const Model& m) {
    p.Cls();
    p.setTextHalo(true);  // the dimension lines keep off the labels
    // The margins are in picture units and hold what is drawn at fixed distances outside the
    // section: the x axis reaches 200 to the left, the letters ex stand 350 to the right, the
    // letter y 260 above, and the y axis ends 200 below.
    const Mapper map(p, m, 240, 480, 300, 200);
    p.setDrawWidth(1);

    for (const auto& poly : m.polygons) {
        std::vector<std::pair<double, double>> pts;
        for (Pt q : poly) pts.emplace_back(map.x(q.x), map.y(q.y));
        hatch(p, pts, 90);
    }
    // Outlines wait until all polygons are hatched; otherwise the hatching of one polygon could
    // run over the edge of its neighbour.
    p.setDrawWidth(2);
    for (const auto& poly : m.polygons)
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const Pt a = poly[i], b = poly[(i + 1) % poly.size()];
            p.Line(map.x(a.x), map.y(a.y), map.x(b.x), map.y(b.y), kOutline);
        }
    p.setDrawWidth(1);

    // The extents are taken again from the polygons alone, since the axes and the ex measure
    // belong to the section and not to the dimension lines around it.
    double top = -1e300, bottom = 1e300, left = 1e300, right = -1e300;
    for (const auto& poly : m.polygons)
        for (Pt q : poly) {
            top = std::max(top, q.y);
            bottom = std::min(bottom, q.y);
            left = std::min(left, q.x);
            right = std::max(right, q.x);
        }

    if (m.centroidAxes) {
        const double yc = map.y(centroidY(m.polygons));
        const double xr = map.x(right) + 330;
        p.Line(map.x(left) - 200, yc, xr, yc, kAxis);
        centredText(p, xr - 40, yc + 110, "x", kAxis);
        const double ax = map.x(m.axisX);
        p.Line(ax, map.y(bottom) + 200, ax, map.y(top) - 230, kAxis);
        centredText(p, ax + 100, map.y(top) - 260, "y", kAxis);
        // ex: from the centroidal axis up to the highest point.
        const double ex = map.x(right) + 180;
        // The local ex is the horizontal place of this measure, 180 to the right of the section.
        // The distance it shows is the drawn length between yc and yt.
        const double yt = map.y(top);
        p.Line(ex, yc, ex, yt, kDimension);
        p.Line(ex - 50, yt, ex + 50, yt, kDimension);
        p.Line(ex - 50, yc, ex + 50, yc, kDimension);
        centredText(p, ex + 170, (yc + yt) / 2, "ex", kDimension);
    }

    for (const Dim& d : m.dims) {
        if (d.line) {
            const double x1 = map.x(d.a.x), y1 = map.y(d.a.y), x2 = map.x(d.b.x), y2 = map.y(d.b.y);
            p.Line(x1, y1, x2, y2, kDimension);
            if (d.ticks) {
                // Ticks square to the line.
                const double len = std::hypot(x2 - x1, y2 - y1);
                if (len > 0) {
                    // The line's direction turned by a right angle and scaled to 50, so a tick is
                    // 100 long at any size of the sketch. For a horizontal line nx is 0 and ny 50.
                    // A line of zero length has no direction and gets no ticks.
                    const double nx = -(y2 - y1) / len * 50, ny = (x2 - x1) / len * 50;
                    p.Line(x1 - nx, y1 - ny, x1 + nx, y1 + ny, kDimension);
                    p.Line(x2 - nx, y2 - ny, x2 + nx, y2 + ny, kDimension);
                }
            }
        }
        centredText(p, map.x(d.labelAt.x), map.y(d.labelAt.y), d.label, kDimension);
    }
    for (const AngleMark& a : m.angles) {
        // The points are computed in model units and mapped one by one, so the mark grows and
        // shrinks with the section.
        const auto pts = arc(a.centre, a.radius, a.radius, a.from, a.to, 16);
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
            p.Line(map.x(pts[i].x), map.y(pts[i].y), map.x(pts[i + 1].x), map.y(pts[i + 1].y), kDimension);
        centredText(p, map.x(a.labelAt.x), map.y(a.labelAt.y), a.label, kDimension);
    }
}

// Both helpers fill Dim by position, so the order of its fields must not change without them.
Dim measure(Pt a, Pt b, std::string label, Pt at) { return {a, b, std::move(label), at, true, true}; }
Dim radiusLine(Pt a, Pt b, std::string label, Pt at) { return {a, b, std::move(label), at, true, false}; }

// The proportions are fixed and do not follow the user's inputs. The letters are those of the
// captions in the shape's input row, so both have to change together. Measures stand at negative y
// or beside the outline, and Mapper makes room for them.
Model shapeModel(Shape shape) {
    Model m;
    switch (shape) {
        case Shape::Rectangle:
            m.polygons = {{{-0.8, 0}, {0.8, 0}, {0.8, 2.2}, {-0.8, 2.2}}};
            m.dims = {measure({-0.8, -0.35}, {0.8, -0.35}, "a", {-0.35, -0.6}),
                      measure({-1.15, 0}, {-1.15, 2.2}, "b", {-1.4, 1.1})};
            break;
        case Shape::Circle:
            m.polygons = {arc({0, 1}, 1, 1, 0, 360, 72)};
            // Without this the closing edge would have zero length, from the repeated last point
            // back to the first.
            m.polygons[0].pop_back();
            m.dims = {measure({-1, -0.3}, {1, -0.3}, "d", {-0.35, -0.55})};
            break;
        case Shape::Triangle:
            m.polygons = {{{-1, 0}, {1, 0}, {0, 2}}};
            m.dims = {measure({-1, -0.35}, {1, -0.35}, "b", {-0.35, -0.6}),
                      measure({-1.35, 0}, {-1.35, 2}, "h", {-1.6, 1})};
            break;
        case Shape::Trapezoid:
            m.polygons = {{{-1.2, 0}, {1.2, 0}, {0.6, 1.8}, {-0.6, 1.8}}};
            m.dims = {measure({-0.6, 2.15}, {0.6, 2.15}, "a", {-0.3, 2.4}),
                      measure({-1.2, -0.35}, {1.2, -0.35}, "b", {-0.35, -0.6}),
                      measure({-1.55, 0}, {-1.55, 1.8}, "h", {-1.8, 0.9})};
            break;
        case Shape::Ellipse:
            m.polygons = {arc({0, 0.9}, 1.4, 0.9, 0, 360, 72)};
            m.polygons[0].pop_back();
            m.dims = {measure({0, -0.3}, {1.4, -0.3}, "a", {0.7, -0.55}),
                      measure({-1.75, 0.9}, {-1.75, 1.8}, "b", {-2.0, 1.35})};
            break;
        case Shape::Semicircle:
            m.polygons = {arc({0, 0}, 1.2, 1.2, 0, 180)};
            m.dims = {measure({-1.2, -0.3}, {1.2, -0.3}, "d", {-0.4, -0.55})};
            break;
        case Shape::HalfAnnulus:
            // The outer arc runs from right to left and the inner one back, so the ring is a
            // single outline without a separate hole. The two short edges between the arcs form
            // its flat bottom.
            m.polygons = {concat(arc({0, 0}, 1.2, 1.2, 0, 180), arc({0, 0}, 0.65, 0.65, 180, 0))};
            m.dims = {measure({-0.65, -0.25}, {0.65, -0.25}, "d", {-0.3, -0.45}),
                      measure({-1.2, -0.65}, {1.2, -0.65}, "D", {-0.3, -0.85})};
            break;
        case Shape::Sector:
            // The vertex comes first, so the step to the arc's start and the closing edge draw the
            // two radii.
            m.polygons = {concat({{0, 0}}, arc({0, 0}, 1.8, 1.8, 45, 135, 24))};
            m.dims = {Dim{{0, 0}, {0, 0}, "r", {0.85, 0.55}, false, false}};
            m.angles = {{{0, 0}, 0.45, 45, 135, "a", {0.22, 0.62}}};
            break;
        case Shape::Segment: {
            // Half the opening of 120 degrees is 60, so c is 0.8. With the centre at -c, the arc's
            // ends at 30 and 150 degrees land on y = 0, and the closing edge becomes a horizontal
            // chord.
            const double c = 1.6 * std::cos(60 * kPiExact / 180);
            m.polygons = {arc({0, -c}, 1.6, 1.6, 30, 150, 32)};
            // The ends are read from the finished arc so that the radii meet the chord's corners
            // exactly; the polygon has to be set first.
            const Pt right = m.polygons[0].front();
            const Pt left = m.polygons[0].back();
            m.dims = {radiusLine({0, -c}, right, "r", {0.85, -0.6}), radiusLine({0, -c}, left, "", {0, -c})};
            m.angles = {{{0, -c}, 0.35, 30, 150, "a", {0.2, -c + 0.5}}};
            break;
        }
        case Shape::PartialAnnulus:
            m.polygons = {concat(arc({0, 0}, 1.8, 1.8, 40, 140, 24), arc({0, 0}, 1.0, 1.0, 140, 40, 24))};
            // R goes to the outer arc's right end at 40 degrees and r to the inner arc's left end
            // at 140, whose cosine is that of 40 with the sign changed.
            m.dims = {radiusLine({0, 0}, {1.8 * std::cos(40 * kPiExact / 180), 1.8 * std::sin(40 * kPiExact / 180)}, "R",
                                 {1.45, 0.8}),
                      radiusLine({0, 0}, {-1.0 * std::cos(40 * kPiExact / 180), 1.0 * std::sin(40 * kPiExact / 180)}, "r",
                                 {-0.55, 0.2})};
            m.angles = {{{0, 0}, 0.4, 40, 140, "a", {0.2, 0.55}}};
            break;
        case Shape::HalfEllipse:
            m.polygons = {arc({0, 0}, 1.5, 1.0, 0, 180)};
            m.dims = {measure({0, -0.3}, {1.5, -0.3}, "a", {0.75, -0.55}),
                      measure({-1.85, 0}, {-1.85, 1.0}, "b", {-2.1, 0.5})};
            break;
    }
    return m;
}

void line(ui::PictureBox& p, double x1, double y1, double x2, double y2, ui::draw::OleColour c) { p.Line(x1, y1, x2, y2, c); }

}  // namespace

void drawShapeSketch(ui::PictureBox& picture, Shape shape) { drawModel(picture, shapeModel(shape)); }

void drawCompositeSketch(ui::PictureBox& picture) {
    // No measures are added, but the centroid axes stay on by default. The five areas of 0.9,
    // 0.21, 0.36, 0.17 and 0.42 put the x axis at a height of about 1.385 out of 2.3.
    Model m;
    // A girder of five trapezoids: deck slab, two haunches, web and bottom flange.
    m.polygons = {{{-1.5, 2.0}, {1.5, 2.0}, {1.5, 2.3}, {-1.5, 2.3}},
                  {{-0.15, 1.7}, {0.15, 1.7}, {0.55, 2.0}, {-0.55, 2.0}},
                  {{-0.15, 0.5}, {0.15, 0.5}, {0.15, 1.7}, {-0.15, 1.7}},
                  {{-0.7, 0.3}, {0.7, 0.3}, {0.15, 0.5}, {-0.15, 0.5}},
                  {{-0.7, 0}, {0.7, 0}, {0.7, 0.3}, {-0.7, 0.3}}};
    drawModel(picture, m);
}

void drawTheorySketch(ui::PictureBox& p) {
    p.Cls();
    p.setTextHalo(true);  // the dimension lines keep off the labels
    const double w = p.scaleWidth(), h = p.scaleHeight();
    // Reference axes x, y at the lower left; a section above the x axis.
    const double ox = w * 0.14, oy = h * 0.88;
    p.setDrawWidth(1);
    line(p, ox - 100, oy, w * 0.95, oy, kAxis);
    centredText(p, w * 0.95 + 80, oy, "x", kAxis);
    line(p, ox, oy + 100, ox, h * 0.06, kAxis);
    centredText(p, ox + 100, h * 0.05, "y", kAxis);

    std::vector<Pt> shape{{0.30, 0.25}, {0.78, 0.22}, {0.86, 0.45}, {0.74, 0.80}, {0.50, 0.88}, {0.30, 0.70}, {0.24, 0.45}};
    std::vector<std::pair<double, double>> pts;
    // The corners are fractions of the picture's width and height, with 0 at the top, so the
    // outline stretches with the picture instead of keeping its proportions.
    for (Pt q : shape) pts.emplace_back(w * q.x, h * q.y);
    hatch(p, pts, 120);
    p.setDrawWidth(2);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const auto [x1, y1] = pts[i];
        const auto [x2, y2] = pts[(i + 1) % pts.size()];
        line(p, x1, y1, x2, y2, kOutline);
    }
    p.setDrawWidth(1);

    // Centroidal axis xo at the centroid's height, with the distances up and down.
    double area = 0, moment = 0;
    // The same sums as in centroidY, but over picture points. With y downward the area may change
    // its sign; the quotient does not, and yc can be used directly as a drawing height.
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const auto [px, py] = pts[i];
        const auto [qx, qy] = pts[(i + 1) % pts.size()];
        const double cross = px * qy - qx * py;
        area += cross / 2;
        moment += (py + qy) * cross / 6;
    }
    const double yc = moment / area;
    line(p, w * 0.18, yc, w * 0.93, yc, kAxis);
    centredText(p, w * 0.93 + 80, yc, "xo", kAxis);
    // The 0.22 repeats the height of the outline's highest corner, so it has to move with that
    // corner.
    const double top = h * 0.22, bottom = h * 0.88;
    const double dx = w * 0.90;
    line(p, dx, top, dx, yc, kDimension);
    line(p, dx - 40, top, dx + 40, top, kDimension);
    centredText(p, dx + 130, (top + yc) / 2, "yt", kDimension);
    const double bx = w * 0.20;
    line(p, bx, yc, bx, h * 0.70, kDimension);
    centredText(p, bx - 120, (yc + h * 0.70) / 2, "yb", kDimension);
    line(p, w * 0.10, oy, w * 0.10, yc, kDimension);
    centredText(p, w * 0.06, (oy + yc) / 2, "yo", kDimension);
    (void)bottom;

    // An element dA at height y above the x axis.
    const double ex = w * 0.58, ey = h * 0.40;
    p.Box(ex - 60, ey - 60, ex + 60, ey + 60, kOutline);
    centredText(p, ex + 200, ey - 90, "dA", kOutline);
    line(p, ex, ey + 60, ex, oy, kDimension);
    centredText(p, ex + 90, (ey + oy) / 2 + 200, "y", kDimension);
}

void drawTrapezoidConventionSketch(ui::PictureBox& p) {
    p.Cls();
    p.setTextHalo(true);  // the dimension lines keep off the labels
    const double w = p.scaleWidth(), h = p.scaleHeight();
    const double ox = w * 0.12, oy = h * 0.86;
    // A single unit for both directions keeps the shape's proportions. The trapezoid reaches 6.6
    // units to the right and 3.9 up, which fits into the 8 by 6 units allowed for, with the origin
    // set in from the corner.
    const double u = std::min(w / 8.0, h / 6.0);  // twips per model unit
    auto X = [&](double x) { return ox + u * x; };
    auto Y = [&](double y) { return oy - u * y; };
    p.setDrawWidth(1);
    line(p, ox - 80, oy, w - 120, oy, kAxis);
    centredText(p, w - 70, oy, "x", kAxis);
    line(p, ox, oy + 80, ox, h * 0.05, kAxis);
    centredText(p, ox + 90, h * 0.04, "y", kAxis);
    centredText(p, ox - 90, oy + 90, "0", kAxis);

    // The trapezoid: bottom b from xb at yh, top a from xa at yh + h.
    const double xb = 2.0, b = 4.6, xa = 3.0, a = 2.2, yh = 1.3, ht = 2.6;
    // The corners go round the outline: bottom left, bottom right, top right, top left. In another
    // order the edges would cross and the even-odd hatching would leave gaps.
    std::vector<std::pair<double, double>> pts{{X(xb), Y(yh)}, {X(xb + b), Y(yh)}, {X(xa + a), Y(yh + ht)}, {X(xa), Y(yh + ht)}};
    hatch(p, pts, 110);
    p.setDrawWidth(2);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const auto [x1, y1] = pts[i];
        const auto [x2, y2] = pts[(i + 1) % pts.size()];
        line(p, x1, y1, x2, y2, kOutline);
    }
    p.setDrawWidth(1);
    centredText(p, X(xa + a / 2), Y(yh + ht) - 130, "a", kDimension);
    centredText(p, X(xb + b / 2), Y(yh) + 130, "b", kDimension);
    // The lines for h and yh stand 150 and 350 beyond the bottom right corner, the outermost
    // point, so that they clear the shape and each other.
    line(p, X(xb + b) + 150, Y(yh), X(xb + b) + 150, Y(yh + ht), kDimension);
    centredText(p, X(xb + b) + 260, Y(yh + ht / 2), "h", kDimension);
    // Both xa and xb start at the y axis, one at the level of the top edge and one at the bottom
    // edge; neither is measured from the other.
    line(p, ox, Y(yh + ht) - 60, X(xa), Y(yh + ht) - 60, kDimension);
    centredText(p, X(xa / 2), Y(yh + ht) - 170, "xa", kDimension);
    line(p, ox, Y(yh) + 60, X(xb), Y(yh) + 60, kDimension);
    centredText(p, X(xb / 2), Y(yh) + 170, "xb", kDimension);
    line(p, X(xb + b) + 350, oy, X(xb + b) + 350, Y(yh), kDimension);
    centredText(p, X(xb + b) + 470, Y(yh / 2), "yh", kDimension);
}

// Shows a triangle as a trapezoid whose top edge a is 0: the two upper corners fall together, so
// three points are enough. The h line uses the same 0.8 and 0.2 of the height as the corners and
// has to follow them.
void drawTriangleConventionSketch(ui::PictureBox& p) {
    p.Cls();
    p.setTextHalo(true);  // the dimension lines keep off the labels
    const double w = p.scaleWidth(), h = p.scaleHeight();
    std::vector<std::pair<double, double>> pts{{w * 0.2, h * 0.8}, {w * 0.75, h * 0.8}, {w * 0.35, h * 0.2}};
    hatch(p, pts, 100);
    p.setDrawWidth(2);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const auto [x1, y1] = pts[i];
        const auto [x2, y2] = pts[(i + 1) % pts.size()];
        line(p, x1, y1, x2, y2, kOutline);
    }
    p.setDrawWidth(1);
    centredText(p, w * 0.35, h * 0.2 - 110, "a=0", kDimension);
    centredText(p, w * 0.475, h * 0.8 + 110, "b", kDimension);
    line(p, w * 0.85, h * 0.8, w * 0.85, h * 0.2, kDimension);
    centredText(p, w * 0.85 + 110, h * 0.5, "h", kDimension);
}

}  // namespace molva::mordavex::section
