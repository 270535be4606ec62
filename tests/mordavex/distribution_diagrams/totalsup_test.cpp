// The support reaction distribution window on the results of a three-stage cable-stayed run and
// on hand-written gaps: the support labels, the diagram of a support, the stage reaction.
#include <gtest/gtest.h>

#include "window_test_support.h"

using namespace distribution_test;
using molva::mordavex::distribution::totalsup;

namespace {

// Colour of the frame lines and texts; frameTexts picks its figures by the same value.
constexpr std::uint32_t F = 0x404000;

class TotalSup : public WindowTest {
protected:
    // Throws because the ASSERT macros need a function returning void; gtest turns the exception
    // into a failure of the running test. Write the result files first: the counts and labels are
    // expected as soon as the window is open.
    totalsup& open() {
        totalsup* w = windows.showSupports();
        if (!w) throw std::runtime_error("the window did not open");
        return *w;
    }
};

TEST_F(TotalSup, OpensWithTheSupportLabels) {
    folder.withCableStayedRun();
    totalsup& w = open();
    EXPECT_EQ(w.caption(), "支承力分布图");
    EXPECT_EQ(w.Text4.text(), "7");
    EXPECT_EQ(w.Text5.text(), "3");
    const std::vector<std::string> labels = {" 1-1.0202", " 2-3.0100", " 3-3.0200", " 4-3.0300",
                                             " 5-5.0202", " 6-2.0202", " 7-4.0200"};
    ASSERT_EQ(w.Combo1.listCount(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(w.Combo1.item(i), labels[static_cast<std::size_t>(i)]);
    EXPECT_EQ(w.Combo1.toolTip(), "选择支点");
    EXPECT_EQ(w.Label9.caption(), "支点作用力");
    EXPECT_TRUE(w.picture().displayList().empty());
}

TEST_F(TotalSup, DiagramOfATypedPosition) {
    folder.withCableStayedRun();
    totalsup& w = open();
    w.Combo1.setText("3");  // 3.0200: 1233.143, 1689.282, 2079.364
    EXPECT_EQ(w.Combo1.text(), "3");
    const auto all = figures(w.picture());
    // 14 frame figures (axis, two ticks and the zero line with their four texts, then a tick and a
    // number for each of 3 stages) + 3 bars with their values + 2 joins = 22.
    ASSERT_EQ(all.size(), 22u);
    EXPECT_EQ(describe(all[0]), describe(line(600, 250, 600, 6365, F, 2)));
    EXPECT_EQ(frameTexts(w.picture()), (std::vector<std::string>{"0", " 2079.364", " 0", "工况", " 1", " 2", " 3"}));
    EXPECT_EQ(valueTexts(w.picture()), (std::vector<std::string>{" 1233.143", " 1689.282", " 2079.364"}));
    // The range takes in zero, so it runs from 0 to the largest reaction and fills the 5915 twips
    // below y = 350. Stage 1 thus ends at 350 + 5915 * 846.221 / 2079.364, about 2757.
    const double ys = 5915 / (2079.364 + .000001);
    const double y0 = 350 + ys * 2079.364;
    EXPECT_NEAR(all[6].y1, y0, 1e-3);  // the zero line, at about 6265 ...
    EXPECT_NEAR(all[6].x2, 10815, 1e-9);  // ... up to the last stage
    const auto b = bars(w.picture());
    ASSERT_EQ(b.size(), 3u);
    // Stages stand (10815 - 600) / 3 = 3405 twips apart, the first one a full step from the axis.
    EXPECT_NEAR(b[0].x1, 600 + 3405, 1e-9);
    EXPECT_NEAR(b[0].y2, 350 + ys * (2079.364 - 1233.143), 1e-3);
    EXPECT_NEAR(b[2].y2, 350, 1e-3);
    EXPECT_EQ(joins(w.picture()).size(), 2u);
    // The label of the entry draws the same.
    const auto typed = figures(w.picture());
    // Tolerance 0: both ways of choosing must give identical figures.
    w.Combo1.setListIndex(2);
    expectFigures(figures(w.picture()), typed, 0);
}

TEST_F(TotalSup, ARemovedSupportAndWhatNamesNoSupport) {
    folder.withCableStayedRun();
    totalsup& w = open();
    w.Combo1.setListIndex(5);  // 2.0202, removed in stage 3
    EXPECT_EQ(valueTexts(w.picture()), (std::vector<std::string>{" 237.714", " 102.46"}));
    EXPECT_EQ(joins(w.picture()).size(), 1u);
    // Drawing support 3 first puts figures in the picture, so an empty list means that the typed
    // text cleared it. The last three start with the valid position 1 and still find nothing, so
    // the code after the dash counts.
    for (const char* typed : {"8", "-1", "x", " 1-abc", " 1-9.0200", " 1-3.0400"}) {
        w.Combo1.setText("3");
        w.Combo1.setText(typed);
        EXPECT_TRUE(w.picture().displayList().empty()) << typed;
    }
    w.Combo1.setText("0");  // no support: the frame at y = 350
    const auto frame = figures(w.picture());
    ASSERT_EQ(frame.size(), 14u);
    EXPECT_EQ(frame[3].text, " 0");
    EXPECT_DOUBLE_EQ(frame[6].y1, 350);
    w.Combo1.setText("");
    EXPECT_EQ(w.Combo1.text(), "1");
    // A reaction of 0 is still a value and gets its label; a stage without the support, as above,
    // gets none.
    EXPECT_EQ(valueTexts(w.picture()), (std::vector<std::string>{" 81.714", " 0", " 0"}));
    EXPECT_TRUE(desk->messages().empty());
}

TEST_F(TotalSup, StageReactionOfTheChosenSupport) {
    folder.withCableStayedRun();
    totalsup& w = open();
    w.Combo2.setListIndex(0);  // no support yet
    EXPECT_EQ(w.Text6.text(), "");
    w.Combo1.setListIndex(5);
    w.Combo2.setListIndex(1);
    EXPECT_EQ(w.Text6.text(), "102.46");
    w.Combo2.setListIndex(0);
    EXPECT_EQ(w.Text6.text(), "237.714");
    // Support 2.0202 is gone in stage 3, and stage 0 reads the same way, whereas stage 4 of a
    // three-stage run leaves the box empty.
    w.Combo2.setText("3");
    EXPECT_EQ(w.Text6.text(), "未参与作用");
    w.Combo2.setText("0");
    EXPECT_EQ(w.Text6.text(), "未参与作用");
    w.Combo2.setText("4");
    EXPECT_EQ(w.Text6.text(), "");
    // Stage 2 is chosen so that the return to "1" below can be seen.
    w.Combo2.setText("2");
    // Another support: the stage list goes back to "1" with the box empty.
    w.Combo1.setText("4");
    EXPECT_EQ(w.Combo2.text(), "1");
    EXPECT_EQ(w.Text6.text(), "");
    // The reset does not fill the box, but clearing the stage text does: it becomes "1" and is
    // looked up, giving the 0 of support 4.
    w.Combo2.setText("");  // becomes "1"
    EXPECT_EQ(w.Combo2.text(), "1");
    EXPECT_EQ(w.Text6.text(), "0");
    w.Combo2.setText("3");
    EXPECT_EQ(w.Text6.text(), "1273.446");
}

TEST_F(TotalSup, TheSameReactionInEveryStage) {
    useGaps();  // support 1 carries 50 in stages 1 to 4 of 5
    totalsup& w = open();
    ASSERT_EQ(w.Combo1.item(1), " 2-3.0201");
    w.Combo1.setText("1");
    const auto b = bars(w.picture());
    ASSERT_EQ(b.size(), 4u);
    for (const Figure& bar : b) {
        // With equal values the range is still 0 to 50, not nothing, so the bars run from about
        // 6265 up to the top tick.
        EXPECT_NEAR(bar.y1, 350 + 5915 * 50 / 50.000001, 1e-3);
        EXPECT_NEAR(bar.y2, 350, 1e-3);
    }
    for (const Figure& j : joins(w.picture())) EXPECT_DOUBLE_EQ(j.y1, j.y2);
    EXPECT_EQ(joins(w.picture()).size(), 3u);
    w.Combo2.setText("5");
    EXPECT_EQ(w.Text6.text(), "未参与作用");
    // Support 2 (type 1) hangs below the zero line.
    w.Combo1.setListIndex(1);
    EXPECT_EQ(valueTexts(w.picture()), (std::vector<std::string>{"-12.5", "-20", "-30"}));
    // Zero is the top of the range when the reactions are all negative.
    EXPECT_EQ(frameTexts(w.picture())[1], " 0");
}

TEST_F(TotalSup, SupportsOfOneCodeShareAHistory) {
    // Support 2 replaces support 1 at the same node, direction and type from stage 2 on.
    const std::string head = "同码\n 2 \n0.000     0.000\n5.000     0.000\n 0 \n 2 \n1       2.0200\n2       2.0200\n";
    const std::string table = " 0 \n"
                              "STEP=          1 \n 0 \n 0 \n 0 \n 1 \n1        2.0200              10.000\n"
                              "STEP=          2 \n 0 \n 0 \n 0 \n 1 \n2        2.0200              20.000\n"
                              "END\n";
    // Both entries carry code 2.0200 and the history goes by code, so either one shows 10 from
    // stage 1 and 20 from stage 2.
    folder.write("TResultist.txt", " 2 \n").write("TResultc.txt", head).write("TResultt.txt", table);
    totalsup& w = open();
    w.Combo1.setListIndex(0);
    const auto first = valueTexts(w.picture());
    EXPECT_EQ(first, (std::vector<std::string>{" 10", " 20"}));
    w.Combo1.setListIndex(1);
    EXPECT_EQ(valueTexts(w.picture()), first);
}

}  // namespace
