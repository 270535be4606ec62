#include "platform/ui/handler.h"

#include <string>
#include <vector>

#include <QCoreApplication>
#include <QTimer>

#include "platform/ui/desktop.h"
#include "platform/ui/form.h"

namespace molva::ui {

namespace {

int depth = 0;
int suppressed = 0;
bool reapScheduled = false;

std::vector<std::unique_ptr<Form>>& retired() {
    // Never destroyed at exit: widgets may not outlive the application object, so whatever is
    // left when the process ends is left to the process.
    static auto* forms = new std::vector<std::unique_ptr<Form>>;
    return *forms;
}

void scheduleReap() {
    if (reapScheduled || retired().empty() || !QCoreApplication::instance()) return;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { reapUnloadedForms(); });
    }
    reapScheduled = true;
    // From the event loop, never from inside a widget's own event handler.
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        reapScheduled = false;
        if (depth == 0) reapUnloadedForms();
    });
}

}  // namespace

HandlerScope::HandlerScope() { ++depth; }
HandlerScope::~HandlerScope() {
    if (--depth == 0) scheduleReap();
}

int handlerDepth() { return depth; }

void reapUnloadedForms() {
    if (depth != 0) return;
    auto forms = std::move(retired());
    retired().clear();
    forms.clear();  // a destructor that unloads further windows adds to the new list
}

namespace detail {

bool windowEventsSuppressed() { return suppressed > 0; }

SuppressWindowEvents::SuppressWindowEvents() { ++suppressed; }
SuppressWindowEvents::~SuppressWindowEvents() { --suppressed; }

void reportEscapedError(const std::exception& e) {
    msgBox(std::string("程序出现非预期错误：") + e.what(), Buttons::Ok, Icon::Exclamation);
}

void retireForm(std::unique_ptr<Form> form) {
    if (!form) return;
    retired().push_back(std::move(form));
    if (depth == 0) scheduleReap();
}

}  // namespace detail

}  // namespace molva::ui
