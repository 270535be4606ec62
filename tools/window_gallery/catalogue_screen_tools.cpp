// The windows of the screen pen (vantorill) and the screen lock (Gardemolle).
#include <cmath>

#include "screen_tools/lock/lock_password.h"
#include "screen_tools/lock/screen_grab.h"
#include "screen_tools/lock/tessavrine.h"
#include "screen_tools/pen/transcreen.h"
#include "screen_tools/pen/vantoril.h"
#include "tools/window_gallery/window_catalogue.h"

namespace molva::gallery {

namespace pen = molva::screen_pen;
namespace lock = molva::screen_lock;

namespace {

// The pen as the program starts it: the palette loads, opens the drawing window over a snapshot
// of the desktop and comes up over it.
pen::vantoril& startPen(OpenWindow& w) {
    auto& capture = w.keep(std::make_unique<ui::QtScreenCapture>());
    auto& palette = w.keep(std::make_unique<pen::vantoril>(capture));
    palette.show();
    return palette;
}

}  // namespace

std::vector<WindowCase> screenToolWindows() {
    std::vector<WindowCase> cases;
    cases.push_back({"vantorill", "vantoril", [](Context&, OpenWindow& w) { w.setForm(startPen(w)); }, {}});
    // A freehand stroke, then a rectangle and an ellipse with a wider pen.
    cases.push_back({"vantorill", "transcreen", [](Context&, OpenWindow& w) {
                         pen::vantoril& palette = startPen(w);
                         pen::transcreen& drawing = *palette.drawing.get();
                         drawing.MouseDown(1, 0, 1500, 1500);
                         for (int k = 1; k <= 40; ++k)
                             drawing.MouseMove(1, 0, 1500 + 100.0f * k, 1800 + 300.0f * std::sin(k / 4.0f));
                         drawing.MouseUp(1, 0, 5500, 1800);
                         palette.Combo1.setText("6");
                         palette.Image_Click(pen::kRectangle);
                         drawing.MouseDown(1, 0, 1500, 3000);
                         drawing.MouseMove(1, 0, 5000, 5500);
                         drawing.MouseUp(1, 0, 5000, 5500);
                         palette.Image_Click(pen::kEllipse);
                         drawing.MouseDown(1, 0, 8000, 4000);
                         drawing.MouseMove(1, 0, 10000, 5500);
                         drawing.MouseUp(1, 0, 10000, 5500);
                         w.setForm(drawing);
                     }, {}});
    // Before locking: the two password boxes, 锁定 and 取消.
    cases.push_back({"Gardemolle", "tessavrine", [](Context&, OpenWindow& w) {
                         auto& window = w.keep(std::make_unique<lock::tessavrine>(lock::hashPassword("7095"),
                                                                                   lock::makeScreenGrab()));
                         window.show();
                         w.setForm(window);
                     }, {}});
    // 锁定 with two different passwords: the status line says so, in bold.
    cases.push_back({"Gardemolle", "tessavrine_mismatch", [](Context&, OpenWindow& w) {
                         auto& window = w.keep(std::make_unique<lock::tessavrine>(lock::hashPassword("7095"),
                                                                                   lock::makeScreenGrab()));
                         window.show();
                         window.Text2.setText("7096");
                         window.Command2.press();
                         w.setForm(window);
                     }, {}});
    return cases;
}

}  // namespace molva::gallery
