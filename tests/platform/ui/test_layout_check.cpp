// The layout check: what it finds in a form whose controls are placed and filled on purpose.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QListWidget>

#include "platform/ui/classic_look.h"
#include "tests/support/case_name.h"
#include "tests/support/gtest_support.h"
#include "platform/ui/layout_check.h"
#include "platform/ui/ui.h"

namespace ui = molva::ui;

namespace {

std::vector<std::string> found(const ui::Form& f, const std::vector<ui::LayoutAllowance>& allow = {},
                               const std::vector<ui::ShownValue>& values = {}) {
    std::vector<std::string> lines;
    for (const auto& p : ui::checkLayout(f, allow, values)) lines.push_back(ui::describe(f, p));
    return lines;
}

// A form to place probes on, measured in the layout font.
template <class Base>
class OnAProbeForm : public Base {
protected:
    void SetUp() override {
        ASSERT_TRUE(ui::layoutFontInstalled()) << "the layout font is missing: run scripts/setup.sh";
        form.setClientSize(6000, 4000);
    }
    ui::testing::ScopedDesktop desk;
    ui::Form form{"probe"};
};

using LayoutCheck = OnAProbeForm<::testing::Test>;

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
    ui::Label framed(&form, "查询节点");  // a bordered label of one line, 17 px high
    framed.move(2400, 60, 915, 255);
    framed.setBorder(true);
    framed.setAlignment(ui::Align::Center);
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
    EXPECT_EQ(rows[0], "probe: CommandButton(60,60) \"开始全显方式绘图\": text too tall \"开始全显方式绘图\" by 5 px");
    EXPECT_EQ(rows[1], "probe: TextBox(60,495) \"12345678\": text too wide \"12345678\" by 13 px");
    EXPECT_EQ(rows[2], "probe: ComboBox(60,900): text too wide \"10.0\" by 12 px");
    EXPECT_EQ(rows[3], "probe: CommandButton(5505,3795) \"退出\": outside its container by 24 px");
    // A control placed outside on purpose is allowed by name.
    EXPECT_EQ(found(form, {{"CommandButton(5505,3795)", "slides in later"}}).size(), 3u);
}

// Each kind of text the check looks at, in a control built to cut it: the check names that
// control and what is wrong, and the same control with room for its text passes.
struct Case {
    const char* name;
    // Places the control on the form, too small for its text when `cut`.
    std::function<std::shared_ptr<void>(ui::Form&, bool cut)> build;
    const char* expected;  // the start of the one row it gives when cut
};

const Case kCases[] = {
    {"check box caption",
     [](ui::Form& f, bool cut) {
         auto c = std::make_shared<ui::CheckBox>(&f, "混凝土的收缩和徐变");
         c->move(60, 60, cut ? 1200 : 2400, 225);  // cut: the caption wraps onto a second line
         return c;
     },
     "probe: CheckBox(60,60) \"混凝土的收缩和徐变\": text too tall"},
    {"option button caption",
     [](ui::Form& f, bool cut) {
         auto o = std::make_shared<ui::OptionButton>(&f, "两端张拉");
         o->move(60, 60, 1200, cut ? 150 : 255);  // cut: 10 px for a 12 px line
         return o;
     },
     "probe: OptionButton(60,60) \"两端张拉\": text too tall"},
    {"list row",
     [](ui::Form& f, bool cut) {
         auto l = std::make_shared<ui::ListBox>(&f);
         l->move(60, 60, cut ? 900 : 2400, 1200);
         l->addItem("功能测试trussNew.doc");
         return l;
     },
     "probe: ListBox(60,60): text too wide \"功能测试trussNew.doc\""},
    {"list row after its indent",
     [](ui::Form& f, bool cut) {
         auto l = std::make_shared<ui::ListBox>(&f);
         l->move(60, 60, 1500, 1200);
         l->addItem("window_gallery");
         l->list()->item(0)->setData(ui::kRowIndentRole, cut ? 40 : 0);
         return l;
     },
     "probe: ListBox(60,60): text too wide \"window_gallery\""},
    {"list row elided in the middle",
     [](ui::Form& f, bool cut) {
         auto l = std::make_shared<ui::ListBox>(&f);
         // Readable: "windo…KspXdE"; cut: not even three characters either side.
         l->move(60, 60, cut ? 600 : 1200, 1200);
         l->list()->setTextElideMode(Qt::ElideMiddle);
         l->addItem("window_gallery-KspXdE");
         return l;
     },
     "probe: ListBox(60,60): text too wide \"window_gallery-KspXdE\""},
    {"frame title",
     [](ui::Form& f, bool cut) {
         auto frame = std::make_shared<ui::Frame>(&f, "截面特性计算(请单击选择)");
         frame->move(60, 60, cut ? 1200 : 3000, 1500);
         return frame;
     },
     "probe: Frame(60,60) \"截面特性计算(请单击选择)\": text too wide"},
    {"face",
     [](ui::Form& f, bool cut) {
         auto c = std::make_shared<ui::ComboBox>(&f, ui::ComboStyle::DropDownList);
         c->move(60, 60, 2400, 300);
         c->addItem("G-公路标准");
         c->setFontSize(11);
         if (cut) c->setFontName("DejaVu Sans");  // a sans face beside the boxes' Ming face
         return c;
     },
     "probe: ComboBox(60,60): not in the layout face \"DejaVu Sans\""},
    {"bordered label, down",
     [](ui::Form& f, bool cut) {
         auto l = std::make_shared<ui::Label>(&f, "查询节点");
         l->move(60, 60, 915, cut ? 225 : 255);  // cut: the glyphs reach the bottom border
         l->setBorder(true);
         l->setAlignment(ui::Align::Center);
         return l;
     },
     "probe: Label(60,60) \"查询节点\": text too tall"},
    // Smoothed (bold: the face's pixel drawings are for its regular weight), the underscore inks a
    // row below the face's descent.
    {"label with a glyph below the face's descent",
     [](ui::Form& f, bool cut) {
         auto l = std::make_shared<ui::Label>(&f, "截面惯性矩(cm^2_m^2)");
         l->setFontBold(true);
         l->move(60, 60, 2400, cut ? 180 : 195);  // cut: the underscore's row is lost
         return l;
     },
     "probe: Label(60,60) \"截面惯性矩(cm^2_m^2)\": text too tall"},
};

class EachKindChecked : public OnAProbeForm<::testing::TestWithParam<Case>> {};

TEST_P(EachKindChecked, CutIsARowAndWholeIsNone) {
    {
        const auto control = GetParam().build(this->form, true);
        this->form.show();
        const auto rows = found(this->form);
        ASSERT_EQ(rows.size(), 1u) << ::testing::PrintToString(rows);
        EXPECT_TRUE(rows[0].starts_with(GetParam().expected)) << rows[0];
    }
    const auto control = GetParam().build(this->form, false);
    EXPECT_EQ(found(this->form), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Kinds, EachKindChecked, ::testing::ValuesIn(kCases), molva::testing::CaseName());

TEST_F(LayoutCheck, AValueBoxIsMeasuredWithTheLongestValueItCanShow) {
    ui::TextBox error(&form);
    error.move(60, 60, 615, 270);  // 41 px
    error.setText("0");
    ui::TextBox wide(&form);
    wide.move(60, 600, 810, 270);
    form.show();
    EXPECT_EQ(found(form), std::vector<std::string>{});
    const auto rows = found(form, {}, {{&error, "-14.421"}, {&wide, "-100.000"}});
    ASSERT_EQ(rows.size(), 1u) << ::testing::PrintToString(rows);
    EXPECT_EQ(rows[0], "probe: TextBox(60,60) \"0\": text too wide \"-14.421\" by 5 px");
    EXPECT_EQ(error.text(), "0");  // the box keeps what it shows
    // A hidden box shows nothing.
    error.setVisible(false);
    EXPECT_EQ(found(form, {}, {{&error, "-14.421"}}), std::vector<std::string>{});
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
    EXPECT_EQ(rows[0], "probe: TextBox(750,60): overlaps Label(60,60) \"面积(mm^2)\" by 11 px");
}

}  // namespace
