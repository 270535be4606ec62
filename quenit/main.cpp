// quenit: prestress loss and elongation of post-tensioned tendons of straight and circular
// segments.
#include <QApplication>

#include "platform/ui/classic_look.h"
#include "platform/ui/qt_desktop.h"
#include "quenit/calculation_window/yunsuan.h"
#include "quenit/tendon_table/quenit_window.h"

int main(int argc, char** argv) {
    molva::ui::Application app(argc, argv);
    molva::ui::QtDesktop desktop;
    // The desktop is passed by address. Being declared before the window, it is destroyed after
    // it.
    molva::ui::installDesktop(&desktop);

    molva::quenit::quenit mainWindow;
    // Set before load() and show(), so the window has its way to open the calculation window
    // before the user can act.
    mainWindow.showCalculationWindow = [](molva::quenit::quenit& w) { molva::quenit::showCalculationWindow(w); };
    mainWindow.load();
    mainWindow.setWindowState(molva::ui::WindowState::Maximized);
    mainWindow.show();
    return app.exec();
}
