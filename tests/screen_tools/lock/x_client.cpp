// A second X client for the lock's tests (run on the same display):
//   lock_x_client probe        tries to grab the keyboard and the pointer, prints
//                              "keyboard=S pointer=S" with the X statuses (0 success,
//                              1 already grabbed), and lets go by ending
//   lock_x_client hold         grabs the keyboard, prints "held", and keeps it until its
//                              standard input ends
//   lock_x_client holdpointer  the same with the pointer alone
//   lock_x_client mapstate W   prints the map state of window W: "viewable", "unviewable" or
//                              "unmapped"
//   lock_x_client type TEXT    types the text (letters and digits) as key presses
//   lock_x_client click X Y    clicks the left button at that screen point
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

int usage() {
    std::fprintf(stderr, "usage: lock_x_client probe | hold | holdpointer | mapstate WINDOW | type TEXT | click X Y\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "no display\n");
        return 3;
    }
    const Window root = DefaultRootWindow(dpy);
    const std::string mode = argv[1];
    if (mode == "probe" && argc == 2) {
        const int keyboard = XGrabKeyboard(dpy, root, True, GrabModeAsync, GrabModeAsync, CurrentTime);
        const int pointer = XGrabPointer(dpy, root, True, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                                         CurrentTime);
        std::printf("keyboard=%d pointer=%d\n", keyboard, pointer);
    } else if ((mode == "hold" || mode == "holdpointer") && argc == 2) {
        const int status = mode == "hold"
                               ? XGrabKeyboard(dpy, root, True, GrabModeAsync, GrabModeAsync, CurrentTime)
                               : XGrabPointer(dpy, root, True, ButtonPressMask, GrabModeAsync, GrabModeAsync, None,
                                              None, CurrentTime);
        XSync(dpy, False);
        std::printf(status == GrabSuccess ? "held\n" : "refused %d\n", status);
        std::fflush(stdout);
        char c;
        while (read(STDIN_FILENO, &c, 1) > 0) {
        }
    } else if (mode == "mapstate" && argc == 3) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(dpy, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)), &a)) return usage();
        std::printf("%s\n", a.map_state == IsViewable ? "viewable" : a.map_state == IsUnviewable ? "unviewable" : "unmapped");
    } else if (mode == "type" && argc == 3) {
        for (const char* p = argv[2]; *p; ++p) {
            const char name[2] = {*p, 0};
            const KeyCode code = XKeysymToKeycode(dpy, XStringToKeysym(name));
            if (code == 0) return usage();
            XTestFakeKeyEvent(dpy, code, True, CurrentTime);
            XTestFakeKeyEvent(dpy, code, False, CurrentTime);
        }
    } else if (mode == "click" && argc == 4) {
        XTestFakeMotionEvent(dpy, -1, std::atoi(argv[2]), std::atoi(argv[3]), CurrentTime);
        XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
        XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    } else {
        return usage();
    }
    XSync(dpy, False);
    XCloseDisplay(dpy);
    return 0;
}
