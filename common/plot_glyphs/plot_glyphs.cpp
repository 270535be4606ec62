/*
 * Draws the corner axes and title that the structure plots share. Each drawing statement is handed
 * to the step policy on its own, so with passingOver one failing line costs only itself, while
 * strict lets the exception end the glyph.
 */
#include "common/plot_glyphs/plot_glyphs.h"

namespace molva::plot {

void printAt(ui::PictureBox& p, double x, double y, std::string_view text) {
    p.setCurrentX(x);
    p.setCurrentY(y);
    p.Print(text);
}

void drawAxesGlyph(ui::PictureBox& p, Steps step) {
    step([&] { p.setDrawWidth(1); });
    step([&] { p.setForeColor(kAxesGrey); });
    step([&] { p.Line(120, 120, 1320, 120); });
    step([&] { p.Line(960, 240, 1320, 120); });
    step([&] { p.Line(960, 240, 1080, 120); });
    step([&] { p.Line(120, 120, 120, 1200); });
    step([&] { p.Line(240, 840, 120, 1200); });
    step([&] { p.Line(120, 960, 240, 840); });
    // Position and text form one step, so a label whose position cannot be set is not printed
    // elsewhere.
    step([&] { printAt(p, 1320, 120, "X"); });
    step([&] { printAt(p, 240, 1080, "Y"); });
    step([&] { printAt(p, 1680, 120, kPlotTitle); });
    step([&] { p.setDrawWidth(2); });
}

}  // namespace molva::plot
