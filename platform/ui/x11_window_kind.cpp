/*
 * Gives a window the toolbar type in its X11 properties when the window manager names itself
 * Openbox, and does nothing under another manager or without a working X11 connection. The name
 * takes two lookups: a root window property gives the manager's own window, and that window's
 * property holds the name.
 */
#include "platform/ui/x11_window_kind.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

namespace molva::ui::detail {

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    // The 0 lets the server create an atom it does not know yet.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return a;
}

// The bytes of a window's property, "" when it has none.
std::string property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
    // The length is in four-byte units, so at most 1024 bytes are read.
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 256), nullptr);
    std::string bytes;
    if (reply && reply->type == type)
        bytes.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    // The caller owns xcb replies; free accepts a null one.
    std::free(reply);
    return bytes;
}

// The name the running window manager gives itself (EWMH), "" without one.
std::string windowManagerName(xcb_connection_t* c, xcb_window_t root) {
    const std::string check = property(c, root, atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    // Too few bytes for a window id means there is no manager window to ask.
    if (check.size() < sizeof(xcb_window_t)) return {};
    xcb_window_t manager = XCB_NONE;
    std::memcpy(&manager, check.data(), sizeof manager);
    return property(c, manager, atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING"));
}

}  // namespace

void declareWithoutMinimiseAndMaximise(QWidget* window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || xcb_connection_has_error(c)) return;
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    if (screens.rem == 0 || windowManagerName(c, screens.data->root) != "Openbox") return;
    const xcb_atom_t toolbar = atom(c, "_NET_WM_WINDOW_TYPE_TOOLBAR");
    // winId() creates the native window if there is none yet.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                        atom(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &toolbar);
    // xcb buffers requests, so the flush sends the change now.
    xcb_flush(c);
}

}  // namespace molva::ui::detail
