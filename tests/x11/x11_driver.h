#pragma once
// Tests on a real X server, played like a person: a script on a second thread moves the pointer,
// clicks and types through xdotool while the program's windows run their event loops (modal ones
// included) on the main thread. The script reads window state on the main thread through onMain.
//
//   molva::x11test::Driver driver;
//   driver.play([&](molva::x11test::Driver& d) {
//       d.clickAt(d.onMain([&] { return d.centreOf(w.Command1.widget()); }));
//       EXPECT_TRUE(d.waitFor([&] { return w.Text3.text() == "运算结束！"; }));
//   });
#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include <QPoint>
#include <QWidget>

#include "platform/ui/form.h"
#include "platform/ui/qt_desktop.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace molva::x11test {

class Driver {
public:
    // Runs the script on its own thread and the event loop here until the script has ended. Modal
    // boxes and windows the script leaves open are closed then, so a failed script cannot hang.
    void play(const std::function<void(Driver&)>& script);

    // Runs f on the main thread (inside whatever event loop runs there) and returns its result.
    template <class F>
    auto onMain(F&& f) -> std::invoke_result_t<F&> {
        using R = std::invoke_result_t<F&>;
        if constexpr (std::is_void_v<R>) {
            runOnMain([&] { f(); });
        } else {
            R result{};
            runOnMain([&] { result = f(); });
            return result;
        }
    }
    // Polls pred on the main thread until it holds or the time is up.
    bool waitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(20));
    // The active form once it is a window of type F with the keyboard; nullptr when none came.
    template <class F>
    F* waitForActive() {
        F* form = nullptr;
        const bool came = waitFor([&] {
            form = dynamic_cast<F*>(ui::activeForm());
            return form && form->window()->isActiveWindow();
        });
        return came ? form : nullptr;
    }

    // The message box shown now: its text, and the screen point of its button with this caption
    // (a null point when no such box or button is shown).
    std::string messageText();
    QPoint messageButton(const std::string& caption);
    // Waits for a message box and answers it with a click on the button with this caption; its text.
    std::string answerMessage(const std::string& caption);

    // Screen point of a widget's centre, or of a point of it (call on the main thread).
    static QPoint centreOf(const QWidget* w);
    static QPoint screenPoint(const QWidget* w, QPoint local);

    // A widget wholly inside its window's client area and on the screen; the visible controls
    // of a client area that are not, by kind and text (call on the main thread).
    static bool onScreen(const QWidget* w);
    static std::vector<std::string> controlsOffScreen(const QWidget* client, const QWidget* except = nullptr);

    // Opens a menu of a menu bar and picks one of its items, by the mouse.
    bool chooseMenu(QMenuBar* bar, QMenu* menu, QAction* item);
    // The same by the keyboard: F10 opens the first menu, Right walks to the menu, Down to the
    // item, Return picks it.
    bool chooseMenuByKeys(QMenuBar* bar, QMenu* menu, QAction* item);
    // Clicks a widget at its centre.
    void click(const QWidget* w);

    // Pointer and keyboard through xdotool (an argument list, no shell).
    void clickAt(QPoint screen, int button = 1);
    void moveTo(QPoint screen);
    void type(const std::string& text);
    void key(const std::string& keys);
    // Presses Tab until the widget has the focus, at most `presses` times; whether it has.
    bool tabTo(const QWidget* w, int presses = 40);
    // Presses Tab once for each stop of the window's Tab order, then Shift+Tab as often; `kept`
    // (run on the main thread) must hold after every press. The presses after which it did not.
    std::vector<std::string> tabRound(QWidget* window, const std::function<bool()>& kept);
    // Runs a program and waits for it; its exit code.
    static int run(const std::vector<std::string>& argv);
    // A property of a window as xprop prints it ("NAME(TYPE) = ..."); "" when it cannot be read.
    static std::string xprop(unsigned long window, const std::string& property);

private:
    void runOnMain(const std::function<void()>& f);
};

// The program folder of an X test, for the life of the object: "bin" in the folder the test
// started in, emptied and given the named samples of examples/, as the program folder and the
// current folder, with the programs' own desktop installed.
class ProgramFolder {
public:
    explicit ProgramFolder(std::initializer_list<const char*> samples);
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;
    const std::filesystem::path& path() const { return folder_; }

private:
    std::filesystem::path folder_;
    ui::QtDesktop desktop_;
    ui::Desktop* previous_ = nullptr;
};

// Pauses the calling thread.
void sleepFor(std::chrono::milliseconds d);

}  // namespace molva::x11test
