/*
 * Asks the X server for its current cursor over a connection opened and closed within the call,
 * and gives 0 when any step fails.
 */
#include "tests/x11/x_cursor.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace molva::x11test {

unsigned long shownCursorSerial() {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return 0;
    int event = 0, error = 0;
    unsigned long serial = 0;
    if (XFixesQueryExtension(dpy, &event, &error)) {
        if (XFixesCursorImage* image = XFixesGetCursorImage(dpy)) {
            serial = image->cursor_serial;
            XFree(image);
        }
    }
    XCloseDisplay(dpy);
    return serial;
}

}  // namespace molva::x11test
