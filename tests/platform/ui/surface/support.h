#pragma once
// Small helpers shared by the surface tests.
#include <QImage>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/ui/surface/picture_box.h"

namespace molva::ui::test {

constexpr std::uint32_t kWhite = 0xFFFFFF;

// A borderless picture of w x h pixels on a white background.
inline std::unique_ptr<PictureBox> makePicture(int w, int h, QWidget* parent = nullptr) {
    auto pic = std::make_unique<PictureBox>(parent);
    pic->setBounds(0, 0, w * 15.0, h * 15.0);
    pic->setBackColor(0xFFFFFF);
    return pic;
}

// A folder of the test's own under the test program's working folder, empty.
inline std::filesystem::path freshFolder(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::current_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline std::uint32_t px(const QImage& im, int x, int y) { return im.pixel(x, y) & 0x00FFFFFFu; }

// Bounding box of the pixels that differ from the background; null when there are none.
inline QRect inkBounds(const QImage& im, std::uint32_t background = kWhite) {
    int x0 = im.width(), y0 = im.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            if (px(im, x, y) != background) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    return QRect(QPoint(x0, y0), QPoint(x1, y1));
}

inline bool samePixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (px(a, x, y) != px(b, x, y)) return false;
    return true;
}


// Every kind of figure but text (whose glyphs follow the installed fonts), on 160 x 120 pixels:
// lines of widths 1 to 4 in all directions, boxes, filled boxes, circles, an ellipse, arcs, a
// filled pie, dots, XOR figures over them and a stretched image.
inline void drawFigureSampler(PictureBox& p) {
    p.setBackColor(0xF0F0F0);
    for (int w = 1; w <= 4; ++w) {
        p.setDrawWidth(w);
        const double d = (w - 1) * 300.0;
        p.Line(150 + d, 150, 1650 + d, 1200, 0x0000C0);
        p.Line(150 + d, 1300, 450 + d, 150, 0x008000);
        p.Line(150, 150 + d / 2, 1650, 150 + d / 2, 0xC00000);
        p.PSet(1650 + d / 2, 1300, 0x000000);
        p.Box(d * 1.5 + 150, 1400, d * 1.5 + 450, 1650 + d / 6, 0x808000);
    }
    p.setDrawWidth(1);
    p.BoxFilled(1050, 1050, 1200, 1275, 0x00C0C0);
    p.setFillStyle(draw::FillStyle::Solid);
    p.setFillColor(0xFFC0C0);
    p.Box(300, 900, 600, 1125, 0x400040);
    p.Circle(1350, 600, 300, {.colour = 0xC000C0});
    p.setDrawWidth(2);
    p.Circle(1350, 600, 180, {.colour = 0x004080, .start = -0.4, .end = -2.2});
    p.setFillStyle(draw::FillStyle::Transparent);
    p.Circle(1350, 600, 405, {.colour = 0x208020, .start = 2.5, .end = 0.3});
    p.setDrawWidth(1);
    p.Circle(600, 600, 450, {.colour = 0x000000, .aspect = 0.4});
    p.Circle(600, 600, 7, {.colour = 0x0000FF});
    p.setDrawMode(draw::DrawMode::Xor);
    p.setDrawWidth(3);
    p.Line(0, 1200, 1795, 0, 0x3F7F1F);
    p.Box(750, 300, 1650, 975, 0x7F1F3F);
    p.setDrawMode(draw::DrawMode::Copy);
    QImage image(3, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, 0xFF0000);
    image.setPixel(1, 0, 0x00FF00);
    image.setPixel(2, 0, 0x0000FF);
    image.setPixel(0, 1, 0xFFFF00);
    image.setPixel(1, 1, 0x00FFFF);
    image.setPixel(2, 1, 0xFF00FF);
    p.PaintPicture(image, 1950, 1350, 270, 180);
}

}  // namespace molva::ui::test
