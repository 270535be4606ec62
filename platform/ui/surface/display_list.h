#pragma once
// The display list of a picture box: every figure drawn since the last Cls, in order, with the
// parameters it was given (in the picture's scale units) and the pixels it was resolved to
// when it was drawn. The list is the picture: the screen, Point and the saved bitmap are all
// rendered from it.
#include <QFont>
#include <QImage>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/surface/colour.h"
#include "platform/ui/surface/raster.h"

class QStaticText;

namespace molva::ui::draw {

// The original's pen mixes: copy pen (13) and XOR pen (7).
enum class DrawMode { Xor = 7, Copy = 13 };
enum class FillStyle { Solid = 0, Transparent = 1 };

struct FontSpec {
    std::string name = "宋体";
    double size = 9.0;  // points
    bool bold = false;
    bool italic = false;
    bool operator==(const FontSpec&) const = default;
};

struct Pen {
    OleColour colour = 0;   // as given (may be a system colour reference)
    std::uint32_t rgb = 0;  // 0x00RRGGBB it stood for when drawn
    int width = 1;          // pixels
    DrawMode mode = DrawMode::Copy;
};

struct Fill {
    FillStyle style = FillStyle::Transparent;
    OleColour colour = 0;
    std::uint32_t rgb = 0;
};

struct LineRec {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Pen pen;
    PixelPoint from, to;
};

// Line ... B (outline, filled with the fill colour when the fill style is solid) or
// Line ... BF (`filled`: the whole box in the pen colour).
struct BoxRec {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Pen pen;
    bool filled = false;
    Fill fill;
    PixelPoint from, to;
};

struct CircleRec {
    double x = 0, y = 0, radius = 0;
    std::optional<double> start, end;  // radians as given (negative: radius line to that end)
    double aspect = 1.0;
    Pen pen;
    Fill fill;
    Ellipse shape;
};

struct PSetRec {
    double x = 0, y = 0;
    Pen pen;
    PixelPoint at;
};

// Text printed with its top-left corner at (x, y), transparent background, copy mix. A text on
// a halo stands on a rectangle of the picture's back colour (as it was when printed) one pixel
// round its ink, and comes after every figure that is not such a text, drawn before it or
// after it, so that no line runs through its digits and signs; `rgb` is then the colour of its
// foreground's hue nearest to it that reads at 4.5 : 1 on the halo.
struct TextRec {
    double x = 0, y = 0;
    std::string text;  // UTF-8, one line
    FontSpec font;
    OleColour colour = 0;
    std::uint32_t rgb = 0;
    PixelPoint at;
    QFont qfont;                                // the font actually used
    std::shared_ptr<const QStaticText> layout;  // glyph layout, made once
    bool halo = false;
    std::uint32_t haloRgb = 0;
    PixelRect haloArea;  // pixels
};


// An image stretched over a rectangle (PaintPicture; the screen pen's desktop snapshot).
struct PictureRec {
    double x = 0, y = 0, width = 0, height = 0;
    QImage image;  // Format_RGB32
    PixelRect dest;
};

using Primitive = std::variant<LineRec, BoxRec, CircleRec, PSetRec, TextRec, PictureRec>;
using DisplayList = std::vector<Primitive>;

inline bool onHalo(const Primitive& p) {
    const auto* t = std::get_if<TextRec>(&p);
    return t && t->halo;
}

}  // namespace molva::ui::draw
