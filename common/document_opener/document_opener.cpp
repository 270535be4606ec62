#include "common/document_opener/document_opener.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

#include "platform/ui/desktop.h"
#include "platform/ui/programs.h"

namespace molva::common {

namespace fs = std::filesystem;

namespace {

constexpr const char* kEditor = "WORDPAD.EXE";

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

}  // namespace

fs::path findEditor() {
    const fs::path folder = ui::programFolder();
    const fs::path exact = folder / kEditor;
    if (ui::fileExists(exact)) return exact;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path p = it->path();
        if (sameIgnoringCase(p.filename().string(), kEditor) && ui::fileExists(p)) return p;
    }
    return {};
}

void OpenDocument(const fs::path& document) {
    // The editor gets the path as one argument: blanks, quotes or ";" in it stay part of it.
    const fs::path editor = findEditor();
    if (!editor.empty() && ui::startProgram(editor, {document.string()})) return;
    ui::openWithDesktop(document);  // its failure is not reported
    ui::enterProgramFolder();
}

void OpenResultReport() {
    const fs::path report = ui::programFolder() / "TResult.doc";
    if (!ui::fileExists(report)) {
        ui::msgBox("未找到TResult.doc文件，请先进行运算。", ui::Buttons::Ok, ui::Icon::Question, "提示");
        return;
    }
    OpenDocument(report);
}

void OpenHelpDocument() {
    const fs::path folder = ui::programFolder();
    fs::path help = folder / "readmolva.pdf";
    if (!ui::fileExists(help)) help = folder / "readmolva.doc";
    const ui::OpenResult result = ui::openWithDesktop(help);
    if (result == ui::OpenResult::Opened) return;
    // The two lines are parted by LF CR LF CR.
    const std::string gap = "\n\r\n\r";
    if (result == ui::OpenResult::NotFound)
        ui::msgBox("readmolva.pdf帮助文件没有找到。" + gap + "您拥有的光盘中含有此文件！", ui::Buttons::Ok, ui::Icon::None,
                   "提示");
    else
        ui::msgBox("请安装Acorbat Reader 4.0软件，它是*.pdf文件阅读器。" + gap + "您拥有的光盘中含有此软件！",
                   ui::Buttons::Ok, ui::Icon::None, "提示");
}

}  // namespace molva::common
