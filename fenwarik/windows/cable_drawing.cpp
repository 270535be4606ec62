/*
 * Scales a cable's span to a picture box, draws the chord over its right triangle and lays the
 * cable below the chord with the sags enlarged. The scale and end points are worked out once in
 * frameGeometry; drawFrame returns them, and both cable functions place their points with them, so
 * the frame comes first. Each pen setting, line and letter goes through one wrapper that either
 * lets a fault out or swallows it.
 */
#include "fenwarik/windows/cable_drawing.h"

#include <exception>

#include "platform/text/numbers.h"

namespace molva::fenwarik {

namespace {

// The coordinates are worked out inside fn, so a row missing from the load table is treated like a
// failing line: under PassOver it costs that one statement only.
template <class Fn>
void statement(OnFault onFault, const Fn& fn) {
    if (onFault == OnFault::Throw) {
        fn();
        return;
    }
    try {
        fn();
    } catch (const std::exception&) {
        // A redraw goes on with its next statement.
    }
}

}  // namespace

FrameGeometry frameGeometry(double W, double Ht, double l1, double h1) {
    FrameGeometry g;
    // The smaller scale wins so that both directions fit, with 400 twips left for margins. For a
    // 3015 x 1935 picture, l1 = 100 and h1 = 50 give 26.15 and 30.7, so s is 26.15. A zero h1
    // yields 100000, which leaves the choice to the width.
    const double sx = l1 > 0 ? (W - 400) / l1 : 100000;
    const double sy = h1 > 0 ? (Ht - 400) / h1 : 100000;
    g.s = sy < sx ? sy : sx;
    g.cx = W / 2;
    g.cy = Ht / 2 - 50;
    g.xA = g.cx - g.s * l1 / 2;
    g.yA = g.cy + g.s * h1 / 2;
    g.xB = g.cx + g.s * l1 / 2;
    g.yB = g.cy - g.s * h1 / 2;
    return g;
}

FrameGeometry drawFrame(ui::PictureBox& p, double l1, double h1, OnFault onFault) {
    const auto bounds = p.bounds();
    const FrameGeometry g = frameGeometry(bounds.width, bounds.height, l1, h1);
    statement(onFault, [&] { p.setForeColor(ui::draw::sys::ButtonText); });
    statement(onFault, [&] { p.setDrawWidth(1); });
    statement(onFault, [&] { p.Line(g.xA, g.yA, g.xB, g.yB); });
    statement(onFault, [&] { p.Line(g.xA, g.yA, g.xB, g.yA); });
    statement(onFault, [&] { p.Line(g.xB, g.yA, g.xB, g.yB); });
    statement(onFault, [&] {
        p.setCurrentX(g.xA - 100);
        p.setCurrentY(g.yA - 120);
        p.Print("A");
    });
    statement(onFault, [&] {
        p.setCurrentX(g.xB + 20);
        p.setCurrentY(g.yB - 20);
        p.Print("B");
    });
    return g;
}

void drawSagCable(ui::PictureBox& p, const FrameGeometry& g, double l1, double h1,
                  const SagTable& table, int points, double m, OnFault onFault) {
    statement(onFault, [&] { p.setForeColor(kSagCableColour); });
    statement(onFault, [&] { p.setDrawWidth(2); });
    const auto px = [&](int i) { return g.xA + g.s * table.x[i]; };
    // Picture y grows downwards, so heights above A are subtracted. With l1 = 100, h1 = 50, x =
    // 50, f = 2 and m = 3 the point lies 25 - 6 = 19 m above A.
    const auto py = [&](int i) { return g.yA - g.s * (h1 * table.x[i] / l1 - m * table.f[i]); };
    for (int i = 0; i + 1 < points && i + 1 < static_cast<int>(table.x.size()); ++i)
        statement(onFault, [&] { p.Line(px(i), py(i), px(i + 1), py(i + 1)); });
}

void drawLoadedCable(ui::PictureBox& p, const FrameGeometry& g, double l1, double h1,
                     const std::vector<PointLoadRow>& table, int count, double m, OnFault onFault) {
    statement(onFault, [&] { p.setForeColor(kLoadColour); });
    const auto px = [&](int i) { return g.xA + g.s * table.at(i).x; };
    const auto yc = [&](int i) { return g.yA - g.s * table.at(i).x * h1 / l1; };
    const auto py = [&](int i) { return yc(i) + m * g.s * table.at(i).f; };
    // Starts at 1 because each step reaches back to row i - 1; row 0 must therefore be present. A
    // count of 0 draws no cable at all.
    for (int i = 1; i <= count; ++i) {
        statement(onFault, [&] { p.Line(px(i), yc(i), px(i), py(i)); });
        statement(onFault, [&] { p.Line(px(i - 1), py(i - 1), px(i), py(i)); });
        statement(onFault, [&] { p.Line(px(i) - 40, py(i) - 100, px(i), py(i)); });
        statement(onFault, [&] { p.Line(px(i) + 40, py(i) - 100, px(i), py(i)); });
        statement(onFault, [&] {
            p.setCurrentX(px(i) - 20);
            p.setCurrentY(yc(i) - 200);
            p.Print(text::plainNumberText(i));
        });
        if (i == count) statement(onFault, [&] { p.Line(g.xB, g.yB, px(i), py(i)); });
    }
}

}  // namespace molva::fenwarik
