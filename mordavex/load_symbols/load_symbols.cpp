#include "mordavex/load_symbols/load_symbols.h"

#include <cmath>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/text/numbers.h"
#include "platform/ui/surface/picture_box.h"

namespace molva::mordavex::load_symbols {

namespace {

struct Point {
    double x = 0, y = 0;
};

// Every drawing statement stands on its own: a figure the picture refuses (a point beyond its
// range) is skipped and the symbol goes on.
void line(const LoadSymbolContext& c, Point from, Point to) {
    try {
        c.picture->Line(static_cast<float>(from.x), static_cast<float>(from.y), static_cast<float>(to.x),
                        static_cast<float>(to.y));
    } catch (const std::exception&) {
    }
}

void label(const LoadSymbolContext& c, Point at, const std::string& text) {
    try {
        c.picture->setCurrentX(static_cast<float>(at.x));
        c.picture->setCurrentY(static_cast<float>(at.y));
        c.picture->Print(text);
    } catch (const std::exception&) {
    }
}

void arc(const LoadSymbolContext& c, Point centre, double radius, double start, double end) {
    try {
        ui::PictureBox::CircleOptions options;
        options.start = start;
        options.end = end;
        c.picture->Circle(static_cast<float>(centre.x), static_cast<float>(centre.y), static_cast<float>(radius),
                          options);
    } catch (const std::exception&) {
    }
}

std::string numberLabel(double value) { return text::plainNumberText(value); }

double sign(double value) { return value > 0 ? 1.0 : -1.0; }

double tableValue(std::span<const double> table, int index, int limit) {
    if (index < 0 || index > limit || static_cast<std::size_t>(index) >= table.size())
        throw std::out_of_range("table index out of range");
    return table[static_cast<std::size_t>(index)];
}

// A node's displacement; a window without displacement tables draws the nodes as built.
double displacement(std::span<const double> table, int node) {
    if (table.empty()) return 0.0;
    return tableValue(table, node, kMaxNodes);
}

// The number in a cell as a table index (node or element number), rounded to the nearest whole
// number; std::out_of_range when it can be no index.
int indexFromCell(double value) {
    if (!std::isfinite(value) || std::fabs(value) > 1e9) throw std::out_of_range("index out of range");
    return static_cast<int>(text::roundHalfEven(value));
}

struct NodeAt {
    Point drawn;         // on the picture, displaced by f·d
    double X = 0, Y = 0; // true displaced position in m (displacements cm / 100)
};

NodeAt nodeAt(const LoadSymbolContext& c, int node) {
    const double X = tableValue(c.nodeX, node, kMaxNodes);
    const double Y = tableValue(c.nodeY, node, kMaxNodes);
    const double dx = displacement(c.nodeDx, node);
    const double dy = displacement(c.nodeDy, node);
    const double s = c.transform.s;
    NodeAt at;
    at.drawn = {X * s + c.transform.x0 + dx * c.f, Y * s + c.transform.y0 + dy * c.f};
    at.X = X + dx / 100;
    at.Y = Y + dy / 100;
    return at;
}

struct Member {
    NodeAt i, j;
};

// The member of element `element` between its end nodes, decoded from the header element key
// by truncation: I = trunc(1000·key), J = trunc((1000·key − I)·1000). An element without a key
// is no member.
std::optional<Member> memberOf(const LoadSymbolContext& c, double elementCell) {
    try {
        const int e = indexFromCell(elementCell);
        const double key = tableValue(c.elementKeys, e, kMaxElements);
        if (key == 0) return std::nullopt;
        const double k1000 = 1000 * key;
        const double nodeI = std::trunc(k1000);
        const double nodeJ = std::trunc((k1000 - nodeI) * 1000);
        if (nodeI < 0 || nodeI > kMaxNodes || nodeJ < 0 || nodeJ > kMaxNodes) return std::nullopt;
        return Member{nodeAt(c, static_cast<int>(nodeI)), nodeAt(c, static_cast<int>(nodeJ))};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Length in m between the displaced ends at true size, never 0.
double trueLength(const Member& m) {
    return std::sqrt((m.j.X - m.i.X) * (m.j.X - m.i.X) + (m.j.Y - m.i.Y) * (m.j.Y - m.i.Y)) + 0.000001;
}

Point along(const Member& m, double fraction) {
    return {m.i.drawn.x + (m.j.drawn.x - m.i.drawn.x) * fraction, m.i.drawn.y + (m.j.drawn.y - m.i.drawn.y) * fraction};
}

// ---- Symbols along a member (cable tension, temperature) ----

constexpr double kPi = 3.141592654;

struct Orientation {
    Point u;       // unit vector from I towards J on the picture
    Point n;       // u turned a quarter turn to the left on the screen
    bool raised;   // labels lifted by 180 twips (members running down to the right or up to the left)
};

Orientation orientationOf(Point pI, Point pJ) {
    double adx = std::fabs(pI.x - pJ.x);
    if (adx == 0) adx = 0.000001;
    const double a = std::atan(std::fabs(pI.y - pJ.y) / adx);
    const double ca = std::cos(a), sa = std::sin(a);
    const bool A = pI.x - pJ.x <= 0;
    const bool B = pI.y - pJ.y >= 0;
    if (A && B) return {{ca, -sa}, {-sa, -ca}, false};
    if (A) return {{ca, sa}, {sa, -ca}, true};
    if (B) return {{-ca, -sa}, {-sa, ca}, true};
    return {{-ca, sa}, {sa, ca}, false};
}

Point rotated(Point v, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The double arrow centred on P along u, half length L, strokes of length W at 30°. Inward
// arrows have their heads at P, outward ones at the two ends.
void doubleArrow(const LoadSymbolContext& c, Point P, Point u, double L, double W, bool inward) {
    const Point e1{P.x + L * u.x, P.y + L * u.y};
    const Point e2{P.x - L * u.x, P.y - L * u.y};
    const double angle = kPi / 6;
    auto strokes = [&](Point from, Point direction) {
        const Point plus = rotated(direction, angle);
        const Point minus = rotated(direction, -angle);
        line(c, from, {from.x + W * plus.x, from.y + W * plus.y});
        line(c, from, {from.x + W * minus.x, from.y + W * minus.y});
    };
    line(c, P, e1);
    strokes(inward ? P : e1, {-u.x, -u.y});
    line(c, P, e2);
    strokes(inward ? P : e2, u);
}

// ---- Arrows of the point symbols (nodal load, member point load, forced displacement) ----

// The horizontal, vertical and rotational components at P, each labelled with its value and
// the suffix. Shafts and wings run from P outwards; the moment arc spans the top of P.
void pointSymbol(const LoadSymbolContext& c, Point P, double horizontal, double vertical, double rotation,
                 const std::string& suffix) {
    const double sk = c.transform.s * c.k;
    const double x = P.x, y = P.y;
    if (horizontal != 0) {
        const double d = sign(horizontal);
        line(c, P, {x - d * 0.15 * sk, y});
        line(c, P, {x - d * 0.04 * sk, y - 0.02 * sk});
        line(c, P, {x - d * 0.04 * sk, y + 0.02 * sk});
        label(c, {x - d * 0.15 * sk - 200, y - 200}, numberLabel(horizontal) + suffix);
    }
    if (vertical != 0) {
        const double d = sign(vertical);
        line(c, P, {x, y - d * 0.15 * sk});
        line(c, P, {x - 0.02 * sk, y - d * 0.04 * sk});
        line(c, P, {x + 0.02 * sk, y - d * 0.04 * sk});
        const Point at = vertical > 0 ? Point{x - 200, y - 0.15 * sk - 200} : Point{x - 200, y + 0.15 * sk};
        label(c, at, numberLabel(vertical) + suffix);
    }
    if (rotation != 0) {
        const double start = 3.14 / 4;
        const double end = 3 * 3.14 / 4;
        const double radius = 0.1 * sk;
        arc(c, P, radius, start, end);
        const double cosine = std::cos(0.785), sine = std::sin(0.785);
        // Clockwise: head on the right end of the arc; anticlockwise: on the left end.
        const double d = rotation > 0 ? 1.0 : -1.0;
        const Point E{x + d * radius * cosine, y - radius * sine};
        line(c, {E.x - d * 0.04 * sk, E.y}, E);
        line(c, {E.x - d * 0.015 * sk, E.y - 0.04 * sk}, E);
        label(c, {x - 200, y - 0.1 * sk - 200}, numberLabel(rotation) + suffix);
    }
}

// ---- Distributed load rows ----

// One row of arrows (horizontal: along x; vertical: along y) over the stretch P1..P2.
struct Row {
    bool vertical;
    const LoadSymbolContext& c;
    double sk;

    // A point moved by `by` twips along the row's axis.
    Point shifted(Point p, double by) const { return vertical ? Point{p.x, p.y + by} : Point{p.x + by, p.y}; }

    // Load arrow with its head at T, direction d, shaft length len: shaft from the tail, then
    // the two wings (upper then lower, or left then right), each ending at T.
    void arrow(Point T, double d, double len) const {
        line(c, shifted(T, -d * len), T);
        const Point back = shifted(T, -d * 0.04 * sk);
        if (vertical) {
            line(c, {back.x - 0.02 * sk, back.y}, T);
            line(c, {back.x + 0.02 * sk, back.y}, T);
        } else {
            line(c, {back.x, back.y - 0.02 * sk}, T);
            line(c, {back.x, back.y + 0.02 * sk}, T);
        }
    }

    void draw(Point P1, Point P2, double q1, double q2) const {
        if (q1 == 0 && q2 == 0) return;
        const double u = 0.15 * sk;
        auto fifth = [&](int i) {
            return Point{P1.x + i * (P2.x - P1.x) / 5, P1.y + i * (P2.y - P1.y) / 5};
        };
        double length2 = u;  // shaft of the end-2 arrow, where its label goes
        if (q1 == 0) {
            const double d = sign(q2);
            arrow(P2, d, u);
            line(c, P1, shifted(P2, -d * u));
            for (int i = 1; i <= 4; ++i) arrow(fifth(i), d, i * u / 5);
        } else if (q2 == 0) {
            const double d = sign(q1);
            arrow(P1, d, u);
            line(c, shifted(P1, -d * u), P2);
            for (int i = 1; i <= 4; ++i) arrow(fifth(i), d, (5 - i) * u / 5);
        } else if ((q1 > 0) == (q2 > 0)) {
            const double d = sign(q1);
            double r = q2 / q1;
            if (r > 2) r = 2;
            if (r < 0.5) r = 0.5;
            length2 = r * u;
            arrow(P1, d, u);
            arrow(P2, d, r * u);
            line(c, shifted(P1, -d * u), shifted(P2, -d * r * u));
            for (int i = 1; i <= 4; ++i) arrow(fifth(i), d, u + i * (r * u - u) / 5);
        } else {
            // Opposite signs: equal end arrows, the change of direction at mid-stretch.
            const double d1 = sign(q1), d2 = sign(q2);
            arrow(P1, d1, u);
            arrow(P2, d2, u);
            line(c, shifted(P1, -d1 * u), shifted(P2, -d2 * u));
            arrow(fifth(1), d1, 3 * u / 5);
            arrow(fifth(2), d1, u / 5);
            arrow(fifth(3), d2, u / 5);
            arrow(fifth(4), d2, 3 * u / 5);
        }
        if (q1 != 0) label(c, shifted(P1, -sign(q1) * u), numberLabel(q1));
        if (q2 != 0) label(c, shifted(P2, -sign(q2) * length2), numberLabel(q2));
    }
};

// A cell of the record, or nothing when the row or column lies outside the table.
std::optional<double> cellOf(const LoadTable& table, int row, int column) {
    try {
        return table.at(row, column);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool usable(const LoadSymbolContext& c) { return c.picture != nullptr && c.loads != nullptr; }

// Draws the symbol at the node of column 1 with the three components of columns 2 to 4.
void nodeRecord(const LoadSymbolContext& c, const LoadTable& table, int record, const std::string& suffix) {
    try {
        const auto node = cellOf(table, record, 1);
        if (!node) return;
        const NodeAt at = nodeAt(c, indexFromCell(*node));
        pointSymbol(c, at.drawn, table.at(record, 2), table.at(record, 3), table.at(record, 4), suffix);
    } catch (const std::exception&) {
    }
}

// Cable tension and temperature: the double arrows beside the member's midpoint.
void memberMidSymbol(const LoadSymbolContext& c, const Member& m, double value, Point normal, bool raised,
                     Point u, const std::string& suffix, bool inwardWhenPositive) {
    if (value == 0) return;
    const double sk = c.transform.s * c.k;
    const Point M{m.i.drawn.x + (m.j.drawn.x - m.i.drawn.x) / 2, m.i.drawn.y + (m.j.drawn.y - m.i.drawn.y) / 2};
    const Point P{M.x + 0.06 * sk * normal.x, M.y + 0.06 * sk * normal.y};
    label(c, raised ? Point{P.x, P.y - 180} : P, numberLabel(value) + suffix);
    const bool inward = (value > 0) == inwardWhenPositive;
    doubleArrow(c, P, u, 0.075 * sk, 0.04 * sk, inward);
}

}  // namespace

void DrawCableTension(const LoadSymbolContext& context, int record) {
    if (!usable(context)) return;
    try {
        const LoadTable& table = context.loads->cableTension;
        const auto element = cellOf(table, record, 1);
        if (!element) return;
        const auto member = memberOf(context, *element);
        if (!member) return;
        const double tension = table.at(record, 2);
        const Orientation o = orientationOf(member->i.drawn, member->j.drawn);
        memberMidSymbol(context, *member, tension, o.n, o.raised, o.u, "C", true);
    } catch (const std::exception&) {
    }
}

void DrawTemperatureLoad(const LoadSymbolContext& context, int record) {
    if (!usable(context)) return;
    try {
        const LoadTable& table = context.loads->temperature;
        const auto element = cellOf(table, record, 1);
        if (!element) return;
        const auto member = memberOf(context, *element);
        if (!member) return;
        const Orientation o = orientationOf(member->i.drawn, member->j.drawn);
        // Top flange on the left of the direction I to J, bottom flange on the right.
        memberMidSymbol(context, *member, table.at(record, 2), o.n, o.raised, o.u, "T", false);
        memberMidSymbol(context, *member, table.at(record, 3), {-o.n.x, -o.n.y}, o.raised, o.u, "T", false);
    } catch (const std::exception&) {
    }
}

void DrawDistributedLoad(const LoadSymbolContext& context, int record) {
    if (!usable(context)) return;
    try {
        const LoadTable& table = context.loads->distributed;
        const auto element = cellOf(table, record, 1);
        if (!element) return;
        const auto member = memberOf(context, *element);
        if (!member) return;
        const double L = trueLength(*member);
        const Point I = member->i.drawn, J = member->j.drawn;
        const double a1 = table.at(record, 2), a2 = table.at(record, 3);
        const Point P1{I.x + (J.x - I.x) * a1 / L, I.y + (J.y - I.y) * a1 / L};
        const Point P2{I.x + (J.x - I.x) * a2 / L, I.y + (J.y - I.y) * a2 / L};
        const double sk = context.transform.s * context.k;
        Row{false, context, sk}.draw(P1, P2, table.at(record, 4), table.at(record, 5));
        Row{true, context, sk}.draw(P1, P2, table.at(record, 6), table.at(record, 7));
    } catch (const std::exception&) {
    }
}

void DrawNodalLoad(const LoadSymbolContext& context, int record) {
    if (!usable(context)) return;
    nodeRecord(context, context.loads->nodal, record, "");
}

void DrawMemberPointLoad(const LoadSymbolContext& context, int record) {
    if (!usable(context)) return;
    try {
        const LoadTable& table = context.loads->memberPoint;
        const auto element = cellOf(table, record, 1);
        if (!element) return;
        const auto member = memberOf(context, *element);
        if (!member) return;
        const Point P = along(*member, table.at(record, 2) / trueLength(*member));
        pointSymbol(context, P, table.at(record, 3), table.at(record, 4), table.at(record, 5), "");
    } catch (const std::exception&) {
    }
}

void DrawForcedDisplacement(const LoadSymbolContext& context, int record) {
    if (!usable(context)) return;
    nodeRecord(context, context.loads->forcedDisplacement, record, "S");
}

}  // namespace molva::mordavex::load_symbols
