/*
 * Wraps a QScrollBar and sorts its value changes into two handlers. Values set by the user reach
 * moved(), which runs onScroll while the thumb is held and onChange otherwise; released() then
 * settles a finished drag. The setters change the bar with its signals blocked and run onChange
 * themselves. Both routes share lastChange_, the value last settled outside a drag, and must keep
 * it current.
 */
#include "platform/ui/scroll_bar.h"

#include <algorithm>

#include <QScrollBar>
#include <QSignalBlocker>

#include "platform/ui/handler.h"

namespace molva::ui {

namespace {
void check16(int value, int lo) {
    if (value < lo || value > 32767) throw PropertyError("无效的属性值");
}
}  // namespace

ScrollBar::ScrollBar(Parent parent, Orientation orientation)
    : Control(new QScrollBar(orientation == Orientation::Horizontal ? Qt::Horizontal : Qt::Vertical, parent.widget()),
              true) {
    QScrollBar* b = bar();
    b->setTracking(true);
    // Qt sizes the thumb by the page step; the page is done here, by LargeChange.
    b->setPageStep(1);
    applyRange();
    QObject::connect(b, &QScrollBar::actionTriggered, b, [this](int action) {
        QScrollBar* sb = bar();
        const int lo = std::min(min_, max_);
        const int hi = std::max(min_, max_);
        // actionTriggered comes before the bar takes its new value, so value() is still the old
        // one and the position set here replaces Qt's page step. With value 10, LargeChange 5 and
        // an upper end of 12, the click gives min(12, 15) = 12.
        if (action == QAbstractSlider::SliderPageStepAdd)
            sb->setSliderPosition(std::min(hi, sb->value() + large_));
        else if (action == QAbstractSlider::SliderPageStepSub)
            sb->setSliderPosition(std::max(lo, sb->value() - large_));
    });
    QObject::connect(b, &QScrollBar::valueChanged, b, [this](int v) { moved(v); });
    QObject::connect(b, &QScrollBar::sliderReleased, b, [this] { released(); });
}

ScrollBar::~ScrollBar() { destroyWidget(); }

QScrollBar* ScrollBar::bar() const { return static_cast<QScrollBar*>(widget()); }

int ScrollBar::value() const { return bar()->value(); }

void ScrollBar::applyRange() {
    // Qt clamps the value to the new range here. With signals blocked moved() does not run, so
    // setMin and setMax compare the value before and after. Min 100 and Max 50 give the range
    // 50..100, inverted.
    QSignalBlocker block(bar());
    bar()->setRange(std::min(min_, max_), std::max(min_, max_));
    bar()->setInvertedAppearance(min_ > max_);
    bar()->setInvertedControls(min_ > max_);
    bar()->setSingleStep(small_);
}

void ScrollBar::moved(int v) {
    if (bar()->isSliderDown()) {
        if (onScroll) runFromWindowSystem([this] { onScroll(); });
        return;
    }
    lastChange_ = v;
    if (onChange) runFromWindowSystem([this] { onChange(); });
}

void ScrollBar::released() {
    // moved() leaves lastChange_ alone during a drag, so a thumb brought back to its start runs
    // nothing.
    if (bar()->value() == lastChange_) return;
    lastChange_ = bar()->value();
    if (onChange) runFromWindowSystem([this] { onChange(); });
}

void ScrollBar::setMin(int value) {
    check16(value, -32768);
    const int before = this->value();
    min_ = value;
    applyRange();
    if (this->value() != before) {
        lastChange_ = this->value();
        runHandler(onChange);
    }
}

void ScrollBar::setMax(int value) {
    check16(value, -32768);
    const int before = this->value();
    max_ = value;
    applyRange();
    if (this->value() != before) {
        lastChange_ = this->value();
        runHandler(onChange);
    }
}

void ScrollBar::setValue(int value) {
    if (value < std::min(min_, max_) || value > std::max(min_, max_)) throw PropertyError("无效的属性值");
    if (value == this->value()) return;
    {
        QSignalBlocker block(bar());
        bar()->setValue(value);
    }
    lastChange_ = value;
    runHandler(onChange);
}

void ScrollBar::setSmallChange(int value) {
    check16(value, 1);
    small_ = value;
    bar()->setSingleStep(value);
}

void ScrollBar::setLargeChange(int value) {
    check16(value, 1);
    large_ = value;
}

void ScrollBar::copyDesignFrom(const ScrollBar& other) {
    Control::copyDesignFrom(other);
    min_ = other.min_;
    max_ = other.max_;
    small_ = other.small_;
    large_ = other.large_;
    applyRange();
    // The range must be in place first, or the copied value would be clamped to the old one.
    QSignalBlocker block(bar());
    bar()->setValue(other.value());
    lastChange_ = other.value();
}

}  // namespace molva::ui
