#pragma once
// The keyboard walk of a window as a person makes it: Tab from each input control in turn must
// reach the next control of the window's Tab order (tab_order.h), in a round, and Shift+Tab the
// one before. Used by the layout test over every window.
#include <string>
#include <vector>

namespace molva::ui {

class Form;

// One line per press that lands elsewhere: the window, the key, where it was pressed, where the
// focus went and where it should have gone. The focus is left where the walk ends.
std::vector<std::string> checkTabOrder(const Form& form);

}  // namespace molva::ui
