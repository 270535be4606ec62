#pragma once
// A picture box: a drawing surface in twips (or a scale of its own) with y down, a persistent
// image whose truth is a display list, the original pen semantics (foreground colour, width in
// pixels, copy or XOR mix, fill style and colour, text at a current position) and export as a
// Windows bitmap. It is an ordinary QWidget: put it on any window or inside another picture
// box; labels, lines and images placed on it stay when it is cleared and never reach its image.
#include <QImage>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ui/surface/colour.h"
#include "platform/ui/surface/display_list.h"
#include "platform/ui/surface/raster.h"

namespace molva::ui {

using draw::OleColour;

namespace draw {

constexpr double kTwipsPerPixel = 15.0;

// Place of a control in its container, in the container's units: twips on a window, the
// picture's own scale units inside a picture box (where the border is allowed for).
struct ControlBounds {
    double left = 0, top = 0, width = 0, height = 0;
};
void placeInContainer(QWidget* control, const ControlBounds& bounds);
ControlBounds boundsInContainer(const QWidget* control);

// Optional parts of Circle, as the original's optional arguments.
struct CircleOptions {
    std::optional<OleColour> colour = std::nullopt;
    std::optional<double> start = std::nullopt;  // radians, -2π..2π; negative: radius line to that end
    std::optional<double> end = std::nullopt;
    double aspect = 1.0;  // below 1 the radius is horizontal, above 1 vertical
};

}  // namespace draw

class PictureBox : public QWidget {
    Q_OBJECT
public:
    enum class BorderStyle { None = 0, FixedSingle = 1 };

    explicit PictureBox(QWidget* parent = nullptr);
    ~PictureBox() override;

    // --- Place and size in the container (quantised to whole pixels) ---
    void setBounds(double left, double top, double width, double height);
    void moveTo(double left, double top);
    void resizeTo(double width, double height);
    draw::ControlBounds bounds() const { return draw::boundsInContainer(this); }

    void setBorderStyle(BorderStyle style);
    BorderStyle borderStyle() const { return border_; }
    // Pixels from the widget's corner to the drawing area (the border's width).
    int clientOffset() const;
    int clientWidthPx() const;
    int clientHeightPx() const;

    // --- Scale: twips unless a scale of its own is set ---
    double scaleLeft() const;
    double scaleTop() const;
    double scaleWidth() const;   // twips mode: the drawing area's width in twips
    double scaleHeight() const;
    void setScaleLeft(double v);
    void setScaleTop(double v);
    void setScaleWidth(double v);  // switches to a scale of its own; throws std::invalid_argument for 0
    void setScaleHeight(double v);
    void Scale(double x1, double y1, double x2, double y2);  // top-left and bottom-right corners
    void resetScale();                                        // back to twips
    bool twipsScale() const { return userScale_ == std::nullopt; }

    // Picture units <-> pixels of the drawing area (not rounded).
    double toPixelX(double x) const;
    double toPixelY(double y) const;
    double fromPixelX(double px) const;
    double fromPixelY(double py) const;

    // --- Drawing state (colours are &HBBGGRR or system colour references; an invalid value
    //     throws std::invalid_argument) ---
    OleColour foreColor() const { return foreColor_; }
    void setForeColor(OleColour c);
    OleColour backColor() const { return backColor_; }
    void setBackColor(OleColour c);  // as in the original, this also clears the picture
    OleColour fillColor() const { return fillColor_; }
    void setFillColor(OleColour c);
    draw::FillStyle fillStyle() const { return fillStyle_; }
    void setFillStyle(draw::FillStyle s) { fillStyle_ = s; }
    int drawWidth() const { return drawWidth_; }
    void setDrawWidth(int pixels);  // 1 to 32767, else std::invalid_argument
    draw::DrawMode drawMode() const { return drawMode_; }
    void setDrawMode(draw::DrawMode m) { drawMode_ = m; }
    double currentX() const { return currentX_; }
    double currentY() const { return currentY_; }
    void setCurrentX(double x) { currentX_ = x; }
    void setCurrentY(double y) { currentY_ = y; }

    // Texts printed while this is on stand on a halo of the back colour, over every figure
    // drawn before or after them (display_list.h), in the nearest colour of the foreground's hue
    // that reads at 4.5 : 1 on it: for the values and labels of a diagram, which no line may run
    // through and a pale stage colour may not wash out. Off unless set.
    bool textHalo() const { return textHalo_; }
    void setTextHalo(bool on) { textHalo_ = on; }

    const draw::FontSpec& fontSpec() const { return font_; }
    void setFontSpec(const draw::FontSpec& f);
    void setFontName(const std::string& name);
    void setFontSize(double points);
    void setFontBold(bool on);
    void setFontItalic(bool on);

    // --- Figures; positions in picture units. A coordinate that is not finite or lies beyond
    //     the drawable range throws std::out_of_range (the original's overflow). ---
    void Cls();  // empties the display list, background colour, current position 0, 0
    void Line(double x1, double y1, double x2, double y2, std::optional<OleColour> colour = {});
    void LineTo(double x2, double y2, std::optional<OleColour> colour = {});  // from the current position
    void Box(double x1, double y1, double x2, double y2, std::optional<OleColour> colour = {});
    void BoxFilled(double x1, double y1, double x2, double y2, std::optional<OleColour> colour = {});
    using CircleOptions = draw::CircleOptions;
    // The radius is in horizontal units. An angle beyond ±2π throws std::invalid_argument.
    void Circle(double x, double y, double radius, const CircleOptions& options = {});
    void PSet(double x, double y, std::optional<OleColour> colour = {});
    // The pixel's colour (&HBBGGRR) in the persistent image, -1 outside it.
    long Point(double x, double y);
    // Text with its top-left corner at the current position, in the picture's font and the
    // foreground colour; then the position goes to the start of the next line (newLine) or to
    // the end of the text.
    void Print(std::string_view utf8, bool newLine = true);
    double TextWidth(std::string_view utf8) const;
    double TextHeight(std::string_view utf8 = "") const;
    // An image stretched over the rectangle (nearest pixel), copy mix.
    void PaintPicture(const QImage& image, double x, double y, double width, double height);
    void Refresh();

    // The whole persistent image, at its present size, as a 24-bit bitmap under exactly this
    // name, rendered and written in bands. Throws draw::SaveError; a failed save leaves no
    // file behind and an existing file as it was.
    void SavePicture(const std::filesystem::path& path) const;

    const draw::DisplayList& displayList() const { return list_; }
    // The persistent image rendered from the display list (Format_RGB32): whole, or a part in
    // drawing-area pixels.
    QImage renderImage() const;
    QImage renderImage(const QRect& pixels) const;
    // The whole image as a screen with `ratio` device pixels per pixel shows it (the figures
    // drawn at that resolution, not enlarged), with that device pixel ratio set. A ratio that
    // is not positive throws std::invalid_argument.
    QImage renderImageAt(double ratio) const;

    // --- Events: button (1 left, 2 right, 4 middle; for a move the buttons held), shift
    //     (1 Shift, 2 Ctrl, 4 Alt), position in picture units ---
    std::function<void(int button, int shift, double x, double y)> onMouseDown;
    std::function<void(int button, int shift, double x, double y)> onMouseMove;
    std::function<void(int button, int shift, double x, double y)> onMouseUp;
    std::function<void()> onClick;
    std::function<void()> onDblClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct UserScale {
        double left = 0, top = 0, width = 0, height = 0;
    };

    draw::PixelPoint toDevice(double x, double y) const;
    draw::Pen pen(std::optional<OleColour> colour) const;
    draw::Fill fill() const;
    void append(draw::Primitive&& p);
    void clearImage();
    // Rendered pixels of part of the image (the visible part, or all of a small picture) at
    // `ratio` device pixels per pixel, brought up to date lazily from the display list.
    struct RenderCache {
        std::vector<std::uint32_t> pixels;
        draw::PixelRect area;  // device pixels
        double ratio = 1.0;
        std::size_t upTo = 0;
        bool valid = false;
        void drop();
    };

    draw::PixelRect clientArea() const;
    draw::PixelRect deviceArea(double ratio) const;
    void ensureCache(RenderCache& cache, const draw::PixelRect& need, double ratio) const;
    void renderInto(draw::Canvas& canvas, double ratio = 1.0) const;
    double pixelsPerUnitX() const;
    double pixelsPerUnitY() const;
    UserScale effectiveScale() const;

    draw::DisplayList list_;
    std::vector<draw::PixelRect> bounds_;
    std::vector<std::size_t> halos_;  // the texts on a halo in the list, in order

    BorderStyle border_ = BorderStyle::None;
    std::optional<UserScale> userScale_;

    OleColour foreColor_ = draw::sys::ButtonText;
    OleColour backColor_ = draw::sys::ButtonFace;
    std::uint32_t backRgb_ = 0;
    OleColour fillColor_ = 0;
    draw::FillStyle fillStyle_ = draw::FillStyle::Transparent;
    int drawWidth_ = 1;
    draw::DrawMode drawMode_ = draw::DrawMode::Copy;
    double currentX_ = 0, currentY_ = 0;
    bool textHalo_ = false;
    draw::FontSpec font_;
    QFont qfont_;

    mutable RenderCache screen_;  // at the screen's device pixel ratio
    mutable RenderCache point_;   // the picture's own pixels for Point, on a denser screen

    bool suppressClick_ = false;  // the release that ends a double click is no click
};

}  // namespace molva::ui
