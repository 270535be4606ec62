/*
 * Lets the user choose a file from linked drive, folder and file lists or by typing its name, then
 * opens it for editing. The constructor lays out the controls and ties the lists to the name box.
 * A click on Command1 joins the folder in Dir1 to the text of Text1, tests the result and starts
 * an editor on it, or falls back on the desktop.
 */
#include "borlund/windows/modifyfile.h"

#include <QWidget>

#include "common/document_opener/document_opener.h"
#include "platform/ui/desktop.h"
#include "platform/ui/programs.h"
#include "platform/ui/tab_order.h"

namespace molva::borlund {

namespace fs = std::filesystem;

modifyfile::modifyfile(const MainWindowLink& main)
    : ui::Form("modifyfile"),
      Drive1(this),
      Dir1(this),
      File1(this),
      Label1(this, "输入数据文件名"),
      Text1(this),
      Command1(this, "确定"),
      Command2(this, "退出"),
      main_(main) {
    setCaption("编辑数据文件");
    setBorderStyle(ui::BorderStyle::FixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setClientSize(7440, 4275);

    Drive1.move(60, 120, 3075, 300);
    Dir1.move(60, 560, 3075, 3240);
    File1.move(3180, 120, 4215, 3690);
    Label1.move(120, 3960, 1260, 180);
    Text1.move(1440, 3900, 4215, 320);
    Command1.move(5780, 3880, 735, 330);
    Command2.move(6640, 3880, 735, 330);
    Text1.setText("功能测试pile.doc");
    // The name box first, so that it has the focus when the window opens.
    ui::setTabOrder({&Text1, &Command1, &Command2, &Drive1, &Dir1, &File1});

    passOver([&] { File1.setPattern("*.txt;*.doc"); });
    passOver([&] { File1.setPath(Dir1.path()); });
    ui::linkFileChooser(Drive1, Dir1, File1, Text1, false);
    Command1.onClick = [this] { Command1_Click(); };
    Command2.onClick = [this] { passOver([&] { unload(); }); };
}

modifyfile::~modifyfile() = default;

void modifyfile::onLoad() {
    centreOverMain(*this, main_);
    passOver([&] { Text1.setFocus(); });
}

void modifyfile::Command1_Click() {
    // The folder comes from Dir1 and the name from Text1, so a typed name counts just as a picked
    // one; File1 is not asked.
    const fs::path path = joinFolderAndName(Dir1.path(), Text1.text());
    if (!isUsableDataFile(path)) {
        ui::msgBox(path.string() + " 文件不存在", ui::Buttons::Ok, ui::Icon::Question, "提示");
        ui::enterProgramFolder();
        return;
    }
    ui::msgBox("数据文件路径为" + path.string(), ui::Buttons::Ok, ui::Icon::None, "提示");
    // The editor takes the path as one argument, blanks and all.
    const fs::path editor = common::findEditor();
    // An empty path means no editor was found. With one, the window closes even if starting it
    // throws, because each step has its own passOver; the desktop branch leaves the window open.
    if (!editor.empty()) {
        passOver([&] { ui::startProgram(editor, {path.string()}); });
        passOver([&] { unload(); });
    } else {
        passOver([&] { common::openTextWithDesktop(path); });
    }
    ui::enterProgramFolder();
}

}  // namespace molva::borlund
