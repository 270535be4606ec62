#pragma once
// Colours as the programs hold them: a long &HBBGGRR (red in the low byte), or a reference to a
// system colour (&H800000nn, nn the system colour index) that is resolved when it is used.
#include <cstdint>

#include <QColor>

namespace molva::ui {

using Rgb = std::uint32_t;

constexpr Rgb rgb(int red, int green, int blue) {
    return static_cast<Rgb>(red & 0xFF) | (static_cast<Rgb>(green & 0xFF) << 8) |
           (static_cast<Rgb>(blue & 0xFF) << 16);
}

// System colour references.
inline constexpr Rgb kScrollBarColor = 0x80000000;
inline constexpr Rgb kDesktopColor = 0x80000001;
inline constexpr Rgb kMenuColor = 0x80000004;
inline constexpr Rgb kWindowBackground = 0x80000005;
inline constexpr Rgb kWindowFrame = 0x80000006;
inline constexpr Rgb kMenuText = 0x80000007;
inline constexpr Rgb kWindowText = 0x80000008;
inline constexpr Rgb kButtonFace = 0x8000000F;
inline constexpr Rgb kButtonShadow = 0x80000010;
inline constexpr Rgb kGrayText = 0x80000011;
inline constexpr Rgb kButtonText = 0x80000012;
inline constexpr Rgb kHighlight = 0x8000000D;
inline constexpr Rgb kHighlightText = 0x8000000E;
inline constexpr Rgb kInfoText = 0x80000017;
inline constexpr Rgb kInfoBackground = 0x80000018;

constexpr bool isSystemColor(Rgb c) { return (c & 0x80000000u) != 0; }

// The plain &HBBGGRR value of a colour; a system colour reference is looked up in the
// application palette as it is now (white window background, black window text and so on).
Rgb resolveColor(Rgb c);
QColor toQColor(Rgb c);
Rgb fromQColor(const QColor& c);

// How well two colours read on each other: the ratio of their relative luminances as WCAG 2
// defines them (sRGB), from 1 (the same) to 21 (black on white). Text wants at least 4.5.
double contrastRatio(Rgb a, Rgb b);
inline constexpr double kReadableContrast = 4.5;
// Black or white, whichever reads better on the background.
Rgb readableTextOn(Rgb background);

}  // namespace molva::ui
