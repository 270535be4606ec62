#pragma once
// Controls that lie on a picture box (or on any window): they show over the drawing, stay
// when it is cleared and never reach its image or its saved bitmap. Places are in the
// container's units (see placeInContainer).
#include <QLabel>
#include <QObject>

#include <string>

#include "platform/ui/surface/colour.h"
#include "platform/ui/surface/display_list.h"
#include "platform/ui/surface/picture_box.h"

namespace molva::ui {

// A line control: end points in the picture's units, a border colour and width in pixels.
// The picture box paints it over its image.
class PictureLine : public QObject {
    Q_OBJECT
public:
    explicit PictureLine(PictureBox* picture);

    double x1() const { return x1_; }
    double y1() const { return y1_; }
    double x2() const { return x2_; }
    double y2() const { return y2_; }
    void setPoints(double x1, double y1, double x2, double y2);
    OleColour borderColor() const { return colour_; }
    void setBorderColor(OleColour c);  // std::invalid_argument for an invalid colour
    int borderWidth() const { return width_; }
    void setBorderWidth(int pixels);
    bool isVisible() const { return visible_; }
    void setVisible(bool on);

private:
    void repaintPicture();

    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    OleColour colour_ = draw::sys::WindowText;
    int width_ = 1;
    bool visible_ = true;
};

// A label: caption, text and back colours, transparent or opaque back, optional single
// border, left/right/centred text, its own font.
class PictureLabel : public QLabel {
    Q_OBJECT
public:
    enum class Alignment { Left = 0, Right = 1, Center = 2 };
    enum class BackStyle { Transparent = 0, Opaque = 1 };

    explicit PictureLabel(QWidget* parent);

    void setBounds(double left, double top, double width, double height);
    void moveTo(double left, double top);
    draw::ControlBounds bounds() const { return draw::boundsInContainer(this); }

    std::string caption() const { return caption_; }
    void setCaption(const std::string& utf8);
    OleColour foreColor() const { return fore_; }
    void setForeColor(OleColour c);
    OleColour backColor() const { return back_; }
    void setBackColor(OleColour c);
    BackStyle backStyle() const { return backStyle_; }
    void setBackStyle(BackStyle s);
    bool hasBorder() const { return border_; }
    void setBorder(bool single);
    Alignment textAlignment() const { return align_; }
    void setTextAlignment(Alignment a);
    const draw::FontSpec& fontSpec() const { return font_; }
    void setFontSpec(const draw::FontSpec& f);

private:
    void applyColours();

    std::string caption_;
    OleColour fore_ = draw::sys::ButtonText;
    OleColour back_ = draw::sys::ButtonFace;
    BackStyle backStyle_ = BackStyle::Opaque;
    bool border_ = false;
    Alignment align_ = Alignment::Left;
    draw::FontSpec font_;
};

// An image control: shows a picture at its natural size or stretched over the control.
class PictureImage : public QLabel {
    Q_OBJECT
public:
    explicit PictureImage(QWidget* parent);

    void setBounds(double left, double top, double width, double height);
    draw::ControlBounds bounds() const { return draw::boundsInContainer(this); }
    void setPicture(const QImage& image);
    const QImage& picture() const { return image_; }
    void setStretch(bool on);
    bool stretch() const { return stretch_; }

private:
    QImage image_;
    bool stretch_ = false;
};

}  // namespace molva::ui
