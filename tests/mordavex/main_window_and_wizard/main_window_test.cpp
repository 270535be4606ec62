// The main window of mordavex, offscreen, through its menu and controls with the scripted desktop.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "mordavex/main_window_and_wizard/main_window.h"
#include "tests/support/gtest_support.h"
#include "platform/ui/programs.h"
#include "platform/ui/twips.h"
#include "tests/mordavex/main_window_and_wizard/temp_folder.h"

namespace fs = std::filesystem;
using molva::mordavex::gongneng1;
using molva::mordavex::mordavex;
namespace ui = molva::ui;

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    // Creates no window, so that a test can first put files in the program folder or prepare the
    // openers it passes in.
    MainWindowTest() {
        programFolder_ = folder.path() / "bin";
        fs::create_directories(programFolder_);
        ui::setProgramFolder(programFolder_);
    }
    ~MainWindowTest() override { ui::setProgramFolder(std::nullopt); }

    TempFolder folder;
    fs::path programFolder_;
    // The windows are locals of the test bodies, so they are gone before this desktop is
    // destroyed.
    ui::testing::ScopedDesktop desk;
};

// The quantised value a twips size reads back as.
int quantised(int twips) { return ui::toTwips(ui::toPixels(twips)); }

TEST_F(MainWindowTest, StartsWithItsCaptionAndTheFilesARunRewrites) {
    mordavex w;
    w.show();
    EXPECT_EQ(w.caption(), "结构计算(Norvik企业版)");
    EXPECT_EQ(w.Text1.text(),
              "在软件运行过程中以下文件将被更新\r\nTResultt.txt\r\nTResults.txt\r\nTResultm.txt\r\n"
              "TResultist.txt\r\nTResultf.txt\r\nTResultc.txt\r\nTResult.doc");
    // Positions are kept in whole pixels, so 50 and 1000 twips are compared after the same
    // rounding instead of as raw numbers.
    EXPECT_EQ(w.left(), quantised(50));
    EXPECT_EQ(w.top(), quantised(1000));
    EXPECT_TRUE(w.Text1.multiLine());
}

TEST_F(MainWindowTest, MenuBarHoldsEveryMenuAndItemInOrder) {
    mordavex w;
    w.load();
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"文件", {"保存", "退出"}},
        {"编辑", {"建立文件", "编辑文件"}},
        {"绘图", {"绘原结构图"}},
        {"运算", {"运算"}},
        {"结果分析", {"结构变形图", "构件应力图", "查阅运算结果文件"}},
        {"分布图", {"位移分布图", "内力分布图", "应力分布图", "反力分布图"}},
        {"工具", {"截面特性计算"}},
        {"帮助", {"功能简介", "使用说明", "建议在系统中安装gedit等文本编辑器，用于打开结果文件"}},
    };
    std::vector<std::pair<std::string, std::vector<std::string>>> actual;
    // Reads the Qt menu bar itself, so the test covers what is displayed. Both levels are compared
    // in order, and a separator would show up as an extra empty text. Each top entry must own a
    // menu, because its pointer is used unchecked.
    for (QAction* top : w.menuBar()->actions()) {
        std::vector<std::string> items;
        for (QAction* item : top->menu()->actions()) items.push_back(item->text().toStdString());
        actual.emplace_back(top->text().toStdString(), items);
    }
    EXPECT_EQ(actual, expected);
}

TEST_F(MainWindowTest, TranscriptBoxFillsTheClientAreaAtEverySize) {
    mordavex w;
    w.show();
    // The sizes shrink as well as grow, and 12345 by 9876 brings in uneven values that exercise
    // the rounding.
    const std::pair<int, int> sizes[] = {{8880, 6900}, {4000, 3000}, {12345, 9876}, {3000, 2000}};
    for (auto [width, height] : sizes) {
        w.setWidth(width);
        w.setHeight(height);
        EXPECT_EQ(w.Text1.left(), 60);
        EXPECT_EQ(w.Text1.top(), 0);
        // The expected size comes from the client area, not from the outer width just set. With
        // the left edge at 60 and a width of the client width less 100, 40 twips stay free on the
        // right before rounding; the same 40 stay free below.
        EXPECT_EQ(w.Text1.width(), quantised(w.scaleWidth() - 100)) << width;
        EXPECT_EQ(w.Text1.height(), quantised(w.scaleHeight() - 40)) << height;
    }
    // Minimised, the box keeps its size and nothing is said (an unexpected message fails).
    const int width = w.Text1.width();
    w.setWindowState(ui::WindowState::Minimized);
    // The layout must be skipped while minimised, or the box would be sized from a client area
    // that no longer means anything.
    EXPECT_EQ(w.Text1.width(), width);
    w.setWindowState(ui::WindowState::Normal);
    EXPECT_EQ(w.Text1.width(), quantised(w.scaleWidth() - 100));
    EXPECT_TRUE(desk->messages().empty());
}

TEST_F(MainWindowTest, AppendedLinesFollowCrLfAndTheCaretGoesToTheEnd) {
    mordavex w;
    w.load();
    w.setTranscriptText("项目名称");
    w.AppendTranscriptLine("示例");
    w.AppendTranscriptLine(" 2, 100, 100,-50");
    // The break goes in front of an appended line, so the text never ends in CR LF. The leading
    // blank of the third line is kept.
    EXPECT_EQ(w.Text1.text(), "项目名称\r\n示例\r\n 2, 100, 100,-50");
    EXPECT_EQ(w.Text1.selStart(), w.Text1.textLength());
}

TEST_F(MainWindowTest, LongTranscriptKeepsEveryLine) {
    mordavex w;
    w.load();
    w.setTranscriptText("项目名称");
    std::string expected = "项目名称";
    const std::string line(100, 'x');
    // The lines hold 80,000 x's, 2,290 digits and 1,600 CR LF characters, 83,890 beyond the title.
    for (int k = 0; k < 800; ++k) {  // about 82,000 characters
        w.AppendTranscriptLine(line + std::to_string(k));
        expected += "\r\n" + line + std::to_string(k);
    }
    // Confirms that the text really passes the 65,530 mark; a shorter one would let the comparison
    // below succeed without testing long texts.
    EXPECT_GT(w.Text1.textLength(), 65530);
    EXPECT_EQ(w.Text1.text(), expected);
}

TEST_F(MainWindowTest, ResultReportWithoutARunOnlySaysSo) {
    mordavex w;
    w.load();
    // The program folder is empty here, so the click must stop at this message and neither start
    // nor open anything.
    desk->expectMessage("未找到TResult.doc文件，请先进行运算。");
    w.resultwenjian.click();
    ASSERT_EQ(desk->messages().size(), 1u);
    EXPECT_EQ(desk->messages()[0].request.title, "提示");
    EXPECT_EQ(desk->messages()[0].request.icon, ui::Icon::Question);
    EXPECT_TRUE(desk->starts().empty());
    EXPECT_TRUE(desk->openedDocuments().empty());
}

TEST_F(MainWindowTest, ResultReportIsHandedToTheOpenerByItsFullPath) {
    std::ofstream(programFolder_ / "TResult.doc") << "report";
    mordavex w;
    w.load();
    // Without WORDPAD.EXE beside the program the report goes to the desktop's opener. No message
    // is scripted, so one appearing would fail the test.
    w.resultwenjian.click();
    ASSERT_EQ(desk->openedDocuments().size(), 1u);
    EXPECT_EQ(desk->openedDocuments()[0], programFolder_ / "TResult.doc");
}

TEST_F(MainWindowTest, ResultReportOpensInTheEditorBesideTheProgram) {
    std::ofstream(programFolder_ / "TResult.doc") << "report";
    // The mere presence of this file switches the report from the opener to a program start, with
    // the report's full path as the single argument.
    std::ofstream(programFolder_ / "WORDPAD.EXE") << "";
    mordavex w;
    w.load();
    w.resultwenjian.click();
    ASSERT_EQ(desk->starts().size(), 1u);
    EXPECT_EQ(desk->starts()[0].program, programFolder_ / "WORDPAD.EXE");
    EXPECT_EQ(desk->starts()[0].arguments, std::vector<std::string>{(programFolder_ / "TResult.doc").string()});
}

TEST_F(MainWindowTest, HelpGoesToTheHelpDocument) {
    mordavex w;
    w.load();
    desk->expectMessage("readmolva.pdf帮助文件没有找到。\n\r\n\r您拥有的光盘中含有此文件！");
    w.readme.click();
    std::ofstream(programFolder_ / "readmolva.pdf") << "%PDF";
    w.readme.click();
    // The first click counts too: the document goes to the opener even after the message that it
    // was not found. The entry made with the file present is therefore the one at index 1.
    ASSERT_EQ(desk->openedDocuments().size(), 2u);
    EXPECT_EQ(desk->openedDocuments()[1], programFolder_ / "readmolva.pdf");
}

TEST_F(MainWindowTest, WindowsNotBuiltInStayInert) {
    // A default-built window has no openers for these items, and choosing them must do nothing: no
    // message, no modal window, no exception.
    mordavex w;
    w.load();
    for (ui::MenuItem* item : {&w.draworg, &w.jisuan, &w.movement, &w.drawstress1, &w.totalmove,
                               &w.totalforce1, &w.totalstress, &w.totalsupport, &w.sectioncal, &w.wordp})
        item->click();
    EXPECT_TRUE(desk->messages().empty());
    EXPECT_TRUE(desk->modalShows().empty());
}

TEST_F(MainWindowTest, PlotWindowFailingToOpenIsPassedOver) {
    mordavex::Windows windows;
    int opened = 0;
    // The opener is injected through the constructor and is called by the movement item. It counts
    // before it throws, so the test can tell a swallowed failure from an opener that was never
    // reached.
    windows.drawMove = [&] {
        ++opened;
        throw std::runtime_error("no result file");
    };
    mordavex w(std::move(windows));
    w.load();
    w.movement.click();
    // The exception must not leave the click, and it is not reported to the user either.
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(desk->messages().empty());
}

TEST_F(MainWindowTest, QuitEndsTheProgram) {
    mordavex w;
    w.show();
    // Ending the program is an exception under the scripted desktop, so control comes back to the
    // test, and the desktop also records the end.
    EXPECT_THROW(w.end.click(), ui::ProgramEnded);
    EXPECT_TRUE(desk->ended());
}

TEST_F(MainWindowTest, CloseBoxEndsTheProgram) {
    mordavex w;
    w.show();
    // The close box must take the same way out as the menu item, not merely hide the window.
    EXPECT_THROW(w.closeBox(), ui::ProgramEnded);
    EXPECT_TRUE(desk->ended());
}

TEST_F(MainWindowTest, FeatureOverviewShowsItsTextsAndComesForwardOnASecondChoice) {
    mordavex w;
    w.show();
    w.gongneng.click();
    gongneng1* overview = w.gongnengWindow.get();
    ASSERT_NE(overview, nullptr);
    EXPECT_TRUE(overview->visible());
    EXPECT_EQ(overview->caption(), "功能简介");
    struct Expected {
        const char* text;
        int x, y;
        ui::Rgb colour;
        double points;  // 0: the window's default size
    };
    // A sample of 12 of the 31 texts, taken from both columns and the notes below them.
    const Expected expected[] = {
        {"计算程序主要功能：", 360, 240, 0xFF0000, 10},  {"1.自重加载", 360, 600, 0x0000C0, 10},
        {"2.节点集中力加载", 360, 960, 0xC000C0, 10},    {"12.截面特性计算", 360, 4560, 0xC000C0, 10},
        {"计算程序其他功能", 3720, 240, 0xFF0000, 10},   {"5.位移、内力、应力、反力 ", 3720, 2040, 0x0000C0, 10},
        {"工况分布总图", 3900, 2400, 0x0000C0, 10},      {"11.输出缆索弹性模量修正值", 3720, 4560, 0x0000C0, 10},
        {"说明", 360, 5040, 0xFF0000, 0},
        {"   截面：900种；计算步骤：1000步；项目名称：60个字符（30个汉字）；", 240, 5760, 0x0000C0, 0},
        {"文件名：60个字符。", 480, 6120, 0x0000C0, 0},
        {"2. 适用各类平面结构计算。可进行原坐标修正以适应大位移结构计算。", 240, 6480, 0xC000C0, 0},
    };
    const auto& texts = overview->texts();
    EXPECT_EQ(texts.size(), 31u);
    for (const auto& e : expected) {
        // Labels are found by their complete caption, so the leading and trailing blanks in the
        // table are significant.
        const auto it = std::find_if(texts.begin(), texts.end(), [&](const auto& l) { return l->caption() == e.text; });
        ASSERT_NE(it, texts.end()) << e.text;
        EXPECT_EQ((*it)->left(), quantised(e.x)) << e.text;
        EXPECT_EQ((*it)->top(), quantised(e.y)) << e.text;
        EXPECT_EQ((*it)->foreColor(), e.colour) << e.text;
        // Rows marked 0 have no size of their own to compare, so the check is skipped for them.
        if (e.points > 0) {
            EXPECT_EQ((*it)->fontSize(), e.points) << e.text;
        }
    }
    EXPECT_EQ(overview->Shape1.left(), 120);
    EXPECT_EQ(overview->Shape1.top(), quantised(5280));
    EXPECT_EQ(overview->Shape1.width(), 6375);
    EXPECT_EQ(overview->Shape1.borderColor(), 0xFF0000u);
    EXPECT_EQ(overview->Shape1.borderWidth(), 2);
    // The frame must end inside the client area, otherwise its lower edge would be cut off.
    EXPECT_GE(overview->scaleHeight(), overview->Shape1.top() + overview->Shape1.height());

    w.gongneng.click();
    // The second choice must reuse the open window. The same pointer shows that no new one was
    // built, and the active form shows that it came to the front.
    EXPECT_EQ(w.gongnengWindow.get(), overview);
    EXPECT_EQ(ui::activeForm(), overview);
}

TEST_F(MainWindowTest, MakeFileShowsTheFirstWizardWindowModelessAndBringsItForward) {
    mordavex w;
    w.show();
    // The window is modeless, so the click returns while it is still open and no modal script is
    // queued.
    w.makefile.click();
    auto* first = w.wenjianWindow.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->visible());
    EXPECT_FALSE(first->modal());
    EXPECT_EQ(first->Text1.text(), "testfile.txt");
    EXPECT_EQ(first->Text2.text(), "2");
    // The edit serves as a marker: "mine" would be lost if the second choice reloaded the window
    // or built another.
    first->Text1.setText("mine");
    w.makefile.click();
    EXPECT_EQ(w.wenjianWindow.get(), first);
    EXPECT_EQ(first->Text1.text(), "mine");
    // Closed by "退出", the next choice starts from the design.
    first->Command2.press();
    // Clears away the closed window before the next choice. From here on the old pointer must not
    // be used, which is why the last check goes through the main window's member.
    ui::reapUnloadedForms();
    w.makefile.click();
    EXPECT_EQ(w.wenjianWindow->Text1.text(), "testfile.txt");
}

}  // namespace
