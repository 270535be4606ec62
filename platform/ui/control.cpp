/*
 * Implements the base wrapper that holds one Qt widget and maps its properties to twips, packed
 * colours and UTF-8 text. Property calls go straight to the widget, which must still exist;
 * colours set by code are also remembered beside it. Font setters share one path: copy the font,
 * change one attribute, pass it through classicRendering, then tell the concrete control through
 * fontChanged.
 */
#include "platform/ui/control.h"

#include <QFont>

#include "platform/ui/classic_look.h"
#include "platform/ui/handler.h"
#include "platform/ui/twips.h"

namespace molva::ui {

QString toQString(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string fromQString(const QString& s) { return s.toStdString(); }

// Qt does not show a child added to a parent already on screen, so that case needs show(). Under a
// parent not yet visible nothing is done, and the widget appears along with it.
Control::Control(QWidget* widget, bool visible) : widget_(widget) {
    QWidget* parent = widget->parentWidget();
    if (!visible)
        widget->hide();
    else if (parent && parent->isVisible())
        widget->show();
}

// A concrete control has already called destroyWidget, so this call then finds a null pointer and
// returns.
Control::~Control() { destroyWidget(); }

void Control::destroyWidget() {
    // Also null when a Qt parent deleted the widget first, since QPointer clears itself; this
    // prevents a second delete.
    if (!widget_) return;
    detail::SuppressWindowEvents quiet;
    QWidget* w = widget_;
    // Cleared before the delete, so code reached during the deletion sees no widget through
    // widget().
    widget_ = nullptr;
    w->blockSignals(true);
    delete w;
}

int Control::left() const { return twipsLeft(*widget_); }
int Control::top() const { return twipsTop(*widget_); }
int Control::width() const { return twipsWidth(*widget_); }
int Control::height() const { return twipsHeight(*widget_); }
void Control::setLeft(double left) { setTwipsLeft(*widget_, left); }
void Control::setTop(double top) { setTwipsTop(*widget_, top); }
void Control::setWidth(double width) { setTwipsWidth(*widget_, width); }
void Control::setHeight(double height) { setTwipsHeight(*widget_, height); }
void Control::move(double left, double top) {
    const int x = toPixels(left);
    const int y = toPixels(top);
    widget_->move(x, y);
}
void Control::move(double left, double top, double width, double height) {
    setTwipsGeometry(*widget_, left, top, width, height);
}

// isVisible() would be false while the form is not shown. A new widget is also marked hidden
// before anyone hides it, so both attributes are needed to recognise an explicit hide.
bool Control::visible() const {
    return !(widget_->testAttribute(Qt::WA_WState_ExplicitShowHide) && widget_->testAttribute(Qt::WA_WState_Hidden));
}
void Control::setVisible(bool on) { widget_->setVisible(on); }
// Qt counts the ancestors here: this is false inside a disabled container as well.
bool Control::enabled() const { return widget_->isEnabled(); }
void Control::setEnabled(bool on) { widget_->setEnabled(on); }
std::string Control::toolTip() const { return fromQString(widget_->toolTip()); }
void Control::setToolTip(std::string_view text) { widget_->setToolTip(toQString(text)); }

Rgb Control::backColor() const {
    return back_ ? *back_ : fromQColor(widget_->palette().color(backRole()));
}
void Control::setBackColor(Rgb color) {
    QPalette p = widget_->palette();
    p.setColor(backRole(), toQColor(color));
    widget_->setPalette(p);
    // The palette holds the resolved colour; this copy lets a system reference such as 0x8000000F
    // read back unchanged.
    back_ = color;
}
Rgb Control::foreColor() const {
    return fore_ ? *fore_ : fromQColor(widget_->palette().color(foreRole()));
}
void Control::setForeColor(Rgb color) {
    QPalette p = widget_->palette();
    p.setColor(foreRole(), toQColor(color));
    widget_->setPalette(p);
    fore_ = color;
}

std::string Control::fontName() const { return fromQString(widget_->font().family()); }
void Control::setFontName(std::string_view family) {
    QFont f = widget_->font();
    f.setFamily(toQString(family));
    widget_->setFont(classicRendering(f));
    fontChanged();
}
double Control::fontSize() const { return widget_->font().pointSizeF(); }
void Control::setFontSize(double points) {
    // Written as a negation so that NaN is refused too, along with 0 and 2048. It throws before
    // the font is touched, so the old size stays.
    if (!(points > 0 && points < 2048)) throw PropertyError("无效的字体大小");
    QFont f = widget_->font();
    f.setPointSizeF(points);
    widget_->setFont(classicRendering(f));
    fontChanged();
}
bool Control::fontBold() const { return widget_->font().bold(); }
void Control::setFontBold(bool on) {
    QFont f = widget_->font();
    f.setBold(on);
    widget_->setFont(classicRendering(f));
    fontChanged();
}
bool Control::fontItalic() const { return widget_->font().italic(); }
void Control::setFontItalic(bool on) {
    QFont f = widget_->font();
    f.setItalic(on);
    widget_->setFont(classicRendering(f));
    fontChanged();
}

void Control::setFocus() { widget_->setFocus(Qt::OtherFocusReason); }
bool Control::hasFocus() const { return widget_->hasFocus(); }
void Control::bringToFront() { widget_->raise(); }
void Control::sendToBack() { widget_->lower(); }
void Control::refresh() { widget_->repaint(); }

// Copies colours and font just where the other control had them set explicitly, so the rest keep
// coming from the surroundings. Visibility is not copied; ControlArray::load hides the new element
// itself.
void Control::copyDesignFrom(const Control& other) {
    widget_->setGeometry(other.widget_->geometry());
    if (other.back_) setBackColor(*other.back_);
    if (other.fore_) setForeColor(*other.fore_);
    if (other.widget_->testAttribute(Qt::WA_SetFont)) widget_->setFont(other.widget_->font());
    widget_->setEnabled(other.widget_->isEnabled());
    if (!other.widget_->toolTip().isEmpty()) widget_->setToolTip(other.widget_->toolTip());
    fontChanged();
}

namespace {
QWidget* adopt(QWidget* container, QWidget* widget) {
    widget->setParent(container);  // hides it
    widget->setVisible(true);      // shown with its container, as a designed control
    return widget;
}
}  // namespace

// adopt runs before the base constructor, which therefore receives a widget already in its
// container.
HostedWidget::HostedWidget(Parent parent, QWidget* widget) : Control(adopt(parent.widget(), widget), true) {}

HostedWidget::~HostedWidget() { destroyWidget(); }

}  // namespace molva::ui
