#pragma once
// Labels, frames, images, shapes and line controls.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <QImage>
#include <QRect>

#include "platform/ui/control.h"

class QLabel;
class QGroupBox;

namespace molva::ui {

namespace detail {
class LabelWidget;
class ShapeWidget;
class LineWidget;
}  // namespace detail

// The leading a label puts between the lines of its caption: the classic look's for the labels
// of this layer, none for any other QLabel.
int captionLineGap(const QLabel& label);
// Where a label lays its caption out (inside frame, margins and insets).
QRect captionRectOf(const QLabel& label);

// A caption; opaque in the container's colour unless transparent, aligned to the top. Its lines
// stand apart by the classic look's leading.
class Label final : public Control {
public:
    explicit Label(Parent parent, std::string_view caption = {});
    ~Label() override;
    QLabel* label() const;

    std::string caption() const;
    void setCaption(std::string_view caption);
    // Sized to its caption (keeping left and top; with word wrap only the height follows).
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on);
    bool transparent() const { return transparent_; }
    void setTransparent(bool on);
    bool border() const { return border_; }
    void setBorder(bool on);
    Align alignment() const { return align_; }
    void setAlignment(Align align);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);
    void copyDesignFrom(const Label& other);

    std::function<void()> onClick;
    std::function<void()> onDblClick;

protected:
    QPalette::ColorRole backRole() const override { return QPalette::Window; }
    QPalette::ColorRole foreRole() const override { return QPalette::WindowText; }
    void fontChanged() override { fit(); }

private:
    friend class detail::LabelWidget;
    void fit();
    void applyWrap();
    void applyInsets();
    bool autoSize_ = false;
    bool transparent_ = false;
    bool border_ = false;
    bool wordWrap_ = false;
    Align align_ = Align::Left;
};

// A titled frame; controls placed in it take its top-left corner as their origin.
class Frame final : public Control {
public:
    explicit Frame(Parent parent, std::string_view caption = {});
    ~Frame() override;
    QWidget* containerWidget() const { return widget(); }
    std::string caption() const;
    void setCaption(std::string_view caption);
    void setBorder(bool on);
};

// A picture, stretched to the control or sizing the control to itself.
class Image final : public Control {
public:
    explicit Image(Parent parent);
    ~Image() override;

    void setPicture(const QImage& image);
    // PathError when the file cannot be read as a picture.
    void loadPicture(const std::filesystem::path& file);
    const QImage& picture() const { return picture_; }
    bool stretch() const { return stretch_; }
    void setStretch(bool on);
    // 0 none, 1 fixed single.
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);
    void copyDesignFrom(const Image& other);

    std::function<void()> onClick;
    std::function<void()> onDblClick;

private:
    void apply();
    QImage picture_;
    bool stretch_ = false;
    int borderStyle_ = 0;
};

// A rectangle (or oval) outline drawn inside the control's bounds.
class Shape final : public Control {
public:
    enum class Kind { Rectangle, Oval };
    explicit Shape(Parent parent, Kind kind = Kind::Rectangle);
    ~Shape() override;
    Kind kind() const { return kind_; }
    void setKind(Kind kind);
    Rgb borderColor() const { return borderColor_; }
    void setBorderColor(Rgb color);
    int borderWidth() const { return borderWidth_; }  // pixels
    void setBorderWidth(int pixels);                   // 1..8192
    void copyDesignFrom(const Shape& other);

private:
    friend class detail::ShapeWidget;
    Kind kind_;
    Rgb borderColor_ = 0;
    int borderWidth_ = 1;
};

// A straight line between two points of its container (twips). Left/Top/Width/Height of the
// control are its bounding box; move it with the end points.
class LineControl final : public Control {
public:
    explicit LineControl(Parent parent);
    ~LineControl() override;
    int x1() const { return x1_; }
    int y1() const { return y1_; }
    int x2() const { return x2_; }
    int y2() const { return y2_; }
    void setX1(double v);
    void setY1(double v);
    void setX2(double v);
    void setY2(double v);
    void setPoints(double x1, double y1, double x2, double y2);
    Rgb borderColor() const { return borderColor_; }
    void setBorderColor(Rgb color);
    int borderWidth() const { return borderWidth_; }
    void setBorderWidth(int pixels);
    void copyDesignFrom(const LineControl& other);

private:
    friend class detail::LineWidget;
    void place();
    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;  // twips, quantised to pixels
    Rgb borderColor_ = 0;
    int borderWidth_ = 1;
};

}  // namespace molva::ui
