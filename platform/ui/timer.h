#pragma once
// A timer control: ticks every Interval milliseconds while enabled. A tick that comes while the
// previous tick's handler still runs (inside a message box, say) is dropped.
#include <functional>

#include <QTimer>

namespace molva::ui {

class Timer {
public:
    Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    int interval() const { return interval_; }
    // 0..65535 ms (PropertyError otherwise); 0 stops the ticks. Ticks come at most every 15 ms,
    // the step of the system timer the programs were made for.
    void setInterval(int milliseconds);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Runs one tick now (tests).
    void fire();

    std::function<void()> onTimer;

private:
    void apply();
    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = true;
    bool running_ = false;
};

}  // namespace molva::ui
