/*
 * Converts between the programs' packed colour values, QColor and the current palette. A value
 * with the top bit set goes through toQColor to systemColor, which reads its role from the palette
 * at that moment; other values are unpacked byte by byte. Contrast is measured on resolved values,
 * so a reference and a plain colour can be compared.
 */
#include "platform/ui/colors.h"

#include <QGuiApplication>
#include <QPalette>

#include "platform/ui/surface/colour.h"

namespace molva::ui {

namespace {

QPalette appPalette() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return QGuiApplication::palette();
    return QPalette();
}

// An index without a case, such as 0x02, reads as the window colour.
QColor systemColor(unsigned index) {
    const QPalette p = appPalette();
    switch (index) {
    case 0x00: return p.color(QPalette::Button);           // scroll bar
    case 0x01: return p.color(QPalette::Dark);             // desktop
    case 0x04: return p.color(QPalette::Window);           // menu
    case 0x05: return p.color(QPalette::Base);             // window background
    case 0x06: return p.color(QPalette::Shadow);           // window frame
    case 0x07: return p.color(QPalette::WindowText);       // menu text
    case 0x08: return p.color(QPalette::Text);             // window text
    case 0x0D: return p.color(QPalette::Highlight);
    case 0x0E: return p.color(QPalette::HighlightedText);
    case 0x0F: return p.color(QPalette::Button);           // button face
    case 0x10: return p.color(QPalette::Dark);             // button shadow
    case 0x11: return p.color(QPalette::Disabled, QPalette::Text);
    case 0x12: return p.color(QPalette::ButtonText);
    case 0x14: return p.color(QPalette::Light);            // button highlight
    case 0x17: return p.color(QPalette::ToolTipText);
    case 0x18: return p.color(QPalette::ToolTipBase);
    default: return p.color(QPalette::Window);
    }
}

}  // namespace

Rgb fromQColor(const QColor& c) { return rgb(c.red(), c.green(), c.blue()); }

// The drawing surface's measure, on the windows' colour values (system colours as the palette
// shows them now).
double contrastRatio(Rgb a, Rgb b) { return draw::contrastOf(draw::toRgb(resolveColor(a)), draw::toRgb(resolveColor(b))); }

// A tie goes to black. On white, black gives 21 and white 1, so black is chosen.
Rgb readableTextOn(Rgb background) {
    constexpr Rgb kBlack = 0x000000, kWhite = 0xFFFFFF;
    return contrastRatio(kBlack, background) >= contrastRatio(kWhite, background) ? kBlack : kWhite;
}

QColor toQColor(Rgb c) {
    if (isSystemColor(c)) return systemColor(c & 0xFFu);
    // Red is the low byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

// A plain value loses its top byte, so the result never counts as a system reference.
Rgb resolveColor(Rgb c) { return isSystemColor(c) ? fromQColor(toQColor(c)) : (c & 0xFFFFFFu); }

}  // namespace molva::ui
