#pragma once
// The window manager's stacking order, read from the X server as any client may (kept apart from
// the Qt code: Xlib's macros clash with Qt's names).
#include <vector>

namespace molva::x11test {

// The managed top-level windows from bottom to top (_NET_CLIENT_LIST_STACKING); empty without a
// display or a window manager.
std::vector<unsigned long> stackingOrder();

}  // namespace molva::x11test
