// vantorill: draw over a snapshot of the desktop.
#include <QApplication>

#include "platform/ui/classic_look.h"
#include "platform/ui/desktop.h"
#include "platform/ui/qt_desktop.h"
#include "platform/ui/surface/screen_capture.h"
#include "screen_tools/pen/vantoril.h"

// Starts the pen: the application object must exist before any window, the desktop is installed
// before the palette is built, and the palette, declared last, is destroyed first.
int main(int argc, char** argv) {
    molva::ui::Application app(argc, argv);
    molva::ui::QtDesktop desktop;
    molva::ui::installDesktop(&desktop);
    molva::ui::QtScreenCapture capture;
    molva::screen_pen::vantoril palette(capture);
    palette.show();
    return app.exec();
}
