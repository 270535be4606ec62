// `Gardemolle --set-default-password`: twice, unseen on a terminal, stored as a hash.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QTemporaryDir>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "screen_tools/lock/lock_password.h"
#include "screen_tools/lock/lock_settings.h"
#include "tests/screen_tools/lock/lock_test_files.h"
#include "screen_tools/lock/set_default_password.h"

namespace molva::screen_lock {
namespace {

namespace fs = std::filesystem;
using testing::readFile;

class SetPasswordTest : public ::testing::Test {
protected:
    fs::path file() const { return fs::path(dir.path().toStdString()) / "Molva" / "Gardemolle.ini"; }
    // Runs the command with this text as its (piped) input.
    int run(const std::string& input) {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        EXPECT_EQ(::write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
        ::close(fds[1]);
        messages.str("");
        const int status = setDefaultPassword(fds[0], messages, file());
        ::close(fds[0]);
        return status;
    }
    std::string storedHash() const { return parseUnlockSetting(readFile(file()), kHashKey).value_or(""); }

    QTemporaryDir dir;
    std::ostringstream messages;
};

TEST_F(SetPasswordTest, TwoEqualAnswersStoreTheHash) {
    struct Case {
        std::string input;
        std::string password;
    } cases[] = {
        {"Sekret 1\nSekret 1\n", "Sekret 1"},
        {"crlf\r\ncrlf\r\n", "crlf"},
        {"last\nlast", "last"},
        {"锁屏\n锁屏\n", "锁屏"},
        {"\n\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(run(c.input), 0);
        const std::string stored = readFile(file());
        EXPECT_EQ(stored.rfind("[unlock]\ndefaultPasswordHash=$argon2id$", 0), 0u) << stored;
        EXPECT_TRUE(verifyPassword(storedHash(), c.password));
        EXPECT_FALSE(verifyPassword(storedHash(), c.password + "x"));
        if (!c.password.empty()) {
            EXPECT_EQ(stored.find(c.password), std::string::npos) << "no clear text";
        }
        EXPECT_NE(messages.str().find("默认解锁密码已保存到"), std::string::npos) << messages.str();
    }
}

TEST_F(SetPasswordTest, NothingChangesWithoutTwoEqualAnswers) {
    ASSERT_EQ(run("keep\nkeep\n"), 0);
    const std::string before = readFile(file());
    struct Case {
        std::string input;
        const char* said;
    } cases[] = {
        {"abc\nabd\n", "两次输入的密码不同，设置未改变。"},
        {"abc\nabc \n", "两次输入的密码不同，设置未改变。"},
        {"", "没有读到密码，设置未改变。"},
        {"abc\n", "没有读到密码，设置未改变。"},
        {std::string(kMaxPasswordBytes + 1, 'a') + "\n" + std::string(kMaxPasswordBytes + 1, 'a') + "\n",
         "密码太长（最多 4096 字节），设置未改变。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.substr(0, 20));
        EXPECT_EQ(run(c.input), 1);
        EXPECT_NE(messages.str().find(c.said), std::string::npos) << messages.str();
        EXPECT_EQ(readFile(file()), before);
    }
    // The longest password that is taken.
    const std::string longest(kMaxPasswordBytes, 'b');
    EXPECT_EQ(run(longest + "\n" + longest + "\n"), 0);
    EXPECT_TRUE(verifyPassword(storedHash(), longest));
}

TEST_F(SetPasswordTest, ATerminalDoesNotShowThePasswordAndGetsItsEchoBack) {
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios before {};
    ASSERT_EQ(::tcgetattr(slave, &before), 0);
    ASSERT_TRUE(before.c_lflag & ECHO);

    int status = -1;
    std::thread command([&] { status = setDefaultPassword(slave, messages, file()); });
    // Typed only once the echo is off, as a person types after the prompt.
    bool quiet = false;
    for (int i = 0; i < 30000 && !quiet; ++i) {
        termios now {};
        ASSERT_EQ(::tcgetattr(slave, &now), 0);
        quiet = !(now.c_lflag & ECHO);
        if (!quiet) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(quiet) << "the echo never went off";
    const std::string typed = "Tty pass\nTty pass\n";
    ASSERT_EQ(::write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    command.join();
    EXPECT_EQ(status, 0) << messages.str();

    // What the terminal showed: the two line ends, never a character of the password.
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    std::string shown;
    char buf[256];
    for (ssize_t n; (n = ::read(master, buf, sizeof buf)) > 0;) shown.append(buf, static_cast<std::size_t>(n));
    EXPECT_EQ(shown.find("Tty"), std::string::npos) << shown;
    EXPECT_EQ(shown, "\r\n\r\n");

    termios after {};
    ASSERT_EQ(::tcgetattr(slave, &after), 0);
    EXPECT_TRUE(after.c_lflag & ECHO) << "the echo is back";
    EXPECT_TRUE(verifyPassword(storedHash(), "Tty pass"));
    ::close(master);
    ::close(slave);
}

}  // namespace
}  // namespace molva::screen_lock
