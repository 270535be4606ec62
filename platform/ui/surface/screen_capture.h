#pragma once
// The desktop as an image, for the screen pen's snapshot. Windows take a ScreenCapture so that
// tests can hand them a scripted one.
#include <QImage>

namespace molva::ui {

class PictureBox;

class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    // The whole desktop, one image pixel per screen pixel; a null image when nothing can be
    // captured.
    virtual QImage grabDesktop() = 0;
};

// The primary screen through Qt. On X11 that is the desktop; with the offscreen platform it
// holds the program's own windows only.
class QtScreenCapture final : public ScreenCapture {
public:
    QImage grabDesktop() override;
};

// Copies the desktop into the picture's persistent image, stretched from its own size to the
// picture's drawing area at (0, 0) (pixel for pixel when the picture covers the screen).
// Returns false, drawing nothing, when the capture gives no image.
bool paintDesktop(PictureBox& picture, ScreenCapture& capture);

}  // namespace molva::ui
