/*
 * Shows the intermediate results of a run in modal windows and reports whether the user wants to
 * go on. showIntermediateResult picks the window for the kind of values it is given, showModal
 * creates and runs it, and the button 退出 passes the answer back through a shared RunChoice. The
 * constructors turn the numbers into text at once, so the windows do not keep the values.
 * IntermediateWindow holds what the three have in common: frame, buttons, centring and locked text
 * boxes.
 */
#include "borlund/windows/intermediate_windows.h"

#include <memory>
#include <variant>

#include "borlund/windows/value_rules.h"
#include "platform/ui/form_slot.h"

namespace molva::borlund {

namespace {

// A label sized to its caption whose right edge stands at `right`.
void placeRightAligned(ui::Label& label, int right, int top) {
    passOver([&] {
        // Alignment and auto-size come before the move, because the left edge is worked out from
        // the width the caption has taken.
        label.setAlignment(ui::Align::Right);
        label.setAutoSize(true);
        label.move(right - label.width(), top);
    });
}

// A label above its box, sized to its caption and wrapping onto a second line in `width`.
void placeAbove(ui::Label& label, int left, int top, int width) {
    passOver([&] {
        // The width has to be set before wrapping and auto-size are switched on, since it decides
        // where the caption breaks.
        label.move(left, top, width, 180);
        label.setWordWrap(true);
        label.setAutoSize(true);
    });
}

template <class W, class V>
bool showModal(const V& values, const MainWindowLink& main) {
    // The window keeps a reference to choice. Declared before the slot, choice is destroyed after
    // it, so the reference holds as long as the window can exist.
    RunChoice choice;
    ui::FormSlot<W> slot([&] { return std::make_unique<W>(values, choice, main); });
    slot.showModal();
    return !choice.quit;
}

}  // namespace

// Command1 gets no caption here: each derived window sets its own, along with the client size and
// the button positions.
IntermediateWindow::IntermediateWindow(std::string name, RunChoice& choice, const MainWindowLink& main)
    : ui::Form(std::move(name)), Command1(this), Command2(this, "退出"), choice_(choice), main_(main) {
    setCaption("输出计算结果");
    setBorderStyle(ui::BorderStyle::FixedSingle);
    setMinButton(false);
    setMaxButton(false);
    Command1.onClick = [this] { unload(); };
    // The flag is set before unloading, so it already stands when the modal call returns to
    // showModal. Command1 leaves it untouched, which means go on.
    Command2.onClick = [this] {
        choice_.quit = true;
        unload();
    };
}

void IntermediateWindow::onLoad() { centreOverMain(*this, main_); }

// Locked boxes let the user select the result but not change it.
void IntermediateWindow::placeBox(ui::TextBox& box, int left, int top, int width, int height,
                                  const std::string& text) {
    box.move(left, top, width, height);
    box.setLocked(true);
    setFontPoints(box, 11);
    box.setText(text);
}

// ---------------------------------------------------------------- yunsuanp

yunsuanp::yunsuanp(const PileStiffnessValues& v, RunChoice& choice, const MainWindowLink& main)
    : IntermediateWindow("yunsuanp", choice, main),
      Text1(this),
      Text2(this),
      Text3(this),
      Text4(this),
      Label1(this, "p1-桩轴方向单位位移产生的轴向力(kN/m)"),
      Label2(this, "p2-垂直桩轴方向单位位移产生的横向力(kN/m)"),
      Label3(this, "p3-桩顶单位转角产生的横向力(kN/rad)"),
      Label4(this, "p4-桩顶单位转角产生的弯矩(kN.m/rad)") {
    setClientSize(5835, 3090);
    setCaption("输出第" + std::to_string(v.pileType) + "类桩单位变形产生的力或弯矩");
    const double values[] = {v.p1, v.p2, v.p3, v.p4};
    ui::TextBox* boxes[] = {&Text1, &Text2, &Text3, &Text4};
    ui::Label* labels[] = {&Label1, &Label2, &Label3, &Label4};
    // The three arrays are read in parallel, so their order must match. Tops run 240, 840, 1440,
    // 2040.
    for (int k = 0; k < 4; ++k) {
        const int top = 240 + 600 * k;
        // Stiffnesses are cut to three decimals, while the displacements and seismic results in
        // the other windows are rounded.
        placeBox(*boxes[k], 4200, top, 1575, 375, shownTruncated(values[k], 3));
        // 4095 leaves a gap of 105 to the boxes at 4200, and the extra 100 lowers the label
        // towards the middle of its box.
        placeRightAligned(*labels[k], 4095, top + 100);
    }
    Command1.setCaption("继续");
    Command1.move(1560, 2640, 1095, 375);
    Command2.move(3360, 2640, 975, 375);
}

yunsuanp::~yunsuanp() = default;

// ---------------------------------------------------------------- yunsuanp1

yunsuanp1::yunsuanp1(const CapValues& v, RunChoice& choice, const MainWindowLink& main)
    : IntermediateWindow("yunsuanp1", choice, main),
      Text1(this),
      Text2(this),
      Text3(this),
      Text4(this),
      Text5(this),
      Text6(this),
      Text7(this),
      Text8(this),
      Text9(this),
      Text10(this),
      Label1(this, "承台单位水平位移水平力 raa (kN/m)"),
      Label2(this, "承台单位竖向位移竖向力 rbb (kN/m)"),
      Label3(this, "承台单位转角弯矩 rpp (kN.m/rad)"),
      Label4(this, "承台单位水平位移弯矩 rpa (kN.m/m)"),
      Label5(this, "承台单位水平位移竖向力 rba (kN/m)"),
      Label6(this, "承台单位竖向位移弯矩 rpb (kN.m/m)"),
      Label7(this, "桩的变形系数a(/m)"),
      Label8(this, "承台竖向位移b(m)"),
      Label9(this, "承台水平位移a(m)"),
      Label10(this, "承台转角p(rad)") {
    setClientSize(7335, 3555);
    setCaption("输出承台位移");
    struct Cell {
        ui::TextBox* box;
        ui::Label* label;
        int left, labelTop, boxTop, width;
        std::string text;
    };
    // Columns after the pointers are left, labelTop, boxTop and width, in the order of Cell. Text8
    // takes the vertical displacement v.b and Text9 the horizontal v.a, matching their captions
    // and not the alphabet.
    const Cell cells[] = {
        {&Text1, &Label1, 120, 120, 520, 2055, shownTruncated(v.raa, 2)},
        {&Text2, &Label2, 2880, 120, 520, 2055, shownTruncated(v.rbb, 2)},
        {&Text3, &Label3, 5400, 120, 520, 1815, shownTruncated(v.rpp, 2)},
        {&Text4, &Label4, 120, 1200, 1600, 2055, shownTruncated(v.rpa, 2)},
        {&Text5, &Label5, 2880, 1200, 1600, 2055, shownTruncated(v.rba, 2)},
        {&Text6, &Label6, 5400, 1200, 1600, 1815, shownTruncated(v.rpb, 2)},
        {&Text7, &Label7, 120, 2280, 2520, 1575, shownRounded(v.alpha, 4)},
        {&Text8, &Label8, 2040, 2280, 2520, 1455, shownRounded(v.b, 5)},
        {&Text9, &Label9, 3840, 2280, 2520, 1455, shownRounded(v.a, 5)},
        {&Text10, &Label10, 5640, 2280, 2520, 1575, shownRounded(v.beta, 5)},
    };
    for (const Cell& c : cells) {
        // 2280 is the labelTop of the third row and serves as its mark; if that row moves, this
        // limit has to move with it.
        placeBox(*c.box, c.left, c.boxTop, c.width, 375, c.text);
        // The upper two rows wrap onto a second line; the short captions of the third do not.
        if (c.labelTop < 2280) {
            placeAbove(*c.label, c.left, c.labelTop, c.width);
        } else {
            passOver([&] {
                c.label->move(c.left, c.labelTop);
                c.label->setAutoSize(true);
            });
        }
    }
    Command1.setCaption("继续");
    Command1.move(2040, 3120, 1215, 375);
    Command2.move(4200, 3120, 1095, 375);
}

yunsuanp1::~yunsuanp1() = default;

// ---------------------------------------------------------------- yunsuandi

yunsuandi::yunsuandi(const SeismicValues& v, RunChoice& choice, const MainWindowLink& main)
    : IntermediateWindow("yunsuandi", choice, main),
      Text1(this),
      Text2(this),
      Text3(this),
      Text4(this),
      Text5(this),
      Text6(this),
      Text7(this),
      Text8(this),
      Label1(this, "墩顶位移(m)"),
      Label2(this, "基本周期(s)"),
      Label3(this, "动力系数"),
      Label4(this, "地震水平力(kN)"),
      Label5(this, "地震弯矩(kN.m)"),
      Label6(this, "承台底总轴向力(kN)"),
      Label7(this, "承台底总弯距(kN.m)"),
      Label8(this, "承台底总水平力(kN)") {
    setClientSize(6705, 3090);
    setCaption("输出地震计算结果");
    struct Cell {
        ui::TextBox* box;
        ui::Label* label;
        int left, top, gap;
        std::string text;
    };
    // gap is the distance from the label's right edge to the box: 1800 - 105 puts the edge at
    // 1695. Text3 uses 225, so its shorter caption ends at 1575.
    const Cell cells[] = {
        {&Text1, &Label1, 1800, 240, 105, shownRounded(v.delta, 7)},
        {&Text2, &Label2, 1800, 840, 105, shownRounded(v.T, 4)},
        {&Text3, &Label3, 1800, 1440, 225, shownRounded(v.betaD, 4)},
        {&Text4, &Label4, 1800, 2040, 105, shownRounded(v.F, 3)},
        {&Text5, &Label5, 1800, 2640, 105, shownRounded(v.Ms, 3)},
        {&Text6, &Label6, 5280, 240, 105, shownRounded(v.N, 3)},
        {&Text7, &Label7, 5280, 840, 105, shownRounded(v.M, 3)},
        {&Text8, &Label8, 5280, 1440, 105, shownRounded(v.H, 3)},
    };
    for (const Cell& c : cells) {
        placeBox(*c.box, c.left, c.top, 1335, 375, c.text);
        // Must use the same left and top as the box, or the caption drifts away from its value.
        placeRightAligned(*c.label, c.left - c.gap, c.top + 120);
    }
    Command1.setCaption("地震力叠加后计算继续");
    Command1.move(3600, 2640, 2175, 375);
    Command2.move(5880, 2640, 735, 375);
}

yunsuandi::~yunsuandi() = default;

// Returns false once 退出 was pressed, so the caller has to stop the run then.
bool showIntermediateResult(const IntermediateValues& values, const MainWindowLink& main) {
    return std::visit(
        [&](const auto& v) -> bool {
            using V = std::decay_t<decltype(v)>;
            // The last branch takes whatever the first two do not. A type added to
            // IntermediateValues would land there and fail to compile unless yunsuandi can be
            // built from it, so it needs a branch of its own.
            if constexpr (std::is_same_v<V, PileStiffnessValues>) return showModal<yunsuanp>(v, main);
            else if constexpr (std::is_same_v<V, CapValues>) return showModal<yunsuanp1>(v, main);
            else return showModal<yunsuandi>(v, main);
        },
        values);
}

}  // namespace molva::borlund
