// The desktop snapshot of the screen pen: captured once and stretched into the picture.
#include <gtest/gtest.h>

#include "platform/ui/surface/picture_box.h"
#include "platform/ui/surface/screen_capture.h"
#include "support.h"

namespace molva::ui {
namespace {

class ScriptedCapture : public ScreenCapture {
public:
    explicit ScriptedCapture(QImage image) : image_(std::move(image)) {}
    QImage grabDesktop() override {
        ++calls;
        return image_;
    }
    int calls = 0;

private:
    QImage image_;
};

// A 40 x 30 desktop whose pixel (x, y) has red x and green y.
QImage gradient() {
    QImage im(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) im.setPixel(x, y, qRgb(x, y, 7));
    return im;
}

TEST(ScreenCapture, DesktopIsStretchedOverTheWholePicture) {
    auto pic = test::makePicture(80, 60);
    ScriptedCapture capture(gradient());
    ASSERT_TRUE(paintDesktop(*pic, capture));
    EXPECT_EQ(capture.calls, 1);
    ASSERT_EQ(pic->displayList().size(), 1u);
    const auto& shot = std::get<draw::PictureRec>(pic->displayList()[0]);
    EXPECT_EQ(shot.dest.x0, 0);
    EXPECT_EQ(shot.dest.y0, 0);
    EXPECT_EQ(shot.dest.x1, 80);
    EXPECT_EQ(shot.dest.y1, 60);
    EXPECT_EQ(pic->Point(0, 0), draw::rgb(0, 0, 7));
    EXPECT_EQ(pic->Point(79 * 15, 59 * 15), draw::rgb(39, 29, 7));
    EXPECT_EQ(pic->Point(21 * 15, 13 * 15), draw::rgb(10, 6, 7));
    // Strokes go on top of the snapshot; clearing removes both.
    pic->Line(0, 0, 300, 0, 0xFF);
    EXPECT_EQ(pic->Point(150, 0), 0xFF);
    pic->Cls();
    EXPECT_EQ(pic->Point(150, 0), 0xFFFFFF);
}

TEST(ScreenCapture, SameSizeIsPixelForPixel) {
    auto pic = test::makePicture(40, 30);
    ScriptedCapture capture(gradient());
    ASSERT_TRUE(paintDesktop(*pic, capture));
    EXPECT_TRUE(test::samePixels(pic->renderImage(), gradient()));
}

TEST(ScreenCapture, NoImageDrawsNothing) {
    auto pic = test::makePicture(40, 30);
    ScriptedCapture capture{QImage()};
    EXPECT_FALSE(paintDesktop(*pic, capture));
    EXPECT_EQ(capture.calls, 1);
    EXPECT_TRUE(pic->displayList().empty());
}

}  // namespace
}  // namespace molva::ui
