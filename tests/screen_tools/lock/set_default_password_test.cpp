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

// The fixture gives each test its own temporary directory, so no settings file exists until the
// test makes one, while several run() calls within one test work on the same file. The command
// reads a descriptor, so run() feeds it a pipe and the terminal test feeds it a pseudo-terminal.
class SetPasswordTest : public ::testing::Test {
protected:
    fs::path file() const { return fs::path(dir.path().toStdString()) / "Molva" / "Gardemolle.ini"; }
    // Runs the command with this text as its (piped) input.
    int run(const std::string& input) {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        // The whole input is written before anything reads the pipe, so it has to fit the pipe's
        // buffer or this call would block for good. The longest input here is two lines of 4097
        // bytes with their line ends, 8196 bytes.
        EXPECT_EQ(::write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
        ::close(fds[1]);
        // Emptied for each run, so that a case cannot match the text an earlier run left.
        messages.str("");
        // The write end is closed by now, so the command meets the end of its input after the
        // text. With that end open, a case that lacks the second answer would wait forever.
        const int status = setDefaultPassword(fds[0], messages, file());
        ::close(fds[0]);
        return status;
    }
    // A missing key is passed on as an empty value, and a value that yields no hash comes back as
    // an empty string, so callers need no optional.
    std::string storedHash() const {
        return hashFromValue(parseUnlockSetting(readFile(file()), kHashKey).value_or("")).value_or("");
    }

    QTemporaryDir dir;
    std::ostringstream messages;
};

TEST_F(SetPasswordTest, TwoEqualAnswersStoreTheHash) {
    // The carriage return of a CRLF line end is not part of the password, and a second answer
    // ended by the end of the input instead of a newline still counts.
    struct Case {
        std::string input;
        std::string password;
    } cases[] = {
        {"Sekret 1\nSekret 1\n", "Sekret 1"},
        {"crlf\r\ncrlf\r\n", "crlf"},
        {"last\nlast", "last"},
        {"锁屏\n锁屏\n", "锁屏"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(run(c.input), 0);
        const std::string stored = readFile(file());
        EXPECT_EQ(stored.rfind("[unlock]\ndefaultPasswordHash=crc32:", 0), 0u) << stored;
        EXPECT_TRUE(verifyPassword(storedHash(), c.password));
        EXPECT_FALSE(verifyPassword(storedHash(), c.password + "x"));
        // An empty string is found at position 0 of any text, so the search below means something
        // only for a password with characters in it.
        if (!c.password.empty()) {
            EXPECT_EQ(stored.find(c.password), std::string::npos) << "no clear text";
        }
        EXPECT_NE(messages.str().find("默认解锁密码已保存到"), std::string::npos) << messages.str();
    }
}

TEST_F(SetPasswordTest, NothingChangesWithoutTwoEqualAnswers) {
    // A password is stored first, so that "unchanged" is compared with real content and not with
    // an absent file.
    ASSERT_EQ(run("keep\nkeep\n"), 0);
    const std::string before = readFile(file());
    // Blanks count: "abc" and "abc " are different answers.
    struct Case {
        std::string input;
        const char* said;
    } cases[] = {
        {"abc\nabd\n", "两次输入的密码不同，设置未改变。"},
        {"abc\nabc \n", "两次输入的密码不同，设置未改变。"},
        // An empty default would unlock with an empty box.
        {"\n\n", "默认解锁密码不能为空，设置未改变。"},
        {"\r\n\r\n", "默认解锁密码不能为空，设置未改变。"},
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
    // 4096 bytes pass here where 4097 were refused above, which pins the limit from both sides.
    EXPECT_EQ(run(longest + "\n" + longest + "\n"), 0);
    EXPECT_TRUE(verifyPassword(storedHash(), longest));
}

// A link planted in the lock file's place is never followed: the command stores nothing and says
// why.
TEST_F(SetPasswordTest, ALinkAtTheLockFilesPlaceStoresNothing) {
    const fs::path lockFile = file().parent_path() / ".Gardemolle.ini.lock";
    fs::create_directories(file().parent_path());
    // The link's target does not exist. An open that followed the link and created the file would
    // leave "elsewhere" behind, which the last check looks for.
    fs::create_symlink(file().parent_path() / "elsewhere", lockFile);
    EXPECT_EQ(run("Qx9#\nQx9#\n"), 1);
    EXPECT_NE(messages.str().find("无法保存设置：无法创建 " + lockFile.string() + "：这个名称是一个符号链接，不能用作锁文件。"),
              std::string::npos)
        << messages.str();
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_FALSE(fs::exists(file().parent_path() / "elsewhere"));
}

// A start that migrates an old clear-text setting and the command run at the same moment: the
// command's password always stands, whichever comes first.
TEST_F(SetPasswordTest, ASetPasswordStandsBesideAStartThatMigratesTheOldOne) {
    // The scheduler decides which thread comes first, so the race is run many times, each round
    // starting from a clear-text setting again.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::create_directories(file().parent_path());
        std::ofstream(file(), std::ios::binary | std::ios::trunc) << "[unlock]\ndefaultPassword=old" << round << "\n";
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const std::string input = "new\nnew\n";
        ASSERT_EQ(::write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
        ::close(fds[1]);
        // Each thread writes only its own results, and they are read after both joins, so the test
        // itself needs no locking.
        DefaultPassword started;
        int status = -1;
        std::ostringstream said;
        std::thread start([&] { started = loadDefaultPassword(file()); });
        std::thread command([&] { status = setDefaultPassword(fds[0], said, file()); });
        start.join();
        command.join();
        ::close(fds[0]);
        EXPECT_EQ(status, 0) << said.str();
        EXPECT_TRUE(started.problem.empty()) << started.problem;
        EXPECT_TRUE(verifyPassword(storedHash(), "new"));
        // The "=" matters: without it the search would also match defaultPasswordHash.
        EXPECT_EQ(readFile(file()).find("defaultPassword="), std::string::npos);
    }
}

TEST_F(SetPasswordTest, ATerminalDoesNotShowThePasswordAndGetsItsEchoBack) {
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios before {};
    ASSERT_EQ(::tcgetattr(slave, &before), 0);
    // With the echo off from the start, neither the wait below nor the check at the end would
    // prove anything.
    ASSERT_TRUE(before.c_lflag & ECHO);

    int status = -1;
    // The command blocks until both lines are typed, so it runs beside the test, which plays the
    // person at the master end.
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
    // The descriptor no longer blocks, so the loop ends when nothing is left to read instead of
    // hanging.
    for (ssize_t n; (n = ::read(master, buf, sizeof buf)) > 0;) shown.append(buf, static_cast<std::size_t>(n));
    EXPECT_EQ(shown.find("Tty"), std::string::npos) << shown;
    // The terminal's output processing turns each newline into "\r\n", hence two pairs for two
    // answers.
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
