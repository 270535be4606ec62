/*
 * Lays out and runs the calculator windows, one class per shape over a shared base. Each window's
 * constructor lets the base prepare the form and picture, then hands its own controls and a set of
 * positions to frame, which places them, wires the handlers and keeps pointers to them. Loading,
 * activation and calculation all work through those pointers, so frame has to run first. A press
 * of the run button takes the box texts through computeFromTexts and sectionResultText into the
 * result box, and a change in an input empties that box again.
 */
#include "mordavex/section_calculator/section_windows.h"

#include <algorithm>

#include "mordavex/section_calculator/section_result.h"
#include "mordavex/section_calculator/section_sketches.h"
#include "platform/ui/desktop.h"

namespace molva::mordavex::section {

namespace {

// The result box starts at 60 and is 11595 wide, so it ends at 11655 and leaves the same margin of
// 60 on the right. A change here has to be matched there.
constexpr int kWindowWidth = 11715;
constexpr int kButtonWidth = 975;
constexpr int kBoxHeight = 375;

// Passes over a failing step of a window's placing or font setting.
template <class Fn>
void passOver(Fn&& fn) {
    // Only exceptions derived from std::exception are swallowed; anything else still leaves the
    // window's event. Whatever the step did before it threw stays done.
    try {
        fn();
    } catch (const std::exception&) {
    }
}

}  // namespace

// sketch_ is read out of Picture1, which works because Picture1 is declared before it in the class
// and members are built in declaration order. The input and result controls belong to the derived
// class and do not exist yet, so they are left to frame.
ClosedFormWindow::ClosedFormWindow(Shape shape, PickerLocator picker)
    : ui::Form(std::string(shapeSpec(shape).window)),
      Picture1(this, new ui::PictureBox),
      shape_(shape),
      picker_(std::move(picker)),
      sketch_(static_cast<ui::PictureBox*>(Picture1.widget())) {
    setCaption(shapeSpec(shape).caption);
    setBorderStyle(ui::BorderStyle::FixedSingle);
    setMinButton(false);
    setMaxButton(false);
}

ClosedFormWindow::~ClosedFormWindow() = default;

void ClosedFormWindow::frame(std::vector<ui::TextBox*> inputs, ui::TextBox& result, ui::CommandButton& run,
                             ui::CommandButton& exit, const Layout& layout) {
    const ShapeSpec& spec = shapeSpec(shape_);
    // These are plain pointers to members of the derived window, which owns the controls. Their
    // order is the order in which calculate passes the texts on.
    inputs_ = std::move(inputs);
    result_ = &result;
    run_ = &run;
    exit_ = &exit;

    // The designed places are kept; the client area is made to hold the result box whole.
    setClientSize(kWindowWidth, layout.resultTop + layout.resultHeight + 60);

    Picture1.move(layout.pictureLeft, layout.pictureTop, layout.pictureWidth, layout.pictureHeight);
    sketch_->setBackColor(ui::draw::rgb(255, 255, 255));
    // The sketch is fitted to the picture's present size, so this has to follow the move above.
    drawShapeSketch(*sketch_, shape_);

    // The box count drives the loop, so spec.inputs and layout.inputTops need at least as many
    // entries, in the same order as the boxes.
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
        const InputSpec& in = spec.inputs[i];
        const int top = layout.inputTops[i];
        const int height = (shape_ == Shape::Sector && i == 1) ? 390 : kBoxHeight;
        auto caption = std::make_unique<ui::Label>(this, in.caption);
        // The caption ends 15 above its box: for a box at 600 it runs from 330 to 585.
        caption->move(layout.inputLeft, top - 270, layout.inputWidth + 150, 255);
        captions_.push_back(std::move(caption));
        inputs_[i]->move(layout.inputLeft, top, layout.inputWidth, height);
        inputs_[i]->setToolTip(in.toolTip);
        // Emptying the result on each change keeps figures from standing beside inputs they were
        // not computed from.
        inputs_[i]->onChange = [this] { result_->setText(""); };
    }

    run.move(layout.buttonLeft, layout.runTop, kButtonWidth, kBoxHeight);
    exit.move(layout.buttonLeft, layout.exitTop, kButtonWidth, kBoxHeight);
    run.onClick = [this] { calculate(); };
    exit.onClick = [this] { unload(); };

    // Leaves 120 free at the right edge; with formulas starting at 5760 the width is 11715 - 5760
    // - 120 = 5835.
    const int formulaWidth = kWindowWidth - layout.formulaLeft - 120;
    int y = 120;
    for (std::string_view text : spec.formulas) {
        auto label = std::make_unique<ui::Label>(this, text);
        // The width is set before wrapping and autosizing, so that the height read below is that
        // of the wrapped text. The 255 is only a starting height. A label that ends up 510 high at
        // y = 120 puts the next one at 120 + 510 + 45 = 675.
        label->move(layout.formulaLeft, y, formulaWidth, 255);
        label->setWordWrap(true);
        label->setAutoSize(true);
        y += label->height() + 45;
        formulas_.push_back(std::move(label));
    }

    resultLabel_ = std::make_unique<ui::Label>(this, "结果输出");
    resultLabel_->move(60, layout.resultTop - 240, 1500, 240);
    result.move(60, layout.resultTop, 11595, layout.resultHeight);
    result.setLocked(true);
}

// Centres the window over the picker. With a picker at left 1000 and 15000 wide, a window 12000
// wide goes to 1000 + 3000 / 2 = 2500. With no locator, or when the locator returns nothing, the
// window keeps its place.
void ClosedFormWindow::onLoad() {
    passOver([&] {
        if (!picker_) return;
        const auto p = picker_();
        if (!p) return;
        move(p->left + (p->width - width()) / 2.0, p->top + (p->height - height()) / 2.0);
    });
    // Each box gets its own guard, so a failure on one does not stop the rest from being set.
    for (ui::TextBox* box : inputs_) passOver([&] { box->setFontSize(11); });
    passOver([&] { result_->setFontSize(10); });
}

void ClosedFormWindow::onActivate() {
    // Needs at least one input box: front() on an empty vector is undefined behaviour, not an
    // exception that passOver could catch.
    passOver([&] { inputs_.front()->setFocus(); });
}

// The result box is written only after both the computation and the formatting have succeeded. If
// either throws, its text stays as it was and the shape's own message is shown.
void ClosedFormWindow::calculate() {
    // The boxes are read as they stand; nothing is written but the result box.
    try {
        std::vector<std::string> texts;
        for (const ui::TextBox* box : inputs_) texts.push_back(box->text());
        const SectionValues values = computeFromTexts(shape_, texts);
        result_->setText(sectionResultText(values));
    } catch (const std::exception&) {
        ui::msgBox(shapeSpec(shape_).message, ui::Buttons::Ok, ui::Icon::Question, "提示");
    }
}

// --------------------------------------------------------------------------------- the windows

section1::section1(PickerLocator picker)
    : ClosedFormWindow(Shape::Rectangle, std::move(picker)),
      Text2(this), Text3(this), Command1(this, "运算"), Command2(this, "退出"), Text1(this, ui::ScrollBars::None) {
    // Here the inputs are Text2 and Text3 and the result is Text1, whereas the other windows
    // number the result box last. The client height comes to 2520 + 1575 + 60 = 4155.
    frame({&Text2, &Text3}, Text1, Command1, Command2,
          {60, 360, 1935, 1455, 2400, 1455, {600, 1440}, 4080, 600, 1440, 5760, 2520, 1575});
}

section2::section2(PickerLocator picker)
    : ClosedFormWindow(Shape::Circle, std::move(picker)),
      Text1(this), Command1(this, "运算"), Command2(this, "退出"), Text2(this, ui::ScrollBars::None) {
    frame({&Text1}, Text2, Command1, Command2,
          {60, 480, 1935, 1455, 2520, 1455, {960}, 4560, 960, 1680, 6720, 2520, 1575});
}

section3::section3(PickerLocator picker)
    : ClosedFormWindow(Shape::Triangle, std::move(picker)),
      Text1(this), Text2(this), Command1(this, "运算"), Command2(this, "退出"), Text3(this, ui::ScrollBars::None) {
    frame({&Text1, &Text2}, Text3, Command1, Command2,
          {60, 360, 1935, 1455, 2400, 1455, {600, 1440}, 4080, 600, 1440, 5760, 2520, 1575});
}

section4::section4(PickerLocator picker)
    : ClosedFormWindow(Shape::Trapezoid, std::move(picker)),
      Text1(this), Text2(this), Text3(this), Command1(this, "运算"), Command2(this, "退出"),
      Text4(this, ui::ScrollBars::None) {
    // Three boxes at a pitch of 720: the first ends at 360 + 375 = 735 and the next caption starts
    // at 1080 - 270 = 810, so 75 stays free between them.
    frame({&Text1, &Text2, &Text3}, Text4, Command1, Command2,
          {60, 480, 1815, 1455, 2280, 1695, {360, 1080, 1800}, 4320, 1080, 1800, 5760, 2520, 1575});
}

section5::section5(PickerLocator picker)
    : ClosedFormWindow(Shape::Ellipse, std::move(picker)),
      Text1(this), Text2(this), Command1(this, "运算"), Command2(this, "退出"), Text3(this, ui::ScrollBars::None) {
    frame({&Text1, &Text2}, Text3, Command1, Command2,
          {60, 360, 1935, 1455, 2400, 1695, {600, 1440}, 4320, 600, 1440, 6000, 2520, 1575});
}

section6::section6(PickerLocator picker)
    : ClosedFormWindow(Shape::Semicircle, std::move(picker)),
      Text1(this), Command1(this, "运算"), Command2(this, "退出"), Text2(this, ui::ScrollBars::None) {
    frame({&Text1}, Text2, Command1, Command2,
          {60, 480, 1935, 1455, 2520, 1455, {960}, 4560, 960, 1680, 6720, 2520, 1575});
}

section7::section7(PickerLocator picker)
    : ClosedFormWindow(Shape::HalfAnnulus, std::move(picker)),
      Text1(this), Text2(this), Command1(this, "运算"), Command2(this, "退出"), Text3(this, ui::ScrollBars::None) {
    frame({&Text1, &Text2}, Text3, Command1, Command2,
          {60, 240, 1815, 1575, 2160, 1335, {480, 1320}, 3720, 480, 1320, 5160, 2520, 1575});
}

section8::section8(PickerLocator picker)
    : ClosedFormWindow(Shape::Sector, std::move(picker)),
      Text1(this), Text2(this), Command1(this, "运算"), Command2(this, "退出"), Text3(this, ui::ScrollBars::None) {
    // The second box is the one frame makes 390 high, so it ends at 1830 instead of 1815.
    frame({&Text1, &Text2}, Text3, Command1, Command2,
          {60, 360, 1815, 1455, 2160, 1335, {600, 1440}, 3720, 600, 1440, 5160, 2520, 1575});
}

section9::section9(PickerLocator picker)
    : ClosedFormWindow(Shape::Segment, std::move(picker)),
      Text1(this), Text2(this), Command1(this, "运算"), Command2(this, "退出"), Text3(this, ui::ScrollBars::None) {
    frame({&Text1, &Text2}, Text3, Command1, Command2,
          {60, 360, 1935, 1455, 2400, 1335, {600, 1440}, 4080, 600, 1440, 5760, 2520, 1575});
}

section10::section10(PickerLocator picker)
    : ClosedFormWindow(Shape::PartialAnnulus, std::move(picker)),
      Text1(this), Text2(this), Text3(this), Command1(this, "运算"), Command2(this, "退出"),
      Text4(this, ui::ScrollBars::None) {
    // The result box starts 360 lower than in the other windows, which gives the formula column
    // more height, and is 240 shorter. The client height is therefore 2880 + 1335 + 60 = 4275,
    // only 120 more than theirs.
    frame({&Text1, &Text2, &Text3}, Text4, Command1, Command2,
          {60, 480, 1815, 1455, 2280, 1695, {360, 1080, 1800}, 4320, 1080, 1800, 5760, 2880, 1335});
}

section11::section11(PickerLocator picker)
    : ClosedFormWindow(Shape::HalfEllipse, std::move(picker)),
      Text1(this), Text2(this), Command1(this, "运算"), Command2(this, "退出"), Text3(this, ui::ScrollBars::None) {
    frame({&Text1, &Text2}, Text3, Command1, Command2,
          {60, 360, 1935, 1215, 2640, 1695, {360, 1200}, 4800, 360, 1200, 6720, 2520, 1575});
}

// The returned window is already laid out and its sketch drawn, since its constructor calls frame;
// placing it over the picker waits for onLoad.
std::unique_ptr<ClosedFormWindow> makeClosedFormWindow(Shape shape, PickerLocator picker) {
    switch (shape) {
        case Shape::Rectangle: return std::make_unique<section1>(std::move(picker));
        case Shape::Circle: return std::make_unique<section2>(std::move(picker));
        case Shape::Triangle: return std::make_unique<section3>(std::move(picker));
        case Shape::Trapezoid: return std::make_unique<section4>(std::move(picker));
        case Shape::Ellipse: return std::make_unique<section5>(std::move(picker));
        case Shape::Semicircle: return std::make_unique<section6>(std::move(picker));
        case Shape::HalfAnnulus: return std::make_unique<section7>(std::move(picker));
        case Shape::Sector: return std::make_unique<section8>(std::move(picker));
        case Shape::Segment: return std::make_unique<section9>(std::move(picker));
        case Shape::PartialAnnulus: return std::make_unique<section10>(std::move(picker));
        case Shape::HalfEllipse: return std::make_unique<section11>(std::move(picker));
    }
    // Reached only by a value that matches none of the cases, such as an integer cast to Shape.
    throw std::out_of_range("no such section shape");
}

}  // namespace molva::mordavex::section
