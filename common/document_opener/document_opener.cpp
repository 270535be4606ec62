/*
 * Opens the report, other text documents and the help for the user through programs outside this
 * one. Text goes first to an editor found in the program folder and, if that is absent or does not
 * start, to the desktop; the help goes straight to the desktop. Failures end in a message box
 * rather than an exception raised here.
 */
#include "common/document_opener/document_opener.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

#include "common/codes/result_set.h"
#include "platform/ui/desktop.h"
#include "platform/ui/programs.h"

namespace molva::common {

namespace fs = std::filesystem;

namespace {

constexpr const char* kEditor = "WORDPAD.EXE";

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts matter too: toupper is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

}  // namespace

fs::path findEditor() {
    const fs::path folder = ui::programFolder();
    const fs::path exact = folder / kEditor;
    // The exact name is tried first, which spares the walk through the folder. The walk is for
    // file systems that tell letter case apart.
    if (ui::fileExists(exact)) return exact;
    std::error_code ec;
    // With the error_code forms an unreadable folder ends the loop instead of throwing, and the
    // caller then sees an empty path, the same as no editor.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path p = it->path();
        if (sameIgnoringCase(p.filename().string(), kEditor) && ui::fileExists(p)) return p;
    }
    return {};
}

namespace {

std::string fullPath(const fs::path& document) {
    std::error_code ec;
    const fs::path full = fs::absolute(document, ec);
    // If the absolute path cannot be formed, the message still names the document as it was given.
    return (ec ? document : full).string();
}

}  // namespace

std::string noTextEditorText(const fs::path& document) {
    return "未能打开文件 " + fullPath(document) +
           "：系统中没有打开纯文本文件的程序。\r\n请安装文本编辑器（如gedit、Kate或Mousepad），"
           "系统的软件包管理器中含有此类软件。";
}

bool openTextWithDesktop(const fs::path& document) {
    const ui::OpenResult result = ui::openWithDesktop(document, ui::kPlainTextType);
    if (result == ui::OpenResult::Opened) return true;
    if (result == ui::OpenResult::NotFound)
        ui::msgBox("未找到文件 " + fullPath(document) + "。", ui::Buttons::Ok, ui::Icon::Exclamation, "提示");
    else
        ui::msgBox(noTextEditorText(document), ui::Buttons::Ok, ui::Icon::Exclamation, "提示");
    return false;
}

void OpenDocument(const fs::path& document) {
    // The editor gets the path as one argument: blanks, quotes or ";" in it stay part of it.
    const fs::path editor = findEditor();
    // startProgram runs only when an editor was found; if it reports failure, control falls
    // through to the desktop.
    if (!editor.empty() && ui::startProgram(editor, {document.string()})) return;
    // The folder first: the message below waits for the user.
    ui::enterProgramFolder();
    openTextWithDesktop(document);
}

void OpenResultReport() {
    const fs::path report = ui::programFolder() / codes::kReportFile;
    if (!ui::fileExists(report)) {
        ui::msgBox("未找到TResult.doc文件，请先进行运算。", ui::Buttons::Ok, ui::Icon::Question, "提示");
        return;
    }
    OpenDocument(report);
}

void OpenHelpDocument() {
    const fs::path folder = ui::programFolder();
    fs::path help = folder / "readmolva.pdf";
    const bool pdf = ui::fileExists(help);
    // The .doc is tried even when it does not exist either; the NotFound result below then covers
    // both files being absent.
    if (!pdf) help = folder / "readmolva.doc";
    const ui::OpenResult result = ui::openWithDesktop(help, pdf ? ui::kPdfType : "");
    if (result == ui::OpenResult::Opened) return;
    // The lines are parted by LF CR LF CR.
    const std::string gap = "\n\r\n\r";
    if (result == ui::OpenResult::NotFound) {
        ui::msgBox("readmolva.pdf帮助文件没有找到。" + gap + "您拥有的光盘中含有此文件！", ui::Buttons::Ok, ui::Icon::None,
                   "提示");
        return;
    }
    const std::string reader = pdf ? "请安装PDF阅读器软件（如Evince或Okular），它是*.pdf文件阅读器。"
                                   : "请安装文字处理软件（如LibreOffice Writer），它能打开*.doc文件。";
    ui::msgBox(reader + gap + "系统的软件包管理器中含有此软件！" + gap + "帮助文件：" + fullPath(help), ui::Buttons::Ok,
               ui::Icon::None, "提示");
}

}  // namespace molva::common
