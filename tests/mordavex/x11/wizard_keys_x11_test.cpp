// The input wizard by the keyboard on an X display: Tab to 下一步 and Return opens the next step
// window, the first node's coordinates, where a typed value replaces the default. Leaving the
// wizard ends the program, so this is a program of its own whose end is the test's: 退出 of the
// next step ends it with the verdict as its exit code.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QPushButton>

#include "mordavex/main_window_and_wizard/main_window.h"
#include "mordavex/main_window_and_wizard/model_step_windows.h"
#include "mordavex/main_window_and_wizard/wenjian.h"
#include "platform/ui/programs.h"
#include "tests/x11/x11_driver.h"

namespace ui = molva::ui;
namespace mv = molva::mordavex;
using molva::x11test::Driver;

namespace {

class EndingDesktop : public ui::QtDesktop {
public:
    [[noreturn]] void endProgram() override {
        const bool failed = ::testing::UnitTest::GetInstance()->failed_test_count() > 0 || ::testing::Test::HasFailure();
        std::printf("[   ENDED  ] the wizard ended the program; %s\n", failed ? "a check failed" : "every check passed");
        std::fflush(nullptr);
        std::_Exit(failed ? 1 : 0);
    }
};

TEST(WizardByKeyboard, ReturnOnNextOpensTheNextStep) {
    molva::x11test::ProgramFolder program{};
    EndingDesktop desktop;
    ui::installDesktop(&desktop);
    mv::mordavex main;
    main.show();
    Driver driver;
    driver.play([&](Driver& d) {
        ASSERT_TRUE(d.chooseMenu(main.menuBar(), main.edit.menu(), main.makefile.action()));
        mv::wenjian* first = nullptr;
        ASSERT_TRUE(d.waitFor([&] {
            first = main.wenjianWindow.get();
            return first && first->visible() && first->window()->isActiveWindow();
        })) << "wenjian did not open";
        ASSERT_TRUE(d.tabTo(first->Command1.widget())) << "Tab never reached 下一步";
        d.key("Return");
        ui::Form* next = nullptr;
        ASSERT_TRUE(d.waitFor([&] {
            next = ui::activeForm();
            return next && next != first && next != &main && next->visible();
        })) << "Return on 下一步 opened no next step";
        auto* coordinates = dynamic_cast<mv::wenjianxy*>(next);
        ASSERT_NE(coordinates, nullptr) << next->name();
        EXPECT_EQ(d.onMain([&] { return next->caption(); }), "建立文件_步骤1_节点信息1坐标信息");
        ASSERT_TRUE(d.waitFor([&] { return next->window()->isActiveWindow(); }));
        EXPECT_EQ(d.onMain([&] { return coordinates->Text1.text(); }), "0");
        d.type("5");
        EXPECT_EQ(d.onMain([&] { return coordinates->Text1.text(); }), "5") << "the typed value did not replace the default";
        // The step's own 退出 ends the wizard and, with it, the program.
        d.onMain([&] {
            for (QPushButton* b : next->window()->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("退出")) b->click();
        });
    });
    ADD_FAILURE() << "the program did not end";
}

}  // namespace
