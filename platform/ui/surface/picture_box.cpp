/*
 * Turns drawing calls in user units into records whose device points are fixed when the call is
 * made, and replays those records into pixels when something asks for them. A figure method
 * converts through the current scale, copies pen, fill or font into its record and passes it to
 * append, which schedules a repaint. Painting and Point go through ensureCache, which draws just
 * the records added since the last time or rebuilds the buffer when area or ratio no longer fit;
 * saving and image export replay the whole list. list_, bounds_ and halos_ have to change
 * together, because halos_ holds indexes into list_ and bounds_ runs parallel to it.
 */
#include "platform/ui/surface/picture_box.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "platform/ui/surface/bmp_writer.h"
#include "platform/ui/surface/picture_controls.h"
#include "platform/ui/surface/render.h"

namespace molva::ui {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;
// Pixel coordinates are kept within ±2^30 so that every product in the rasteriser is exact.
constexpr double kDeviceLimit = 1073741824.0;
// A picture up to this many pixels is cached whole; a larger one only around what is seen.
constexpr std::int64_t kWholeCachePixels = 4 * 1024 * 1024;
// Extra pixels at ratio 1 kept on each side of the needed part, so that short scrolls and nearby
// Point reads find their pixels without a rebuild.
constexpr std::int64_t kCacheMargin = 256;
// Must match paintEvent, which draws the border as two nested one-pixel frames; everything that
// maps widget to picture positions subtracts this through clientOffset.
constexpr int kBorderPixels = 2;
// The small slack lets a full turn through that rounding has pushed a hair above 2π.
constexpr double kAngleLimit = 2.0 * std::numbers::pi + 1e-9;
// The width of a text's halo round its ink: enough that no line touches a digit or a sign.
constexpr std::int64_t kHaloPixels = 1;

// Halves round upwards on both sides of zero (2.5 gives 3, -2.5 gives -2), so the pixel grid has
// the same spacing across the origin. NaN and infinity are rejected before the cast, which would
// be undefined for them.
std::int64_t device(double v) {
    if (!std::isfinite(v) || std::abs(v) > kDeviceLimit) throw std::out_of_range("coordinate outside the drawable range");
    return static_cast<std::int64_t>(std::floor(v + 0.5));
}

// For widget geometry, unlike device: lround sends halves away from zero, so -2.5 gives -3. The
// limit of 2^30 keeps the result within an int.
int toPixels(double v) {
    if (!std::isfinite(v) || std::abs(v) > kDeviceLimit) throw std::out_of_range("position outside the drawable range");
    return static_cast<int>(std::lround(v));
}

int vbButton(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// Uses the same bit values as vbButton but adds them up: left and middle held together give 5.
int vbButtons(Qt::MouseButtons b) {
    return (b.testFlag(Qt::LeftButton) ? 1 : 0) | (b.testFlag(Qt::RightButton) ? 2 : 0) |
           (b.testFlag(Qt::MiddleButton) ? 4 : 0);
}

int vbShift(Qt::KeyboardModifiers m) {
    return (m.testFlag(Qt::ShiftModifier) ? 1 : 0) | (m.testFlag(Qt::ControlModifier) ? 2 : 0) |
           (m.testFlag(Qt::AltModifier) ? 4 : 0);
}

std::uint32_t checkedRgb(OleColour c) { return draw::toRgb(c); }

// A shift that puts an aliased Qt pen of `width` pixels, on a screen of `ratio` device pixels
// per pixel, on the device pixels under the pixels it covers at ratio 1: Qt centres a pen of
// odd device width on the pixel right of and below a point, one of even width on the point.
double penShift(int width, double ratio) {
    // Width 1 at ratio 2 is 2 device pixels, even, so the shift is 0.5 - 0 = 0.5, one device
    // pixel. Width 2 at ratio 1.5 is 3, odd, so it is 0 - 0.5 / 1.5, about -0.33. At ratio 1 both
    // terms cancel.
    const long deviceWidth = std::lround(width * ratio);
    return (width % 2 != 0 ? 0.5 : 0.0) - (deviceWidth % 2 != 0 ? 0.5 / ratio : 0.0);
}

// The image borrows the buffer instead of copying it, so `pixels` must outlive it and must not be
// reallocated meanwhile. Rows follow each other without padding, as they do in RenderCache.
QImage wrap(std::uint32_t* pixels, const draw::PixelRect& area) {
    return QImage(reinterpret_cast<uchar*>(pixels), static_cast<int>(area.width()), static_cast<int>(area.height()),
                  static_cast<qsizetype>(area.width() * 4), QImage::Format_RGB32);
}

// The views point into `text`, which must stay alive while they are used. There is at least one
// line, even for empty text, and a final newline adds an empty one: "a\r\nb\n" gives "a", "b" and
// "".
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace

// --- Placement ------------------------------------------------------------------------------

namespace draw {

void placeInContainer(QWidget* control, const ControlBounds& b) {
    // Written as a negated comparison so that NaN is refused along with negative sizes.
    if (!(b.width >= 0) || !(b.height >= 0)) throw std::invalid_argument("negative size");
    int x, y, w, h;
    if (auto* pic = qobject_cast<PictureBox*>(control->parentWidget())) {
        const double px0 = pic->toPixelX(b.left), py0 = pic->toPixelY(b.top);
        x = pic->clientOffset() + toPixels(px0);
        y = pic->clientOffset() + toPixels(py0);
        // The size is the distance between two converted edges, so the scale's origin cancels out;
        // abs keeps it positive when the scale runs the other way.
        w = toPixels(std::abs(pic->toPixelX(b.left + b.width) - px0));
        h = toPixels(std::abs(pic->toPixelY(b.top + b.height) - py0));
    } else {
        x = toPixels(b.left / kTwipsPerPixel);
        y = toPixels(b.top / kTwipsPerPixel);
        w = toPixels(b.width / kTwipsPerPixel);
        h = toPixels(b.height / kTwipsPerPixel);
    }
    control->setGeometry(x, y, w, h);
}

// The inverse of placeInContainer, taken from the widget's whole pixels, so a value read back can
// differ from the one set by the rounding.
ControlBounds boundsInContainer(const QWidget* control) {
    const QRect g = control->geometry();
    if (auto* pic = qobject_cast<const PictureBox*>(control->parentWidget())) {
        const int off = pic->clientOffset();
        const double left = pic->fromPixelX(g.x() - off), top = pic->fromPixelY(g.y() - off);
        return {left, top, std::abs(pic->fromPixelX(g.x() - off + g.width()) - left),
                std::abs(pic->fromPixelY(g.y() - off + g.height()) - top)};
    }
    return {g.x() * kTwipsPerPixel, g.y() * kTwipsPerPixel, g.width() * kTwipsPerPixel,
            g.height() * kTwipsPerPixel};
}

}  // namespace draw

using draw::kTwipsPerPixel;

// --- Construction ---------------------------------------------------------------------------

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    // Qt then leaves the background alone, so paintEvent has to cover the exposed pixels itself,
    // with the image or back colour inside and the frame lines outside.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Makes move events arrive with no button held, so onMouseMove can be called with 0 for the
    // buttons.
    setMouseTracking(true);
    backRgb_ = checkedRgb(backColor_);
    qfont_ = draw::resolveFont(font_);
}

PictureBox::~PictureBox() = default;

void PictureBox::setBounds(double left, double top, double width, double height) {
    draw::placeInContainer(this, {left, top, width, height});
}

void PictureBox::moveTo(double left, double top) {
    const draw::ControlBounds b = bounds();
    draw::placeInContainer(this, {left, top, b.width, b.height});
}

void PictureBox::resizeTo(double width, double height) {
    const draw::ControlBounds b = bounds();
    draw::placeInContainer(this, {b.left, b.top, width, height});
}

void PictureBox::setBorderStyle(BorderStyle style) {
    if (style == border_) return;
    border_ = style;
    // The client area changes with the border though the widget's size does not, so no resizeEvent
    // comes to discard the caches. Marking them invalid makes ensureCache rebuild them; their
    // memory stays for reuse.
    screen_.valid = false;
    point_.valid = false;
    update();
}

int PictureBox::clientOffset() const { return border_ == BorderStyle::FixedSingle ? kBorderPixels : 0; }
// A 100 pixel wide widget with a border leaves 96; one narrower than its two borders gives 0
// instead of a negative width.
int PictureBox::clientWidthPx() const { return std::max(0, width() - 2 * clientOffset()); }
int PictureBox::clientHeightPx() const { return std::max(0, height() - 2 * clientOffset()); }

draw::PixelRect PictureBox::clientArea() const { return {0, 0, clientWidthPx(), clientHeightPx()}; }
draw::PixelRect PictureBox::deviceArea(double ratio) const { return draw::scaledRect(clientArea(), ratio); }

// --- Scale ----------------------------------------------------------------------------------

PictureBox::UserScale PictureBox::effectiveScale() const {
    // Without a user scale the units are twips and the extent follows the widget. With one, the
    // stored extent stays and a resize changes the pixels per unit instead.
    if (userScale_) return *userScale_;
    return {0, 0, clientWidthPx() * kTwipsPerPixel, clientHeightPx() * kTwipsPerPixel};
}

double PictureBox::scaleLeft() const { return effectiveScale().left; }
double PictureBox::scaleTop() const { return effectiveScale().top; }
double PictureBox::scaleWidth() const { return effectiveScale().width; }
double PictureBox::scaleHeight() const { return effectiveScale().height; }

// Setting one part freezes the other three at their present values: from here on the scale no
// longer follows the widget's size until resetScale.
void PictureBox::setScaleLeft(double v) {
    UserScale s = effectiveScale();
    s.left = v;
    userScale_ = s;
}
void PictureBox::setScaleTop(double v) {
    UserScale s = effectiveScale();
    s.top = v;
    userScale_ = s;
}
void PictureBox::setScaleWidth(double v) {
    // The width is a divisor in pixelsPerUnitX. A negative value is accepted and reverses the
    // axis.
    if (v == 0 || !std::isfinite(v)) throw std::invalid_argument("scale width must not be 0");
    UserScale s = effectiveScale();
    s.width = v;
    userScale_ = s;
}
void PictureBox::setScaleHeight(double v) {
    if (v == 0 || !std::isfinite(v)) throw std::invalid_argument("scale height must not be 0");
    UserScale s = effectiveScale();
    s.height = v;
    userScale_ = s;
}
// The corners may come in either order. Scale(0, 100, 200, 0) stores top 100 and height -100, so
// on a client 50 pixels high y = 0 maps to (0 - 100) * (50 / -100) = 50, the bottom, and y grows
// upwards.
void PictureBox::Scale(double x1, double y1, double x2, double y2) {
    if (x1 == x2 || y1 == y2) throw std::invalid_argument("scale corners must differ");
    userScale_ = UserScale{x1, y1, x2 - x1, y2 - y1};
}
void PictureBox::resetScale() { userScale_.reset(); }

// Pixels per unit carry the sign of the scale: negative on a reversed axis, and 0 under a user
// scale when the client area has no width.
double PictureBox::pixelsPerUnitX() const {
    if (!userScale_) return 1.0 / kTwipsPerPixel;
    return clientWidthPx() / userScale_->width;
}
double PictureBox::pixelsPerUnitY() const {
    if (!userScale_) return 1.0 / kTwipsPerPixel;
    return clientHeightPx() / userScale_->height;
}

double PictureBox::toPixelX(double x) const {
    if (!userScale_) return x / kTwipsPerPixel;
    return (x - userScale_->left) * pixelsPerUnitX();
}
double PictureBox::toPixelY(double y) const {
    if (!userScale_) return y / kTwipsPerPixel;
    return (y - userScale_->top) * pixelsPerUnitY();
}
double PictureBox::fromPixelX(double px) const {
    if (!userScale_) return px * kTwipsPerPixel;
    const double k = pixelsPerUnitX();
    // An empty client area gives k = 0; the scale's edge is returned instead of dividing by it.
    return k == 0 ? userScale_->left : userScale_->left + px / k;
}
double PictureBox::fromPixelY(double py) const {
    if (!userScale_) return py * kTwipsPerPixel;
    const double k = pixelsPerUnitY();
    return k == 0 ? userScale_->top : userScale_->top + py / k;
}

// Line, Box, Circle and PSet call this while building their record, so a coordinate out of range
// throws before append and leaves both the picture and the current point as they were.
draw::PixelPoint PictureBox::toDevice(double x, double y) const {
    return {device(toPixelX(x)), device(toPixelY(y))};
}

// --- State ----------------------------------------------------------------------------------

void PictureBox::setForeColor(OleColour c) {
    // The result is dropped; the call comes first so that a colour the conversion throws on is not
    // stored.
    checkedRgb(c);
    foreColor_ = c;
}

// Changing the back colour also erases the figures, but unlike Cls leaves the current point alone.
// backRgb_ has to be set before clearImage, which fills the caches with it.
void PictureBox::setBackColor(OleColour c) {
    backRgb_ = checkedRgb(c);
    backColor_ = c;
    clearImage();
}

void PictureBox::setFillColor(OleColour c) {
    checkedRgb(c);
    fillColor_ = c;
}

void PictureBox::setDrawWidth(int pixels) {
    if (pixels < 1 || pixels > 32767) throw std::invalid_argument("draw width out of range");
    drawWidth_ = pixels;
}

void PictureBox::setFontSpec(const draw::FontSpec& f) {
    // The negated test also catches NaN, which would pass a plain `f.size <= 0`.
    if (!(f.size > 0) || !std::isfinite(f.size)) throw std::invalid_argument("font size must be positive");
    font_ = f;
    qfont_ = draw::resolveFont(font_);
}
// This and the other single-property setters change a copy and go through setFontSpec, which keeps
// qfont_ in step with font_ and leaves both untouched when the size is refused.
void PictureBox::setFontName(const std::string& name) {
    draw::FontSpec f = font_;
    f.name = name;
    setFontSpec(f);
}
void PictureBox::setFontSize(double points) {
    draw::FontSpec f = font_;
    f.size = points;
    setFontSpec(f);
}
void PictureBox::setFontBold(bool on) {
    draw::FontSpec f = font_;
    f.bold = on;
    setFontSpec(f);
}
void PictureBox::setFontItalic(bool on) {
    draw::FontSpec f = font_;
    f.italic = on;
    setFontSpec(f);
}

// A snapshot: colour, width and mode are copied into the record, so later changes to them affect
// new figures and not those already drawn.
draw::Pen PictureBox::pen(std::optional<OleColour> colour) const {
    const OleColour c = colour.value_or(foreColor_);
    return {c, checkedRgb(c), drawWidth_, drawMode_};
}

draw::Fill PictureBox::fill() const { return {fillStyle_, fillColor_, checkedRgb(fillColor_)}; }

// --- Figures --------------------------------------------------------------------------------

void PictureBox::append(draw::Primitive&& p) {
    // The size before the push is the index the record is about to get: with five records in the
    // list, 5 is noted.
    if (draw::onHalo(p)) halos_.push_back(list_.size());
    // Has to run before the move below, which may leave `p` without its contents.
    bounds_.push_back(draw::recordBounds(p));
    list_.push_back(std::move(p));
    // Just schedules a paint. The caches lag behind until ensureCache sees that upTo is below the
    // list's size, so many figures in a row cost one catch-up.
    update();
}

void PictureBox::clearImage() {
    list_.clear();
    bounds_.clear();
    halos_.clear();
    for (RenderCache* cache : {&screen_, &point_}) {
        if (!cache->valid) continue;
        draw::Canvas c{cache->pixels.data(), static_cast<std::ptrdiff_t>(cache->area.width()), cache->area};
        // A valid cache is refilled in place instead of being discarded: a plain background is the
        // correct picture of an empty list.
        c.fill(kOpaque | backRgb_);
        // The list starts again at index 0, so the next appended record is the first one this
        // cache has to draw.
        cache->upTo = 0;
    }
    update();
}

void PictureBox::Cls() {
    clearImage();
    // The origin in user units, which need not be the top left corner when a user scale is set.
    currentX_ = 0;
    currentY_ = 0;
}

void PictureBox::Line(double x1, double y1, double x2, double y2, std::optional<OleColour> colour) {
    draw::LineRec r{x1, y1, x2, y2, pen(colour), toDevice(x1, y1), toDevice(x2, y2)};
    append(std::move(r));
    currentX_ = x2;
    currentY_ = y2;
}

// Since Line leaves the current point at its end, repeated calls draw a connected polyline.
void PictureBox::LineTo(double x2, double y2, std::optional<OleColour> colour) {
    Line(currentX_, currentY_, x2, y2, colour);
}

void PictureBox::Box(double x1, double y1, double x2, double y2, std::optional<OleColour> colour) {
    // Differs from BoxFilled in the boolean alone; both store the pen and the fill as they stand
    // now.
    draw::BoxRec r{x1, y1, x2, y2, pen(colour), false, fill(), toDevice(x1, y1), toDevice(x2, y2)};
    append(std::move(r));
    currentX_ = x2;
    currentY_ = y2;
}

void PictureBox::BoxFilled(double x1, double y1, double x2, double y2, std::optional<OleColour> colour) {
    draw::BoxRec r{x1, y1, x2, y2, pen(colour), true, fill(), toDevice(x1, y1), toDevice(x2, y2)};
    append(std::move(r));
    currentX_ = x2;
    currentY_ = y2;
}

void PictureBox::Circle(double x, double y, double radius, const CircleOptions& o) {
    auto checkAngle = [](const std::optional<double>& a) {
        if (a && (!std::isfinite(*a) || std::abs(*a) > kAngleLimit))
            throw std::invalid_argument("circle angle outside -2π..2π");
    };
    checkAngle(o.start);
    checkAngle(o.end);
    if (!std::isfinite(radius) || !std::isfinite(o.aspect)) throw std::out_of_range("circle size outside the drawable range");

    draw::Ellipse e;
    e.centre = toDevice(x, y);
    // The radius is measured by the horizontal scale alone, so a circle with aspect 1 stays round
    // on screen even when x and y units differ in size.
    const double r = std::abs(radius * pixelsPerUnitX());
    const double aspect = std::abs(o.aspect);
    // The radius becomes the longer half-axis. With r = 100, aspect 0.5 gives rx 100 and ry 50,
    // and aspect 2 gives ry 100 and rx 50. Aspect 0 takes the first branch, so nothing is divided
    // by 0.
    if (aspect < 1) {
        e.rx = r;
        e.ry = r * aspect;
    } else {
        e.ry = r;
        e.rx = r / aspect;
    }
    if (e.rx > kDeviceLimit || e.ry > kDeviceLimit) throw std::out_of_range("circle size outside the drawable range");
    if (o.start || o.end) {
        e.arc = true;
        // One angle is enough to make an arc; a missing start counts as 0 and a missing end as a
        // full turn.
        const double s = o.start.value_or(0.0), t = o.end.value_or(2.0 * std::numbers::pi);
        // The sign is a flag and the size is the angle: a start of -1.5 sets pieStart and starts
        // at 1.5. Zero has no negative, so an angle of 0 cannot set the flag.
        e.pieStart = s < 0;
        e.pieEnd = t < 0;
        e.start = std::abs(s);
        e.end = std::abs(t);
    }
    draw::CircleRec rec{x, y, radius, o.start, o.end, o.aspect, pen(o.colour), fill(), e};
    append(std::move(rec));
    currentX_ = x;
    currentY_ = y;
}

void PictureBox::PSet(double x, double y, std::optional<OleColour> colour) {
    draw::PSetRec r{x, y, pen(colour), toDevice(x, y)};
    append(std::move(r));
    currentX_ = x;
    currentY_ = y;
}

long PictureBox::Point(double x, double y) {
    const double px = toPixelX(x), py = toPixelY(y);
    // Positions off the picture return -1 instead of throwing, which is why device is not used
    // here.
    if (!std::isfinite(px) || !std::isfinite(py)) return -1;
    // Rounds as device does, so reading where PSet drew hits the same pixel. The bounds are tested
    // while still in double, so a huge value cannot overflow the cast below.
    const double fx = std::floor(px + 0.5), fy = std::floor(py + 0.5);
    const draw::PixelRect client = clientArea();
    if (fx < 0 || fy < 0 || fx >= static_cast<double>(client.x1) || fy >= static_cast<double>(client.y1)) return -1;
    const auto ix = static_cast<std::int64_t>(fx), iy = static_cast<std::int64_t>(fy);
    // The picture's own pixels: from the screen's cache where it holds them, else from a cache
    // of their own, so a read never depends on the screen it is shown on.
    RenderCache* cache = &point_;
    // At ratio 1 the screen cache holds exactly the picture's own pixels, so the second buffer is
    // given up to save memory.
    if (devicePixelRatioF() == 1.0) {
        cache = &screen_;
        point_.drop();
    }
    ensureCache(*cache, {ix, iy, ix + 1, iy + 1}, 1.0);
    // Indexes are relative to the cached area, which may start inside the picture: with x0 = 100
    // and width 600, the pixel at x = 110 in the third row is 2 * 600 + 10 = 1210. ensureCache has
    // to come first, as it may move the area.
    const std::uint32_t c =
        cache->pixels[static_cast<std::size_t>((iy - cache->area.y0) * cache->area.width() + (ix - cache->area.x0))];
    return static_cast<long>(draw::fromRgb(c & 0x00FFFFFFu));
}

// Each non-empty line becomes a record of its own. An empty line adds none but still moves the
// current point, so "a\n\nb" leaves a blank line between the two.
void PictureBox::Print(std::string_view utf8, bool newLine) {
    const std::vector<std::string_view> lines = splitLines(utf8);
    const std::uint32_t rgb = checkedRgb(foreColor_);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const draw::TextMetrics m = draw::textMetrics(font_, qfont_, line);
        if (!line.empty()) {
            draw::TextRec r;
            r.x = currentX_;
            r.y = currentY_;
            r.text = std::string(line);
            r.font = font_;
            r.colour = foreColor_;
            r.rgb = rgb;
            r.at = toDevice(currentX_, currentY_);
            r.qfont = qfont_;
            r.layout = m.layout;
            if (textHalo_) {
                const QRect ink = draw::textInk(font_, qfont_, line);
                // Text without ink, such as blanks, gets no halo and keeps its plain colour.
                if (!ink.isEmpty()) {
                    r.halo = true;
                    r.rgb = draw::readableOn(rgb, backRgb_);
                    r.haloRgb = backRgb_;
                    // QRect's right and bottom are the last pixels inside, while PixelRect ends
                    // one past them, hence the + 1. With the text at x = 10 and ink from 1 to 8,
                    // the halo runs from 10 up to but not including 20.
                    r.haloArea = {r.at.x + ink.left() - kHaloPixels, r.at.y + ink.top() - kHaloPixels,
                                  r.at.x + ink.right() + 1 + kHaloPixels, r.at.y + ink.bottom() + 1 + kHaloPixels};
                }
            }
            append(std::move(r));
        }
        const bool last = i + 1 == lines.size();
        if (!last || newLine) {
            // A new line starts at the left edge of the scale, not where this Print began.
            currentX_ = scaleLeft();
            currentY_ += m.height / pixelsPerUnitY();
        } else {
            // With no line break after the last line, the point moves past the text, so the next
            // Print continues on the same line.
            currentX_ += m.advance / pixelsPerUnitX();
        }
    }
}

double PictureBox::TextWidth(std::string_view utf8) const {
    int widest = 0;
    for (std::string_view line : splitLines(utf8)) widest = std::max(widest, draw::textMetrics(font_, qfont_, line).advance);
    return widest / pixelsPerUnitX();
}

// The line height is measured on empty text, so it does not depend on the contents. A trailing
// newline counts as a further line: "a\n" is two lines high.
double PictureBox::TextHeight(std::string_view utf8) const {
    const int height = draw::textMetrics(font_, qfont_, "").height;
    return static_cast<double>(height) * static_cast<double>(splitLines(utf8).size()) / pixelsPerUnitY();
}

void PictureBox::PaintPicture(const QImage& image, double x, double y, double width, double height) {
    // Both corners are converted, not a corner and a size, so pictures that share an edge in user
    // units meet without a gap or overlap. The min and max below put the corners in order for
    // reversed scales and negative sizes.
    const draw::PixelPoint a = toDevice(x, y), b = toDevice(x + width, y + height);
    draw::PictureRec r{x, y, width, height, image.convertToFormat(QImage::Format_RGB32),
                       draw::PixelRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}};
    if (r.dest.empty() || r.image.isNull()) return;
    append(std::move(r));
}

// Paints before returning, whereas the update calls elsewhere wait for the event loop.
void PictureBox::Refresh() { repaint(); }

// --- Rendering ------------------------------------------------------------------------------

void PictureBox::renderInto(draw::Canvas& canvas, double ratio) const {
    canvas.fill(kOpaque | backRgb_);
    draw::renderRecords(list_, bounds_, canvas, ratio);
}

QImage PictureBox::renderImage() const { return renderImage(QRect(0, 0, clientWidthPx(), clientHeightPx())); }

QImage PictureBox::renderImage(const QRect& pixels) const {
    QImage image(pixels.size(), QImage::Format_RGB32);
    if (image.isNull()) return image;
    const draw::PixelRect area{pixels.x(), pixels.y(), pixels.x() + pixels.width(), pixels.y() + pixels.height()};
    // The canvas counts its stride in pixels and QImage in bytes, hence the division by 4. `area`
    // is in picture coordinates, so a part of the picture is drawn as it stands in the whole.
    draw::Canvas canvas{reinterpret_cast<std::uint32_t*>(image.bits()), static_cast<std::ptrdiff_t>(image.bytesPerLine() / 4), area};
    renderInto(canvas);
    return image;
}

QImage PictureBox::renderImageAt(double ratio) const {
    if (!(ratio > 0) || !std::isfinite(ratio)) throw std::invalid_argument("device pixel ratio must be positive");
    const draw::PixelRect area = deviceArea(ratio);
    QImage image(static_cast<int>(area.width()), static_cast<int>(area.height()), QImage::Format_RGB32);
    if (image.isNull()) return image;
    draw::Canvas canvas{reinterpret_cast<std::uint32_t*>(image.bits()), static_cast<std::ptrdiff_t>(image.bytesPerLine() / 4), area};
    renderInto(canvas, ratio);
    // Makes the image show at the picture's logical size: a client 100 pixels wide at ratio 2
    // gives 200 device pixels that still count as 100.
    image.setDevicePixelRatio(ratio);
    return image;
}

void PictureBox::RenderCache::drop() {
    valid = false;
    // Clearing alone would keep the vector's capacity; drop is meant to give the memory back,
    // unlike merely resetting `valid`.
    pixels.clear();
    pixels.shrink_to_fit();
}

void PictureBox::ensureCache(RenderCache& cache, const draw::PixelRect& need, double ratio) const {
    if (cache.valid && cache.ratio == ratio && cache.area.contains(need)) {
        // The area already fits, so just the records from upTo onwards are drawn over the existing
        // pixels. This relies on the list growing at its end or being emptied by clearImage.
        if (cache.upTo < list_.size()) {
            draw::Canvas c{cache.pixels.data(), static_cast<std::ptrdiff_t>(cache.area.width()), cache.area};
            draw::renderAppended(list_, bounds_, halos_, cache.upTo, c, ratio);
            cache.upTo = list_.size();
        }
        return;
    }
    // The cap counts device pixels, so a denser screen keeps the same memory bound and caches
    // whole only pictures that are smaller on it.
    const draw::PixelRect whole = deviceArea(ratio);
    draw::PixelRect area;
    // A picture of 2000 by 2000 is 4,000,000 pixels and is cached whole; at ratio 1.5 it is 3000
    // by 3000, 9,000,000, and just the needed part with its margin is kept, cut to the picture.
    if (whole.width() * whole.height() <= kWholeCachePixels) {
        area = whole;
    } else {
        const auto margin = static_cast<std::int64_t>(std::lround(kCacheMargin * ratio));
        area = draw::PixelRect{need.x0 - margin, need.y0 - margin, need.x1 + margin, need.y1 + margin}.intersected(whole);
    }
    // Cleared first, so that if allocating or drawing throws, the half-made buffer is not taken
    // for a finished one.
    cache.valid = false;
    cache.pixels.assign(static_cast<std::size_t>(area.width() * area.height()), 0u);
    cache.pixels.shrink_to_fit();
    cache.area = area;
    cache.ratio = ratio;
    draw::Canvas c{cache.pixels.data(), static_cast<std::ptrdiff_t>(area.width()), area};
    renderInto(c, ratio);
    cache.upTo = list_.size();
    // An empty area holds no pixel to serve, so it is not marked valid and the next request tries
    // again.
    cache.valid = !area.empty();
}

void PictureBox::SavePicture(const std::filesystem::path& path) const {
    const std::int64_t w = clientWidthPx(), h = clientHeightPx();
    // The picture is produced in bands of rows: each call draws rows firstRow up to firstRow +
    // rows in picture coordinates, so no buffer for the whole picture is needed here. It is drawn
    // at ratio 1, whatever the screen.
    draw::saveBmpFile(path, w, h, [&](std::int64_t firstRow, std::int64_t rows, std::uint32_t* pixels) {
        draw::Canvas canvas{pixels, static_cast<std::ptrdiff_t>(w), {0, firstRow, w, firstRow + rows}};
        renderInto(canvas);
    });
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const int off = clientOffset();
    const QRect client(off, off, clientWidthPx(), clientHeightPx());
    const QRect exposed = event->rect().intersected(client);
    // The screen's device pixels come from figures drawn at its resolution, one for one.
    const double ratio = devicePixelRatioF();
    // From widget pixels to the picture's device pixels: the border is taken off first, then the
    // rectangle is scaled and cut to the picture.
    auto device = [&](const QRect& r) {
        const QRect inClient = r.translated(-off, -off);
        return draw::scaledRect({inClient.x(), inClient.y(), inClient.x() + inClient.width(),
                                 inClient.y() + inClient.height()},
                                ratio)
            .intersected(deviceArea(ratio));
    };
    // The cached image's device pixels `part` at their place on the screen.
    auto showCached = [&](const draw::PixelRect& part) {
        const QImage image = wrap(screen_.pixels.data(), screen_.area);
        const draw::PixelRect shown = part.intersected(screen_.area);
        if (shown.empty()) return;
        const QRect source(static_cast<int>(shown.x0 - screen_.area.x0), static_cast<int>(shown.y0 - screen_.area.y0),
                           static_cast<int>(shown.width()), static_cast<int>(shown.height()));
        if (ratio == 1.0) {
            painter.drawImage(QPoint(static_cast<int>(off + shown.x0), static_cast<int>(off + shown.y0)), image, source);
            return;
        }
        const auto deviceOff = static_cast<std::int64_t>(std::lround(off * ratio));
        painter.save();
        // Cancels the painter's own scaling, so one unit is one device pixel and the cached pixels
        // are copied without resampling. The border offset is therefore scaled separately above: 2
        // at ratio 1.5 becomes 3.
        painter.setWorldTransform(QTransform::fromScale(1.0 / ratio, 1.0 / ratio));
        painter.drawImage(QPoint(static_cast<int>(deviceOff + shown.x0), static_cast<int>(deviceOff + shown.y0)), image,
                          source);
        painter.restore();
    };
    if (!exposed.isEmpty()) {
        // Asks for all that is visible, not just the exposed part; otherwise a large picture
        // repainted in small strips could rebuild its cache for one strip after another.
        const QRect seen = visibleRegion().boundingRect().intersected(client).united(exposed);
        ensureCache(screen_, device(seen), ratio);
        if (device(exposed).intersected(screen_.area).empty()) {
            // No device pixel of the image under a sliver of a fractional ratio's rounding.
            painter.fillRect(exposed, QColor::fromRgb(backRgb_));
        } else {
            showCached(device(exposed));
        }
    }
    // Line controls lie over the image but are no part of it.
    painter.setClipRect(client);
    painter.setRenderHint(QPainter::Antialiasing, false);
    std::vector<draw::PixelRect> underLines;
    for (const PictureLine* line : findChildren<PictureLine*>(Qt::FindDirectChildrenOnly)) {
        if (!line->isVisible()) continue;
        QPen pen(QColor::fromRgb(draw::toRgb(line->borderColor())), line->borderWidth());
        pen.setCapStyle(line->borderWidth() > 1 ? Qt::RoundCap : Qt::SquareCap);
        painter.setPen(pen);
        const double shift = penShift(line->borderWidth(), ratio);
        const QPointF a(toPixelX(line->x1()) + shift, toPixelY(line->y1()) + shift);
        const QPointF b(toPixelX(line->x2()) + shift, toPixelY(line->y2()) + shift);
        painter.drawLine(a + QPointF(off, off), b + QPointF(off, off));
        // More than half the pen's width on each side, which leaves room for caps, rounding and
        // the shift. These rectangles leave out `off`, so they share the coordinates of haloArea
        // and can be compared with it.
        const double reach = line->borderWidth() + 1;
        underLines.push_back(draw::scaledRect({static_cast<std::int64_t>(std::floor(std::min(a.x(), b.x()) - reach)),
                                               static_cast<std::int64_t>(std::floor(std::min(a.y(), b.y()) - reach)),
                                               static_cast<std::int64_t>(std::ceil(std::max(a.x(), b.x()) + reach)),
                                               static_cast<std::int64_t>(std::ceil(std::max(a.y(), b.y()) + reach))},
                                              ratio));
    }
    // A text on a halo stands over them too: its halo is shown again where a line crossed it.
    if (!underLines.empty() && !exposed.isEmpty() && screen_.valid) {
        // Limits the repair to what this event repaints; outside it the lines are not drawn again
        // and would be erased.
        painter.setClipRect(exposed);
        for (std::size_t i : halos_) {
            // std::get throws on another kind of record, so halos_ may hold indexes of text
            // records alone.
            const auto& t = std::get<draw::TextRec>(list_[i]);
            const draw::PixelRect halo =
                ratio == 1.0 ? t.haloArea : std::get<draw::TextRec>(draw::scaledRecord(t, ratio)).haloArea;
            for (const draw::PixelRect& under : underLines)
                if (halo.intersects(under)) {
                    // Copies the halo's whole rectangle from the cache, with the text and whatever
                    // else was drawn there. One crossing line is enough, so the search stops.
                    showCached(halo);
                    break;
                }
        }
    }
    if (border_ == BorderStyle::FixedSingle) {
        // The frame lies outside the client area, which the clips set above would cut away.
        painter.setClipping(false);
        painter.translate(penShift(1, ratio), penShift(1, ratio));
        const QRect r = rect();
        painter.setPen(QColor::fromRgb(draw::toRgb(draw::sys::ButtonShadow)));
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(QColor::fromRgb(draw::toRgb(draw::sys::DarkShadow3D)));
        painter.drawLine(r.topLeft() + QPoint(1, 1), r.topRight() + QPoint(-1, 1));
        painter.drawLine(r.topLeft() + QPoint(1, 1), r.bottomLeft() + QPoint(1, -1));
        // Drawn after the dark lines, so the light ones win the bottom left and top right corners
        // they share; the inner frame follows the same order.
        painter.setPen(QColor::fromRgb(draw::toRgb(draw::sys::Highlight3D)));
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        painter.setPen(QColor::fromRgb(draw::toRgb(draw::sys::Light3D)));
        painter.drawLine(r.bottomLeft() + QPoint(1, -1), r.bottomRight() + QPoint(-1, -1));
        painter.drawLine(r.topRight() + QPoint(-1, 1), r.bottomRight() + QPoint(-1, -1));
    }
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The figures keep their pixels; only the rendered part has to follow the new size.
    screen_.drop();
    point_.drop();
}

// Passes the button that changed, while mouseMoveEvent passes all that are held. Positions lose
// the border first: with one, widget x = 12 is picture pixel 10, then converted to user units.
void PictureBox::mousePressEvent(QMouseEvent* event) {
    if (onMouseDown)
        onMouseDown(vbButton(event->button()), vbShift(event->modifiers()),
                    fromPixelX(event->position().x() - clientOffset()), fromPixelY(event->position().y() - clientOffset()));
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    if (onMouseMove)
        onMouseMove(vbButtons(event->buttons()), vbShift(event->modifiers()),
                    fromPixelX(event->position().x() - clientOffset()), fromPixelY(event->position().y() - clientOffset()));
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    if (onMouseUp)
        onMouseUp(vbButton(event->button()), vbShift(event->modifiers()),
                  fromPixelX(event->position().x() - clientOffset()), fromPixelY(event->position().y() - clientOffset()));
    // The release that ends a double click still reports onMouseUp but no second onClick; the flag
    // serves once.
    if (suppressClick_) {
        suppressClick_ = false;
        return;
    }
    // Letting go outside the widget cancels the click.
    if (onClick && rect().contains(event->position().toPoint())) onClick();
}

// Qt sends this in place of the second press, and QWidget's own handler, which would call
// mousePressEvent, is not called. A double click thus gives down, up, click, double click, up.
void PictureBox::mouseDoubleClickEvent(QMouseEvent*) {
    suppressClick_ = true;
    if (onDblClick) onDblClick();
}

}  // namespace molva::ui
