/*
 * Turns the plot state into strokes and text on a picture box. Packed member and support codes are
 * decoded into node numbers, these into as-built or displaced positions, and each drawing
 * statement then runs through a Steps policy. The state is only read here, while the picture
 * carries its current colour and line width from one figure to the next, so the order of calls
 * shows in the result. Load records take another path: self-weight is drawn here and the other
 * groups go to the load symbol routines.
 */
#include "mordavex/deformation_plot/deformation_drawing.h"

#include <string>

#include "mordavex/load_symbols/load_symbols.h"
#include "platform/text/numbers.h"

namespace molva::mordavex::deformation {

namespace {

// The node number at (x − 25, y − 15) of a point.
void printNodeNumber(ui::PictureBox& p, int node, double x, double y) {
    printAt(p, x - 25, y - 15, std::to_string(node));
}

// The glyph of a support by direction: 2 "|y", 1 "x--", 3 "m)"; none for any other.
void printSupportGlyph(ui::PictureBox& p, int direction, double x, double y) {
    // The offsets differ by direction, so the glyphs of a node held in several directions start at
    // different places: for a node at (1000, 1000), "|y" at (960, 1100), "x--" at (700, 1020) and
    // "m)" at (800, 1100).
    if (direction == 2) printAt(p, x - 40, y + 100, "|y");
    else if (direction == 1) printAt(p, x - 300, y + 20, "x--");
    else if (direction == 3) printAt(p, x - 200, y + 100, "m)");
}

std::uint32_t supportColour(int type) {
    if (type == 1) return kSupportType1;
    if (type == 2) return kSupportType2;
    return kBlack;
}

}  // namespace

void drawOriginalStructure(ui::PictureBox& p, const DeformationPlotState& s, Steps step) {
    step([&] { p.Cls(); });
    drawAxesGlyph(p, step);
    // Statement by statement, so that passing over a member's line still prints its numbers.
    for (int e = 1; e <= s.elementCount; ++e) {
        MemberEnds m;
        // Under passingOver a key that fails to decode leaves m at nodes 0 and 0; the flag keeps
        // such a member from being drawn there.
        bool known = false;
        step([&] {
            m = keyMemberEnds(slot(s.elementKeys, e));
            known = true;
        });
        if (!known) continue;
        // Set again for each member, because the numbers of the member before left the picture
        // dark red.
        step([&] { p.setForeColor(ui::draw::sys::MenuText); });
        step([&] { p.Line(builtX(s, m.i), builtY(s, m.i), builtX(s, m.j), builtY(s, m.j)); });
        step([&] { p.setForeColor(kNodeNumberRed); });
        step([&] { printNodeNumber(p, m.i, builtX(s, m.i), builtY(s, m.i)); });
        step([&] { printNodeNumber(p, m.j, builtX(s, m.j), builtY(s, m.j)); });
    }
    for (int i = 1; i <= s.supportCount; ++i) {
        SupportParts sp;
        bool known = false;
        step([&] {
            sp = supportParts(slot(s.supportCodes, i));
            known = true;
        });
        if (!known) continue;
        step([&] { p.setForeColor(supportColour(sp.type)); });
        // If a member ends at this node, its number already stands here in dark red; this prints
        // it again at the same place in the support's colour.
        step([&] { printNodeNumber(p, sp.node, builtX(s, sp.node), builtY(s, sp.node)); });
        step([&] { printSupportGlyph(p, sp.direction, builtX(s, sp.node), builtY(s, sp.node)); });
    }
}

// The caller sets colour and line width first: the first displaced line uses them as they are.
// With asBuilt each pass ends at width 2 and the stage colour, ready for the next member's
// displaced line; without it the pen is never touched.
void drawStageMembers(ui::PictureBox& p, const DeformationPlotState& s, bool asBuilt, Steps step) {
    const std::uint32_t stageColour = drawableColour(s.stageColour);
    for (int i = 1; i <= s.stageElementCount; ++i) {
        MemberEnds m;
        bool known = false;
        step([&] {
            m = stageMemberEnds(slot(s.stageElements, i));
            known = true;
        });
        if (!known) continue;
        step([&] { p.Line(displacedX(s, m.i), displacedY(s, m.i), displacedX(s, m.j), displacedY(s, m.j)); });
        if (!asBuilt) continue;
        step([&] { p.setForeColor(kBlack); });
        step([&] { p.setDrawWidth(1); });
        step([&] { p.Line(builtX(s, m.i), builtY(s, m.i), builtX(s, m.j), builtY(s, m.j)); });
        step([&] { p.setDrawWidth(2); });
        step([&] { printNodeNumber(p, m.i, builtX(s, m.i), builtY(s, m.i)); });
        step([&] { printNodeNumber(p, m.j, builtX(s, m.j), builtY(s, m.j)); });
        step([&] { p.setForeColor(stageColour); });
    }
}

void drawStageSupports(ui::PictureBox& p, const DeformationPlotState& s, Steps step) {
    for (int i = 1; i <= s.stageSupportCount; ++i) {
        // One step holds the whole support, so no flag is needed: a code or node that fails drops
        // both the number and the glyph, and passingOver goes on with the next support.
        step([&] {
            const double code = slot(s.stageSupports, i);
            const SupportParts sp = supportParts(code);
            const double x = displacedX(s, sp.node), y = displacedY(s, sp.node);
            printNodeNumber(p, sp.node, x, y);
            printSupportGlyph(p, sp.direction, x, y);
        });
    }
}

namespace {

// The load symbol context of the window: its tables, plot transform, f and k.
load_symbols::LoadSymbolContext symbolContext(const DeformationPlotState& s, ui::PictureBox* picture) {
    // The context points to the state's load tables and to the picture, so it must not outlive
    // either.
    load_symbols::LoadSymbolContext c;
    c.picture = picture;
    c.loads = &s.loads;
    c.nodeX = s.nodeX;
    c.nodeY = s.nodeY;
    c.elementKeys = s.elementKeys;
    c.transform = s.transform;
    c.k = s.k;
    c.f = s.f;
    c.nodeDx = s.dx;
    c.nodeDy = s.dy;
    return c;
}

// Six arrows pointing down onto the member from P1 to P2, joined at their tails, and "qW".
void drawSelfWeight(ui::PictureBox& p, const DeformationPlotState& s, int row) {
    const load_symbols::LoadTable& t = s.loads.selfWeight;
    const double q = t.at(row, 4);
    if (!(q > 0)) return;
    // Rounded first because nodeIndex cuts the fraction off: a stored 11.9999 must give node 12,
    // not 11.
    const int ni = nodeIndex(text::roundHalfEven(t.at(row, 2)));
    const int nj = nodeIndex(text::roundHalfEven(t.at(row, 3)));
    const double x1 = displacedX(s, ni), y1 = displacedY(s, ni);
    const double x2 = displacedX(s, nj), y2 = displacedY(s, nj);
    const double sk = s.transform.s * s.k;
    // Shaft height, barb height and barb half-width grow with the plot scale and k: with s = 100
    // and k = 10, sk is 1000 and they are 150, 40 and 20.
    const double h = 0.15 * sk, a = 0.04 * sk, b = 0.02 * sk;
    // From here a failing stroke loses only itself. The node lookups above run outside any step,
    // so a bad node number leaves the function before anything is drawn.
    const Steps step = Steps::passingOver();
    auto arrow = [&](double x, double y) {
        step([&] { p.Line(x, y - h, x, y); });
        step([&] { p.Line(x - b, y - a, x, y); });
        step([&] { p.Line(x + b, y - a, x, y); });
    };
    arrow(x1, y1);
    arrow(x2, y2);
    step([&] { p.Line(x1, y1 - h, x2, y2 - h); });
    // Inner arrows at the fifths of the member: from x1 = 0 to x2 = 1000 they stand at 200, 400,
    // 600 and 800.
    for (int m = 1; m <= 4; ++m) arrow(x1 + m * (x2 - x1) / 5, y1 + m * (y2 - y1) / 5);
    step([&] { printAt(p, (x1 + x2) / 2, (y1 + y2) / 2 - h - 200, text::plainNumberText(q) + "W"); });
}

}  // namespace

void drawLoadRecord(ui::PictureBox& p, const DeformationPlotState& s, LoadGroup group, int row, bool selfWeight) {
    // The try also covers the lookups of nodes and table values, so a bad record costs its own
    // symbol and a caller's loop over records can go on.
    try {
        const load_symbols::LoadSymbolContext c = symbolContext(s, &p);
        switch (group) {
        case LoadGroup::SelfWeight:
            if (selfWeight) drawSelfWeight(p, s, row);
            break;
        case LoadGroup::Nodal: load_symbols::DrawNodalLoad(c, row); break;
        case LoadGroup::MemberPoint: load_symbols::DrawMemberPointLoad(c, row); break;
        case LoadGroup::Distributed: load_symbols::DrawDistributedLoad(c, row); break;
        case LoadGroup::ForcedDisplacement: load_symbols::DrawForcedDisplacement(c, row); break;
        case LoadGroup::CableTension: load_symbols::DrawCableTension(c, row); break;
        case LoadGroup::Temperature: load_symbols::DrawTemperatureLoad(c, row); break;
        }
    } catch (const std::exception&) {
    }
}

}  // namespace molva::mordavex::deformation
