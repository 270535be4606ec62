// The keyboard as on the classic platform: Return and keypad Enter click a focused button, Tab
// walks the input controls in reading order (or in the order a window fixes), a multi-line box
// lets Tab go on, an option group is one stop, and a window opens on its first control with its
// content selected. Moving the focus into a list chooses nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "tests/support/gtest_support.h"
#include "platform/ui/tab_order.h"
#include "platform/ui/tab_order_check.h"
#include "platform/ui/ui.h"
#include "tests/platform/ui/active_window.h"
#include "tests/platform/ui/temp_folder.h"

namespace ui = molva::ui;

namespace {

class Window : public ui_test::ActiveWindow {
public:
    QWidget* focus() const { return window()->focusWidget(); }
    // Presses Tab (or Shift+Tab) where the focus is.
    QWidget* tab(bool back = false) {
        QTest::keyClick(focus(), back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        return focus();
    }
};

TEST(Keyboard, ReturnAndKeypadEnterClickTheFocusedButtonAsSpaceDoes) {
    ui::testing::ScopedDesktop desk;
    Window w;
    ui::CommandButton next(&w, "下一步"), other(&w, "退出");
    next.move(120, 120, 1200, 400);
    other.move(1500, 120, 1200, 400);
    other.setDefault(true);  // the default button does not take Enter from a focused button
    int nextClicks = 0, otherClicks = 0;
    next.onClick = [&] { ++nextClicks; };
    other.onClick = [&] { ++otherClicks; };
    w.showActive();
    next.setFocus();
    QTest::keyClick(next.widget(), Qt::Key_Return);
    EXPECT_EQ(nextClicks, 1);
    QTest::keyClick(next.widget(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(nextClicks, 2);
    QTest::keyClick(next.widget(), Qt::Key_Space);
    EXPECT_EQ(nextClicks, 3);
    // Held down, Return clicks once.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(next.widget(), &repeat);
    EXPECT_EQ(nextClicks, 3);
    EXPECT_EQ(otherClicks, 0);
}

TEST(Keyboard, TabFillsARowBeforeTheNext) {
    ui::testing::ScopedDesktop desk;
    Window w;
    // Made column by column, as a window's members may be declared.
    ui::TextBox a1(&w), a2(&w), a3(&w), b1(&w), b2(&w), b3(&w);
    ui::TextBox* grid[3][2] = {{&a1, &b1}, {&a2, &b2}, {&a3, &b3}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) grid[r][c]->move(600 + 3000 * c, 300 + 600 * r + 15 * c, 1500, 300);
    ui::CommandButton ok(&w, "确定");
    ok.move(600, 2400, 1200, 400);
    w.showActive();
    EXPECT_EQ(w.focus(), a1.widget()) << "the window opens on its first control";
    for (QWidget* expected : {b1.widget(), a2.widget(), b2.widget(), a3.widget(), b3.widget(), ok.widget(), a1.widget()})
        EXPECT_EQ(w.tab(), expected);
    EXPECT_EQ(w.tab(true), ok.widget());
    EXPECT_TRUE(ui::checkTabOrder(w).empty());

    // Hidden and disabled controls are passed over.
    b2.setVisible(false);
    a3.setEnabled(false);
    a2.setFocus();
    EXPECT_EQ(w.tab(), b3.widget());
}

TEST(Keyboard, ContainersAreReadWholeWhereTheyStandAndATallListIsARowOfItsOwn) {
    ui::testing::ScopedDesktop desk;
    Window w;
    ui::TextBox right1(&w), right2(&w);
    ui::Frame frame(&w, "框");
    ui::TextBox inner1(frame), inner2(frame);
    ui::ListBox list(&w);
    ui::TextBox below(&w);
    list.move(120, 120, 1500, 3000);  // beside the two rows at its right
    right1.move(2000, 120, 1500, 300);
    right2.move(2000, 600, 1500, 300);
    frame.move(4000, 120, 3000, 1500);
    inner1.move(120, 900, 1200, 300);  // the lower one first
    inner2.move(120, 300, 1200, 300);
    below.move(2000, 3500, 1500, 300);
    w.showActive();
    list.setFocus();
    for (QWidget* expected : {right1.widget(), inner2.widget(), inner1.widget(), right2.widget(), below.widget()})
        EXPECT_EQ(w.tab(), expected);
}

TEST(Keyboard, AMultiLineBoxLetsTabGoOnAndAnOptionGroupIsOneStop) {
    ui::testing::ScopedDesktop desk;
    Window w;
    ui::TextBox notes(&w, ui::ScrollBars::Vertical);
    ui::OptionButton one(&w, "一"), two(&w, "二");
    ui::TextBox last(&w);
    notes.move(120, 120, 3000, 900);
    one.move(120, 1200, 1000, 300);
    two.move(1200, 1200, 1000, 300);
    last.move(120, 1800, 1500, 300);
    two.setValue(true);
    w.showActive();
    notes.setFocus();
    EXPECT_EQ(w.tab(), two.widget()) << "the option that is on stands for its group";
    EXPECT_EQ(w.tab(), last.widget());
    EXPECT_EQ(notes.text(), "");
    EXPECT_TRUE(ui::checkTabOrder(w).empty());
}

TEST(Keyboard, AnOrderTheWindowFixesIsKeptAndTheCheckSeesAnyOther) {
    ui::testing::ScopedDesktop desk;
    Window w;
    ui::TextBox name(&w), second(&w);
    ui::CommandButton ok(&w, "确定");
    name.move(120, 1200, 1500, 300);
    second.move(2000, 1200, 1500, 300);
    ok.move(120, 120, 1200, 400);  // above, yet after the boxes
    ui::setTabOrder({&name, &second, &ok});
    w.showActive();
    EXPECT_EQ(w.focus(), name.widget());
    EXPECT_EQ(w.tab(), second.widget());
    EXPECT_EQ(w.tab(), ok.widget());
    EXPECT_TRUE(ui::checkTabOrder(w).empty());

    // A box that keeps Tab for itself breaks the walk, and the check names the place.
    class TabEater : public QObject {
    protected:
        bool eventFilter(QObject*, QEvent* e) override {
            return e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Tab;
        }
    } eater;
    second.widget()->installEventFilter(&eater);
    const auto problems = ui::checkTabOrder(w);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].rfind("window: Tab from QLineEdit(", 0), 0u) << problems[0];
}

// What is typed into the box a window opens on replaces its default, whether the window takes
// its first control or its code chooses the box, and whether it opens modelessly or modally.
TEST(Keyboard, TypingIntoTheBoxAWindowOpensOnReplacesItsDefault) {
    struct Case {
        const char* what;
        bool codeChoosesSecond;
        bool modal;
    };
    for (const Case c : {Case{"first control", false, false}, Case{"chosen by code", true, false},
                         Case{"modal", false, true}}) {
        SCOPED_TRACE(c.what);
        ui::testing::ScopedDesktop desk;
        Window w;
        ui::TextBox x(&w), count(&w);
        x.move(120, 120, 1500, 300);
        count.move(120, 600, 1500, 300);
        x.setText("0");
        count.setText("2");
        ui::TextBox& typedInto = c.codeChoosesSecond ? count : x;
        if (c.codeChoosesSecond) count.setFocus();
        if (c.modal) {
            desk->expectModal("window", [&](ui::Form&) {
                QTest::keyClicks(w.focus(), "5");
                w.unload();
            });
            w.showModal();
        } else {
            w.showActive();
            QTest::keyClicks(w.focus(), "5");
        }
        EXPECT_EQ(typedInto.text(), "5");
    }
}

// Tab into a file list and on keeps the chosen file and the typed name; the arrow keys choose.
TEST(Keyboard, TabIntoAFileListChoosesNothingAndTheArrowKeysDo) {
    ui::testing::ScopedDesktop desk;
    TempFolder folder;
    folder.file("a.doc");
    folder.file("b.doc");
    Window w;
    ui::TextBox name(&w);
    ui::FileListBox files(&w);
    ui::CommandButton run(&w, "运行");
    name.move(120, 120, 3000, 300);
    files.move(120, 600, 3000, 1500);
    run.move(120, 2400, 1200, 400);
    files.setPath(folder.path().string());
    files.onClick = [&] { name.setText(files.fileName()); };
    name.setText("功能测试trussNew.doc");
    w.showActive();
    EXPECT_EQ(w.tab(), files.widget());
    EXPECT_EQ(files.listIndex(), -1);
    EXPECT_EQ(w.tab(), run.widget());
    EXPECT_EQ(name.text(), "功能测试trussNew.doc");
    EXPECT_EQ(w.tab(true), files.widget());
    QTest::keyClick(w.focus(), Qt::Key_Down);
    EXPECT_EQ(name.text(), "a.doc") << "Down chooses the first file";
    QTest::keyClick(w.focus(), Qt::Key_Down);
    EXPECT_EQ(name.text(), "b.doc");
    // With a file chosen, Tab in and out keeps it.
    w.tab();
    w.tab(true);
    EXPECT_EQ(files.fileName(), "b.doc");
    EXPECT_EQ(name.text(), "b.doc");
}

}  // namespace
