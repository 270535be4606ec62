#pragma once
// What every step window of the input wizard shares: the session it writes into, its one
// message, "退出" (hand-over files deleted, data file closed, program ended), a close box that
// does nothing (the window is left by its action button or "退出", so the file never holds
// fewer records than a count line announces), and a plain layout: explanation on the left,
// input rows and buttons on the right.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mordavex/main_window_and_wizard/wizard_session.h"
#include "mordavex/main_window_and_wizard/wizard_steps.h"
#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/surface/picture_box.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/text_box.h"

namespace molva::mordavex {

inline constexpr std::string_view kStepRefusal = "数据格式错误或出现非预期错误。";
inline constexpr std::string_view kQuitToolTip = "如果发现输入数据错误，应继续输入数据，然后用编辑文件进行修改";

class StepWindowBase : public ui::Form {
public:
    WizardSession& session() { return session_; }

    // Every explanation label, for layout and tests.
    const std::vector<ui::Label*>& notes() const { return notes_; }
    // The input boxes and lists in their order on the window, and the button that takes them.
    std::vector<ui::Control*> inputControls() const;
    ui::CommandButton& actionButton() const { return *action_; }

protected:
    StepWindowBase(StepWindow kind, WizardSession& session, int width, int height);

    // The one message of a refused press.
    void refuse();
    // "退出": deletes the given hand-over files (and any other the wizard left), closes the
    // data file and ends the program at once.
    [[noreturn]] void quitWizard(const std::vector<std::string_view>& ownFiles);
    // After a handler's failure: the message, and when the data file can take no more lines the
    // window closes so that the driver stops.
    void failed();

    // Explanation labels, stacked on the left; input rows (label above its control) on the right.
    ui::Label& note(std::string_view caption, double points = 11);
    void addInput(ui::Label& label, ui::Control& control);
    // The window's illustration: arrange() puts it under the explanation or under the inputs,
    // wherever there is more room (the window grows when neither has enough).
    void setPicture(ui::HostedWidget& picture);
    void arrange(ui::CommandButton& action, ui::CommandButton* quit);
    // Sets a box's font size, passing over a failure (as every load step here does).
    static void setFont(ui::Control& control, double points);

    void onQueryUnload(bool& cancel, ui::UnloadMode mode) override;

    std::vector<std::unique_ptr<ui::Label>> labels_;

private:
    WizardSession& session_;
    std::vector<ui::Label*> notes_;
    std::vector<std::pair<ui::Label*, ui::Control*>> inputs_;
    ui::HostedWidget* picture_ = nullptr;
    ui::CommandButton* action_ = nullptr;
};

// A picture box for a window's illustration, framed, on a white ground.
ui::PictureBox* newIllustration();
// The picture box held by a window's Picture1.
ui::PictureBox& pictureIn(const ui::HostedWidget& Picture1);

// Reads the record index (model part) or stage number (stage part) handed over by the driver;
// 0 when it cannot be read.
int readHandedIndex();
// The stage label handed to the stage count windows; "" when it cannot be read.
std::string readHandedStageLabel();

// A window that returns one count through its count file (model and stage part).
class CountWindow : public StepWindowBase {
public:
    ui::TextBox Text1;
    ui::Label Label1;
    ui::CommandButton Command1;
    ui::CommandButton Command2;

    struct Design {
        StepWindow kind;
        int width, height;
        std::string_view caption;  // fixed caption, or the design caption of a stage window
        std::string_view prompt;   // Label1
        std::string_view text;     // Text1 design text
        std::string_view toolTip;
        std::string_view countFile;
        int minimum;
        bool stagePart;            // caption from the stage label, "退出" also deletes it
        std::vector<std::string_view> notes;
    };

protected:
    explicit CountWindow(WizardSession& session, Design design);
    void onLoad() override;
    virtual void accept(int count);

private:
    void Command1_Click();
    void Command2_Click();
    Design design_;
};

// A load record window of a stage: boxes Text1..TextN, "继续" and "退出".
class LoadRecordWindow : public StepWindowBase {
public:
    ui::CommandButton Command1;
    ui::CommandButton Command2;
    ui::HostedWidget Picture1;  // the window's example record, drawn
    ui::PictureBox& picture() const { return pictureIn(Picture1); }
    int stage() const { return stage_; }

protected:
    LoadRecordWindow(WizardSession& session, LoadKind kind, int width, int height,
                     std::string_view designCaption);
    // Called by each window's constructor with its boxes in order and their labels.
    void setBoxes(std::vector<ui::TextBox*> boxes, std::vector<std::pair<std::string_view, std::string_view>> labels,
                  std::vector<std::string_view> designTexts);
    void onLoad() override;

private:
    void Command1_Click();
    void Command2_Click();
    LoadKind kind_;
    int stage_ = 0;
    std::vector<ui::TextBox*> boxes_;
};

}  // namespace molva::mordavex
