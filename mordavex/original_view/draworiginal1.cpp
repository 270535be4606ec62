/*
 * Turns the user's pick into a path and passes it on through a file on disk. The constructor lays
 * out the controls, links the lists to the name box and hooks both buttons; onLoad then centres
 * the window and fills the file list. Accept works in a fixed order: it checks that the file
 * exists, writes the hand-over file, calls the show callback and unloads the chooser. A failed
 * check or write leaves the chooser open.
 */
#include "mordavex/original_view/draworiginal1.h"

#include <filesystem>

#include "mordavex/original_view/view_data.h"
#include "platform/text/errors.h"
#include "platform/text/text_file.h"
#include "platform/ui/desktop.h"
#include "platform/ui/programs.h"

namespace molva::mordavex {

namespace {

constexpr const char* kHandOverFailedMessage = "无法写入临时文件Tempmolva_tempfilename，请检查程序所在文件夹是否可写。";
constexpr const char* kPathNotWritableMessage = "数据文件路径中有无法记录的字符，请将数据文件移至其他文件夹。";

}  // namespace

std::string chosenDataFilePath(const std::string& folder, const std::string& name) {
    // Joined as text, so a typed name never replaces the folder; a root folder keeps one separator.
    std::string path = folder;
    // "D:/data" and "a.txt" give "D:/data/a.txt"; "D:/" already ends in the separator and gives
    // "D:/a.txt".
    if (path.empty() || path.back() != '/') path += '/';
    return path + name;
}

draworiginal1::draworiginal1(View view)
    : ui::Form("draworiginal1"),
      Drive1(this),
      Dir1(this),
      File1(this),
      Label1(this, "请输入数据文件名"),
      Text1(this),
      Command1(this, "确认"),
      Command2(this, "退出"),
      view_(std::move(view)) {
    setCaption("输入文件名");
    setBorderStyle(ui::BorderStyle::FixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setClientSize(8460, 4815);

    Drive1.move(60, 120, 2955, 300);
    Dir1.move(60, 480, 2955, 4290);
    File1.move(3120, 120, 5295, 3870);
    File1.setPattern("*.doc;*.txt");
    Label1.move(3120, 4200);
    Label1.setAutoSize(true);
    Text1.move(3120, 4400, 3375, 375);
    Text1.setText("功能测试trussNew.doc");
    Command1.move(6600, 4400, 855, 375);
    Command2.move(7560, 4400, 855, 375);

    ui::linkFileChooser(Drive1, Dir1, File1, Text1, true);
    Command1.onClick = [this] { Accept(); };
    Command2.onClick = [this] {
        unload();
        if (view_.unload) view_.unload();
    };
}

draworiginal1::~draworiginal1() = default;

void draworiginal1::onLoad() {
    // Centring and filling the list have separate try blocks, so a failure in one neither skips
    // the other nor stops the window from loading.
    try {
        move((ui::screenWidth() - width()) / 2.0, (ui::screenHeight() - height()) / 2.0);
    } catch (const std::exception&) {
    }
    try {
        File1.setPath(Dir1.path());
    } catch (const std::exception&) {
    }
}

void draworiginal1::Accept() {
    const std::string path = chosenDataFilePath(Dir1.path(), Text1.text());
    if (!ui::fileExists(path)) {
        ui::msgBox("文件不存在。", ui::Buttons::Ok, ui::Icon::Question, "提示");
        ui::enterProgramFolder();
        return;
    }
    ui::msgBox("数据文件路径为" + path, ui::Buttons::Ok, ui::Icon::None, "提示");
    // Must come before handOver is built, because that path is taken from the current folder.
    ui::enterProgramFolder();

    const std::filesystem::path handOver = ui::currentFolder() / original::kHandOverFile;
    const char* failure = nullptr;
    // EncodingError has to be caught before std::exception, or the general handler would take it
    // and the user would get the wrong message.
    try {
        molva::text::TextWriter out(handOver);
        out.writeLine(path);
        out.close();
    } catch (const molva::text::EncodingError&) {
        // The hand-over file is CP936: a path outside it cannot be handed over at all.
        failure = kPathNotWritableMessage;
    } catch (const std::exception&) {
        failure = kHandOverFailedMessage;
    }
    if (failure) {
        // The drawing window must never read a path other than the one just chosen.
        try {
            if (ui::fileExists(handOver)) ui::deleteFile(handOver);
        } catch (const std::exception&) {
        }
        ui::msgBox(failure, ui::Buttons::Ok, ui::Icon::Exclamation, "提示");
        return;
    }
    // Reached only after the path has been written and the writer closed.
    if (view_.show) view_.show();
    unload();
}

}  // namespace molva::mordavex
