// fenwarik: stay-cable length, sag, end forces, elongation and unstressed length, and the sag
// of a cable carrying point loads.
#include <QApplication>

#include "platform/ui/classic_look.h"
#include "fenwarik/windows/dravimo.h"
#include "platform/ui/desktop.h"
#include "platform/ui/qt_desktop.h"

int main(int argc, char** argv) {
    molva::ui::Application app(argc, argv);
    molva::ui::QtDesktop desktop;
    molva::ui::installDesktop(&desktop);
    molva::fenwarik::dravimo mainWindow;
    mainWindow.show();
    return app.exec();
}
