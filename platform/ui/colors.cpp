#include "platform/ui/colors.h"

#include <algorithm>
#include <cmath>

#include <QGuiApplication>
#include <QPalette>

namespace molva::ui {

namespace {

QPalette appPalette() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return QGuiApplication::palette();
    return QPalette();
}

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

namespace {

double relativeLuminance(Rgb c) {
    c = resolveColor(c);
    const auto linear = [](unsigned channel) {
        const double v = channel / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c & 0xFF) + 0.7152 * linear((c >> 8) & 0xFF) + 0.0722 * linear((c >> 16) & 0xFF);
}

}  // namespace

double contrastRatio(Rgb a, Rgb b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb readableTextOn(Rgb background) {
    constexpr Rgb kBlack = 0x000000, kWhite = 0xFFFFFF;
    return contrastRatio(kBlack, background) >= contrastRatio(kWhite, background) ? kBlack : kWhite;
}

QColor toQColor(Rgb c) {
    if (isSystemColor(c)) return systemColor(c & 0xFFu);
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

Rgb resolveColor(Rgb c) { return isSystemColor(c) ? fromQColor(toQColor(c)) : (c & 0xFFFFFFu); }

}  // namespace molva::ui
