// The layout check: what it finds in a form whose controls are placed and filled on purpose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/classic_look.h"
#include "platform/ui/gtest_support.h"
#include "platform/ui/layout_check.h"
#include "platform/ui/ui.h"

namespace ui = molva::ui;

namespace {

std::vector<std::string> found(const ui::Form& f, const std::vector<ui::LayoutAllowance>& allow = {}) {
    std::vector<std::string> lines;
    for (const auto& p : ui::checkLayout(f, allow)) lines.push_back(ui::describe(f, p));
    return lines;
}

class LayoutCheck : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ui::layoutFontInstalled()) << "the layout font is missing: run scripts/setup.sh";
        form.setClientSize(6000, 4000);
    }
    ui::testing::ScopedDesktop desk;
    ui::Form form{"probe"};
};

TEST_F(LayoutCheck, AFormWhoseTextsFitHasNoProblems) {
    // 8 characters of 12 px in a 69 px button wrap onto two lines of a 33 px face.
    ui::CommandButton b(&form, "开始全显方式绘图");
    b.move(60, 60, 1035, 495);
    ui::Label l(&form, "如果运算过程出现长时间停止，请退出程序。");
    l.move(60, 700, 1935, 900);
    ui::TextBox t(&form);
    t.move(60, 1700, 1000, 285);
    t.setText("1234567");  // 7 x 6 px in a 67 px box
    ui::ComboBox c(&form, ui::ComboStyle::DropDownList);
    c.move(60, 2100, 555, 300);
    for (const char* v : {"1.0", "9.9"}) c.addItem(v);
    form.show();
    EXPECT_EQ(found(form), std::vector<std::string>{});
}

TEST_F(LayoutCheck, EachKindOfFaultIsARowNamingControlTextAndShortfall) {
    ui::CommandButton b(&form, "开始全显方式绘图");
    b.move(60, 60, 1035, 300);  // one line only: the second is cut
    ui::TextBox t(&form);
    t.move(60, 500, 600, 285);
    t.setText("12345678");  // 48 px of text in 40 - 6 px
    ui::ComboBox c(&form, ui::ComboStyle::DropDownList);
    c.move(60, 900, 450, 300);  // 30 px: 11 px of text beside the arrow
    c.addItem("10.0");
    ui::CommandButton out(&form, "退出");
    out.move(5500, 3800, 855, 375);  // 24 px past the right edge, 11 px past the bottom
    form.show();
    const auto rows = found(form);
    ASSERT_EQ(rows.size(), 4u) << ::testing::PrintToString(rows);
    EXPECT_EQ(rows[0], "probe: CommandButton(60,60) \"开始全显方式绘图\": text too tall \"开始全显方式绘图\" by 10 px");
    EXPECT_EQ(rows[1], "probe: TextBox(60,495) \"12345678\": text too wide \"12345678\" by 14 px");
    EXPECT_EQ(rows[2], "probe: ComboBox(60,900): text too wide \"10.0\" by 13 px");
    EXPECT_EQ(rows[3], "probe: CommandButton(5505,3795) \"退出\": outside its container by 24 px");
    // A control placed outside on purpose is allowed by name.
    EXPECT_EQ(found(form, {{"CommandButton(5505,3795)", "slides in later"}}).size(), 3u);
}

TEST_F(LayoutCheck, ControlsInsideAFrameAreCheckedAgainstTheFrame) {
    ui::Frame frame(&form, "截面");
    frame.move(60, 60, 3000, 1500);
    ui::Label inner(frame, "面积");
    inner.move(2800, 100, 400, 225);  // 14 px past the frame's right edge
    ui::Label hidden(frame, "看不见的很长很长的标签");
    hidden.move(100, 100, 300, 225);
    hidden.setVisible(false);  // hidden controls are not seen
    form.show();
    const auto rows = found(form);
    ASSERT_EQ(rows.size(), 1u) << ::testing::PrintToString(rows);
    EXPECT_EQ(rows[0], "probe: Label(2805,105) \"面积\": outside its container by 14 px");
}

TEST_F(LayoutCheck, ControlsThatCoverEachOthersTextAreRows) {
    // A caption that runs into the box beside it, and a label whose empty part lies under a box
    // while its text stays clear of it.
    ui::Label caption(&form, "面积(mm^2)");
    caption.move(60, 60, 1500, 225);  // 2 x 12 + 6 x 6 px of text from 4 px: to 64 px
    ui::TextBox area(&form);
    area.move(750, 60, 900, 285);  // from 50 px: 14 x 12 px of the caption's text under it
    ui::Label wide(&form, "μ值");
    wide.move(60, 600, 3000, 225);
    ui::TextBox mu(&form);
    mu.move(1500, 600, 900, 285);
    form.show();
    const auto rows = found(form);
    ASSERT_EQ(rows.size(), 1u) << ::testing::PrintToString(rows);
    EXPECT_EQ(rows[0], "probe: TextBox(750,60): overlaps Label(60,60) \"面积(mm^2)\" by 12 px");
}

}  // namespace
