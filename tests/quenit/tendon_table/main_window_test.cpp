// The main window of quenit: start-up state, layout, scrolling, the checks of cells and boxes,
// the gate of "运算", the reset of the segment lengths, help and exit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include "platform/ui/scripted_desktop.h"
#include "quenit/profile_plot/profile_check.h"
#include "quenit/tendon_table/help1.h"
#include "tests/quenit/tendon_table/quenit_fixture.h"

using namespace quenit_test;
using molva::quenit::help1;
using molva::quenit::kErrorColor;
using molva::quenit::kWhite;

namespace {

// The four controls that only a successful drawing enables, and the gate among them.
bool gateOpen(const quenit& w) {
    return w.Command12.enabled() && w.Command9.enabled() && w.Command10.enabled() && w.Combo4.enabled();
}
bool gateClosed(const quenit& w) {
    return !w.Command12.enabled() && !w.Command9.enabled() && !w.Command10.enabled() && !w.Combo4.enabled();
}
std::string extents(const quenit& w) {
    return w.Text16.text() + " " + w.Text17.text() + " " + w.Text18.text() + " " + w.Text19.text();
}

// What a cell shows, as read: its glyph pixel that stands furthest from `back`, as a contrast ratio.
double bestContrastShown(ui::TextBox& cell, ui::Rgb back) {
    const QImage shown = cell.widget()->grab().toImage();
    double best = 1;
    for (int y = 4; y < shown.height() - 4; ++y)
        for (int x = 4; x < shown.width() - 4; ++x)
            best = std::max(best, ui::contrastRatio(ui::fromQColor(shown.pixelColor(x, y)), back));
    return best;
}

}  // namespace

TEST_F(QuenitTest, StartsWithTheTableTheListAndTheGateClosed) {
    quenit& w = open();
    EXPECT_EQ(w.caption(), "预应力损失及伸长量计算(纵横向索)( vozozevaMolva 之组件)");
    EXPECT_EQ(w.Text15.text(), "项目名称");
    EXPECT_EQ(w.Text14.text(), "1.000");

    // Caption row and columns.
    EXPECT_EQ(w.Text1[0].text(), "钢筋编号");
    EXPECT_EQ(w.Text1[7].text(), "R(1)半径");
    EXPECT_EQ(w.Text1[7].toolTip(), "第1分段半径R,当R=0时定义为直线段");
    EXPECT_EQ(w.Text1[152].text(), "X(50)坐标");
    EXPECT_EQ(w.Text1[152].toolTip(), "第50分段结束X坐标,不小于0");
    EXPECT_EQ(w.Text1[154].text(), "R(50)半径");
    EXPECT_TRUE(w.Text1[30].locked());
    for (int t = 1; t <= 10; ++t) {
        EXPECT_EQ(w.row(t)[0].text(), std::to_string(t));
        EXPECT_TRUE(w.row(t)[0].locked());
        EXPECT_FALSE(w.row(t)[5].locked());
        EXPECT_EQ(w.row(t)[1].text(), "0");
        EXPECT_EQ(w.row(t)[2].text(), "0");
        EXPECT_EQ(w.row(t)[7].text(), "0.000");
        EXPECT_EQ(w.row(t)[10].text(), "1.000");
        EXPECT_EQ(w.row(t)[151].text(), "0.000");
        EXPECT_EQ(w.row(t)[154].text(), "1.000");
        EXPECT_EQ(w.row(t)[152].text(), "");
        EXPECT_EQ(w.row(t)[3].text(), "");
    }
    EXPECT_EQ(w.row(2)[0].backColor(), 0x0000FFu);
    EXPECT_EQ(w.row(10)[0].backColor(), 0x800080u);

    // Segment length list.
    EXPECT_EQ(w.Text82[0].text(), "1");
    EXPECT_EQ(w.Text82[1].text(), " 2");
    EXPECT_EQ(w.Text82[999].text(), " 1000");
    EXPECT_EQ(w.Text83[0].text(), "0.500");
    EXPECT_EQ(w.Text83[999].text(), "0.500");
    for (int c = 0; c < 155; c += 22) EXPECT_EQ(w.columnPosition(c), 960 * c);
    for (int i = 0; i < 1000; i += 111) EXPECT_EQ(w.segmentPosition(i), 600 * i);

    // Lists.
    ASSERT_EQ(w.Combo4.listCount(), 46);
    EXPECT_EQ(w.Combo4.item(0), "0.5");
    EXPECT_EQ(w.Combo4.item(5), "1.0");
    EXPECT_EQ(w.Combo4.item(45), "5.0");
    EXPECT_EQ(w.Combo4.text(), "1.0");
    EXPECT_EQ(w.Combo1.text(), "1");
    EXPECT_EQ(w.Combo2.listCount(), 1000);
    EXPECT_EQ(w.Combo2.text(), "1000");

    // The plot is empty and the gate closed; the draw button is always there.
    EXPECT_TRUE(gateClosed(w));
    EXPECT_TRUE(w.Command8.enabled());
    EXPECT_FALSE(w.plotValid());
    EXPECT_EQ(extents(w), "0.000 0.000 0.000 0.000");
    EXPECT_TRUE(w.Picture2.displayList().empty());
    EXPECT_TRUE(w.currentFileName().empty());
    EXPECT_TRUE(desk->messages().empty());
}

// Each tendon number reads on its tendon's colour: the cell keeps the colour, the number takes
// black or white, and what the cell shows (its darkest or brightest glyph pixel against the
// cell) stands at least 4.5 : 1 from the colour.
TEST_F(QuenitTest, TendonNumbersReadOnEveryTendonColour) {
    quenit& w = open();
    for (int t = 1; t <= 10; ++t) {
        ui::TextBox& number = w.row(t)[0];
        const ui::Rgb colour = molva::quenit::plot::kTendonColours[static_cast<std::size_t>(t - 1)];
        EXPECT_EQ(number.backColor(), colour) << t;
        EXPECT_GE(ui::contrastRatio(number.foreColor(), colour), ui::kReadableContrast) << t;
        EXPECT_GE(bestContrastShown(number, colour), ui::kReadableContrast) << "tendon " << t;
    }
}

// The data cells of every row read, whatever colour the row's number cell has: each loaded
// cell began as a copy of its number cell, white number and all.
TEST_F(QuenitTest, DataCellsReadInEveryTendonRow) {
    quenit& w = open();
    for (int t = 1; t <= 10; ++t)
        for (int c : {1, 2, 7, 154}) {
            ui::TextBox& cell = w.row(t)[c];
            const ui::Rgb back = ui::resolveColor(cell.backColor());
            EXPECT_GE(ui::contrastRatio(ui::resolveColor(cell.foreColor()), back), ui::kReadableContrast)
                << "tendon " << t << " column " << c;
            if (c != 1) continue;
            EXPECT_GE(bestContrastShown(cell, back), ui::kReadableContrast)
                << "tendon " << t << " shows no readable \"0\"";
        }
}

TEST_F(QuenitTest, LayoutFollowsTheInnerSize) {
    quenit& w = open(15000, 8010);
    EXPECT_EQ(w.Picture3.width(), quantised(14900));
    EXPECT_EQ(w.HScroll1.top(), 2835);
    EXPECT_EQ(w.Command5.left(), quantised(15000 - 775));
    EXPECT_EQ(w.Picture4.height(), 840);
    EXPECT_EQ(w.HScroll2.top(), 540);
    EXPECT_EQ(w.Picture1Host.width(), quantised(w.Picture3.width() - 255));
    EXPECT_EQ(w.Picture1Host.height(), quantised(8010 - 5575));
    EXPECT_EQ(w.VScroll2.left(), w.Picture1Host.left() + w.Picture1Host.width());
    EXPECT_EQ(w.HScroll3.top(), w.Picture1Host.top() + w.Picture1Host.height());
    EXPECT_EQ(w.Image1.left(), w.VScroll2.left());
    EXPECT_EQ(w.Picture2.bounds().width, w.Picture1Host.width());

    // Columns 0 to 16 and boxes 0 to 25 are shown, at their start positions.
    const int n = w.Picture3.width() / 975;
    for (int c = 0; c <= n + 1; ++c) {
        EXPECT_TRUE(w.Text1[c].visible()) << c;
        EXPECT_TRUE(w.Text11[c].visible()) << c;
        EXPECT_EQ(w.Text5[c].left(), 960 * c);
    }
    EXPECT_FALSE(w.Text1[n + 2].visible());
    const int m = w.Picture4.width() / 615;
    EXPECT_TRUE(w.Text83[m + 1].visible());
    EXPECT_EQ(w.Text83[m + 1].left(), 600 * (m + 1));
    EXPECT_FALSE(w.Text83[m + 2].visible());
    EXPECT_EQ(w.Text20.text(), "1");

    // Too low a window lays out the lists but leaves the plot alone.
    w.setClientSize(15000, 4995);
    EXPECT_EQ(w.Picture1Host.height(), quantised(8010 - 5575));
    EXPECT_TRUE(desk->messages().empty());
}

TEST_F(QuenitTest, ScrollingPlacesTheColumnsFromTheBar) {
    quenit& w = open(11040, 8010);  // frames 10935 wide: 11 whole columns, 17 whole boxes
    ASSERT_EQ(w.Picture3.width(), 10935);
    struct Case {
        int value;
        int first;        // the column placed at Left 0
        int last;         // the last column placed
        bool filler;      // end filler shown
        const char* box;  // "当前显示的列"
    };
    const Case cases[] = {
        {1, 1, 13, false, "2"},  {100, 100, 112, false, "101"}, {144, 144, 154, true, "145"},
        {150, 144, 154, true, "151"}, {155, 144, 154, true, "156"}, {142, 142, 154, true, "143"},
        {0, 0, 12, false, "1"},
    };
    for (const Case& c : cases) {
        w.HScroll1.setValue(c.value);
        EXPECT_EQ(w.Text20.text(), c.box) << c.value;
        for (int i = c.first; i <= c.last; ++i) {
            EXPECT_EQ(w.Text1[i].left(), 960 * (i - c.first)) << c.value << " column " << i;
            EXPECT_EQ(w.Text7[i].left(), 960 * (i - c.first));
            EXPECT_TRUE(w.Text7[i].visible());
        }
        EXPECT_EQ(w.Text13.visible(), c.filler) << c.value;
        if (c.filler) {
            EXPECT_EQ(w.Text13.left(), w.Text1[154].left() + 975);
            EXPECT_EQ(w.Text13.height(), w.HScroll1.top() - 15);
        }
    }
    w.HScroll2.setValue(1000);
    EXPECT_EQ(w.Text20.text(), "1001");
    EXPECT_EQ(w.Text82[983].left(), 0);
    EXPECT_EQ(w.Text83[999].left(), 9600);
    EXPECT_TRUE(w.Text12.visible());
    EXPECT_EQ(w.Text12.left(), 10215);
    w.HScroll2.setValue(0);
    EXPECT_EQ(w.Text83[18].left(), 10800);
    EXPECT_FALSE(w.Text12.visible());
}

TEST_F(QuenitTest, CountCellsAreKeptAsWholeNumbers) {
    quenit& w = open();
    struct Case {
        const char* typed;
        const char* kept;
        bool rejected;
    };
    const Case cases[] = {
        {"007", "7", false},        {"-3", "3", false},          {"2.", "2", false},
        {"2.5", "2", false},        {"3.5", "4", false},         {".5", "0", false},
        {"2147483647", "2147483647", false}, {"1e12", "1e12", true}, {"-2147483648", "-2147483648", true},
        {"abc", "abc", true},       {"-", "-", true},
    };
    for (const Case& c : cases) {
        w.row(3)[2].setText("");
        if (c.rejected) desk->expectMessage("数据格式错误!");
        type(3, 2, c.typed);
        EXPECT_EQ(w.row(3)[2].text(), c.kept) << c.typed;
        EXPECT_EQ(w.row(3)[2].backColor(), c.rejected ? kErrorColor : kWhite) << c.typed;
        if (!c.rejected) {
            EXPECT_EQ(w.row(3)[2].selStart(), static_cast<int>(std::string(c.kept).size())) << c.typed;
        }
        desk->verify();
    }
    // An emptied cell is not tested and keeps its mark.
    desk->expectMessage("数据格式错误!");
    type(3, 1, "x");
    type(3, 1, "");
    EXPECT_EQ(w.row(3)[1].backColor(), kErrorColor);
    // A double-click takes the mark off and keeps the text.
    desk->expectMessage("数据格式错误!");
    type(3, 1, "y");
    w.row(3)[1].onDblClick();
    EXPECT_EQ(w.row(3)[1].backColor(), kWhite);
    EXPECT_EQ(w.row(3)[1].text(), "y");
    // Leaving an empty count cell writes 0.
    type(3, 1, "");
    w.row(3)[1].onLostFocus();
    EXPECT_EQ(w.row(3)[1].text(), "0");
    EXPECT_EQ(w.row(3)[1].backColor(), kWhite);
    EXPECT_EQ(desk->messages().size(), 6u);
}

TEST_F(QuenitTest, CoordinateCellsAreCheckedAndFormattedWhenLeft) {
    quenit& w = open();
    desk->expectMessage("数据格式错误!");
    type(1, 5, "1e400");
    EXPECT_EQ(w.row(1)[5].backColor(), kErrorColor);
    type(1, 5, "1.5e2");
    EXPECT_EQ(w.row(1)[5].text(), "1.5e2");
    EXPECT_EQ(w.row(1)[5].backColor(), kWhite);
    w.row(1)[5].onLostFocus();
    EXPECT_EQ(w.row(1)[5].text(), "150.000");
    type(1, 6, ".5");
    w.row(1)[6].onLostFocus();
    EXPECT_EQ(w.row(1)[6].text(), "0.500");
    type(1, 6, "-0.25");
    w.row(1)[6].onLostFocus();
    EXPECT_EQ(w.row(1)[6].text(), "-0.250");
    // Letters stay as they are when the cell is left, without a second message.
    desk->expectMessage("数据格式错误!");
    type(1, 8, "ab");
    w.row(1)[8].onLostFocus();
    EXPECT_EQ(w.row(1)[8].text(), "ab");
    // An empty coordinate stays empty.
    w.row(1)[9].onLostFocus();
    EXPECT_EQ(w.row(1)[9].text(), "");
    // The tendon number column has no handling.
    w.row(1)[0].onDblClick();
    EXPECT_EQ(w.row(1)[0].backColor(), 0x8080FFu);
}

// A table that draws: tendon 1 level from 0 to 10 m at 1 m, then down to 2 m at 20 m.
void fillDrawable(QuenitTest& t, quenit& w) {
    (void)t;
    const std::pair<int, const char*> cells[] = {{1, "1"}, {2, "2"}, {3, "0"},  {4, "1"},  {5, "10"},
                                                 {6, "1"}, {8, "20"}, {9, "2"}};
    for (auto [c, v] : cells) w.row(1)[c].setText(v);
}

TEST_F(QuenitTest, EveryEditClosesTheGate) {
    quenit& w = open();
    fillDrawable(*this, w);
    w.Command8.press();
    ASSERT_TRUE(gateOpen(w));
    EXPECT_TRUE(w.plotValid());
    EXPECT_EQ(extents(w), "0.000 20.000 1.000 2.000");
    EXPECT_FALSE(w.Picture2.displayList().empty());

    // A cell edit: drawing erased, gate closed, extents back to 0.000.
    w.row(4)[20].setText("");
    w.row(4)[20].setText("3");
    EXPECT_TRUE(gateClosed(w));
    EXPECT_EQ(extents(w), "0.000 0.000 0.000 0.000");
    EXPECT_TRUE(w.Picture2.displayList().empty());

    // A segment length edit closes it too but keeps the extents.
    w.Command8.press();
    ASSERT_TRUE(gateOpen(w));
    w.Text83[4].setText("0.6");
    EXPECT_TRUE(gateClosed(w));
    EXPECT_EQ(extents(w), "0.000 20.000 1.000 2.000");
    EXPECT_TRUE(w.Picture2.displayList().empty());

    // The project name and the reset length leave the drawing alone.
    w.Command8.press();
    w.Text15.setText("桥");
    w.Text14.setText("2");
    EXPECT_TRUE(gateOpen(w));

    // A resize closes it and scrolls back.
    w.HScroll1.setValue(40);
    w.setClientSize(15000, 8505);
    EXPECT_TRUE(gateClosed(w));
    EXPECT_FALSE(w.plotValid());
    EXPECT_EQ(w.Text20.text(), "1");
    EXPECT_EQ(w.HScroll1.value(), 0);
    EXPECT_EQ(extents(w), "0.000 0.000 0.000 0.000");
    EXPECT_TRUE(desk->messages().empty());
}

TEST_F(QuenitTest, CalculationGateRefusesWithoutTendonOne) {
    quenit& w = open();
    int shown = 0;
    w.showCalculationWindow = [&](quenit&) { ++shown; };
    // No tendon: the drawing declines, the gate opens all the same.
    desk->expectMessage("没有定义可计算的预应力钢筋或数据格式错误或显示区域<1120pix!");
    w.Command8.press();
    ASSERT_TRUE(gateOpen(w));
    desk->expectMessage("没有定义可计算的预应力钢筋!");
    w.Command12.press();
    EXPECT_EQ(shown, 0);
    w.row(1)[1].setText(" 1");
    fillDrawable(*this, w);
    w.Command8.press();
    w.Command12.press();
    EXPECT_EQ(shown, 1);
}

TEST_F(QuenitTest, SegmentLengthsAreCheckedWhileTyped) {
    quenit& w = open();
    w.Text83[3].setText("");
    EXPECT_EQ(w.Text83[3].backColor(), kWhite);  // empty: not tested
    desk->expectMessage("数据格式错误!");
    w.Text83[3].setText("0");
    desk->expectMessage("数据格式错误!");
    w.Text83[3].setText("0.");
    EXPECT_EQ(w.Text83[3].backColor(), kErrorColor);
    w.Text83[3].setText("0.3");
    EXPECT_EQ(w.Text83[3].backColor(), kWhite);

    struct Left {
        const char* typed;
        const char* after;
        int messages;  // while typed and when left
    };
    const Left cases[] = {{"2", "2.000", 0}, {"2.000", "2.000", 0}, {"ab", "ab", 1}, {"-1", "-1.000", 2},
                          {"0.0001", "0.000", 1}};
    for (const Left& c : cases) {
        for (int k = 0; k < c.messages; ++k) desk->expectMessage("数据格式错误!");
        w.Text83[5].setText(c.typed);
        w.Text83[5].onLostFocus();
        EXPECT_EQ(w.Text83[5].text(), c.after) << c.typed;
        desk->verify();
    }

    // The reset length: emptied or 0 is reported.
    desk->expectMessage("数据格式错误!");
    w.Text14.setText("");
    EXPECT_EQ(w.Text14.backColor(), kErrorColor);
    desk->expectMessage("数据格式错误!");
    w.Text14.setText("0");
    w.Text14.setText("1.5");
    EXPECT_EQ(w.Text14.backColor(), kWhite);
}

TEST_F(QuenitTest, ProjectNameLosesEveryComma) {
    quenit& w = open();
    w.Text15.setText("ab");
    w.Text15.setSelStart(1);
    w.Text15.setSelText(",");
    EXPECT_EQ(w.Text15.text(), "ab");
    EXPECT_EQ(w.Text15.selStart(), 1);
    w.Text15.setText("x,,y,z，w");
    EXPECT_EQ(w.Text15.text(), "xyzw");
    // A long pasted text with many commas.
    std::string many;
    for (int k = 0; k < 1000; ++k) many += "a,";
    w.Text15.setText(many);
    EXPECT_EQ(w.Text15.text(), std::string(1000, 'a'));
    EXPECT_TRUE(desk->messages().empty());
}

TEST_F(QuenitTest, ResetWritesTheRangeOfLengths) {
    quenit& w = open();
    w.Combo1.setText("3");
    EXPECT_EQ(w.Combo2.listCount(), 998);
    EXPECT_EQ(w.Combo2.text(), "3");
    w.Combo2.setText("7");
    w.Text14.setText("2");
    desk->expectMessage("是否重置 3-7 分段长度为 2", ui::Answer::Yes);
    w.Command11.press();
    EXPECT_EQ(w.Text83[1].text(), "0.500");
    for (int i = 2; i <= 6; ++i) EXPECT_EQ(w.Text83[i].text(), "2.000") << i;
    EXPECT_EQ(w.Text83[7].text(), "0.500");

    desk->expectMessage("是否重置 3-7 分段长度为 2", ui::Answer::No);
    w.Text83[2].setText("9");
    w.Command11.press();
    EXPECT_EQ(w.Text83[2].text(), "9");

    // A length of 0 is written and reported box by box.
    w.Combo1.setText("1");
    w.Combo2.setText("3");
    desk->expectMessage("数据格式错误!");
    w.Text14.setText("0");
    desk->expectMessage("是否重置 1-3 分段长度为 0", ui::Answer::Yes);
    for (int k = 0; k < 3; ++k) desk->expectMessage("数据格式错误!");
    w.Command11.press();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(w.Text83[i].text(), "0.000");
        EXPECT_EQ(w.Text83[i].backColor(), kErrorColor);
    }

    w.Combo1.setText("1000");
    EXPECT_EQ(w.Combo2.listCount(), 1);
    EXPECT_EQ(w.Combo2.text(), "1000");
}

TEST_F(QuenitTest, ExitAsksAndEndsOnlyOnYes) {
    quenit& w = open();
    desk->expectMessage("退出前请确认已保存数据，确认退出?", ui::Answer::No);
    w.Command5.press();
    desk->expectMessage("退出前请确认已保存数据，确认退出?", ui::Answer::No);
    EXPECT_FALSE(w.closeBox());
    EXPECT_TRUE(w.visible());
    EXPECT_EQ(desk->messages()[0].request.buttons, ui::Buttons::YesNo);
    desk->expectMessage("退出前请确认已保存数据，确认退出?", ui::Answer::Yes);
    EXPECT_THROW(w.closeBox(), ui::ProgramEnded);
    EXPECT_TRUE(desk->ended());
}

TEST_F(QuenitTest, HelpShowsTheNotesCentredOnTheMainWindow) {
    quenit& w = open();
    desk->expectModal<help1>([&](help1& h) {
        EXPECT_EQ(h.caption(), "帮助");
        EXPECT_EQ(h.Combo1.listCount(), 7);
        EXPECT_EQ(h.Combo1.text(), "9");
        EXPECT_TRUE(h.Text1.locked());
        const std::string notes = h.Text1.text();
        EXPECT_EQ(notes, molva::quenit::usageNotes());
        EXPECT_EQ(notes.substr(0, 2), "\r\n");
        EXPECT_NE(notes.find("6.预应力钢筋计算时的分段数量应小于1000段 \r\n"), std::string::npos);
        const std::string last = "\r\n13.暂仅能进行管道摩阻损失及伸长量计算";
        EXPECT_EQ(notes.substr(notes.size() - last.size()), last);
        EXPECT_NEAR(h.left(), w.left() + (w.width() - h.width()) / 2.0, 15);
        EXPECT_NEAR(h.top(), w.top() + (w.height() - h.height()) / 2.0, 15);
        EXPECT_EQ(h.Text1.width(), quantised(h.scaleWidth() - 100));
        h.Combo1.setText("15");
        EXPECT_EQ(h.Text1.fontSize(), 15);
        h.unload();
    });
    w.Command6.press();
    // A new opening starts again at size 9.
    desk->expectModal<help1>([&](help1& h) {
        EXPECT_EQ(h.Combo1.text(), "9");
        EXPECT_EQ(h.Text1.fontSize(), 9);
        h.unload();
    });
    w.Command6.press();
}

namespace {

// Presses a key where the focus is; the widget that has the focus then.
QWidget* press(const quenit& w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(w.window()->focusWidget(), key, modifiers);
    return w.window()->focusWidget();
}

}  // namespace

// The tendon table is one stop of Tab: one Tab leaves it, Shift+Tab comes back to the cell left,
// and the first Tab into it lands on tendon 1's count.
TEST_F(QuenitTest, TheTendonTableIsOneTabStop) {
    quenit& w = open();
    QApplication::setActiveWindow(w.window());
    const QWidget* sheet = w.Picture3.sheet();
    // The stop before the table and the one after it, as Tab finds them from outside.
    w.Command5.setFocus();  // 退出, the last of the top row
    QWidget* in = press(w, Qt::Key_Tab);
    EXPECT_EQ(in, w.row(1)[1].widget()) << "Tab enters the table at tendon 1's count";
    QWidget* after = press(w, Qt::Key_Tab);
    EXPECT_FALSE(sheet->isAncestorOf(after)) << "one Tab does not leave the table";
    // Left from a cell the user went to, the table is entered there again.
    w.row(4)[7].setFocus();
    EXPECT_EQ(press(w, Qt::Key_Tab), after);
    EXPECT_EQ(press(w, Qt::Key_Backtab, Qt::ShiftModifier), w.row(4)[7].widget());
    EXPECT_EQ(press(w, Qt::Key_Backtab, Qt::ShiftModifier), w.Command5.widget());
}

// Inside the table the arrows and Enter move as in a sheet of cells, each cell reached with its
// text selected so that typing replaces it, and the table scrolls to show a column off the frame.
TEST_F(QuenitTest, TheArrowsAndEnterMoveInsideTheTendonTable) {
    quenit& w = open();
    QApplication::setActiveWindow(w.window());
    w.row(1)[1].setFocus();
    EXPECT_EQ(press(w, Qt::Key_Down), w.row(2)[1].widget());
    QTest::keyClicks(w.window()->focusWidget(), "3");
    EXPECT_EQ(w.row(2)[1].text(), "3");
    EXPECT_EQ(press(w, Qt::Key_Return), w.row(2)[2].widget());
    EXPECT_EQ(press(w, Qt::Key_Up), w.row(1)[2].widget());
    EXPECT_EQ(press(w, Qt::Key_Up), w.row(1)[2].widget()) << "the caption row is not a tendon";
    // Left and Right edit within the text until the caret stands at its edge.
    EXPECT_EQ(press(w, Qt::Key_Left), w.row(1)[2].widget()) << "the first Left ends the selection";
    EXPECT_EQ(press(w, Qt::Key_Left), w.row(1)[1].widget());
    EXPECT_EQ(press(w, Qt::Key_Right), w.row(1)[1].widget());
    EXPECT_EQ(press(w, Qt::Key_Right), w.row(1)[2].widget());
    EXPECT_EQ(press(w, Qt::Key_Down), w.row(2)[2].widget());
    EXPECT_EQ(w.row(2)[2].selLength(), 1) << "the cell's text is selected";

    // Enter along tendon 10's row to its last column and on into nothing: the focus stays.
    w.HScroll1.setValue(140);
    w.row(10)[150].setFocus();
    ASSERT_EQ(w.window()->focusWidget(), w.row(10)[150].widget());
    for (int c = 151; c < 155; ++c) EXPECT_EQ(press(w, Qt::Key_Return), w.row(10)[c].widget());
    EXPECT_EQ(press(w, Qt::Key_Return), w.row(10)[154].widget());
    const QRect frame(w.Picture3.sheet()->parentWidget()->mapToGlobal(QPoint(0, 0)),
                      w.Picture3.sheet()->parentWidget()->size());
    const QWidget* last = w.row(10)[154].widget();
    EXPECT_TRUE(frame.contains(QRect(last->mapToGlobal(QPoint(0, 0)), last->size())))
        << "the last column is scrolled into the frame";
    // And back to the start of the row: the table scrolls back.
    for (int c = 153; c >= 0; --c) {
        w.row(10)[c + 1].setSelLength(0);
        EXPECT_EQ(press(w, Qt::Key_Left), w.row(10)[c].widget());
    }
    EXPECT_EQ(w.HScroll1.value(), 0);
}

// The segment list is one stop too, so that the plot band is a few Tabs from the table; inside
// it Enter, Left and Right move along the lengths and the list scrolls to the box.
TEST_F(QuenitTest, TheSegmentListIsOneTabStopAndEnterMovesAlongIt) {
    quenit& w = open();
    QApplication::setActiveWindow(w.window());
    const QWidget* lengths = w.Picture4.sheet();
    w.row(1)[1].setFocus();
    int presses = 0;
    bool passedTheList = false;
    for (QWidget* at = w.window()->focusWidget(); at != w.Command8.widget() && presses < 20; ++presses) {
        at = press(w, Qt::Key_Tab);
        if (lengths->isAncestorOf(at)) {
            EXPECT_EQ(at, w.Text83[0].widget()) << "the list is entered at the first length";
            EXPECT_FALSE(passedTheList) << "the list takes a second Tab";
            passedTheList = true;
        }
    }
    EXPECT_TRUE(passedTheList);
    EXPECT_LT(presses, 20) << "绘制图形 is not reached from the table by Tab";

    w.Text83[0].setFocus();
    for (int i = 1; i < 1000; ++i) ASSERT_EQ(press(w, Qt::Key_Return), w.Text83[i].widget()) << i;
    EXPECT_EQ(press(w, Qt::Key_Return), w.Text83[999].widget()) << "past the last length";
    EXPECT_EQ(press(w, Qt::Key_Down), w.Text83[999].widget()) << "a row of one";
    const QWidget* frame = w.Picture4.sheet()->parentWidget();
    const QWidget* last = w.Text83[999].widget();
    EXPECT_TRUE(QRect(frame->mapToGlobal(QPoint(0, 0)), frame->size())
                    .contains(QRect(last->mapToGlobal(QPoint(0, 0)), last->size())))
        << "the last length is scrolled into the frame";
    QTest::keyClicks(w.window()->focusWidget(), "2");
    EXPECT_EQ(w.Text83[999].text(), "2") << "the length reached is selected";
    EXPECT_EQ(press(w, Qt::Key_Left), w.Text83[999].widget()) << "the caret goes to the start first";
    EXPECT_EQ(press(w, Qt::Key_Left), w.Text83[998].widget());
}
