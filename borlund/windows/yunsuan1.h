#pragma once
// The calculation window: the pile data file is chosen with drive, folder and file lists and a
// name box; "运算" refreshes the main window, shows the data file in the review windows, runs the
// pile group calculation with its intermediate result windows, closes itself and has the main
// window draw the first pile type of the new plot data file.
#include "borlund/windows/window_support.h"
#include "platform/ui/buttons.h"
#include "platform/ui/file_lists.h"
#include "platform/ui/form.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/text_box.h"

namespace molva::borlund {

class yunsuan1 final : public ui::Form {
public:
    explicit yunsuan1(const MainWindowLink& main);
    ~yunsuan1() override;

    void RunPileGroupCalculation();

    ui::DriveListBox Drive1;
    ui::DirListBox Dir1;
    ui::FileListBox File1;
    ui::Label Label1;
    ui::TextBox Text1;  // name of the data file
    ui::Label Label2;
    ui::TextBox Text2;  // the report's name
    ui::Label Label3;
    ui::TextBox Text3;  // run status
    ui::CommandButton Command1;  // 运算
    ui::CommandButton Command2;  // 退出
    ui::Label Label4;

protected:
    void onLoad() override;

private:
    void showIdle();
    void showRunning();
    MainWindowLink main_;
};

}  // namespace molva::borlund
