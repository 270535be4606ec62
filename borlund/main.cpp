// borlund: group-pile foundations by the m-method, with the pile data file wizard, the
// calculation and the result diagrams along each pile type.
#include <QApplication>

#include "platform/ui/classic_look.h"
#include "borlund/main_window/borlund_window.h"
#include "platform/ui/desktop.h"
#include "platform/ui/qt_desktop.h"

int main(int argc, char** argv) {
    molva::ui::Application app(argc, argv);
    molva::ui::QtDesktop desktop;
    molva::ui::installDesktop(&desktop);
    molva::borlund::borlund mainWindow;
    mainWindow.show();
    return app.exec();
}
