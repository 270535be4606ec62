#pragma once
// Small helpers shared by the surface tests.
#include <QImage>

#include <cstdint>
#include <memory>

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

}  // namespace molva::ui::test
