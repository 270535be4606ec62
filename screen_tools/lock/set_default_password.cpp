#include "screen_tools/lock/set_default_password.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iterator>
#include <cstring>
#include <string>

#include "screen_tools/lock/lock_password.h"
#include "screen_tools/lock/lock_settings.h"

namespace molva::screen_lock {

namespace {

// The terminal's settings before the echo went off, for the signal handler.
struct termios g_saved {};
volatile sig_atomic_t g_terminal = -1;

constexpr int kRestoringSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// An interrupted program must not leave the terminal without echo.
void restoreEchoAndDie(int sig) {
    if (g_terminal >= 0) ::tcsetattr(g_terminal, TCSANOW, &g_saved);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Turns the terminal's echo off for its life (new lines still show, so the prompts stay
// apart). Nothing happens when the input is no terminal.
class EchoOff {
public:
    explicit EchoOff(int fd) {
        if (!::isatty(fd) || ::tcgetattr(fd, &g_saved) != 0) return;
        struct termios quiet = g_saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK);
        quiet.c_lflag |= ECHONL;
        g_terminal = fd;
        struct sigaction sa {};
        sa.sa_handler = restoreEchoAndDie;
        sigemptyset(&sa.sa_mask);
        for (std::size_t i = 0; i < std::size(kRestoringSignals); ++i)
            ::sigaction(kRestoringSignals[i], &sa, &previous_[i]);
        // Typed-ahead characters were typed with the echo on: they are dropped.
        if (::tcsetattr(fd, TCSAFLUSH, &quiet) == 0) fd_ = fd;
    }
    ~EchoOff() {
        if (g_terminal < 0) return;
        if (fd_ >= 0) ::tcsetattr(fd_, TCSANOW, &g_saved);
        for (std::size_t i = 0; i < std::size(kRestoringSignals); ++i)
            ::sigaction(kRestoringSignals[i], &previous_[i], nullptr);
        g_terminal = -1;
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    int fd_ = -1;
    struct sigaction previous_[std::size(kRestoringSignals)] {};
};

enum class LineRead { Ok, End, TooLong, Failed };

// One line without its end, read byte by byte into a buffer that never moves (so no copy of
// the password is left behind in freed memory).
LineRead readSecretLine(int fd, std::string& line) {
    line.reserve(kMaxPasswordBytes + 1);
    bool tooLong = false;
    bool any = false;
    char c = 0;
    for (;;) {
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return LineRead::Failed;
        if (n == 0) {
            if (!any) return LineRead::End;
            break;  // a last line without its end
        }
        any = true;
        if (c == '\n') break;
        if (line.size() >= kMaxPasswordBytes)
            tooLong = true;
        else
            line.push_back(c);
    }
    wipeMemory(&c, sizeof c);
    if (tooLong) return LineRead::TooLong;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return LineRead::Ok;
}

// Reads one answer; false (with the reason told) when there is none to take.
bool ask(int input, std::ostream& messages, const char* prompt, Secret& answer) {
    messages << prompt << std::flush;
    const int err = [&] {
        const LineRead r = readSecretLine(input, answer.text());
        if (r == LineRead::Ok) return 0;
        if (r == LineRead::End) return -1;
        if (r == LineRead::TooLong) return -2;
        return errno;
    }();
    if (err == 0) return true;
    if (err == -1)
        messages << "\n没有读到密码，设置未改变。\n";
    else if (err == -2)
        messages << "密码太长（最多 " << kMaxPasswordBytes << " 字节），设置未改变。\n";
    else
        messages << "读取密码失败：" << std::strerror(err) << "，设置未改变。\n";
    return false;
}

}  // namespace

int setDefaultPassword(int input, std::ostream& messages, const std::filesystem::path& settingsFile) {
    Secret first, second;
    {
        EchoOff quiet(input);
        if (!ask(input, messages, "新的默认解锁密码：", first)) return 1;
        if (!ask(input, messages, "再输入一次：", second)) return 1;
    }
    if (first.view() != second.view()) {
        messages << "两次输入的密码不同，设置未改变。\n";
        return 1;
    }
    // An empty default would unlock the locked screen with an empty box.
    if (first.view().empty()) {
        messages << "默认解锁密码不能为空，设置未改变。\n";
        return 1;
    }
    try {
        const std::string hash = hashPassword(first.view());
        storeDefaultPasswordHash(settingsFile, hash);
    } catch (const std::exception& e) {
        messages << "无法保存设置：" << e.what() << "\n";
        return 1;
    }
    messages << "默认解锁密码已保存到 " << settingsFile.string() << "（只存散列值）。\n";
    return 0;
}

}  // namespace molva::screen_lock
