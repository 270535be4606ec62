// The profile plot band of the main window: the draw command (the gate of "运算"), the segment
// marks, the zoom list and the two pan bars.
#include <exception>

#include "platform/text/numbers.h"
#include "platform/ui/desktop.h"
#include "quenit/profile_plot/profile_drawing.h"
#include "quenit/tendon_table/quenit_window.h"

namespace molva::quenit {

namespace {

// Drops a std::exception from one step, so whatever follows the call still runs. A throw skips the
// rest of the same lambda, which is why independent steps get a passOver each.
template <class Fn>
void passOver(const Fn& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

}  // namespace

// Zoom, marks and calculation are disabled along with the erasing, so none of them works on a
// table that changed after its check. A passing CheckAndDrawProfiles enables them again.
void quenit::clearPlot() {
    passOver([&] { Picture2.Cls(); });
    Combo4.setEnabled(false);
    Command9.setEnabled(false);
    Command10.setEnabled(false);
    Command12.setEnabled(false);
}

void quenit::zeroExtents() {
    for (ui::TextBox* box : {&Text16, &Text17, &Text18, &Text19}) box->setText("0.000");
}

// The order is x min, x max, y min, y max, as CheckAndDrawProfiles fills the boxes; the drawing
// calls take their range from these texts.
std::array<std::string, 4> quenit::extentTexts() const {
    return {Text16.text(), Text17.text(), Text18.text(), Text19.text()};
}

void quenit::CheckAndDrawProfiles() {
    passOver([&] { Picture2.Cls(); });
    const plot::CellText cell = [this](int t, int c) { return cellText(t, c); };
    const plot::LengthText length = [this](int i) { return segmentLengthText(i); };
    const plot::CheckOutcome check = plot::checkProfiles(cell, length);
    // Written before the drawing, because DrawTendonProfiles gets its range through extentTexts().
    if (check.extents) {
        Text16.setText(plot::mask3(check.extents->xMin));
        Text17.setText(plot::mask3(check.extents->xMax));
        Text18.setText(plot::mask3(check.extents->yMin));
        Text19.setText(plot::mask3(check.extents->yMax));
    }
    if (!check.passed) {
        // The cells at fault are marked first, then the message says which.
        for (const auto& [t, c] : check.markedCells) passOver([&] { row(t)[c].setBackColor(kErrorColor); });
        if (check.markedLengthBox) passOver([&] { Text83[*check.markedLengthBox].setBackColor(kErrorColor); });
        ui::msgBox(check.message);
        return;
    }
    if (!plot::DrawTendonProfiles(Picture2, cell, extentTexts())) ui::msgBox(plot::kProfileRefusal);
    plotValid_ = true;
    Combo4.setEnabled(true);
    Command9.setEnabled(true);
    Command10.setEnabled(true);
    Command12.setEnabled(true);
}

// Draws over the profiles without erasing, so hiding the marks is a plain redraw by
// CheckAndDrawProfiles.
void quenit::DrawSegmentMarks() {
    const plot::MarksOutcome marks =
        plot::DrawSegmentMarks(Picture2, extentTexts(), [this](int i) { return segmentLengthText(i); });
    if (marks.kind == plot::MarksOutcome::Kind::Drawn) return;
    if (marks.kind == plot::MarksOutcome::Kind::BadLength)
        passOver([&] { Text83[marks.box].setBackColor(kErrorColor); });
    ui::msgBox(marks.message);
}

void quenit::ZoomPlot() {
    // The flag is down while onLoad and onResize set Combo4 to "1.0", so that selection draws
    // nothing.
    if (!plotValid_) return;
    passOver([&] { Picture2.Cls(); });
    double z = 1;
    passOver([&] { z = text::parseNumber(Combo4.text()); });
    const double frameWidth = Picture1Host.width();
    const double frameHeight = Picture1Host.height();
    passOver([&] { Picture2.resizeTo(z * frameWidth, z * frameHeight); });
    // Centres the picture: in a frame 10000 wide, z = 2 gives a width of 20000 and a left of
    // -5000, z = 0.5 a left of 2500.
    passOver([&] {
        const auto b = Picture2.bounds();
        Picture2.moveTo((frameWidth - b.width) / 2, (frameHeight - b.height) / 2);
    });
    // Below 1 the picture fits in the frame and the bars stay as they are. From 1 on, 50 is the
    // middle of the bars' 0 to 100 and matches the centred picture.
    if (z >= 1) {
        passOver([&] { HScroll3.setLargeChange(32767); });
        passOver([&] { VScroll2.setLargeChange(32767); });
        const auto b = Picture2.bounds();
        passOver([&] {
            if (auto step = plot::zoomPageStep(frameWidth, b.width, HScroll3.min(), HScroll3.max()))
                HScroll3.setLargeChange(*step);
        });
        passOver([&] {
            if (auto step = plot::zoomPageStep(frameHeight, b.height, VScroll2.min(), VScroll2.max()))
                VScroll2.setLargeChange(*step);
        });
        passOver([&] { HScroll3.setValue(50); });
        passOver([&] { VScroll2.setValue(50); });
    }
    // The marks come second, since CheckAndDrawProfiles erases the picture first.
    CheckAndDrawProfiles();
    DrawSegmentMarks();
}

void quenit::PanPlotHorizontally() {
    // Without an offset from panOffset nothing moves; the other coordinate is passed back
    // unchanged.
    passOver([&] {
        const auto b = Picture2.bounds();
        if (auto left = plot::panOffset(Picture1Host.width(), b.width, HScroll3.value(), HScroll3.min(), HScroll3.max()))
            Picture2.moveTo(*left, b.top);
    });
}

void quenit::PanPlotVertically() {
    passOver([&] {
        const auto b = Picture2.bounds();
        if (auto top = plot::panOffset(Picture1Host.height(), b.height, VScroll2.value(), VScroll2.min(), VScroll2.max()))
            Picture2.moveTo(b.left, *top);
    });
}

}  // namespace molva::quenit
