/*
 * Draws the figures of the stress plot on a picture, taking node coordinates from the state and
 * turning them into screen points as origin plus scale times coordinate. The state's transform and
 * node table must therefore be filled before a figure is drawn. Each drawing statement is handed
 * to step as its own closure, with table lookups inside it, so a bad node number fails within that
 * one statement and step decides whether the figure goes on. The label helpers set no colour
 * themselves: they print in whatever the caller set last.
 */
#include "mordavex/stress_plot/stress_drawing.h"

#include <string>

namespace molva::mordavex::stress {

double nodeScreenX(const StressPlotState& s, double node) {
    return s.transform.x0 + s.transform.s * s.nodeX.at(static_cast<std::size_t>(slotIndex(node, kNodeSlots)));
}

double nodeScreenY(const StressPlotState& s, double node) {
    return s.transform.y0 + s.transform.s * s.nodeY.at(static_cast<std::size_t>(slotIndex(node, kNodeSlots)));
}

void printNodeNumber(ui::PictureBox& p, const StressPlotState& s, double node, Steps step) {
    step([&] { printAt(p, nodeScreenX(s, node) - 25, nodeScreenY(s, node) - 15, printNumber(node)); });
}

void printElementLabel(ui::PictureBox& p, const StressPlotState& s, int element, MemberEnds ends, Steps step) {
    step([&] {
        const auto& t = s.transform;
        const double xi = s.nodeX.at(static_cast<std::size_t>(slotIndex(ends.i, kNodeSlots)));
        const double xj = s.nodeX.at(static_cast<std::size_t>(slotIndex(ends.j, kNodeSlots)));
        const double yi = s.nodeY.at(static_cast<std::size_t>(slotIndex(ends.i, kNodeSlots)));
        const double yj = s.nodeY.at(static_cast<std::size_t>(slotIndex(ends.j, kNodeSlots)));
        printAt(p, t.x0 + t.s * (xi + xj) / 2 - 30, t.y0 + t.s * (yi + yj) / 2 - 10, elementLabel(element));
    });
}

// The node number is printed through its own steps, ahead of the glyph, so it can appear even when
// the glyph fails. A direction other than 1, 2 or 3 prints the number alone.
void printSupport(ui::PictureBox& p, const StressPlotState& s, double node, int direction, Steps step) {
    printNodeNumber(p, s, node, step);
    step([&] {
        const double x = nodeScreenX(s, node);
        const double y = nodeScreenY(s, node);
        switch (direction) {
        case 2: printAt(p, x - 40, y + 100, "|y"); break;
        case 1: printAt(p, x - 300, y + 20, "x--"); break;
        case 3: printAt(p, x - 200, y + 100, "m)"); break;
        default: break;
        }
    });
}

void drawOriginalStructure(ui::PictureBox& p, const StressPlotState& s, Steps step) {
    for (int e = 1; e <= s.elementCount; ++e) {
        MemberEnds ends;
        step([&] { ends = keyEnds(s.elementKeys.at(static_cast<std::size_t>(e))); });
        step([&] { p.setForeColor(kOriginalMember); });
        step([&] { p.setDrawWidth(2); });
        step([&] {
            p.Line(nodeScreenX(s, ends.i), nodeScreenY(s, ends.i), nodeScreenX(s, ends.j), nodeScreenY(s, ends.j));
        });
        // From here both node numbers are red; the element label below needs its own colour set
        // again.
        step([&] { p.setForeColor(kRed); });
        printNodeNumber(p, s, ends.i, step);
        printNodeNumber(p, s, ends.j, step);
        step([&] { p.setForeColor(kOriginalElementLabel); });
        printElementLabel(p, s, e, ends, step);
    }
    for (int r = 1; r <= s.supportCount; ++r) {
        SupportParts parts;
        // step may swallow the exception of a failed decode, so this flag, set last in the
        // closure, is what tells the loop that parts holds real values.
        bool decoded = false;
        step([&] {
            parts = supportParts(s.supportCodes.at(static_cast<std::size_t>(r)));
            decoded = true;
        });
        if (!decoded) continue;  // a code that does not decode draws nothing
        // Black is set anew for each row because the row before may have left a type colour; type
        // 0 matches neither test below and stays black.
        step([&] { p.setForeColor(kBlack); });
        if (parts.type == 1) step([&] { p.setForeColor(kSupportType1); });
        if (parts.type == 2) step([&] { p.setForeColor(kSupportType2); });
        printSupport(p, s, parts.node, parts.direction, step);
    }
}

void drawSelfWeightSymbol(ui::PictureBox& p, double xi, double yi, double xj, double yj, double s, double k,
                          double q, Steps step) {
    // The sizes follow both scales: s = 1000 and k = 2 give a shaft of 300, a head 80 long and 40
    // to either side.
    const double h = 0.15 * s * k;
    const double d = 0.04 * s * k;
    const double w = 0.02 * s * k;
    auto arrow = [&](double x, double y) {
        step([&] { p.Line(x, y - h, x, y); });
        step([&] { p.Line(x - w, y - d, x, y); });
        step([&] { p.Line(x + w, y - d, x, y); });
    };
    arrow(xi, yi);
    arrow(xj, yj);
    step([&] { p.Line(xi, yi - h, xj, yj - h); });
    // Four inner arrows stand at the fifths of the member: from x = 0 to 1000 they fall at 200,
    // 400, 600 and 800.
    for (int n = 1; n <= 4; ++n) arrow(xi + n * (xj - xi) / 5, yi + n * (yj - yi) / 5);
    step([&] { printAt(p, (xi + xj) / 2, (yi + yj) / 2 - h - 200, plainText(q) + "W"); });
}

}  // namespace molva::mordavex::stress
