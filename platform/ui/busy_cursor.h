#pragma once
// The busy cursor over the program's windows whenever the window system's thread is held up
// longer than a person notices (0.3 s): a handler that computes, hashes a password, reads a large
// file. Not a wait for the user: while a message box or a modal window waits for input, or a run
// keeps the windows answering, the cursor stays as it is. A thread of its own watches the window
// system's thread (its event loop announces when it wakes and when it sleeps) and puts the busy
// cursor on the windows through the X connection, since the held-up thread cannot; the thread
// puts the windows' own cursors back as soon as it answers again. On the X11 platform only.
#include <memory>

namespace molva::ui {

// The busy cursor at once, for the life of the guard, round a wait known to be long (the lock's
// password check), through the desktop (Desktop::showBusy).
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Sends what the program has asked of the X server so far (nothing on other platforms).
void flushWindowSystem();

class BusyCursorWatch {
public:
    BusyCursorWatch();  // watches the thread it is made on, the window system's
    ~BusyCursorWatch();
    BusyCursorWatch(const BusyCursorWatch&) = delete;
    BusyCursorWatch& operator=(const BusyCursorWatch&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace molva::ui
