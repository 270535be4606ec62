#pragma once
// A shown, active window to type into, for the control and keyboard tests.
#include <QApplication>

#include "platform/ui/form.h"

namespace ui_test {

class ActiveWindow : public molva::ui::Form {
public:
    ActiveWindow() : Form("window") { setClientSize(9000, 6000); }
    void showActive() {
        show();
        QApplication::setActiveWindow(window());
        QApplication::processEvents();
    }
};

}  // namespace ui_test
