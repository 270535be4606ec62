// The scripted desktop: it answers what the test scripted and fails the test on anything else.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "tests/support/gtest_support.h"
#include "platform/ui/qt_desktop.h"
#include "platform/ui/ui.h"

namespace ui = molva::ui;

namespace {

// A window that asks before it overwrites, as the save windows do.
class SaveWindow : public ui::Form {
public:
    SaveWindow() : Form("wenjiansave") {
        // Command1 is built by its member initializer before this body runs, so the handler can be
        // attached here.
        Command1.onClick = [this] {
            // No returns before both steps below, so the window stays loaded and saved stays
            // false.
            if (ui::msgBox("文件已经存在，是否覆盖？", ui::Buttons::YesNo, ui::Icon::None, "提示") == ui::Answer::No) return;
            saved = true;
            unload();
        };
    }
    ui::CommandButton Command1{this, "确定"};
    bool saved = false;
};

TEST(ScriptedDesktop, ATestCanAnswerYesToTheOverwriteQuestion) {
    ui::testing::ScopedDesktop desk;
    // The answer has to be queued before the press, because msgBox asks for it while press is
    // still running.
    desk->expectMessage("文件已经存在，是否覆盖？", ui::Answer::Yes);
    SaveWindow w;
    w.show();
    w.Command1.press();
    EXPECT_TRUE(w.saved);
    ASSERT_EQ(desk->messages().size(), 1u);
    const auto& m = desk->messages()[0];
    EXPECT_EQ(m.request.title, "提示");
    EXPECT_EQ(m.request.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(m.answer, ui::Answer::Yes);
}

TEST(ScriptedDesktop, NoKeepsTheWindowOpen) {
    ui::testing::ScopedDesktop desk;
    desk->expectMessage("文件已经存在，是否覆盖？", ui::Answer::No);
    SaveWindow w;
    w.show();
    w.Command1.press();
    EXPECT_FALSE(w.saved);
    EXPECT_TRUE(w.loaded());
}

// The macro passes only if its block raises exactly one non-fatal failure containing the given
// text. The desktop lives inside the block, so whatever it reports on destruction is caught there
// too.
TEST(ScriptedDesktop, AnUnexpectedMessageBoxFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            ui::testing::ScopedDesktop desk;
            SaveWindow w;
            w.Command1.press();
        },
        "unexpected message box \"提示\": \"文件已经存在，是否覆盖？\"");
}

// Since one failure is the limit, the mismatch must not be reported a second time as an
// expectation that was never shown.
TEST(ScriptedDesktop, AMessageOtherThanTheExpectedOneFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            ui::testing::ScopedDesktop desk;
            desk->expectMessage("运算结束！");
            ui::msgBox("数据格式错误!");
        },
        "expected \"运算结束！\"");
}

// The box is opened without naming its buttons, and the scripted Yes is not among the ones it then
// has.
TEST(ScriptedDesktop, AnAnswerThatIsNoButtonOfTheBoxFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            ui::testing::ScopedDesktop desk;
            desk->expectMessage("未找到数据文件！", ui::Answer::Yes);
            ui::msgBox("未找到数据文件！");
        },
        "is not a button");
}

// Nothing in the block opens a box, so the report comes when the desktop goes out of scope.
TEST(ScriptedDesktop, ExpectationsNeverUsedFailTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            ui::testing::ScopedDesktop desk;
            desk->expectMessage("重新显示？", ui::Answer::Yes);
        },
        "never shown: \"重新显示？\"");
}

TEST(ScriptedDesktop, AnUnexpectedModalWindowOrOneLeftOpenFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            ui::testing::ScopedDesktop desk;
            ui::Form f("modifyfile");
            f.showModal();
        },
        "unexpected modal window modifyfile");
    // The handler stands in for the user and must close the window itself; this one returns
    // without doing so.
    EXPECT_NONFATAL_FAILURE(
        {
            ui::testing::ScopedDesktop desk;
            desk->expectModal("modifyfile", [](ui::Form&) {});
            ui::Form f("modifyfile");
            f.showModal();
        },
        "still open after its handler");
}

TEST(ScriptedDesktop, UsingTheDesktopAfterTheEndIsReported) {
    // A handler that swallowed ProgramEnded goes on; the desktop says so.
    EXPECT_NONFATAL_FAILURE(
        {
            ui::testing::ScopedDesktop desk;
            try {
                // The message after the catch is scripted, so the failure can come only from the
                // program having ended, not from an unexpected box.
                ui::endProgram();
            } catch (const ui::ProgramEnded&) {
            }
            desk->expectMessage("x");
            ui::msgBox("x");
        },
        "after the program ended");
}

TEST(ScriptedDesktop, RecordsStartsDocumentsBeepsPausesAndDialogs) {
    ui::testing::ScopedDesktop desk;
    EXPECT_TRUE(ui::startProgram("/opt/editor", {"a b.txt"}));
    // Without a handler a start counts as successful; with one, its return value becomes the
    // result. Both attempts are recorded, hence two starts.
    desk->setStartHandler([](const auto&, const auto&) { return false; });
    EXPECT_FALSE(ui::startProgram("/opt/editor", {}));
    ASSERT_EQ(desk->starts().size(), 2u);
    EXPECT_EQ(desk->starts()[0].arguments, std::vector<std::string>({"a b.txt"}));
    ui::beep();
    ui::beep();
    EXPECT_EQ(desk->beeps(), 2);
    int during = 0;
    // The callback serves one pause: it runs in one of the two doEvents calls and leaves during at
    // 1, while both lengths are recorded in order.
    desk->duringNextPause([&] { ++during; });
    ui::doEvents(50);
    ui::doEvents(10);
    EXPECT_EQ(during, 1);
    EXPECT_EQ(desk->pauses(), std::vector<int>({50, 10}));

    ui::CommonDialog dlg;
    dlg.filter = "BMP Files(*.BMP)|*.bmp";
    dlg.fileName = "old.bmp";
    // Answers are used in the order they were queued: Cancel for the first showSave, the new path
    // for the second.
    desk->expectSaveFile(std::nullopt);
    desk->expectSaveFile("/tmp/new.bmp");
    EXPECT_FALSE(dlg.showSave());
    EXPECT_EQ(dlg.fileName, "old.bmp");  // kept on Cancel
    EXPECT_TRUE(dlg.showSave());
    EXPECT_EQ(dlg.fileName, "/tmp/new.bmp");
    ASSERT_EQ(desk->dialogs().size(), 2u);
    EXPECT_EQ(desk->dialogs()[0].request.filter, "BMP Files(*.BMP)|*.bmp");
    // The request keeps the name the dialog was opened with, although dlg.fileName has since
    // become /tmp/new.bmp.
    EXPECT_EQ(desk->dialogs()[1].request.fileName, "old.bmp");

    desk->expectColor(ui::rgb(255, 0, 0));
    EXPECT_TRUE(dlg.showColor());
    // Red sits in the lowest byte, so rgb(255, 0, 0) is 0x0000FF and not 0xFF0000.
    EXPECT_EQ(dlg.color, 0x0000FFu);
}

TEST(ScriptedDesktop, AHandlerThatIsNoErrorBoundaryReportsInsteadOfCrashing) {
    ui::testing::ScopedDesktop desk;
    desk->expectMessage("程序出现非预期错误：boom", ui::Answer::Ok);
    // The exception must not leave this call; its what() text follows the fixed prefix in the
    // message box.
    ui::runFromWindowSystem([] { throw std::runtime_error("boom"); });
}

TEST(QtDesktopText, MessageLineEndsAndFilters) {
    // LF CR LF CR between two lines is two line breaks, one blank line between.
    EXPECT_EQ(ui::messageTextForDisplay("a\n\r\n\rb").toStdString(), "a\n\nb");
    // CR LF counts as one break, and a lone CR or LF as one each, so this text has three breaks.
    EXPECT_EQ(ui::messageTextForDisplay("a\r\nb\rc\nd").toStdString(), "a\nb\nc\nd");
    // The filter is a list of description and pattern pairs split at bars. Each pair becomes one
    // Qt filter, with semicolons between patterns turned into spaces and parentheses in the
    // description kept.
    EXPECT_EQ(ui::qtNameFilters("BMP Files(*.BMP)|*.bmp|数据文件|*.doc;*.txt"),
              QStringList({"BMP Files(*.BMP) (*.bmp)", "数据文件 (*.doc *.txt)"}));
}

}  // namespace
