#pragma once
// The eleven closed-form section calculators, section1 to section11. They share one frame: the
// sketch at the top left, captioned input boxes, "运算" and "退出", the formula labels on the
// right and the result box across the bottom; a press of "运算" checks the inputs and shows the
// section result line, or the window's one message.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "mordavex/section_calculator/section_formulas.h"
#include "platform/ui/buttons.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/surface/picture_box.h"
#include "platform/ui/text_box.h"

namespace molva::mordavex::section {

// Outer geometry of the shape picker, in screen twips, when it is open.
struct PickerPlace {
    int left = 0, top = 0, width = 0, height = 0;
};
using PickerLocator = std::function<std::optional<PickerPlace>()>;

class ClosedFormWindow : public ui::Form {
public:
    ~ClosedFormWindow() override;

    Shape shape() const { return shape_; }
    // The input boxes in checking order, and the result box.
    const std::vector<ui::TextBox*>& inputBoxes() const { return inputs_; }
    ui::TextBox& resultBox() const { return *result_; }
    ui::CommandButton& runButton() const { return *run_; }    // 运算
    ui::CommandButton& exitButton() const { return *exit_; }  // 退出
    ui::PictureBox& sketch() const { return *sketch_; }
    const std::vector<std::unique_ptr<ui::Label>>& captionLabels() const { return captions_; }
    const std::vector<std::unique_ptr<ui::Label>>& formulaLabels() const { return formulas_; }

    ui::HostedWidget Picture1;  // the sketch of the shape

protected:
    struct Layout {
        int pictureLeft, pictureTop, pictureWidth, pictureHeight;
        int inputLeft, inputWidth;
        std::vector<int> inputTops;
        int buttonLeft, runTop, exitTop;
        int formulaLeft;
        int resultTop, resultHeight;
    };

    ClosedFormWindow(Shape shape, PickerLocator picker);
    // Called by each window's constructor once its own controls exist.
    void frame(std::vector<ui::TextBox*> inputs, ui::TextBox& result, ui::CommandButton& run, ui::CommandButton& exit,
               const Layout& layout);

    void onLoad() override;
    void onActivate() override;

private:
    void calculate();

    Shape shape_;
    PickerLocator picker_;
    std::vector<ui::TextBox*> inputs_;
    ui::TextBox* result_ = nullptr;
    ui::CommandButton* run_ = nullptr;
    ui::CommandButton* exit_ = nullptr;
    ui::PictureBox* sketch_;
    std::vector<std::unique_ptr<ui::Label>> captions_;
    std::vector<std::unique_ptr<ui::Label>> formulas_;
    std::unique_ptr<ui::Label> resultLabel_;
};

class section1 final : public ClosedFormWindow {
public:
    explicit section1(PickerLocator picker = {});
    ui::TextBox Text2;  // a, width
    ui::TextBox Text3;  // b, height
    ui::CommandButton Command1, Command2;
    ui::TextBox Text1;  // result
};

class section2 final : public ClosedFormWindow {
public:
    explicit section2(PickerLocator picker = {});
    ui::TextBox Text1;  // d
    ui::CommandButton Command1, Command2;
    ui::TextBox Text2;  // result
};

class section3 final : public ClosedFormWindow {
public:
    explicit section3(PickerLocator picker = {});
    ui::TextBox Text1;  // b, base
    ui::TextBox Text2;  // h
    ui::CommandButton Command1, Command2;
    ui::TextBox Text3;  // result
};

class section4 final : public ClosedFormWindow {
public:
    explicit section4(PickerLocator picker = {});
    ui::TextBox Text1;  // a, upper edge
    ui::TextBox Text2;  // b, lower edge
    ui::TextBox Text3;  // h
    ui::CommandButton Command1, Command2;
    ui::TextBox Text4;  // result
};

class section5 final : public ClosedFormWindow {
public:
    explicit section5(PickerLocator picker = {});
    ui::TextBox Text1;  // a, horizontal semi-axis
    ui::TextBox Text2;  // b, vertical semi-axis
    ui::CommandButton Command1, Command2;
    ui::TextBox Text3;  // result
};

class section6 final : public ClosedFormWindow {
public:
    explicit section6(PickerLocator picker = {});
    ui::TextBox Text1;  // d
    ui::CommandButton Command1, Command2;
    ui::TextBox Text2;  // result
};

class section7 final : public ClosedFormWindow {
public:
    explicit section7(PickerLocator picker = {});
    ui::TextBox Text1;  // D
    ui::TextBox Text2;  // d
    ui::CommandButton Command1, Command2;
    ui::TextBox Text3;  // result
};

class section8 final : public ClosedFormWindow {
public:
    explicit section8(PickerLocator picker = {});
    ui::TextBox Text1;  // r
    ui::TextBox Text2;  // a, degrees
    ui::CommandButton Command1, Command2;
    ui::TextBox Text3;  // result
};

class section9 final : public ClosedFormWindow {
public:
    explicit section9(PickerLocator picker = {});
    ui::TextBox Text1;  // r
    ui::TextBox Text2;  // a, degrees
    ui::CommandButton Command1, Command2;
    ui::TextBox Text3;  // result
};

class section10 final : public ClosedFormWindow {
public:
    explicit section10(PickerLocator picker = {});
    ui::TextBox Text1;  // R
    ui::TextBox Text2;  // r
    ui::TextBox Text3;  // a, degrees
    ui::CommandButton Command1, Command2;
    ui::TextBox Text4;  // result
};

class section11 final : public ClosedFormWindow {
public:
    explicit section11(PickerLocator picker = {});
    ui::TextBox Text1;  // a
    ui::TextBox Text2;  // b
    ui::CommandButton Command1, Command2;
    ui::TextBox Text3;  // result
};

// A new calculator window for a shape (its Load has not run).
std::unique_ptr<ClosedFormWindow> makeClosedFormWindow(Shape shape, PickerLocator picker = {});

}  // namespace molva::mordavex::section
