// The shape picker and the eleven closed-form calculators, driven offscreen through their
// controls: opening one instance each, placing over the picker, "运算", the messages, "退出".
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mordavex/section_calculator/section_calculator.h"
#include "mordavex/section_calculator/section_result.h"
#include "tests/support/gtest_support.h"
#include "platform/ui/handler.h"
#include "platform/ui/programs.h"

namespace fs = std::filesystem;
namespace ui = molva::ui;
using namespace molva::mordavex::section;

namespace {

// Fixture for the tests below. Each test gets its own scratch directory as working directory, an
// offscreen desktop and a calculator of its own, so windows and typed text do not carry over from
// one test to the next.
class WindowTest : public ::testing::Test {
protected:
    // The members are already constructed when this body runs, so desk and calc come into being in
    // the old working directory. folder is built from the absolute current path and previous is
    // saved before the switch; after it, current_path() would give the scratch folder itself. The
    // random suffix keeps runs started in the same directory apart.
    WindowTest() {
        std::random_device rd;
        folder = fs::current_path() / ("work_" + std::to_string(rd()));
        fs::create_directories(folder);
        previous = fs::current_path();
        fs::current_path(folder);
    }
    // Steps out of the folder before deleting it, because Windows does not remove a directory that
    // is some process's current one. The error_code overloads report failure without throwing, and
    // an exception leaving a destructor would end the whole test run.
    ~WindowTest() override {
        std::error_code ec;
        fs::current_path(previous, ec);
        fs::remove_all(folder, ec);
    }

    // Opens calculator n through the picker, as a user would. Pictures are numbered one higher
    // than calculators: n = 3 clicks picture 4. A missing or different window throws, since
    // gtest's ASSERT macros cannot be used in a function that returns a value.
    ClosedFormWindow& open(int n) {
        calc.showPicker()->clickPicture(n + 1);
        auto* w = dynamic_cast<ClosedFormWindow*>(calc.calculator(n));
        if (!w) throw std::runtime_error("calculator did not open");
        return *w;
    }

    fs::path folder, previous;
    // Declared before calc, so the desktop exists before the calculator and is destroyed after it.
    ui::testing::ScopedDesktop desk;
    SectionCalculator calc;
};

// Valid inputs for every window, in checking order.
std::vector<std::string> validInputs(Shape s) {
    // The order must match inputBoxes(), because the texts are assigned by index. The values also
    // have to pass the checks between boxes, such as the half annulus's 10 staying below its 20.
    switch (s) {
        case Shape::Rectangle: return {"10", "20"};
        case Shape::Circle: return {"10"};
        case Shape::Triangle: return {"10", "30"};
        case Shape::Trapezoid: return {"20", "40", "30"};
        case Shape::Ellipse: return {"10", "5"};
        case Shape::Semicircle: return {"10"};
        case Shape::HalfAnnulus: return {"20", "10"};
        case Shape::Sector: return {"10", "90"};
        case Shape::Segment: return {"10", "90"};
        case Shape::PartialAnnulus: return {"20", "10", "90"};
        case Shape::HalfEllipse: return {"10", "5"};
    }
    return {};
}

TEST_F(WindowTest, PickerOpensAtItsPlaceWithItsPictures) {
    sectioncal1* picker = calc.showPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->caption(), "截面特性计算");
    EXPECT_EQ(picker->left(), 45);  // 50 twips, quantised to whole pixels
    EXPECT_EQ(picker->top(), 45);
    EXPECT_EQ(picker->Frame2.caption(), "截面特性计算(请单击选择)");
    EXPECT_EQ(picker->Label9.caption(), "任意截面特性计算");
    for (int n = 1; n <= 13; ++n) EXPECT_FALSE(picker->picture(n).displayList().empty()) << n;
    // A second show is the same window.
    EXPECT_EQ(calc.showPicker(), picker);
}

TEST_F(WindowTest, EachPictureOpensItsCalculatorCentredOnThePicker) {
    sectioncal1* picker = calc.showPicker();
    // Moves the picker off its opening place, so the positions below can only come out right if
    // they are worked out from where it stands now.
    picker->move(1500, 900);
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        picker->picture(n + 1).onClick();
        ui::Form* w = calc.calculator(n);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->visible());
        EXPECT_EQ(w->name(), "section" + std::to_string(n));
        // The tolerance of 15 twips is one pixel, the step to which positions are rounded.
        EXPECT_NEAR(w->left(), picker->left() + (picker->width() - w->width()) / 2.0, 15);
        // Window 12 is centred sideways only; its top lines up with the picker's.
        const double top = n == 12 ? picker->top() : picker->top() + (picker->height() - w->height()) / 2.0;
        EXPECT_NEAR(w->top(), top, 15);
    }
    EXPECT_EQ(calc.calculator(12)->caption(), "任意直边形截面特性");
}

TEST_F(WindowTest, CaptionsAndControlsOfEveryClosedFormWindow) {
    for (int n = 1; n <= kShapeCount; ++n) {
        // Relies on the Shape values running from 1 in step with the window numbers.
        const Shape shape = static_cast<Shape>(n);
        const ShapeSpec& spec = shapeSpec(shape);
        SCOPED_TRACE(spec.window);
        ClosedFormWindow& w = open(n);
        EXPECT_EQ(w.caption(), spec.caption);
        // Must stop the test on a mismatch, as the loop below indexes both lists with the same i.
        ASSERT_EQ(w.inputBoxes().size(), spec.inputs.size());
        for (std::size_t i = 0; i < spec.inputs.size(); ++i) {
            EXPECT_EQ(w.captionLabels()[i]->caption(), spec.inputs[i].caption);
            EXPECT_EQ(w.inputBoxes()[i]->toolTip(), spec.inputs[i].toolTip);
            EXPECT_EQ(w.inputBoxes()[i]->text(), "");
            EXPECT_EQ(w.inputBoxes()[i]->fontSize(), 11);
        }
        EXPECT_EQ(w.resultBox().fontSize(), 10);
        EXPECT_TRUE(w.resultBox().locked());
        ASSERT_EQ(w.formulaLabels().size(), spec.formulas.size());
        EXPECT_EQ(w.formulaLabels()[0]->caption(), spec.formulas[0]);
        EXPECT_FALSE(w.sketch().displayList().empty());
        // The result box lies whole inside the window.
        EXPECT_LE(w.resultBox().top() + w.resultBox().height(), w.scaleHeight());
    }
}

TEST_F(WindowTest, NamedControlsOfTheRectangleAndThePartialAnnulus) {
    auto& s1 = dynamic_cast<section1&>(open(1));
    // The boxes are listed in checking order, not by control number: here Text2 and Text3 are the
    // inputs and Text1 shows the result.
    EXPECT_EQ(s1.inputBoxes()[0], &s1.Text2);
    EXPECT_EQ(s1.inputBoxes()[1], &s1.Text3);
    EXPECT_EQ(&s1.resultBox(), &s1.Text1);
    EXPECT_EQ(s1.Command1.caption(), "运算");
    EXPECT_EQ(s1.Command2.caption(), "退出");
    auto& s10 = dynamic_cast<section10&>(open(10));
    EXPECT_EQ(&s10.resultBox(), &s10.Text4);
    EXPECT_EQ(s10.Text3.toolTip(), "大于0");
    EXPECT_EQ(s10.Text2.toolTip(), "不小于0,小于外径");
}

TEST_F(WindowTest, RectangleShowsItsResultLineAndAnEditEmptiesIt) {
    auto& w = dynamic_cast<section1&>(open(1));
    // For 10 x 20 the inertia is 10 * 20^3 / 12 = 6666.67 cm^4, shown divided by 10000 as
    // 0.666667. Dividing by the edge distance of 10 cm and then by 100 gives the modulus 6.6667.
    w.Text2.setText("10");
    w.Text3.setText("20");
    w.Command1.press();
    const std::string expected = std::string(kClosedFormResult.header) + "\r\n" +
                                 "200.00      0.666667          6.6667             6.6667             10.000                  5.774";
    EXPECT_EQ(w.Text1.text(), expected);
    // A second run replaces the text instead of appending to it.
    w.Command1.press();
    EXPECT_EQ(w.Text1.text(), expected);
    // Changing one input drops the result, which no longer belongs to the inputs, but leaves the
    // other box alone.
    w.Text3.setText("2");
    EXPECT_EQ(w.Text1.text(), "");
    EXPECT_EQ(w.Text2.text(), "10");
    EXPECT_TRUE(desk->messages().empty());
}

TEST_F(WindowTest, EveryWindowComputesAndRefusesWithItsMessage) {
    for (int n = 1; n <= kShapeCount; ++n) {
        const Shape shape = static_cast<Shape>(n);
        const ShapeSpec& spec = shapeSpec(shape);
        SCOPED_TRACE(spec.window);
        ClosedFormWindow& w = open(n);
        const auto inputs = validInputs(shape);
        for (std::size_t i = 0; i < inputs.size(); ++i) w.inputBoxes()[i]->setText(inputs[i]);
        const auto press = [&] { w.runButton().press(); };
        press();
        // The expected text comes from the same calculation functions, so this checks the wiring
        // from boxes to result; the numbers themselves are tested in section_formulas_test.cpp.
        const std::string result = sectionResultText(computeFromTexts(shape, inputs));
        EXPECT_EQ(w.resultBox().text(), result);

        // Letters in the last box: the message, and the result box as the edit left it.
        w.inputBoxes().back()->setText("abc");
        // Announced before the press, because the message comes up while the press is being
        // handled.
        desk->expectMessage(std::string(spec.message));
        press();
        ASSERT_FALSE(desk->messages().empty());
        // The list grows over the loop, one message per window, so the newest is the one that
        // belongs to this press.
        const auto& m = desk->messages().back().request;
        EXPECT_EQ(m.title, "提示");
        EXPECT_EQ(m.icon, ui::Icon::Question);
        EXPECT_EQ(m.buttons, ui::Buttons::Ok);
        EXPECT_EQ(w.resultBox().text(), "");
        EXPECT_EQ(w.inputBoxes().back()->text(), "abc");
    }
}

TEST_F(WindowTest, RefusedInputsOfTheHalfAnnulusAndTheTrapezoid) {
    auto& s7 = dynamic_cast<section7&>(open(7));
    // In turn: a hole as large as the outside, a negative hole, nothing at all, and an empty first
    // box.
    for (auto [D, d] : std::vector<std::pair<const char*, const char*>>{{"20", "20"}, {"20", "-1"}, {"0", "0"}, {"", "5"}}) {
        s7.Text1.setText(D);
        s7.Text2.setText(d);
        desk->expectMessage("数据格式错误或出现非预期负数");
        s7.Command1.press();
        EXPECT_EQ(s7.Text3.text(), "");
    }
    auto& s4 = dynamic_cast<section4&>(open(4));
    s4.Text1.setText("0");
    s4.Text2.setText("0");
    s4.Text3.setText("30");
    desk->expectMessage("数据格式错误或出现非预期负数");
    s4.Command1.press();
    EXPECT_EQ(s4.Text4.text(), "");
    // One parallel edge of 0 is allowed: 0, 10, 30 is a triangle of 150 cm^2. No message is
    // announced for this press.
    s4.Text2.setText("10");
    s4.Command1.press();
    EXPECT_NE(s4.Text4.text(), "");
}

TEST_F(WindowTest, NoScratchFileIsMadeAndAUsersFileOfThatNameStays) {
    {
        // The inner block closes the stream, so the text is on disk before the calculator runs.
        std::ofstream out(folder / "Tempmolva_sectiontemp", std::ios::binary);
        out << "the user's own notes";
    }
    auto& w = dynamic_cast<section2&>(open(2));
    w.Text1.setText("10");
    w.Command1.press();
    EXPECT_NE(w.Text2.text(), "");
    std::ifstream in(folder / "Tempmolva_sectiontemp", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), "the user's own notes");
    // The folder is the working directory, so a file left there under a relative name would raise
    // the count above 1.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(WindowTest, ASecondClickKeepsTheWindowAndExitStartsItAfresh) {
    auto& w = dynamic_cast<section3&>(open(3));
    w.Text1.setText("10");
    w.Text2.setText("30");
    w.Command1.press();
    const std::string result = w.Text3.text();
    ClosedFormWindow& again = open(3);
    EXPECT_EQ(&again, &w);
    EXPECT_EQ(w.Text1.text(), "10");
    EXPECT_EQ(w.Text3.text(), result);

    w.Command2.press();
    // An unloaded form is only cleared away here. From this point w and again refer to a window
    // that is gone and must not be used.
    ui::reapUnloadedForms();
    EXPECT_EQ(calc.calculator(3), nullptr);
    auto& fresh = dynamic_cast<section3&>(open(3));
    EXPECT_EQ(fresh.Text1.text(), "");
    EXPECT_EQ(fresh.Text3.text(), "");
}

TEST_F(WindowTest, CalculatorsStayOpenWhenThePickerCloses) {
    auto& w = dynamic_cast<section5&>(open(5));
    w.Text1.setText("10");
    calc.picker()->unload();
    ui::reapUnloadedForms();
    EXPECT_EQ(calc.picker(), nullptr);
    // Stops the test if the window went with the picker, since the lines below still use w.
    ASSERT_EQ(calc.calculator(5), &w);
    EXPECT_TRUE(w.visible());
    EXPECT_EQ(w.Text1.text(), "10");
    // Closing it by its close box ends it like "退出".
    w.closeBox();
    ui::reapUnloadedForms();
    EXPECT_EQ(calc.calculator(5), nullptr);
}

TEST_F(WindowTest, ActivationPutsTheFocusIntoTheFirstBox) {
    auto& s8 = dynamic_cast<section8&>(open(8));
    auto& s9 = dynamic_cast<section9&>(open(9));
    // The box that takes the focus whenever the window is active.
    EXPECT_EQ(s9.window()->focusWidget(), s9.Text1.widget());
    // Moves the focus off the first box, so that the check after reopening can tell whether
    // activation brought it back.
    s8.Text2.setFocus();
    EXPECT_EQ(s8.window()->focusWidget(), s8.Text2.widget());
    open(8);
    EXPECT_EQ(s8.window()->focusWidget(), s8.Text1.widget());
}

TEST_F(WindowTest, TheProgramsCalculatorIsOneInstance) {
    showSectionCalculator();
    sectioncal1* p = sectionCalculator().picker();
    ASSERT_NE(p, nullptr);
    showSectionCalculator();
    EXPECT_EQ(sectionCalculator().picker(), p);
    // This instance belongs to the program, not to the fixture, so the test closes its picker
    // itself before the offscreen desktop goes away.
    p->unload();
    ui::reapUnloadedForms();
}

}  // namespace
