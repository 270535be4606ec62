// borlund by the keyboard alone under a window manager (openbox on Xvfb): Alt highlights the menu
// bar and an arrow key opens the menu, F10 opens it at once; the two windows with a file chooser,
// reached through the menus, keep their pre-filled name whatever Tab and Shift+Tab pass over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "borlund/main_window/borlund_window.h"
#include "borlund/windows/modifyfile.h"
#include "borlund/windows/yunsuan1.h"
#include "tests/x11/x11_driver.h"

namespace fs = std::filesystem;
namespace ui = molva::ui;
namespace bl = molva::borlund;
using molva::x11test::Driver;

namespace {

class BorlundKeys : public ::testing::Test {
protected:
    BorlundKeys() {
        // A file that sorts before the sample: the first row of every file list.
        std::ofstream(program_.path() / "a.txt") << "1\r\n";
        main_ = std::make_unique<bl::borlund>();
        main_->show();
    }
    ~BorlundKeys() override { main_.reset(); }

    QMenuBar* bar() const { return main_->menuBar(); }
    bool waitForMain(Driver& d) {
        return d.waitFor([&] { return main_->window()->isActiveWindow(); });
    }

    molva::x11test::ProgramFolder program_{"功能测试pile.doc"};
    std::unique_ptr<bl::borlund> main_;
};

TEST_F(BorlundKeys, TheCalculationMenuOpensWithAltAndWithF10) {
    Driver driver;
    driver.play([&](Driver& d) {
        ASSERT_TRUE(waitForMain(d));
        QAction* const calculation = main_->cal.menu()->menuAction();

        d.key("alt");
        EXPECT_TRUE(d.waitFor([&] { return bar()->activeAction() == main_->file.menu()->menuAction(); }))
            << "Alt does not highlight the first menu";
        EXPECT_FALSE(d.onMain([&] { return main_->file.menu()->isVisible(); })) << "Alt alone opens a menu";
        d.key("Right");
        d.key("Right");
        EXPECT_TRUE(d.waitFor([&] { return bar()->activeAction() == calculation; }));
        d.key("Down");
        EXPECT_TRUE(d.waitFor([&] { return main_->cal.menu()->isVisible(); })) << "Alt, Right, Right, Down";
        d.key("Escape");
        d.key("Escape");
        ASSERT_TRUE(d.waitFor([&] { return !main_->cal.menu()->isVisible() && bar()->activeAction() == nullptr; }));

        d.key("F10");
        EXPECT_TRUE(d.waitFor([&] { return main_->file.menu()->isVisible(); })) << "F10 opens no menu";
        d.key("Right");
        d.key("Right");
        EXPECT_TRUE(d.waitFor([&] { return main_->cal.menu()->isVisible(); })) << "F10, Right, Right";
        // Opened by F10, the menu's first item is chosen, as when Alt and Down open it.
        EXPECT_EQ(d.onMain([&] { return main_->cal.menu()->activeAction(); }), main_->cal1.action());
        d.key("Escape");
        d.key("Escape");
    });
}

// Tab from the name box round the whole window and back, and Shift+Tab the same: the pre-filled
// name stays and no file is chosen; the window is left by its 退出, by the keyboard.
template <class Chooser>
void tabRoundKeepsTheName(Driver& d, ui::Form& main, QMenuBar* bar, QMenu* menu, QAction* item) {
    ASSERT_TRUE(d.chooseMenuByKeys(bar, menu, item)) << "the menu item was not reached by the keyboard";
    Chooser* chooser = d.waitForActive<Chooser>();
    ASSERT_NE(chooser, nullptr) << "the chooser did not open";
    SCOPED_TRACE(chooser->name());
    const std::string name = "功能测试pile.doc";
    EXPECT_EQ(d.onMain([&] { return chooser->Text1.text(); }), name);
    EXPECT_EQ(d.tabRound(chooser->window(), [&] { return chooser->Text1.text() == name; }),
              std::vector<std::string>{});
    EXPECT_EQ(d.onMain([&] { return chooser->File1.listIndex(); }), -1);
    ASSERT_TRUE(d.tabTo(chooser->Command2.widget()));
    d.key("Return");
    // The window is gone with its modal show.
    EXPECT_TRUE(d.waitFor([&] { return ui::activeForm() != chooser && main.window()->isActiveWindow(); }));
}

TEST_F(BorlundKeys, TabThroughTheChoosersKeepsThePrefilledName) {
    Driver driver;
    driver.play([&](Driver& d) {
        ASSERT_TRUE(waitForMain(d));
        tabRoundKeepsTheName<bl::yunsuan1>(d, *main_, bar(), main_->cal.menu(), main_->cal1.action());
        tabRoundKeepsTheName<bl::modifyfile>(d, *main_, bar(), main_->edit.menu(), main_->edit2.action());
    });
}

}  // namespace
