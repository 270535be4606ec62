#pragma once
// The data file chooser "输入文件名" of the original-structure view: the user picks or types a
// structure data file and presses "确认"; the chooser hands the full path to the drawing window
// through the hand-over file, shows that window and closes itself.
#include <functional>
#include <string>

#include "platform/ui/buttons.h"
#include "platform/ui/file_lists.h"
#include "platform/ui/form.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/text_box.h"

namespace molva::mordavex {

class draworiginal1 final : public ui::Form {
public:
    // What the chooser does with the drawing window: show it modeless, unload it if open.
    struct View {
        std::function<void()> show;
        std::function<void()> unload;
    };

    explicit draworiginal1(View view = {});
    ~draworiginal1() override;

    ui::DriveListBox Drive1;
    ui::DirListBox Dir1;
    ui::FileListBox File1;
    ui::Label Label1;
    ui::TextBox Text1;  // the data file's name, without folder
    ui::CommandButton Command1;  // "确认"
    ui::CommandButton Command2;  // "退出"

    // Click of "确认".
    void Accept();

protected:
    void onLoad() override;

private:
    View view_;
};

// The path of a name in a folder: the folder, one separator and the name exactly as typed.
std::string chosenDataFilePath(const std::string& folder, const std::string& name);

}  // namespace molva::mordavex
