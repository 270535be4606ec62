// The lock window: setting the password, refusing a mismatch, locking only while holding the
// keyboard and the pointer, staying on top, the walking banner, refusing a wrong password and
// ending on the right one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "tests/support/gtest_support.h"
#include "platform/ui/programs.h"
#include "screen_tools/lock/lock_password.h"
#include "screen_tools/lock/tessavrine.h"

namespace molva::screen_lock {
namespace {

// The control the window's keyboard focus is on (also while the offscreen window is inactive).
bool focused(const ui::Control& c) { return c.widget()->window()->focusWidget() == c.widget(); }

bool coversScreen(const ui::Form& f) {
    return f.left() == 0 && f.top() == 0 && f.width() == 15360 && f.height() == 11520 &&
           f.scaleWidth() == 15360 && f.scaleHeight() == 11520;
}

// The display's keyboard and pointer, as the test scripts them.
struct GrabScript {
    GrabOutcome outcome = GrabOutcome::Held;
    bool keeps = true;  // what a tick's attempt to hold them again finds
    bool held = false;
    int takes = 0;
    int releases = 0;
};

class ScriptedGrab : public ScreenGrab {
public:
    explicit ScriptedGrab(GrabScript& script) : s_(script) {}
    GrabOutcome take() override {
        ++s_.takes;
        s_.held = s_.outcome == GrabOutcome::Held;
        return s_.outcome;
    }
    bool keep() override {
        s_.held = s_.keeps;
        return s_.held;
    }
    void release() override {
        ++s_.releases;
        s_.held = false;
    }

private:
    GrabScript& s_;
};

// One hash for the tests' usual default password (each hash takes a while).
const std::string& hashOf7095() {
    static const std::string hash = hashPassword("7095");
    return hash;
}

// Records every topmost refresh of the timer.
class RecordingLock : public tessavrine {
public:
    using tessavrine::tessavrine;
    int refreshes = 0;

protected:
    void keepOnTop() override {
        ++refreshes;
        tessavrine::keepOnTop();
    }
};

class LockTest : public ::testing::Test {
protected:
    void start(const std::string& defaultPassword = "7095") {
        lock = std::make_unique<RecordingLock>(defaultPassword == "7095" ? hashOf7095() : hashPassword(defaultPassword),
                                               std::make_unique<ScriptedGrab>(grab));
        lock->timeOfDay = [this] { return now; };
        lock->show();
    }
    void typeUnlock(const std::string& text) { lock->Text3.setText(text); }
    // The program's end, as the test sees it.
    bool pressEnds(ui::CommandButton& b) {
        try {
            b.press();
        } catch (const ui::ProgramEnded& e) {
            EXPECT_FALSE(e.relaunched);
            return true;
        }
        return false;
    }
    void lockWith(const std::string& typed) {
        lock->Text1.setText(typed);
        lock->Text2.setText(typed);
        lock->Command2.press();
        ASSERT_TRUE(lock->locked());
    }

    ui::testing::ScopedDesktop desk;  // a 15360 x 11520 twip screen
    GrabScript grab;
    double now = 36000.25;
    std::unique_ptr<RecordingLock> lock;
};

TEST_F(LockTest, OpensCentredWithTheDefaultPasswordStandingMaskedInBothBoxes) {
    start("Qx9#");
    EXPECT_EQ(lock->caption(), "锁屏幕");
    EXPECT_EQ(lock->scaleWidth(), 4680);
    EXPECT_EQ(lock->scaleHeight(), 3150);
    EXPECT_LE(std::abs(lock->left() - (15360 - 4680) / 2), 7);
    EXPECT_LE(std::abs(lock->top() - (11520 - 3150) / 2), 7);
    // The default is known only as a hash: the boxes hold four masked characters for it.
    EXPECT_EQ(lock->Text1.textLength(), 4);
    EXPECT_EQ(lock->Text2.text(), lock->Text1.text());
    EXPECT_EQ(lock->Text1.text().find("Qx9#"), std::string::npos);
    for (ui::TextBox* t : {&lock->Text1, &lock->Text2, &lock->Text3}) {
        EXPECT_EQ(t->passwordChar(), "*");
        EXPECT_EQ(t->lineEdit()->echoMode(), QLineEdit::Password);
        EXPECT_EQ(t->toolTip().find("Qx9#"), std::string::npos) << "the password is never shown";
    }
    EXPECT_TRUE(lock->Text3.text().empty());
    EXPECT_FALSE(lock->Text3.visible());
    EXPECT_FALSE(lock->Label4.visible());
    EXPECT_FALSE(lock->Command1.visible());
    EXPECT_FALSE(lock->Label7.visible());
    EXPECT_EQ(lock->Label1.caption(), "屏幕锁定程序");
    for (ui::Label* l : {&lock->Label2, &lock->Label3}) {
        EXPECT_LE(std::abs(l->left() + l->width() - 2175), 7) << "the prompts end before their boxes";
        EXPECT_DOUBLE_EQ(l->fontSize(), 11);
    }
    EXPECT_TRUE(lock->Label5.caption().empty());
    EXPECT_FALSE(lock->Timer1.enabled());
    EXPECT_FALSE(lock->topmost());
    EXPECT_TRUE(focused(lock->Text1));
}

// The tool tips name the shipped default, known to anyone from the manual, only while no setting
// exists; a default the user set, or one that cannot be read, is never named.
TEST_F(LockTest, TheToolTipsNameTheDefaultOnlyWhileItIsTheShippedOne) {
    const struct {
        const char* what;
        std::string hash;
        bool factory;
        const char* tip;
    } cases[] = {
        {"no setting", hashOf7095(), true, "默认密码7095"},
        {"a setting", hashOf7095(), false, "已填入默认密码"},
        {"a setting that cannot be read", std::string(), false, "已填入默认密码"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingLock window(c.hash, std::make_unique<ScriptedGrab>(grab), std::string(), c.factory);
        window.show();
        EXPECT_EQ(window.Text1.toolTip(), c.tip);
        EXPECT_EQ(window.Text2.toolTip(), c.tip);
        EXPECT_EQ(window.Text3.toolTip(), "");
        window.hide();
    }
}

// The stored default cannot be read (lock_settings.h gives no hash then): the unchanged boxes lock
// nothing and say how to set a default; a password typed into both boxes still locks.
TEST_F(LockTest, WithoutAReadableDefaultTheUnchangedBoxesLockNothing) {
    const std::string problem = "默认解锁密码的设置已损坏：/home/u/.config/Molva/Gardemolle.ini 中的 defaultPasswordHash 不是密码散列值。";
    lock = std::make_unique<RecordingLock>(std::string(), std::make_unique<ScriptedGrab>(grab), problem);
    lock->timeOfDay = [this] { return now; };
    lock->show();
    // The command it names runs as printed: the program's full path, not a bare name off PATH.
    desk->expectMessage("无法锁定屏幕：保存的默认解锁密码无法读取。请在两个密码框中输入密码后锁定，或在终端运行 " +
                        ui::ownExecutable().string() + " --set-default-password 重新设置默认密码。\r\n" + problem);
    lock->Command2.press();
    EXPECT_EQ(desk->messages().back().request.title, "提示");
    EXPECT_FALSE(lock->locked());
    EXPECT_EQ(grab.takes, 0) << "nothing is held";
    EXPECT_TRUE(lock->Text1.visible());
    EXPECT_FALSE(lock->Timer1.enabled());

    lockWith("mine");
    typeUnlock("7095");
    EXPECT_FALSE(pressEnds(lock->Command1));
    typeUnlock("mine");
    EXPECT_TRUE(pressEnds(lock->Command1));
}

TEST_F(LockTest, MismatchedPasswordsDoNotLock) {
    struct Case {
        const char *set, *confirm;
    } cases[] = {{"7095", "7096"}, {"abc", "ABC"}, {"7095", "7095 "}, {"", "7095"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.set) + "|" + c.confirm);
        start();
        lock->Text1.setText(c.set);
        lock->Text2.setText(c.confirm);
        lock->Command2.press();
        EXPECT_FALSE(lock->locked());
        EXPECT_EQ(lock->Label5.caption(), "密码不同，未锁定");
        EXPECT_TRUE(lock->Label5.fontBold());  // the status line: 10 points, bold
        EXPECT_EQ(lock->Label5.fontSize(), 10);
        EXPECT_LE(std::abs(lock->Label5.left() - (lock->Command2.left() + 200)), 7);
        EXPECT_LE(std::abs(lock->Label5.top() - (lock->Command2.top() - 450)), 7);
        EXPECT_TRUE(focused(lock->Text2));
        EXPECT_TRUE(lock->Text1.visible());
        EXPECT_TRUE(lock->Command2.visible());
        EXPECT_FALSE(lock->Timer1.enabled());
        EXPECT_EQ(lock->width(), 4680) << "the window stays as it was";
        EXPECT_EQ(lock->Text1.text(), c.set) << "the boxes keep what was typed";
        EXPECT_EQ(grab.takes, 0) << "the keyboard is not taken";
        lock.reset();
        ui::reapUnloadedForms();
    }
}

TEST_F(LockTest, LockingTurnsTheWindowIntoABlackTopmostFullScreenLock) {
    start();
    lock->Command2.press();
    ASSERT_TRUE(lock->locked());
    EXPECT_EQ(grab.takes, 1);
    EXPECT_TRUE(grab.held);
    EXPECT_TRUE(lock->topmost());
    EXPECT_TRUE(lock->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(coversScreen(*lock));
    EXPECT_TRUE(lock->visible());
    EXPECT_EQ(lock->backColor(), ui::rgb(0, 0, 0));
    EXPECT_TRUE(lock->Timer1.enabled());

    EXPECT_FALSE(lock->Shape1.visible());
    EXPECT_FALSE(lock->Text1.visible());
    EXPECT_FALSE(lock->Text2.visible());
    EXPECT_FALSE(lock->Label2.visible());
    EXPECT_FALSE(lock->Label3.visible());
    EXPECT_FALSE(lock->Command2.visible());
    EXPECT_FALSE(lock->Command3.visible());
    EXPECT_TRUE(lock->Text3.visible());
    EXPECT_TRUE(lock->Text3.text().empty());
    EXPECT_TRUE(focused(lock->Text3));
    EXPECT_TRUE(lock->Label4.visible());
    EXPECT_TRUE(lock->Command1.visible());

    EXPECT_EQ(lock->Label1.caption(), std::string("屏幕锁定,别动我^_^,谢谢合作！") + kWebAddress);
    EXPECT_EQ(lock->Label1.left(), 105);  // 100 in whole pixels
    EXPECT_DOUBLE_EQ(lock->Label1.fontSize(), 11);
    EXPECT_EQ(lock->Label5.caption(), "状态：已锁定");
    // The status line, the unlock prompt, box and button follow each other on one line.
    EXPECT_EQ(lock->Label5.left(), lock->Label1.left());
    EXPECT_LE(std::abs(lock->Label5.top() - (lock->Label1.top() + lock->Label1.height() + 120)), 7);
    EXPECT_LE(std::abs(lock->Label4.left() - (lock->Label5.left() + lock->Label5.width() + 400)), 7);
    EXPECT_EQ(lock->Label4.top(), lock->Label5.top());
    EXPECT_LE(std::abs(lock->Text3.left() - (lock->Label4.left() + lock->Label4.width() + 50)), 7);
    EXPECT_LE(std::abs(lock->Text3.top() - (lock->Label4.top() - 40)), 7);
    EXPECT_LE(std::abs(lock->Command1.left() - (lock->Text3.left() + lock->Text3.width() + 100)), 7);
    for (ui::Label* l : {&lock->Label1, &lock->Label4, &lock->Label5, &lock->Label7})
        EXPECT_EQ(l->backColor(), ui::rgb(0, 0, 0));
    // A context menu of the unlock box would take the pointer from the lock.
    EXPECT_EQ(lock->Text3.lineEdit()->contextMenuPolicy(), Qt::NoContextMenu);

    // The banner: centred, low on the screen, in a size that follows the screen width.
    EXPECT_TRUE(lock->Label7.visible());
    EXPECT_EQ(lock->Label7.caption(), "欢迎使用vozozevaMolva");
    EXPECT_DOUBLE_EQ(lock->Label7.fontSize(), 33);
    EXPECT_TRUE(lock->Label7.fontBold());
    EXPECT_TRUE(lock->Label7.fontItalic());
    EXPECT_LE(std::abs(lock->Label7.top() - (11520 - lock->Label7.height() - 1000)), 7);
    EXPECT_LE(std::abs(lock->Label7.left() + lock->Label7.width() / 2 - 15360 / 2), 15);
    EXPECT_EQ(lock->Label7.foreColor(), ui::rgb(0, 192, 0));
    EXPECT_TRUE(desk->messages().empty());
}

TEST_F(LockTest, EveryTickKeepsTheWindowOnTopAndTheBannerStepsAboutOnceASecond) {
    start();
    lock->Command2.press();
    const int lowest = lock->Label7.top();
    const int bannerHeight = lock->Label7.height();

    now = 36000.25;  // the last step time starts at 0: a step at once
    lock->Timer1.fire();
    EXPECT_EQ(lock->refreshes, 1);
    EXPECT_EQ(lock->Label7.foreColor(), 49152u + 350 + 1000);
    EXPECT_EQ(lock->Label7.top(), lowest + 300);

    for (double t : {36000.5, 36000.9, 36001.0}) {  // not after 36000 + 1: only the refresh
        now = t;
        lock->Timer1.fire();
    }
    EXPECT_EQ(lock->refreshes, 4);
    EXPECT_EQ(lock->Label7.top(), lowest + 300);

    now = 36001.1;  // below its lowest place: back up, 3000 below the window's top
    lock->Timer1.fire();
    EXPECT_EQ(lock->Label7.foreColor(), 50502u + 700 + 1000);
    EXPECT_EQ(lock->Label7.top(), lock->top() + 3000);

    now = 36002.6;  // the last step time was rounded to 36001
    lock->Timer1.fire();
    EXPECT_EQ(lock->Label7.top(), lock->top() + 3300);
    EXPECT_EQ(lock->refreshes, 6);

    // It walks down 300 twips a step until it has passed its lowest place, then starts again.
    int previous = lock->Label7.top();
    for (int steps = 0;; ++steps) {
        ASSERT_LT(steps, 100);
        now += 1.6;
        lock->Timer1.fire();
        if (previous > 11520 - bannerHeight - 1000) {
            EXPECT_EQ(lock->Label7.top(), lock->top() + 3000);
            break;
        }
        EXPECT_EQ(lock->Label7.top(), previous + 300);
        previous = lock->Label7.top();
    }
    // Whatever moves or hides the window, the next tick puts it back over the whole screen.
    lock->move(3000, 3000, 6000, 4000);
    lock->hide();
    lock->Timer1.fire();
    EXPECT_TRUE(coversScreen(*lock));
    EXPECT_TRUE(lock->topmost());
    EXPECT_TRUE(lock->visible());
}

TEST_F(LockTest, EveryTickTakesTheKeyboardBackFromAnyOtherWindow) {
    start();
    lock->Command2.press();
    ASSERT_TRUE(lock->locked());
    QApplication::processEvents();
    ASSERT_TRUE(lock->window()->isActiveWindow());
    // Another window (a program behind the lock, reached by the keyboard) takes the focus:
    // keys typed now would go to a window nobody can see.
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(other.isActiveWindow());
    ASSERT_FALSE(lock->window()->isActiveWindow());
    lock->Timer1.fire();
    QApplication::processEvents();
    EXPECT_TRUE(lock->window()->isActiveWindow());
    EXPECT_FALSE(other.isActiveWindow());
    EXPECT_TRUE(focused(lock->Text3)) << "the keys go to the unlock box again";
}

TEST_F(LockTest, WrongPasswordIsRefusedAndTheRightOneEndsTheProgram) {
    start();
    lock->Command2.press();
    // Locked without changing the boxes: the default password; the unlock box starts empty.
    EXPECT_FALSE(pressEnds(lock->Command1));
    EXPECT_EQ(lock->Label5.caption(), "请输入正确密码");
    for (const char* wrong : {"7096", "7095 ", " 7095", "70950"}) {
        typeUnlock(wrong);
        EXPECT_FALSE(pressEnds(lock->Command1)) << wrong;
        EXPECT_TRUE(lock->locked());
        EXPECT_EQ(lock->Text3.text(), wrong) << "the unlock box keeps what was typed";
        EXPECT_TRUE(focused(lock->Text3));
    }
    EXPECT_FALSE(desk->ended());
    EXPECT_TRUE(grab.held) << "held until the right password";
    typeUnlock("7095");
    EXPECT_TRUE(pressEnds(lock->Command1));
    EXPECT_TRUE(desk->ended());
    EXPECT_FALSE(lock->Timer1.enabled());
    EXPECT_FALSE(grab.held) << "let go before the program ends";
    EXPECT_TRUE(lock->Text3.text().empty());
    EXPECT_TRUE(desk->messages().empty());
}

TEST_F(LockTest, LetterCaseCountsWhenUnlocking) {
    start();
    lockWith("Secret 锁");
    typeUnlock("secret 锁");
    EXPECT_FALSE(pressEnds(lock->Command1));
    typeUnlock("Secret 锁");
    EXPECT_TRUE(pressEnds(lock->Command1));
}

TEST_F(LockTest, TwoEmptyBoxesLockAndAnEmptyUnlockBoxUnlocks) {
    start();
    lockWith("");
    EXPECT_TRUE(pressEnds(lock->Command1));
}

TEST_F(LockTest, EnterDoesNothingInAnyPasswordBox) {
    start();
    for (ui::TextBox* t : {&lock->Text1, &lock->Text2}) {
        int key = 13;
        t->onKeyPress(key);
        EXPECT_EQ(key, 0) << "swallowed";
        key = 'a';
        t->onKeyPress(key);
        EXPECT_EQ(key, 'a');
    }
    lock->Command2.press();
    typeUnlock("7095");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(lock->Text3.lineEdit(), &enter);
    EXPECT_TRUE(lock->locked());
    EXPECT_FALSE(desk->ended()) << "Enter in the unlock box does not unlock";
}

TEST_F(LockTest, CloseRequestsCannotEndTheLockedScreen) {
    start();
    lock->Command2.press();
    EXPECT_FALSE(lock->closeBox());
    EXPECT_TRUE(lock->visible());
    EXPECT_TRUE(lock->locked());
    EXPECT_FALSE(desk->ended());
    // Activation gives the focus back to the unlock box, not to the hidden set password box.
    lock->Text1.setFocus();
    lock->hide();
    lock->show();
    EXPECT_TRUE(focused(lock->Text3));
    EXPECT_FALSE(focused(lock->Text1));
}

TEST_F(LockTest, CancelOrCloseBeforeLockingEndsTheProgram) {
    start();
    EXPECT_EQ(lock->Command3.caption(), "取消");
    EXPECT_TRUE(pressEnds(lock->Command3));
    EXPECT_TRUE(desk->ended());

    ui::testing::ScopedDesktop own;
    start();
    try {
        lock->closeBox();
        ADD_FAILURE() << "the program goes on";
    } catch (const ui::ProgramEnded&) {
    }
    EXPECT_TRUE(own->ended());
    lock.reset();
}

TEST_F(LockTest, WithoutTheKeyboardAndThePointerTheScreenIsNotLocked) {
    struct Case {
        GrabOutcome outcome;
        const char* message;
    } cases[] = {{GrabOutcome::Refused, kGrabRefusedMessage}, {GrabOutcome::Unsupported, kNoGrabMessage}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        grab = GrabScript{};
        grab.outcome = c.outcome;
        start();
        lock->Text1.setText("Qx9");
        lock->Text2.setText("Qx9");
        desk->expectMessage(c.message);
        lock->Command2.press();
        EXPECT_EQ(grab.takes, 1);
        EXPECT_FALSE(grab.held);
        EXPECT_FALSE(lock->locked());
        EXPECT_NE(lock->Label5.caption(), "状态：已锁定");
        EXPECT_FALSE(lock->Timer1.enabled());
        EXPECT_FALSE(lock->topmost());
        EXPECT_EQ(lock->width(), 4680) << "the window stays as it was";
        EXPECT_NE(lock->backColor(), ui::rgb(0, 0, 0));
        EXPECT_TRUE(lock->Text1.visible());
        EXPECT_TRUE(lock->Command2.visible());
        EXPECT_FALSE(lock->Text3.visible());
        EXPECT_EQ(lock->Text1.text(), "Qx9") << "kept for another try";
        // Once the other program has let go, the same click locks.
        grab.outcome = GrabOutcome::Held;
        lock->Command2.press();
        EXPECT_TRUE(lock->locked());
        EXPECT_TRUE(grab.held);
        lock.reset();
        ui::reapUnloadedForms();
        EXPECT_FALSE(grab.held) << "a lock that goes lets go";
    }
}

TEST_F(LockTest, WithoutAnXServerLockingRefusesAndSaysWhy) {
    // The offscreen platform has no grabs, as a Wayland session has none for this program.
    lock = std::make_unique<RecordingLock>(hashOf7095(), makeScreenGrab());
    lock->show();
    desk->expectMessage(kNoGrabMessage);
    lock->Command2.press();
    EXPECT_FALSE(lock->locked());
    EXPECT_TRUE(lock->Text1.visible());
}

TEST_F(LockTest, TypingIntoABoxReplacesTheDefaultAndTheTypedPasswordIsWipedOnLocking) {
    start();
    QTest::keyClicks(lock->Text1.lineEdit(), "ab1");
    EXPECT_EQ(lock->Text1.text(), "ab1");
    // Deleting from the end of the default empties the box.
    lock->Text2.lineEdit()->setCursorPosition(4);
    QTest::keyClick(lock->Text2.lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(lock->Text2.text(), "");
    QTest::keyClicks(lock->Text2.lineEdit(), "ab1");
    EXPECT_EQ(lock->Text2.text(), "ab1");

    const QString held = lock->Text1.lineEdit()->text();  // shares the box's own buffer
    lock->Command2.press();
    ASSERT_TRUE(lock->locked());
    EXPECT_TRUE(lock->Text1.text().empty());
    EXPECT_TRUE(lock->Text2.text().empty());
    EXPECT_EQ(held, QString(3, QChar(0))) << "the box's copy of the password is zeroed";

    typeUnlock("7095");
    EXPECT_FALSE(pressEnds(lock->Command1)) << "the typed password replaced the default";
    typeUnlock("ab1");
    EXPECT_TRUE(pressEnds(lock->Command1));
}

TEST_F(LockTest, EveryTickHoldsTheKeyboardAgainAndTheStatusSaysWhenItCannot) {
    start();
    lock->Command2.press();
    ASSERT_EQ(lock->Label5.caption(), "状态：已锁定");
    grab.keeps = false;  // another program got hold of the keyboard
    lock->Timer1.fire();
    EXPECT_EQ(lock->Label5.caption(), "状态：未锁定");
    EXPECT_TRUE(lock->locked()) << "the lock stays up and keeps trying";
    lock->Timer1.fire();
    EXPECT_EQ(lock->Label5.caption(), "状态：未锁定");
    grab.keeps = true;
    lock->Timer1.fire();
    EXPECT_EQ(lock->Label5.caption(), "状态：已锁定");

    // While nothing changes, the status line keeps its answer to a wrong password.
    typeUnlock("0000");
    EXPECT_FALSE(pressEnds(lock->Command1));
    lock->Timer1.fire();
    EXPECT_EQ(lock->Label5.caption(), "请输入正确密码");
}

// What a label shows, as read: its pixel that stands furthest from the background, as a ratio.
double bestContrastShown(const ui::Label& label, ui::Rgb back) {
    const QImage shown = label.widget()->grab().toImage();
    double best = 1;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            best = std::max(best, ui::contrastRatio(ui::fromQColor(shown.pixelColor(x, y)), back));
    return best;
}

// The status line reads on the light window (its grey is for the black of the locked screen) and
// on the black one; hashing the password on locking and checking it on unlocking each show the
// busy cursor while they take.
TEST_F(LockTest, TheStatusReadsOnEitherBackgroundAndThePasswordWorkShowsTheBusyCursor) {
    start();
    lock->Text1.setText("abc");
    lock->Text2.setText("abd");
    lock->Command2.press();
    ASSERT_EQ(lock->Label5.caption(), "密码不同，未锁定");
    EXPECT_GE(bestContrastShown(lock->Label5, lock->backColor()), ui::kReadableContrast);
    EXPECT_EQ(desk->busySpells(), 0) << "nothing hashed for passwords that differ";

    lock->Text2.setText("abc");
    lock->Command2.press();
    ASSERT_TRUE(lock->locked());
    EXPECT_EQ(lock->Label5.foreColor(), ui::rgb(192, 192, 192)) << "the locked screen's grey";
    EXPECT_GE(bestContrastShown(lock->Label5, ui::rgb(0, 0, 0)), ui::kReadableContrast);
    EXPECT_EQ(desk->busySpells(), 1) << "the typed password's hash";
    typeUnlock("abd");
    EXPECT_FALSE(pressEnds(lock->Command1));
    EXPECT_EQ(desk->busySpells(), 2) << "the check";
    EXPECT_FALSE(desk->busyNow());
}

}  // namespace
}  // namespace molva::screen_lock
