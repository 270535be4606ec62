#pragma once
// For tests of windows (header only; include it from test code, never from a program).
//   molva::ui::testing::ensureApplication();      // an offscreen QApplication
//   molva::ui::testing::ScopedDesktop desk;       // a ScriptedDesktop, failures -> ADD_FAILURE
//   desk->expectMessage("文件已经存在，是否覆盖？", molva::ui::Answer::Yes);
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/ui/classic_look.h"
#include "platform/ui/desktop.h"
#include "platform/ui/handler.h"
#include "platform/ui/scripted_desktop.h"

namespace molva::ui::testing {

inline QApplication& ensureApplication() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "molva-test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new Application(argc, argv);
    return *app;
}

// Installs a ScriptedDesktop for the life of the object; what it reports fails the running test.
class ScopedDesktop {
public:
    ScopedDesktop() {
        ensureApplication();
        desktop_.setFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
        previous_ = installDesktop(&desktop_);
    }
    ~ScopedDesktop() {
        desktop_.verify();
        reapUnloadedForms();
        installDesktop(previous_);
    }
    ScopedDesktop(const ScopedDesktop&) = delete;
    ScopedDesktop& operator=(const ScopedDesktop&) = delete;

    ScriptedDesktop& operator*() { return desktop_; }
    ScriptedDesktop* operator->() { return &desktop_; }

private:
    ScriptedDesktop desktop_;
    Desktop* previous_ = nullptr;
};

}  // namespace molva::ui::testing
