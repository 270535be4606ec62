// The end-force distribution window on the results of a three-stage cable-stayed run and on
// hand-written gaps: the element labels, the six diagrams of an element, the stage forces.
#include <gtest/gtest.h>

#include "window_test_support.h"

using namespace distribution_test;
using molva::mordavex::distribution::totalforc;

namespace {

// Opens the end-force window on a result folder, drives its two combo boxes as a user would, and
// checks what is drawn and shown. Combo1 chooses the element and redraws six pictures; Combo2
// chooses the stage and fills Text6 to Text11 for that element. Choosing an element clears the
// stage, so tests set Combo1 before Combo2. In the expected figures F colours the frame and its
// texts, B the bars and the lines joining them, and V the values.
constexpr std::uint32_t F = 0x404000, B = 0x800080, V = 0xC0C000;
// The pictures in the order of the six values of a force row. Number 5 is not among them, so the
// fifth value is drawn in picture 6 and the sixth in picture 7.
constexpr int kPictures[] = {1, 2, 3, 4, 6, 7};

class TotalForc : public WindowTest {
protected:
    // Throws because a reference cannot stand for a window that failed to open, and GoogleTest's
    // ASSERT macros work only in functions returning void. The exception fails the test at that
    // point.
    totalforc& open() {
        totalforc* w = windows.showForces();
        if (!w) throw std::runtime_error("the window did not open");
        return *w;
    }
    // True only when nothing at all is drawn. A frame without bars, as element 0 gives, does not
    // count as empty.
    static bool allEmpty(const totalforc& w) {
        for (int n : kPictures)
            if (!w.picture(n).displayList().empty()) return false;
        return true;
    }
    // Lists the boxes in the order of the values in a force row, so an expected list can be read
    // straight from the result file.
    static std::vector<std::string> values(totalforc& w) {
        return {w.Text6.text(), w.Text7.text(), w.Text8.text(), w.Text9.text(), w.Text10.text(), w.Text11.text()};
    }
};

TEST_F(TotalForc, OpensWithTheElementLabels) {
    folder.withCableStayedRun();
    totalforc& w = open();
    EXPECT_EQ(w.caption(), "内力分布图");
    EXPECT_EQ(w.Text1.text(), "三阶段斜拉测试");
    EXPECT_EQ(w.Text2.text(), "7");
    EXPECT_EQ(w.Text3.text(), "8");
    EXPECT_EQ(w.Text4.text(), "7");
    EXPECT_EQ(w.Text5.text(), "3");
    // A label is a blank, the element number, "-" and the first six digits of the element key: key
    // .007001001 of element 1 gives " 1-007001", and the last three digits are left out.
    const std::vector<std::string> labels = {" 1-007001", " 2-007005", " 3-001002", " 4-002003",
                                             " 5-003004", " 6-004005", " 7-003006", " 8-006007"};
    ASSERT_EQ(w.Combo1.listCount(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(w.Combo1.item(i), labels[static_cast<std::size_t>(i)]);
    EXPECT_EQ(w.Combo2.listCount(), 3);
    EXPECT_EQ(w.Combo2.toolTip(), "选择工况");
    EXPECT_EQ(w.Text6.toolTip(), "单元小节点端轴力");
    EXPECT_EQ(w.Text11.toolTip(), "单元大节点端剪力");
    EXPECT_TRUE(allEmpty(w));
}

TEST_F(TotalForc, SixDiagramsOfAPickedElement) {
    folder.withCableStayedRun();
    totalforc& w = open();
    w.Combo1.setListIndex(0);  // element 1, installed in stage 2
    EXPECT_EQ(w.Combo1.text(), " 1-007001");
    // QI: -3.93 in stages 2 and 3, so the zero line lies on the top tick.
    const double ys = 2035 / (3.93 + .000001);
    const double y0 = 250, yb = 250 + ys * 3.93;
    // The axis runs from 600 to 5055, and 4455 / 3 stages gives a step of 1485.
    const double x1 = 600 + 1485, x2 = 600 + 2 * 1485, x3 = 5055;
    // The figures are compared in drawing order: eight for the axes and ticks, two per stage for
    // its mark and number, then the bars. Stage 1 holds no value, so it keeps its number but has
    // no bar, and the first join runs from stage 2 to stage 3.
    expectFigures(figures(w.picture(3)), {
        line(600, 150, 600, 2385, F, 2),
        text(500, y0, "0", F),
        line(600, 250, 550, 250, F, 2),
        text(50, 250, " 0 ", F),
        line(600, yb, 550, yb, F, 2),
        text(50, yb, "-3.93 ", F),
        line(600, y0, 5055, y0, F, 2),
        text(5105, y0 - 200, "工况", F),
        line(x1, y0, x1, y0 - 50, F, 2), text(x1, y0, " 1 ", F),
        line(x2, y0, x2, y0 - 50, F, 2), text(x2, y0, " 2 ", F),
        line(x3, y0, x3, y0 - 50, F, 2), text(x3, y0, " 3 ", F),
        line(x2, y0, x2, yb, B, 2), text(x2, yb, "-3.93 ", V),
        line(x3, y0, x3, yb, B, 2), text(x3, yb, "-3.93 ", V), line(x2, yb, x3, yb, B, 1),
    });
    EXPECT_EQ(valueTexts(w.picture(1)), (std::vector<std::string>{" 203.85 ", " 287.22 "}));
    EXPECT_EQ(valueTexts(w.picture(2)), (std::vector<std::string>{" 0 ", " 0 "}));
    EXPECT_EQ(valueTexts(w.picture(4)), (std::vector<std::string>{" 196 ", " 279.37 "}));
    EXPECT_EQ(valueTexts(w.picture(6)), (std::vector<std::string>{" 0 ", " 0 "}));
    EXPECT_EQ(valueTexts(w.picture(7)), (std::vector<std::string>{" 3.93 ", " 3.93 "}));
}

TEST_F(TotalForc, TypedNumbersAndWhatNamesNoElement) {
    folder.withCableStayedRun();
    totalforc& w = open();
    w.Combo1.setText("5");
    EXPECT_EQ(valueTexts(w.picture(1)), (std::vector<std::string>{" 0 ", "-141.37 ", "-175.35 "}));
    for (const char* typed : {" 5-003004", "9", "-1", "x", "70000"}) {
        // Draws a valid element first, so that empty pictures prove the old diagram was cleared
        // and not merely never drawn. The label typed by hand is refused although the same text
        // works when picked from the list; 9 is just past the 8 elements.
        w.Combo1.setText("5");
        w.Combo1.setText(typed);
        EXPECT_TRUE(allEmpty(w)) << typed;
    }
    // A picked entry with more typed behind it is no number.
    w.Combo1.setListIndex(4);
    EXPECT_FALSE(allEmpty(w));
    w.Combo1.setText(w.Combo1.text() + "1");
    EXPECT_TRUE(allEmpty(w));
    // Element 0 and the empty text.
    w.Combo1.setText("0");
    EXPECT_TRUE(bars(w.picture(1)).empty());
    // Eight axis and tick figures plus two for each of the three stages: the bare frame. Element 0
    // is accepted as a number but has no values.
    EXPECT_EQ(figures(w.picture(1)).size(), 14u);
    w.Combo1.setText("");
    EXPECT_EQ(w.Combo1.text(), "1");
    EXPECT_EQ(valueTexts(w.picture(1)), (std::vector<std::string>{" 203.85 ", " 287.22 "}));
    // Replacing the empty text with "1" changes the box from within its own change; drawing for
    // both changes without clearing would leave four bars.
    EXPECT_EQ(bars(w.picture(1)).size(), 2u);  // drawn once
    EXPECT_TRUE(desk->messages().empty());
}

TEST_F(TotalForc, StageForcesOfTheChosenElement) {
    folder.withCableStayedRun();
    totalforc& w = open();
    w.Combo1.setText("5");
    // List positions start at 0, so position 2 is stage 3.
    w.Combo2.setListIndex(2);
    EXPECT_EQ(values(w), (std::vector<std::string>{"-175.35", "-240.57", "181.67", "-175.35", "536.14", "-26.33"}));
    // The label of element 5 names the same element.
    w.Combo1.setListIndex(4);
    EXPECT_EQ(w.Combo2.text(), "");  // choosing an element empties the stage ...
    EXPECT_EQ(values(w), std::vector<std::string>(6, ""));  // ... and shows nothing
    w.Combo2.setListIndex(2);
    EXPECT_EQ(w.Text10.text(), "536.14");
    w.Combo1.setListIndex(0);
    w.Combo2.setText("1");  // element 1 is not yet installed
    EXPECT_EQ(values(w), std::vector<std::string>(6, "未参与作用"));
    w.Combo2.setText("");  // becomes "1"
    EXPECT_EQ(w.Combo2.text(), "1");
    EXPECT_EQ(w.Text6.text(), "未参与作用");
    w.Combo2.setText("2");
    EXPECT_EQ(values(w), (std::vector<std::string>{"203.85", "0", "-3.93", "196", "0", "3.93"}));
    w.Combo2.setText("0");
    EXPECT_EQ(w.Text6.text(), "未参与作用");
    // Stage 4 is past the last stage and empties the boxes, whereas stage 0 and a stage without a
    // row show the not-taking-part text.
    w.Combo2.setText("4");
    EXPECT_EQ(values(w), std::vector<std::string>(6, ""));
}

TEST_F(TotalForc, AnElementAbsentFromAStage) {
    useGaps();  // element 1 has no row in block 3 of 5; "END" after block 4
    totalforc& w = open();
    w.Combo1.setText("1");
    const auto b = bars(w.picture(1));
    ASSERT_EQ(b.size(), 3u);
    EXPECT_DOUBLE_EQ(b[0].x1, 600 + 891);  // 4455 / 5 apart
    EXPECT_DOUBLE_EQ(b[1].x1, 600 + 2 * 891);
    EXPECT_DOUBLE_EQ(b[2].x1, 600 + 4 * 891);
    // A join needs values in two neighbouring stages: 1 and 2 have them, but stage 4 follows the
    // gap and stands alone.
    ASSERT_EQ(joins(w.picture(1)).size(), 1u);
    EXPECT_EQ(valueTexts(w.picture(1)), (std::vector<std::string>{" 10 ", " 20 ", " 40 "}));
    EXPECT_EQ(frameTexts(w.picture(1)).back(), " 5 ");
    w.Combo2.setText("3");
    EXPECT_EQ(values(w), std::vector<std::string>(6, "未参与作用"));
    w.Combo2.setText("4");
    EXPECT_EQ(values(w), (std::vector<std::string>{"40", "0", "5", "40", "-45", "-5"}));
    // Element 2 is in every block; its NI of 0 in stage 3 is a value.
    w.Combo1.setText("2");
    w.Combo2.setText("3");
    EXPECT_EQ(w.Text6.text(), "0");
    EXPECT_EQ(valueTexts(w.picture(1)), (std::vector<std::string>{" 12.5 ", "-12.5 ", " 0 ", " 7.5 "}));
    // Four bars in consecutive stages give three joins; the 0 in stage 3 does not break the chain.
    EXPECT_EQ(joins(w.picture(1)).size(), 3u);
}

TEST_F(TotalForc, LabelsOfElementsBeyondNineHundredNinetyNine) {
    // 1000 elements; element 1000's label has its "-" in the sixth place.
    std::string head = "千单元\n 0 \n 1000 \n";
    std::string table = " 1000 \n";
    for (int e = 1; e <= 1000; ++e) {
        head += " .001002001 \n";
        table += " .001002001 \n";
    }
    head += " 0 \n";
    // The block has no displacement rows, one force row for element 1000, and no stress or
    // reaction rows. Only that element has a value, so a number cut short from the label would
    // give no bar.
    table += "STEP=          1 \n 0 \n 1 \n1000  1    2   7.00        0.00        0.00        7.00        0.00        0.00\n"
             " 0 \n 0 \nEND\n";
    folder.write("TResultist.txt", " 1 \n").write("TResultc.txt", head).write("TResultt.txt", table);
    totalforc& w = open();
    ASSERT_EQ(w.Combo1.listCount(), 1000);
    EXPECT_EQ(w.Combo1.item(999), " 1000-001002");
    w.Combo1.setListIndex(999);
    EXPECT_EQ(valueTexts(w.picture(1)), (std::vector<std::string>{" 7 "}));
    w.Combo2.setListIndex(0);
    // Text9 holds the fourth value of the row, which is also 7, so the stage boxes resolve the
    // long label as the diagrams do.
    EXPECT_EQ(w.Text9.text(), "7");
}

}  // namespace
