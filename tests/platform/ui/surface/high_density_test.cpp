// The picture box on a screen of twice the density (QT_SCALE_FACTOR=2): the screen shows the
// figures drawn at the device's resolution, while the picture's own pixels (Point, the saved
// bitmap) stay as on any other screen.
#include <QApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/surface/picture_box.h"
#include "platform/ui/surface/picture_controls.h"
#include "platform/ui/surface/render.h"
#include "support.h"

namespace molva::ui {
namespace {

namespace fs = std::filesystem;
using test::inkBounds;
using test::kWhite;
using test::freshFolder;
using test::makePicture;
using test::readAll;
using test::px;
using test::samePixels;

// Each pixel as a block of 2 x 2.
QImage doubled(const QImage& im) {
    QImage out(im.width() * 2, im.height() * 2, QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) out.setPixel(x, y, im.pixel(x / 2, y / 2));
    return out;
}

// Every inked pixel of `dense` lies on (or next to) a pixel of the same colour in `single`
// under it, and every inked pixel of `single` has ink of its colour in its block of `dense` or
// next to it: the dense picture is the same drawing, only finer.
void expectSameDrawing(const QImage& single, const QImage& dense) {
    ASSERT_EQ(dense.size(), single.size() * 2);
    auto near = [](const QImage& im, int cx, int cy, int reach, std::uint32_t colour) {
        for (int y = std::max(0, cy - reach); y <= std::min(im.height() - 1, cy + reach); ++y)
            for (int x = std::max(0, cx - reach); x <= std::min(im.width() - 1, cx + reach); ++x)
                if (px(im, x, y) == colour) return true;
        return false;
    };
    for (int y = 0; y < dense.height(); ++y)
        for (int x = 0; x < dense.width(); ++x) {
            const std::uint32_t c = px(dense, x, y);
            if (c != kWhite) {
                ASSERT_TRUE(near(single, x / 2, y / 2, 1, c)) << "dense " << x << "," << y;
            }
        }
    for (int y = 0; y < single.height(); ++y)
        for (int x = 0; x < single.width(); ++x) {
            const std::uint32_t c = px(single, x, y);
            if (c != kWhite) {
                ASSERT_TRUE(near(dense, 2 * x, 2 * y, 2, c)) << "single " << x << "," << y;
            }
        }
}

// Text in several fonts, sizes and styles, some printed on from where the last one ended, over
// every kind of figure.
void drawTextSample(PictureBox& p) {
    test::drawFigureSampler(p);
    p.setForeColor(0x0000C0);
    p.setCurrentX(30);
    p.setCurrentY(30);
    p.Print("节点 12 ", false);
    p.Print("(3.5)");
    p.setFontSize(10.5);
    p.setFontBold(true);
    p.Print("1-0.00202 位移 Xy");
    p.setFontBold(false);
    p.setFontItalic(true);
    p.setFontSize(7.5);
    p.setForeColor(0x008000);
    p.Print("x=227_2268 ", false);
    p.Print("工况 3");
    p.setFontItalic(false);
    p.setFontName("DejaVu Sans");
    p.setFontSize(12);
    p.Print("Ostrel Norvik 1.0");
}

// Argument that makes this program save the text sample at ratio 1 and end.
constexpr const char* kSaveOrdinary = "--save-ordinary";

TEST(HighDensity, TheScreenHasTwoDevicePixelsPerPixel) {
    auto pic = makePicture(10, 10);
    ASSERT_EQ(pic->devicePixelRatioF(), 2.0) << "QT_SCALE_FACTOR=2 must be set before the application starts";
}

struct DoubledCase {
    const char* name;
    std::function<void(PictureBox&)> draw;
};

// Figures along the pixel grid come out as the 1x pixels, each a block of 2 x 2.
const DoubledCase kDoubled[] = {
    {"horizontal line of width 1 is a band of two rows",
     [](PictureBox& p) { p.Line(150, 300, 1500, 300, 0xFF); }},
    {"vertical line of width 1, drawn bottom up",
     [](PictureBox& p) { p.Line(450, 1200, 450, 150, 0xC000); }},
    {"box outlines of widths 1 to 3",
     [](PictureBox& p) {
         const OleColour colours[] = {0x800000, 0x008000, 0x000080};
         for (int w = 1; w <= 3; ++w) {
             p.setDrawWidth(w);
             p.Box(150.0 * w, 150.0 * w, 2400 - 150.0 * w, 1500 - 150.0 * w, colours[w - 1]);
         }
     }},
    {"box filled with the fill colour, filled box, dots of width 1",
     [](PictureBox& p) {
         p.setFillStyle(draw::FillStyle::Solid);
         p.setFillColor(0x00FF00);
         p.Box(300, 300, 900, 750, 0xFF0000);
         p.BoxFilled(1200, 300, 1900, 400, 0x00FFFF);
         p.PSet(2000, 1000, 0x000000);
         p.PSet(0, 0, 0x0000FF);
     }},
    {"XOR lines and boxes crossing",
     [](PictureBox& p) {
         p.BoxFilled(300, 300, 1800, 1200, 0x808080);
         p.setDrawMode(draw::DrawMode::Xor);
         p.Line(0, 600, 2385, 600, 0x3F7F1F);
         p.Line(900, 0, 900, 1785, 0x3F7F1F);
         p.setDrawWidth(2);
         p.Box(600, 450, 1500, 1050, 0x123456);
     }},
    {"stretched image",
     [](PictureBox& p) {
         QImage image(3, 2, QImage::Format_RGB32);
         for (int i = 0; i < 6; ++i) image.setPixel(i % 3, i / 3, 0x102030u * static_cast<unsigned>(i + 1));
         p.PaintPicture(image, 150, 300, 1350, 600);
     }},
};

TEST(HighDensity, FiguresAlongThePixelGridCoverTheDoubledPixels) {
    for (const DoubledCase& c : kDoubled) {
        SCOPED_TRACE(c.name);
        auto pic = makePicture(160, 120);
        c.draw(*pic);
        const QImage dense = pic->renderImageAt(2);
        EXPECT_EQ(dense.devicePixelRatio(), 2.0);
        EXPECT_TRUE(samePixels(dense, doubled(pic->renderImage())));
    }
}

TEST(HighDensity, AHorizontalLineOfWidthOneIsTheTwoRowsAtTheDoubledPlace) {
    auto pic = makePicture(40, 30);
    pic->Line(150, 300, 450, 300, 0xFF);  // pixels (10..30, 20)
    const QImage dense = pic->renderImageAt(2);
    EXPECT_EQ(inkBounds(dense), QRect(QPoint(20, 40), QPoint(61, 41)));
    for (int x = 20; x <= 61; ++x) {
        EXPECT_EQ(px(dense, x, 40), 0xFF0000u) << x;
        EXPECT_EQ(px(dense, x, 41), 0xFF0000u) << x;
    }
}

struct FinerCase {
    const char* name;
    std::function<void(PictureBox&)> draw;
};

// Slanted and round figures are drawn anew at the finer resolution: the same drawing, without
// the stairs of an enlarged one.
const FinerCase kFiner[] = {
    {"slanted lines of widths 1 and 3",
     [](PictureBox& p) {
         p.Line(150, 150, 2250, 900, 0xFF);
         p.setDrawWidth(3);
         p.Line(300, 1500, 1200, 150, 0xC000);
     }},
    {"circle, ellipse and arc",
     [](PictureBox& p) {
         p.Circle(1200, 900, 600, {.colour = 0xFF0000});
         p.Circle(1200, 900, 900, {.colour = 0x008000, .aspect = 0.5});
         p.setDrawWidth(2);
         p.Circle(1200, 900, 300, {.colour = 0x0000FF, .start = 0.5, .end = 2.5});
     }},
    {"filled pie",
     [](PictureBox& p) {
         p.setFillStyle(draw::FillStyle::Solid);
         p.setFillColor(0x00FFFF);
         p.Circle(1200, 900, 750, {.colour = 0x800080, .start = -0.3, .end = -2.0});
     }},
};

TEST(HighDensity, SlantedAndRoundFiguresAreTheSameDrawingFiner) {
    for (const FinerCase& c : kFiner) {
        SCOPED_TRACE(c.name);
        auto pic = makePicture(160, 120);
        c.draw(*pic);
        const QImage single = pic->renderImage();
        const QImage dense = pic->renderImageAt(2);
        expectSameDrawing(single, dense);
        EXPECT_FALSE(samePixels(dense, doubled(single)));
    }
}

TEST(HighDensity, TextIsSetInTheDoubledFontSizeNotEnlarged) {
    auto pic = makePicture(200, 60);
    pic->setForeColor(0x0000C0);
    pic->setCurrentX(300);
    pic->setCurrentY(150);
    pic->Print("结构 1.0 (27)");
    const auto& t = std::get<draw::TextRec>(pic->displayList()[0]);
    EXPECT_EQ(t.qfont.pixelSize(), 12);  // the record keeps the picture's own font
    const QImage single = pic->renderImage();
    const QImage dense = pic->renderImageAt(2);
    const QRect ink1 = inkBounds(single), ink2 = inkBounds(dense);
    ASSERT_FALSE(ink1.isNull());
    EXPECT_NEAR(ink2.left(), 2 * ink1.left(), 4);
    EXPECT_NEAR(ink2.top(), 2 * ink1.top(), 4);
    EXPECT_NEAR(ink2.right(), 2 * ink1.right() + 1, 6);
    EXPECT_NEAR(ink2.bottom(), 2 * ink1.bottom() + 1, 6);
    EXPECT_FALSE(samePixels(dense, doubled(single)));
    // Still no antialiasing: the text colour or the background, nothing between.
    for (int y = 0; y < dense.height(); ++y)
        for (int x = 0; x < dense.width(); ++x)
            ASSERT_TRUE(px(dense, x, y) == kWhite || px(dense, x, y) == 0xC00000u) << x << "," << y;
}

TEST(HighDensity, NoLineRunsThroughATextOnAHaloAtTheDeviceResolution) {
    auto pic = makePicture(120, 40);
    pic->setTextHalo(true);
    pic->setCurrentX(300);
    pic->setCurrentY(150);
    pic->Print("-198.732");
    pic->setDrawWidth(2);
    for (int y = 150; y <= 450; y += 30) pic->Line(0, y, 1785, y + 60, 0x800080);
    const auto& t = std::get<draw::TextRec>(pic->displayList()[0]);
    const draw::PixelRect halo = std::get<draw::TextRec>(draw::scaledRecord(t, 2)).haloArea;
    const QImage dense = pic->renderImageAt(2);
    const QRect ink = inkBounds(dense.copy(QRect(static_cast<int>(halo.x0), static_cast<int>(halo.y0),
                                                 static_cast<int>(halo.width()), static_cast<int>(halo.height()))));
    ASSERT_FALSE(ink.isNull());
    // Inside the halo only the text's colour and white; the glyphs keep a device pixel round them.
    EXPECT_GE(ink.left(), 1);
    EXPECT_GE(ink.top(), 1);
    EXPECT_LE(ink.right(), halo.width() - 2);
    EXPECT_LE(ink.bottom(), halo.height() - 2);
    for (auto y = halo.y0; y < halo.y1; ++y)
        for (auto x = halo.x0; x < halo.x1; ++x) {
            const std::uint32_t c = px(dense, static_cast<int>(x), static_cast<int>(y));
            ASSERT_TRUE(c == kWhite || c == 0) << x << "," << y;
        }
}

TEST(HighDensity, XorFiguresDrawnTwiceRestoreEveryDevicePixel) {
    QWidget window;
    window.resize(160, 120);
    auto pic = makePicture(160, 120, &window);
    test::drawFigureSampler(*pic);
    pic->Print("节点 12");
    window.show();
    const QImage before = pic->renderImageAt(2);
    EXPECT_TRUE(samePixels(pic->grab().toImage(), before));
    pic->setDrawMode(draw::DrawMode::Xor);
    pic->setFillStyle(draw::FillStyle::Solid);
    pic->setFillColor(0x00FF00);
    auto figures = [&] {
        pic->setDrawWidth(1);
        pic->Line(0, 1790, 2390, 20, 0xFF00FF);
        pic->Circle(1200, 900, 700, {.colour = 0x123456, .start = -0.5, .end = -4.0, .aspect = 0.7});
        pic->PSet(600, 600, 0x00FFFF);
        pic->setDrawWidth(3);
        pic->Box(300, 300, 2100, 1500, 0x3F7F1F);
        pic->Line(100, 1600, 2300, 100, 0xFF);
        pic->BoxFilled(900, 900, 1800, 1500, 0xFFFF);
    };
    // Other densities too (a screen at 150 % or 300 %).
    const QImage before15 = pic->renderImageAt(1.5), before3 = pic->renderImageAt(3);
    EXPECT_EQ(before15.size(), QSize(240, 180));
    figures();
    EXPECT_FALSE(samePixels(pic->renderImageAt(2), before));
    figures();
    EXPECT_TRUE(samePixels(pic->renderImageAt(2), before));
    EXPECT_TRUE(samePixels(pic->grab().toImage(), before));
    EXPECT_TRUE(samePixels(pic->renderImageAt(1.5), before15));
    EXPECT_TRUE(samePixels(pic->renderImageAt(3), before3));
    EXPECT_THROW(pic->renderImageAt(0), std::invalid_argument);
}

TEST(HighDensity, TheScreenShowsTheDenseImageWhereverThePictureIsScrolled) {
    // Over the cap for caching whole at this density: only what is seen is kept rendered.
    QWidget frame;
    frame.resize(160, 100);
    auto pic = makePicture(1100, 1000, &frame);
    pic->setBorderStyle(PictureBox::BorderStyle::FixedSingle);
    for (int i = 0; i < 60; ++i) {
        pic->setDrawWidth(1 + i % 3);
        pic->setDrawMode(i % 4 == 0 ? draw::DrawMode::Xor : draw::DrawMode::Copy);
        pic->Line(i * 250.0, 0, 16000 - i * 240.0, 15000, static_cast<OleColour>((i * 0x010307) & 0xFFFFFF));
        pic->Circle(8000, 7500, 300.0 + i * 110, {.colour = static_cast<OleColour>((i * 0x0B0503) & 0xFFFFFF)});
        pic->setCurrentX(i * 230.0);
        pic->setCurrentY(i * 220.0);
        pic->Print("第" + std::to_string(i) + "号");
    }
    const QImage whole = pic->renderImageAt(2);
    frame.show();
    for (const QPoint at : {QPoint(0, 0), QPoint(500, 450), QPoint(930, 890)}) {
        SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
        pic->moveTo(-at.x() * 15.0, -at.y() * 15.0);
        const QImage shown = frame.grab().toImage();
        ASSERT_EQ(shown.size(), QSize(320, 200));
        // The drawing area starts inside the two-pixel border: four device pixels.
        const int skip = at.isNull() ? 4 : 0;
        const int dx = 2 * at.x() - 4, dy = 2 * at.y() - 4;
        for (int y = skip; y < 200; ++y)
            for (int x = skip; x < 320; ++x) ASSERT_EQ(px(shown, x, y), px(whole, x + dx, y + dy)) << x << "," << y;
        if (at.isNull()) {
            // Each line of the sunken border is two device pixels wide.
            const std::uint32_t outer = draw::toRgb(draw::sys::ButtonShadow), inner = draw::toRgb(draw::sys::DarkShadow3D);
            for (const int x : {4, 100, 319}) {
                EXPECT_EQ(px(shown, x, 0), outer) << x;
                EXPECT_EQ(px(shown, x, 1), outer) << x;
                EXPECT_EQ(px(shown, x, 2), inner) << x;
                EXPECT_EQ(px(shown, x, 3), inner) << x;
            }
            EXPECT_EQ(px(shown, 0, 100), outer);
            EXPECT_EQ(px(shown, 1, 100), outer);
            EXPECT_EQ(px(shown, 2, 100), inner);
            EXPECT_EQ(px(shown, 3, 100), inner);
        }
    }
    // More drawing reaches the screen at once.
    pic->PSet(930 * 15 + 150, 890 * 15 + 150, 0x00FF00);
    const QImage shown = frame.grab().toImage();
    EXPECT_EQ(px(shown, 24, 24), 0x00FF00u);
    EXPECT_EQ(px(shown, 25, 25), 0x00FF00u);
}

TEST(HighDensity, ControlsOnThePictureStayInPlace) {
    QWidget window;
    window.resize(120, 80);
    auto pic = makePicture(120, 80, &window);
    pic->BoxFilled(0, 0, 1785, 1185, 0xFFFFFF);
    auto* line = new PictureLine(pic.get());
    line->setPoints(150, 300, 1500, 300);
    line->setBorderColor(0xFF0000);
    auto* label = new PictureLabel(pic.get());
    label->setBounds(300, 750, 450, 225);
    label->setBackColor(0x00FFFF);
    window.show();
    EXPECT_EQ(label->geometry(), QRect(20, 50, 30, 15));
    const QImage shown = pic->grab().toImage();
    // The line control: a band of two device rows at the doubled place, over the image only.
    EXPECT_EQ(px(shown, 100, 40), 0x0000FFu);
    EXPECT_EQ(px(shown, 100, 41), 0x0000FFu);
    EXPECT_EQ(px(shown, 100, 39), kWhite);
    EXPECT_EQ(px(shown, 100, 42), kWhite);
    EXPECT_EQ(px(pic->renderImageAt(2), 100, 40), kWhite);
    // The label covers its doubled rectangle.
    EXPECT_EQ(px(shown, 41, 101), 0xFFFF00u);
    EXPECT_EQ(px(shown, 98, 128), 0xFFFF00u);
    EXPECT_EQ(px(shown, 39, 101), kWhite);
}

TEST(HighDensity, PointReadsThePicturesOwnPixels) {
    QWidget window;
    window.resize(160, 120);
    auto pic = makePicture(160, 120, &window);
    test::drawFigureSampler(*pic);
    pic->setCurrentX(150);
    pic->setCurrentY(1500);
    pic->Print("节点 12");
    auto expectPointsMatch = [&] {
        const QImage single = pic->renderImage();
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x)
                ASSERT_EQ(static_cast<std::uint32_t>(pic->Point(x * 15.0, y * 15.0)), draw::fromRgb(px(single, x, y)))
                    << x << "," << y;
    };
    expectPointsMatch();
    window.show();
    pic->grab();
    expectPointsMatch();
    // Figures drawn after a read reach the next read; Cls clears both.
    pic->setDrawWidth(2);
    pic->Line(0, 0, 2385, 1785, 0x00FF00);
    expectPointsMatch();
    pic->Cls();
    EXPECT_EQ(pic->Point(300, 300), 0xF0F0F0);
    EXPECT_EQ(px(pic->grab().toImage(), 40, 40), 0xF0F0F0u);
}

TEST(HighDensity, TheSavedBitmapIsThePicturesOwnPixelsByteForByte) {
    const fs::path dir = freshFolder("saved");
    QWidget window;
    window.resize(160, 120);
    auto pic = makePicture(160, 120, &window);
    test::drawFigureSampler(*pic);
    window.show();
    pic->grab();
    pic->SavePicture(dir / "figures.bmp");
    EXPECT_EQ(readAll(dir / "figures.bmp"), readAll(MOLVA_TEST_DATA_DIR "/figures_160x120.bmp"));
}

TEST(HighDensity, TextSavesAsOnAnOrdinaryScreen) {
    // The same drawing saved by this program started on an ordinary screen.
    const fs::path dir = freshFolder("text");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_SCALE_FACTOR");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QString(kSaveOrdinary), QString::fromStdString((dir / "ordinary.bmp").string())});
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();

    QWidget window;
    window.resize(160, 120);
    auto pic = makePicture(160, 120, &window);
    drawTextSample(*pic);
    window.show();
    pic->grab();
    pic->SavePicture(dir / "dense.bmp");
    const std::string ordinary = readAll(dir / "ordinary.bmp");
    ASSERT_EQ(ordinary.size(), 54u + 160u * 3u * 120u);
    EXPECT_TRUE(ordinary == readAll(dir / "dense.bmp"));
}

}  // namespace
}  // namespace molva::ui

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == molva::ui::kSaveOrdinary) {
        QApplication app(argc, argv);
        auto pic = molva::ui::test::makePicture(160, 120);
        molva::ui::drawTextSample(*pic);
        pic->SavePicture(argv[2]);
        return 0;
    }
    // Before the application exists: the whole process sees a screen of twice the density.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
