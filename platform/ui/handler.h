#pragma once
// Event hooks run inside a handler scope. While any handler runs, no unloaded window is destroyed
// (its own handler may still be on the stack, for instance after it unloaded its window and went
// on to show the next one modally); the last scope to close lets the destruction happen.
#include <exception>
#include <memory>
#include <utility>

namespace molva::ui {

class Form;

class HandlerScope {
public:
    HandlerScope();
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;
};

// Depth of nested handlers now running.
int handlerDepth();

// Runs a hook raised by code (a text set, a press): its exceptions reach the code that raised it.
template <class Fn, class... A>
void runHandler(const Fn& fn, A&&... args) {
    HandlerScope scope;
    if constexpr (requires { static_cast<bool>(fn); }) {
        if (!static_cast<bool>(fn)) return;  // an event nobody handles
    }
    fn(std::forward<A>(args)...);
}

namespace detail {
bool windowEventsSuppressed();
void reportEscapedError(const std::exception& e);

// Window-system events are dropped while controls are being destroyed (focus hopping between
// the remaining widgets of a half-destroyed window must not reach its handlers).
class SuppressWindowEvents {
public:
    SuppressWindowEvents();
    ~SuppressWindowEvents();
};

// Hands an unloaded window over for destruction once no handler runs.
void retireForm(std::unique_ptr<Form> form);
}  // namespace detail

// Runs a hook raised by the window system (a click, a key, a focus change). A std::exception
// that escapes it (a handler that is no error boundary) is shown in a "提示" message box rather
// than unwinding through Qt's event dispatch.
template <class Fn>
void runFromWindowSystem(const Fn& fn) {
    if (detail::windowEventsSuppressed()) return;
    HandlerScope scope;
    try {
        fn();
    } catch (const std::exception& e) {
        detail::reportEscapedError(e);
    }
}

// Destroys the windows unloaded so far, when no handler runs (tests call it between steps; the
// event loop does it by itself).
void reapUnloadedForms();

}  // namespace molva::ui
