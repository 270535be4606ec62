#include "screen_tools/pen/transcreen.h"

#include <exception>

#include <QCursor>

#include "platform/ui/desktop.h"
#include "platform/ui/handler.h"
#include "screen_tools/pen/pen_geometry.h"
#include "screen_tools/pen/vantoril.h"

namespace molva::screen_pen {

namespace {

// Every step of the load, the hover rule and the tools is passed over when it fails (a figure
// beyond the drawable range, a width list without a number): only that step is left out.
template <class Fn>
void passOver(Fn&& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

constexpr ui::draw::OleColour kWhite = ui::draw::rgb(255, 255, 255);

}  // namespace

transcreen::transcreen(vantoril& palette, ui::ScreenCapture& capture)
    : ui::Form("transcreen"), palette_(palette), capture_(capture), surface_(this, new ui::PictureBox()) {
    setCaption("transcreen");
    setBorderStyle(ui::BorderStyle::None);
    setShowInTaskbar(false);
    setBackColor(kWhite);
    ui::PictureBox& pic = picture();
    pic.setBackColor(kWhite);
    pic.setDrawMode(ui::draw::DrawMode::Copy);
    pic.setFillStyle(ui::draw::FillStyle::Transparent);
    pic.onMouseDown = [this](int b, int s, double x, double y) {
        ui::runFromWindowSystem([&] { MouseDown(b, s, static_cast<float>(x), static_cast<float>(y)); });
    };
    pic.onMouseMove = [this](int b, int s, double x, double y) {
        ui::runFromWindowSystem([&] { MouseMove(b, s, static_cast<float>(x), static_cast<float>(y)); });
    };
    pic.onMouseUp = [this](int b, int s, double x, double y) {
        ui::runFromWindowSystem([&] { MouseUp(b, s, static_cast<float>(x), static_cast<float>(y)); });
    };
}

transcreen::~transcreen() = default;

ui::PictureBox& transcreen::picture() const { return *static_cast<ui::PictureBox*>(surface_.widget()); }

void transcreen::onLoad() {
    passOver([this] {
        window()->setCursor(Qt::CrossCursor);
        picture().setCursor(Qt::CrossCursor);
    });
    passOver([this] { move(0, 0, ui::screenWidth(), ui::screenHeight()); });
    // The snapshot, before the window is first shown so that it is not in it: the whole
    // desktop stretched over the whole drawing area, pixel for pixel when the sizes agree.
    passOver([this] { surface_.move(0, 0, scaleWidth(), scaleHeight()); });
    passOver([this] { ui::paintDesktop(picture(), capture_); });
    // Layered with constant alpha: without a compositor the window simply stays opaque.
    passOver([this] { setOpacity(kOverlayAlpha / 255.0); });
    passOver([this] { palette_.show(); });
}

void transcreen::onResize() {
    passOver([this] { surface_.move(0, 0, scaleWidth(), scaleHeight()); });
}

bool transcreen::selected(int tool) const {
    try {
        return palette_.toolImage(tool).borderStyle() == 0;
    } catch (const std::exception&) {
        return false;
    }
}

std::uint32_t transcreen::drawingColour() const {
    const ui::draw::OleColour c = palette_.swatch().backColor();
    return ui::draw::isSystemColour(c) ? ui::draw::fromRgb(ui::draw::toRgb(c)) : c;
}

void transcreen::takePen() {
    ui::PictureBox& pic = picture();
    passOver([&] { pic.setDrawWidth(penWidthFromText(palette_.Combo1.text())); });
    passOver([&] { pic.setForeColor(drawingColour()); });
}

void transcreen::drawEllipse(double u, double v, std::uint32_t colour) {
    const EllipseArgs e = ellipseFor(x0, y0, u, v);
    picture().Circle(x0, y0, e.radius, {.colour = colour, .aspect = e.aspect});
}

void transcreen::drawArrowHead(float x, float y, HeadAt at) {
    ui::PictureBox& pic = picture();
    const auto barbs = arrowHead(x0, y0, x, y, at);
    for (const Segment& b : barbs) passOver([&] { pic.Line(b.from.x, b.from.y, b.to.x, b.to.y); });
}

void transcreen::hoverRule(int button, float x, float y) {
    if (!hoverRuleApplies(button)) return;
    try {
        const float px = x + static_cast<float>(left());
        const float py = y + static_cast<float>(top());
        ui::Form& up = insideHoverZone(px, py, palette_.left(), palette_.top(), palette_.width(), palette_.height())
                           ? static_cast<ui::Form&>(palette_)
                           : static_cast<ui::Form&>(*this);
        // Raising the window that is up already would only flood the window manager with
        // requests at every pointer move.
        if (up.windowState() == ui::WindowState::Minimized) up.setWindowState(ui::WindowState::Normal);
        if (ui::activeForm() != &up || !up.visible()) up.show();
    } catch (const std::exception&) {
    }
}

void transcreen::MouseDown(int, int, float x, float y) {
    try {
        const std::int32_t px = wholeTwip(x);
        const std::int32_t py = wholeTwip(y);
        x0 = x1 = px;
        y0 = y1 = py;
    } catch (const std::exception&) {
        // Not a position on any screen: the stroke keeps its old points.
    }
}

void transcreen::MouseMove(int button, int, float x, float y) {
    hoverRule(button, x, y);
    if (button != 1) return;
    ui::PictureBox& pic = picture();
    auto moveLastPoint = [&] {
        passOver([&] { x1 = wholeTwip(x); });
        passOver([&] { y1 = wholeTwip(y); });
    };
    auto preview = [&] { return previewColour(drawingColour()); };

    if (selected(kFreehand)) {
        // Freehand keeps the mix the previous action left: copy after any completed figure.
        takePen();
        passOver([&] { pic.Line(x, y, x1, y1); });
        moveLastPoint();
    }
    for (int tool : {kLine, kSingleArrow, kDoubleArrow}) {
        if (!selected(tool)) continue;
        pic.setDrawMode(ui::draw::DrawMode::Xor);
        takePen();
        passOver([&] { pic.Line(x0, y0, x1, y1, preview()); });  // takes the old preview away
        passOver([&] { pic.Line(x0, y0, x, y, preview()); });
        moveLastPoint();
    }
    if (selected(kRectangle)) {
        pic.setDrawMode(ui::draw::DrawMode::Xor);
        takePen();
        passOver([&] { pic.Box(x0, y0, x1, y1, preview()); });
        passOver([&] { pic.Box(x0, y0, x, y, preview()); });
        moveLastPoint();
    }
    if (selected(kEllipse)) {
        pic.setDrawMode(ui::draw::DrawMode::Xor);
        takePen();
        passOver([&] { drawEllipse(x, y, preview()); });
        passOver([&] { drawEllipse(x1, y1, preview()); });
        moveLastPoint();
    }
}

void transcreen::MouseUp(int, int, float x, float y) {
    ui::PictureBox& pic = picture();
    auto line = [&] {
        pic.setDrawMode(ui::draw::DrawMode::Copy);
        takePen();
        passOver([&] { pic.Line(x0, y0, x, y); });
    };
    if (selected(kLine)) line();
    if (selected(kSingleArrow)) {
        line();
        passOver([&] { drawArrowHead(x, y, HeadAt::Release); });
    }
    if (selected(kDoubleArrow)) {
        line();
        passOver([&] { drawArrowHead(x, y, HeadAt::Release); });
        passOver([&] { drawArrowHead(x, y, HeadAt::Press); });
    }
    if (selected(kRectangle)) {
        pic.setDrawMode(ui::draw::DrawMode::Copy);
        takePen();
        passOver([&] { pic.Box(x0, y0, x, y); });
    }
    if (selected(kEllipse)) {
        pic.setDrawMode(ui::draw::DrawMode::Copy);
        takePen();
        passOver([&] { drawEllipse(x, y, pic.foreColor()); });
        // The centre dot, in the background colour and the pen width, covers the mark the
        // first preview left at the press point.
        passOver([&] { pic.setDrawWidth(penWidthFromText(palette_.Combo1.text())); });
        passOver([&] { pic.setFillColor(pic.backColor()); });
        pic.setFillStyle(ui::draw::FillStyle::Solid);
        passOver([&] { pic.Circle(x0, y0, 0.00001, {.colour = pic.backColor()}); });
        pic.setFillStyle(ui::draw::FillStyle::Transparent);
    }
}

}  // namespace molva::screen_pen
