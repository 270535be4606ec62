/*
 * Holds the state of lines, labels and images laid over a drawing and passes each change on to Qt.
 * The line is no widget: it keeps its values and asks its parent widget to repaint. The label and
 * the image are QLabel children that turn their settings into Qt properties, and take their places
 * in container units through placeInContainer. Colours are checked before they are stored, so a
 * rejected one leaves the old value in force.
 */
#include "platform/ui/surface/picture_controls.h"

#include <QPalette>
#include <QPixmap>

#include <stdexcept>

#include "platform/ui/surface/render.h"

namespace molva::ui {

// --- PictureLine ----------------------------------------------------------------------------

PictureLine::PictureLine(PictureBox* picture) : QObject(picture) {}

void PictureLine::repaintPicture() {
    // A line has no window of its own, so the whole parent is scheduled for repainting; update()
    // returns before any painting happens.
    if (auto* w = qobject_cast<QWidget*>(parent())) w->update();
}

void PictureLine::setPoints(double x1, double y1, double x2, double y2) {
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    repaintPicture();
}

void PictureLine::setBorderColor(OleColour c) {
    // Called only for its check: it throws on an invalid colour before colour_ changes.
    draw::toRgb(c);
    colour_ = c;
    repaintPicture();
}

void PictureLine::setBorderWidth(int pixels) {
    if (pixels < 1 || pixels > 8192) throw std::invalid_argument("border width out of range");
    width_ = pixels;
    repaintPicture();
}

void PictureLine::setVisible(bool on) {
    visible_ = on;
    repaintPicture();
}

// --- PictureLabel ---------------------------------------------------------------------------

PictureLabel::PictureLabel(QWidget* parent) : QLabel(parent) {
    // Plain text keeps a caption such as "<b>" literal instead of letting QLabel read it as
    // markup.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setFont(draw::resolveFont(font_));
    setTextAlignment(Alignment::Left);
    applyColours();
    // Qt leaves a child hidden when it is added to a parent that is already visible, so it is
    // shown explicitly.
    show();
}

void PictureLabel::setBounds(double left, double top, double width, double height) {
    draw::placeInContainer(this, {left, top, width, height});
}

void PictureLabel::moveTo(double left, double top) {
    // The size is read back in container units, so only the position changes.
    const draw::ControlBounds b = bounds();
    draw::placeInContainer(this, {left, top, b.width, b.height});
}

void PictureLabel::setCaption(const std::string& utf8) {
    caption_ = utf8;
    setText(QString::fromStdString(utf8));
}

void PictureLabel::setForeColor(OleColour c) {
    draw::toRgb(c);
    fore_ = c;
    applyColours();
}

void PictureLabel::setBackColor(OleColour c) {
    draw::toRgb(c);
    back_ = c;
    applyColours();
}

void PictureLabel::setBackStyle(BackStyle s) {
    backStyle_ = s;
    applyColours();
}

void PictureLabel::setBorder(bool single) {
    border_ = single;
    setFrameStyle(single ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    setLineWidth(1);
}

void PictureLabel::setTextAlignment(Alignment a) {
    align_ = a;
    const Qt::Alignment h = a == Alignment::Right ? Qt::AlignRight : a == Alignment::Center ? Qt::AlignHCenter : Qt::AlignLeft;
    QLabel::setAlignment(h | Qt::AlignTop);
}

void PictureLabel::setFontSpec(const draw::FontSpec& f) {
    font_ = f;
    setFont(draw::resolveFont(f));
}

void PictureLabel::applyColours() {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor::fromRgb(draw::toRgb(fore_)));
    p.setColor(QPalette::Window, QColor::fromRgb(draw::toRgb(back_)));
    setPalette(p);
    // With the fill off, the parent's drawing shows through around the text.
    setAutoFillBackground(backStyle_ == BackStyle::Opaque);
    update();
}

// --- PictureImage ---------------------------------------------------------------------------

PictureImage::PictureImage(QWidget* parent) : QLabel(parent) {
    setFrameStyle(QFrame::NoFrame);
    show();
}

void PictureImage::setBounds(double left, double top, double width, double height) {
    draw::placeInContainer(this, {left, top, width, height});
}

void PictureImage::setPicture(const QImage& image) {
    image_ = image;
    setPixmap(QPixmap::fromImage(image));
    // A null image clears the display but keeps the control's size; a stretched control keeps the
    // size set by setBounds.
    if (!stretch_ && !image.isNull()) resize(image.size());
}

void PictureImage::setStretch(bool on) {
    stretch_ = on;
    setScaledContents(on);
}

}  // namespace molva::ui
