// The main window of fenwarik, offscreen, through its controls with the scripted desktop.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fenwarik/cable/main_cable.h"
#include "fenwarik/windows/dravimo.h"
#include "fenwarik/windows/report_saving.h"
#include "platform/ui/saving.h"
#include "platform/ui/twips.h"
#include "tests/fenwarik/windows/window_test_support.h"

namespace fs = std::filesystem;
namespace ui = molva::ui;
using molva::fenwarik::dravimo;
using molva::fenwarik::viririr;
using namespace fenwarik_test;

namespace {

// The search for the cable's lowest point reports by message, so a test that ticks Check1 scripts
// its messages before it presses Command1.
constexpr const char* kCoarseHitOutsideA = "在a点之外100000m范围内找到最低点x0值";
constexpr const char* kRefused = "数据格式错误！";
constexpr ui::Rgb kRed = ui::rgb(255, 0, 0);

// Members are built in the order they are declared and destroyed in reverse, so the scripted
// desktop is in place before the window exists and outlives it. Keep w last.
class DravimoTest : public ::testing::Test {
protected:
    DravimoTest() { w.show(); }

    // Types the level cable of the worked examples: l1 100, h1 0, H 1000, q 1.
    void levelCable() {
        // Text8 and Text9 are left alone, so a test that depends on them types its own values.
        // Each setText runs the window's change handling, which also puts the result boxes back to
        // "0".
        w.Text1.setText("100");
        w.Text2.setText("0");
        w.Text3.setText("1000");
        w.Text4.setText("1");
    }
    std::vector<std::string> outputs() const {
        // The order matters little, as the list is compared with zeros or with an earlier copy of
        // itself. The number of boxes must agree with the 17 in allZero(), or the vectors differ
        // in size and never match.
        std::vector<std::string> out;
        for (const ui::TextBox* b : {&w.Text5, &w.Text10, &w.Text11, &w.Text7, &w.Text6, &w.Text23,
                                     &w.Text12, &w.Text13, &w.Text14, &w.Text17, &w.Text15, &w.Text16,
                                     &w.Text20, &w.Text21, &w.Text22, &w.Text18, &w.Text19})
            out.push_back(b->text());
        return out;
    }
    std::vector<std::string> allZero() const { return std::vector<std::string>(17, "0"); }

    Workspace folder;
    ui::testing::ScopedDesktop desk;
    dravimo w;
};

// Takes a measure in twips to pixels and back, so that an expected value carries the same rounding
// as one the window reports.
int quantised(double twips) { return ui::toTwips(ui::toPixels(twips)); }

// ---- start-up ---------------------------------------------------------------------------------

TEST_F(DravimoTest, StartsCentredWithTheDefaultCableAndNoResults) {
    EXPECT_EQ(w.caption(), "斜拉索长度计算( vozozevaMolva 之组件)");
    EXPECT_EQ(w.scaleWidth(), quantised(11580));
    EXPECT_EQ(w.scaleHeight(), quantised(6930));
    // Centred means half of what the window leaves free on a screen of 15360 by 11520 twips. The
    // window's own reported size goes in, so the borders are counted.
    EXPECT_EQ(w.left(), quantised((15360 - w.width()) / 2.0));
    EXPECT_EQ(w.top(), quantised((11520 - w.height()) / 2.0));
    EXPECT_TRUE(w.Label1.fontBold());

    // In order: l1, h1, H, q, E and A as the point-load window receives them, then the coarse and
    // the fine search precision.
    const std::vector<std::string> inputs = {w.Text1.text(), w.Text2.text(), w.Text3.text(),
                                             w.Text4.text(), w.Text8.text(), w.Text9.text(),
                                             w.Text26.text(), w.Text25.text()};
    EXPECT_EQ(inputs, (std::vector<std::string>{"125.385", "97.653", "1950.221", "0.489", "195", "58.11",
                                                "0.5", "0.005"}));
    EXPECT_EQ(outputs(), allZero());
    // Only the column heading stands here at start-up. A run empties the box first, so the heading
    // does not come back after a run without method 3.
    EXPECT_EQ(w.Text24.text(), "x坐标(m) y坐标(m) f矢度(m)\r\n");
    EXPECT_EQ(w.Check1.value(), 0);
    EXPECT_EQ(w.Label29.caption(), "");
    EXPECT_EQ(w.Combo1.listCount(), 0);
    EXPECT_TRUE(w.picture().displayList().empty());
    EXPECT_EQ(w.Text1.backColor(), ui::rgb(255, 192, 128));
    EXPECT_TRUE(w.Text5.locked());
    EXPECT_TRUE(desk->messages().empty());
}

// ---- the run ----------------------------------------------------------------------------------

TEST_F(DravimoTest, DefaultRunShowsTheCoreResultsInTheirBoxes) {
    w.Command1.press();

    // The figures of the worked example, as the boxes show them.
    EXPECT_EQ(w.Text5.text(), "158.930");
    EXPECT_EQ(w.Text6.text(), "158.930");
    EXPECT_EQ(w.Text7.text(), "158.926");
    EXPECT_EQ(w.Text23.text(), "416.662");
    EXPECT_EQ(w.Text23.toolTip(), "索应力在合理计算范围");
    EXPECT_EQ(w.Text23.backColor(), ui::kWindowBackground);
    EXPECT_EQ(w.Text10.text(), "0.347");
    EXPECT_EQ(w.Text11.text(), "158.583");
    // The ratio is unstressed length over chord: 158.583 / 158.926 = 99.784 %. The chord itself is
    // the root of 125.385² + 97.653², and the unstressed length is 158.930 - 0.347.
    EXPECT_EQ(w.Text7.toolTip(), "无应力索长/斜边长(%)：99.784");
    // The order here differs from outputs(): Text22 comes before Text21, so the last three read as
    // length, unstressed length and elongation, 158.9302 - 0.3459 = 158.5843.
    const std::vector<std::string> elastic = {w.Text12.text(), w.Text13.text(), w.Text14.text(),
                                              w.Text15.text(), w.Text16.text(), w.Text17.text(),
                                              w.Text18.text(), w.Text19.text(), w.Text20.text(),
                                              w.Text22.text(), w.Text21.text()};
    EXPECT_EQ(elastic, (std::vector<std::string>{"2471.9147", "2495.9791", "0.7590", "2448.0180",
                                                 "2495.6664", "0.7988", "0.6233", "0.6233", "158.9302",
                                                 "158.5843", "0.3459"}));

    // Every box holds the core's text for the same data.
    molva::fenwarik::CableRunInput in;
    // The literals above pin the numbers; this comparison pins which core field goes to which box.
    // Text5 and Text6 show the same figure for this cable, so the literals alone could not tell
    // the two fields apart.
    in.cable = molva::fenwarik::defaultCableTexts();
    const auto core = molva::fenwarik::runCable(in);
    EXPECT_EQ(w.Text5.text(), *core.length);
    EXPECT_EQ(w.Text6.text(), *core.parabolicLength);
    EXPECT_EQ(w.Text7.text(), *core.chord);
    EXPECT_EQ(w.Text23.text(), *core.stress);
    EXPECT_EQ(w.Text10.text(), *core.elongation);
    EXPECT_EQ(w.Text11.text(), *core.unstressed);
    EXPECT_EQ(w.Text12.text(), *core.elastic.boxes.Na);
    EXPECT_EQ(w.Text21.text(), *core.elastic.boxes.dL);

    EXPECT_EQ(w.Label29.caption(), "");
    EXPECT_EQ(w.Text24.text(), "");  // no method 3: the result box stays empty
    EXPECT_EQ(w.Combo1.listCount(), 0);
    EXPECT_EQ(desk->pauses(), std::vector<int>{100});
    EXPECT_TRUE(desk->messages().empty());
}

TEST_F(DravimoTest, RunShowsItIsBusyWhileItPausesAndTakesNoSecondClick) {
    w.Check1.setValue(1);
    desk->expectMessage(kCoarseHitOutsideA);
    w.Command1.press();
    // The first run must have filled the list. Otherwise the empty list seen during the second
    // run's pause would prove nothing about clearing.
    ASSERT_EQ(w.Combo1.listCount(), 50);
    desk->expectMessage(kCoarseHitOutsideA);
    // The callback runs inside the pause of the next press, when the old display is gone and the
    // new results are not yet there. It is the one moment at which the busy state can be observed.
    desk->duringNextPause([&] {
        EXPECT_EQ(w.Label29.caption(), "计算中，请等待");
        EXPECT_EQ(w.Text24.text(), "");
        EXPECT_TRUE(w.picture().displayList().empty());
        EXPECT_EQ(w.Combo1.listCount(), 0);
        EXPECT_EQ(w.Text7.toolTip(), "");
        w.Command1.press();  // a second click while the first run waits is passed over
    });
    w.Command1.press();
    // Three presses but two pauses: the click made inside the callback started no run. It would
    // also have needed a third scripted search message.
    EXPECT_EQ(desk->pauses(), (std::vector<int>{100, 100}));
    EXPECT_EQ(w.Label29.caption(), "");
    EXPECT_EQ(w.Combo1.listCount(), 50);
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with".
    EXPECT_EQ(w.Text24.text().rfind("悬链线原点坐标x0=", 0), 0u);
}

TEST_F(DravimoTest, StressVerdictColoursTheStressBox) {
    // With the pull unchanged the stress goes inversely with the weight q: 82.425 / 0.1 = 824.250
    // and 82.425 / 0.01 = 8242.500. The acceptable case stands between the two red ones, so the
    // colour has to change both ways.
    struct Case {
        const char* q;
        const char* stress;
        ui::Rgb back;
        const char* tip;
    } cases[] = {{"1", "82.425", kRed, "索应力较小"}, {"0.1", "824.250", ui::kWindowBackground, "索应力在合理计算范围"},
                 {"0.01", "8242.500", kRed, "索应力较大"}};
    levelCable();
    w.Text8.setText("195");
    w.Text9.setText("50");
    for (const auto& c : cases) {
        w.Text4.setText(c.q);
        w.Command1.press();
        EXPECT_EQ(w.Text23.text(), c.stress) << c.q;
        EXPECT_EQ(w.Text23.backColor(), c.back) << c.q;
        EXPECT_EQ(w.Text23.toolTip(), c.tip) << c.q;
    }
    // The level cable skips the elastic stage: its boxes keep the "0" of the last change.
    EXPECT_EQ(w.Text12.text(), "0");
    // At the last weight, 0.01, the sag lengthens the 100 m span by only about 0.000004 m, which
    // three decimals do not show.
    EXPECT_EQ(w.Text5.text(), "100.000");
}

TEST_F(DravimoTest, OverflowEndsTheRunWithTheGeneralMessageAndNoResult) {
    // For a catenary these data give q * l1 / (2 * H) = 10 * 100000 / 2 = 500000 as the argument
    // of the hyperbolic functions, and a double overflows past about 710.
    w.Text1.setText("100000");
    w.Text3.setText("1");
    w.Text4.setText("10");
    desk->expectMessage(molva::fenwarik::kRunFaultText);
    w.Command1.press();
    // Typing the inputs has already set the boxes to "0". They must still be so after the fault,
    // with no partial result left in them.
    EXPECT_EQ(outputs(), allZero());
    EXPECT_EQ(w.Label29.caption(), "");
    EXPECT_TRUE(w.picture().displayList().empty());
    EXPECT_EQ(desk->messages().at(0).request.title, "提示");
    EXPECT_EQ(desk->messages().at(0).request.buttons, ui::Buttons::Ok);
}

TEST_F(DravimoTest, MethodThreeFillsTheResultBoxTheListAndTheCableDrawing) {
    w.Check1.setValue(1);
    desk->expectMessage(kCoarseHitOutsideA);
    w.Command1.press();

    molva::fenwarik::CableRunInput in;
    in.cable = molva::fenwarik::defaultCableTexts();
    in.method3 = true;
    const auto core = molva::fenwarik::runCable(in);
    EXPECT_EQ(w.Text24.text(), core.resultBox);
    EXPECT_EQ(w.Text24.text().rfind("悬链线原点坐标x0=-2792.8110(m)\r\n悬链线原点坐标y0=-5006.6646(m)", 0), 0u);
    EXPECT_EQ(w.Label29.caption(), "");
    EXPECT_EQ(w.Text12.text(), "2471.9147");  // the elastic stage runs after the drawing

    // Entry n holds the factor n + 1, so index 0 is the true sag and index 49 is fifty times the
    // sag.
    ASSERT_EQ(w.Combo1.listCount(), 50);
    EXPECT_EQ(w.Combo1.item(0), "1.0");
    EXPECT_EQ(w.Combo1.item(49), "50.0");
    EXPECT_EQ(w.Combo1.listIndex(), 0);

    // The frame: the height limits the scale, so B is 150 twips below the top and A 250
    // above the bottom.
    const auto fig = figures(w.picture());
    // Three sides of the triangle, two letters, then 100 cable segments. The cable therefore
    // starts at index 5, and the ASSERT guards the indexing below.
    ASSERT_EQ(fig.size(), 3u + 2u + 100u);
    // The height gives 1535 / 97.653 = 15.719 twips per metre, less than the 2615 / 125.385 =
    // 20.856 that the width would allow. The drawing is centred on x = 1507.5, so half the span,
    // 985.46 twips, lies on either side.
    const double s = 1535 / 97.653, xA = 1507.5 - s * 125.385 / 2, xB = 1507.5 + s * 125.385 / 2;
    EXPECT_NEAR(xA, 522.0, 0.05);
    EXPECT_NEAR(xB, 2493.0, 0.05);
    const double yA = 1685, yB = 150;
    // Drawing order is part of what is tested: chord A to B, then the horizontal side from A, then
    // the vertical side at B.
    const Figure chord = fig[0], horizontal = fig[1], vertical = fig[2];
    EXPECT_NEAR(chord.x1, xA, 1e-9);
    EXPECT_NEAR(chord.y1, yA, 1e-9);
    EXPECT_NEAR(chord.x2, xB, 1e-9);
    EXPECT_NEAR(chord.y2, yB, 1e-9);
    EXPECT_NEAR(horizontal.x2, xB, 1e-9);
    EXPECT_NEAR(horizontal.y2, yA, 1e-9);
    EXPECT_NEAR(vertical.y2, yB, 1e-9);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(fig[k].colour, ui::draw::sys::ButtonText);
        EXPECT_EQ(fig[k].width, 1);
    }
    EXPECT_EQ(fig[3].text, "A");
    EXPECT_NEAR(fig[3].x1, xA - 100, 1e-9);
    EXPECT_NEAR(fig[3].y1, yA - 120, 1e-9);
    EXPECT_EQ(fig[4].text, "B");
    EXPECT_NEAR(fig[4].x1, xB + 20, 1e-9);
    EXPECT_NEAR(fig[4].y1, yB - 20, 1e-9);

    // The cable: 100 segments from A through the table's points; point 50 is 62.6925 m from A
    // with a sag of 0.6271 m below the chord.
    for (std::size_t k = 5; k < fig.size(); ++k) {
        EXPECT_EQ(fig[k].colour, 16576u);
        EXPECT_EQ(fig[k].width, 2);
    }
    EXPECT_NEAR(fig[5].x1, xA, 1e-9);
    EXPECT_NEAR(fig[5].y1, yA, 1e-9);
    // Figure 5 + k is the segment that starts at point k. Point 50 is mid-span, so x is 1507.5;
    // the cable stands 48.8265 - 0.6271 = 48.1994 m above A, and y = 1685 - 757.64 = 927.36. y
    // grows downwards.
    EXPECT_NEAR(fig[5 + 50].x1, xA + s * 62.6925, 0.01);
    EXPECT_NEAR(fig[5 + 50].y1, yA - s * (97.653 * 62.6925 / 125.385 - 0.6271), 0.01);
    EXPECT_NEAR(fig.back().x2, xB, 0.01);
    // The table's last point still has a sag of 0.0050 m, about 0.08 twips at this scale. That
    // exceeds the tolerance of 0.01, so it has to be in the expected value.
    EXPECT_NEAR(fig.back().y2, yA - s * (97.653 - 0.0050), 0.01);
}

TEST_F(DravimoTest, MagnificationRedrawsTheSagsAndOneRestoresTheRunPicture) {
    w.Check1.setValue(1);
    desk->expectMessage(kCoarseHitOutsideA);
    w.Command1.press();
    // Kept as the reference for both checks: the frame must not move under magnification, and
    // factor 1.0 must give this picture again.
    const auto run = figures(w.picture());

    w.Combo1.setListIndex(49);  // 50.0
    const auto big = figures(w.picture());
    ASSERT_EQ(big.size(), run.size());
    const double s = 1535 / 97.653, xA = 1507.5 - s * 125.385 / 2, yA = 1685;
    EXPECT_NEAR(big[5 + 50].x1, xA + s * 62.6925, 0.01);
    // Only the sag is multiplied: 50 * 0.6271 = 31.355 m, so y becomes about 1410.4 while x stays.
    // The tolerance is wider because the sag is known to four decimals, and an error of 0.00005 m
    // times 50 is already 0.04 twips.
    EXPECT_NEAR(big[5 + 50].y1, yA - s * (97.653 * 62.6925 / 125.385 - 50 * 0.6271), 0.05);
    // The first five figures are the triangle and its letters, which do not depend on the factor.
    EXPECT_TRUE(sameFigures(std::vector<Figure>(big.begin(), big.begin() + 5),
                            std::vector<Figure>(run.begin(), run.begin() + 5)));

    w.Combo1.setListIndex(0);
    EXPECT_TRUE(sameFigures(figures(w.picture()), run));
}

TEST_F(DravimoTest, VertexBetweenAAndBStopsTheRunAfterTheDrawing) {
    levelCable();
    w.Text9.setText("10");
    w.Check1.setValue(1);
    // The messages come in the order of the search: first beyond A, without success, then between
    // A and B, where the vertex is found.
    desk->expectMessage("精度设置等原因，在a点之外100000m范围内没有找到最低点x0值");
    desk->expectMessage("在a/b之间找到最低点x0值");
    w.Command1.press();

    EXPECT_EQ(w.Label29.caption(), "出现y<0");
    EXPECT_EQ(w.vertexInsertedFlag(), 1);
    EXPECT_EQ(w.Text24.text().rfind("悬链线原点坐标x0=49.9510(m)", 0), 0u);
    // A row reads x, y, sag. With h1 = 0 the chord lies at y = 0, so the sag is simply -y. It is
    // close to the parabola's q * l² / (8 * H) = 10000 / 8000 = 1.25 m at mid-span.
    EXPECT_NE(w.Text24.text().find("\r\n49.9510    -1.2478    1.2478\r\n"), std::string::npos);
    EXPECT_EQ(w.Text12.text(), "0");

    // h1 = 0: the chord lies on the horizontal side, the vertical side has no length; 102 points
    // make 101 segments.
    const auto fig = figures(w.picture());
    ASSERT_EQ(fig.size(), 3u + 2u + 101u);
    // Without height the width sets the scale: 2615 twips for 100 m, or 26.15 per metre, from x =
    // 200 to x = 2815. The chord lies midway between the usual heights of B and A, (150 + 1685) /
    // 2 = 917.5.
    const double xA = 1507.5 - 26.15 * 50, xB = 1507.5 + 26.15 * 50, y = 917.5;
    EXPECT_NEAR(fig[0].x1, xA, 1e-9);
    EXPECT_NEAR(fig[0].y1, y, 1e-9);
    EXPECT_NEAR(fig[0].y2, y, 1e-9);
    EXPECT_NEAR(fig[2].x1, xB, 1e-9);
    EXPECT_NEAR(fig[2].x2, xB, 1e-9);
    EXPECT_NEAR(fig[2].y1, fig[2].y2, 1e-9);
    // The vertex, the table's point 50, lies 1.2478 m below the chord.
    EXPECT_NEAR(fig[5 + 50].x1, xA + 26.15 * 49.951, 0.01);
    // 26.15 * 1.2478 = 32.63 twips are added, not subtracted, because y grows downwards.
    EXPECT_NEAR(fig[5 + 50].y1, y + 26.15 * 1.2478, 0.01);
}

TEST_F(DravimoTest, FinePrecisionZeroIsPutBackAndTheSearchRepeated) {
    w.Command1.press();  // a ratio tip to be removed by the put-back
    w.Text25.setText("0");
    w.Check1.setValue(1);
    // The coarse search succeeds and reports first; the fine search then rejects its zero
    // precision, and the second message announces the put-back value.
    desk->expectMessage(kCoarseHitOutsideA);
    desk->expectMessage("精度设置不合理，不能找到最低点x0精确值，将精度设置为0.005进行查找");
    w.Command1.press();
    EXPECT_EQ(w.Text25.text(), "0.005");
    EXPECT_EQ(w.Text24.text().rfind("悬链线原点坐标x0=-2792.8110(m)", 0), 0u);
    EXPECT_EQ(w.Text7.toolTip(), "");  // the precision's change handling removed the ratio tip
    // A change of the precision empties the list, so a full list shows that it was filled after
    // the put-back.
    EXPECT_EQ(w.Combo1.listCount(), 50);
}

TEST_F(DravimoTest, CoarsePrecisionZeroEndsWithTheNotFoundText) {
    w.Text26.setText("0");
    w.Check1.setValue(1);
    // With a coarse precision of 0 both stages of the search fail, beyond A and between A and B,
    // and each reports its own message.
    desk->expectMessage("精度设置等原因，在a点之外100000m范围内没有找到最低点x0值");
    desk->expectMessage("精度设置等原因，在a/b之间没有找到最低点x0值");
    w.Command1.press();
    EXPECT_EQ(w.Text24.text(),
              "悬链线原点坐标未找到\r\n1.张拉力太大,矢度太小\r\n2.张拉力太小,矢度太大\r\n"
              "3.水平距,竖向距等参数超出范围\r\n4.精度设置太小或太大\r\nEnd");
    EXPECT_EQ(figures(w.picture()).size(), 5u);  // the frame alone
    // No vertex means no sag table, so there is nothing to magnify and no cable segment to draw.
    EXPECT_EQ(w.Combo1.listCount(), 0);
    EXPECT_EQ(w.Text12.text(), "2471.9147");  // the elastic stage still runs
}

// ---- changes of the inputs --------------------------------------------------------------------

TEST_F(DravimoTest, RefusedInputGetsTheMessageAndItsPutBackValue) {
    // Each box has its own put-back value, shown with three decimals whatever was typed. Zero is
    // refused in Text1, Text3 and Text4, while Text2 refuses only the negative value here; its
    // zero has a test of its own.
    struct Case {
        ui::TextBox dravimo::*box;
        const char* typed;
        const char* putBack;
    } cases[] = {{&dravimo::Text1, "", "100.000"},  {&dravimo::Text1, "0", "100.000"},
                 {&dravimo::Text2, "-1", "0.000"},  {&dravimo::Text3, "abc", "100.000"},
                 {&dravimo::Text3, "0", "100.000"}, {&dravimo::Text4, "0", "0.100"},
                 {&dravimo::Text8, "-5", "195.000"}, {&dravimo::Text9, "1,5", "10.000"}};
    for (const auto& c : cases) {
        // Every round needs real results on show, or the check that a refusal clears them would
        // pass on boxes that were "0" anyway.
        w.Command1.press();
        ASSERT_EQ(w.Text5.text(), "158.930");
        ui::TextBox& box = w.*c.box;
        // A copy, because the put-back replaces the text. Typing it again at the end of the round
        // gives the next run the default cable, without which the 158.930 above would fail.
        const std::string before = box.text();
        desk->expectMessage(kRefused);
        box.setText(c.typed);
        EXPECT_EQ(box.text(), c.putBack) << c.typed;
        EXPECT_EQ(outputs(), allZero()) << c.typed;
        EXPECT_EQ(w.Text23.backColor(), ui::kWindowBackground);
        EXPECT_EQ(w.Text23.toolTip(), "");
        box.setText(before);
    }
    // One message for each case: neither the put-back nor the retyped old value raises another.
    EXPECT_EQ(desk->messages().size(), std::size(cases));
    EXPECT_EQ(desk->messages().at(0).request.title, "提示");
}

TEST_F(DravimoTest, ZeroVerticalDistanceIsAccepted) {
    w.Command1.press();
    w.Text2.setText("0");
    EXPECT_EQ(w.Text2.text(), "0");
    EXPECT_EQ(outputs(), allZero());
    EXPECT_TRUE(desk->messages().empty());
}

TEST_F(DravimoTest, LonePointInTheWeightBoxEndsWithOneMessageAndTheCaretAtTheEnd) {
    desk->expectMessage(kRefused);
    w.Text4.setText(".");
    EXPECT_EQ(w.Text4.text(), "0.100");
    // The caret stands behind the five characters of "0.100". The put-back is itself a change of
    // the text, and the single message shows that it is not refused in turn.
    EXPECT_EQ(w.Text4.selStart(), 5);
    EXPECT_EQ(desk->messages().size(), 1u);
}

TEST_F(DravimoTest, PrecisionChangeClearsOnlyTheDisplay) {
    // The precision boxes react differently from the data boxes: a text that is no number is
    // replaced without a message, and a negative number is left as typed.
    w.Text26.setText("abc");
    EXPECT_EQ(w.Text26.text(), "0.05");
    w.Text26.setText("-1");
    EXPECT_EQ(w.Text26.text(), "-1");
    // The replacement value for "abc" is 0.05, not the start value, so 0.5 is typed again to let
    // the run below search with the default precision.
    w.Text26.setText("0.5");

    w.Check1.setValue(1);
    desk->expectMessage(kCoarseHitOutsideA);
    w.Command1.press();
    const auto before = outputs();
    w.Text25.setText("0.004");
    EXPECT_EQ(w.Text24.text(), "");
    EXPECT_TRUE(w.picture().displayList().empty());
    EXPECT_EQ(w.Combo1.listCount(), 0);
    EXPECT_EQ(w.Text7.toolTip(), "");
    // The precision affects only the search of method 3, so the figures in the boxes remain valid.
    // A change of the cable data, by contrast, sets them to "0".
    EXPECT_EQ(outputs(), before);
    EXPECT_EQ(w.Text23.toolTip(), "索应力在合理计算范围");
    // The one message is the search's own; changing the precision stayed silent throughout.
    EXPECT_TRUE(desk->messages().size() == 1u);
}

TEST_F(DravimoTest, CheckBoxClickClearsTheDisplayAndKeepsTheResults) {
    w.Check1.setValue(1);
    desk->expectMessage(kCoarseHitOutsideA);
    w.Command1.press();
    const auto before = outputs();
    w.Check1.setValue(0);
    EXPECT_EQ(w.Text24.text(), "");
    EXPECT_TRUE(w.picture().displayList().empty());
    EXPECT_EQ(w.Combo1.listCount(), 0);
    EXPECT_EQ(w.Text7.toolTip(), "");
    EXPECT_EQ(outputs(), before);
    // The flag describes the last run, not what is on the screen, so it can be set while the
    // result box and the drawing are empty.
    EXPECT_TRUE(w.sagResultFlag());  // kept until the next run
}

// ---- buttons ------------------------------------------------------------------------------------

TEST_F(DravimoTest, ExitEndsTheProgram) {
    // The scripted desktop ends the program by throwing, so control comes back to the test and the
    // process lives on.
    EXPECT_THROW(w.Command2.press(), ui::ProgramEnded);
    EXPECT_TRUE(desk->ended());
}

TEST_F(DravimoTest, ClosingTheWindowEndsTheProgram) {
    EXPECT_THROW(w.closeBox(), ui::ProgramEnded);
    EXPECT_TRUE(desk->ended());
}

TEST_F(DravimoTest, PointLoadWindowOpensModallyWithTheCableDataAsTyped) {
    w.Text1.setText("200.5");
    w.Text9.setText("12");
    // The checks sit inside the callback. If the window never opened they would not run at all,
    // and this flag makes that case fail.
    bool seen = false;
    // The callback plays the user while the modal window is open, and its last press closes the
    // window so that the press of Command3 below can return.
    desk->expectModal<viririr>([&](viririr& p) {
        seen = true;
        // The raw text is handed over: "200.5", not the three-decimal form "200.500" that a
        // put-back would show.
        EXPECT_EQ(p.cableTexts().l1, "200.5");
        EXPECT_EQ(p.cableTexts().h1, "97.653");
        EXPECT_EQ(p.cableTexts().H, "1950.221");
        EXPECT_EQ(p.cableTexts().q, "0.489");
        EXPECT_EQ(p.cableTexts().E, "195");
        EXPECT_EQ(p.cableTexts().A, "12");
        p.Text1.setText("99");  // edits of the point-load window stay there
        p.Command3.press();
    });
    w.Command3.press();
    EXPECT_TRUE(seen);
    EXPECT_EQ(desk->modalShows(), std::vector<std::string>{"viririr"});
    EXPECT_EQ(w.Text1.text(), "200.5");
}

// ---- the cable report -----------------------------------------------------------------------------

class DravimoReportTest : public DravimoTest {
protected:
    // Scripts the answer of the save dialog before pressing the button, since the dialog opens and
    // is answered within that press. The 2 is the chosen filter entry, DOC, and stays so even for
    // a name ending in .txt.
    fs::path save(const std::string& name) {
        const fs::path path = folder.path() / name;
        desk->expectSaveFile(path.string(), 2);
        w.Command4.press();
        return path;
    }
};

TEST_F(DravimoReportTest, SavedRightAfterStartUp) {
    const fs::path path = save("start.doc");
    // The golden file is plain text although the report is named .doc: the extension does not
    // alter the content.
    expectGolden(path, "cable_report_startup.txt");

    ASSERT_EQ(desk->dialogs().size(), 1u);
    const auto& request = desk->dialogs()[0].request;
    EXPECT_EQ(desk->dialogs()[0].kind, ui::ScriptedDesktop::DialogKind::Save);
    EXPECT_EQ(request.filter, "TXT Files(*.txt)|*.txt|DOC Files(*.doc)|*.doc");
    EXPECT_EQ(request.filterIndex, 2);
    EXPECT_EQ(request.fileName, "");
    EXPECT_EQ(request.title, "");
    // The program folder is current from now on; the report is opened after a pause.
    EXPECT_EQ(fs::current_path(), folder.bin());
    EXPECT_EQ(desk->openedDocuments(), std::vector<fs::path>{path});
    EXPECT_EQ(desk->pauses(), std::vector<int>{100});
}

TEST_F(DravimoReportTest, SavedAfterARunWithoutMethodThree) {
    w.Command1.press();
    expectGolden(save("run.txt"), "cable_report_run.txt");
}

TEST_F(DravimoReportTest, SavedAfterARunWithMethodThreeEndsWithTheResultBox) {
    w.Check1.setValue(1);
    desk->expectMessage(kCoarseHitOutsideA);
    w.Command1.press();
    expectGolden(save("method3.doc"), "cable_report_method3.txt");
}

TEST_F(DravimoReportTest, MethodThreeTickedAfterTheRunWritesNoEndOfItsOwn) {
    w.Command1.press();
    // The tick comes after the run, so the box is checked while the run behind the report had no
    // method 3 result. The report then stops after the heading of that section.
    w.Check1.setValue(1);
    const std::string bytes = readBytes(save("ticked.txt"));
    // Six characters of two bytes each, then two line ends, 16 bytes in all. The report is not
    // UTF-8, where the same heading would take 18 bytes.
    const std::string tail = "\xcb\xf7\xc7\xfa\xcf\xdf\xcc\xd8\xd5\xf7\xd6\xb5\r\n\r\n";  // 索曲线特征值
    // Guards the unsigned subtraction below, which would wrap round for a shorter file.
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
}

TEST_F(DravimoReportTest, OpensInTheEditorBesideTheProgram) {
    // An empty file is enough, as the desktop only records the start. The temporary stream closes
    // at the end of the statement, so the file exists before the save.
    std::ofstream(folder.bin() / "WORDPAD.EXE") << "";
    const fs::path path = save("with space.doc");
    ASSERT_EQ(desk->starts().size(), 1u);
    EXPECT_EQ(desk->starts()[0].program, folder.bin() / "WORDPAD.EXE");
    // The path contains a space and must arrive as one argument, not split in two.
    EXPECT_EQ(desk->starts()[0].arguments, std::vector<std::string>{path.string()});
    EXPECT_TRUE(desk->openedDocuments().empty());
}

TEST_F(DravimoReportTest, CancelTouchesNothing) {
    // An empty optional stands for a cancelled dialog.
    desk->expectSaveFile(std::nullopt, 2);
    w.Command4.press();
    // A save switches to the program folder; a cancelled one must leave the current folder where
    // it was.
    EXPECT_EQ(fs::current_path(), folder.path());
    EXPECT_TRUE(desk->openedDocuments().empty());
    EXPECT_TRUE(desk->pauses().empty());
}

TEST_F(DravimoReportTest, ExistingFileIsOverwrittenOnlyAfterYes) {
    const fs::path path = folder.path() / "old.doc";
    std::ofstream(path) << "old";
    // The old file is made read-only so that the effect of the overwrite question on its
    // attributes can be seen.
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::remove);

    desk->expectSaveFile(path.string(), 2);
    desk->expectMessage("文件 " + path.string() + " 已经存在，是否覆盖?", ui::Answer::No);
    w.Command4.press();
    EXPECT_EQ(readBytes(path), "old");
    EXPECT_TRUE(desk->openedDocuments().empty());
    EXPECT_EQ(desk->messages().at(0).request.buttons, ui::Buttons::YesNo);
    // No keeps the file but not its read-only state, and the program folder is current.
    EXPECT_NE(fs::status(path).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(fs::current_path(), folder.bin());

    desk->expectSaveFile(path.string(), 2);
    desk->expectMessage("文件 " + path.string() + " 已经存在，是否覆盖?", ui::Answer::Yes);
    w.Command4.press();
    expectGolden(path, "cable_report_startup.txt");
    // A single entry for two presses: the declined save opened nothing.
    EXPECT_EQ(desk->openedDocuments(), std::vector<fs::path>{path});
}

TEST_F(DravimoReportTest, FileThatCannotBeWrittenIsSaidAndNotOpened) {
    const fs::path path = folder.path() / "no such folder" / "r.doc";
    desk->expectSaveFile(path.string(), 2);
    // The reason in the text is the missing folder. The save does not create it, and the existence
    // check below confirms that nothing was written.
    desk->expectMessage(ui::saveFailedText(path, "文件夹不存在。"));
    w.Command4.press();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(desk->openedDocuments().empty());
}

}  // namespace
