#include "mordavex/main_window_and_wizard/step_pictures.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace molva::mordavex {

namespace {

using ui::draw::OleColour;

constexpr OleColour kWhite = 0xFFFFFF;
constexpr OleColour kMember = 0x000000;
constexpr OleColour kNodeText = 0x800000;     // dark blue
constexpr OleColour kElementText = 0x006000;  // dark green
constexpr OleColour kSectionText = 0x800080;  // purple
constexpr OleColour kSupport = 0x804000;      // steel blue
constexpr OleColour kLoad = 0x0000C0;         // dark red
constexpr OleColour kCable = 0xC06000;        // blue
constexpr OleColour kCold = 0xC00000;         // blue
constexpr OleColour kNote = 0x000000;

constexpr double kPi = 3.14159265358979323846;
constexpr double kArrow = 420;  // length of a load arrow, twips

double radians(double degrees) { return degrees * kPi / 180.0; }

// A drawing in model units (x to the right, y down) fitted into the picture at one scale and
// centred; lengths of symbols (arrows, supports, text offsets) are in twips, so they keep their
// size whatever the picture's. Legend lines go under the drawing.
class Sketch {
public:
    Sketch(ui::PictureBox& picture, double x0, double y0, double x1, double y1, int legendLines = 0)
        : p_(picture), legendLines_(legendLines) {
        p_.setBackColor(kWhite);  // also clears the picture
        p_.setDrawWidth(1);
        p_.setFillStyle(ui::draw::FillStyle::Transparent);
        const double margin = 450;
        const double legend = legendLines * kLegendLine;
        const double w = p_.scaleWidth();
        const double h = p_.scaleHeight() - legend;
        const double sx = (w - 2 * margin) / (x1 - x0);
        const double sy = (h - 2 * margin) / (y1 - y0);
        s_ = std::max(1.0, std::min(sx, sy));
        ox_ = (w - s_ * (x1 - x0)) / 2 - s_ * x0;
        oy_ = (h - s_ * (y1 - y0)) / 2 - s_ * y0;
    }

    double X(double x) const { return ox_ + s_ * x; }
    double Y(double y) const { return oy_ + s_ * y; }
    double scale() const { return s_; }

    // ---- plain figures, in twips ----
    void lineT(double x1, double y1, double x2, double y2, OleColour c) { p_.Line(x1, y1, x2, y2, c); }
    void dashedT(double x1, double y1, double x2, double y2, OleColour c) {
        const double len = std::hypot(x2 - x1, y2 - y1);
        if (len <= 0) return;
        const double ux = (x2 - x1) / len, uy = (y2 - y1) / len;
        for (double t = 0; t < len; t += 150) {
            const double e = std::min(len, t + 90);
            lineT(x1 + ux * t, y1 + uy * t, x1 + ux * e, y1 + uy * e, c);
        }
    }
    void textT(double x, double y, std::string_view text, OleColour c) {
        p_.setForeColor(c);
        p_.setCurrentX(x);
        p_.setCurrentY(y);
        p_.Print(text, false);
    }
    // Text centred on (x, y).
    void centredT(double x, double y, std::string_view text, OleColour c) {
        textT(x - p_.TextWidth(text) / 2, y - p_.TextHeight(text) / 2, text, c);
    }
    // Text whose left end is at x, centred on y.
    void leftT(double x, double y, std::string_view text, OleColour c) {
        textT(x, y - p_.TextHeight(text) / 2, text, c);
    }
    // As leftT, on a white ground: for a label that a line of the figure may cross.
    void plateLeftT(double x, double y, std::string_view text, OleColour c) {
        const double top = y - p_.TextHeight(text) / 2;
        p_.BoxFilled(x - 30, top, x + p_.TextWidth(text) + 30, top + p_.TextHeight(text), kWhite);
        textT(x, top, text, c);
    }
    // Text whose right end is at x, centred on y.
    void rightT(double x, double y, std::string_view text, OleColour c) {
        textT(x - p_.TextWidth(text), y - p_.TextHeight(text) / 2, text, c);
    }
    // An arrowhead at (x, y) for a shaft travelling along (ux, uy).
    void headT(double x, double y, double ux, double uy, OleColour c) {
        const double a = 110, spread = 0.42;
        for (double s : {spread, -spread}) {
            const double bx = -ux * std::cos(s) + uy * std::sin(s);
            const double by = -ux * std::sin(s) - uy * std::cos(s);
            lineT(x, y, x + a * bx, y + a * by, c);
        }
    }
    // An arrow of the given length whose head is at (x, y), travelling along (ux, uy).
    void arrowT(double x, double y, double ux, double uy, double length, OleColour c) {
        lineT(x - ux * length, y - uy * length, x, y, c);
        headT(x, y, ux, uy, c);
    }
    // A moment arrow: an arc around (x, y) from angle a1 to a2 (degrees, counter-clockwise on the
    // screen), its head at a1 when the moment turns clockwise, at a2 otherwise.
    void momentT(double x, double y, double r, double a1, double a2, bool clockwise, OleColour c) {
        ui::PictureBox::CircleOptions arc;
        arc.colour = c;
        arc.start = radians(a1);
        arc.end = radians(a2);
        p_.Circle(x, y, r, arc);
        const double t = radians(clockwise ? a1 : a2);
        const double hx = x + r * std::cos(t), hy = y - r * std::sin(t);
        if (clockwise)
            headT(hx, hy, std::sin(t), std::cos(t), c);
        else
            headT(hx, hy, -std::sin(t), -std::cos(t), c);
    }

    // ---- structural figures, positions in model units ----
    void member(double x1, double y1, double x2, double y2, OleColour c = kMember) {
        lineT(X(x1), Y(y1), X(x2), Y(y2), c);
    }
    void dashedMember(double x1, double y1, double x2, double y2, OleColour c) {
        dashedT(X(x1), Y(y1), X(x2), Y(y2), c);
    }
    void node(double x, double y) {
        ui::PictureBox::CircleOptions o;
        o.colour = kMember;
        p_.setFillStyle(ui::draw::FillStyle::Solid);
        p_.setFillColor(kMember);
        p_.Circle(X(x), Y(y), 30, o);
        p_.setFillStyle(ui::draw::FillStyle::Transparent);
    }
    // A node's number, centred at the given offset (twips) from the node.
    void nodeNumber(double x, double y, std::string_view text, double dx, double dy) {
        centredT(X(x) + dx, Y(y) + dy, text, kNodeText);
    }
    // An element's number in a circle on the element, at fraction t from its first end.
    void elementNumber(double x1, double y1, double x2, double y2, std::string_view text, double t = 0.5) {
        const double cx = X(x1 + (x2 - x1) * t), cy = Y(y1 + (y2 - y1) * t);
        const double r = numberRadius(text);
        ui::PictureBox::CircleOptions o;
        o.colour = kElementText;
        p_.setFillStyle(ui::draw::FillStyle::Solid);
        p_.setFillColor(kWhite);
        p_.Circle(cx, cy, r, o);
        p_.setFillStyle(ui::draw::FillStyle::Transparent);
        centredT(cx, cy, text, kElementText);
    }
    // The radius of the circle around an element number.
    double numberRadius(std::string_view text) const {
        return std::max(p_.TextWidth(text), p_.TextHeight(text)) / 2 + 30;
    }
    // A hatched ground line centred on (x, y) twips, horizontal or vertical, hatched on the
    // side away from the structure (below, or to the left).
    void groundT(double x, double y, double length, bool vertical) {
        if (!vertical) {
            lineT(x - length / 2, y, x + length / 2, y, kSupport);
            for (double hx = x - length / 2 + 50; hx <= x + length / 2; hx += 70) lineT(hx, y, hx - 50, y + 60, kSupport);
        } else {
            lineT(x, y - length / 2, x, y + length / 2, kSupport);
            for (double hy = y - length / 2 + 50; hy <= y + length / 2; hy += 70) lineT(x, hy, x - 60, hy - 50, kSupport);
        }
    }
    // A pin (two supports: X and Y) below the node.
    void pin(double x, double y) {
        const double px = X(x), py = Y(y), h = 200, w = 130;
        lineT(px, py, px - w, py + h, kSupport);
        lineT(px, py, px + w, py + h, kSupport);
        lineT(px - w, py + h, px + w, py + h, kSupport);
        groundT(px, py + h, 2 * w + 100, false);
    }
    // A roller (one vertical support) below the node.
    void roller(double x, double y) {
        const double px = X(x), py = Y(y), h = 200, w = 130;
        lineT(px, py, px - w, py + h, kSupport);
        lineT(px, py, px + w, py + h, kSupport);
        lineT(px - w, py + h, px + w, py + h, kSupport);
        groundT(px, py + h + 60, 2 * w + 100, false);
    }
    // A link support: a bar with hinges at both ends from the node downwards (Y) or to the
    // left (X); returns the bar's middle in twips for its label.
    std::pair<double, double> link(double x, double y, bool horizontal, double length = 330) {
        const double px = X(x), py = Y(y);
        const double ex = horizontal ? px - length : px, ey = horizontal ? py : py + length;
        lineT(px, py, ex, ey, kSupport);
        ui::PictureBox::CircleOptions o;
        o.colour = kSupport;
        p_.Circle(ex, ey, 28, o);
        if (horizontal)
            groundT(ex - 28, ey, 260, true);
        else
            groundT(ex, ey + 28, 260, false);
        return {(px + ex) / 2, (py + ey) / 2};
    }
    // The label of a link support, given the bar's middle: above the ground of a horizontal
    // link, below the hinge of a vertical one (clear of element numbers and clamps at the node).
    void linkLabel(std::pair<double, double> middle, bool horizontal, std::string_view text) {
        const auto [x, y] = middle;
        if (horizontal)
            rightT(x + 125, y - 250, text, kSupport);
        else
            leftT(x + 70, y + 60, text, kSupport);
    }
    // A clamp that holds the node's rotation: a small square around it.
    void clamp(double x, double y) {
        const double px = X(x), py = Y(y), a = 90;
        p_.Box(px - a, py - a, px + a, py + a, kSupport);
    }
    // A dimension line at height y (twips) from model x a to b, with extension lines down from
    // the member at model height from, and its text under the line.
    void dimension(double a, double b, double from, double y, std::string_view text) {
        const double xa = X(a), xb = X(b), yf = Y(from);
        lineT(xa, yf + 40, xa, y + 60, kNote);
        lineT(xb, yf + 40, xb, y + 60, kNote);
        lineT(xa, y, xb, y, kNote);
        headT(xa, y, -1, 0, kNote);
        headT(xb, y, 1, 0, kNote);
        // A span too short for its text has the text outside, left of its first end.
        if (p_.TextWidth(text) + 160 > xb - xa)
            rightT(xa - 60, y, text, kNote);
        else
            centredT((xa + xb) / 2, y + 130, text, kNote);
    }
    // The coordinate directions (X to the right, Y down) with their corner at (x, y) twips;
    // by default the picture's top-left corner.
    void axes(double x = 120, double y = 120) {
        const double len = 300;
        arrowT(x + len, y, 1, 0, len, kNote);
        arrowT(x, y + len, 0, 1, len, kNote);
        leftT(x + len + 40, y, "X", kNote);
        centredT(x, y + len + 110, "Y", kNote);
    }
    // Legend lines under the drawing, centred.
    void legend(std::initializer_list<std::string_view> lines) {
        const double w = p_.scaleWidth();
        double y = p_.scaleHeight() - legendLines_ * kLegendLine + 20;
        for (auto line : lines) {
            textT(std::max(60.0, (w - p_.TextWidth(line)) / 2), y, line, kNote);
            y += kLegendLine;
        }
    }

    ui::PictureBox& picture() { return p_; }

private:
    static constexpr double kLegendLine = 220;
    ui::PictureBox& p_;
    int legendLines_;
    double s_ = 1, ox_ = 0, oy_ = 0;
};

struct Node {
    double x, y;
};

// The small truss of the element and element stage windows: nodes 1 to 5, elements 1 to 7.
constexpr Node kTrussNodes[] = {{0, 0}, {0, 3}, {2, 0}, {4, 3}, {6, 0}, {8, 3}};  // [0] unused
constexpr std::pair<int, int> kTrussElements[] = {{1, 2}, {1, 3}, {2, 3}, {2, 4}, {3, 4}, {3, 5}, {4, 5}};

void trussNodes(Sketch& s) {
    for (int n = 1; n <= 5; ++n) {
        const Node& p = kTrussNodes[n];
        s.node(p.x, p.y);
        const bool top = p.y == 0;
        s.nodeNumber(p.x, p.y, std::to_string(n), top ? 0 : 240, top ? -170 : 150);
    }
    s.pin(kTrussNodes[1].x, kTrussNodes[1].y);
    s.roller(kTrussNodes[5].x, kTrussNodes[5].y);
}

// The cable-stayed girder of the cable windows: tower 1-5, girder 1-2-3-4, cables from the
// tower top 5 to 2, 3 and 4, numbered first as elements 1 to 3.
constexpr Node kStayNodes[] = {{0, 0}, {0, 0}, {3, 0}, {6, 0}, {9, 0}, {0, -5}};
constexpr std::pair<int, int> kStayElements[] = {{5, 2}, {5, 3}, {5, 4}, {1, 5}, {1, 2}, {2, 3}, {3, 4}};

void stayedGirder(Sketch& s, int highlighted) {
    for (int e = 1; e <= 7; ++e) {
        const auto [i, j] = kStayElements[e - 1];
        const bool cable = e <= 3;
        const OleColour c = e == highlighted ? kLoad : cable ? kCable : kMember;
        s.member(kStayNodes[i].x, kStayNodes[i].y, kStayNodes[j].x, kStayNodes[j].y, c);
    }
    for (int e = 1; e <= 7; ++e) {
        const auto [i, j] = kStayElements[e - 1];
        s.elementNumber(kStayNodes[i].x, kStayNodes[i].y, kStayNodes[j].x, kStayNodes[j].y, std::to_string(e),
                        e <= 3 ? 0.55 : 0.5);
    }
    for (int n = 1; n <= 5; ++n) s.node(kStayNodes[n].x, kStayNodes[n].y);
    s.nodeNumber(0, 0, "1", -230, 0);
    s.nodeNumber(3, 0, "2", 0, 170);
    s.nodeNumber(6, 0, "3", 0, 170);
    s.nodeNumber(9, 0, "4", 250, 0);
    s.nodeNumber(0, -5, "5", -200, 0);
    s.pin(0, 0);
    s.roller(9, 0);
}

// A horizontal element from I (x = 0) to J (x = length) with stubs of its neighbours.
void elementIJ(Sketch& s, double length, std::string_view number, double numberAt) {
    s.dashedMember(-0.6, 0, 0, 0, kMember);
    s.dashedMember(length, 0, length + 0.6, 0, kMember);
    s.member(0, 0, length, 0);
    s.node(0, 0);
    s.node(length, 0);
    s.nodeNumber(0, 0, "I", 0, -170);
    s.nodeNumber(length, 0, "J", 0, -170);
    s.elementNumber(0, 0, length, 0, number, numberAt);
}

// ---- the load pictures ----

// "2，100，100，100" and "4，0，100，0": a portal frame 1-2-3-4-5 loaded at the corner 2
// (horizontal, vertical force and clockwise moment) and at 4 (vertical force).
void nodalLoads(ui::PictureBox& p) {
    Sketch s(p, -1.5, -1.2, 8.6, 4);
    const Node n[] = {{0, 0}, {0, 4}, {0, 0}, {4, 0}, {8, 0}, {8, 4}};
    for (int e = 1; e <= 4; ++e) s.member(n[e].x, n[e].y, n[e + 1].x, n[e + 1].y);
    for (int e = 1; e <= 4; ++e) s.elementNumber(n[e].x, n[e].y, n[e + 1].x, n[e + 1].y, std::to_string(e));
    for (int k = 1; k <= 5; ++k) s.node(n[k].x, n[k].y);
    s.nodeNumber(0, 4, "1", -200, 0);
    s.nodeNumber(0, 0, "2", 130, 130);
    s.nodeNumber(4, 0, "3", 0, 170);
    s.nodeNumber(8, 0, "4", -130, 130);
    s.nodeNumber(8, 4, "5", 230, 0);
    s.pin(0, 4);
    s.pin(8, 4);
    s.axes(s.X(4) - 150, s.Y(2));
    const double x2 = s.X(0), y2 = s.Y(0), x4 = s.X(8), y4 = s.Y(0);
    s.arrowT(x2, y2, 1, 0, kArrow, kLoad);  // horizontal 100, to +X
    s.centredT(x2 - kArrow / 2 - 100, y2 - 140, "100kN", kLoad);
    s.arrowT(x2, y2, 0, 1, kArrow, kLoad);  // vertical 100, to +Y (down)
    s.leftT(x2 + 60, y2 - kArrow + 60, "100kN", kLoad);
    s.momentT(x2, y2, 300, 285, 345, true, kLoad);  // moment 100, clockwise
    s.leftT(x2 + 320, y2 + 330, "100kN.m", kLoad);
    s.arrowT(x4, y4, 0, 1, kArrow, kLoad);  // node 4: vertical 100
    s.leftT(x4 + 60, y4 - kArrow + 60, "100kN", kLoad);
}

// "6,1.5,-100,100，100": element 6, 1.5 m from its I node, horizontal -100 (to -X), vertical
// 100 (down), moment 100 clockwise.
void memberPointLoad(ui::PictureBox& p) {
    Sketch s(p, -0.7, -1.0, 4.7, 1.2);
    elementIJ(s, 4, "6", 0.22);
    s.axes();
    const double px = s.X(1.5), py = s.Y(0);
    s.arrowT(px, py - 60, -1, 0, kArrow, kLoad);
    s.leftT(px + kArrow + 100, py - 240, "-100kN", kLoad);
    s.arrowT(px, py, 0, 1, kArrow, kLoad);
    s.leftT(px + 50, py - kArrow + 60, "100kN", kLoad);
    s.momentT(px, py, 230, 200, 340, true, kLoad);
    s.leftT(px + 260, py + 230, "100kN.m", kLoad);
    s.dimension(0, 1.5, 0, py + 560, "1.5m");
}

// "6,0.5,1.5,10,5,8,15": element 6, from 0.5 m to 1.5 m: horizontal 10 to 5 kN/m (below the
// element, arrows along it), vertical 8 to 15 kN/m (above, arrows down).
void distributedLoad(ui::PictureBox& p) {
    // Distances are drawn at two units a metre so that the loaded part has room.
    const double a1 = 1.0, a2 = 3.0, length = 5.0;
    const double v = 1.1 / 15, h = 0.7 / 10;  // drawn height per kN/m
    Sketch s(p, -0.9, -1.6, length + 0.9, 1.9);
    elementIJ(s, length, "6", 0.88);
    s.axes();
    // Vertical intensity: the load's outline above, arrows down to the element.
    s.member(a1, 0, a1, -8 * v, kLoad);
    s.member(a1, -8 * v, a2, -15 * v, kLoad);
    for (int k = 0; k <= 4; ++k) {
        const double x = a1 + (a2 - a1) * k / 4;
        const double top = -(8 + (15 - 8) * k / 4.0) * v;
        s.arrowT(s.X(x), s.Y(0) - 20, 0, 1, s.Y(0) - 20 - s.Y(top), kLoad);
    }
    {
        // Over the first arrow, its bottom clear of the outline, which rises under the text's
        // right half, at any size of the picture.
        const double halfWidth = p.TextWidth("8kN/m") / 2;
        const double rise = halfWidth / (s.X(a2) - s.X(a1)) * (s.Y(-8 * v) - s.Y(-15 * v));
        s.centredT(s.X(a1), s.Y(-8 * v) - rise - 40 - p.TextHeight("8kN/m") / 2, "8kN/m", kLoad);
    }
    s.leftT(s.X(a2) + 50, s.Y(-15 * v), "15kN/m", kLoad);
    // Horizontal intensity: its outline below, arrows along the element.
    s.member(a1, 0, a1, 10 * h, kLoad);
    s.member(a1, 10 * h, a2, 5 * h, kLoad);
    s.member(a2, 0, a2, 5 * h, kLoad);
    for (int k = 1; k <= 3; ++k) {
        // Each arrow runs from the start of the load to the outline at its depth.
        const double depth = 10 * h * k / 4.0;
        const double reach = std::min(1.0, (10 * h - depth) / (5 * h));
        const double tip = s.X(a1 + (a2 - a1) * reach) - 40;
        s.arrowT(tip, s.Y(depth), 1, 0, tip - s.X(a1), kLoad);
    }
    // Right of the start's extension line and under the outline; the end's value clear of the
    // element number on the element.
    s.leftT(s.X(a1) + 50, s.Y(10 * h) + 140, "10kN/m", kLoad);
    s.leftT(s.X(a2) + 50, s.Y(5 * h) + 40, "5kN/m", kLoad);
    s.dimension(0, a1, 10 * h, s.Y(10 * h) + 330, "0.5m");
    s.dimension(0, a2, 10 * h, s.Y(10 * h) + 630, "1.5m");
}

// "6,0,-5,0": node 6 forced 5 cm up (negative Y), held there by its vertical support 6.0200.
void forcedDisplacement(ui::PictureBox& p) {
    Sketch s(p, -0.3, -1.2, 6.3, 0.9);
    s.member(0, 0, 3, 0);
    s.member(3, 0, 6, 0);
    s.dashedMember(0, 0, 3, -0.8, kLoad);
    s.dashedMember(3, -0.8, 6, 0, kLoad);
    for (double x : {0.0, 3.0, 6.0}) s.node(x, 0);
    s.nodeNumber(0, 0, "5", -200, -130);
    s.nodeNumber(3, 0, "6", -200, 130);
    s.nodeNumber(6, 0, "7", 200, -130);
    s.pin(0, 0);
    s.roller(6, 0);
    s.linkLabel(s.link(3, 0, false), false, "6.0200");
    s.axes();
    s.arrowT(s.X(3), s.Y(-0.8) + 40, 0, -1, s.Y(0) - s.Y(-0.8) - 80, kLoad);
    // Above the raised node, clear of the dashed deflected line.
    s.centredT(s.X(3), s.Y(-0.8) - 150, "-5cm", kLoad);
}

// "2,500": cable element 2 tensioned by 500 kN.
void cableTension(ui::PictureBox& p) {
    Sketch s(p, -0.6, -5.3, 9.6, 0.6);
    stayedGirder(s, 2);
    // The jack at the girder end of cable 2 pulls along the cable towards the tower.
    const double ax = s.X(6), ay = s.Y(0);
    const double dx = s.X(0) - ax, dy = s.Y(-5) - ay, len = std::hypot(dx, dy);
    const double ux = dx / len, uy = dy / len;
    const double off = 110;  // beside the cable
    s.arrowT(ax + ux * 560 - uy * off, ay + uy * 560 + ux * off, ux, uy, 330, kLoad);
    // The next cable may pass behind the value.
    s.plateLeftT(ax + ux * 480 - uy * off + 60, ay + uy * 480 + ux * off + 110, "500kN", kLoad);
}

// "1,5,-5": element 1 warmed by 5 degrees at its top flange and cooled by 5 at the bottom; it
// bows upwards.
void temperatureLoad(ui::PictureBox& p) {
    const double d = 0.35;
    Sketch s(p, -0.3, -1.5, 6.3, 1.2);
    s.member(0, -d, 6, -d, kLoad);
    s.member(0, d, 6, d, kCold);
    s.member(0, -d, 0, d);
    s.member(6, -d, 6, d);
    s.member(0, 0, 6, 0);
    s.elementNumber(0, 0, 6, 0, "1", 0.25);
    s.node(0, 0);
    s.node(6, 0);
    s.nodeNumber(0, 0, "1", -160, -130);
    s.nodeNumber(6, 0, "2", 160, -130);
    s.pin(0, d);
    s.roller(6, d);
    for (int k = 0; k < 12; ++k) {
        const auto y = [](double x) { return -0.55 - 0.5 * (1 - (x - 3) * (x - 3) / 9); };
        const double xa = k * 0.5, xb = xa + 0.5;
        s.dashedMember(xa, y(xa), xb, y(xb), kNote);
    }
    s.centredT(s.X(3), s.Y(-1.05) - 150, "上翼缘 5(c)", kLoad);
    s.centredT(s.X(3), s.Y(d) + 230, "下翼缘 -5(c)", kCold);
}

}  // namespace

void drawFirstWindowSketch(ui::PictureBox& p) {
    // Nodes 1, 3, 5 on the bottom chord, 2, 4, 6 on the top chord; a pin (two supports) at 1
    // and a roller (one) at 5.
    const Node n[] = {{0, 0}, {0, 3}, {0, 0}, {4, 3}, {4, 0}, {8, 3}, {8, 0}};
    const std::pair<int, int> elements[] = {{1, 3}, {3, 5}, {2, 4}, {4, 6}, {1, 2}, {3, 4}, {5, 6}, {1, 4}, {4, 5}};
    Sketch s(p, 0, 0, 8, 3);
    for (const auto& [i, j] : elements) s.member(n[i].x, n[i].y, n[j].x, n[j].y);
    int e = 0;
    for (const auto& [i, j] : elements) s.elementNumber(n[i].x, n[i].y, n[j].x, n[j].y, std::to_string(++e));
    for (int k = 1; k <= 6; ++k) {
        s.node(n[k].x, n[k].y);
        const bool top = n[k].y == 0;
        s.nodeNumber(n[k].x, n[k].y, std::to_string(k), top ? 0 : 250, top ? -170 : 150);
    }
    s.pin(0, 3);
    s.roller(8, 3);
}

void drawElementCountPicture(ui::PictureBox& p) {
    Sketch s(p, -0.6, -5.3, 9.6, 0.6, 2);
    stayedGirder(s, 0);
    s.legend({"单元总数：7", "索单元1、2、3先编号"});
}

void drawElementPicture(ui::PictureBox& p) {
    static constexpr const char* kSections[] = {"002", "001", "002", "003", "002", "001", "002"};
    Sketch s(p, 0, 0, 8, 3, 1);
    for (const auto& [i, j] : kTrussElements) s.member(kTrussNodes[i].x, kTrussNodes[i].y, kTrussNodes[j].x, kTrussNodes[j].y);
    for (int e = 1; e <= 7; ++e) {
        const auto [i, j] = kTrussElements[e - 1];
        const Node a = kTrussNodes[i], b = kTrussNodes[j];
        s.elementNumber(a.x, a.y, b.x, b.y, std::to_string(e));
        const double mx = s.X((a.x + b.x) / 2), my = s.Y((a.y + b.y) / 2);
        const OleColour c = e == 4 ? kLoad : kSectionText;
        if (a.y != b.y)  // a diagonal: beside its number, clear of the member
            s.leftT(mx + s.numberRadius(std::to_string(e)) + 50, my, kSections[e - 1], c);
        else
            s.centredT(mx, my + (a.y == 0 ? -230 : 240), kSections[e - 1], c);
    }
    // Element 4 runs from its I end (node 2, the smaller number) to its J end (node 4).
    s.centredT(s.X(2.6), s.Y(0) + 150, "I", kLoad);
    s.centredT(s.X(5.4), s.Y(0) + 150, "J", kLoad);
    trussNodes(s);
    s.legend({"第4单元：I端2，J端4，截面003"});
}

void drawElementStagePicture(ui::PictureBox& p) {
    Sketch s(p, 0, 0, 8, 3, 2);
    for (int e = 1; e <= 7; ++e) {
        const auto [i, j] = kTrussElements[e - 1];
        const Node a = kTrussNodes[i], b = kTrussNodes[j];
        if (e == 2 || e == 7)
            s.dashedMember(a.x, a.y, b.x, b.y, kLoad);
        else
            s.member(a.x, a.y, b.x, b.y);
    }
    for (int e = 1; e <= 7; ++e) {
        const auto [i, j] = kTrussElements[e - 1];
        s.elementNumber(kTrussNodes[i].x, kTrussNodes[i].y, kTrussNodes[j].x, kTrussNodes[j].y, std::to_string(e));
    }
    trussNodes(s);
    s.legend({"2、7单元：工况2安装，工况3拆除", "安装工况号2，拆除工况号3"});
}

void drawSupportCountPicture(ui::PictureBox& p) {
    Sketch s(p, -1.6, -0.6, 7.6, 1.0, 1);
    s.member(0, 0, 3, 0);
    s.member(3, 0, 6, 0);
    s.elementNumber(0, 0, 3, 0, "1");
    s.elementNumber(3, 0, 6, 0, "2");
    for (double x : {0.0, 3.0, 6.0}) s.node(x, 0);
    s.nodeNumber(0, 0, "1", 150, -170);
    s.nodeNumber(3, 0, "2", 0, -170);
    s.nodeNumber(6, 0, "3", 0, -170);
    s.linkLabel(s.link(0, 0, true), true, "支座1");
    s.linkLabel(s.link(0, 0, false), false, "支座2");
    s.linkLabel(s.link(6, 0, false), false, "支座3");
    s.legend({"支座总数：3"});
}

void drawSupportPicture(ui::PictureBox& p) {
    Sketch s(p, -1.6, -0.6, 7.9, 1.0, 1);
    s.member(0, 0, 3, 0);
    s.member(3, 0, 6, 0);
    for (double x : {0.0, 3.0, 6.0}) s.node(x, 0);
    s.nodeNumber(0, 0, "1", 150, -170);
    s.nodeNumber(3, 0, "2", 0, -170);
    s.nodeNumber(6, 0, "3", -150, -170);
    s.linkLabel(s.link(0, 0, true), true, "1.0100");
    s.linkLabel(s.link(0, 0, false), false, "1.0200");
    s.linkLabel(s.link(3, 0, false), false, "2.0201");
    s.linkLabel(s.link(6, 0, false), false, "3.0200");
    s.clamp(6, 0);
    s.leftT(s.X(6) + 140, s.Y(0) - 140, "3.0300", kSupport);
    s.legend({"2.0201：2节点竖向(02)抗拉(01)支座"});
}

void drawLoadPicture(ui::PictureBox& p, LoadKind kind) {
    switch (kind) {
        case LoadKind::Nodal: nodalLoads(p); break;
        case LoadKind::MemberPoint: memberPointLoad(p); break;
        case LoadKind::Distributed: distributedLoad(p); break;
        case LoadKind::ForcedDisplacement: forcedDisplacement(p); break;
        case LoadKind::CableTension: cableTension(p); break;
        case LoadKind::Temperature: temperatureLoad(p); break;
    }
}

}  // namespace molva::mordavex
