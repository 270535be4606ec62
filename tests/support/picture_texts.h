#pragma once
// What a reader sees of the texts a picture prints on halos: for each, whether a line, bar,
// member or curve shows within its halo (the picture there is not its texts alone) and whether
// its glyphs read at 4.5 : 1 on the halo, both measured from the rendered pixels.
#include <QImage>

#include <string>
#include <variant>
#include <vector>

#include "platform/ui/surface/colour.h"
#include "platform/ui/surface/picture_box.h"
#include "platform/ui/surface/render.h"

namespace molva::testing {

struct TextFault {
    const ui::draw::TextRec* text;
    std::string what;  // "is crossed by a figure", "reads below 4.5 : 1", "stands on no halo"
};

inline std::vector<TextFault> pictureTextFaults(const ui::PictureBox& picture) {
    namespace draw = ui::draw;
    draw::DisplayList texts;
    std::vector<draw::PixelRect> bounds;
    std::vector<const draw::TextRec*> records;
    for (const auto& p : picture.displayList())
        if (const auto* t = std::get_if<draw::TextRec>(&p)) {
            texts.push_back(p);
            bounds.push_back(draw::recordBounds(p));
            records.push_back(t);
        }
    const QImage whole = picture.renderImage();
    QImage alone(whole.size(), QImage::Format_RGB32);
    alone.fill(Qt::white);
    draw::Canvas canvas{reinterpret_cast<std::uint32_t*>(alone.bits()), alone.bytesPerLine() / 4,
                        {0, 0, alone.width(), alone.height()}};
    draw::renderRecords(texts, bounds, canvas);
    std::vector<TextFault> faults;
    for (const draw::TextRec* t : records) {
        if (!t->halo) {
            faults.push_back({t, "stands on no halo"});
            continue;
        }
        const draw::PixelRect h = t->haloArea.intersected(canvas.area);
        bool crossed = false, pale = false;
        for (auto y = h.y0; y < h.y1; ++y)
            for (auto x = h.x0; x < h.x1; ++x) {
                const QRgb seen = whole.pixel(static_cast<int>(x), static_cast<int>(y));
                crossed = crossed || seen != alone.pixel(static_cast<int>(x), static_cast<int>(y));
                const std::uint32_t rgb = seen & 0xFFFFFFu;
                pale = pale || (rgb != t->haloRgb && draw::contrastOf(rgb, t->haloRgb) < 4.5);
            }
        if (crossed) faults.push_back({t, "is crossed by a figure"});
        if (pale) faults.push_back({t, "reads below 4.5 : 1"});
    }
    return faults;
}

}  // namespace molva::testing
