// A second X client for the lock's tests (run on the same display):
//   lock_x_client probe        tries to grab the keyboard and the pointer, prints
//                              "keyboard=S pointer=S" with the X statuses (0 success,
//                              1 already grabbed), and lets go by ending
//   lock_x_client hold         grabs the keyboard, prints "held", and keeps it until its
//                              standard input ends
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
    std::fprintf(stderr, "usage: lock_x_client probe | hold | type TEXT | click X Y\n");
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
    } else if (mode == "hold" && argc == 2) {
        const int keyboard = XGrabKeyboard(dpy, root, True, GrabModeAsync, GrabModeAsync, CurrentTime);
        XSync(dpy, False);
        std::printf(keyboard == GrabSuccess ? "held\n" : "refused %d\n", keyboard);
        std::fflush(stdout);
        char c;
        while (read(STDIN_FILENO, &c, 1) > 0) {
        }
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
