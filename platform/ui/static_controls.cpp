/*
 * Implements the controls that show something without taking input focus on their own account:
 * captions, group boxes, pictures, outlines and lines. Each control keeps its Qt widget behind
 * Control; apart from the group box, these are local widget classes with a pointer back to their
 * owner, which the owner's destructor clears through detach() before it destroys the widget.
 * Setters store the state in the control and then push it to the widget, resize it or ask for a
 * repaint. A label is measured and painted from the same rectangle, flags and line gap, and these
 * must stay in step or text is cut off.
 */
#include "platform/ui/static_controls.h"

#include <algorithm>

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include "platform/ui/caption_layout.h"
#include "platform/ui/classic_look.h"
#include "platform/ui/handler.h"
#include "platform/ui/twips.h"

namespace molva::ui {

namespace detail {

// A label that lays its caption out with the classic leading between lines, and sizes itself
// (when asked) to hold the caption's lines and every pixel its glyphs ink.
class LabelWidget : public QLabel {
public:
    LabelWidget(QWidget* parent, Label* owner) : QLabel(parent), owner_(owner) {}
    void detach() { owner_ = nullptr; }
    // Points at the owning Label's onClick member, so a handler assigned later is found without
    // reconnecting; the widget does not own it.
    std::function<void()>* click = nullptr;
    std::function<void()>* dblClick = nullptr;

    // Painting and measuring both take their layout flags from here, so lines break at the same
    // places in both.
    int flags() const { return int(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0); }

    QSize sizeHint() const override {
        if (!plainCaption()) return QLabel::sizeHint();
        // A wrapping label is measured at its current width, so the hint depends on the width set
        // before. Otherwise QWIDGETSIZE_MAX stands for no limit and the longest line decides.
        return sizeFor(wordWrap() ? width() : QWIDGETSIZE_MAX);
    }
    bool hasHeightForWidth() const override { return plainCaption() ? wordWrap() : QLabel::hasHeightForWidth(); }
    int heightForWidth(int w) const override {
        if (!plainCaption()) return QLabel::heightForWidth(w);
        return sizeFor(w).height();
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        if (!plainCaption()) {
            QLabel::paintEvent(e);
            return;
        }
        QPainter p(this);
        drawFrame(&p);
        // The frame is drawn before this clip, which keeps glyphs from painting over it.
        p.setClipRect(contentsRect());
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
        drawCaption(p, font(), textRect(), flags(), captionLineGap(font()), text());
    }

public:
    // Where the caption is laid out: where QLabel lays it out, lowered by what a face's glyphs
    // ink above their line (a Chinese character of 16 pixels and more, in this face), so that
    // the first line shows whole.
    QRect textRect() const {
        // Works in three steps: QLabel's rectangle, the border's own insets, then a shift down if
        // glyphs would ink above the top. sizeFor derives its insets from the result, so a change
        // here alters the label's size as well as its painting.
        QRect r = labelCaptionRect(*this);
        if (frameWidth() > 0) {
            // Inside a border: a pixel below the top, half a Latin character in from the side
            // the caption is aligned to.
            constexpr int kTop = 1, kSide = 3;
            r.setTop(r.top() + kTop);
            if (alignment() & Qt::AlignLeft) r.setLeft(r.left() + kSide);
            if (alignment() & Qt::AlignRight) r.setRight(r.right() - kSide);
        }
        if (!plainCaption()) return r;
        const QRect ink = captionInk(font(), r, flags(), captionLineGap(font()), text());
        // The first row that ink may touch: row 0 without a frame, row 2 with a frame of 1 (the
        // line and a clear pixel). Unframed ink starting at row -2 moves the whole rectangle down
        // by 2; ink that already starts low enough leaves it as it is.
        const int top = frameWidth() + (frameWidth() > 0 ? 1 : 0);
        return ink.isNull() || ink.top() >= top ? r : r.translated(0, top - ink.top());
    }

    void mouseReleaseEvent(QMouseEvent* e) override {
        QLabel::mouseReleaseEvent(e);
        // QLabel handles the event first, and an empty handler is skipped. Qt also sends a release
        // after a double click, so a full double click runs click, dblClick and click again.
        if (owner_ && click && *click) runFromWindowSystem([c = click] { (*c)(); });
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        QLabel::mouseDoubleClickEvent(e);
        if (owner_ && dblClick && *dblClick) runFromWindowSystem([c = dblClick] { (*c)(); });
    }

private:
    // Decides between this class's layout and QLabel's own. Empty captions and other text formats
    // go to QLabel in painting, in the size hints and in textRect, so the choice has to be made in
    // this one place.
    bool plainCaption() const { return textFormat() == Qt::PlainText && !text().isEmpty(); }

    // The label's size when it is `w` wide (or as wide as its lines, for QWIDGETSIZE_MAX): its
    // insets around the caption's line boxes, grown where glyphs ink beyond them (an underscore
    // below the face's descent, a bold face's strokes).
    QSize sizeFor(int w) const {
        const QRect inside = textRect();
        // QRect::right() is the last column inside, hence the -1: a rectangle ending at column 99
        // of a 100 pixel wide label leaves an inset of 0. When textRect has moved the caption
        // down, the top inset gains what the bottom one loses, so their sum stays the same.
        const QMargins insets(inside.left(), inside.top(), width() - 1 - inside.right(), height() - 1 - inside.bottom());
        // A width smaller than the insets leaves no room rather than a negative one.
        const int room = w == QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : std::max(0, w - insets.left() - insets.right());
        const int gap = captionLineGap(font());
        const QSize lines = captionSize(font(), room, flags(), gap, text());
        QSize size(lines.width() + insets.left() + insets.right(), lines.height() + insets.top() + insets.bottom());
        // A given width is kept even if the lines need more; from here on just the height may
        // grow.
        if (w != QWIDGETSIZE_MAX) size.setWidth(w);
        QRect caption(insets.left(), insets.top(), size.width() - insets.left() - insets.right(), lines.height());
        QRect ink = captionInk(font(), caption, flags(), gap, text());
        if (!ink.isNull()) {
            // The ink stays inside the frame, and a pixel clear of its top and bottom lines;
            // glyphs that ink above their line lower the caption (textRect).
            const int frame = frameWidth();
            const int clear = frame > 0 ? 1 : 0;
            // Repeats the shift that textRect makes when painting, so the height below is taken
            // from where the glyphs will really be.
            if (ink.top() < frame + clear) ink.translate(0, frame + clear - ink.top());
            if (w == QWIDGETSIZE_MAX) size.setWidth(std::max(size.width(), ink.right() + 1 + frame));
            // bottom() is a row index, so 1 turns it into a height. With a frame of 1 and ink down
            // to row 14 the label needs 14 + 1 + 1 + 1 = 17 rows: row 15 stays clear and row 16
            // holds the frame.
            size.setHeight(std::max(size.height(), ink.bottom() + 1 + frame + clear));
        }
        return size;
    }

    // Null after detach(), which stops clicks from reaching the handlers of a Label being
    // destroyed.
    Label* owner_;
};

// Holds no state of its own but the owner: kind, colour and width are read from the Shape at each
// paint, so the setters need no more than update().
class ShapeWidget : public QWidget {
public:
    ShapeWidget(QWidget* parent, Shape* owner) : QWidget(parent), owner_(owner) {
        // Mouse events pass to whatever lies beneath, as if the shape were not there.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void detach() { owner_ = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!owner_) return;
        QPainter p(this);
        const int w = owner_->borderWidth_;
        QPen pen(toQColor(owner_->borderColor_));
        pen.setWidth(w);
        // Keeps the corners of a thick rectangle square; Qt's default join would bevel them.
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // The whole line inside the bounds.
        const double inset = w / 2.0;
        // A pen is centred on its path, so half of it falls outside. For width 3 in a 20 x 10
        // widget the path runs from (1.5, 1.5) to (18.5, 8.5), and the stroke fills exactly up to
        // the edges.
        const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        if (owner_->kind_ == Shape::Kind::Oval) {
            p.setRenderHint(QPainter::Antialiasing, false);
            p.drawEllipse(r);
        } else {
            p.drawRect(r);
        }
    }

private:
    Shape* owner_;
};

class LineWidget : public QWidget {
public:
    LineWidget(QWidget* parent, LineControl* owner) : QWidget(parent), owner_(owner) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void detach() { owner_ = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!owner_) return;
        QPainter p(this);
        QPen pen(toQColor(owner_->borderColor_));
        pen.setWidth(owner_->borderWidth_);
        // Ends the stroke at the end points; Qt's default square cap would carry it half a pen
        // width further.
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        // The end points are stored in the parent's coordinates, in twips, while the painter
        // starts at this widget's corner. Subtracting pos() undoes the placement made by
        // LineControl::place().
        const QPoint origin = pos();
        const QPoint a(owner_->x1_ / kTwipsPerPixel, owner_->y1_ / kTwipsPerPixel);
        const QPoint b(owner_->x2_ / kTwipsPerPixel, owner_->y2_ / kTwipsPerPixel);
        p.drawLine(a - origin, b - origin);
    }

private:
    LineControl* owner_;
};

}  // namespace detail

namespace {

Qt::Alignment labelAlign(Align a) {
    switch (a) {
    case Align::Left: return Qt::AlignLeft | Qt::AlignTop;
    case Align::Right: return Qt::AlignRight | Qt::AlignTop;
    case Align::Center: return Qt::AlignHCenter | Qt::AlignTop;
    }
    // Reached for a value outside the enumeration, which is treated as Left.
    return Qt::AlignLeft | Qt::AlignTop;
}

}  // namespace

// --- Label --------------------------------------------------------------------------------------

int captionLineGap(const QLabel& label) {
    // Other QLabels are laid out by Qt without the extra leading, so their gap is 0. The type test
    // has to match the one in captionRectOf, or a caller would pair one layout's rectangle with
    // the other's gap.
    return dynamic_cast<const detail::LabelWidget*>(&label) ? captionLineGap(label.font()) : 0;
}

QRect captionRectOf(const QLabel& label) {
    if (const auto* ours = dynamic_cast<const detail::LabelWidget*>(&label)) return ours->textRect();
    return labelCaptionRect(label);
}

Label::Label(Parent parent, std::string_view caption) : Control(new detail::LabelWidget(parent.widget(), this), true) {
    auto* w = static_cast<detail::LabelWidget*>(label());
    w->click = &onClick;
    w->dblClick = &onDblClick;
    // plainCaption() depends on this format; it also makes markup in a caption show as typed.
    w->setTextFormat(Qt::PlainText);
    w->setAlignment(labelAlign(align_));
    w->setAutoFillBackground(true);
    w->setText(toQString(caption));
    applyWrap();
}

Label::~Label() {
    // Detached first, so that an event delivered while the widget is being destroyed finds no
    // owner.
    static_cast<detail::LabelWidget*>(label())->detach();
    destroyWidget();
}

QLabel* Label::label() const { return static_cast<QLabel*>(widget()); }

std::string Label::caption() const { return fromQString(label()->text()); }
void Label::setCaption(std::string_view caption) {
    label()->setText(toQString(caption));
    fit();
}

void Label::fit() {
    // A label of fixed size keeps its bounds whatever its caption, font layout or border needs.
    if (!autoSize_) return;
    QLabel* l = label();
    if (wordWrap_) {
        // A wrapping label keeps its width and grows downwards. The size hint steps in when
        // heightForWidth gives no positive height.
        const int h = l->heightForWidth(l->width());
        l->resize(l->width(), h > 0 ? h : l->sizeHint().height());
    } else {
        l->resize(l->sizeHint());
    }
}

void Label::setAutoSize(bool on) {
    autoSize_ = on;
    // Wrapping depends on autoSize_ too, so it is brought up to date before fit() measures.
    applyWrap();
    fit();
}

// A label of fixed size breaks its caption onto further lines; WordWrap decides only how an
// auto-sized label grows.
void Label::applyWrap() { label()->setWordWrap(wordWrap_ || !autoSize_); }

void Label::setTransparent(bool on) {
    transparent_ = on;
    label()->setAutoFillBackground(!on);
    label()->setAttribute(Qt::WA_TranslucentBackground, on);
}

void Label::setBorder(bool on) {
    border_ = on;
    label()->setFrameStyle(on ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
    label()->setLineWidth(1);
    // Frame and insets both enter the measurement, so fit() comes last.
    applyInsets();
    fit();
}

// Qt's own inset for a framed label moves a top-aligned caption down by half a Latin character,
// which puts the glyphs of a one-line label on its bottom edge; this layer's labels set their own
// (LabelWidget::textRect).
void Label::applyInsets() { label()->setIndent(border_ ? 0 : -1); }

void Label::setAlignment(Align align) {
    align_ = align;
    label()->setAlignment(labelAlign(align));
    applyInsets();
}

void Label::setWordWrap(bool on) {
    wordWrap_ = on;
    applyWrap();
    fit();
}

void Label::copyDesignFrom(const Label& other) {
    Control::copyDesignFrom(other);
    // The text goes straight to the widget. setAutoSize comes last, so its fit() measures with the
    // copied text, border, alignment and wrapping all in place.
    label()->setText(other.label()->text());
    setTransparent(other.transparent_);
    setBorder(other.border_);
    setAlignment(other.align_);
    setWordWrap(other.wordWrap_);
    setAutoSize(other.autoSize_);
}

// --- Frame --------------------------------------------------------------------------------------

Frame::Frame(Parent parent, std::string_view caption) : Control(new QGroupBox(toQString(caption), parent.widget()), true) {}
Frame::~Frame() { destroyWidget(); }
std::string Frame::caption() const { return fromQString(static_cast<QGroupBox*>(widget())->title()); }
void Frame::setCaption(std::string_view caption) { static_cast<QGroupBox*>(widget())->setTitle(toQString(caption)); }
// Qt's flag has the opposite sense: a flat group box is one without the surrounding frame.
void Frame::setBorder(bool on) { static_cast<QGroupBox*>(widget())->setFlat(!on); }

// --- Image --------------------------------------------------------------------------------------

namespace {
// Reads the handlers through the owner at the time of the event, so they may be assigned or
// replaced at any moment before it.
class ImageWidget : public QLabel {
public:
    ImageWidget(QWidget* parent, Image* owner) : QLabel(parent), owner_(owner) {}
    void detach() { owner_ = nullptr; }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        QLabel::mouseReleaseEvent(e);
        if (owner_ && owner_->onClick) runFromWindowSystem([o = owner_] { o->onClick(); });
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        QLabel::mouseDoubleClickEvent(e);
        if (owner_ && owner_->onDblClick) runFromWindowSystem([o = owner_] { o->onDblClick(); });
    }

private:
    Image* owner_;
};
}  // namespace

Image::Image(Parent parent) : Control(new ImageWidget(parent.widget(), this), true) {}

Image::~Image() {
    static_cast<ImageWidget*>(widget())->detach();
    destroyWidget();
}

void Image::apply() {
    auto* l = static_cast<QLabel*>(widget());
    l->setScaledContents(stretch_);
    l->setPixmap(QPixmap::fromImage(picture_));
    // Without stretching the control takes the picture's size, plus a border line of one pixel on
    // each side: 100 x 50 becomes 102 x 52. With stretching, or with no picture, the control keeps
    // its size.
    if (!stretch_ && !picture_.isNull()) {
        const int frame = borderStyle_ ? 2 : 0;
        l->resize(picture_.width() + frame, picture_.height() + frame);
    }
}

void Image::setPicture(const QImage& image) {
    picture_ = image;
    apply();
}

void Image::loadPicture(const std::filesystem::path& file) {
    QImage img;
    // Loaded into a local image, so a file that cannot be read throws and leaves the present
    // picture shown.
    if (!img.load(QString::fromStdString(file.string()))) throw PathError("无法读取图片文件", file.string());
    setPicture(img);
}

void Image::setStretch(bool on) {
    stretch_ = on;
    apply();
}

void Image::setBorderStyle(int style) {
    // Checked before anything is stored, so a refused style leaves the old one in force.
    if (style != 0 && style != 1) throw PropertyError("无效的属性值");
    borderStyle_ = style;
    auto* l = static_cast<QLabel*>(widget());
    l->setFrameStyle(style ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    l->setLineWidth(1);
}

void Image::copyDesignFrom(const Image& other) {
    Control::copyDesignFrom(other);
    // The border is copied first because apply() adds it to the size. stretch_ is assigned
    // directly, so that apply() runs once, from setPicture, with all three values set.
    setBorderStyle(other.borderStyle_);
    stretch_ = other.stretch_;
    setPicture(other.picture_);
}

// --- Shape --------------------------------------------------------------------------------------

Shape::Shape(Parent parent, Kind kind) : Control(new detail::ShapeWidget(parent.widget(), this), true), kind_(kind) {
    borderColor_ = kWindowText;
}

Shape::~Shape() {
    static_cast<detail::ShapeWidget*>(widget())->detach();
    destroyWidget();
}

void Shape::setKind(Kind kind) {
    kind_ = kind;
    // The widget looks up the kind when it paints, so a repaint is all that is needed.
    widget()->update();
}
void Shape::setBorderColor(Rgb color) {
    borderColor_ = color;
    widget()->update();
}
void Shape::setBorderWidth(int pixels) {
    // Widths from 1 to 8192 are accepted; zero is refused, since Qt would draw it as a hairline
    // and not as no line.
    if (pixels < 1 || pixels > 8192) throw PropertyError("无效的属性值");
    borderWidth_ = pixels;
    widget()->update();
}
void Shape::copyDesignFrom(const Shape& other) {
    Control::copyDesignFrom(other);
    kind_ = other.kind_;
    borderColor_ = other.borderColor_;
    borderWidth_ = other.borderWidth_;
}

// --- LineControl --------------------------------------------------------------------------------

LineControl::LineControl(Parent parent) : Control(new detail::LineWidget(parent.widget(), this), true) {
    borderColor_ = kWindowText;
    // Gives the widget bounds that match the initial end points before any setter is called.
    place();
}

LineControl::~LineControl() {
    static_cast<detail::LineWidget*>(widget())->detach();
    destroyWidget();
}

void LineControl::place() {
    // Room around the line for half the pen and one pixel more. Ends at x = 10 and x = 30 with
    // width 1 give pad 1, left edge 9 and width 20 + 2 + 1 = 23, which covers columns 9 to 31. The
    // last 1 counts the end pixel, so a horizontal or vertical line still has an area to paint in.
    const int pad = borderWidth_ / 2 + 1;
    const int ax = x1_ / kTwipsPerPixel, ay = y1_ / kTwipsPerPixel;
    const int bx = x2_ / kTwipsPerPixel, by = y2_ / kTwipsPerPixel;
    widget()->setGeometry(std::min(ax, bx) - pad, std::min(ay, by) - pad, std::abs(bx - ax) + 2 * pad + 1,
                          std::abs(by - ay) + 2 * pad + 1);
    widget()->update();
}

// Like its three siblings, passes the other coordinates on unchanged, so rounding and placement
// happen in setPoints alone.
void LineControl::setX1(double v) { setPoints(v, y1_, x2_, y2_); }
void LineControl::setY1(double v) { setPoints(x1_, v, x2_, y2_); }
void LineControl::setX2(double v) { setPoints(x1_, y1_, v, y2_); }
void LineControl::setY2(double v) { setPoints(x1_, y1_, x2_, v); }

void LineControl::setPoints(double x1, double y1, double x2, double y2) {
    // Converting to pixels and back stores the coordinates as whole pixels, so reading one back
    // may give a slightly different number than was set. The widget is placed once, after all four
    // are stored.
    const int a = toPixels(x1), b = toPixels(y1), c = toPixels(x2), d = toPixels(y2);
    x1_ = toTwips(a);
    y1_ = toTwips(b);
    x2_ = toTwips(c);
    y2_ = toTwips(d);
    place();
}

void LineControl::setBorderColor(Rgb color) {
    borderColor_ = color;
    widget()->update();
}

void LineControl::setBorderWidth(int pixels) {
    if (pixels < 1 || pixels > 8192) throw PropertyError("无效的属性值");
    borderWidth_ = pixels;
    // The padding grows with the pen, so the bounds must be recomputed and not just repainted:
    // width 1 needs a pad of 1, width 9 a pad of 5.
    place();
}

void LineControl::copyDesignFrom(const LineControl& other) {
    Control::copyDesignFrom(other);
    borderColor_ = other.borderColor_;
    borderWidth_ = other.borderWidth_;
    // Comes after the border width, which place() uses for the padding.
    setPoints(other.x1_, other.y1_, other.x2_, other.y2_);
}

}  // namespace molva::ui
