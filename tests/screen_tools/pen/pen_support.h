#pragma once
// The screen pen started on a scripted desktop with a scripted desktop snapshot.
#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <vector>

#include "tests/support/gtest_support.h"
#include "platform/ui/surface/display_list.h"
#include "platform/ui/surface/screen_capture.h"
#include "screen_tools/pen/transcreen.h"
#include "screen_tools/pen/vantoril.h"

namespace molva::screen_pen::test {

// Pixel (x, y) of the desktop has red x, green y (both modulo 256) and blue 90.
inline QImage patternedDesktop(int width, int height) {
    QImage im(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) im.setPixel(x, y, qRgb(x % 256, y % 256, 90));
    return im;
}

class CountingCapture : public ui::ScreenCapture {
public:
    QImage grabDesktop() override {
        ++calls;
        return image;
    }
    QImage image = patternedDesktop(1024, 768);
    int calls = 0;
};

template <class T>
std::vector<T> recordsOf(const ui::draw::DisplayList& list) {
    std::vector<T> out;
    for (const auto& p : list)
        if (const T* r = std::get_if<T>(&p)) out.push_back(*r);
    return out;
}

class PenTest : public ::testing::Test {
protected:
    // The scripted screen is 1024 x 768 pixels (15360 x 11520 twips).
    void start() {
        palette = std::make_unique<vantoril>(capture);
        palette->show();
    }
    transcreen& drawing() { return *palette->drawing.get(); }
    const ui::draw::DisplayList& list() { return drawing().picture().displayList(); }
    // The figures drawn after the snapshot.
    ui::draw::DisplayList strokes() {
        const auto& all = list();
        return ui::draw::DisplayList(all.begin() + 1, all.end());
    }
    void chooseTool(int tool) { palette->Image_Click(tool); }

    ui::testing::ScopedDesktop desk;
    CountingCapture capture;
    std::unique_ptr<vantoril> palette;
};

}  // namespace molva::screen_pen::test
