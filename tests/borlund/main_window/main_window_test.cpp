// The borlund main window offscreen: its start, menus, layout, report and help commands,
// picture saving and ending, driven through its controls with the scripted desktop.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "borlund/main_window/borlund_window.h"
#include "tests/support/gtest_support.h"
#include "platform/ui/saving.h"
#include "tests/borlund/main_window/borlund_test_support.h"

namespace {

using namespace borlund_ui_test;
using molva::borlund::borlund;
namespace ui = molva::ui;

// Drives the real borlund window with scripted dialogs and messages, so user actions can be
// followed without a person at the screen. A test queues the dialog answers and messages it
// expects, presses a button or clicks a menu item, then reads what the desktop recorded: messages,
// dialogs, opened documents, started programs. The current folder is shared process state, which
// several tests move away on purpose to see whether a command brings it back. Two helpers carry
// the repeated checks: one compares the window with its start state, the other recomputes the
// expected positions from the size the window reports.
class MainWindowTest : public ::testing::Test {
protected:
    // Declared before the desktop, so it is constructed first and destroyed last.
    WorkFolder folder;
    ui::testing::ScopedDesktop desk;
};

std::vector<std::string> zoomEntries(const borlund& w) {
    std::vector<std::string> out;
    for (int i = 0; i < w.Combo1.listCount(); ++i) out.push_back(w.Combo1.item(i));
    return out;
}

void expectStartState(const borlund& w) {
    EXPECT_EQ(w.pressCount(), 0);
    EXPECT_FALSE(w.plotFileOpen());
    EXPECT_EQ(w.Command1.caption(), "绘制图形");
    for (const ui::TextBox* box : {&w.Text1, &w.Text2, &w.Text3, &w.Text4, &w.Text5, &w.Text7, &w.Text8, &w.Text9,
                                   &w.Text10, &w.Text11, &w.Text12, &w.Text13, &w.Text14, &w.Text15, &w.Text16})
        EXPECT_EQ(box->text(), "");
    const std::vector<std::string> entries = zoomEntries(w);
    // The list runs from 1.0 to 10.0 in steps of 0.1, so it has 91 entries and index i holds 1.0 +
    // i / 10; index 45 gives 5.5. The assertion guards the indexing below, but on failure it
    // leaves only this helper and the calling test goes on.
    ASSERT_EQ(entries.size(), 91u);
    EXPECT_EQ(entries.front(), "1.0");
    EXPECT_EQ(entries[1], "1.1");
    EXPECT_EQ(entries[45], "5.5");
    EXPECT_EQ(entries.back(), "10.0");
    EXPECT_EQ(w.Combo1.text(), "1.0");
    EXPECT_EQ(w.Label29.caption(), "Ostrel Norvik企业版");
    EXPECT_FALSE(w.Label29.isHidden());
    EXPECT_TRUE(w.Picture1.displayList().empty());
    EXPECT_EQ(w.HScroll1.value(), 50);
    EXPECT_EQ(w.VScroll1.value(), 50);
    EXPECT_EQ(w.Picture1.bounds().left, 0);
    EXPECT_EQ(w.Picture1.bounds().top, 0);
    EXPECT_EQ(ui::currentFolder(), ui::programFolder());
}

TEST_F(MainWindowTest, StartsEmptyWithItsCaptionPlaceAndZoomList) {
    borlund w;
    w.show();
    EXPECT_EQ(w.caption(), "桩基础计算程序(Norvik企业版)");
    EXPECT_EQ(w.left(), quantised(50));
    EXPECT_EQ(w.top(), quantised(50));
    EXPECT_EQ(w.scaleWidth(), quantised(11625));
    EXPECT_EQ(w.scaleHeight(), quantised(7710));
    expectStartState(w);
    // The pointer over the picture reads nothing out before a pile type is shown.
    w.ReadOutDepth(w.Line5.x1(), w.Line5.y1());
    EXPECT_TRUE(w.Label28.isHidden());
    EXPECT_TRUE(desk->messages().empty());
}

TEST_F(MainWindowTest, MenuBarHoldsItsMenusInOrder) {
    borlund w;
    w.load();
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"文件", {"退出"}},
        {"编辑", {"建立数据文件", "编辑数据文件"}},
        {"运算", {"运算", "查阅运算结果文件"}},
        {"帮助",
         {"阅读使用说明", "建议在系统中安装gedit等文本编辑器，用于打开结果文件",
          "软件运行过程中Presultd.txt/Presult.doc文件将被更新"}},
    };
    std::vector<std::pair<std::string, std::vector<std::string>>> actual;
    for (QAction* top : w.menuBar()->actions()) {
        std::vector<std::string> items;
        for (QAction* item : top->menu()->actions()) items.push_back(item->text().toStdString());
        actual.emplace_back(top->text().toStdString(), items);
    }
    // One comparison covers titles, items, their order and their number, so an added or moved
    // entry fails here too.
    EXPECT_EQ(actual, expected);
    // The two hints do nothing.
    w.wordp.click();
    w.tishi1.click();
    EXPECT_TRUE(desk->messages().empty());
    EXPECT_TRUE(desk->starts().empty());
}

// Positions the layout gives at any window size, from the sizes the window reports.
void expectLayout(const borlund& w) {
    const int frameWidth = w.Picture2Host.width();
    const int frameHeight = w.Picture2Host.height();
    const double pw = w.Picture1.bounds().width;
    const double ph = w.Picture1.bounds().height;
    // The picture must be exactly as large as its frame, so this helper suits only the unzoomed
    // window.
    EXPECT_EQ(pw, frameWidth);
    EXPECT_EQ(ph, frameHeight);
    EXPECT_EQ(w.HScroll1.left(), 60);
    EXPECT_EQ(w.HScroll1.top(), 1440 + frameHeight);
    EXPECT_EQ(w.HScroll1.width(), frameWidth);
    EXPECT_EQ(w.VScroll1.left(), 60 + frameWidth);
    EXPECT_EQ(w.VScroll1.height(), frameHeight);
    // The image fills the corner where the bars meet: it shares its left with the vertical bar and
    // its top with the horizontal one.
    EXPECT_EQ(w.Image1.left(), 60 + frameWidth);
    EXPECT_EQ(w.Image1.top(), 1440 + frameHeight);
    // Both steps are cut to whole units before they are multiplied. With a picture width of 11285,
    // f is 2257 and t is 1128, so the separators stand at 2257, 4514, 6771 and 9028 and the axes
    // at 1128, 3384, 5640, 7896 and 10152, in the middle of the columns give or take the
    // truncation.
    const double f = std::trunc(pw / 5), t = std::trunc(pw / 10);
    const ui::PictureLine* separators[] = {&w.Line1, &w.Line2, &w.Line3, &w.Line4};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(separators[k]->x1(), f * (k + 1));
        EXPECT_EQ(separators[k]->x2(), f * (k + 1));
        EXPECT_EQ(separators[k]->y1(), 260);
        EXPECT_EQ(separators[k]->y2(), ph);
    }
    // The four arrays run in parallel: index k picks the axis, its two sign labels and its name
    // for the same column.
    const ui::PictureLine* axes[] = {&w.Line5, &w.Line6, &w.Line7, &w.Line8, &w.Line9};
    const ui::PictureLabel* minus[] = {&w.Label18, &w.Label20, &w.Label22, &w.Label24, &w.Label26};
    const ui::PictureLabel* plus[] = {&w.Label19, &w.Label21, &w.Label23, &w.Label25, &w.Label27};
    const ui::PictureLabel* names[] = {&w.Label30, &w.Label31, &w.Label32, &w.Label33, &w.Label34};
    const int nameOffset[] = {180, 180, 180, 180, 270};
    for (int k = 0; k < 5; ++k) {
        const double axis = t * (2 * k + 1);
        EXPECT_EQ(axes[k]->x1(), axis);
        EXPECT_EQ(axes[k]->y1(), 520);
        EXPECT_EQ(axes[k]->y2(), ph - 260);
        EXPECT_EQ(minus[k]->bounds().left, quantised(axis - 105 - 330));
        EXPECT_EQ(plus[k]->bounds().left, quantised(axis + 330));
        EXPECT_EQ(names[k]->bounds().left, quantised(axis - nameOffset[k]));
    }
    // A tenth of the width beyond 11740, negative in a narrower window. Each label moves by an odd
    // multiple of it from its base position: at width 12740, e is 100 and the labels start at 160,
    // 2800, 5300, 7750 and 10180 before quantising.
    const double e = (w.width() - 11740) / 10.0;
    const ui::Label* maxLabels[] = {&w.Label13, &w.Label14, &w.Label15, &w.Label16, &w.Label17};
    const ui::TextBox* maxBoxes[] = {&w.Text12, &w.Text13, &w.Text14, &w.Text15, &w.Text16};
    const std::pair<int, int> place[] = {{1, 60}, {3, 2500}, {5, 4800}, {7, 7050}, {9, 9280}};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(maxLabels[k]->left(), quantised(place[k].first * e + place[k].second)) << k;
        // The box begins at the label's right edge, computed from positions already kept by the
        // window, so nothing is quantised again.
        EXPECT_EQ(maxBoxes[k]->left(), maxLabels[k]->left() + maxLabels[k]->width()) << k;
    }
    EXPECT_EQ(w.Line10.x2(), quantised(w.width()));
}

TEST_F(MainWindowTest, LayoutFollowsTheWindowSize) {
    borlund w;
    w.show();
    // The built client area: frame 11285 x 5980 as the window system keeps it.
    EXPECT_EQ(w.Picture2Host.width(), quantised(11285));
    EXPECT_EQ(w.Picture2Host.height(), quantised(5980));
    expectLayout(w);
    for (auto [width, height] : {std::pair{12740, 9000}, {10740, 6000}, {15000, 4000}}) {
        w.setWidth(width);
        w.setHeight(height);
        // The margins agree with the built size checked above: 11625 - 340 = 11285 and 7710 - 1730
        // = 5980.
        EXPECT_EQ(w.Picture2Host.width(), quantised(w.scaleWidth() - 340));
        EXPECT_EQ(w.Picture2Host.height(), quantised(w.scaleHeight() - 1730));
        expectLayout(w);
        // Resizing may move controls but must not touch texts, zoom choice, scroll values or the
        // picture's contents.
        expectStartState(w);
    }
    // A client area lower than the value rows keeps the frame's height while the widths follow.
    const int height = w.Picture2Host.height();
    w.setHeight(1900);
    // Confirms that the case is really reached: the client height less 1730 would be negative
    // here.
    EXPECT_LT(w.scaleHeight(), 1730);
    EXPECT_EQ(w.Picture2Host.height(), height);
    EXPECT_EQ(w.Picture2Host.width(), quantised(w.scaleWidth() - 340));
    expectLayout(w);
    EXPECT_TRUE(desk->messages().empty());
}

TEST_F(MainWindowTest, RefreshReturnsToTheStartStateWhateverZoomWasChosen) {
    borlund w;
    w.show();
    w.Combo1.setListIndex(30);  // 4.0
    // Shows that the zoom took effect; without this, the refresh could pass with nothing to undo.
    EXPECT_GT(w.Picture1.bounds().width, w.Picture2Host.width());
    w.Command3.press();
    expectStartState(w);
    expectLayout(w);
    EXPECT_TRUE(desk->messages().empty());
}

TEST_F(MainWindowTest, ReportCommandsWithoutAReportOnlySaySo) {
    borlund w;
    w.show();
    // The message is queued before the press because the command raises it while the press is
    // still running.
    desk->expectMessage("未找到presult.doc文件，请先进行运算。");
    w.Command4.press();
    desk->expectMessage("未找到presult.doc文件，请先进行运算。");
    w.cal3.click();
    ASSERT_EQ(desk->messages().size(), 2u);
    EXPECT_EQ(desk->messages()[0].request.icon, ui::Icon::Question);
    EXPECT_EQ(desk->messages()[0].request.title, "提示");
    EXPECT_TRUE(desk->starts().empty());
    EXPECT_TRUE(desk->openedDocuments().empty());
}

TEST_F(MainWindowTest, ReportOpensBesideTheProgramAndTheProgramFolderBecomesCurrent) {
    borlund w;
    w.show();
    writeBytes(folder.bin() / "Presult.doc", "report");
    // Moves the current folder elsewhere, so the check after the press can tell that the command
    // itself set it back.
    ui::setCurrentFolder(folder.path());
    w.Command4.press();
    ASSERT_EQ(desk->openedDocuments().size(), 1u);
    EXPECT_EQ(desk->openedDocuments()[0], folder.bin() / "Presult.doc");
    EXPECT_EQ(ui::currentFolder(), folder.bin());

    // With the editor beside the program, the editor takes the report's full path.
    writeBytes(folder.bin() / "WORDPAD.EXE", "");
    ui::setCurrentFolder(folder.path());
    w.cal3.click();
    // The editor's mere presence changes the route: a program start is recorded instead of another
    // opened document. The file can be empty because the scripted desktop only records the start.
    ASSERT_EQ(desk->starts().size(), 1u);
    EXPECT_EQ(desk->starts()[0].program, folder.bin() / "WORDPAD.EXE");
    EXPECT_EQ(desk->starts()[0].arguments, std::vector<std::string>{(folder.bin() / "Presult.doc").string()});
    EXPECT_EQ(ui::currentFolder(), folder.bin());
}

TEST_F(MainWindowTest, MissingHelpDocumentGetsItsMessage) {
    borlund w;
    w.show();
    desk->expectMessage("readmolva.pdf帮助文件没有找到。\n\r\n\r您拥有的光盘中含有此文件！");
    w.help1.click();

    // With both files present the command asks for the pdf, so the ".doc" is only the fallback
    // when the pdf is absent. The records add up over both clicks, which is why the failed first
    // try is still at index 0.
    writeBytes(folder.bin() / "readmolva.pdf", "%PDF");
    writeBytes(folder.bin() / "readmolva.doc", "doc");
    w.help1.click();
    ASSERT_EQ(desk->openedDocuments().size(), 2u);  // the first try asked for the ".doc"
    EXPECT_EQ(desk->openedDocuments()[0], folder.bin() / "readmolva.doc");
    EXPECT_EQ(desk->openedDocuments()[1], folder.bin() / "readmolva.pdf");
}

TEST_F(MainWindowTest, ExitEndsTheProgramWithoutRelaunching) {
    borlund w;
    w.show();
    // The scripted ending arrives as an exception thrown out of the press, so no code after the
    // ending call runs.
    EXPECT_THROW(w.Command5.press(), ui::ProgramEnded);
    EXPECT_TRUE(desk->ended());
    EXPECT_EQ(desk->relaunches(), 0);
}

TEST_F(MainWindowTest, ExitFromTheFileMenuEndsTheProgram) {
    borlund w;
    w.show();
    EXPECT_THROW(w.file1.click(), ui::ProgramEnded);
    EXPECT_EQ(desk->relaunches(), 0);
}

TEST_F(MainWindowTest, TheWizardOpensOnceAndCentresOverTheMainWindow) {
    borlund w;
    w.show();
    w.edit1.click();
    // The raw pointer is kept to compare identity: the second click must reuse this window, not
    // build another.
    auto* first = w.wenjianWindow.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->visible());
    w.edit1.click();
    EXPECT_EQ(w.wenjianWindow.get(), first);
    EXPECT_EQ(first->caption(), "建立数据文件");
    // The exact centre can fall between the positions a window can take, hence a tolerance instead
    // of equality.
    EXPECT_NEAR(first->left(), w.left() + (w.width() - first->width()) / 2.0, 15);
    EXPECT_NEAR(first->top(), w.top() + (w.height() - first->height()) / 2.0, 15);
}

// ---------------------------------------------------------------- picture saving

std::pair<int, int> bmpSize(const fs::path& path) {
    const std::string b = bytesOf(path);
    // The height field occupies bytes 22 to 25, so 26 bytes are the least that can be read.
    // Anything shorter or without the BM mark yields {0, 0}.
    if (b.size() < 26 || b.substr(0, 2) != "BM") return {0, 0};
    const auto le32 = [&](std::size_t at) {
        // Each byte goes through unsigned char first; where char is signed, a byte of 0x80 or more
        // would be sign-extended and spoil the higher bits.
        return static_cast<int>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8 |
                                static_cast<unsigned char>(b[at + 2]) << 16 |
                                static_cast<unsigned char>(b[at + 3]) << 24);
    };
    // A BMP header stores the width at offset 18 and the height at offset 22, both little-endian.
    return {le32(18), le32(22)};
}

TEST_F(MainWindowTest, SavesThePictureUnderTheChosenNameAndAsksBeforeReplacing) {
    borlund w;
    w.show();
    const fs::path target = folder.path() / "diagram";  // no extension added
    desk->expectSaveFile(target.string());
    w.Command2.press();
    ASSERT_EQ(desk->dialogs().size(), 1u);
    EXPECT_EQ(desk->dialogs()[0].request.filter, "BMP Files(*.BMP)|*.bmp");
    EXPECT_EQ(desk->dialogs()[0].request.filterIndex, 1);
    const auto [pw, ph] = bmpSize(target);
    EXPECT_EQ(pw, w.Picture1.clientWidthPx());
    EXPECT_EQ(ph, w.Picture1.clientHeightPx());
    EXPECT_EQ(ui::currentFolder(), folder.bin());

    // The second use offers the first name; No keeps the file as it is.
    writeBytes(target, "keep");
    desk->expectSaveFile(target.string());
    desk->expectMessage("文件已经存在，是否覆盖？", ui::Answer::No);
    w.Command2.press();
    EXPECT_EQ(desk->dialogs()[1].request.fileName, target.string());
    EXPECT_EQ(bytesOf(target), "keep");

    desk->expectSaveFile(target.string());
    desk->expectMessage("文件已经存在，是否覆盖？", ui::Answer::Yes);
    w.Command2.press();
    // The four bytes of "keep" would read as size {0, 0}, so a matching width shows that the
    // picture was written over them.
    EXPECT_EQ(bmpSize(target).first, w.Picture1.clientWidthPx());

    // Cancel: nothing happens, the program folder is current.
    ui::setCurrentFolder(folder.path());
    // No message is queued here, since a cancelled dialog must end the command before any question
    // about replacing.
    desk->expectSaveFile(std::nullopt);
    w.Command2.press();
    EXPECT_EQ(ui::currentFolder(), folder.bin());
}

TEST_F(MainWindowTest, AFailedSaveIsReportedAndLeavesNoFile) {
    borlund w;
    w.show();
    // The parent folder is never created, so the failure comes from the path and not from the
    // picture.
    const fs::path target = folder.path() / "no_such_folder" / "diagram.bmp";
    desk->expectSaveFile(target.string());
    desk->expectMessage(ui::saveFailedText(target, "文件夹不存在。"));
    w.Command2.press();
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(ui::currentFolder(), folder.bin());
}

}  // namespace
