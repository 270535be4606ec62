// mordavex as a person meets it on an X display without a window manager: the menu opens the run
// window and the original-structure chooser, their buttons are on screen, and clicks on them work.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>

#include "mordavex/analysis_run/core/staged_run.h"
#include "mordavex/analysis_run/window/jisuanvb.h"
#include "mordavex/main_window_and_wizard/file_windows.h"
#include "mordavex/main_window_and_wizard/main_window.h"
#include "mordavex/original_view/original_view.h"
#include "mordavex/section_calculator/section_calculator.h"
#include "platform/text/result_folder_lock.h"
#include "platform/ui/programs.h"
#include "platform/ui/qt_desktop.h"
#include "tests/mordavex/analysis_run/core/run_fixtures.h"
#include "tests/support/pipe_text.h"
#include "tests/support/stop_while_writing.h"
#include "tests/support/test_desktop.h"
#include "tests/x11/x11_driver.h"

namespace fs = std::filesystem;
namespace ui = molva::ui;
namespace mv = molva::mordavex;
namespace mvt = molva::mordavex::testing;
using molva::x11test::Driver;

extern "C" char** environ;

namespace {

class MordavexOnX : public ::testing::Test {
protected:
    MordavexOnX() {
        mv::mordavex::Windows windows;
        windows.run = [] { mv::showRunWindow(); };
        windows.drawOriginal = [this] { view_.showChooser(); };
        windows.sectionCalculator = [this] { sections_.showPicker(); };
        main_ = std::make_unique<mv::mordavex>(std::move(windows));
        main_->show();
    }
    ~MordavexOnX() override { main_.reset(); }

    void pickMenu(Driver& d, const ui::Menu& menu, const ui::MenuItem& item) {
        ASSERT_TRUE(d.chooseMenu(main_->menuBar(), menu.menu(), item.action())) << "the menu did not open";
    }
    // The run window from the menu, shown and active; nullptr when it did not open.
    mv::jisuanvb* openRunWindow(Driver& d) {
        pickMenu(d, main_->calculate, main_->jisuan);
        mv::jisuanvb* run = nullptr;
        const bool shown = d.waitFor([&] {
            run = dynamic_cast<mv::jisuanvb*>(ui::activeForm());
            return run && run->visible() && run->window()->isActiveWindow();
        });
        return shown ? run : nullptr;
    }

    molva::x11test::ProgramFolder program_{"功能测试trussNew.doc"};
    const fs::path& folder_ = program_.path();
    mv::OriginalView view_;
    mv::section::SectionCalculator sections_;
    std::unique_ptr<mv::mordavex> main_;
};

TEST_F(MordavexOnX, ARunStartsWithAClickOnItsButton) {
    Driver driver;
    driver.play([&](Driver& d) {
        mv::jisuanvb* run = openRunWindow(d);
        ASSERT_TRUE(run) << "the run window did not open";
        EXPECT_TRUE(d.onMain([&] { return Driver::onScreen(run->Command1.widget()); })) << "运行 is not on screen";
        EXPECT_TRUE(d.onMain([&] { return Driver::onScreen(run->Command2.widget()); })) << "退出 is not on screen";
        EXPECT_TRUE(d.onMain([&] { return Driver::onScreen(run->Text3.widget()); })) << "the status box is not on screen";
        EXPECT_EQ(d.onMain([&] { return run->Text1.text(); }), "功能测试trussNew.doc");

        d.click(run->Command1.widget());
        EXPECT_EQ(d.answerMessage("确定"), "数据文件路径为" + (folder_ / "功能测试trussNew.doc").string());
        EXPECT_TRUE(d.waitFor([&] { return run->Text3.text() == "运算结束！"; }, std::chrono::seconds(60)))
            << "status: " << d.onMain([&] { return run->Text3.text(); });
        EXPECT_TRUE(fs::exists(folder_ / "TResult.doc"));

        d.click(run->Command2.widget());
        EXPECT_TRUE(d.waitFor([&] { return ui::activeForm() != run; })) << "退出 did not close the run window";
    });
}

TEST_F(MordavexOnX, TheChooserOpensTheDrawingWindowWithAClickOnConfirm) {
    Driver driver;
    driver.play([&](Driver& d) {
        pickMenu(d, main_->draw, main_->draworg);
        ASSERT_TRUE(d.waitFor([&] { return view_.chooser() && view_.chooser()->visible(); }))
            << "the chooser did not open";
        mv::draworiginal1* chooser = view_.chooser();
        EXPECT_TRUE(d.onMain([&] { return Driver::onScreen(chooser->Command1.widget()); })) << "确认 is not on screen";
        EXPECT_TRUE(d.onMain([&] { return Driver::onScreen(chooser->Text1.widget()); }));
        // The path of the chosen file is confirmed in a message box; its 确定 goes on.
        d.click(chooser->Command1.widget());
        EXPECT_EQ(d.answerMessage("确定"), "数据文件路径为" + (folder_ / "功能测试trussNew.doc").string());
        EXPECT_TRUE(d.waitFor([&] { return view_.view() && view_.view()->visible(); }))
            << "the drawing window did not open";
        d.onMain([&] {
            if (view_.view()) view_.view()->unload();
        });
    });
}

// Each chooser, opened from the menus by the keyboard, keeps its pre-filled name while Tab and
// Shift+Tab pass round the whole window, file list included; its 退出 closes it by the keyboard.
template <class Chooser>
void tabRoundKeepsTheName(Driver& d, mv::mordavex& main, const ui::Menu& menu, const ui::MenuItem& item) {
    ASSERT_TRUE(d.chooseMenuByKeys(main.menuBar(), menu.menu(), item.action())) << "not reached by the keyboard";
    Chooser* chooser = d.waitForActive<Chooser>();
    ASSERT_NE(chooser, nullptr) << "the chooser did not open";
    SCOPED_TRACE(chooser->name());
    const std::string name = d.onMain([&] { return chooser->Text1.text(); });
    EXPECT_EQ(name, "功能测试trussNew.doc");
    EXPECT_EQ(d.tabRound(chooser->window(), [&] { return chooser->Text1.text() == name; }),
              std::vector<std::string>{});
    EXPECT_EQ(d.onMain([&] { return chooser->File1.listIndex(); }), -1);
    ASSERT_TRUE(d.tabTo(chooser->Command2.widget()));
    d.key("Return");
    EXPECT_TRUE(d.waitFor([&] { return ui::activeForm() != chooser; })) << "退出 did not close it";
    // Without a window manager nothing hands the keyboard back to the main window.
    d.onMain([&] { main.window()->activateWindow(); });
    ASSERT_TRUE(d.waitFor([&] { return main.window()->isActiveWindow(); }));
}

TEST_F(MordavexOnX, TabThroughTheChoosersKeepsThePrefilledName) {
    // A file that sorts before the sample: the first row of every file list.
    std::ofstream(folder_ / "a.txt") << "1\r\n";
    Driver driver;
    driver.play([&](Driver& d) {
        ASSERT_TRUE(d.waitFor([&] { return main_->window()->isActiveWindow(); }));
        tabRoundKeepsTheName<mv::jisuanvb>(d, *main_, main_->calculate, main_->jisuan);
        tabRoundKeepsTheName<mv::draworiginal1>(d, *main_, main_->draw, main_->draworg);
        tabRoundKeepsTheName<mv::modifyfile>(d, *main_, main_->edit, main_->editfile);
    });
}

// The Qt open dialog of the composite section's import speaks Chinese and lets a typed name that
// does not exist through, so that the window itself asks whether to choose again.
TEST_F(MordavexOnX, TheImportAsksAboutATypedNameThatDoesNotExist) {
    Driver driver;
    driver.play([&](Driver& d) {
        pickMenu(d, main_->tools, main_->sectioncal);
        ASSERT_TRUE(d.waitFor([&] { return sections_.picker() && sections_.picker()->visible(); }))
            << "the shape picker did not open";
        d.clickAt(d.onMain([&] { return Driver::centreOf(sections_.picker()->Picture13.widget()); }));
        mv::section::section12* composite = nullptr;
        ASSERT_TRUE(d.waitFor([&] {
            composite = dynamic_cast<mv::section::section12*>(sections_.calculator(12));
            return composite && composite->visible();
        })) << "the composite section window did not open";
        const std::string list = d.onMain([&] { return composite->Text1.text(); });

        d.clickAt(d.onMain([&] { return Driver::centreOf(composite->Command6.widget()); }));
        QFileDialog* dialog = nullptr;
        ASSERT_TRUE(d.waitFor([&] {
            dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            return dialog && dialog->isVisible();
        })) << "no open dialog";
        // Its buttons and labels are Qt's own Chinese texts.
        const QStringList texts = d.onMain([&] {
            QStringList all{dialog->windowTitle()};
            for (const QPushButton* b : dialog->findChildren<QPushButton*>())
                if (b->isVisible()) all << b->text();
            for (const QLabel* l : dialog->findChildren<QLabel*>())
                if (l->isVisible()) all << l->text();
            return all;
        });
        const QString joined = texts.join(u'|');
        EXPECT_TRUE(joined.contains(QStringLiteral("打开"))) << joined.toStdString();
        EXPECT_TRUE(joined.contains(QStringLiteral("取消"))) << joined.toStdString();
        EXPECT_TRUE(joined.contains(QStringLiteral("文件名"))) << joined.toStdString();
        EXPECT_FALSE(joined.contains(QStringLiteral("Cancel")) || joined.contains(QStringLiteral("File name")))
            << joined.toStdString();

        // A typed name that is not there comes back to the window, which asks its question.
        d.onMain([&] { dialog->setDirectory(QString::fromStdString(folder_.string())); });
        d.type("missing.txt");
        d.key("Return");
        EXPECT_EQ(d.answerMessage("否"), "文件不存在,要重新选择文件吗?");
        EXPECT_TRUE(d.waitFor([&] { return QApplication::activeModalWidget() == nullptr; }));
        EXPECT_EQ(d.onMain([&] { return composite->Text1.text(); }), list);
        EXPECT_TRUE(d.onMain([&] { return composite->Command6.enabled(); }));
    });
}

// What a program prints on its standard output, started with an argument list.
std::string outputOf(const std::vector<std::string>& argv) {
    int out[2];
    if (pipe(out) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(out[1]);
    std::string text = molva::testing::readPipeToEnd(out[0]);
    waitpid(pid, nullptr, 0);
    return text;
}

// The first window of the process whose name matches, waited for; "" when none comes.
std::string windowOf(pid_t pid, const std::string& name) {
    for (int i = 0; i < 200; ++i) {
        const std::string found = outputOf({"xdotool", "search", "--all", "--pid", std::to_string(pid), "--name", name});
        if (!found.empty()) return found.substr(0, found.find('\n'));
        molva::x11test::sleepFor(std::chrono::milliseconds(100));
    }
    return {};
}

// A window's top left corner on the screen.
QPoint cornerOf(const std::string& window) {
    const std::string shell = outputOf({"xdotool", "getwindowgeometry", "--shell", window});
    const auto value = [&](const std::string& key) {
        const std::size_t at = shell.find(key + "=");
        return at == std::string::npos ? -1 : std::atoi(shell.c_str() + at + key.size() + 1);
    };
    return {value("X"), value("Y")};
}

// Two mordavex from one program folder: the second's run window, pressed while the first runs,
// says that another calculation is writing the results; the first's results are whole, byte for
// byte those of the same run alone.
TEST_F(MordavexOnX, ASecondProgramsRunIsRefusedWhileTheFirstWritesTheResults) {
    const fs::path data = folder_ / "功能测试trussNew.doc";  // the run window's default name
    mvt::longRunModel(300, 300, "两个程序").write(data);
    const mvt::TempFolder alone;
    mv::run::RunStagedAnalysis({data, alone.path()});
    std::error_code ec;
    fs::create_hard_link(fs::path(MOLVA_BIN_DIR) / "mordavex", folder_ / "mordavex", ec);
    if (ec) fs::copy_file(fs::path(MOLVA_BIN_DIR) / "mordavex", folder_ / "mordavex");
    // Where the windows' targets lie in them: the same program draws them alike.
    const QPoint menuAt = [&] {
        QMenuBar* bar = main_->menuBar();
        return bar->mapTo(main_->window(), bar->actionGeometry(main_->calculate.menu()->menuAction()).center());
    }();
    mv::jisuanvb layout;
    const QPoint runAt = layout.Command1.widget()->mapTo(layout.window(), layout.Command1.widget()->rect().center());

    pid_t first = -1;
    const std::string program = (folder_ / "mordavex").string();
    char* const args[] = {const_cast<char*>(program.c_str()), nullptr};
    ASSERT_EQ(posix_spawn(&first, program.c_str(), nullptr, nullptr, args, environ), 0);
    Driver driver;
    driver.play([&](Driver& d) {
        // The first program's run, as a person starts it: "运算", "运行", the path message's 确定.
        const std::string main = windowOf(first, "结构计算");
        ASSERT_FALSE(main.empty()) << "the first program did not open";
        d.clickAt(cornerOf(main) + menuAt);
        d.key("Down");
        d.key("Return");
        const std::string runWindow = windowOf(first, "运行计算程序");
        ASSERT_FALSE(runWindow.empty()) << "the first program's run window did not open";
        d.clickAt(cornerOf(runWindow) + runAt);
        const std::string pathMessage = windowOf(first, "^提示$");
        ASSERT_FALSE(pathMessage.empty());
        ASSERT_EQ(Driver::run({"xdotool", "windowfocus", "--sync", pathMessage, "key", "Return"}), 0);
        // Held where it is, the lock with it, while the second program tries: no race with its end.
        ASSERT_TRUE(molva::testing::stopWhileWriting(first, folder_, "TResult"))
            << "the first program's run did not start";

        // The second program (this one) while the first writes, its windows moved aside.
        for (const std::string& w : {main, runWindow})
            ASSERT_EQ(Driver::run({"xdotool", "windowmove", "--sync", w, "1000", "0"}), 0);
        pickMenu(d, main_->calculate, main_->jisuan);
        mv::jisuanvb* run = nullptr;
        ASSERT_TRUE(d.waitFor([&] {
            run = dynamic_cast<mv::jisuanvb*>(ui::activeForm());
            return run && run->visible();
        }));
        d.click(run->Command1.widget());
        EXPECT_EQ(d.answerMessage("确定"), molva::text::resultFolderBusyText(folder_));
        EXPECT_EQ(d.onMain([&] { return run->Text3.text(); }), "等待运行");
        d.click(run->Command2.widget());
        kill(first, SIGCONT);
        EXPECT_TRUE(d.waitFor([&] { return !molva::text::resultFolderBusy(folder_, "TResult"); },
                              std::chrono::seconds(120)))
            << "the first program's run did not end";
    });
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    for (const char* name : {"TResult.doc", "TResultm.txt", "TResults.txt", "TResultt.txt", "TResultf.txt",
                             "TResultc.txt", "TResultist.txt"})
        EXPECT_TRUE(mvt::readBytes(folder_ / name) == mvt::readBytes(alone.path() / name)) << name;
}

// The keyboard alone runs the sample: Tab to 运行, Return, Return on the path message.
TEST_F(MordavexOnX, ReturnOnAFocusedButtonClicksIt) {
    Driver driver;
    driver.play([&](Driver& d) {
        mv::jisuanvb* run = openRunWindow(d);
        ASSERT_TRUE(run) << "the run window did not open";
        ASSERT_TRUE(d.tabTo(run->Command1.widget())) << "Tab never reached 运行";
        d.key("Return");
        ASSERT_TRUE(d.waitFor([&] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; }))
            << "Return did not click 运行";
        EXPECT_EQ(d.messageText(), "数据文件路径为" + (folder_ / "功能测试trussNew.doc").string());
        d.key("Return");  // the message box's own default button
        EXPECT_TRUE(d.waitFor([&] { return run->Text3.text() == "运算结束！"; }, std::chrono::seconds(60)))
            << "status: " << d.onMain([&] { return run->Text3.text(); });
        d.onMain([&] { run->unload(); });
    });
}

// On a desktop whose application for plain text records its arguments, the report, code page 936
// text named ".doc", goes to that application, not to the one for word-processor documents.
TEST_F(MordavexOnX, TheReportOpensInTheDesktopsPlainTextApplication) {
    std::ofstream(folder_ / "TResult.doc", std::ios::binary) << "END\r\n";
    molva::testing::TestDesktop desktop(fs::current_path() / "desktop",
                                        {{"text/plain", "molva-test-editor"}, {"application/msword", "molva-test-writer"}});
    Driver driver;
    driver.play([&](Driver& d) { pickMenu(d, main_->resultans, main_->resultwenjian); });
    EXPECT_EQ(desktop.argumentsOf("molva-test-editor"),
              (std::vector<std::string>{"--open", (folder_ / "TResult.doc").string()}));
    EXPECT_TRUE(desktop.argumentsOf("molva-test-writer", std::chrono::milliseconds(0)).empty());
}

}  // namespace
