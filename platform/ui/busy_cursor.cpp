/*
 * Two threads share one State under its mutex. The dispatcher's signals, on the window system's
 * thread, record when the loop wakes and sleeps; the watcher thread compares the last wake with
 * the clock. After 300 ms awake it sets the watch glyph on the windows listed at the last sleep,
 * writing to the X connection past Qt, and the next signal has Qt set its own cursors again.
 */
#include "platform/ui/busy_cursor.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include "platform/ui/desktop.h"

namespace molva::ui {

namespace {

using Clock = std::chrono::steady_clock;
// A hold-up a person notices: the cursor says so after this long.
constexpr std::chrono::milliseconds kNoticeable(300);
// The X core cursor font's watch and its mask.
constexpr std::uint16_t kWatchGlyph = 150;

}  // namespace

BusyCursor::BusyCursor() { desktop().showBusy(true); }
BusyCursor::~BusyCursor() { desktop().showBusy(false); }

void flushWindowSystem() {
    // qGuiApp is null until the application object exists; the call then does nothing.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (xcb_connection_t* c = x11 ? x11->connection() : nullptr) xcb_flush(c);
}

struct BusyCursorWatch::State {
    xcb_connection_t* connection = nullptr;
    xcb_cursor_t watchCursor = XCB_NONE;
    std::mutex mutex;  // between the decision to show the busy cursor and taking it back
    bool asleep = true;
    bool shown = false;
    Clock::time_point awakeSince = Clock::now();
    std::vector<xcb_window_t> windows;  // the shown top-level windows, as of the last sleep
    std::condition_variable wake;
    bool ending = false;
    std::thread watcher;
    QMetaObject::Connection onSleep, onWake;

    // The window system's thread: it goes to sleep (waits for events) or wakes up.
    void sleeps() {
        std::lock_guard lock(mutex);
        asleep = true;
        windows.clear();
        // The watcher must not touch QWindow objects from its own thread, so it gets bare ids.
        // Testing handle() first keeps winId() from creating a native window.
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->isVisible() && w->handle()) windows.push_back(static_cast<xcb_window_t>(w->winId()));
        if (shown) putBack();
    }
    void wakes() {
        std::lock_guard lock(mutex);
        asleep = false;
        awakeSince = Clock::now();
        if (shown) putBack();
        wake.notify_one();
    }
    // The windows' own cursors again, set by Qt as it knows them (on the window system's thread).
    void putBack() {
        // The caller holds the mutex, so the watcher cannot set the watch in between. Setting and
        // removing an override makes Qt send its cursors anew.
        shown = false;
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        QGuiApplication::restoreOverrideCursor();
        xcb_flush(connection);
    }
    void watchOver() {
        std::unique_lock lock(mutex);
        while (!ending) {
            if (asleep || shown) {
                wake.wait_for(lock, kNoticeable);
                continue;
            }
            // Awake at 0 ms gives due at 300; a sleep at 120 and a wake at 250 move it to 550.
            const auto due = awakeSince + kNoticeable;
            if (Clock::now() < due) {
                wake.wait_until(lock, due);
                continue;
            }
            for (xcb_window_t w : windows) xcb_change_window_attributes(connection, w, XCB_CW_CURSOR, &watchCursor);
            xcb_flush(connection);
            shown = true;
        }
    }
};

BusyCursorWatch::BusyCursorWatch() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    // state_ stays null here, which the destructor tests.
    if (!c || xcb_connection_has_error(c) || !dispatcher) return;
    state_ = std::make_unique<State>();
    state_->connection = c;
    const xcb_font_t font = xcb_generate_id(c);
    xcb_open_font(c, font, 6, "cursor");
    state_->watchCursor = xcb_generate_id(c);
    xcb_create_glyph_cursor(c, state_->watchCursor, font, font, kWatchGlyph, kWatchGlyph + 1, 0, 0, 0, 0xFFFF, 0xFFFF,
                            0xFFFF);
    xcb_close_font(c, font);
    State* s = state_.get();
    s->onSleep = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [s] { s->sleeps(); });
    s->onWake = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher, [s] { s->wakes(); });
    // Started last, when the connection and the cursor it uses are in place.
    state_->watcher = std::thread([s] { s->watchOver(); });
}

BusyCursorWatch::~BusyCursorWatch() {
    if (!state_) return;
    // Signals are cut off first, as their lambdas hold a bare State pointer. The flag is set under
    // the mutex so that the watcher cannot miss it between its test and its wait, and the cursor
    // is freed only after the join.
    QObject::disconnect(state_->onSleep);
    QObject::disconnect(state_->onWake);
    {
        std::lock_guard lock(state_->mutex);
        state_->ending = true;
    }
    state_->wake.notify_one();
    state_->watcher.join();
    xcb_free_cursor(state_->connection, state_->watchCursor);
}

}  // namespace molva::ui
