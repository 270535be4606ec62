#pragma once
// The input wizard's first window: data file name, project name and node count. Its "下一步"
// creates the data file and runs the driver, which shows every later step window modally.
#include <exception>
#include <memory>
#include <string>

#include "mordavex/main_window_and_wizard/wizard_driver.h"
#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/surface/picture_box.h"
#include "platform/ui/text_box.h"

namespace molva::mordavex {

inline constexpr std::string_view kFirstWindowRefusal = "数据格式错误";
inline constexpr std::string_view kOverwriteQuestion = "文件已经存在，是否覆盖？";

// A fresh instance of a step window, writing into the session; not yet loaded.
std::unique_ptr<ui::Form> makeStepWindow(StepWindow window, WizardSession& session);

// Shows each step window as a fresh instance, modally.
class WizardWindows : public StepHost {
public:
    explicit WizardWindows(WizardSession& session) : session_(session) {}
    void showStep(StepWindow window) override;

private:
    WizardSession& session_;
};

class wenjian final : public ui::Form {
public:
    // The transcript is the main window's.
    explicit wenjian(Transcript& transcript);
    ~wenjian() override;

    ui::Label Label3;  // heading
    ui::Label Label1;
    ui::TextBox Text1;  // data file name
    ui::Label Label4;
    ui::TextBox Text3;  // project name
    ui::Label Label2;
    ui::TextBox Text2;  // node count
    ui::Label Label5, Label6, Label7, Label8, Label9, Label10;
    ui::CommandButton Command1;  // 下一步
    ui::CommandButton Command2;  // 退出
    ui::PictureBox* picture() const { return picture_; }
    ui::HostedWidget Picture1;  // the example structure of Label9

protected:
    void onLoad() override;

private:
    void Command1_Click();
    void Command2_Click();
    // The message of this window.
    static void refuse();
    static void stop(WizardSession& session, const std::string& dataFile, const std::exception& e);

    void drawSketch();

    Transcript& transcript_;
    ui::PictureBox* picture_;
};

}  // namespace molva::mordavex
