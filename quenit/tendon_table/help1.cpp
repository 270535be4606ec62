/*
 * Builds the usage notes as one text and shows them in a locked box with a font size list over its
 * corner. The constructor lays out the controls and connects the list, and onLoad places the
 * window, then fills both controls. onResize fits the text box to the window and hands the focus
 * to the list.
 */
#include "quenit/tendon_table/help1.h"

#include <exception>

#include "platform/text/numbers.h"

namespace molva::quenit {

std::string usageNotes() {
    // Each entry is one line of the box. Note 11 is two adjacent literals joined into one entry; a
    // comma between them would split it.
    static const char* const kLines[] = {
        "",
        "        预应力损失及伸长量计算软件使用说明",
        "",
        "1.每组进行10个编号预应力钢筋的计算，多于10个编号时请另建立文件",
        "2.预应力钢筋特征点应小于51个，预应力钢筋特征点X、Y坐标应不小于0",
        "3.预应力钢筋特征点a、b之间半径R=0时两点之间为直线，R为正值时弧线向上，R为负值时弧线向下",
        "4.预应力钢筋数量为0时，绘图图形中此钢筋及此钢筋编号之后的钢筋不显示图形",
        "5.预应力钢筋分段数量为0时，绘图图形中此钢筋不显示图形",
        "6.预应力钢筋计算时的分段数量应小于1000段 ",
        "7.绘制图形中线条颜色与钢筋的编号的底色相同",
        "8.绘制图形后方可进行运算",
        "",
        "9.工作锚与工具锚之间预应力钢筋伸长量未计",
        "10.伸长量计算中取预应力钢筋长度(管道长度)进行计算，喇叭口模拟为管道",
        "11.两端张拉时,张拉力应相近.两端张拉伸长量修正中,假定张拉力平衡点的两侧管道形态相近(出现反向曲线的数量相同),"
        "否则应适当修正",
        "12.空间管道：以管道主投影面参数进行计算并适当修正。或采用分段计算并考虑管道形态适当修正",
        "13.暂仅能进行管道摩阻损失及伸长量计算",
    };
    std::string text;
    for (std::size_t i = 0; i < std::size(kLines); ++i) {
        if (i > 0) text += "\r\n";
        text += kLines[i];
    }
    return text;
}

// The main window is kept by reference and read again in onLoad, so it must outlive this form.
help1::help1(const ui::Form& mainWindow)
    : ui::Form("help1"),
      Text1(this, ui::ScrollBars::Vertical),
      Combo1(this, ui::ComboStyle::DropDownList),
      main_(mainWindow) {
    setCaption("帮助");
    setBorderStyle(ui::BorderStyle::FixedSingle);
    setClientSize(7440, 6930);
    Text1.move(60, 60, 7340, 6810);
    Text1.setLocked(true);
    Combo1.move(60, 80, 615, 300);
    Combo1.setToolTip("字大小");
    Combo1.bringToFront();
    Combo1.onClick = [this] {
        try {
            Text1.setFontSize(text::toInt32(text::parseNumber(Combo1.text())));
        } catch (const std::exception&) {
            // A size the box does not take keeps the one it has.
        }
    };
}

help1::~help1() = default;

void help1::onLoad() {
    try {
        // Half the size difference is added to the main window's corner: left 1000, width 10000
        // and a help width of 7600 give 2200.
        move(static_cast<float>(main_.left() + (main_.width() - width()) / 2.0f),
             static_cast<float>(main_.top() + (main_.height() - height()) / 2.0f));
    } catch (const std::exception&) {
        // A main window that is maximised or minimised still has its place read; a move the
        // window system refuses leaves the help where it is.
    }
    for (int size = 9; size <= 15; ++size) Combo1.addItem(std::to_string(size));
    Combo1.setListIndex(0);
    Text1.setText("");
    Text1.setText(usageNotes());
}

void help1::onResize() {
    try {
        // The margins match the constructor's layout: 7440 - 100 = 7340 and 6930 - 120 = 6810.
        Text1.setWidth(scaleWidth() - 100);
        Text1.setHeight(scaleHeight() - 120);
    } catch (const std::exception&) {
    }
    // A separate try, so the focus is still moved when the sizing above fails.
    try {
        Combo1.setFocus();
    } catch (const std::exception&) {
    }
}

}  // namespace molva::quenit
