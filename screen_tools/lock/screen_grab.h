#pragma once
// Holding the keyboard and the pointer for the locked screen, so that no other program gets a
// key or a click while it is locked. The lock talks to this seam only; tests script it.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace molva::screen_lock {

enum class GrabOutcome {
    Held,        // both are ours
    Refused,     // another program holds one of them
    Unsupported  // the display has no such grabs (a Wayland session, no X server)
};

class ScreenGrab {
public:
    virtual ~ScreenGrab() = default;
    // Takes both, trying again for a while when another program holds one; holds none unless
    // Held.
    virtual GrabOutcome take() = 0;
    // One quick attempt to hold both again (a grab ends when, say, a menu of the program took
    // the pointer and let it go); false when another program holds one now. Never waits.
    virtual bool keep() = 0;
    // Lets both go; nothing when not held.
    virtual void release() = 0;
    // Maps the window again when another program has unmapped it (the grabs would hold the
    // keyboard with the unlock box gone); true when it had to. Nothing where there is no X.
    virtual bool keepMapped(std::uintptr_t /*window*/) { return false; }
};

struct GrabPatience {
    std::chrono::milliseconds total{1000};  // another program's open menu lets go within this
    std::chrono::milliseconds pause{50};    // between two attempts
    std::function<void()> betweenAttempts;  // runs in each pause (tests)
};

// The grab of the X server the application's window system is connected to (xcb), or one that
// answers Unsupported when the application runs on another platform or the X server belongs to
// a Wayland session (Xwayland: its grabs hold only X programs).
std::unique_ptr<ScreenGrab> makeScreenGrab(GrabPatience patience = {});

}  // namespace molva::screen_lock
