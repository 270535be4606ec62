#pragma once
// What the window manager is told of a window beyond Qt's hints. Openbox keeps a window's
// minimise button, and draws its maximise button (disabled), whatever the window's hints say; the
// one kind of framed window it draws with only its close button is a toolbar window. A window
// without either button declares itself one under openbox, and only there: other managers follow
// the hints, and treat a toolbar window as a toolbar.
class QWidget;

namespace molva::ui::detail {

// Call before the window is mapped (from its show event). Nothing on other platforms or under
// another window manager.
void declareWithoutMinimiseAndMaximise(QWidget* window);

}  // namespace molva::ui::detail
