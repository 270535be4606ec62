// The profile plot on the main window: what "绘制图形" draws for a two-tendon table (the display
// list), the segment marks, hiding them, the zoom and the two pan bars.
#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "platform/ui/scripted_desktop.h"
#include "tests/quenit/tendon_table/quenit_fixture.h"

using namespace quenit_test;
namespace draw = molva::ui::draw;

namespace {

// Tendon 1: an arc of R 20 from (0, 1) to (10, 1), then straight to (20, 2); tendon 2: level
// at Y 0 from 0 to 20 m.
void fillTwoTendons(quenit& w) {
    const std::pair<int, const char*> one[] = {{1, "1"}, {2, "2"}, {3, "0"},  {4, "1"}, {5, "10"},
                                               {6, "1"}, {7, "20"}, {8, "20"}, {9, "2"}, {10, "0"}};
    for (auto [c, v] : one) w.row(1)[c].setText(v);
    const std::pair<int, const char*> two[] = {{1, "1"}, {2, "1"}, {3, "0"}, {4, "0"}, {5, "20"}, {6, "0"}};
    for (auto [c, v] : two) w.row(2)[c].setText(v);
}

// GCC 12 takes the empty value returned when no primitive is found for one read before it is
// made (a known false positive of -Wmaybe-uninitialized at -O3): silenced for this function alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
template <class T>
const T& at(const draw::DisplayList& list, std::size_t i) {
    EXPECT_LT(i, list.size());
    const T* p = std::get_if<T>(&list.at(i));
    EXPECT_NE(p, nullptr) << "primitive " << i;
    static const T none{};
    return p ? *p : none;
}
#pragma GCC diagnostic pop

class ProfilePlotTest : public QuenitTest {
protected:
    quenit& drawn() {
        quenit& w = open();
        fillTwoTendons(w);
        // A picture of 9000 x 2250 twips: s = 20 m / 8000 twips, x0 = 500, y0 = 620 + 165.
        w.Picture2.setBounds(0, 0, 9000, 2250);
        w.Command8.press();
        return w;
    }
};

}  // namespace

TEST_F(ProfilePlotTest, TwoTendonsAreDrawnInTheirColours) {
    quenit& w = drawn();
    EXPECT_EQ(w.Text16.text(), "0.000");
    EXPECT_EQ(w.Text17.text(), "20.000");
    EXPECT_EQ(w.Text18.text(), "0.000");
    EXPECT_EQ(w.Text19.text(), "2.000");
    EXPECT_TRUE(w.Command12.enabled());

    const draw::DisplayList& list = w.Picture2.displayList();
    ASSERT_EQ(list.size(), 3u);
    const auto& arc = at<draw::CircleRec>(list, 0);
    EXPECT_DOUBLE_EQ(arc.x, 2500);
    EXPECT_NEAR(arc.y, 785 + (1 + std::sqrt(375.0)) / 0.0025, 1e-6);
    EXPECT_NEAR(arc.radius, 8000, 1e-6);
    ASSERT_TRUE(arc.start && arc.end);
    EXPECT_NEAR(*arc.start, 1.318116, 1e-6);
    EXPECT_NEAR(*arc.end, 1.823476, 1e-6);
    EXPECT_EQ(arc.pen.colour, 0x8080FFu);
    EXPECT_EQ(arc.pen.width, 2);

    const auto& rise = at<draw::LineRec>(list, 1);
    EXPECT_EQ(std::make_tuple(rise.x1, rise.y1, rise.x2, rise.y2), std::make_tuple(4500.0, 1185.0, 8500.0, 1585.0));
    EXPECT_EQ(rise.pen.colour, 0x8080FFu);
    const auto& level = at<draw::LineRec>(list, 2);
    EXPECT_EQ(std::make_tuple(level.x1, level.y1, level.x2, level.y2), std::make_tuple(500.0, 785.0, 8500.0, 785.0));
    EXPECT_EQ(level.pen.colour, 0x0000FFu);
    EXPECT_EQ(level.pen.width, 2);
    EXPECT_EQ(w.Picture2.drawWidth(), 1);
    EXPECT_TRUE(desk->messages().empty());
}

TEST_F(ProfilePlotTest, FailedCheckMarksCellsAndKeepsTheGateClosed) {
    quenit& w = open();
    fillTwoTendons(w);
    w.row(2)[5].setText("-1");  // X(1) of tendon 2 before its start
    desk->expectMessage("第 6或7 列或其他数据格式错误!");
    w.Command8.press();
    EXPECT_EQ(w.row(2)[5].backColor(), molva::quenit::kErrorColor);
    EXPECT_EQ(w.row(2)[6].backColor(), molva::quenit::kErrorColor);
    EXPECT_FALSE(w.Command12.enabled());
    EXPECT_FALSE(w.plotValid());
    EXPECT_TRUE(w.Picture2.displayList().empty());
    EXPECT_EQ(w.Text17.text(), "0.000");  // extents not written
}

TEST_F(ProfilePlotTest, SegmentMarksAndHidingThem) {
    quenit& w = drawn();
    w.Command9.press();
    const draw::DisplayList& list = w.Picture2.displayList();
    // One line and two numbers for each segment start from 0 to 20 m: 41 marks.
    ASSERT_EQ(list.size(), 3u + 41 * 3);
    const auto& first = at<draw::LineRec>(list, 3);
    EXPECT_EQ(std::make_tuple(first.x1, first.y1, first.x2, first.y2), std::make_tuple(500.0, 665.0, 500.0, 1705.0));
    EXPECT_EQ(first.pen.colour, 0u);
    EXPECT_EQ(first.pen.width, 1);
    const auto& above = at<draw::TextRec>(list, 4);
    EXPECT_EQ(above.text, " 1");
    EXPECT_EQ(std::make_pair(above.x, above.y), std::make_pair(460.0, 485.0));
    const auto& below = at<draw::TextRec>(list, 5);
    EXPECT_EQ(std::make_pair(below.x, below.y), std::make_pair(460.0, 1705.0));
    const auto& last = at<draw::LineRec>(list, 3 + 40 * 3);
    EXPECT_EQ(last.x1, 8500.0);
    EXPECT_EQ(at<draw::TextRec>(list, 3 + 40 * 3 + 1).text, " 41");

    w.Command10.press();
    EXPECT_EQ(w.Picture2.displayList().size(), 3u);
}

TEST_F(ProfilePlotTest, MarksStartAtXMinAndStopAtABadLength) {
    quenit& w = open();
    fillTwoTendons(w);
    w.row(2)[3].setText("2");  // tendon 2 starts at X 2
    w.row(1)[3].setText("2");
    w.row(1)[4].setText("0");
    w.Picture2.setBounds(0, 0, 9000, 2250);
    w.Command8.press();
    ASSERT_EQ(w.Text16.text(), "2.000");
    w.Command9.press();
    const draw::DisplayList& list = w.Picture2.displayList();
    const std::size_t drawn = list.size();
    // Segments 1 to 4 begin before X 2: the first mark is number 5.
    const auto* text = std::get_if<draw::TextRec>(&list.at(drawn - 37 * 3 + 1));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, " 5");

    // A length that is no number stops the marks there.
    desk->expectMessage("数据格式错误!");
    w.Text83[10].setText("a");
    desk->expectMessage("第 11 段分段长度数据格式错误!");  // the draw command refuses it first
    w.Command8.press();
    desk->expectMessage("第 11 列或其他数据格式错误!");
    w.Command9.press();
    EXPECT_EQ(w.Text83[10].backColor(), molva::quenit::kErrorColor);
}

TEST_F(ProfilePlotTest, MarksAndDrawingRefuseAFlatTable) {
    quenit& w = open();
    const std::pair<int, const char*> flat[] = {{1, "1"}, {2, "1"}, {3, "0"}, {4, "0"}, {5, "10"}, {6, "0"}};
    for (auto [c, v] : flat) w.row(1)[c].setText(v);
    desk->expectMessage("没有定义可计算的预应力钢筋或数据格式错误或显示区域<1120pix!");
    w.Command8.press();
    EXPECT_TRUE(w.Command12.enabled());  // the checks passed
    EXPECT_EQ(w.Text17.text(), "10.000");
    desk->expectMessage("请先点击 绘制图形 或数据错误或显示区域<1120pix!");
    w.Command9.press();
    EXPECT_TRUE(w.Picture2.displayList().empty());
}

TEST_F(ProfilePlotTest, ZoomAndPan) {
    quenit& w = open();
    fillTwoTendons(w);
    w.Command8.press();
    const double frameWidth = w.Picture1Host.width();
    const double frameHeight = w.Picture1Host.height();

    w.Combo4.setText("2.0");
    const auto b = w.Picture2.bounds();
    EXPECT_EQ(b.width, quantised(2 * frameWidth));
    EXPECT_EQ(b.height, quantised(2 * frameHeight));
    EXPECT_NEAR(b.left, -frameWidth / 2, 15);
    EXPECT_NEAR(b.top, -frameHeight / 2, 15);
    EXPECT_EQ(w.HScroll3.value(), 50);
    // Redrawn with the marks.
    EXPECT_GT(w.Picture2.displayList().size(), 3u);

    w.VScroll2.setValue(0);
    EXPECT_EQ(w.Picture2.bounds().top, 0);
    w.VScroll2.setValue(100);
    EXPECT_NEAR(w.Picture2.bounds().top, frameHeight - b.height, 15);
    w.HScroll3.setValue(0);
    EXPECT_EQ(w.Picture2.bounds().left, 0);

    w.Combo4.setText("5.0");
    EXPECT_EQ(w.HScroll3.largeChange(),
              static_cast<int>(std::nearbyint(frameWidth / (w.Picture2.bounds().width - frameWidth + 1) * 100)));

    // Half the frame: the bars keep their values and slide the picture inside the frame.
    w.Combo4.setText("0.5");
    w.HScroll3.setValue(100);
    EXPECT_NEAR(w.Picture2.bounds().left, frameWidth - w.Picture2.bounds().width, 15);

    // After a resize the zoom does nothing until the next drawing.
    w.setClientSize(15000, 8505);
    const auto fitted = w.Picture2.bounds();
    w.Combo4.setText("3.0");
    EXPECT_EQ(w.Picture2.bounds().width, fitted.width);
    EXPECT_TRUE(w.Picture2.displayList().empty());
    EXPECT_TRUE(desk->messages().empty());
}
