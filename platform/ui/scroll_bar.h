#pragma once
// Horizontal and vertical scroll bars with 16-bit Min, Max and Value, SmallChange and LargeChange
// from 1 to 32767. A value out of range is refused (PropertyError) and the old one stays. Change
// runs when the value changes by code, by a click on an arrow or the track, or when a dragged
// thumb is let go; Scroll runs while the thumb is dragged. LargeChange moves the value by a click
// on the track; the thumb keeps its size whatever LargeChange is.
#include <functional>

#include "platform/ui/control.h"

class QScrollBar;

namespace molva::ui {

enum class Orientation { Horizontal, Vertical };

class ScrollBar final : public Control {
public:
    ScrollBar(Parent parent, Orientation orientation);
    ~ScrollBar() override;
    QScrollBar* bar() const;

    int min() const { return min_; }
    int max() const { return max_; }
    int value() const;
    int smallChange() const { return small_; }
    int largeChange() const { return large_; }
    // -32768..32767; Min may exceed Max (the bar then runs the other way). A value outside the
    // new range is moved into it, which runs Change.
    void setMin(int value);
    void setMax(int value);
    // Between Min and Max; runs Change when it changes.
    void setValue(int value);
    void setSmallChange(int value);
    void setLargeChange(int value);
    void copyDesignFrom(const ScrollBar& other);

    std::function<void()> onChange;
    std::function<void()> onScroll;

private:
    void applyRange();
    void moved(int value);
    void released();
    int min_ = 0;
    int max_ = 32767;
    int small_ = 1;
    int large_ = 1;
    int lastChange_ = 0;
};

}  // namespace molva::ui
