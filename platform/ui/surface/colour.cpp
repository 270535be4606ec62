/*
 * Resolves window colour values to 0x00RRGGBB and finds text colours that contrast enough with
 * their background. toRgb takes system colours from the application palette or, failing that, from
 * a fixed table. readableOn measures contrast from luminances and, when it is too low, shifts only
 * the lightness in HSL, searching towards black and towards white and keeping the smaller change.
 * readableColour wraps that search for values in the windows' own form.
 */
#include "platform/ui/surface/colour.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace molva::ui::draw {

namespace {

constexpr int kSystemColourCount = 25;

// The usual Windows scheme, used where no palette role corresponds or no application runs.
constexpr std::array<std::uint32_t, kSystemColourCount> kWindowsScheme = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000,
    0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x3399FF, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D,
    0x000000, 0x434E54, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xFFFFE1};

struct Role {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Indexes without a matching role (0 to 3, 6, 9 to 12 and 19) leave `out` untouched and return
// false, which sends toRgb to kWindowsScheme.
bool paletteRole(int index, Role& out) {
    switch (index) {
    case 4: out = {QPalette::Active, QPalette::Window}; return true;
    case 5: out = {QPalette::Active, QPalette::Base}; return true;
    case 7: out = {QPalette::Active, QPalette::WindowText}; return true;
    case 8: out = {QPalette::Active, QPalette::Text}; return true;
    case 13: out = {QPalette::Active, QPalette::Highlight}; return true;
    case 14: out = {QPalette::Active, QPalette::HighlightedText}; return true;
    case 15: out = {QPalette::Active, QPalette::Button}; return true;
    case 16: out = {QPalette::Active, QPalette::Dark}; return true;
    case 17: out = {QPalette::Disabled, QPalette::Text}; return true;
    case 18: out = {QPalette::Active, QPalette::ButtonText}; return true;
    case 20: out = {QPalette::Active, QPalette::Light}; return true;
    case 21: out = {QPalette::Active, QPalette::Shadow}; return true;
    case 22: out = {QPalette::Active, QPalette::Midlight}; return true;
    case 23: out = {QPalette::Active, QPalette::ToolTipText}; return true;
    case 24: out = {QPalette::Active, QPalette::ToolTipBase}; return true;
    default: return false;
    }
}

}  // namespace

bool isValidColour(OleColour c) {
    if (c <= 0xFFFFFFu) return true;
    // 0x80000018 (index 24) is the last reference accepted. toRgb relies on this bound when it
    // indexes the table.
    return isSystemColour(c) && (c & 0x00FFFFFFu) < kSystemColourCount;
}

std::uint32_t toRgb(OleColour c) {
    // Swaps the red and blue bytes: 0x0000FF, red in the windows' order, becomes 0xFF0000.
    if (c <= 0xFFFFFFu) return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    if (!isValidColour(c)) throw std::invalid_argument("invalid colour value");
    const int index = static_cast<int>(c & 0x00FFFFFFu);
    Role role{};
    // The cast gives null without an application and for a plain QCoreApplication, neither of
    // which offers a palette.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && paletteRole(index, role)) {
        return QGuiApplication::palette().color(role.group, role.role).rgb() & 0x00FFFFFFu;
    }
    return kWindowsScheme[static_cast<std::size_t>(index)];
}

namespace {

// Relative luminance, 0 for black to 1 for white. The lambda masks its argument, so the shifted
// values may still carry the higher channels.
double luminance(std::uint32_t rgb32) {
    const auto linear = [](std::uint32_t channel) {
        const double v = static_cast<double>(channel & 0xFF) / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(rgb32 >> 16) + 0.7152 * linear(rgb32 >> 8) + 0.0722 * linear(rgb32);
}

struct Hsl {
    double h, s, l;  // hue 0..6 (sextants), saturation and lightness 0..1
};

Hsl toHsl(std::uint32_t rgb32) {
    const double r = ((rgb32 >> 16) & 0xFF) / 255.0, g = ((rgb32 >> 8) & 0xFF) / 255.0, b = (rgb32 & 0xFF) / 255.0;
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b}), d = hi - lo;
    const double l = (hi + lo) / 2;
    // Greys have no hue, and leaving here also avoids dividing by zero below, for d and for black
    // or white in the saturation.
    if (d == 0) return {0, 0, l};
    const double s = d / (1 - std::abs(2 * l - 1));
    // Adding 6 before the fmod keeps hues between magenta and red positive: 0xFF00FF gives (0 - 1)
    // / 1 + 6 = 5.
    double h = hi == r ? std::fmod((g - b) / d + 6, 6.0) : hi == g ? (b - r) / d + 2 : (r - g) / d + 4;
    return {h, s, l};
}

// Inverse of toHsl up to rounding. Hue 0, saturation 1, lightness 0.25 gives chroma 0.5, x 0 and m
// 0, so red is lround(127.5) = 128 and the result 0x800000.
std::uint32_t fromHsl(const Hsl& c) {
    const double chroma = (1 - std::abs(2 * c.l - 1)) * c.s;
    const double x = chroma * (1 - std::abs(std::fmod(c.h, 2.0) - 1));
    const double m = c.l - chroma / 2;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(c.h) % 6) {
    case 0: r = chroma, g = x; break;
    case 1: r = x, g = chroma; break;
    case 2: g = chroma, b = x; break;
    case 3: g = x, b = chroma; break;
    case 4: r = x, b = chroma; break;
    default: r = chroma, b = x; break;
    }
    const auto channel = [&](double v) {
        return static_cast<std::uint32_t>(std::clamp(std::lround((v + m) * 255), 0L, 255L));
    };
    return (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

}  // namespace

double contrastOf(std::uint32_t rgbA, std::uint32_t rgbB) {
    const double a = luminance(rgbA), b = luminance(rgbB);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

std::uint32_t readableOn(std::uint32_t text, std::uint32_t background, double ratio) {
    text &= 0xFFFFFFu;
    background &= 0xFFFFFFu;
    if (contrastOf(text, background) >= ratio) return text;
    const Hsl start = toHsl(text);
    // Along the lightness towards `end`, the nearest colour that reads (lightness moves every
    // channel the same way, so the contrast grows steadily towards the end that reads at all).
    const auto towards = [&](double end) -> std::optional<std::uint32_t> {
        const std::uint32_t last = fromHsl({start.h, start.s, end});
        // When even black or white at this end fails, no lightness on the way is tried.
        if (contrastOf(last, background) < ratio) return std::nullopt;
        // Bisection: `far` holds a lightness that reads and `near` the side that does not, so
        // returning `far` keeps the ratio met after the 40 halvings.
        double near = start.l, far = end;
        for (int i = 0; i < 40; ++i) {
            const double mid = (near + far) / 2;
            (contrastOf(fromHsl({start.h, start.s, mid}), background) >= ratio ? far : near) = mid;
        }
        return fromHsl({start.h, start.s, far});
    };
    const std::optional<std::uint32_t> darker = towards(0), lighter = towards(1);
    if (darker && lighter) {
        // Distances are taken from the rounded colours; a tie goes to the darker one.
        const double toDark = start.l - toHsl(*darker).l, toLight = toHsl(*lighter).l - start.l;
        return toDark <= toLight ? *darker : *lighter;
    }
    if (darker) return *darker;
    if (lighter) return *lighter;
    // Black's and white's contrasts with one background multiply to 21, so the better is at least
    // about 4.58. Only a higher ratio can end here, with the better of the two.
    return contrastOf(0, background) >= contrastOf(0xFFFFFF, background) ? 0u : 0xFFFFFFu;
}

OleColour readableColour(OleColour text, OleColour background, double ratio) {
    const std::uint32_t rgb32 = toRgb(text);
    const std::uint32_t readable = readableOn(rgb32, toRgb(background), ratio);
    // An unchanged colour goes back as given, so a system reference stays a reference; an adjusted
    // one becomes a plain colour.
    return readable == rgb32 ? text : fromRgb(readable);
}

}  // namespace molva::ui::draw
