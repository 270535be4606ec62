#pragma once
// Colour values as the windows keep them: &HBBGGRR longs (red in the low byte), or a
// reference to a system colour (&H80000000 plus the colour's index).
#include <cstdint>

namespace molva::ui::draw {

using OleColour = std::uint32_t;

constexpr OleColour rgb(int r, int g, int b) {
    return static_cast<OleColour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// System colour references (the indexes are the Windows ones).
namespace sys {
constexpr OleColour ScrollBars = 0x80000000u;
constexpr OleColour Desktop = 0x80000001u;
constexpr OleColour ActiveTitleBar = 0x80000002u;
constexpr OleColour InactiveTitleBar = 0x80000003u;
constexpr OleColour MenuBar = 0x80000004u;
constexpr OleColour WindowBackground = 0x80000005u;
constexpr OleColour WindowFrame = 0x80000006u;
constexpr OleColour MenuText = 0x80000007u;
constexpr OleColour WindowText = 0x80000008u;
constexpr OleColour TitleBarText = 0x80000009u;
constexpr OleColour ActiveBorder = 0x8000000Au;
constexpr OleColour InactiveBorder = 0x8000000Bu;
constexpr OleColour ApplicationWorkspace = 0x8000000Cu;
constexpr OleColour Highlight = 0x8000000Du;
constexpr OleColour HighlightText = 0x8000000Eu;
constexpr OleColour ButtonFace = 0x8000000Fu;
constexpr OleColour ButtonShadow = 0x80000010u;
constexpr OleColour GrayText = 0x80000011u;
constexpr OleColour ButtonText = 0x80000012u;
constexpr OleColour InactiveCaptionText = 0x80000013u;
constexpr OleColour Highlight3D = 0x80000014u;
constexpr OleColour DarkShadow3D = 0x80000015u;
constexpr OleColour Light3D = 0x80000016u;
constexpr OleColour InfoText = 0x80000017u;
constexpr OleColour InfoBackground = 0x80000018u;
}  // namespace sys

constexpr bool isSystemColour(OleColour c) { return (c & 0xFF000000u) == 0x80000000u; }

// A plain colour (0 to &HFFFFFF) or a known system colour reference.
bool isValidColour(OleColour c);

// The colour as 0x00RRGGBB. A system colour takes the value it has now: the application
// palette's where a role matches, else the usual Windows scheme. Throws std::invalid_argument
// for a value that is neither a plain colour nor a known system colour (the original rejected
// such property values too).
std::uint32_t toRgb(OleColour c);

// 0x00RRGGBB back to &HBBGGRR.
constexpr OleColour fromRgb(std::uint32_t rgb32) {
    return rgb(static_cast<int>((rgb32 >> 16) & 0xFF), static_cast<int>((rgb32 >> 8) & 0xFF),
               static_cast<int>(rgb32 & 0xFF));
}

// The contrast of two 0x00RRGGBB colours as WCAG 2 defines it: the ratio of their relative
// luminances (each plus 0.05), 1 to 21.
double contrastOf(std::uint32_t rgbA, std::uint32_t rgbB);

// A text colour that reads on `background` (both 0x00RRGGBB): `text` itself when it reaches
// `ratio` : 1, else the colour of the same hue and saturation, darker or lighter, nearest to it
// that does (black or white at the ends).
std::uint32_t readableOn(std::uint32_t text, std::uint32_t background, double ratio = 4.5);
// The same on colour values as the windows keep them (plain or system colour references): for a
// text box whose text takes a colour meant for a drawing.
OleColour readableColour(OleColour text, OleColour background, double ratio = 4.5);

}  // namespace molva::ui::draw
