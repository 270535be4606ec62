/*
 * Flattens a picture's display list into Fig records and checks them against a hand-written list.
 * figures() converts the records one for one in drawing order, describe() words them for messages,
 * and expectFigures pairs the two lists by index and asks sameFig about each pair. Geometry and
 * text decide a match; colour and pen width are copied but left for the tests to check themselves.
 */
#pragma once
// The figures of a picture's display list in a form that tests compare: lines, texts and arcs
// with their positions in twips, compared within a tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/surface/picture_box.h"

namespace molva::test {

struct Fig {
    char kind = 'L';  // 'L' line (x1,y1)-(x2,y2); 'T' text at (x1,y1); 'A' arc centre (x1,y1) radius x2
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string text;
    double start = 0, end = 0;  // arcs
    std::uint32_t colour = 0;   // &HBBGGRR as drawn
    int width = 0;              // pen width (lines, arcs)

    // Leaves colour and width at 0: expected figures need neither, as sameFig does not look at
    // them.
    static Fig make(char kind, double x1, double y1, double x2, double y2) {
        Fig f;
        f.kind = kind;
        f.x1 = x1;
        f.y1 = y1;
        f.x2 = x2;
        f.y2 = y2;
        return f;
    }
    static Fig line(double x1, double y1, double x2, double y2) { return make('L', x1, y1, x2, y2); }
    static Fig label(double x, double y, std::string t) {
        Fig f = make('T', x, y, 0, 0);
        f.text = std::move(t);
        return f;
    }
    static Fig arc(double x, double y, double r, double a0, double a1) {
        Fig f = make('A', x, y, r, 0);
        f.start = a0;
        f.end = a1;
        return f;
    }
};

inline std::string describe(const Fig& f) {
    std::ostringstream out;
    out << f.kind << " (" << f.x1 << ", " << f.y1 << ")";
    if (f.kind == 'L') out << "-(" << f.x2 << ", " << f.y2 << ")";
    if (f.kind == 'T') out << " \"" << f.text << "\"";
    if (f.kind == 'A') out << " r=" << f.x2 << " " << f.start << ".." << f.end;
    return out.str();
}

inline std::vector<Fig> figures(const ui::PictureBox& picture) {
    std::vector<Fig> out;
    for (const auto& p : picture.displayList()) {
        if (const auto* l = std::get_if<ui::draw::LineRec>(&p)) {
            Fig f = Fig::line(l->x1, l->y1, l->x2, l->y2);
            f.colour = l->pen.colour;
            f.width = l->pen.width;
            out.push_back(f);
        } else if (const auto* t = std::get_if<ui::draw::TextRec>(&p)) {
            Fig f = Fig::label(t->x, t->y, t->text);
            f.colour = t->colour;
            out.push_back(f);
        } else if (const auto* c = std::get_if<ui::draw::CircleRec>(&p)) {
            // A circle without start and end angles comes out as 0..0.
            Fig f = Fig::arc(c->x, c->y, c->radius, c->start.value_or(0), c->end.value_or(0));
            f.colour = c->pen.colour;
            f.width = c->pen.width;
            out.push_back(f);
        } else {
            // Any other record keeps its place as '?', so the count stays right and it matches no
            // line, text or arc.
            out.push_back(Fig::make('?', 0, 0, 0, 0));
        }
    }
    return out;
}

// A NaN coordinate compares false and so counts as a mismatch, whatever the tolerance.
inline bool near(double a, double b, double tol) { return std::fabs(a - b) <= tol; }

inline bool sameFig(const Fig& a, const Fig& e, double tol) {
    if (a.kind != e.kind) return false;
    if (!near(a.x1, e.x1, tol) || !near(a.y1, e.y1, tol)) return false;
    if (a.kind == 'L' && (!near(a.x2, e.x2, tol) || !near(a.y2, e.y2, tol))) return false;
    if (a.kind == 'T' && a.text != e.text) return false;
    // Angles are in radians, so they get their own 1e-6 instead of a tolerance in twips.
    if (a.kind == 'A' && (!near(a.x2, e.x2, tol) || !near(a.start, e.start, 1e-6) || !near(a.end, e.end, 1e-6)))
        return false;
    return true;
}

// The figures in order, each within tol twips of the one expected.
inline void expectFigures(const std::vector<Fig>& actual, const std::vector<Fig>& expected, double tol = 0.05) {
    // Running to the longer length reports missing and surplus figures one by one, along with the
    // mismatches before them.
    const std::size_t n = std::max(actual.size(), expected.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (i >= actual.size()) {
            ADD_FAILURE() << "figure " << i << " missing: expected " << describe(expected[i]);
        } else if (i >= expected.size()) {
            ADD_FAILURE() << "figure " << i << " not expected: " << describe(actual[i]);
        } else if (!sameFig(actual[i], expected[i], tol)) {
            ADD_FAILURE() << "figure " << i << ": got " << describe(actual[i]) << ", expected "
                          << describe(expected[i]);
        }
    }
}

}  // namespace molva::test
