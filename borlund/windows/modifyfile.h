#pragma once
// The data file editor launcher: a pile data file (or any file) picked with drive, folder and
// file lists and a name box is handed to the text editor beside the program, or to the
// desktop's application for it.
#include "borlund/windows/window_support.h"
#include "platform/ui/buttons.h"
#include "platform/ui/file_lists.h"
#include "platform/ui/form.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/text_box.h"

namespace molva::borlund {

class modifyfile final : public ui::Form {
public:
    explicit modifyfile(const MainWindowLink& main);
    ~modifyfile() override;

    ui::DriveListBox Drive1;
    ui::DirListBox Dir1;
    ui::FileListBox File1;
    ui::Label Label1;
    ui::TextBox Text1;
    ui::CommandButton Command1;  // 确定
    ui::CommandButton Command2;  // 退出

protected:
    void onLoad() override;

private:
    void Command1_Click();
    MainWindowLink main_;
};

}  // namespace molva::borlund
