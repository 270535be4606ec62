/*
 * Runs onTimer from a QTimer or from fire(); both share running_, so a tick arriving during a
 * handler is dropped whichever way it came.
 */
#include "platform/ui/timer.h"

#include <algorithm>

#include "platform/ui/errors.h"
#include "platform/ui/handler.h"

namespace molva::ui {

Timer::Timer() {
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        if (running_ || !onTimer) return;
        running_ = true;
        runFromWindowSystem([this] { onTimer(); });
        running_ = false;
    });
}

void Timer::apply() {
    if (enabled_ && interval_ > 0)
        timer_.start(std::max(interval_, 15));
    else
        timer_.stop();
}

void Timer::setInterval(int milliseconds) {
    if (milliseconds < 0 || milliseconds > 65535) throw PropertyError("无效的属性值");
    interval_ = milliseconds;
    apply();
}

void Timer::setEnabled(bool on) {
    enabled_ = on;
    apply();
}

void Timer::fire() {
    if (running_) return;
    running_ = true;
    try {
        runHandler(onTimer);
    } catch (...) {
        // Left set after a throw, the flag would block every later tick.
        running_ = false;
        throw;
    }
    running_ = false;
}

}  // namespace molva::ui
