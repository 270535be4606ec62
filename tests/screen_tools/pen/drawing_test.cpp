// The drawing window: snapshot, layered full-screen window, the six tools on pointer events,
// the XOR previews and the hover rule that brings the palette up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <cmath>

#include "pen_support.h"
#include "platform/ui/surface/picture_box.h"
#include "screen_tools/pen/pen_geometry.h"

namespace molva::screen_pen::test {
namespace {

using ui::draw::BoxRec;
using ui::draw::CircleRec;
using ui::draw::DrawMode;
using ui::draw::FillStyle;
using ui::draw::LineRec;
using ui::draw::PictureRec;

constexpr ui::draw::OleColour kRed = ui::draw::rgb(255, 0, 0);
// The XOR previews use this pen so that they look red on white: FFFFFF xor 00FFFF gives FF0000.
constexpr ui::draw::OleColour kCyan = ui::draw::rgb(0, 255, 255);  // red inverted
constexpr ui::draw::OleColour kWhite = ui::draw::rgb(255, 255, 255);

// The end points are compared in the order they were drawn, so a line recorded from the other end
// fails even though it would look the same.
void expectLine(const LineRec& r, double x1, double y1, double x2, double y2, ui::draw::OleColour colour,
                int width, DrawMode mode) {
    EXPECT_DOUBLE_EQ(r.x1, x1);
    EXPECT_DOUBLE_EQ(r.y1, y1);
    EXPECT_DOUBLE_EQ(r.x2, x2);
    EXPECT_DOUBLE_EQ(r.y2, y2);
    EXPECT_EQ(r.pen.colour, colour);
    EXPECT_EQ(r.pen.width, width);
    EXPECT_EQ(r.pen.mode, mode);
}

TEST_F(PenTest, SnapshotIsStretchedOverTheWholeLayeredFullScreenWindow) {
    capture.image = patternedDesktop(512, 384);  // a desktop of half the resolution
    start();
    EXPECT_EQ(capture.calls, 1);
    transcreen& d = drawing();
    EXPECT_EQ(d.left(), 0);
    EXPECT_EQ(d.top(), 0);
    // Window measures and pointer positions are in twips, 15 to a pixel here: 1024 x 15 = 15360
    // and 768 x 15 = 11520. The picture's width and height and the record's destination are in
    // pixels.
    EXPECT_EQ(d.width(), 15360);
    EXPECT_EQ(d.height(), 11520);
    EXPECT_EQ(d.picture().width(), 1024);
    EXPECT_EQ(d.picture().height(), 768);

    const auto& shot = std::get<PictureRec>(list()[0]);
    EXPECT_EQ(shot.image.size(), QSize(512, 384));
    EXPECT_EQ(shot.dest.x0, 0);
    EXPECT_EQ(shot.dest.y0, 0);
    EXPECT_EQ(shot.dest.x1, 1024);
    EXPECT_EQ(shot.dest.y1, 768);
    // Screen pixel (201, 101) shows desktop pixel (100, 50).
    EXPECT_EQ(d.picture().Point(201 * 15, 101 * 15), ui::draw::rgb(100, 50, 90));

    EXPECT_NEAR(d.window()->windowOpacity(), 150 / 255.0, 1e-9);
    EXPECT_TRUE(d.window()->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(d.window()->windowFlags() & Qt::WindowType_Mask, Qt::Tool) << "not in the task bar";
    EXPECT_EQ(d.picture().cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(d.picture().backColor(), kWhite);
}

TEST_F(PenTest, WithoutAnImageTheWindowKeepsItsWhiteBackground) {
    capture.image = QImage();
    start();
    EXPECT_EQ(capture.calls, 1);
    EXPECT_TRUE(list().empty());
    EXPECT_EQ(drawing().picture().Point(1500, 1500), kWhite);
    // The tools work all the same.
    chooseTool(kLine);
    // Pressed and released with no move between, so no preview is involved. The point read back,
    // 2250, is halfway along the line.
    drawing().MouseDown(1, 0, 1500, 1500);
    drawing().MouseUp(1, 0, 3000, 1500);
    EXPECT_EQ(drawing().picture().Point(2250, 1500), kRed);
}

TEST_F(PenTest, FreehandPaintsSegmentsFromTheLastPointAndNothingOnRelease) {
    start();
    transcreen& d = drawing();
    d.MouseDown(1, 0, 1500, 1500);
    d.MouseMove(1, 0, 1800, 1650);
    // Width and colour change in the middle of the drag. Each segment takes the pen as it is when
    // the move arrives, so the first stays red and 3 wide and the second is blue and 12 wide.
    palette->Combo1.setText("12");
    // Queues the answer for the colour dialog that the click on the next line opens.
    desk->expectColor(ui::rgb(0, 0, 255));
    palette->Picture1_Click();
    d.MouseMove(1, 0, 2100, 1500);
    d.MouseUp(1, 0, 2100, 1500);

    const auto lines = recordsOf<LineRec>(strokes());
    // Two records of any kind for two moves: the release added nothing.
    ASSERT_EQ(strokes().size(), 2u);
    ASSERT_EQ(lines.size(), 2u);
    // A segment runs from the new point back to the last one, so the move's position comes first.
    expectLine(lines[0], 1800, 1650, 1500, 1500, kRed, 3, DrawMode::Copy);
    expectLine(lines[1], 2100, 1500, 1800, 1650, ui::draw::rgb(0, 0, 255), 12, DrawMode::Copy);
    EXPECT_EQ(d.x1, 2100);
    EXPECT_EQ(d.y1, 1500);
}

TEST_F(PenTest, PressPointIsRoundedToWholeTwipsHalvesToEven) {
    start();
    // One half alone would not settle the rule: 1012.5 going to 1012 rules out rounding halves up,
    // and 1013.5 going to 1014 rules out cutting the fraction off.
    drawing().MouseDown(2, 0, 1012.5f, 1013.5f);
    EXPECT_EQ(drawing().x0, 1012);
    EXPECT_EQ(drawing().y0, 1014);
    EXPECT_EQ(drawing().x1, 1012);
    EXPECT_EQ(drawing().y1, 1014);
    EXPECT_TRUE(strokes().empty()) << "a press draws nothing";
}

TEST_F(PenTest, LinePreviewsInXorAndIsDrawnInCopyOnRelease) {
    start();
    chooseTool(kLine);
    transcreen& d = drawing();
    d.MouseDown(1, 0, 1500, 1500);
    d.MouseMove(1, 0, 2400, 1800);
    d.MouseMove(1, 0, 3000, 2100);
    d.MouseUp(1, 0, 3000, 2100);

    const auto lines = recordsOf<LineRec>(strokes());
    // Each move makes two records, the old preview drawn again to cancel it and then the new one;
    // the release adds a single Copy line. The release does not cancel the last preview, because
    // the final line covers the same pixels when it ends at the same point.
    ASSERT_EQ(lines.size(), 5u);
    expectLine(lines[0], 1500, 1500, 1500, 1500, kCyan, 3, DrawMode::Xor);  // the never-drawn preview
    expectLine(lines[1], 1500, 1500, 2400, 1800, kCyan, 3, DrawMode::Xor);
    expectLine(lines[2], 1500, 1500, 2400, 1800, kCyan, 3, DrawMode::Xor);  // taken away again
    expectLine(lines[3], 1500, 1500, 3000, 2100, kCyan, 3, DrawMode::Xor);
    expectLine(lines[4], 1500, 1500, 3000, 2100, kRed, 3, DrawMode::Copy);
    EXPECT_EQ(d.picture().drawMode(), DrawMode::Copy);
}

// Draws the final figure of a drag from (1500, 1500) to (x, y) with pen width 3 in red on a
// copy of the snapshot: what the screen must show after the release.
QImage expectedAfterRelease(const QImage& desktop, int tool, float x, float y) {
    // The reference draws the finished figure straight onto a box of its own, with no previews, so
    // any pixel a preview leaves behind shows up as a difference.
    ui::PictureBox ref;
    ref.setBounds(0, 0, 1024 * 15.0, 768 * 15.0);
    ref.setBackColor(kWhite);
    ref.PaintPicture(desktop, 0, 0, 1024 * 15.0, 768 * 15.0);
    ref.setDrawWidth(3);
    ref.setForeColor(kRed);
    switch (tool) {
    case kLine: ref.Line(1500, 1500, x, y); break;
    case kSingleArrow:
    case kDoubleArrow:
        ref.Line(1500, 1500, x, y);
        // Each piece of a head is a line that ends at the arrow's tip; the double arrow adds a
        // second head at the press point.
        for (const auto& b : arrowHead(1500, 1500, x, y, HeadAt::Release)) ref.Line(b.from.x, b.from.y, b.to.x, b.to.y);
        if (tool == kDoubleArrow)
            for (const auto& b : arrowHead(1500, 1500, x, y, HeadAt::Press)) ref.Line(b.from.x, b.from.y, b.to.x, b.to.y);
        break;
    case kRectangle: ref.Box(1500, 1500, x, y); break;
    case kEllipse: {
        const auto e = ellipseFor(1500, 1500, x, y);
        ref.Circle(1500, 1500, e.radius, {.aspect = e.aspect});
        // The fill is set only after the ellipse is drawn, which must stay transparent. The dot's
        // radius is next to nothing, so the mark it leaves gets its size from the pen width.
        ref.setFillStyle(FillStyle::Solid);
        ref.setFillColor(kWhite);
        ref.Circle(1500, 1500, 0.00001, {.colour = kWhite});
        break;
    }
    }
    return ref.renderImage();
}

TEST_F(PenTest, RubberBandLeavesNothingBehindWhenReleasedAtTheLastMove) {
    // Freehand is left out because it paints for good on every move and has no preview to take
    // away.
    for (int tool : {kLine, kSingleArrow, kDoubleArrow, kRectangle, kEllipse}) {
        SCOPED_TRACE(tool);
        start();
        chooseTool(tool);
        transcreen& d = drawing();
        d.MouseDown(1, 0, 1500, 1500);
        for (float step = 1; step <= 6; ++step) d.MouseMove(1, 0, 1500 + 300 * step, 1500 + 135 * step);
        // The last move has to be at the release point: only then does the final figure cover the
        // preview that is still on the screen.
        d.MouseMove(1, 0, 3600, 2700);
        d.MouseUp(1, 0, 3600, 2700);
        const QImage shown = d.picture().renderImage();
        const QImage expected = expectedAfterRelease(capture.image, tool, 3600, 2700);
        EXPECT_EQ(shown, expected);
        // The windows of this round are gone before the next start(), so no tool, pen or stroke
        // carries over.
        palette.reset();
        ui::reapUnloadedForms();
    }
}

TEST_F(PenTest, PreviewsTakeTheOldOneAwayWhileTheDragGoesOn) {
    start();
    chooseTool(kRectangle);
    transcreen& d = drawing();
    d.MouseDown(1, 0, 1500, 1500);
    d.MouseMove(1, 0, 4500, 4500);
    d.MouseMove(1, 0, 2400, 2400);
    // Only the latest preview shows: the first one's far corner is the desktop again.
    EXPECT_EQ(d.picture().Point(4500, 4500), ui::draw::rgb(300 % 256, 300 % 256, 90));
    // At 15 twips to a pixel the first box reached from pixel 100 to 300 and the second reaches
    // from 100 to 160. So (300, 200) lay on the first one's right edge, and (160, 130) lies on the
    // second one's right edge but inside the first. The mask drops the alpha byte.
    const QImage im = d.picture().renderImage();
    EXPECT_EQ(im.pixel(300, 200) & 0xFFFFFF, capture.image.pixel(300, 200) & 0xFFFFFF) << "first preview's edge";
    // XOR with cyan flips green and blue and leaves red as the desktop has it.
    EXPECT_EQ(im.pixel(160, 130) & 0xFFFFFF, (capture.image.pixel(160, 130) ^ 0x00FFFF) & 0xFFFFFF)
        << "the current preview's edge is marked";
}

TEST_F(PenTest, ReleaseAwayFromTheLastMoveLeavesThatPreviewBeside) {
    start();
    chooseTool(kLine);
    transcreen& d = drawing();
    d.MouseDown(1, 0, 1500, 1500);
    d.MouseMove(1, 0, 3000, 3000);
    // The preview ran down the diagonal to (3000, 3000), but the final line is level at y = 1500,
    // so it cannot cover it.
    d.MouseUp(1, 0, 4500, 1500);
    EXPECT_NE(d.picture().renderImage(), expectedAfterRelease(capture.image, kLine, 4500, 1500));
    // Pixel (150, 150) is twip (2250, 2250), the middle of the diagonal preview and 50 pixels
    // below the final line.
    const QRgb onPreview = d.picture().renderImage().pixel(150, 150);
    EXPECT_EQ(onPreview & 0xFFFFFF, (capture.image.pixel(150, 150) ^ 0x00FFFF) & 0xFFFFFF)
        << "the XOR preview (cyan over the desktop) stays";
}

TEST_F(PenTest, ArrowsDrawTheShaftThenTheHeads) {
    for (int tool : {kSingleArrow, kDoubleArrow}) {
        SCOPED_TRACE(tool);
        start();
        chooseTool(tool);
        palette->Combo1.setText("5");
        transcreen& d = drawing();
        d.MouseDown(1, 0, 3000, 2000);
        // No move comes before the release, so the records are the final strokes alone: a shaft
        // and two lines for each head, 3 or 5 in all.
        d.MouseUp(1, 0, 4500, 2000);
        const auto lines = recordsOf<LineRec>(strokes());
        ASSERT_EQ(lines.size(), tool == kSingleArrow ? 3u : 5u);
        expectLine(lines[0], 3000, 2000, 4500, 2000, kRed, 5, DrawMode::Copy);
        // For this level shaft of 1500 twips a head line starts 340 back from the tip and 158 to
        // one side: 4500 - 340 = 4160 and 2000 + 158 = 2158.
        expectLine(lines[1], 4160, 2158, 4500, 2000, kRed, 5, DrawMode::Copy);
        expectLine(lines[2], 4160, 1842, 4500, 2000, kRed, 5, DrawMode::Copy);
        if (tool == kDoubleArrow) {
            // The head at the press point is the other one turned by half a circle, so its two
            // lines come with the sides swapped: 1842 first, then 2158.
            expectLine(lines[3], 3340, 1842, 3000, 2000, kRed, 5, DrawMode::Copy);
            expectLine(lines[4], 3340, 2158, 3000, 2000, kRed, 5, DrawMode::Copy);
        }
        palette.reset();
        ui::reapUnloadedForms();
    }
}

TEST_F(PenTest, EllipseIsCentredOnThePressPointWithACentreDot) {
    start();
    chooseTool(kEllipse);
    palette->Combo1.setText("8");
    transcreen& d = drawing();
    d.MouseDown(1, 0, 3000, 3000);
    d.MouseMove(1, 0, 3900, 3450);
    const auto previews = recordsOf<CircleRec>(strokes());
    // Unlike the line tool, the ellipse draws the new preview first and takes the old one away
    // second. The picture is the same either way, since the order of XOR strokes does not matter.
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_DOUBLE_EQ(previews[0].radius, 900);
    // The drag went 900 across and 450 down; the aspect is height over width with 0.01 added to
    // both.
    EXPECT_DOUBLE_EQ(previews[0].aspect, 450.01 / 900.01);
    EXPECT_EQ(previews[0].pen.mode, DrawMode::Xor);
    EXPECT_EQ(previews[0].pen.colour, kCyan);
    EXPECT_DOUBLE_EQ(previews[1].radius, 0) << "the previous preview, at the press point";

    d.MouseUp(1, 0, 3900, 3450);
    const auto all = recordsOf<CircleRec>(strokes());
    // The two previews of the move are still in the list; the release appends the ellipse and then
    // the dot.
    ASSERT_EQ(all.size(), 4u);
    const CircleRec& ellipse = all[2];
    EXPECT_DOUBLE_EQ(ellipse.x, 3000);
    EXPECT_DOUBLE_EQ(ellipse.y, 3000);
    EXPECT_DOUBLE_EQ(ellipse.radius, 900);
    EXPECT_DOUBLE_EQ(ellipse.aspect, 450.01 / 900.01);
    EXPECT_EQ(ellipse.pen.colour, kRed);
    EXPECT_EQ(ellipse.pen.width, 8);
    EXPECT_EQ(ellipse.pen.mode, DrawMode::Copy);
    EXPECT_EQ(ellipse.fill.style, FillStyle::Transparent);
    const CircleRec& dot = all[3];
    EXPECT_DOUBLE_EQ(dot.x, 3000);
    EXPECT_DOUBLE_EQ(dot.radius, 0.00001);
    EXPECT_EQ(dot.pen.colour, kWhite);
    EXPECT_EQ(dot.pen.width, 8);
    EXPECT_EQ(dot.fill.style, FillStyle::Solid);
    EXPECT_EQ(dot.fill.colour, kWhite);
    // The dot needed a solid fill. If that stayed set, the next ellipse or rectangle would come
    // out filled instead of as an outline.
    EXPECT_EQ(d.picture().fillStyle(), FillStyle::Transparent);
    EXPECT_EQ(d.picture().Point(3000, 3000), kWhite);
}

TEST_F(PenTest, ClickWithoutMovementLeavesFiguresOfNoSize) {
    struct Case {
        int tool;
        std::size_t records;
    } cases[] = {{kFreehand, 0}, {kLine, 1}, {kSingleArrow, 3}, {kRectangle, 1}, {kEllipse, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        start();
        // Freehand is not chosen here because it is the tool in force after start().
        if (c.tool != kFreehand) chooseTool(c.tool);
        drawing().MouseDown(1, 0, 3000, 3000);
        drawing().MouseUp(1, 0, 3000, 3000);
        EXPECT_EQ(strokes().size(), c.records);
        if (c.tool == kEllipse) {
            EXPECT_DOUBLE_EQ(recordsOf<CircleRec>(strokes())[0].radius, 0);
            EXPECT_EQ(drawing().picture().Point(3000, 3000), kWhite) << "only the centre dot remains";
        }
        palette.reset();
        ui::reapUnloadedForms();
    }
}

TEST_F(PenTest, RightButtonDragHasNoPreviewButTheReleaseDraws) {
    start();
    chooseTool(kRectangle);
    transcreen& d = drawing();
    d.MouseDown(2, 0, 1500, 1500);
    d.MouseMove(2, 0, 2400, 2400);
    EXPECT_TRUE(strokes().empty());
    d.MouseUp(2, 0, 3000, 2700);
    const auto boxes = recordsOf<BoxRec>(strokes());
    // All strokes are counted as well as the boxes, so a preview of another kind could not slip
    // through.
    ASSERT_EQ(strokes().size(), 1u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_DOUBLE_EQ(boxes[0].x1, 1500);
    EXPECT_DOUBLE_EQ(boxes[0].y2, 2700);
    EXPECT_FALSE(boxes[0].filled);
    EXPECT_EQ(boxes[0].fill.style, FillStyle::Transparent);
    EXPECT_EQ(boxes[0].pen.mode, DrawMode::Copy);
}

TEST_F(PenTest, FreehandAfterAFigurePaintsInCopyMix) {
    start();
    chooseTool(kLine);
    transcreen& d = drawing();
    d.MouseDown(1, 0, 1500, 1500);
    d.MouseMove(1, 0, 2000, 2000);
    d.MouseUp(1, 0, 2000, 2000);
    chooseTool(kFreehand);
    // The line tool has just used XOR for its previews. Were that mode still set, this segment
    // would mix with the desktop instead of painting plain red.
    d.MouseDown(1, 0, 4500, 4500);
    d.MouseMove(1, 0, 4800, 4500);
    const auto lines = recordsOf<LineRec>(strokes());
    EXPECT_EQ(lines.back().pen.mode, DrawMode::Copy);
    EXPECT_EQ(lines.back().pen.colour, kRed);
}

// --- the hover rule -------------------------------------------------------------------------

class HoverTest : public PenTest {
protected:
    // The palette is hidden but keeps its position and size, and the tests take the zone from
    // those.
    void SetUp() override {
        start();
        chooseTool(kFreehand);  // hides the palette
        ASSERT_FALSE(palette->visible());
    }
};

TEST_F(HoverTest, PaletteComesUpInsideItsZoneWidenedByOneHundredTwips) {
    const int l = palette->left(), t = palette->top(), w = palette->width(), h = palette->height();
    // The limits themselves are outside: 100 twips beyond an edge does nothing, 99 brings the
    // palette up, the same on all four sides.
    struct Case {
        float x, y;
        bool up;
    } cases[] = {
        {static_cast<float>(l - 100), static_cast<float>(t + 500), false},
        {static_cast<float>(l - 99), static_cast<float>(t + 500), true},
        {static_cast<float>(l + w + 99), static_cast<float>(t + 500), true},
        {static_cast<float>(l + w + 100), static_cast<float>(t + 500), false},
        {static_cast<float>(l + 500), static_cast<float>(t - 100), false},
        {static_cast<float>(l + 500), static_cast<float>(t - 99), true},
        {static_cast<float>(l + 500), static_cast<float>(t + h + 99), true},
        {static_cast<float>(l + 500), static_cast<float>(t + h + 100), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        drawing().MouseMove(0, 0, c.x, c.y);
        EXPECT_EQ(palette->visible(), c.up);
        // The cast gives both branches one pointer type, as the conditional operator requires.
        EXPECT_EQ(ui::activeForm(), c.up ? static_cast<ui::Form*>(palette.get()) : &drawing());
        // Back to a hidden palette behind an active drawing window, so that the next case cannot
        // pass on what this one left.
        palette->hide();
        drawing().show();
    }
    // Moves without a button paint nothing, even with the freehand tool chosen.
    EXPECT_TRUE(strokes().empty());
}

TEST_F(HoverTest, OnlyALeftOrRightButtonAloneKeepsThePaletteDown) {
    const float x = static_cast<float>(palette->left() + 300);
    const float y = static_cast<float>(palette->top() + 300);
    // The value is a mask of the buttons held: 1 left, 2 right, 3 both of them, 4 middle.
    for (int buttons : {1, 2, 3, 4}) {
        SCOPED_TRACE(buttons);
        // A press names one button, so the mask is reduced: 1 and 3 give left, 2 gives right, 4
        // gives middle. The press is 300 twips left of the palette, outside the widened zone.
        drawing().MouseDown(buttons & 3 ? buttons & 1 ? 1 : 2 : 4, 0, x - 600, y);
        drawing().MouseMove(buttons, 0, x, y);
        const bool ruleRuns = buttons == 3 || buttons == 4;
        EXPECT_EQ(palette->visible(), ruleRuns);
        palette->hide();
        drawing().show();
    }
    // Only the left button alone painted: one freehand segment across the palette's place.
    EXPECT_EQ(recordsOf<LineRec>(strokes()).size(), 1u);
}

TEST_F(HoverTest, LeavingTheZoneBringsTheDrawingWindowBackOverThePalette) {
    // The palette's own corner plus 300 is inside the zone wherever the palette was placed.
    drawing().MouseMove(0, 0, static_cast<float>(palette->left() + 300), static_cast<float>(palette->top() + 300));
    ASSERT_EQ(ui::activeForm(), palette.get());
    drawing().MouseMove(0, 0, 1500, 1500);
    EXPECT_EQ(ui::activeForm(), &drawing());
    EXPECT_TRUE(palette->visible()) << "still shown, behind the drawing window";
    // The zone is read afresh: it follows the palette.
    palette->move(3000, 3000);
    // 100 twips inside the moved palette's corner. The palette was still visible behind the
    // drawing window, so the rule has to raise it and not merely show it.
    drawing().MouseMove(0, 0, 3100, 3100);
    EXPECT_EQ(ui::activeForm(), palette.get());
}

}  // namespace
}  // namespace molva::screen_pen::test
