// The displacement distribution window on the results of a three-stage cable-stayed run and on
// hand-written gaps: opening, the three diagrams of a node, the stage values.
#include <gtest/gtest.h>

#include "window_test_support.h"

using namespace distribution_test;
using molva::mordavex::distribution::totalmovement;

namespace {

constexpr std::uint32_t F = 0x404000, B = 0x800080, V = 0xC0C000;

class TotalMovement : public WindowTest {
protected:
    totalmovement& open() {
        totalmovement* w = windows.showDisplacements();
        if (!w) throw std::runtime_error("the window did not open");
        return *w;
    }
};

// The run writes a project named 庐山 in code page 936, bytes that are valid UTF-8 too ("®ɽ").
TEST_F(TotalMovement, AProjectNameValidAsUtf8TooShowsAsTheRunWroteIt) {
    folder.withCableStayedRun();
    std::string copy = folder.read("TResultc.txt");
    copy.replace(0, std::string("三阶段斜拉测试").size(), "庐山");
    folder.writeAsIs("TResultc.txt", copy);
    EXPECT_EQ(open().Text1.text(), "庐山");
}

TEST_F(TotalMovement, OpensWithTheCountsAndTheLists) {
    folder.withCableStayedRun();
    totalmovement& w = open();
    EXPECT_EQ(w.caption(), "位移分布图");
    EXPECT_TRUE(w.visible());
    EXPECT_EQ(w.left(), 45);  // 50 twips, in whole pixels
    EXPECT_EQ(w.top(), 45);
    EXPECT_EQ(w.Text1.text(), "三阶段斜拉测试");
    EXPECT_EQ(w.Text2.text(), "7");
    EXPECT_EQ(w.Text3.text(), "8");
    EXPECT_EQ(w.Text4.text(), "7");
    EXPECT_EQ(w.Text5.text(), "3");
    EXPECT_TRUE(w.Text1.locked());
    ASSERT_EQ(w.Combo1.listCount(), 7);
    for (int k = 0; k < 7; ++k) EXPECT_EQ(w.Combo1.item(k), std::to_string(k + 1));
    ASSERT_EQ(w.Combo2.listCount(), 3);
    EXPECT_EQ(w.Combo2.item(2), "3");
    EXPECT_EQ(w.Combo1.text(), "");
    EXPECT_EQ(w.Combo2.text(), "");
    EXPECT_EQ(w.Combo1.toolTip(), "选择节点");
    EXPECT_EQ(w.Label11.caption(), "X位移");
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(w.picture(n).displayList().empty());
    // A node number can be typed at once.
    QWidget* focus = w.window()->focusWidget();
    EXPECT_TRUE(focus && (focus == w.Combo1.widget() || w.Combo1.widget()->isAncestorOf(focus)));
    // A second opening is the same window, not read again.
    folder.write("TResultist.txt", " 2 \n");
    EXPECT_EQ(windows.showDisplacements(), &w);
    EXPECT_EQ(w.Text5.text(), "3");
}

TEST_F(TotalMovement, DiagramOfANodeOverAllStages) {
    folder.withCableStayedRun();
    totalmovement& w = open();
    w.Combo1.setListIndex(0);  // node 1: X 0, .010, .031
    const double ys = 2035 / (.031 + .000001);
    const double y0 = 250 + ys * .031;
    ASSERT_NEAR(y0, 2284.934, .001);
    const double x1 = 600 + 3405, x2 = 600 + 2 * 3405, x3 = 10815;
    auto y = [&](double v) { return y0 - ys * v; };
    expectFigures(figures(w.picture(1)), {
        line(600, 150, 600, 2385, F, 2),
        text(500, y0, "0", F),
        line(600, 250, 550, 250, F, 2),
        text(50, 250, " .031 ", F),
        line(600, y0, 550, y0, F, 2),
        text(50, y0, " 0 ", F),
        line(600, y0, 10815, y0, F, 2),
        text(10865, y0 - 200, "工况", F),
        line(x1, y0, x1, y0 - 50, F, 2), text(x1, y0, " 1 ", F),
        line(x2, y0, x2, y0 - 50, F, 2), text(x2, y0, " 2 ", F),
        line(x3, y0, x3, y0 - 50, F, 2), text(x3, y0, " 3 ", F),
        // Stage 1's value 0 would cover the stage number under it: it stands a line higher, on
        // the zero line (a line lower it would run out of the picture).
        line(x1, y0, x1, y0, B, 2), text(x1, y0 - 180, " 0 ", V),
        line(x2, y0, x2, y(.01), B, 2), text(x2, y(.01), " .01 ", V), line(x1, y0, x2, y(.01), B, 1),
        line(x3, y0, x3, y(.031), B, 2), text(x3, y(.031), " .031 ", V), line(x2, y(.01), x3, y(.031), B, 1),
    });
    EXPECT_EQ(valueTexts(w.picture(2)), (std::vector<std::string>{" 0 ", "-18.295 ", "-11.143 "}));
    EXPECT_EQ(valueTexts(w.picture(3)), (std::vector<std::string>{" .003 ", " .026 ", " .032 "}));
}

TEST_F(TotalMovement, ChoosingAnotherNodeRedraws) {
    folder.withCableStayedRun();
    totalmovement& w = open();
    w.Combo1.setListIndex(0);
    w.Combo1.setText("6");  // X 0, 0, -2.032: only negative and zero values
    EXPECT_EQ(frameTexts(w.picture(1)), (std::vector<std::string>{"0", " 0 ", "-2.032 ", "工况", " 1 ", " 2 ", " 3 "}));
    EXPECT_EQ(valueTexts(w.picture(1)), (std::vector<std::string>{" 0 ", " 0 ", "-2.032 "}));
    EXPECT_EQ(bars(w.picture(1)).size(), 3u);
    EXPECT_EQ(joins(w.picture(1)).size(), 2u);
    EXPECT_EQ(figures(w.picture(1)).size(), 22u);  // one diagram, nothing of node 1 left
    // The largest value is 0: the zero line lies on the top tick and the bars hang from it.
    EXPECT_DOUBLE_EQ(bars(w.picture(1))[2].y1, 250);
    EXPECT_NEAR(bars(w.picture(1))[2].y2, 250 + 2035 * 2.032 / 2.032001, 1e-9);
    EXPECT_EQ(valueTexts(w.picture(2)), (std::vector<std::string>{" .011 ", " .016 ", " .017 "}));
}

TEST_F(TotalMovement, EachKeystrokeRedraws) {
    folder.withCableStayedRun();
    totalmovement& w = open();
    w.Combo1.setText("1");
    const auto node1 = figures(w.picture(1));
    w.Combo1.setText("12");  // beyond the 7 nodes: nothing is drawn
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(w.picture(n).displayList().empty());
    w.Combo1.setText("");  // becomes "1", and node 1 is drawn once
    EXPECT_EQ(w.Combo1.text(), "1");
    expectFigures(figures(w.picture(1)), node1);
    w.Combo1.setText("abc");
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(w.picture(n).displayList().empty());
    EXPECT_TRUE(desk->messages().empty());
}

TEST_F(TotalMovement, TypedHalvesGoToTheEvenNode) {
    folder.withCableStayedRun();
    totalmovement& w = open();
    w.Combo1.setText("2.5");
    EXPECT_EQ(valueTexts(w.picture(1)), (std::vector<std::string>{" 0 ", " .005 ", " .007 "}));  // node 2
    w.Combo1.setText("3.5");
    EXPECT_EQ(valueTexts(w.picture(1)), (std::vector<std::string>{" 0 ", "-.005 ", " .055 "}));  // node 4
}

TEST_F(TotalMovement, NodeZeroShowsTheFrameOnly) {
    folder.withCableStayedRun();
    totalmovement& w = open();
    w.Combo1.setText("0");
    for (int n = 1; n <= 3; ++n) {
        const auto all = figures(w.picture(n));
        EXPECT_EQ(all.size(), 14u);
        EXPECT_TRUE(bars(w.picture(n)).empty());
        EXPECT_EQ(all[3].text, " 0 ");  // largest
        EXPECT_EQ(all[5].text, " 0 ");  // smallest
        EXPECT_DOUBLE_EQ(all[4].y1, 250);  // bottom tick
        EXPECT_DOUBLE_EQ(all[6].y1, 250);  // zero line
    }
}

TEST_F(TotalMovement, StageValuesOfTheChosenNode) {
    folder.withCableStayedRun();
    totalmovement& w = open();
    w.Combo2.setListIndex(1);  // no node yet: nothing shown
    EXPECT_EQ(w.Text6.text(), "");
    w.Combo1.setText("1");
    w.Combo2.setListIndex(1);
    EXPECT_EQ(w.Text6.text(), "0.01");
    EXPECT_EQ(w.Text7.text(), "-18.295");
    EXPECT_EQ(w.Text8.text(), "0.026");
    w.Combo2.setText("0");  // row 0 never holds values
    EXPECT_EQ(w.Text6.text(), "未参与作用");
    EXPECT_EQ(w.Text8.text(), "未参与作用");
    w.Combo2.setText("4");  // beyond the stages: nothing
    EXPECT_EQ(w.Text6.text(), "");
    w.Combo2.setText("");  // becomes "1"
    EXPECT_EQ(w.Combo2.text(), "1");
    EXPECT_EQ(w.Text6.text(), "0");
    EXPECT_EQ(w.Text8.text(), "0.003");
    // Choosing a node empties the stage and its values; no stage is chosen by that.
    w.Combo1.setText("6");
    EXPECT_EQ(w.Combo2.text(), "");
    EXPECT_EQ(w.Text6.text(), "");
    EXPECT_EQ(w.Text7.text(), "");
}

TEST_F(TotalMovement, StagesANodeTakesNoPartIn) {
    useGaps();  // 5 stages counted, "END" after block 4; node 2 has no row in block 3
    totalmovement& w = open();
    EXPECT_EQ(w.Text5.text(), "5");
    EXPECT_EQ(w.Combo2.listCount(), 5);
    w.Combo1.setText("2");
    const auto b = bars(w.picture(1));
    ASSERT_EQ(b.size(), 3u);
    EXPECT_DOUBLE_EQ(b[0].x1, 600 + 1 * 2043);
    EXPECT_DOUBLE_EQ(b[1].x1, 600 + 2 * 2043);
    EXPECT_DOUBLE_EQ(b[2].x1, 600 + 4 * 2043);
    const auto j = joins(w.picture(1));
    ASSERT_EQ(j.size(), 1u);  // 1 to 2; none into stage 4
    EXPECT_DOUBLE_EQ(j[0].x2, 600 + 2 * 2043);
    EXPECT_EQ(valueTexts(w.picture(1)), (std::vector<std::string>{" .5 ", " .75 ", "-.25 "}));
    EXPECT_EQ(frameTexts(w.picture(1)).size(), 9u);  // every stage keeps its number
    for (const char* stage : {"3", "5"}) {
        w.Combo2.setText(stage);
        EXPECT_EQ(w.Text6.text(), "未参与作用") << stage;
        EXPECT_EQ(w.Text7.text(), "未参与作用") << stage;
    }
    w.Combo2.setText("4");
    EXPECT_EQ(w.Text6.text(), "-0.25");
    EXPECT_EQ(w.Text7.text(), "-3");
    EXPECT_EQ(w.Text8.text(), "0.004");
}

TEST_F(TotalMovement, AStageCountOfZeroDrawsNothing) {
    folder.write("TResultist.txt", " 0 \n")
        .write("TResultc.txt", kGapsHead)
        .write("TResultt.txt", " 2 \n .001002001 \n .002003002 \n");
    totalmovement& w = open();
    EXPECT_EQ(w.Text5.text(), "0");
    EXPECT_EQ(w.Combo2.listCount(), 0);
    EXPECT_EQ(w.Combo1.listCount(), 3);
    w.Combo1.setText("1");
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(w.picture(n).displayList().empty());
}

TEST_F(TotalMovement, ClosedAndOpenedAgainItReadsTheLatestRun) {
    folder.withCableStayedRun();
    totalmovement& w = open();
    w.Combo1.setText("1");
    ASSERT_TRUE(w.closeBox());
    ui::reapUnloadedForms();
    EXPECT_EQ(windows.displacements(), nullptr);
    useGaps();
    totalmovement& again = open();
    EXPECT_EQ(again.Text5.text(), "5");
    EXPECT_EQ(again.Combo1.text(), "");
    EXPECT_TRUE(again.picture(1).displayList().empty());
}

}  // namespace
