#pragma once
// The cursor the X server shows now, as any client may read it (XFixes), kept apart from the Qt
// code: Xlib's macros clash with Qt's names.

namespace molva::x11test {

// The serial number of the cursor on the screen now: each cursor the server knows has its own;
// 0 without a display or the extension.
unsigned long shownCursorSerial();

}  // namespace molva::x11test
