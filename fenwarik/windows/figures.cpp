/*
 * Draws two fixed sketches from hard-coded coordinates, so nothing the user types changes them.
 * Each drawing function picks its end points, lets shared helpers add axes, chord, angle and end
 * forces, then adds its own cable, loads and dimension lines. Pen width and text colour stay in
 * the picture box between calls, so the order of the steps decides how lines look.
 */
#include "fenwarik/windows/figures.h"

#include <cmath>
#include <string>

namespace molva::fenwarik {

namespace {

using ui::draw::OleColour;

constexpr OleColour kInk = 0x000000;
constexpr OleColour kCable = 16576;                        // the cable colour of the sketches
constexpr OleColour kForce = ui::draw::rgb(0, 0, 192);     // forces
constexpr OleColour kMeasure = ui::draw::rgb(96, 96, 96);  // dimension lines

// A position in picture units, with y growing downwards: A at y 1400 lies below B at y 400.
struct Pt {
    double x, y;
};

void label(ui::PictureBox& p, double x, double y, const std::string& text, OleColour colour) {
    p.setForeColor(colour);
    p.setCurrentX(x);
    p.setCurrentY(y);
    p.Print(text, false);
}

// A line with its head at (x2, y2).
void arrow(ui::PictureBox& p, double x1, double y1, double x2, double y2, OleColour colour) {
    p.Line(x1, y1, x2, y2, colour);
    // Both barbs run back from the tip, 0.45 rad to either side of the shaft. For an arrow
    // pointing right, a is 0 and each barb ends about 81 units behind the tip and 39 above or
    // below it.
    const double a = std::atan2(y2 - y1, x2 - x1);
    const double len = 90, spread = 0.45;
    p.Line(x2, y2, x2 - len * std::cos(a - spread), y2 - len * std::sin(a - spread), colour);
    p.Line(x2, y2, x2 - len * std::cos(a + spread), y2 - len * std::sin(a + spread), colour);
}

// A dimension line with end ticks, horizontal or vertical.
void dimension(ui::PictureBox& p, Pt from, Pt to, OleColour colour) {
    p.Line(from.x, from.y, to.x, to.y, colour);
    // Exact comparison is enough because the callers pass the same value for both ends; a slanted
    // line would get the ticks of a vertical one.
    const bool horizontal = from.y == to.y;
    for (const Pt e : {from, to}) {
        if (horizontal)
            p.Line(e.x, e.y - 60, e.x, e.y + 60, colour);
        else
            p.Line(e.x - 60, e.y, e.x + 60, e.y, colour);
    }
}

// Point of the sagging cable between a and b at parameter t, sagging by `sag` at mid-span.
Pt cablePoint(Pt a, Pt b, double t, double sag) {
    // The factor 4t(1 - t) is 0 at both ends and 1 at t = 0.5, so the curve still meets a and b.
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y) + sag * 4 * t * (1 - t)};
}

void axes(ui::PictureBox& p, Pt a, double right, double top) {
    arrow(p, a.x - 120, a.y, right, a.y, kInk);
    arrow(p, a.x, a.y + 120, a.x, top, kInk);
    label(p, right - 60, a.y - 230, "x", kInk);
    label(p, a.x + 60, top - 40, "y", kInk);
}

void chordAndAngle(ui::PictureBox& p, Pt a, Pt b) {
    p.setDrawWidth(1);
    p.Line(a.x, a.y, b.x, b.y, kInk);
    // The y difference is taken as a.y - b.y because screen y grows downwards; for A (430, 1400)
    // and B (2230, 400) the angle is about 0.51 rad.
    const double angle = std::atan2(a.y - b.y, b.x - a.x);  // counter-clockwise on screen
    ui::PictureBox::CircleOptions arc;
    arc.colour = kInk;
    arc.start = 0.0;
    arc.end = angle;
    p.Circle(a.x, a.y, 380, arc);
    label(p, a.x + 420, a.y - 190, "p", kInk);
    label(p, a.x - 220, a.y + 40, "A", kInk);
    label(p, b.x - 60, b.y - 240, "B", kInk);
}

void endForces(ui::PictureBox& p, Pt a, Pt b) {
    arrow(p, a.x, a.y, a.x - 300, a.y, kForce);
    label(p, a.x - 320, a.y - 230, "H", kForce);
    arrow(p, b.x, b.y, b.x + 300, b.y, kForce);
    label(p, b.x + 200, b.y - 230, "H", kForce);
}

}  // namespace

void drawCableFigure(ui::PictureBox& p) {
    p.setBackColor(0xFFFFFF);
    const Pt a{430, 1400}, b{2230, 400};
    const double sag = 190;
    axes(p, a, 2560, 130);
    chordAndAngle(p, a, b);
    label(p, (a.x + b.x) / 2 - 130, (a.y + b.y) / 2 - 230, "L", kInk);

    p.setDrawWidth(2);
    Pt prev = a;
    for (int k = 1; k <= 24; ++k) {
        // Dividing by 24.0 avoids integer division, and k = 24 gives t = 1, so the last segment
        // ends on B.
        const Pt now = cablePoint(a, b, k / 24.0, sag);
        p.Line(prev.x, prev.y, now.x, now.y, kCable);
        prev = now;
    }
    // Without the thin pen the arrows and dimension lines below would be as thick as the cable.
    p.setDrawWidth(1);
    const Pt mid = cablePoint(a, b, 0.5, sag);
    label(p, mid.x + 60, mid.y - 30, "S", kCable);

    for (double t : {0.3, 0.5, 0.7}) {
        const Pt c = cablePoint(a, b, t, sag);
        arrow(p, c.x, c.y + 40, c.x, c.y + 240, kForce);
    }
    const Pt q = cablePoint(a, b, 0.3, sag);
    label(p, q.x + 50, q.y + 90, "q", kForce);

    endForces(p, a, b);
    dimension(p, {a.x, 1640}, {b.x, 1640}, kMeasure);
    label(p, (a.x + b.x) / 2 - 60, 1660, "l1", kMeasure);
    dimension(p, {2470, b.y}, {2470, a.y}, kMeasure);
    label(p, 2510, (a.y + b.y) / 2 - 90, "h1", kMeasure);
}

void drawPointLoadFigure(ui::PictureBox& p) {
    p.setBackColor(0xFFFFFF);
    const Pt a{480, 1640}, b{3020, 470};
    axes(p, a, 3480, 150);
    chordAndAngle(p, a, b);
    label(p, a.x + 0.3 * (b.x - a.x) - 120, a.y + 0.3 * (b.y - a.y) - 260, "L", kInk);

    // The load at 40 % of the span pulls the cable into a kink below the chord.
    const double t = 0.4;
    // The chord at 40 % is at (1496, 1172); adding 300 puts the kink below it, at y 1472.
    const Pt load{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y) + 300};
    p.setDrawWidth(2);
    p.Line(a.x, a.y, load.x, load.y, kCable);
    p.Line(load.x, load.y, b.x, b.y, kCable);
    p.setDrawWidth(1);
    label(p, (load.x + b.x) / 2 + 40, (load.y + b.y) / 2 + 30, "s", kCable);
    arrow(p, load.x, load.y - 520, load.x, load.y - 10, kForce);
    label(p, load.x + 60, load.y - 540, "F", kForce);
    for (double u : {0.65, 0.8}) {
        // u counts along the whole span and is rescaled to the stretch from the load to B: 0.65
        // becomes 0.25 / 0.6, about 0.417, which gives x = 2131.
        const Pt c{load.x + (u - t) / (1 - t) * (b.x - load.x),
                   load.y + (u - t) / (1 - t) * (b.y - load.y)};
        arrow(p, c.x, c.y + 40, c.x, c.y + 220, kForce);
        if (u == 0.65) label(p, c.x + 50, c.y + 80, "q", kForce);
    }

    endForces(p, a, b);
    dimension(p, {a.x, 1850}, {load.x, 1850}, kMeasure);
    label(p, (a.x + load.x) / 2 - 30, 1870, "x", kMeasure);
    dimension(p, {a.x, 2120}, {b.x, 2120}, kMeasure);
    label(p, (a.x + b.x) / 2 - 60, 2140, "l1", kMeasure);
    dimension(p, {3250, b.y}, {3250, a.y}, kMeasure);
    label(p, 3290, (a.y + b.y) / 2 - 90, "h1", kMeasure);
}

}  // namespace molva::fenwarik
