// The picture box: what its figures record and the pixels they leave.
#include <QApplication>
#include <QMouseEvent>
#include <QPalette>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/ui/surface/picture_box.h"
#include "platform/ui/surface/picture_controls.h"
#include "support.h"

namespace molva::ui {
namespace {

using test::inkBounds;
using test::kWhite;
using test::makePicture;
using test::px;

// The checks the surface is accepted on, one drawing per row of the table.
struct AcceptanceCase {
    // Handed to SCOPED_TRACE, so a failed expectation inside the shared loop tells which row it
    // belongs to.
    const char* name;
    // Runs first, on a new picture with nothing drawn. Pen, fill and mode settings made here stay
    // in force for the check that follows.
    std::function<void(PictureBox&)> draw;
    // Gets the image rendered straight after draw, and the picture itself, which is still live: a
    // check may draw more on it and compare the result with that image.
    std::function<void(PictureBox&, const QImage&)> check;
};

// The picture is 400 by 300 pixels at 15 twips a pixel, so 1500 twips is pixel 100. Colours passed
// in hold red in the low byte, while px gives 0xRRGGBB: 0xFF drawn reads back as 0xFF0000.
const AcceptanceCase kAcceptance[] = {
    {"red line of width 2",
     [](PictureBox& p) {
         p.setDrawWidth(2);
         p.Line(150, 150, 1500, 150, 0xFF);
     },
     [](PictureBox& p, const QImage& im) {
         // Asserted, not just expected, because the next line indexes the list. The std::get there
         // throws if the record is of another kind, so it checks the type of the figure too.
         ASSERT_EQ(p.displayList().size(), 1u);
         const auto& line = std::get<draw::LineRec>(p.displayList()[0]);
         EXPECT_EQ(line.x1, 150);
         EXPECT_EQ(line.y1, 150);
         EXPECT_EQ(line.x2, 1500);
         EXPECT_EQ(line.y2, 150);
         EXPECT_EQ(line.pen.colour, 0xFFu);
         EXPECT_EQ(line.pen.width, 2);
         // The record keeps both the twips asked for and the pixels they map to: 150 / 15 = 10 and
         // 1500 / 15 = 100.
         EXPECT_EQ(line.from, (draw::PixelPoint{10, 10}));
         EXPECT_EQ(line.to, (draw::PixelPoint{100, 10}));
         for (int x = 10; x <= 100; ++x) EXPECT_EQ(px(im, x, 10), 0xFF0000u) << x;
         const QRect ink = inkBounds(im);
         // A width of 2 on row 10 covers rows 9 and 10, so these limits leave one row spare above
         // and below, and two columns beyond each end.
         EXPECT_GE(ink.top(), 8);
         EXPECT_LE(ink.bottom(), 11);
         EXPECT_GE(ink.left(), 8);
         EXPECT_LE(ink.right(), 102);
         // A line leaves the current point at its second end, in the units of the caller, which is
         // where a following Print or relative figure would start.
         EXPECT_EQ(p.currentX(), 1500);
         EXPECT_EQ(p.currentY(), 150);
     }},
    {"XOR box drawn twice leaves the picture as it was",
     [](PictureBox& p) {
         p.setFillStyle(draw::FillStyle::Solid);
         p.setFillColor(0x00C000);
         p.Circle(3000, 2250, 1200, {.colour = 0x800080});
         p.Print("text under the box");
         // These settings are for the check, not for the circle and text above, which are already
         // recorded with the pen and mode they were drawn in.
         p.setDrawWidth(3);
         p.setDrawMode(draw::DrawMode::Xor);
         p.setFillStyle(draw::FillStyle::Transparent);
     },
     [](PictureBox& p, const QImage& before) {
         // The corners are pixels (40, 40) and (300, 240), so the left edge passes through pixel
         // (40, 120), clear of the circle, whose columns are 120 to 280. The background read there
         // is plain white.
         p.Box(600, 600, 4500, 3600, 0x3F7F1F);
         const QImage once = p.renderImage();
         // The border pixel is background XOR pen colour, red in the high byte of 0xRRGGBB.
         EXPECT_EQ(px(once, 40, 120), kWhite ^ 0x1F7F3Fu);
         // XOR undoes itself only when both passes touch exactly the same pixels; one pixel more
         // or less in either pass would stay behind as a speck.
         p.Box(600, 600, 4500, 3600, 0x3F7F1F);
         EXPECT_TRUE(test::samePixels(p.renderImage(), before));
         // Every figure, even the filled ones and lines drawn back to front, undoes itself.
         p.setFillStyle(draw::FillStyle::Solid);
         // The negative angles ask for radius lines as well as the arc, so this is a filled pie on
         // an ellipse. Its twin comes after the two lines, which shows that overlapping XOR
         // figures may be undone in any order.
         p.Circle(3000, 3000, 1500, {.colour = 0x123456, .start = -0.5, .end = -4.0, .aspect = 0.7});
         p.Line(100, 4000, 5000, 300, 0xFF);
         // The same line with its ends swapped. It cancels the first only if the rasteriser picks
         // the same pixels in both directions.
         p.Line(5000, 300, 100, 4000, 0xFF);
         p.Circle(3000, 3000, 1500, {.colour = 0x123456, .start = -0.5, .end = -4.0, .aspect = 0.7});
         p.BoxFilled(900, 900, 1800, 1500, 0xFFFF);
         p.BoxFilled(900, 900, 1800, 1500, 0xFFFF);
         EXPECT_TRUE(test::samePixels(p.renderImage(), before));
     }},
    {"arc from 0.785 to 2.355 spans the top of its centre",
     [](PictureBox& p) { p.Circle(3000, 3000, 1500, {.colour = 0, .start = 0.785, .end = 2.355}); },
     [](PictureBox& p, const QImage& im) {
         // The angles are recorded as given, in radians. They are about 45 and 135 degrees,
         // counted counter-clockwise, and as rows run down the screen the arc lies above the
         // centre at pixel (200, 200).
         const auto& c = std::get<draw::CircleRec>(p.displayList()[0]);
         EXPECT_EQ(c.start, 0.785);
         EXPECT_EQ(c.end, 2.355);
         EXPECT_EQ(px(im, 200, 100), 0u);  // (3000, 1500) twips
         const QRect ink = inkBounds(im);
         EXPECT_EQ(ink.top(), 100);
         // The ends are 100 * sin(0.785) = 70.7 pixels above the centre, at about row 129.3, hence
         // the limit of 130. The same distance sideways gives the columns checked below.
         EXPECT_LE(ink.bottom(), 130);  // nothing below the 45-degree ends
         EXPECT_NEAR(ink.left(), 200 - 100 * std::cos(0.785), 1.0);
         EXPECT_NEAR(ink.right(), 200 + 100 * std::cos(0.785), 1.0);
     }},
    {"ellipse of aspect 0.5 is half as high as wide",
     [](PictureBox& p) { p.Circle(3000, 3000, 1500, {.colour = 0, .aspect = 0.5}); },
     [](PictureBox&, const QImage& im) {
         const QRect ink = inkBounds(im);
         // The radius of 1500 twips stays horizontal when the aspect is below 1: 100 pixels across
         // from the centre (200, 200), and half of that, 50, up and down.
         EXPECT_EQ(ink, QRect(QPoint(100, 150), QPoint(300, 250)));
     }},
    {"aspect above 1 makes the radius vertical",
     [](PictureBox& p) { p.Circle(3000, 2000, 1500, {.colour = 0, .aspect = 2.0}); },
     [](PictureBox&, const QImage& im) {
         // Here the 100 pixels run vertically and the horizontal half-width is 100 / 2 = 50. The
         // centre row is 2000 / 15 = 133.3, rounded to 133, which gives rows 33 to 233.
         EXPECT_EQ(inkBounds(im), QRect(QPoint(150, 33), QPoint(250, 233)));
     }},
    {"filled circle fills with the fill colour inside a fore colour outline",
     [](PictureBox& p) {
         p.setFillStyle(draw::FillStyle::Solid);
         p.setFillColor(0x00FF00);
         p.Circle(3000, 3000, 600, {.colour = 0xFF0000});
     },
     [](PictureBox& p, const QImage& im) {
         const auto& c = std::get<draw::CircleRec>(p.displayList()[0]);
         EXPECT_EQ(c.fill.style, draw::FillStyle::Solid);
         EXPECT_EQ(c.fill.colour, 0x00FF00u);
         // The radius is 600 / 15 = 40 pixels, so 39 is the last pixel inside a one-pixel outline.
         // Scanning the full row and column through the centre also catches gaps between fill and
         // outline.
         for (int d = -39; d <= 39; ++d) {
             EXPECT_EQ(px(im, 200 + d, 200), 0x00FF00u) << d;
             EXPECT_EQ(px(im, 200, 200 + d), 0x00FF00u) << d;
         }
         // The outline colour 0xFF0000 has its high byte set, which is blue in the order the
         // picture takes, so px reads 0x0000FF.
         EXPECT_EQ(px(im, 240, 200), 0x0000FFu);
         EXPECT_EQ(px(im, 200, 160), 0x0000FFu);
         EXPECT_EQ(px(im, 242, 200), kWhite);
         EXPECT_EQ(px(im, 230, 230), kWhite);  // outside the circle, inside its square
     }},
    {"text printed at (300, 600) has its top-left at pixel (20, 40)",
     [](PictureBox& p) {
         p.setForeColor(0x0000C0);
         p.setCurrentX(300);
         p.setCurrentY(600);
         p.Print("X8");
     },
     [](PictureBox& p, const QImage& im) {
         const auto& t = std::get<draw::TextRec>(p.displayList()[0]);
         EXPECT_EQ(t.text, "X8");
         EXPECT_EQ(t.x, 300);
         EXPECT_EQ(t.y, 600);
         // The current point is the top-left corner of the text, not its baseline: 300 / 15 = 20
         // and 600 / 15 = 40.
         EXPECT_EQ(t.at, (draw::PixelPoint{20, 40}));
         EXPECT_EQ(t.colour, 0x0000C0u);
         const QRect ink = inkBounds(im);
         // A null rectangle would mean nothing was drawn, and the bounds and the pixel loop below
         // would then tell nothing.
         ASSERT_FALSE(ink.isNull());
         EXPECT_GE(ink.left(), 20);
         EXPECT_GE(ink.top(), 40);
         // TextWidth and TextHeight answer in picture units, twips here, so they are divided by 15
         // to compare with pixels.
         EXPECT_LT(ink.right(), 20 + p.TextWidth("X8") / 15 + 1);
         EXPECT_LT(ink.bottom(), 40 + p.TextHeight() / 15);
         // No antialiasing: every pixel is either the background or the text colour.
         for (int y = ink.top(); y <= ink.bottom(); ++y)
             for (int x = ink.left(); x <= ink.right(); ++x)
                 EXPECT_TRUE(px(im, x, y) == kWhite || px(im, x, y) == 0xC00000u) << x << "," << y;
         // Printing moves to the start of the next line.
         EXPECT_EQ(p.currentX(), 0);
         EXPECT_EQ(p.currentY(), 600 + p.TextHeight());
     }},
};

// A row gets its own picture, so settings and figures can't leak into the next one. The image is
// rendered between draw and check, which is what lets the XOR row treat it as the state before its
// boxes.
TEST(PictureBox, AcceptanceTable) {
    for (const AcceptanceCase& c : kAcceptance) {
        SCOPED_TRACE(c.name);
        auto pic = makePicture(400, 300);
        c.draw(*pic);
        c.check(*pic, pic->renderImage());
    }
}

TEST(PictureBox, ClsEmptiesTheListAndKeepsChildControls) {
    // Declared before the picture so that it is destroyed after it: a Qt parent deletes the
    // children it still has, and the picture must have left it by then.
    QWidget window;
    auto pic = makePicture(400, 300, &window);
    // No delete is needed: the picture is the label's parent, and Qt deletes it along with the
    // picture.
    auto* label = new PictureLabel(pic.get());
    label->setBounds(375, 480, 300, 210);
    label->setCaption("999");
    pic->Line(0, 0, 3000, 3000, 0xFF);
    pic->Print("12");
    // Moves the current point off zero, so that the zeros expected after Cls can only come from a
    // reset.
    pic->setCurrentX(700);
    pic->Cls();
    EXPECT_TRUE(pic->displayList().empty());
    EXPECT_EQ(pic->currentX(), 0);
    EXPECT_EQ(pic->currentY(), 0);
    EXPECT_TRUE(inkBounds(pic->renderImage()).isNull());
    EXPECT_EQ(label->parentWidget(), pic.get());
    // The window is never shown, so isVisible() would be false whatever Cls did; isHidden() tells
    // about the label's own state.
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(label->caption(), "999");
    // The bounds set above in twips, divided by 15: 375, 480, 300 and 210 become 25, 32, 20 and
    // 14.
    EXPECT_EQ(label->geometry(), QRect(25, 32, 20, 14));
}

TEST(PictureBox, ClsFillsWithTheBackColour) {
    auto pic = makePicture(20, 10);
    pic->setBackColor(0x336699);
    pic->PSet(15, 15, 0);
    EXPECT_EQ(pic->Point(15, 15), 0);
    pic->Cls();
    EXPECT_EQ(pic->Point(15, 15), 0x336699);
    // Pixel (19, 9) is the last one of a 20 by 10 picture, so the fill reaches the far corner.
    // Point answers in the order setBackColor takes, px with red and blue swapped.
    EXPECT_EQ(px(pic->renderImage(), 19, 9), 0x996633u);
}

TEST(PictureBox, ChangingTheBackColourClearsThePicture) {
    auto pic = makePicture(20, 10);
    pic->Line(0, 0, 150, 0, 0);
    pic->setCurrentX(45);
    pic->setBackColor(0xFF);
    EXPECT_TRUE(pic->displayList().empty());
    // This pixel was black under the line, so reading the new back colour shows that the image was
    // cleared along with the list.
    EXPECT_EQ(pic->Point(0, 0), 0xFF);
}

TEST(PictureBox, PointReadsThePersistentImageAndMinusOneOutside) {
    auto pic = makePicture(40, 30);
    pic->PSet(150, 300, 0x123456);
    EXPECT_EQ(pic->Point(150, 300), 0x123456);
    // 157 / 15 = 10.47 and 307 / 15 = 20.47, which round to pixel (10, 20), the one PSet coloured.
    // The next read, at 165, is exactly pixel 11 and still white.
    EXPECT_EQ(pic->Point(157, 307), 0x123456);  // rounds to the same pixel
    EXPECT_EQ(pic->Point(165, 300), 0xFFFFFF);
    EXPECT_EQ(pic->Point(-15, 0), -1);
    // The picture is 40 by 30 pixels, so 600 twips is column 40 and 450 is row 30, both one past
    // the last. The result -1 can't be mistaken for a colour, as those are not negative.
    EXPECT_EQ(pic->Point(600, 0), -1);
    EXPECT_EQ(pic->Point(0, 450), -1);
    // Figures drawn after a read reach the next read.
    pic->setDrawWidth(3);
    pic->PSet(300, 150, 0xABCDEF);
    // A dot of width 3 centred on pixel (20, 10) covers its neighbours too, and 315 / 15 is column
    // 21.
    EXPECT_EQ(pic->Point(315, 150), 0xABCDEF);
}

TEST(PictureBox, ScreenPointAndRenderAllShowTheSameImage) {
    QWidget frame;
    frame.resize(200, 120);
    auto pic = makePicture(500, 400, &frame);
    pic->moveTo(-1500, -750);  // a picture larger than its frame, scrolled
    // Mixes widths, XOR and plain copying, circles and text, so the order of drawing shows in the
    // result. The largest line colour, 39 * 0x050B13, still fits in 24 bits and needs no mask.
    for (int i = 0; i < 40; ++i) {
        pic->setDrawWidth(1 + i % 4);
        pic->setDrawMode(i % 5 == 0 ? draw::DrawMode::Xor : draw::DrawMode::Copy);
        pic->Line(i * 170.0, 0, 7000 - i * 90.0, 5900, static_cast<OleColour>(i * 0x050B13));
        if (i % 3 == 0) pic->Circle(3000 + i * 30.0, 2800, 400 + i * 40.0, {.colour = 0x0000FF, .aspect = 0.6});
        if (i % 7 == 0) {
            pic->setCurrentX(1500 + i * 50.0);
            pic->setCurrentY(750 + i * 60.0);
            pic->Print("节点 " + std::to_string(i));
        }
        // The figures after this read must be added to the cached image without repeating the
        // earlier ones; an XOR line replayed twice would vanish and fail the comparison below.
        if (i == 20) pic->Point(0, 0);  // the cached image is brought up to date in between
    }
    const QImage whole = pic->renderImage();
    // Every third row and column is enough here and keeps the number of reads down. A read of -1,
    // outside the picture, would turn into 0xFFFFFFFF in the cast and match no colour.
    for (int y = 0; y < 400; y += 3)
        for (int x = 0; x < 500; x += 3)
            ASSERT_EQ(static_cast<std::uint32_t>(pic->Point(x * 15.0, y * 15.0)), draw::fromRgb(px(whole, x, y))) << x << "," << y;
    // What the frame shows is the part of the image under it.
    frame.show();
    // Grabbing the frame paints its child as well, so this goes through the widget's own painting,
    // unlike renderImage. The scroll of -1500 and -750 twips is 100 and 50 pixels, the offset used
    // below.
    const QImage shown = frame.grab().toImage();
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x) ASSERT_EQ(px(shown, x, y), px(whole, x + 100, y + 50)) << x << "," << y;
}

TEST(PictureBox, ALargePictureShowsTheRightPartWhereverItIsScrolled) {
    // Too large to keep rendered whole: only the part around what the frame shows is.
    QWidget frame;
    frame.resize(160, 100);
    auto pic = makePicture(3000, 2000, &frame);
    for (int i = 0; i < 300; ++i) {
        pic->setDrawWidth(1 + i % 3);
        pic->setDrawMode(i % 4 == 0 ? draw::DrawMode::Xor : draw::DrawMode::Copy);
        // The mask keeps the colour within 24 bits, since a larger value would be refused: the
        // product passes 0xFFFFFF from i = 254 on.
        pic->Line(i * 150.0, 0, 45000 - i * 140.0, 30000, static_cast<OleColour>((i * 0x010307) & 0xFFFFFF));
        pic->Circle(22500, 15000, 500.0 + i * 70, {.colour = static_cast<OleColour>((i * 0x0B0503) & 0xFFFFFF)});
    }
    const QImage whole = pic->renderImage();
    frame.show();
    // The top-left corner, the middle, the far corner (2840 + 160 = 3000 and 1900 + 100 = 2000),
    // and a place in the middle columns near the top.
    for (const QPoint at : {QPoint(0, 0), QPoint(1400, 950), QPoint(2840, 1900), QPoint(1400, 10)}) {
        SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
        pic->moveTo(-at.x() * 15.0, -at.y() * 15.0);
        if (at.y() == 10) {
            // A read far away in between moves what is kept rendered, and more is drawn.
            EXPECT_EQ(pic->Point(0, 29985), static_cast<long>(draw::fromRgb(px(whole, 0, 1999))));
        }
        const QImage shown = frame.grab().toImage();
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 160; ++x) ASSERT_EQ(px(shown, x, y), px(whole, x + at.x(), y + at.y())) << x << "," << y;
    }
    // The picture is still scrolled to (1400, 10), so this dot at pixel (1410, 20) appears at (10,
    // 10) in the frame. The last pass of the loop, i = 299, left the mode at Copy, so the dot
    // replaces what is below it.
    pic->PSet(1400 * 15 + 150, 10 * 15 + 150, 0x00FF00);
    EXPECT_EQ(px(frame.grab().toImage(), 10, 10), 0x00FF00u);
}

TEST(PictureBox, ScaleOfItsOwnMapsCornersToTheDrawingArea) {
    auto pic = makePicture(200, 100);
    EXPECT_EQ(pic->scaleWidth(), 3000);
    EXPECT_EQ(pic->scaleHeight(), 1500);
    // 200 pixels now span 20 units and 100 pixels span -10, so a unit is 10 pixels, with the
    // vertical direction turned over: (0, 0) lands on pixel (100, 50).
    pic->Scale(-10, 5, 10, -5);  // y up, origin in the middle
    EXPECT_EQ(pic->scaleLeft(), -10);
    EXPECT_EQ(pic->scaleHeight(), -10);
    pic->Line(-10, 5, 0, 0, 0);
    const auto& line = std::get<draw::LineRec>(pic->displayList()[0]);
    EXPECT_EQ(line.from, (draw::PixelPoint{0, 0}));
    EXPECT_EQ(line.to, (draw::PixelPoint{100, 50}));
    EXPECT_EQ(pic->Point(0, 0), 0);
    // The radius is measured in horizontal units: 1 unit is 10 pixels.
    pic->Circle(0, 0, 1, {.colour = 0xFF});
    EXPECT_EQ(std::get<draw::CircleRec>(pic->displayList()[1]).shape.rx, 10);
    EXPECT_EQ(std::get<draw::CircleRec>(pic->displayList()[1]).shape.ry, 10);
    pic->resetScale();
    EXPECT_EQ(pic->scaleWidth(), 3000);
    // Positions are mapped to pixels by dividing by the scale's extent, so a width of zero has no
    // meaning and is refused.
    EXPECT_THROW(pic->setScaleWidth(0), std::invalid_argument);
}

TEST(PictureBox, SizesSetInTwipsReadBackInWholePixels) {
    QWidget window;
    PictureBox pic(&window);
    pic.setBounds(-2500, 100, 1000, 707);
    // Positions and sizes round to the nearest pixel: -2500 / 15 = -166.7 becomes -167, and 707 /
    // 15 = 47.1 becomes 47. Read back in twips they are -2505 and 705, so a value set need not be
    // the value returned.
    EXPECT_EQ(pic.geometry(), QRect(-167, 7, 67, 47));
    const draw::ControlBounds b = pic.bounds();
    EXPECT_EQ(b.left, -2505);
    EXPECT_EQ(b.top, 105);
    EXPECT_EQ(b.width, 1005);
    EXPECT_EQ(b.height, 705);
    EXPECT_EQ(pic.scaleWidth(), 1005);
    pic.setBorderStyle(PictureBox::BorderStyle::FixedSingle);
    EXPECT_EQ(pic.scaleWidth(), 1005 - 4 * 15);  // the border takes two pixels each side
}

TEST(PictureBox, NestedPictureSitsInsideTheFramesBorder) {
    QWidget window;
    PictureBox frame(&window);
    frame.setBorderStyle(PictureBox::BorderStyle::FixedSingle);
    frame.setBounds(0, 0, 3000, 3000);
    PictureBox inner(&frame);
    inner.setBounds(-150, 300, 6000, 6000);
    // The geometry counts from the frame's outer corner, so the two-pixel border is added to -150
    // / 15 = -10 and 300 / 15 = 20. The bounds leave the border out again and give back the twips
    // that were set.
    EXPECT_EQ(inner.geometry(), QRect(2 - 10, 2 + 20, 400, 400));
    EXPECT_EQ(inner.bounds().left, -150);
    EXPECT_EQ(inner.bounds().top, 300);
}

TEST(PictureBox, PrintHandlesLineBreaksAndStaysOnTheLineWhenAsked) {
    auto pic = makePicture(300, 200);
    const double h = pic->TextHeight();
    // With a height of zero the comparisons with h, 2 * h and 3 * h would hold even if Print never
    // moved down.
    ASSERT_GT(h, 0);
    pic->setCurrentX(450);
    pic->Print("a\r\nbc");
    ASSERT_EQ(pic->displayList().size(), 2u);
    EXPECT_EQ(std::get<draw::TextRec>(pic->displayList()[0]).x, 450);
    // The second line starts at the left edge, not under the 450 where the first began. Its y of
    // one line height shows that the pair \r\n counts as a single break.
    EXPECT_EQ(std::get<draw::TextRec>(pic->displayList()[1]).x, 0);
    EXPECT_EQ(std::get<draw::TextRec>(pic->displayList()[1]).y, h);
    EXPECT_EQ(pic->currentY(), 2 * h);
    pic->Print("x", false);
    // The print before this had ended its line, so x started from 0 and is now just the width of
    // the text; y stays where it was.
    EXPECT_EQ(pic->currentX(), pic->TextWidth("x"));
    EXPECT_EQ(pic->currentY(), 2 * h);
    pic->Print("");
    EXPECT_EQ(pic->displayList().size(), 3u);  // an empty print only moves down
    EXPECT_EQ(pic->currentY(), 3 * h);
}

TEST(PictureBox, AMissingFontFallsBackToTheChineseDefault) {
    auto pic = makePicture(300, 100);
    pic->setFontName("No Such Font Anywhere");
    pic->setFontSize(12);
    pic->setFontBold(true);
    pic->Print("结构图");
    const auto& t = std::get<draw::TextRec>(pic->displayList()[0]);
    // The record holds both fonts: the name as asked for, and the Qt font really used, whose
    // family differs.
    EXPECT_EQ(t.font.name, "No Such Font Anywhere");
    EXPECT_TRUE(t.font.bold);
    // 12 points are 240 twips, and 240 / 15 = 16 pixels.
    EXPECT_EQ(t.qfont.pixelSize(), 16);
    EXPECT_NE(t.qfont.family(), QString("No Such Font Anywhere"));
    EXPECT_FALSE(inkBounds(pic->renderImage()).isNull());
}

TEST(PictureBox, SystemColoursTakeTheirValueWhenDrawn) {
    auto pic = makePicture(30, 30);
    // The palette belongs to the whole application, so it is kept here and put back before the
    // first check, where a failure can no longer leave it changed for other tests.
    const QPalette saved = QApplication::palette();
    QPalette changed = saved;
    changed.setColor(QPalette::Active, QPalette::WindowText, QColor(1, 2, 3));
    QApplication::setPalette(changed);
    pic->setForeColor(draw::sys::MenuText);
    pic->Line(0, 0, 300, 0);
    changed.setColor(QPalette::Active, QPalette::WindowText, QColor(4, 5, 6));
    QApplication::setPalette(changed);
    pic->Line(0, 150, 300, 150);
    QApplication::setPalette(saved);
    const auto& first = std::get<draw::LineRec>(pic->displayList()[0]);
    // The pen keeps the system colour as given and, beside it, the value it had when the line was
    // drawn. Both reads below come after the palette was restored, so they show that rendering
    // uses the stored value.
    EXPECT_EQ(first.pen.colour, draw::sys::MenuText);
    EXPECT_EQ(first.pen.rgb, 0x010203u);
    EXPECT_EQ(pic->Point(150, 0), draw::rgb(1, 2, 3));
    EXPECT_EQ(pic->Point(150, 150), draw::rgb(4, 5, 6));
}

TEST(PictureBox, InvalidValuesAreRefusedAndDrawNothing) {
    auto pic = makePicture(30, 30);
    EXPECT_THROW(pic->setForeColor(0x1000000), std::invalid_argument);
    // The high bit marks a system colour, but this index is not among those accepted. The next
    // line shows that a refused setter leaves the former colour in place.
    EXPECT_THROW(pic->setForeColor(0x80000040), std::invalid_argument);
    EXPECT_EQ(pic->foreColor(), draw::sys::ButtonText);
    EXPECT_THROW(pic->Line(0, 0, 10, 10, 0x2000000), std::invalid_argument);
    EXPECT_THROW(pic->setDrawWidth(0), std::invalid_argument);
    // An angle may not go beyond a full turn, about 6.283, so 7 is refused.
    EXPECT_THROW(pic->Circle(100, 100, 50, {.start = 0, .end = 7}), std::invalid_argument);
    EXPECT_THROW(pic->Line(0, 0, std::nan(""), 10), std::out_of_range);
    EXPECT_THROW(pic->PSet(1e300, 0), std::out_of_range);
    EXPECT_THROW(pic->Circle(0, 0, 1e300), std::out_of_range);
    EXPECT_TRUE(pic->displayList().empty());
    // The refused figures must not move the current point either, so arguments are checked before
    // any state changes.
    EXPECT_EQ(pic->currentX(), 0);
    // The full turn itself is allowed.
    pic->Circle(100, 100, 50, {.start = -2 * 3.14159265358979, .end = 0});
    EXPECT_EQ(pic->displayList().size(), 1u);
}

TEST(PictureBox, MouseEventsReportButtonShiftAndPositionInPictureUnits) {
    QWidget window;
    auto pic = makePicture(100, 80, &window);
    pic->setBorderStyle(PictureBox::BorderStyle::FixedSingle);
    std::vector<std::string> events;
    // Makes a handler that writes one line of text per event. It holds the event list by reference
    // and the name as a pointer to a literal, so it may be used for as long as the list lives.
    auto record = [&](const char* what) {
        return [&events, what](int button, int shift, double x, double y) {
            events.push_back(std::string(what) + " " + std::to_string(button) + " " + std::to_string(shift) + " " +
                             std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)));
        };
    };
    pic->onMouseDown = record("down");
    pic->onMouseMove = record("move");
    pic->onMouseUp = record("up");
    pic->onClick = [&] { events.push_back("click"); };
    pic->onDblClick = [&] { events.push_back("dblclick"); };
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
                    Qt::KeyboardModifiers mods) {
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack and the handlers have run by the time send returns.
        QMouseEvent e(type, at, pic->mapToGlobal(at), button, held, mods);
        QApplication::sendEvent(pic.get(), &e);
    };
    // Widget pixel (22, 42) is drawing-area pixel (20, 40) inside the two-pixel border.
    send(QEvent::MouseButtonPress, {22, 42}, Qt::RightButton, Qt::RightButton, Qt::ShiftModifier);
    // A move reports the buttons held, as a sum: left 1 plus right 2 makes 3. Press and release
    // report only the button that changed, whatever else is held.
    send(QEvent::MouseMove, {32, 42}, Qt::NoButton, Qt::RightButton | Qt::LeftButton, Qt::ControlModifier);
    send(QEvent::MouseButtonRelease, {32, 42}, Qt::RightButton, Qt::LeftButton, Qt::AltModifier);
    send(QEvent::MouseButtonDblClick, {32, 42}, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    send(QEvent::MouseButtonRelease, {32, 42}, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // Shift, Ctrl and Alt count 1, 2 and 4. The double click brings no further down, and the
    // release that ends it brings an up but no second click. Comparing the whole list also catches
    // extra events and a changed order.
    const std::vector<std::string> expected = {"down 2 1 300 600", "move 3 2 450 600", "up 2 4 450 600", "click",
                                               "dblclick", "up 1 0 450 600"};
    EXPECT_EQ(events, expected);
}

}  // namespace
}  // namespace molva::ui
