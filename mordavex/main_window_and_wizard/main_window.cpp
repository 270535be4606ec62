#include "mordavex/main_window_and_wizard/main_window.h"

#include <string_view>

#include "common/codes/result_set.h"
#include "common/document_opener/document_opener.h"
#include "mordavex/main_window_and_wizard/file_windows.h"
#include "platform/ui/desktop.h"

namespace molva::mordavex {

std::string startUpFileList() {
    std::string list = "在软件运行过程中以下文件将被更新";
    for (std::string_view name : {codes::kStageTableFile, codes::kStressFile, codes::kDisplacementFile,
                                  codes::kStageCountFile, codes::kStageLoadFile, codes::kDisplacementCopyFile,
                                  codes::kReportFile})
        list.append("\r\n").append(name);
    return list;
}

mordavex::mordavex(Windows windows)
    : ui::Form("mordavex"),
      Text1(this, ui::ScrollBars::Both),
      file1(*this, "文件"),
      save(file1, "保存"),
      end(file1, "退出"),
      edit(*this, "编辑"),
      makefile(edit, "建立文件"),
      editfile(edit, "编辑文件"),
      draw(*this, "绘图"),
      draworg(draw, "绘原结构图"),
      calculate(*this, "运算"),
      jisuan(calculate, "运算"),
      resultans(*this, "结果分析"),
      movement(resultans, "结构变形图"),
      drawstress1(resultans, "构件应力图"),
      resultwenjian(resultans, "查阅运算结果文件"),
      totalforce(*this, "分布图"),
      totalmove(totalforce, "位移分布图"),
      totalforce1(totalforce, "内力分布图"),
      totalstress(totalforce, "应力分布图"),
      totalsupport(totalforce, "反力分布图"),
      tools(*this, "工具"),
      sectioncal(tools, "截面特性计算"),
      help(*this, "帮助"),
      gongneng(help, "功能简介"),
      readme(help, "使用说明"),
      wordp(help, "建议在系统中安装gedit等文本编辑器，用于打开结果文件"),
      wenjianWindow([this] { return std::make_unique<wenjian>(*this); }),
      windows_(std::move(windows)) {
    setCaption("结构计算(Norvik企业版)");
    setBorderStyle(ui::BorderStyle::Sizable);
    setClientSize(8880, 6900);
    // The whole transcript is kept: a box limit would drop the lines the wizard appends last.
    Text1.setMaxLength(0);
    Text1.move(60, 0, scaleWidth() - 100, scaleHeight() - 40);

    save.onClick = [this] { saveTranscript(Text1.text()); };
    end.onClick = [this] { unload(); };
    makefile.onClick = [this] { wenjianWindow.show(); };
    editfile.onClick = [] {
        ui::FormSlot<modifyfile> editor;
        editor.showModal();
    };
    wire(draworg, windows_.drawOriginal, false);
    wire(jisuan, windows_.run, false);
    wire(movement, windows_.drawMove, true);
    wire(drawstress1, windows_.drawStress, true);
    resultwenjian.onClick = [] { common::OpenResultReport(); };
    wire(totalmove, windows_.totalMovement, true);
    wire(totalforce1, windows_.totalForce, true);
    wire(totalstress, windows_.totalStress, true);
    wire(totalsupport, windows_.totalSupport, true);
    wire(sectioncal, windows_.sectionCalculator, false);
    gongneng.onClick = [this] { gongnengWindow.show(); };
    readme.onClick = [] { common::OpenHelpDocument(); };
    // "wordp" is advice only and has no action.
}

mordavex::~mordavex() = default;

void mordavex::wire(ui::MenuItem& item, const std::function<void()>& open, bool ignoreFailures) {
    if (!open) return;  // the window belongs to a part of the program not built in yet
    if (!ignoreFailures) {
        item.onClick = open;
        return;
    }
    item.onClick = [open] {
        try {
            open();
        } catch (const std::exception&) {
            // A plot or diagram window that fails while it opens is passed over.
        }
    };
}

void mordavex::onLoad() {
    try {
        move(50, 1000);
    } catch (const std::exception&) {
    }
    Text1.setText(startUpFileList());
}

void mordavex::onResize() {
    // A size the box cannot take (minimised, or a client area smaller than the margins) keeps
    // the previous one.
    try {
        Text1.setWidth(scaleWidth() - 100);
    } catch (const std::exception&) {
    }
    try {
        Text1.setHeight(scaleHeight() - 40);
    } catch (const std::exception&) {
    }
}

void mordavex::onQueryUnload(bool& cancel, ui::UnloadMode) {
    // Closing the main window ends the program at once, with every window and file.
    cancel = true;
    ui::endProgram();
}

void mordavex::AppendTranscriptLine(std::string_view text) {
    Text1.setSelStart(Text1.textLength());
    Text1.setSelLength(0);
    Text1.setSelText("\r\n" + std::string(text));
    Text1.setSelStart(Text1.textLength());
}

void mordavex::setTranscriptText(std::string_view text) {
    Text1.setText(text);
    Text1.setSelStart(Text1.textLength());
}

}  // namespace molva::mordavex
