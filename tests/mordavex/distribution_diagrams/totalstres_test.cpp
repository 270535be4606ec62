// The flange stress distribution window on the results of a three-stage cable-stayed run and on
// hand-written gaps: the four diagrams of an element and the stage stresses.
#include <gtest/gtest.h>

#include "window_test_support.h"

using namespace distribution_test;
using molva::mordavex::distribution::totalstres;

namespace {

constexpr std::uint32_t F = 0x404000, B = 0x800080, V = 0xC0C000;

// The stress and reaction windows hand their coordinates over in single precision.
double f(double v) { return static_cast<double>(static_cast<float>(v)); }

class TotalStres : public WindowTest {
protected:
    totalstres& open() {
        totalstres* w = windows.showStresses();
        if (!w) throw std::runtime_error("the window did not open");
        return *w;
    }
    static bool allEmpty(const totalstres& w) {
        for (int n = 1; n <= 4; ++n)
            if (!w.picture(n).displayList().empty()) return false;
        return true;
    }
    static std::vector<std::string> values(totalstres& w) {
        return {w.Text6.text(), w.Text7.text(), w.Text8.text(), w.Text9.text()};
    }
};

TEST_F(TotalStres, OpensWithTheElementLabels) {
    folder.withCableStayedRun();
    totalstres& w = open();
    EXPECT_EQ(w.caption(), "应力分布图");
    EXPECT_EQ(w.Text3.text(), "8");
    EXPECT_EQ(w.Text5.text(), "3");
    ASSERT_EQ(w.Combo1.listCount(), 8);
    EXPECT_EQ(w.Combo1.item(3), " 4-002003");
    EXPECT_EQ(w.Combo1.toolTip(), "选择单元");
    EXPECT_EQ(w.Label12.caption(), "STRIT(I端上翼应力)");
    EXPECT_EQ(w.Text9.toolTip(), "大节点号端下翼应力");
    EXPECT_TRUE(allEmpty(w));
}

TEST_F(TotalStres, FourDiagramsOfAPickedElement) {
    folder.withCableStayedRun();
    totalstres& w = open();
    w.Combo1.setListIndex(3);  // element 4: STRIT 5.571, -8.131, -16.895
    const double ys = 2915 / ((5.571 - -16.895) + .000001);
    const double y0 = 350 + ys * 5.571, yb = 350 + ys * (5.571 - -16.895);
    auto y = [&](double v) { return 350 + ys * (5.571 - v); };
    const double x1 = 600 + 1485, x2 = 600 + 2 * 1485, x3 = 5055;
    expectFigures(figures(w.picture(1)), {
        line(600, 250, 600, 3365, F, 2),
        text(500, f(y0), "0", F),
        line(600, 350, 550, 350, F, 2),
        text(50, 350, " 5.571", F),
        line(600, f(yb), 550, f(yb), F, 2),
        text(50, f(yb), "-16.895", F),
        line(600, f(y0), 5055, f(y0), F, 2),
        text(5105, f(y0 - 200), "工况", F),
        line(x1, f(y0), x1, f(y0 - 50), F, 2), text(x1, f(y0), " 1", F),
        line(x2, f(y0), x2, f(y0 - 50), F, 2), text(x2, f(y0), " 2", F),
        line(x3, f(y0), x3, f(y0 - 50), F, 2), text(x3, f(y0), " 3", F),
        line(x1, f(y0), x1, f(y(5.571)), B, 2), text(x1, f(y(5.571)), " 5.571", V),
        line(x2, f(y0), x2, f(y(-8.131)), B, 2), text(x2, f(y(-8.131)), "-8.131", V),
        line(x1, f(y(5.571)), x2, f(y(-8.131)), B, 1),
        // At the last stage the value would run 30 twips past the picture's right edge (5655):
        // it is pulled inside, its 7 characters of 6 pixels ending at the edge.
        line(x3, f(y0), x3, f(y(-16.895)), B, 2), text(5655 - 7 * 90, f(y(-16.895)), "-16.895", V),
        line(x2, f(y(-8.131)), x3, f(y(-16.895)), B, 1),
    });
    // Each diagram has its own range.
    EXPECT_EQ(frameTexts(w.picture(2))[1], " 13.064");
    EXPECT_EQ(frameTexts(w.picture(2))[2], "-4.457");
    EXPECT_EQ(valueTexts(w.picture(3)), (std::vector<std::string>{" 3.714", " 10.3", " 24.981"}));
    EXPECT_EQ(valueTexts(w.picture(4)), (std::vector<std::string>{"-2.971", "-8.558", "-20.436"}));
    // Typing the number draws the same.
    const auto picked = figures(w.picture(4));
    w.Combo1.setText("4");
    expectFigures(figures(w.picture(4)), picked, 0);
}

TEST_F(TotalStres, WhatNamesNoElementLeavesThePicturesEmpty) {
    folder.withCableStayedRun();
    totalstres& w = open();
    for (const char* typed : {"a", "9", "-2", " 4-002003"}) {
        w.Combo1.setText("4");
        w.Combo1.setText(typed);
        EXPECT_TRUE(allEmpty(w)) << typed;
    }
    w.Combo1.setText("0");  // frames only, everything at the top tick
    const auto frame = figures(w.picture(1));
    ASSERT_EQ(frame.size(), 14u);
    EXPECT_DOUBLE_EQ(frame[1].y1, 350);
    EXPECT_EQ(frame[3].text, " 0");
    EXPECT_EQ(frame[5].text, " 0");
    EXPECT_DOUBLE_EQ(frame[6].y1, 350);
    w.Combo1.setText("");
    EXPECT_EQ(w.Combo1.text(), "1");
    EXPECT_EQ(valueTexts(w.picture(1)), (std::vector<std::string>{" 40.77", " 57.444"}));
    EXPECT_EQ(bars(w.picture(1)).size(), 2u);
    EXPECT_TRUE(desk->messages().empty());
}

TEST_F(TotalStres, StageStressesOfTheChosenElement) {
    folder.withCableStayedRun();
    totalstres& w = open();
    w.Combo1.setListIndex(3);
    w.Combo2.setListIndex(2);
    EXPECT_EQ(values(w), (std::vector<std::string>{"-16.895", "13.064", "24.981", "-20.436"}));
    // Another element: the stage list goes back to "1" with the boxes empty.
    w.Combo1.setListIndex(1);
    EXPECT_EQ(w.Combo2.text(), "1");
    EXPECT_EQ(values(w), std::vector<std::string>(4, ""));
    w.Combo2.setText("");  // becomes "1": element 2 is a stay installed in stage 2
    EXPECT_EQ(w.Combo2.text(), "1");
    EXPECT_EQ(values(w), std::vector<std::string>(4, "未参与作用"));
    w.Combo2.setText("3");
    EXPECT_EQ(values(w), (std::vector<std::string>{"50.338", "50.338", "48.768", "48.768"}));
    w.Combo2.setText("0");
    EXPECT_EQ(values(w), std::vector<std::string>(4, "未参与作用"));
    w.Combo2.setText("4");
    EXPECT_EQ(values(w), std::vector<std::string>(4, ""));
    // A typed element number is queried like its label.
    w.Combo1.setText("4");
    w.Combo2.setText("2");
    EXPECT_EQ(values(w), (std::vector<std::string>{"-8.131", "6.186", "10.3", "-8.558"}));
}

TEST_F(TotalStres, AnElementAbsentFromAStage) {
    useGaps();
    totalstres& w = open();
    w.Combo1.setText("1");  // STRIT 1, 1.5, -, 2, - of 5 stages
    ASSERT_EQ(bars(w.picture(1)).size(), 3u);
    ASSERT_EQ(joins(w.picture(1)).size(), 1u);
    EXPECT_EQ(valueTexts(w.picture(1)), (std::vector<std::string>{" 1", " 1.5", " 2"}));
    w.Combo2.setText("3");
    EXPECT_EQ(values(w), std::vector<std::string>(4, "未参与作用"));
    w.Combo2.setText("5");  // after the early "END"
    EXPECT_EQ(values(w), std::vector<std::string>(4, "未参与作用"));
}

}  // namespace
