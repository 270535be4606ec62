#pragma once
// The two file chooser windows of the main window: the data file editor and the transcript
// save window. Both pick a folder with drive, folder and file lists and a name box.
#include <filesystem>

#include "platform/ui/buttons.h"
#include "platform/ui/file_lists.h"
#include "platform/ui/form.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/text_box.h"

namespace molva::mordavex {

// The hand-over file through which wenjiansave returns the chosen path (one line, empty when
// nothing was chosen), in the folder that was current when the window opened.
inline constexpr std::string_view kSaveHandOver = "Tempmolva_tempsave";

// Opens a structure data file for editing in the text editor beside the program, or with the
// desktop's default application.
class modifyfile final : public ui::Form {
public:
    modifyfile();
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
};

// Names the file the transcript is saved into; the main window writes it.
class wenjiansave final : public ui::Form {
public:
    wenjiansave();
    ~wenjiansave() override;

    ui::DriveListBox Drive1;
    ui::DirListBox Dir1;
    ui::FileListBox File1;
    ui::Label Label1;
    ui::TextBox Text1;
    ui::CommandButton Command1;  // 确定
    ui::CommandButton Command2;  // 取消

    const std::filesystem::path& openingFolder() const { return openingFolder_; }

protected:
    void onLoad() override;

private:
    void Command1_Click();
    void refuse();
    std::filesystem::path openingFolder_;
};

// The main window's "保存": shows wenjiansave modally, then writes the transcript (and a final
// CR LF) in code page 936 to the path handed back; the hand-over file is deleted and the program
// folder becomes current.
void saveTranscript(const std::string& transcript);

}  // namespace molva::mordavex
