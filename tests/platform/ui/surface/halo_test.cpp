// Texts on a halo: a value of a diagram stands on a pixel of the back colour round its ink, and
// no line drawn before or after it runs through its digits; the screen, Point and the saved
// bitmap show the same pixels, however the drawing was brought to the screen.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/ui/surface/bmp_writer.h"
#include "platform/ui/surface/picture_controls.h"
#include "support.h"
#include "tests/support/case_name.h"

namespace molva::ui::test {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kBack = 0xFFFFFF;   // white, as the diagrams' pictures
constexpr OleColour kLine = 0x800080;       // &HBBGGRR of the bars (purple)
constexpr std::uint32_t kLineRgb = 0x800080; // the same, red and blue alike
constexpr OleColour kText = 0x000000;

// The text alone, printed on the halo of a white picture of the same size at the same place.
QImage textAlone(int w, int h, double x, double y, const std::string& text) {
    auto pic = makePicture(w, h);
    pic->setTextHalo(true);
    pic->setForeColor(kText);
    pic->setCurrentX(x);
    pic->setCurrentY(y);
    pic->Print(text);
    return pic->renderImage();
}

const draw::TextRec& onlyText(const PictureBox& pic) {
    for (const auto& p : pic.displayList())
        if (const auto* t = std::get_if<draw::TextRec>(&p)) return *t;
    throw std::logic_error("no text");
}

TEST(TextHalo, NoLineDrawnBeforeOrAfterAValueRunsThroughIt) {
    auto pic = makePicture(120, 40);
    pic->setTextHalo(true);
    pic->setDrawWidth(2);
    pic->Line(0, 20 * 15, 119 * 15, 20 * 15, kLine);  // before: through the middle of the text
    pic->setForeColor(kText);
    pic->setCurrentX(30 * 15);
    pic->setCurrentY(12 * 15);
    pic->Print("-2.601");
    pic->Line(40 * 15, 0, 40 * 15, 39 * 15, kLine);     // after: across it, top to bottom
    pic->setDrawWidth(1);
    pic->Line(0, 14 * 15, 119 * 15, 24 * 15, kLine);  // after, slanted

    const draw::TextRec& t = onlyText(*pic);
    ASSERT_TRUE(t.halo);
    EXPECT_EQ(t.haloRgb, kBack);
    const QImage image = pic->renderImage();
    const QImage alone = textAlone(120, 40, 30 * 15, 12 * 15, "-2.601");
    const QRect ink = inkBounds(alone);
    ASSERT_FALSE(ink.isNull());
    // The halo is the ink's rectangle and a pixel round it.
    EXPECT_EQ(t.haloArea.x0, ink.left() - 1);
    EXPECT_EQ(t.haloArea.y0, ink.top() - 1);
    EXPECT_EQ(t.haloArea.x1, ink.right() + 2);
    EXPECT_EQ(t.haloArea.y1, ink.bottom() + 2);
    // Inside it, exactly the text; outside it the lines run on.
    for (int y = static_cast<int>(t.haloArea.y0); y < t.haloArea.y1; ++y)
        for (int x = static_cast<int>(t.haloArea.x0); x < t.haloArea.x1; ++x)
            ASSERT_EQ(px(image, x, y), px(alone, x, y)) << x << "," << y;
    EXPECT_EQ(px(image, 5, 19), kLineRgb);
    EXPECT_EQ(px(image, static_cast<int>(t.haloArea.x0) - 1, 19), kLineRgb);
    EXPECT_EQ(px(image, static_cast<int>(t.haloArea.x1), 19), kLineRgb);
    EXPECT_EQ(px(image, 40, static_cast<int>(t.haloArea.y0) - 1), kLineRgb);
    EXPECT_EQ(px(image, 40, static_cast<int>(t.haloArea.y1)), kLineRgb);
}

TEST(TextHalo, TheHaloTakesTheBackColourOfItsTime) {
    auto pic = makePicture(60, 20);
    pic->setBackColor(0xC0FFC0);
    pic->setTextHalo(true);
    pic->Print("12");
    EXPECT_EQ(onlyText(*pic).haloRgb, draw::toRgb(0xC0FFC0));
}

TEST(TextHalo, OffItDrawsTheTextInOrderAsAlways) {
    auto pic = makePicture(60, 20);
    pic->Print("88");
    pic->setDrawWidth(3);
    pic->Line(0, 150, 59 * 15, 150, kLine);
    EXPECT_FALSE(onlyText(*pic).halo);
    const QImage image = pic->renderImage();
    for (int x = 0; x < 60; ++x) EXPECT_EQ(px(image, x, 10), kLineRgb) << x;
}

TEST(TextHalo, TheLaterOfTwoTextsOnHalosStandsOverTheEarlier) {
    auto pic = makePicture(80, 30);
    pic->setTextHalo(true);
    pic->setCurrentX(150);
    pic->setCurrentY(150);
    pic->Print("8888");
    pic->setForeColor(0x0000C0);
    pic->setCurrentX(300);
    pic->setCurrentY(200);
    pic->Print("11");
    pic->Line(0, 0, 79 * 15, 29 * 15, kLine);
    const QImage image = pic->renderImage();
    const QImage second = textAlone(80, 30, 300, 200, "11");
    const draw::TextRec& last = std::get<draw::TextRec>(pic->displayList()[1]);
    for (int y = static_cast<int>(last.haloArea.y0); y < last.haloArea.y1; ++y)
        for (int x = static_cast<int>(last.haloArea.x0); x < last.haloArea.x1; ++x) {
            const std::uint32_t want = px(second, x, y) == kBack ? kBack : 0xC00000u;
            ASSERT_EQ(px(image, x, y), want) << x << "," << y;
        }
}

TEST(TextHalo, AnXorFigureDrawnTwiceOverAValueLeavesItAsItWas) {
    auto pic = makePicture(80, 30);
    pic->setTextHalo(true);
    pic->setDrawWidth(2);
    pic->Line(0, 200, 79 * 15, 200, kLine);
    pic->setCurrentX(150);
    pic->setCurrentY(100);
    pic->Print("-1015.96");
    const QImage before = pic->renderImage();
    pic->Point(0, 0);  // the screen's image is made here, then brought up to date
    pic->setDrawMode(draw::DrawMode::Xor);
    for (int i = 0; i < 2; ++i) {
        pic->Line(0, 0, 79 * 15, 29 * 15, 0x00FF00);
        pic->Box(100, 100, 900, 350, 0xFF0000);
        pic->Point(0, 0);
    }
    const QImage after = pic->renderImage();
    EXPECT_TRUE(samePixels(before, after));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ(static_cast<std::uint32_t>(pic->Point(x * 15.0, y * 15.0)), draw::fromRgb(px(after, x, y)))
                << x << "," << y;
}

// A line control lies over the picture's image (an axis of borlund's diagrams); a value whose
// minus starts at it still reads as a minus, not as a tick of the axis.
TEST(TextHalo, ALineControlOnThePictureRunsUnderAValue) {
    QWidget frame;
    frame.resize(120, 40);
    auto pic = makePicture(120, 40, &frame);
    pic->setTextHalo(true);
    pic->setCurrentX(450);
    pic->setCurrentY(150);
    pic->Print("-63.2");
    PictureLine axis(pic.get());
    axis.setBorderColor(0xFF0000);
    axis.setBorderWidth(2);
    axis.setPoints(450, 0, 450, 585);
    frame.show();
    const QImage shown = frame.grab().toImage();
    const QImage image = pic->renderImage();
    const draw::PixelRect halo = onlyText(*pic).haloArea;
    ASSERT_TRUE(halo.contains(30, 15));  // the halo reaches over the axis
    int axisPixels = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            if (halo.contains(x, y)) {
                ASSERT_EQ(px(shown, x, y), px(image, x, y)) << x << "," << y;
            } else if (px(shown, x, y) == 0x0000FFu) {
                ++axisPixels;
            }
        }
    EXPECT_GT(axisPixels, 2 * (40 - static_cast<int>(halo.height())) - 4);  // above and below the value
}

// A text whose colour reads too pale on the halo takes the nearest colour of its hue that reads
// at 4.5 : 1; one that reads keeps its colour, and the record keeps the colour as given.
struct ColourCase {
    const char* name;
    std::uint32_t text, back;  // 0x00RRGGBB
};

const ColourCase kColourCases[] = {
    {"the values' cyan on white", 0x00C0C0, 0xFFFFFF},
    {"the third stage's green on white", 0x08CF00, 0xFFFFFF},
    {"the seventh stage's yellow-green on white", 0xA8D801, 0xFFFFFF},
    {"pure red on white", 0xFF0000, 0xFFFFFF},
    {"dark blue on black", 0x000080, 0x000000},
    {"black on white keeps", 0x000000, 0xFFFFFF},
    {"grey at the line keeps", 0x767676, 0xFFFFFF},
};

class TextColour : public ::testing::TestWithParam<ColourCase> {};

TEST_P(TextColour, ReadsAtFourAndAHalfToOneInTheNearestColourOfItsHue) {
    const ColourCase& c = GetParam();
    const std::uint32_t got = draw::readableOn(c.text, c.back);
    EXPECT_GE(draw::contrastOf(got, c.back), 4.5);
    if (draw::contrastOf(c.text, c.back) >= 4.5) {
        EXPECT_EQ(got, c.text);
        return;
    }
    // The same hue: the channels keep their order and, between the largest and the smallest,
    // their proportion.
    const auto channels = [](std::uint32_t v) {
        return std::array<double, 3>{double((v >> 16) & 0xFF), double((v >> 8) & 0xFF), double(v & 0xFF)};
    };
    const auto a = channels(c.text), b = channels(got);
    const auto share = [](const std::array<double, 3>& v, int i) {
        const double hi = std::max({v[0], v[1], v[2]}), lo = std::min({v[0], v[1], v[2]});
        return hi == lo ? 0.0 : (v[i] - lo) / (hi - lo);
    };
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(share(a, i), share(b, i), 0.03) << i;
    // The nearest: a twentieth of the way back towards the given colour no longer reads.
    std::uint32_t nearer = 0;
    for (int i = 0; i < 3; ++i)
        nearer = (nearer << 8) | static_cast<std::uint32_t>(std::lround(b[i] + (a[i] - b[i]) * 0.05));
    EXPECT_LT(draw::contrastOf(nearer, c.back), 4.5);
    // Printed on a halo of that back colour.
    auto pic = makePicture(60, 20);
    pic->setBackColor(draw::fromRgb(c.back));
    pic->setTextHalo(true);
    pic->setForeColor(draw::fromRgb(c.text));
    pic->Print("12");
    EXPECT_EQ(onlyText(*pic).rgb, got);
    EXPECT_EQ(onlyText(*pic).colour, draw::fromRgb(c.text));
}

INSTANTIATE_TEST_SUITE_P(Colours, TextColour, ::testing::ValuesIn(kColourCases), molva::testing::CaseName());

TEST(TextColour, OffTheHaloTheTextKeepsItsColour) {
    auto pic = makePicture(60, 20);
    pic->setForeColor(draw::fromRgb(0x00C0C0));
    pic->Print("12");
    EXPECT_EQ(onlyText(*pic).rgb, 0x00C0C0u);
}

// Drawn bit by bit with reads in between, so the screen's image is brought up to date many
// times: Point, the whole rendering, its bands and the saved bitmap all show the same pixels.
TEST(TextHalo, TheScreenPointAndTheBitmapShowTheSamePicture) {
    auto pic = makePicture(200, 90);
    pic->setTextHalo(true);
    for (int i = 0; i < 30; ++i) {
        pic->setDrawWidth(1 + i % 3);
        pic->setDrawMode(i % 4 == 3 ? draw::DrawMode::Xor : draw::DrawMode::Copy);
        pic->Line(i * 100.0, 0, 2900 - i * 90.0, 1340, static_cast<OleColour>((i * 0x0B0713) & 0xFFFFFF));
        if (i % 2 == 0) {
            pic->setForeColor(static_cast<OleColour>((i * 0x050301) & 0xFFFFFF));
            pic->setCurrentX(200 + i * 80.0);
            pic->setCurrentY(100 + (i % 6) * 180.0);
            pic->Print(std::to_string(-37 * i) + ".5");
        }
        if (i % 5 == 0) pic->Point(0, 0);
    }
    const QImage whole = pic->renderImage();
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(static_cast<std::uint32_t>(pic->Point(x * 15.0, y * 15.0)), draw::fromRgb(px(whole, x, y)))
                << x << "," << y;
    for (int first = 0; first < 90; first += 13) {
        const QImage band = pic->renderImage(QRect(0, first, 200, std::min(13, 90 - first)));
        for (int y = 0; y < band.height(); ++y)
            for (int x = 0; x < 200; ++x) ASSERT_EQ(px(band, x, y), px(whole, x, first + y)) << x << "," << first + y;
    }
    const fs::path dir = freshFolder("halo");
    pic->SavePicture(dir / "p.bmp");
    std::ostringstream expected;
    draw::writeBmp(expected, 200, 90, [&](std::int64_t first, std::int64_t rows, std::uint32_t* pixels) {
        for (std::int64_t y = 0; y < rows; ++y)
            for (int x = 0; x < 200; ++x) pixels[y * 200 + x] = px(whole, x, static_cast<int>(first + y));
    }, 90);
    EXPECT_EQ(readAll(dir / "p.bmp"), expected.str());
    fs::remove_all(dir);
}

}  // namespace
}  // namespace molva::ui::test
