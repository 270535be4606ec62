// Gardemolle: lock the screen until the unlock password is typed.
//   Gardemolle                          the lock window
//   Gardemolle --set-default-password   asks for a new default unlock password (twice, not shown)
#include <unistd.h>

#include <QApplication>

#include <exception>
#include <iostream>
#include <string_view>

#include "platform/text/file_size_limit.h"
#include "platform/ui/classic_look.h"
#include "platform/ui/desktop.h"
#include "platform/ui/qt_desktop.h"
#include "screen_tools/lock/lock_settings.h"
#include "screen_tools/lock/screen_grab.h"
#include "screen_tools/lock/set_default_password.h"
#include "screen_tools/lock/tessavrine.h"

namespace screen_lock = molva::screen_lock;

int main(int argc, char** argv) {
    // Before the settings file is written by either road.
    molva::text::treatFileSizeLimitAsWriteError();
    if (argc == 2 && std::string_view(argv[1]) == "--set-default-password")
        return screen_lock::setDefaultPassword(STDIN_FILENO, std::cerr, screen_lock::defaultSettingsFile());

    // Before the window: a clear-text setting is replaced by its hash even if no display opens.
    screen_lock::DefaultPassword defaultPassword;
    try {
        defaultPassword = screen_lock::loadDefaultPassword(screen_lock::defaultSettingsFile());
    } catch (const std::exception& e) {
        std::cerr << "Gardemolle: " << e.what() << '\n';
        return 1;
    }
    if (!defaultPassword.problem.empty()) std::cerr << "Gardemolle: " << defaultPassword.problem << '\n';

    molva::ui::Application app(argc, argv);
    molva::ui::QtDesktop desktop;
    molva::ui::installDesktop(&desktop);
    screen_lock::tessavrine window(std::move(defaultPassword.hash), screen_lock::makeScreenGrab(),
                                   std::move(defaultPassword.problem), defaultPassword.factory);
    window.show();
    return app.exec();
}
