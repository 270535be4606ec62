/*
 * Each call opens its own connection to the X server, copies the root window's stacking property
 * into a vector and closes the connection again. A failed step leaves the vector empty.
 */
#include "tests/screen_tools/pen/x_stacking.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace molva::x11test {

std::vector<unsigned long> stackingOrder() {
    std::vector<unsigned long> order;
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return order;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom stacking = XInternAtom(dpy, "_NET_CLIENT_LIST_STACKING", False);
    // Reads at most 4096 entries from the start; False keeps the property on the root window.
    if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), stacking, 0, 4096, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success &&
        data && format == 32) {
        // Format 32 comes as longs, whatever their width.
        const auto* windows = reinterpret_cast<const unsigned long*>(data);
        order.assign(windows, windows + count);
    }
    if (data) XFree(data);
    XCloseDisplay(dpy);
    return order;
}

}  // namespace molva::x11test
