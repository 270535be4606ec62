/*
 * Fills a fixed-size window with coloured labels taken from two constant tables, one for the
 * feature columns and one for the notes block. The constructor passes each table row to add, which
 * creates the label and stores it in texts_, the owner. Labels of the column table are also
 * remembered by pointer, so that onLoad can change the font of those alone and leave the notes as
 * they are.
 */
#include "mordavex/main_window_and_wizard/gongneng1.h"

namespace molva::mordavex {

namespace {

// One label: its top left corner in form units, its text and its colour. The text is a view, so it
// has to refer to storage that outlives the table, as string literals do.
struct Entry {
    int x, y;
    std::string_view text;
    ui::Rgb colour;
};

// Rows are 360 apart and the two columns start at x 360 and 3720. The entry at x 3900 continues
// item 5 on a second line, indented by 180.
constexpr Entry kColumns[] = {
    {360, 240, "计算程序主要功能：", kOverviewBlue},
    {360, 600, "1.自重加载", kOverviewDarkRed},
    {360, 960, "2.节点集中力加载", kOverviewPurple},
    {360, 1320, "3.单元集中力加载", kOverviewDarkRed},
    {360, 1680, "4.单元均布力加载", kOverviewPurple},
    {360, 2040, "5.强迫位移加载", kOverviewDarkRed},
    {360, 2400, "6.缆索张拉加载", kOverviewPurple},
    {360, 2760, "7.温度加载", kOverviewDarkRed},
    {360, 3120, "8.支座反力释放和恢复", kOverviewPurple},
    {360, 3480, "9.杆件安装和拆除", kOverviewDarkRed},
    {360, 3840, "10.支座安装和拆除", kOverviewPurple},
    {360, 4200, "11.多工况连续计算", kOverviewDarkRed},
    {360, 4560, "12.截面特性计算", kOverviewPurple},
    {3720, 240, "计算程序其他功能", kOverviewBlue},
    {3720, 600, "1.引导数据输入", kOverviewDarkRed},
    {3720, 960, "2.数据图形化检查", kOverviewPurple},
    {3720, 1320, "3.位移图形化检查", kOverviewDarkRed},
    {3720, 1680, "4.应力图形化检查", kOverviewPurple},
    {3720, 2040, "5.位移、内力、应力、反力 ", kOverviewDarkRed},
    {3900, 2400, "工况分布总图", kOverviewDarkRed},
    {3720, 2760, "6.输出加载阶段内力", kOverviewPurple},
    {3720, 3120, "7.输出多工况叠加位移", kOverviewDarkRed},
    {3720, 3480, "8.输出多工况叠加内力", kOverviewPurple},
    {3720, 3840, "9.输出多工况叠加应力", kOverviewDarkRed},
    {3720, 4200, "10.输出多工况叠加反力", kOverviewPurple},
    {3720, 4560, "11.输出缆索弹性模量修正值", kOverviewDarkRed},
};

constexpr Entry kNotes[] = {
    {360, 5040, "说明", kOverviewBlue},
    {240, 5400, "1. 定义：节点：950个；单元：3000个；支座950个；材料：900种；", kOverviewDarkRed},
    {240, 5760, "   截面：900种；计算步骤：1000步；项目名称：60个字符（30个汉字）；", kOverviewDarkRed},
    {480, 6120, "文件名：60个字符。", kOverviewDarkRed},
    {240, 6480, "2. 适用各类平面结构计算。可进行原坐标修正以适应大位移结构计算。", kOverviewPurple},
};

}  // namespace

gongneng1::gongneng1() : ui::Form("gongneng1"), Shape1(this, ui::Shape::Kind::Rectangle) {
    setCaption("功能简介");
    setBorderStyle(ui::BorderStyle::FixedSingle);
    setMinButton(false);
    setMaxButton(false);
    // The size holds the notes block (its bottom at 6855) inside the client area.
    setClientSize(6555, 6915);
    // The frame runs from 5280 to 6855, which encloses the notes but leaves their heading at 5040
    // above it.
    Shape1.move(120, 5280, 6375, 1575);
    Shape1.setBorderColor(kOverviewBlue);
    Shape1.setBorderWidth(2);
    // The columns go in before the notes, which gives texts() its documented order.
    for (const auto& e : kColumns) columnEntries_.push_back(&add(e.x, e.y, e.text, e.colour));
    for (const auto& e : kNotes) add(e.x, e.y, e.text, e.colour);
}

gongneng1::~gongneng1() = default;

ui::Label& gongneng1::add(int x, int y, std::string_view text, ui::Rgb colour) {
    // The labels are held through unique_ptr, so the returned reference and the pointers in
    // columnEntries_ stay valid when the vector grows.
    texts_.push_back(std::make_unique<ui::Label>(this, text));
    ui::Label& label = *texts_.back();
    label.move(x, y);
    label.setTransparent(true);
    label.setAutoSize(true);
    label.setForeColor(colour);
    return label;
}

void gongneng1::onLoad() {
    try {
        centerOnScreen();
    } catch (const std::exception&) {
    }
    for (ui::Label* label : columnEntries_) {
        // Guarded label by label, so one that refuses the font size does not keep the rest from
        // getting it.
        try {
            label->setFontSize(10);
        } catch (const std::exception&) {
        }
    }
}

}  // namespace molva::mordavex
