// The lock on a real X server (run under xvfb-run), checked from a second X client: while
// locked, that client can grab neither the keyboard nor the pointer, and after unlocking it can;
// a client that holds the keyboard makes the lock refuse; typed keys and clicks reach the lock.
// The default password goes through the real program: --set-default-password and the
// migration of a clear-text setting on the first start.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/gtest_support.h"
#include "platform/ui/programs.h"
#include "screen_tools/lock/lock_password.h"
#include "screen_tools/lock/lock_settings.h"
#include "tests/screen_tools/lock/lock_test_files.h"
#include "screen_tools/lock/tessavrine.h"
#include "tests/x11/x11_driver.h"

extern char** environ;

namespace molva::screen_lock {
namespace {

namespace fs = std::filesystem;
using testing::fileMode;
using testing::readFile;

// A program started with an argument list, its standard input and output on pipes.
class Child {
public:
    Child(const std::vector<std::string>& args, const std::vector<std::string>& extraEnvironment = {}) {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        for (const std::string& extra : extraEnvironment) {
            const std::string name = extra.substr(0, extra.find('=') + 1);
            std::erase_if(env, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
            env.push_back(extra);
        }
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        in_ = in[1];
        out_ = out[0];
    }
    ~Child() {
        closeInput();
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            wait();
        }
        if (out_ >= 0) ::close(out_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }
    void write(const std::string& text) {
        ASSERT_EQ(::write(in_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void closeInput() {
        if (in_ >= 0) ::close(in_);
        in_ = -1;
    }
    // The next line of its output, without the line end ("" at the end of the output).
    std::string readLine() {
        std::string line;
        char c;
        while (::read(out_, &c, 1) == 1 && c != '\n') line.push_back(c);
        return line;
    }
    void stop() {
        if (pid_ > 0) ::kill(pid_, SIGTERM);
    }
    // Its exit status; -1 when it did not end by itself.
    int wait() {
        if (pid_ <= 0) return -1;
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
};

// Runs the second X client and returns its first line of output.
std::string xClient(const std::vector<std::string>& args) {
    std::vector<std::string> all{LOCK_X_CLIENT};
    all.insert(all.end(), args.begin(), args.end());
    Child c(all);
    EXPECT_TRUE(c.started());
    c.closeInput();
    const std::string line = c.readLine();
    EXPECT_EQ(c.wait(), 0) << args.front();
    return line;
}

std::string probe() { return xClient({"probe"}); }
constexpr const char* kFree = "keyboard=0 pointer=0";
constexpr const char* kHeld = "keyboard=1 pointer=1";  // AlreadyGrabbed

// Lets the window system deliver what is pending until the condition holds (bounded).
bool waitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 1000; ++i) {
        QApplication::processEvents();
        if (done()) return true;
        QThread::msleep(10);
    }
    return done();
}

void settle() {
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
}

bool pressEnds(ui::CommandButton& b) {
    try {
        b.press();
    } catch (const ui::ProgramEnded&) {
        return true;
    }
    return false;
}

class X11Lock : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(QGuiApplication::platformName(), "xcb"); }
    std::string config() const { return dir.path().toStdString(); }
    fs::path settings() const { return fs::path(config()) / "Molva" / "Gardemolle.ini"; }
    void writeSettings(const std::string& text) const {
        fs::create_directories(settings().parent_path());
        std::ofstream(settings(), std::ios::binary) << text;
    }

    ui::testing::ScopedDesktop desk;  // 1024 x 768 pixels, the virtual screen's size
    QTemporaryDir dir;
};

TEST_F(X11Lock, TheLockedScreenHoldsKeyboardAndPointerUntilTheSetDefaultPasswordUnlocks) {
    Child setter({GARDEMOLLE, "--set-default-password"}, {"XDG_CONFIG_HOME=" + config()});
    ASSERT_TRUE(setter.started());
    setter.write("secret7\nsecret7\n");
    setter.closeInput();
    ASSERT_EQ(setter.wait(), 0);
    const std::string ini = readFile(settings());
    EXPECT_EQ(ini.rfind("[unlock]\ndefaultPasswordHash=crc32:", 0), 0u) << ini;
    EXPECT_EQ(ini.find("secret7"), std::string::npos) << "no clear text";
    EXPECT_EQ(fileMode(settings()), 0600u);

    tessavrine lock(loadDefaultPassword(settings()).hash, makeScreenGrab());
    lock.show();
    settle();
    EXPECT_EQ(probe(), kFree);
    lock.Command2.press();  // the boxes hold the default
    ASSERT_TRUE(lock.locked());
    EXPECT_EQ(lock.Label5.caption(), "状态：已锁定");
    EXPECT_EQ(probe(), kHeld);
    // The grab takes the focus away as the X server reports it; the lock is the active window
    // all the same, so that the unlock box shows its caret and focus mark.
    EXPECT_TRUE(waitFor([&] { return lock.Text3.widget()->hasFocus(); }));

    // Keys typed on the display reach the unlock box, and a click reaches "解锁".
    xClient({"type", "wrong1"});
    EXPECT_TRUE(waitFor([&] { return lock.Text3.textLength() == 6; })) << lock.Text3.textLength();
    QWidget* unlock = lock.Command1.widget();
    const QPoint at = unlock->mapToGlobal(unlock->rect().center());
    xClient({"click", std::to_string(at.x()), std::to_string(at.y())});
    EXPECT_TRUE(waitFor([&] { return lock.Label5.caption() == "请输入正确密码"; }));
    EXPECT_TRUE(lock.locked());
    EXPECT_EQ(probe(), kHeld);

    lock.Text3.setText("");
    xClient({"type", "secret7"});
    EXPECT_TRUE(waitFor([&] { return lock.Text3.textLength() == 7; }));
    EXPECT_TRUE(pressEnds(lock.Command1));
    EXPECT_EQ(probe(), kFree);
}

// A client holding the keyboard, or the pointer alone, makes the lock refuse: holding one of them
// is no lock (with the pointer free the person could click any other program).
TEST_F(X11Lock, AClientHoldingTheKeyboardOrThePointerMakesTheLockRefuse) {
    for (const char* hold : {"hold", "holdpointer"}) {
        SCOPED_TRACE(hold);
        Child holder({LOCK_X_CLIENT, hold});
        ASSERT_EQ(holder.readLine(), "held");
        tessavrine lock(hashPassword("7095"), makeScreenGrab());
        lock.show();
        settle();
        desk->expectMessage(kGrabRefusedMessage);
        lock.Command2.press();
        EXPECT_FALSE(lock.locked());
        EXPECT_NE(lock.Label5.caption(), "状态：已锁定");
        EXPECT_TRUE(lock.Text1.visible());
        EXPECT_FALSE(lock.Timer1.enabled());

        // The lock holds nothing after refusing; once the other client lets go it locks.
        holder.closeInput();
        EXPECT_EQ(holder.wait(), 0);
        EXPECT_EQ(probe(), kFree);
        lock.Command2.press();
        EXPECT_TRUE(lock.locked());
        EXPECT_EQ(probe(), kHeld);
    }
}

// Another client unmaps the locked window: it is mapped again within a tick, the keyboard and
// the pointer stay held, and the unlock box takes keys again.
TEST_F(X11Lock, AnUnmappedLockWindowIsMappedAgainAtOnce) {
    tessavrine lock(hashPassword("7095"), makeScreenGrab());
    lock.show();
    settle();
    lock.Command2.press();
    ASSERT_TRUE(lock.locked());
    // The native window as it is now (a change of the stay-on-top flag made it anew).
    const std::string window = std::to_string(lock.window()->windowHandle()->winId());
    EXPECT_TRUE(waitFor([&] { return xClient({"mapstate", window}) == "viewable"; }));

    // The ticks counted, not timed: stopped, the window stays unmapped; one tick maps it again.
    lock.Timer1.setEnabled(false);
    ASSERT_EQ(molva::x11test::Driver::run({"xdotool", "windowunmap", window}), 0);
    QWindow* const handle = lock.window()->windowHandle();
    ASSERT_TRUE(waitFor([&] { return !handle->isExposed(); }));
    EXPECT_EQ(xClient({"mapstate", window}), "unmapped");
    lock.Timer1.fire();
    EXPECT_TRUE(waitFor([&] { return xClient({"mapstate", window}) == "viewable"; }));
    EXPECT_EQ(probe(), kHeld);
    EXPECT_TRUE(lock.locked());
    lock.Timer1.setEnabled(true);

    xClient({"type", "7095"});
    EXPECT_TRUE(waitFor([&] { return lock.Text3.textLength() == 4; })) << lock.Text3.textLength();
    EXPECT_TRUE(pressEnds(lock.Command1));
    EXPECT_EQ(probe(), kFree);
}

// A settings file that is damaged, or that cannot be read, fails closed: "锁定" with the boxes
// unchanged refuses and says how to set a default; a password typed into both boxes locks.
TEST_F(X11Lock, AStoredDefaultThatCannotBeReadLocksNothingUntilAPasswordIsTyped) {
    const std::vector<std::function<void()>> faults = {
        [&] { writeSettings("[unlock]\ndefaultPasswordHash=$argon2id$v=19$damaged\n"); },
        [&] { fs::create_directories(settings()); },
        // A dotfiles folder that is not there: the user's setting is out of reach, not missing.
        [&] { fs::create_directory_symlink(fs::path(config()) / "not-checked-out", settings().parent_path()); },
    };
    for (const auto& fault : faults) {
        fs::remove_all(settings().parent_path());
        fs::create_directories(config());
        fault();
        const DefaultPassword stored = loadDefaultPassword(settings());
        ASSERT_TRUE(stored.hash.empty());
        ui::testing::ScopedDesktop local;  // each lock ends its program
        tessavrine lock(stored.hash, makeScreenGrab(), stored.problem);
        lock.show();
        settle();
        local->expectMessage(noDefaultPasswordMessage(ui::ownExecutable()) + "\r\n" + stored.problem);
        lock.Command2.press();
        EXPECT_FALSE(lock.locked());
        EXPECT_EQ(probe(), kFree);

        lock.Text1.setText("typed1");
        lock.Text2.setText("typed1");
        lock.Command2.press();
        ASSERT_TRUE(lock.locked());
        EXPECT_EQ(probe(), kHeld);
        lock.Text3.setText("7095");
        EXPECT_FALSE(pressEnds(lock.Command1));
        lock.Text3.setText("typed1");
        EXPECT_TRUE(pressEnds(lock.Command1));
        EXPECT_EQ(probe(), kFree);
    }
}

TEST_F(X11Lock, TakingTheGrabTriesAgainWhileAnotherClientLetsGo) {
    Child holder({LOCK_X_CLIENT, "hold"});
    ASSERT_EQ(holder.readLine(), "held");
    GrabPatience patience;
    int pauses = 0;
    patience.betweenAttempts = [&] {
        if (pauses++ == 0) {  // the other client's menu closes after the first attempt
            holder.closeInput();
            holder.wait();
        }
    };
    tessavrine lock(hashPassword("7095"), makeScreenGrab(patience));
    lock.show();
    settle();
    lock.Command2.press();
    EXPECT_TRUE(lock.locked());
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(probe(), kHeld);
    EXPECT_TRUE(desk->messages().empty());
}

TEST_F(X11Lock, InAWaylandSessionTheLockRefusesAndSaysWhy) {
    // Xwayland's grabs would hold only the session's X programs.
    qputenv("WAYLAND_DISPLAY", "wayland-0");
    std::unique_ptr<ScreenGrab> grab = makeScreenGrab();
    qunsetenv("WAYLAND_DISPLAY");
    tessavrine lock(hashPassword("7095"), std::move(grab));
    lock.show();
    settle();
    desk->expectMessage(kNoGrabMessage);
    lock.Command2.press();
    EXPECT_FALSE(lock.locked());
    EXPECT_TRUE(lock.Text1.visible());
    EXPECT_EQ(probe(), kFree);
}

TEST_F(X11Lock, AClearTextSettingIsHashedOnTheFirstStartAndStillUnlocks) {
    fs::create_directories(settings().parent_path());
    std::ofstream(settings(), std::ios::binary) << "[unlock]\ndefaultPassword=old42\n";
    Child program({GARDEMOLLE}, {"XDG_CONFIG_HOME=" + config()});
    ASSERT_TRUE(program.started());
    EXPECT_TRUE(waitFor([&] { return readFile(settings()).find("defaultPasswordHash=") != std::string::npos; }));
    program.stop();
    program.wait();
    const std::string ini = readFile(settings());
    EXPECT_EQ(ini.find("old42"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("defaultPassword="), std::string::npos) << ini;
    EXPECT_EQ(fileMode(settings()), 0600u);

    tessavrine lock(loadDefaultPassword(settings()).hash, makeScreenGrab());
    lock.show();
    settle();
    lock.Command2.press();
    ASSERT_TRUE(lock.locked());
    lock.Text3.setText("7095");
    EXPECT_FALSE(pressEnds(lock.Command1));
    lock.Text3.setText("old42");
    EXPECT_TRUE(pressEnds(lock.Command1));
    EXPECT_EQ(probe(), kFree);
}

}  // namespace
}  // namespace molva::screen_lock

int main(int argc, char** argv) {
    ::signal(SIGPIPE, SIG_IGN);
    // The virtual X server is the display here, also when the tests start from a Wayland session.
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("XDG_SESSION_TYPE");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
