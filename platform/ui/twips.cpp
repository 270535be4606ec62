/*
 * Converts twips to whole pixels and back for widget geometry, refusing bad values with
 * PropertyError before a widget is touched.
 */
#include "platform/ui/twips.h"

#include <cmath>

#include "platform/ui/errors.h"

namespace molva::ui {

namespace {
// QWIDGETSIZE_MAX: beyond it Qt clamps silently, which would hide a wrong value.
constexpr double kMaxPixels = 16777215.0;
}  // namespace

int toPixels(double twips) {
    // NaN compares false with both limits below, so it must be refused here.
    if (!std::isfinite(twips)) throw PropertyError("无效的属性值");
    // 1000 twips are 66.67 pixels and give 67; -7.5 twips, half a pixel below zero, give 0.
    const double px = std::floor(twips / kTwipsPerPixel + 0.5);
    if (px > kMaxPixels || px < -kMaxPixels) throw PropertyError("无效的属性值");
    return static_cast<int>(px);
}

int toPixelSize(double twips) {
    const int px = toPixels(twips);
    // The sign is tested on the twips because -3 twips already round to 0 pixels.
    if (twips < 0) throw PropertyError("无效的属性值");
    return px;
}

int twipsLeft(const QWidget& w) { return toTwips(w.x()); }
int twipsTop(const QWidget& w) { return toTwips(w.y()); }
int twipsWidth(const QWidget& w) { return toTwips(w.width()); }
int twipsHeight(const QWidget& w) { return toTwips(w.height()); }

void setTwipsLeft(QWidget& w, double left) { w.move(toPixels(left), w.y()); }
void setTwipsTop(QWidget& w, double top) { w.move(w.x(), toPixels(top)); }
void setTwipsWidth(QWidget& w, double width) { w.resize(toPixelSize(width), w.height()); }
void setTwipsHeight(QWidget& w, double height) { w.resize(w.width(), toPixelSize(height)); }

void setTwipsGeometry(QWidget& w, double left, double top, double width, double height) {
    // All four values are converted before the single call that moves and resizes.
    const QRect r(toPixels(left), toPixels(top), toPixelSize(width), toPixelSize(height));
    w.setGeometry(r);
}

}  // namespace molva::ui
