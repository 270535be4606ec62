// The screen grab on an X server, through the xcb connection of Qt's X11 platform.
#include "screen_tools/lock/screen_grab.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <thread>

namespace molva::screen_lock {

namespace {

class NoScreenGrab final : public ScreenGrab {
public:
    GrabOutcome take() override { return GrabOutcome::Unsupported; }
    bool keep() override { return false; }
    void release() override {}
};

template <class Reply>
bool granted(Reply* reply, xcb_generic_error_t* error) {
    const bool ok = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    std::free(error);
    return ok;
}

// Both grabs are on the root window, which stays viewable whatever happens to the lock's own
// window (a grab ends when its window is unmapped, and changing the stay-on-top flag remaps
// it). With owner events the lock's windows get their keys and clicks as usual; everything
// else is reported to the root window, where nobody reads it.
class X11ScreenGrab final : public ScreenGrab {
public:
    X11ScreenGrab(xcb_connection_t* connection, xcb_window_t root, GrabPatience patience)
        : c_(connection), root_(root), patience_(std::move(patience)) {}
    ~X11ScreenGrab() override { release(); }

    GrabOutcome take() override {
        const auto deadline = std::chrono::steady_clock::now() + patience_.total;
        for (;;) {
            if (keep()) return GrabOutcome::Held;
            if (std::chrono::steady_clock::now() >= deadline) {
                release();
                return GrabOutcome::Refused;
            }
            if (patience_.betweenAttempts) patience_.betweenAttempts();
            std::this_thread::sleep_for(patience_.pause);
        }
    }

    bool keep() override {
        attempted_ = true;
        // Both requests go out before either answer is awaited: one round trip.
        const auto keyboard =
            xcb_grab_keyboard(c_, 1, root_, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        const auto pointer = xcb_grab_pointer(c_, 1, root_, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE,
                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                                              XCB_CURRENT_TIME);
        xcb_generic_error_t* error = nullptr;
        const bool keyboardHeld = granted(xcb_grab_keyboard_reply(c_, keyboard, &error), error);
        error = nullptr;
        const bool pointerHeld = granted(xcb_grab_pointer_reply(c_, pointer, &error), error);
        return keyboardHeld && pointerHeld;
    }

    bool keepMapped(std::uintptr_t window) override {
        const auto id = static_cast<xcb_window_t>(window);
        xcb_get_window_attributes_reply_t* reply =
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, id), nullptr);
        const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        if (viewable) return false;
        xcb_map_window(c_, id);
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(c_, id, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_flush(c_);
        return true;
    }

    void release() override {
        if (!attempted_) return;
        attempted_ = false;
        // Letting go of a grab another client holds does nothing, so both go unconditionally.
        xcb_ungrab_keyboard(c_, XCB_CURRENT_TIME);
        xcb_ungrab_pointer(c_, XCB_CURRENT_TIME);
        // A round trip: the server has let go before the program says the screen is unlocked.
        xcb_generic_error_t* error = nullptr;
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), &error));
        std::free(error);
    }

private:
    xcb_connection_t* c_;
    xcb_window_t root_;
    GrabPatience patience_;
    bool attempted_ = false;
};

// An X server of a Wayland session (Xwayland) grabs for X programs only. Xwayland announces
// itself by an extension of its name; older ones do not, but the session's variables tell.
bool inWaylandSession(xcb_connection_t* c) {
    if (qgetenv("XDG_SESSION_TYPE") == "wayland" || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return true;
    static constexpr char kName[] = "XWAYLAND";
    xcb_query_extension_reply_t* reply =
        xcb_query_extension_reply(c, xcb_query_extension(c, std::strlen(kName), kName), nullptr);
    const bool present = reply && reply->present;
    std::free(reply);
    return present;
}

// The root window of the display's screen (the number after the dot in DISPLAY).
xcb_window_t rootWindow(xcb_connection_t* c) {
    int screen = 0;
    char* host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0) screen = 0;
    std::free(host);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; it.rem > 0; ++i, xcb_screen_next(&it))
        if (i == screen) return it.data->root;
    it = xcb_setup_roots_iterator(xcb_get_setup(c));
    return it.rem > 0 ? it.data->root : XCB_NONE;
}

}  // namespace

std::unique_ptr<ScreenGrab> makeScreenGrab(GrabPatience patience) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || xcb_connection_has_error(c) || inWaylandSession(c)) return std::make_unique<NoScreenGrab>();
    const xcb_window_t root = rootWindow(c);
    if (root == XCB_NONE) return std::make_unique<NoScreenGrab>();
    return std::make_unique<X11ScreenGrab>(c, root, std::move(patience));
}

}  // namespace molva::screen_lock
