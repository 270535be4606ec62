/*
 * Drives two file chooser windows: one hands a chosen data file to an editor, the other picks
 * where the transcript is saved. The save window does not write the transcript itself. It leaves
 * the chosen path as one line in a hand-over file, and saveTranscript reads that line once the
 * modal window is gone and then writes the text. saveTranscript deletes the hand-over file both
 * before and after, so a path lives for one save at most. Both windows share one layout routine
 * and one folder, file and name arrangement.
 */
#include "mordavex/main_window_and_wizard/file_windows.h"

#include <system_error>

#include "common/document_opener/document_opener.h"
#include "mordavex/main_window_and_wizard/wizard_input.h"
#include "platform/text/errors.h"
#include "platform/text/save_file.h"
#include "platform/text/text_file.h"
#include "platform/ui/desktop.h"
#include "platform/ui/form_slot.h"
#include "platform/ui/programs.h"
#include "platform/ui/saving.h"

namespace molva::mordavex {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kRefusal = "数据格式错误或出现非预期错误。";

// Lays the controls out in two equal columns with 120 units at both edges and between them, which
// is where the 360 comes from. With a client width of 8460, half is 4050, the right column starts
// at 4290 and it ends at 8340, 120 short of the edge.
void placeChooser(ui::Form& form, ui::DriveListBox& drive, ui::DirListBox& dir, ui::FileListBox& files,
                  ui::Label& label, ui::TextBox& name, ui::CommandButton& ok, ui::CommandButton& cancel) {
    const int width = form.scaleWidth();
    const int height = form.scaleHeight();
    const int half = (width - 360) / 2;
    drive.move(120, 120, half, 360);
    dir.move(120, 600, half, height - 720);
    // The right column is stacked from the bottom up, so the file list takes what is left. At a
    // height of 5010 it ends at 2970, the prompt starts at 3090, the name box at 3750 and the
    // buttons at 4410.
    files.move(240 + half, 120, half, height - 2160);
    label.move(240 + half, height - 1920, half, 300);
    // The prompt may need more than one line, as the save window's does. It can grow from its 300
    // units down to the name box, which starts 660 below the prompt's top.
    label.setWordWrap(true);
    label.setAutoSize(true);
    name.move(240 + half, height - 1260, half, 420);
    ok.move(240 + half, height - 600, 1200, 450);
    cancel.move(width - 120 - 1200, height - 600, 1200, 450);
}

}  // namespace

// ---------------------------------------------------------------- modifyfile

modifyfile::modifyfile()
    : ui::Form("modifyfile"),
      Drive1(this),
      Dir1(this),
      File1(this),
      Label1(this, "请输入需编辑数据文件名："),
      Text1(this),
      Command1(this, "确定"),
      Command2(this, "退出") {
    setCaption("编辑数据文件");
    setBorderStyle(ui::BorderStyle::FixedSingle);
    setMinButton(false);
    setMaxButton(false);
    // The size has to be set before placeChooser runs, because every position there is worked out
    // from the client area.
    setClientSize(8460, 5010);
    Text1.setText("功能测试trussNew.doc");
    File1.setPattern("*.doc;*.txt");
    ui::linkFileChooser(Drive1, Dir1, File1, Text1, true);
    placeChooser(*this, Drive1, Dir1, File1, Label1, Text1, Command1, Command2);
    Command1.onClick = [this] { Command1_Click(); };
    Command2.onClick = [this] { unload(); };
}

modifyfile::~modifyfile() = default;

// Each step has its own try block, so a failure to centre the window does not keep the file list
// from being filled, and neither failure stops the window from opening.
void modifyfile::onLoad() {
    try {
        centerOnScreen();
    } catch (const std::exception&) {
    }
    try {
        File1.setPath(Dir1.path());
    } catch (const std::exception&) {
    }
}

// Joins the folder and the typed name and goes on only if that file exists. The window closes only
// when the editor has started; after a missing file or a fall back to the desktop it stays open
// for another choice.
void modifyfile::Command1_Click() {
    const fs::path path = fs::path(Dir1.path()) / Text1.text();
    if (!ui::fileExists(path)) {
        ui::msgBox(path.string() + " 文件不存在", ui::Buttons::Ok, ui::Icon::Question, "提示");
        ui::enterProgramFolder();
        return;
    }
    ui::msgBox("数据文件路径为" + path.string(), ui::Buttons::Ok, ui::Icon::None, "提示");
    // The path goes to the editor as one argument, so blanks and commas in it are no matter.
    const fs::path editor = common::findEditor();
    // The empty test comes first, so startProgram is not called when no editor was found.
    if (!editor.empty() && ui::startProgram(editor, {path.string()})) {
        unload();
        ui::enterProgramFolder();
        return;
    }
    // No editor, or one that does not start: the desktop's application; this window stays open.
    common::openTextWithDesktop(path);
    ui::enterProgramFolder();
}

// ---------------------------------------------------------------- wenjiansave

wenjiansave::wenjiansave()
    : ui::Form("wenjiansave"),
      Drive1(this),
      Dir1(this),
      File1(this),
      Label1(this, "请输入窗口数据保存文件名(*.txt或*.doc),路径中不得包含\",\"符号。"),
      Text1(this),
      Command1(this, "确定"),
      Command2(this, "取消") {
    setCaption("另保存文件");
    setBorderStyle(ui::BorderStyle::FixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setClientSize(7515, 4620);
    Text1.setText("windows.txt");
    Text1.setToolTip("后缀名为.txt");
    try {
        Text1.setFontSize(12);
    } catch (const std::exception&) {
    }
    File1.setPattern("*.doc;*.txt");
    ui::linkFileChooser(Drive1, Dir1, File1, Text1, false);
    placeChooser(*this, Drive1, Dir1, File1, Label1, Text1, Command1, Command2);
    Command1.onClick = [this] { Command1_Click(); };
    Command2.onClick = [this] { unload(); };
}

wenjiansave::~wenjiansave() = default;

void wenjiansave::onLoad() {
    try {
        centerOnScreen();
    } catch (const std::exception&) {
    }
    try {
        File1.setPath(Dir1.path());
    } catch (const std::exception&) {
    }
    // Kept from load time, so the hand-over file stays where saveTranscript looks for it even if
    // the current folder changes while the user browses.
    openingFolder_ = ui::currentFolder();
    // A window closed without "确定" hands back no name.
    try {
        text::TextWriter(openingFolder_ / kSaveHandOver).writeLine("");
    } catch (const std::exception&) {
    }
}

void wenjiansave::refuse() {
    ui::msgBox(kRefusal, ui::Buttons::Ok, ui::Icon::Question, "提示");
    ui::enterProgramFolder();
}

// Checks the choice and writes it to the hand-over file. Each refusal returns without unloading,
// so the user can correct the name and press the button again.
void wenjiansave::Command1_Click() {
    try {
        const std::string folder = Dir1.path();
        if (Text1.text().empty() || hasComma(Text1.text()) || folder.find(',') != std::string::npos) {
            refuse();
            return;
        }
        // The name is completed before the path is built, and put back in the box, so the
        // existence test, the overwrite question and the hand-over line all concern the same name.
        Text1.setText(finalDataFileName(Text1.text()));
        const fs::path path = fs::path(folder) / Text1.text();
        const std::string line = path.string();
        // The path must fit on one line: saveTranscript stops at the first line end and would
        // otherwise save under a shortened name.
        if (line.find_first_of("\r\n") != std::string::npos) {
            refuse();
            return;
        }
        // Any answer but yes returns before the hand-over file is touched, so no path is passed
        // on.
        if (ui::fileExists(path) &&
            ui::msgBox("文件已经存在，是否覆盖？", ui::Buttons::YesNo, ui::Icon::None, "提示") != ui::Answer::Yes)
            return;
        text::TextWriter handOver(openingFolder_ / kSaveHandOver);
        handOver.writeLine(line);
        // Closed inside the try block, so the line is complete before the window unloads, and an
        // error raised by closing ends in a refusal.
        handOver.close();
    } catch (const std::exception&) {
        refuse();
        return;
    }
    ui::enterProgramFolder();
    unload();
}

// ---------------------------------------------------------------- the main window's "保存"

void saveTranscript(const std::string& transcript) {
    const fs::path handOver = ui::currentFolder() / kSaveHandOver;
    // A file left by an earlier run must not pass its path off as this choice.
    try {
        ui::deleteFileIfPresent(handOver);
    } catch (const std::exception&) {
    }
    {
        // The inner block ends the window's life before the hand-over file is read.
        ui::FormSlot<wenjiansave> window;
        window.showModal();
    }
    std::string path;
    try {
        // The whole first line is the path: a comma in it is part of the name.
        const std::string data = text::readTextFile(handOver, text::FileKind::HandOver);
        // A line "D:\a.txt" followed by CR LF gives "D:\a.txt", while a bare CR LF gives an empty
        // path. Without a line end, the whole content is taken.
        path = data.substr(0, data.find_first_of("\r\n"));
    } catch (const std::exception&) {
        // The path is still empty here, so the save below is skipped and only this message
        // appears.
        ui::msgBox(kRefusal, ui::Buttons::Ok, ui::Icon::Question, "提示");
    }
    if (!path.empty()) ui::saveOrTell(path, [&] { text::saveFileCp936(path, transcript + "\r\n"); }, {kRefusal, ui::Icon::Question});
    try {
        ui::deleteFileIfPresent(handOver);
    } catch (const std::exception&) {
    }
    ui::enterProgramFolder();
}

}  // namespace molva::mordavex
