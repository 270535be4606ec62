/*
 * Routes message boxes, dialogs, program starts and ending to one current desktop: the installed
 * one, or else a default QtDesktop. The free functions look it up on each call, so a change
 * through installDesktop takes effect at once. A separate registry holds the actions to run when
 * the program ends.
 */
#include "platform/ui/desktop.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/ui/qt_desktop.h"

namespace molva::ui {

namespace {

Desktop* installed = nullptr;

Desktop& defaultDesktop() {
    // Built on the first call that finds nothing installed, not at program start.
    static QtDesktop d;
    return d;
}

std::vector<AtProgramEnd*>& endActions() {
    // Built inside the first registration, so it exists for AtProgramEnd objects that are
    // themselves static, and outlives them.
    static std::vector<AtProgramEnd*> actions;
    return actions;
}

}  // namespace

Desktop& desktop() { return installed ? *installed : defaultDesktop(); }

Desktop* installDesktop(Desktop* d) {
    Desktop* previous = installed;
    installed = d;
    return previous;
}

AtProgramEnd::AtProgramEnd(std::function<void()> action) : action_(std::move(action)) {
    endActions().push_back(this);
}

AtProgramEnd::~AtProgramEnd() {
    auto& a = endActions();
    a.erase(std::remove(a.begin(), a.end(), this), a.end());
}

void runProgramEndActions() {
    // Works on a copy, so an action that registers another does not upset the loop; the new one is
    // not run in this pass. Registered as A, B, C, they run C, B, A.
    auto actions = endActions();
    for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
        try {
            if ((*it)->action_) (*it)->action_();
        } catch (const std::exception&) {
            // Ending goes on: a file that cannot be closed cleanly is no reason to stay.
        }
    }
}

Answer msgBox(std::string_view text, Buttons buttons, Icon icon, std::string_view title, int defaultButton) {
    MessageRequest r;
    r.text = std::string(text);
    r.title = std::string(title);
    r.buttons = buttons;
    r.icon = icon;
    r.defaultButton = defaultButton;
    return desktop().messageBox(r);
}

void doEvents(int passes) { desktop().pause(passes); }
void beep() { desktop().beep(); }
int screenWidth() { return desktop().screenSize().width; }
int screenHeight() { return desktop().screenSize().height; }
bool startProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    return desktop().startProgram(program, arguments);
}
OpenResult openWithDesktop(const std::filesystem::path& document, const std::string& type) {
    return desktop().openDocument(document, type);
}
void relaunchAndEnd() {
    desktop().relaunchAndEnd();
    std::abort();  // not reached: the desktop does not return
}
bool tryRelaunchAndEnd() { return desktop().tryRelaunchAndEnd(); }
void endProgram() {
    desktop().endProgram();
    std::abort();
}

}  // namespace molva::ui
