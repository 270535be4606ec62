/*
 * Drives live Qt windows from a script on a second thread while the calling thread keeps
 * processing events. Input goes out through separate xdotool processes, and window state comes
 * back through onMain, which queues a function to the main thread and blocks until it has run. The
 * higher steps (answering boxes, choosing menus, walking the Tab order) combine those two with
 * waitFor, since the effect of a click or key arrives some time after xdotool ends. ProgramFolder
 * stands apart and sets up the folder and desktop such a test runs with.
 */
#include "tests/x11/x11_driver.h"

#include "platform/ui/programs.h"
#include "platform/ui/tab_order.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QMessageBox>
#include <QMetaObject>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QWidget>

namespace molva::x11test {

void sleepFor(std::chrono::milliseconds d) { std::this_thread::sleep_for(d); }

ProgramFolder::ProgramFolder(std::initializer_list<const char*> samples) {
    namespace fs = std::filesystem;
    // Each test's folder lies in the folder the program started in, not in the last test's.
    static const fs::path start = fs::current_path();
    folder_ = start / "bin";
    // The old folder goes first because copy_file throws when its target already exists, so a
    // rerun would fail on the files of the last one.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    for (const char* name : samples) fs::copy_file(fs::path(MOLVA_SOURCE_DIR) / "examples" / name, folder_ / name);
    ui::setProgramFolder(folder_);
    ui::setCurrentFolder(folder_);
    previous_ = ui::installDesktop(&desktop_);
}

// The former desktop goes back while desktop_ still exists, as members are destroyed after this
// body. The current folder returns to the parent of "bin", which is the start folder; the files
// stay on disk.
ProgramFolder::~ProgramFolder() {
    ui::installDesktop(previous_);
    ui::setProgramFolder(std::nullopt);
    ui::setCurrentFolder(folder_.parent_path());
}

// Must be called on the thread of the application object: only there do the processEvents calls
// below serve the script's onMain requests.
void Driver::play(const std::function<void(Driver&)>& script) {
    std::atomic<bool> done{false};
    std::thread player([&] {
        script(*this);
        // Whatever modal box or window is still up would keep the main thread in its loop.
        for (int i = 0; i < 20; ++i) {
            // One modal window is closed per round, as closing one may uncover another. After 20
            // rounds of 100 ms the loop gives up.
            const bool closed = onMain([] {
                QWidget* modal = QApplication::activeModalWidget();
                if (!modal) return false;
                if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
                else modal->close();
                return true;
            });
            if (!closed) break;
            sleepFor(std::chrono::milliseconds(100));
        }
        // Set only after the closing rounds, because they too need the main thread to go on
        // processing events.
        done = true;
    });
    while (!done) {
        // A modal window opened by an event runs its own loop inside this call, which returns only
        // once that window has ended.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    player.join();
}

void Driver::runOnMain(const std::function<void()>& f) {
    // The blocking connection lets f capture the caller's locals by reference. Called from the
    // main thread itself it would deadlock, so a function passed to onMain must not call onMain
    // again.
    QMetaObject::invokeMethod(QCoreApplication::instance(), f, Qt::BlockingQueuedConnection);
}

bool Driver::waitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (onMain(pred)) return true;
        sleepFor(std::chrono::milliseconds(50));
    }
    // One last look counts a condition that came true during the final sleep; with a limit of zero
    // it is the only look.
    return onMain(pred);
}

namespace {

// On the main thread: the message box shown now and its button with this caption.
QMessageBox* shownMessageBox() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }
// The caption must equal the button's text exactly, including any & that marks a shortcut key.
QAbstractButton* buttonOf(QMessageBox* box, const std::string& caption) {
    if (box)
        for (QAbstractButton* b : box->buttons())
            if (b->text().toStdString() == caption) return b;
    return nullptr;
}

}  // namespace

std::string Driver::messageText() {
    return onMain([] {
        QMessageBox* box = shownMessageBox();
        return box ? box->text().toStdString() : std::string();
    });
}

QPoint Driver::messageButton(const std::string& caption) {
    return onMain([&] {
        QAbstractButton* b = buttonOf(shownMessageBox(), caption);
        return b ? centreOf(b) : QPoint();
    });
}

// The text is read before the click, since the click may close the box. An empty result can mean
// that no fitting box came within waitFor's default time.
std::string Driver::answerMessage(const std::string& caption) {
    if (!waitFor([&] { return buttonOf(shownMessageBox(), caption) != nullptr; })) return {};
    const std::string text = messageText();
    clickAt(messageButton(caption));
    return text;
}

QPoint Driver::centreOf(const QWidget* w) { return w->mapToGlobal(w->rect().center()); }
QPoint Driver::screenPoint(const QWidget* w, QPoint local) { return w->mapToGlobal(local); }

std::string Driver::xprop(unsigned long window, const std::string& property) {
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), QString::fromStdString(property)});
    // False when xprop could not be started as well as when it ran longer than 10 seconds.
    if (!p.waitForFinished(10000)) return {};
    return p.readAllStandardOutput().toStdString();
}

int Driver::run(const std::vector<std::string>& argv) {
    // The pointers lead into argv's own strings, which outlive the call. execvp needs the closing
    // null: "xdotool key F10" becomes three pointers and a null.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(args[0], args.data());
        // Reached only when execvp failed. _exit leaves the child without running the exit
        // handlers or flushing the buffers it copied from the test.
        _exit(127);
    }
    if (pid < 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A program ended by a signal has no exit code and gives -1, as a failed fork does.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Driver::moveTo(QPoint p) {
    // Not --sync: a move to where the pointer already stands would wait for a motion that never
    // comes. The pointer's place as the program sees it says when the move has arrived.
    run({"xdotool", "mousemove", std::to_string(p.x()), std::to_string(p.y())});
    // The result is not used: after two seconds the script goes on wherever the pointer is.
    waitFor([p] { return QCursor::pos() == p; }, std::chrono::seconds(2));
    sleepFor(std::chrono::milliseconds(30));
}

bool Driver::onScreen(const QWidget* w) {
    // Both rectangles are in screen coordinates, so nesting depth does not matter. A control 100
    // wide at x 450 in a window 500 wide at x 0 ends at 549 and fails.
    const QRect global(w->mapToGlobal(QPoint(0, 0)), w->size());
    const QWidget* top = w->window();
    const QRect window(top->mapToGlobal(QPoint(0, 0)), top->size());
    return w->isVisible() && window.contains(global) && top->screen()->geometry().contains(global);
}

std::vector<std::string> Driver::controlsOffScreen(const QWidget* client, const QWidget* except) {
    std::vector<std::string> out;
    const QRect room(client->mapToGlobal(QPoint(0, 0)), client->size());
    const QRect screen = client->screen()->geometry();
    for (const QObject* o : client->children()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        // Only direct children are looked at. Non-widgets, separate windows and hidden controls
        // take no room in the client area.
        if (!w || w == except || w->isWindow() || !w->isVisible()) continue;
        const QRect at(w->mapToGlobal(QPoint(0, 0)), w->size());
        if (room.contains(at) && screen.contains(at)) continue;
        QString what = QString::fromLatin1(w->metaObject()->className());
        if (const auto* b = qobject_cast<const QAbstractButton*>(w)) what += u' ' + b->text();
        out.push_back(what.toStdString());
    }
    return out;
}

bool Driver::chooseMenu(QMenuBar* bar, QMenu* menu, QAction* item) {
    clickAt(onMain([&] { return bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).center()); }));
    if (!waitFor([&] { return menu->isVisible(); })) return false;
    // The item's place is asked for only once the menu is visible. True means that the menu opened
    // and the click was sent, not that the item acted.
    clickAt(onMain([&] { return menu->mapToGlobal(menu->actionGeometry(item).center()); }));
    return true;
}

bool Driver::chooseMenuByKeys(QMenuBar* bar, QMenu* menu, QAction* item) {
    key("F10");
    if (!waitFor([&] { return bar->activeAction() != nullptr; }, std::chrono::seconds(5))) return false;
    const int menus = onMain([&] { return static_cast<int>(bar->actions().size()); });
    for (int i = 0; i < menus && !onMain([&] { return bar->activeAction() == menu->menuAction(); }); ++i) key("Right");
    if (!waitFor([&] { return menu->isVisible(); }, std::chrono::seconds(5))) return false;
    const int items = onMain([&] { return static_cast<int>(menu->actions().size()); });
    // One press more than there are items leaves room for a menu that opens with none active. The
    // check after the loop tells a found item from a used-up count.
    for (int i = 0; i <= items && !onMain([&] { return menu->activeAction() == item; }); ++i) key("Down");
    if (!onMain([&] { return menu->activeAction() == item; })) return false;
    key("Return");
    return true;
}

void Driver::click(const QWidget* w) { clickAt(onMain([&] { return centreOf(w); })); }

void Driver::clickAt(QPoint p, int button) {
    moveTo(p);
    run({"xdotool", "click", std::to_string(button)});
    sleepFor(std::chrono::milliseconds(100));
}

void Driver::type(const std::string& text) {
    run({"xdotool", "type", "--delay", "30", text});
    sleepFor(std::chrono::milliseconds(100));
}

void Driver::key(const std::string& keys) {
    run({"xdotool", "key", keys});
    sleepFor(std::chrono::milliseconds(100));
}

// The number of stops is taken once, before the first press. With 3 stops there are 6 presses, and
// a failure after the second backward one is reported as "shift+Tab 2".
std::vector<std::string> Driver::tabRound(QWidget* window, const std::function<bool()>& kept) {
    const int stops = onMain([&] { return static_cast<int>(ui::tabOrder(window).size()); });
    std::vector<std::string> broken;
    for (const char* press : {"Tab", "shift+Tab"}) {
        for (int i = 1; i <= stops; ++i) {
            key(press);
            if (!onMain(kept)) broken.push_back(std::string(press) + " " + std::to_string(i));
        }
    }
    return broken;
}

bool Driver::tabTo(const QWidget* w, int presses) {
    // The focus is checked before each press, so a widget that already has it costs none.
    for (int i = 0; i < presses; ++i) {
        if (onMain([&] { return QApplication::focusWidget() == w; })) return true;
        key("Tab");
    }
    return onMain([&] { return QApplication::focusWidget() == w; });
}

}  // namespace molva::x11test
