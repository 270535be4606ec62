#pragma once
// The screen pen's drawing window: borderless, as large as the screen, showing a snapshot of
// the desktop taken when it loads, at 150/255 opacity so that the live desktop shows through.
// The tools paint into the snapshot's persistent image; tool, pen width and colour are read
// from the palette at every pointer event. While the pointer moves with no stroke under way
// near the palette's place, the palette comes up; elsewhere this window comes up over it.
#include <cstdint>

#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/surface/picture_box.h"
#include "platform/ui/surface/screen_capture.h"
#include "screen_tools/pen/pen_geometry.h"

namespace molva::screen_pen {

class vantoril;

// Opacity of the window (snapshot and strokes alike).
inline constexpr int kOverlayAlpha = 150;

class transcreen final : public ui::Form {
public:
    transcreen(vantoril& palette, ui::ScreenCapture& capture);
    ~transcreen() override;

    // The persistent image: the desktop snapshot and every stroke on it.
    ui::PictureBox& picture() const;

    // Pointer events: buttons (1 left, 2 right, 4 middle; for a move those held), shift, and the
    // position in twips relative to the window.
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);

    // Stroke state: the press point and the last point, whole twips.
    std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;

protected:
    void onLoad() override;
    void onResize() override;

private:
    void hoverRule(int button, float x, float y);
    bool selected(int tool) const;
    void takePen();
    std::uint32_t drawingColour() const;
    void drawEllipse(double u, double v, std::uint32_t colour);
    void drawArrowHead(float x, float y, HeadAt at);

    vantoril& palette_;
    ui::ScreenCapture& capture_;
    ui::HostedWidget surface_;
};

}  // namespace molva::screen_pen
