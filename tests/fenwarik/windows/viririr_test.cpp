// The point-load window of fenwarik, offscreen, through its controls with the scripted desktop.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fenwarik/cable/point_load.h"
#include "fenwarik/windows/dravimo.h"
#include "fenwarik/windows/report_saving.h"
#include "fenwarik/windows/viririr.h"
#include "platform/ui/saving.h"
#include "platform/ui/twips.h"
#include "tests/fenwarik/windows/window_test_support.h"

namespace fs = std::filesystem;
namespace ui = molva::ui;
using molva::fenwarik::dravimo;
using molva::fenwarik::viririr;
using namespace fenwarik_test;

namespace {

// Ends in a full-width exclamation mark, unlike the text 增加 shows when it cannot write its line,
// so the two messages are not interchangeable in an expectation.
constexpr const char* kRefused = "数据格式错误！";
// What the result box holds after opening and after an edit. A run that stops early leaves the box
// empty instead, which is how the tests below tell the two states apart.
constexpr const char* kResultHeader = "序号 x坐标(m)  y坐标(m)  f矢度(m)";

class ViririrTest : public ::testing::Test {
protected:
    // The main window is shown first because p takes its cable data from it and places itself over
    // it.
    ViririrTest() : p(main) {
        main.show();
        p.show();
    }

    // The worked examples: l1 100, H 1000, q 1, E 195, A 58.11 and the given h1 and loads.
    void cable(const char* h1, const char* loads) {
        // Setting these boxes runs no check, so a test can pass values that leaving the box would
        // refuse.
        p.Text1.setText("100");
        p.Text2.setText(h1);
        p.Text3.setText("1000");
        p.Text4.setText("1");
        p.Text5.setText("195");
        p.Text6.setText("58.11");
        p.Text7.setText(loads);
    }
    // After a run the third value is the first less the second, as in 100.291 - 0.089 = 100.202.
    std::vector<std::string> outputs() const {
        return {p.Text10.text(), p.Text11.text(), p.Text12.text(), p.Text13.text()};
    }

    // The declaration order matters: the folder and the scripted desktop must exist before the
    // windows are built and outlive them, and p is built from main, so it comes after main and is
    // destroyed before it.
    Workspace folder;
    ui::testing::ScopedDesktop desk;
    dravimo main;
    viririr p;
};

// A window's measures pass through pixels, so an expected value in twips needs the same round trip
// before the two can be compared exactly.
int quantised(double twips) { return ui::toTwips(ui::toPixels(twips)); }

// ---- opening ----------------------------------------------------------------------------------

TEST_F(ViririrTest, OpensWithTheMainWindowsCableDataOverTheMainWindow) {
    EXPECT_EQ(p.caption(), "有集中力作用索的计算");
    EXPECT_EQ(p.scaleWidth(), quantised(11355));
    EXPECT_EQ(p.scaleHeight(), quantised(6570));
    // Centred on the main window across and down, then moved 300 twips lower.
    EXPECT_EQ(p.left(), quantised(main.left() + (main.width() - p.width()) / 2.0));
    EXPECT_EQ(p.top(), quantised(main.top() + (main.height() - p.height()) / 2.0 + 300));
    EXPECT_TRUE(p.Label1.fontBold());

    const auto c = p.cableTexts();
    EXPECT_EQ((std::vector<std::string>{c.l1, c.h1, c.H, c.q, c.E, c.A}),
              (std::vector<std::string>{"125.385", "97.653", "1950.221", "0.489", "195", "58.11"}));
    EXPECT_EQ(p.Text7.text(), "1,   100.000,    10.000");
    EXPECT_EQ((std::vector<std::string>{p.Text8.text(), p.Text9.text(), p.Text17.text()}),
              (std::vector<std::string>{"100.000", "10.000", "10"}));
    EXPECT_EQ(outputs(), std::vector<std::string>(4, "0"));
    EXPECT_EQ(p.Text16.text(), kResultHeader);
    EXPECT_EQ(p.Label17.caption(), "提示：集中力数量");
    // The magnification list is filled by a run, so it is empty here; the load number already
    // stands at 1 for the record the window opens with.
    EXPECT_EQ(p.Combo1.listCount(), 0);
    EXPECT_EQ(p.lastLoadNumber(), 1);
    EXPECT_TRUE(desk->messages().empty());
}

// ---- 增加 -----------------------------------------------------------------------------------------

TEST_F(ViririrTest, AddAppendsLinesWithTheirFixedColumns) {
    // The distance is stepped before the line is written: 10.000 plus the step of 10 in Text17
    // gives 20.000, both in the new record and in Text9.
    p.Command1.press();
    EXPECT_EQ(p.Text7.text(), "1,   100.000,    10.000\r\n2,   100.000,    20.000");
    EXPECT_EQ(p.Text9.text(), "20.000");
    p.Command1.press();
    EXPECT_EQ(p.Text7.text(), "1,   100.000,    10.000\r\n2,   100.000,    20.000\r\n3,   100.000,    30.000");
    EXPECT_EQ(p.Text7.selStart(), p.Text7.textLength());
    EXPECT_EQ(p.lastLoadNumber(), 3);

    // An emptied list starts again without a leading line end, numbering on.
    p.Text7.setText("");
    // The force and its comma share a field of 12 characters. 100.000 leaves four blanks after the
    // comma, while 1000000.000 fills the field and the distance follows at once.
    p.Text8.setText("1000000");
    p.Command1.press();
    EXPECT_EQ(p.Text7.text(), "4,   1000000.000,40.000");
    EXPECT_TRUE(desk->messages().empty());
}

// With its comma, 10000000.000 needs 13 characters and the field has 12. The distance and the load
// number must stay put as well, or the next press would skip a step.
TEST_F(ViririrTest, AddThatCannotWriteItsLineChangesNothing) {
    p.Text8.setText("10000000");
    desk->expectMessage("数据格式错误!");
    p.Command1.press();
    EXPECT_EQ(p.Text7.text(), "1,   100.000,    10.000");
    EXPECT_EQ(p.Text9.text(), "10.000");
    EXPECT_EQ(p.lastLoadNumber(), 1);
}

// ---- checks -----------------------------------------------------------------------------------------

TEST_F(ViririrTest, LoadEntryBoxesAreCheckedOnEveryChange) {
    // Pointers to members let one table drive several boxes; the check runs inside setText, so
    // each message has to be expected before the text is set.
    struct Case {
        ui::TextBox viririr::*box;
        const char* typed;
        const char* putBack;
    } cases[] = {{&viririr::Text8, "", "100.000"}, {&viririr::Text8, "-", "100.000"},
                 {&viririr::Text9, "-1", "10.000"}, {&viririr::Text17, "0", "10.000"}};
    for (const auto& c : cases) {
        desk->expectMessage(kRefused);
        (p.*c.box).setText(c.typed);
        EXPECT_EQ((p.*c.box).text(), c.putBack) << c.typed;
    }
    p.Text8.setText("0");  // no force is a load too
    // The count is still that of the refused cases, which shows that the zero force raised no
    // message.
    EXPECT_EQ(desk->messages().size(), std::size(cases));
}

// Text1 to Text3 accept zero and Text4 to Text6 do not. The value put back is a fixed one, not the
// last accepted: Text1 holds an accepted 0 when -1 is refused, and it returns to 100.000.
TEST_F(ViririrTest, CableInputsAreCheckedWhenTheBoxIsLeft) {
    struct Case {
        ui::TextBox viririr::*box;
        const char* typed;
        const char* putBack;  // nullptr: accepted
    } cases[] = {{&viririr::Text1, "0", nullptr},        {&viririr::Text2, "0", nullptr},
                 {&viririr::Text3, "0", nullptr},        {&viririr::Text1, "-1", "100.000"},
                 {&viririr::Text2, "x", "10.000"},       {&viririr::Text3, "", "100.000"},
                 {&viririr::Text4, "0", "0.100"},        {&viririr::Text5, "0", "195.000"},
                 {&viririr::Text6, "0", "10.000"}};
    std::size_t refused = 0;
    for (const auto& c : cases) {
        ui::TextBox& box = p.*c.box;
        box.setText(c.typed);
        EXPECT_EQ(box.text(), c.typed);  // typing alone is not checked
        if (c.putBack) {
            desk->expectMessage(kRefused);
            ++refused;
        }
        // The handler is called directly, since setText moves no focus and would leave the check
        // unrun.
        box.onLostFocus();
        EXPECT_EQ(box.text(), c.putBack ? c.putBack : c.typed) << c.typed;
    }
    EXPECT_EQ(desk->messages().size(), refused);
}

// ---- the run ----------------------------------------------------------------------------------------

TEST_F(ViririrTest, RunShowsTheCoreResultsAndDrawsTheLoadedCable) {
    cable("0", "1,   100.000,    50.000");
    p.Command2.press();

    // The core is run on the same texts the window holds, so the list must match it character for
    // character; the literals further down pin the numbers themselves.
    molva::fenwarik::PointLoadInput in;
    in.cable = p.cableTexts();
    in.loadList = p.Text7.text();
    const auto core = molva::fenwarik::runPointLoad(in);
    EXPECT_EQ(p.Text16.text(), core.resultList);
    EXPECT_EQ(p.Text16.selStart(), p.Text16.textLength());
    // Half the self-weight and half the load give Va = 50 + 50 = 100. Ta is the root of 1000² +
    // 100², or 1004.988, and over 58.11 cm² that is 172.946 MPa.
    EXPECT_NE(p.Text16.text().find("\r\nA端竖向力Va(kN)=100.000\r\nA端张拉力Ta(kN)=1004.988\r\nA端应力(MPa)=172.946"),
              std::string::npos);
    // At midspan the sag is (q l²/8 + P l/4) / H = (1250 + 2500) / 1000 = 3.750.
    EXPECT_NE(p.Text16.text().find("第 1集中力作用点矢度(m)：3.750"), std::string::npos);
    EXPECT_EQ(outputs(), (std::vector<std::string>{"100.291", "0.089", "100.202", "82.425"}));
    EXPECT_EQ(p.Text13.backColor(), ui::rgb(255, 0, 0));
    EXPECT_EQ(p.Text13.toolTip(), "索应力较小");
    EXPECT_EQ(p.Label17.caption(), "提示：集中力数量 1 个,若有错误,请核查数据");
    EXPECT_EQ(p.loadCount(), 1);
    ASSERT_EQ(p.Combo1.listCount(), 50);
    EXPECT_EQ(p.Combo1.item(0), "1.0");
    EXPECT_EQ(p.Combo1.listIndex(), 0);

    // Picture 7455 x 3495 twips (7460 quantised); h1 = 0, so the width sets the scale.
    const double s = (7455 - 400) / 100.0, xA = 200, xB = 7255, y = 1697.5;
    // The scale is 70.55 twips per metre, so px = 200 + 3527.5 = 3727.5 and py = 1697.5 + 264.5625
    // = 1962.0625.
    const double px = xA + s * 50, py = y + s * 3.75;
    const auto fig = figures(p.picture());
    // Five figures make the frame. A load adds five more (shaft, cable piece, two arrowhead
    // strokes, number), and one last piece closes the cable at B. The count is asserted because
    // the indexing below relies on it.
    ASSERT_EQ(fig.size(), 5u + 6u);
    EXPECT_NEAR(fig[0].x1, xA, 1e-9);
    EXPECT_NEAR(fig[0].x2, xB, 1e-9);
    EXPECT_NEAR(fig[0].y2, y, 1e-9);
    const std::vector<std::vector<double>> lines = {
        {px, y, px, py}, {xA, y, px, py}, {px - 40, py - 100, px, py}, {px + 40, py - 100, px, py}};
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const Figure& f = fig[5 + k];
        EXPECT_EQ(f.kind, Figure::Line);
        EXPECT_NEAR(f.x1, lines[k][0], 1e-9) << k;
        EXPECT_NEAR(f.y1, lines[k][1], 1e-9) << k;
        EXPECT_NEAR(f.x2, lines[k][2], 1e-9) << k;
        EXPECT_NEAR(f.y2, lines[k][3], 1e-9) << k;
        EXPECT_EQ(f.colour, 16711680u);
        EXPECT_EQ(f.width, 1);
    }
    EXPECT_EQ(fig[9].text, "1");
    EXPECT_NEAR(fig[9].x1, px - 20, 1e-9);
    EXPECT_NEAR(fig[9].y1, y - 200, 1e-9);
    EXPECT_EQ(fig[9].colour, 16711680u);
    // The closing piece runs from B back to the last load point; swapping its ends would draw the
    // same line but fail here.
    EXPECT_NEAR(fig[10].x1, xB, 1e-9);
    EXPECT_NEAR(fig[10].y1, y, 1e-9);
    EXPECT_NEAR(fig[10].x2, px, 1e-9);
    EXPECT_NEAR(fig[10].y2, py, 1e-9);
    EXPECT_TRUE(desk->messages().empty());
}

TEST_F(ViririrTest, MagnificationRedrawsFromTheLastRunEvenAfterAnEdit) {
    // Two loads give 5 + 2 * 5 + 1 = 16 figures, so index 5 is the first load's shaft and index 9
    // its number.
    cable("50", "1,   100.000,    25.000\r\n2,   200.000,    75.000");
    p.Command2.press();
    const auto run = figures(p.picture());
    ASSERT_EQ(run.size(), 5u + 2u * 5u + 1u);

    p.Combo1.setListIndex(49);  // 50.0: the arrows reach 50 times deeper, numbers stay put
    const auto big = figures(p.picture());
    ASSERT_EQ(big.size(), run.size());
    // The tolerance is wider than elsewhere because the rounding error of the small depth is
    // multiplied by 50 too.
    EXPECT_NEAR(big[5].y2 - big[5].y1, 50 * (run[5].y2 - run[5].y1), 1e-6);
    EXPECT_EQ(big[9].text, "1");
    EXPECT_NEAR(big[9].y1, run[9].y1, 1e-9);

    // An edit clears the picture and the results but not the list; a choice draws the last
    // run's cable with its l1.
    p.Text1.setText("80");
    EXPECT_TRUE(p.picture().displayList().empty());
    EXPECT_EQ(p.Text16.text(), kResultHeader);
    EXPECT_EQ(outputs(), std::vector<std::string>(4, "0"));
    EXPECT_EQ(p.Label17.caption(), "提示：集中力数量");
    EXPECT_EQ(p.Combo1.listCount(), 50);
    EXPECT_EQ(p.Text13.toolTip(), "索应力较小");  // the verdict's colour and tip stay
    p.Combo1.setListIndex(0);
    // The comparison is exact, without tolerance: had the redraw taken the edited length of 80,
    // the scale and with it the load points would differ.
    EXPECT_TRUE(sameFigures(figures(p.picture()), run));
}

TEST_F(ViririrTest, EmptyLoadListComputesTheSelfWeightAlone) {
    cable("50", "");
    p.Command2.press();
    EXPECT_EQ(p.Label17.caption(), "提示：集中力数量 0 个,若有错误,请核查数据");
    // Searching backwards from position 0 can match only at the start, so this tests what the list
    // begins with.
    EXPECT_EQ(p.Text16.text().rfind("没有集中力作用\r\n\r\nA端水平力H(kN)=1000.000", 0), 0u);
    // Without loads no cable piece is drawn, yet the run counts as complete and the magnification
    // list is filled.
    EXPECT_EQ(figures(p.picture()).size(), 5u);  // the frame alone
    EXPECT_EQ(p.Combo1.listCount(), 50);
}

// Reading stops at the third record, so the fourth is not used although it is valid by itself. The
// run still completes with two loads.
TEST_F(ViririrTest, BadRecordIsSaidAndTheLoadsBeforeItAreUsed) {
    cable("50", "1,100,10\r\n2,100,20\r\n3,-5,30\r\n4,100,40");
    desk->expectMessage("第 3组集中力错误,集中力应不小于0");
    p.Command2.press();
    EXPECT_EQ(p.loadCount(), 2);
    EXPECT_EQ(p.Label17.caption(), "提示：集中力数量 2 个,若有错误,请核查数据");
    EXPECT_EQ(desk->messages().at(0).request.title, "提示");
    EXPECT_EQ(p.Combo1.listCount(), 50);
}

// An item that does not read as a number (a letter O for a zero) would end the list there and
// the run would compute with the loads before it: the list is refused whole, naming the line.
TEST_F(ViririrTest, ALoadThatIsNoNumberRefusesTheListAndComputesNothing) {
    cable("50", "1,100,10\r\n2, 10O, 20\r\n3,100,30");
    // The item is quoted without the blank that precedes it in the list, and the line number
    // counts from 1.
    desk->expectMessage("集中力数据第2行的“10O”不是数字，请改正后再运算。");
    p.Command2.press();
    ASSERT_EQ(desk->messages().size(), 1u);
    EXPECT_EQ(desk->messages()[0].request.title, "提示");
    EXPECT_EQ(p.Label17.caption(), "提示：集中力数量");
    EXPECT_EQ(p.Text16.text(), "");
    EXPECT_EQ(outputs(), std::vector<std::string>(4, "0"));
    // Not even the frame is drawn, and the prompt shows no count: the list is judged before the
    // run puts anything on the picture.
    EXPECT_TRUE(figures(p.picture()).empty());
    EXPECT_EQ(p.Combo1.listCount(), 0);
}

// What remains shows the order of the run: the frame, the load count and Text13 are done, the list
// has got as far as its column heading, and Text10 and the magnification choices have not been
// reached.
TEST_F(ViririrTest, UnexpectedErrorCarriesTheProgramTitleAndKeepsWhatWasWritten) {
    cable("50", "1,100000000,50");
    desk->expectMessage("集中力数据格式或数值等出现非预期错误!");
    p.Command2.press();
    ASSERT_EQ(desk->messages().size(), 1u);
    // Messages about the user's data carry the title 提示; the program title marks an error the run
    // did not foresee.
    EXPECT_EQ(desk->messages()[0].request.title, "dravimo");
    EXPECT_EQ(p.Label17.caption(), "提示：集中力数量 1 个,若有错误,请核查数据");
    EXPECT_EQ(p.Text16.text(), "序号 集中力(kN)  距A端水平距离(m)");
    EXPECT_EQ(p.Text13.text(), "92.154");
    EXPECT_EQ(p.Text10.text(), "0");
    EXPECT_EQ(figures(p.picture()).size(), 5u);
    EXPECT_EQ(p.Combo1.listCount(), 0);
}

TEST_F(ViririrTest, FrameThatCannotBeDrawnEndsTheRunBeforeTheCalculation) {
    cable("0", "1,100,50");
    p.Text2.setText("-1e300");  // typed, the box not left: the run draws it off any picture
    desk->expectMessage("集中力数据格式或数值等出现非预期错误!");
    p.Command2.press();
    EXPECT_EQ(desk->messages().at(0).request.title, "dravimo");
    // No load count appears, so the frame is drawn before the count is shown; the result box has
    // been emptied by then.
    EXPECT_EQ(p.Label17.caption(), "提示：集中力数量");
    EXPECT_EQ(p.Text16.text(), "");
    EXPECT_EQ(outputs(), std::vector<std::string>(4, "0"));
    EXPECT_TRUE(desk->pauses().empty());
}

TEST_F(ViririrTest, ExitUnloadsTheWindow) {
    p.Command3.press();
    EXPECT_FALSE(p.loaded());
    // Only this window goes; the program runs on with the main window.
    EXPECT_FALSE(desk->ended());
}

// ---- the point-load report ------------------------------------------------------------------------

class ViririrReportTest : public ViririrTest {
protected:
    // The scripted answer has to be in place before the press, because the save dialog is asked
    // for and answered within it.
    fs::path save(const std::string& name) {
        const fs::path path = folder.path() / name;
        desk->expectSaveFile(path.string(), 2);
        p.Command4.press();
        return path;
    }
};

TEST_F(ViririrReportTest, SavedRightAfterOpening) {
    const fs::path path = save("open.doc");
    expectGolden(path, "point_load_report_open.txt");
    EXPECT_EQ(desk->dialogs().at(0).request.filterIndex, 2);
    EXPECT_EQ(desk->openedDocuments(), std::vector<fs::path>{path});
    // The workspace made its own folder current at the start; after the save the program folder is
    // current.
    EXPECT_EQ(fs::current_path(), folder.bin());
}

TEST_F(ViririrReportTest, SavedAfterARunEndsWithTheResultList) {
    cable("50", "1,   100.000,    25.000\r\n2,   200.000,    75.000");
    p.Command2.press();
    expectGolden(save("run.txt"), "point_load_report_run.txt");
}

TEST_F(ViririrReportTest, EmptyOrLineEndedLoadListsKeepTheirLines) {
    p.Text7.setText("");
    // The heading is given as CP936 bytes because the report is written in that code page while
    // the source literals are not.
    std::string bytes = readBytes(save("empty.txt"));
    // 序号 集中力(kN)  距A端水平距离(m), the empty list, the separating line, 计算结果
    EXPECT_NE(bytes.find("(m)\r\n\r\n\r\n\xbc\xc6\xcb\xe3\xbd\xe1\xb9\xfb\r\n"), std::string::npos);

    p.Text7.setText("1,   100.000,    10.000\r\n");
    desk->expectSaveFile((folder.path() / "ended.txt").string(), 2);
    p.Command4.press();
    bytes = readBytes(folder.path() / "ended.txt");
    // Three line ends again: the list's own, the one written after the list, and the separating
    // line. The report does not trim the list's ending.
    EXPECT_NE(bytes.find("10.000\r\n\r\n\r\n\xbc\xc6\xcb\xe3\xbd\xe1\xb9\xfb\r\n"), std::string::npos);
}

TEST_F(ViririrReportTest, TextTheCodePageCannotHoldLeavesTheFileAsItWas) {
    const fs::path path = folder.path() / "keep.doc";
    // The temporary stream closes at the end of the statement, so the old bytes are on disk before
    // the save begins.
    std::ofstream(path) << "old";
    p.Text7.setText("1,100,10 \xF0\x9F\x98\x80");  // an emoji has no CP936 form
    desk->expectSaveFile(path.string(), 2);
    // Overwriting is agreed to, so the character alone stops the save; the question comes first
    // and the failure after it.
    desk->expectMessage("文件 " + path.string() + " 已经存在，是否覆盖?", ui::Answer::Yes);
    desk->expectMessage(ui::saveFailedText(path, "内容中有不能保存的字符。"));
    p.Command4.press();
    EXPECT_EQ(readBytes(path), "old");
    EXPECT_TRUE(desk->openedDocuments().empty());
    // No scratch file is left beside it.
    int files = 0;
    for (const auto& e : fs::directory_iterator(folder.path())) files += e.is_regular_file() ? 1 : 0;
    // Only regular files count, which leaves out the program folder; the one left is keep.doc.
    EXPECT_EQ(files, 1);
}

}  // namespace
