// Gardemolle: lock the screen until the unlock password is typed.
#include <QApplication>

#include "platform/ui/classic_look.h"
#include "platform/ui/desktop.h"
#include "platform/ui/qt_desktop.h"
#include "screen_tools/lock/lock_settings.h"
#include "screen_tools/lock/tessavrine.h"

int main(int argc, char** argv) {
    molva::ui::Application app(argc, argv);
    molva::ui::QtDesktop desktop;
    molva::ui::installDesktop(&desktop);
    molva::screen_lock::tessavrine lock(
        molva::screen_lock::readDefaultUnlockPassword(molva::screen_lock::defaultSettingsFile()));
    lock.show();
    return app.exec();
}
