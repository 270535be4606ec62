// The default unlock password setting: read, rewritten as a hash, stored whole and private.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <functional>
#include <string>

#include "screen_tools/lock/lock_password.h"
#include "screen_tools/lock/lock_settings.h"
#include "tests/screen_tools/lock/lock_test_files.h"

namespace molva::screen_lock {
namespace {

namespace fs = std::filesystem;
using testing::fileMode;
using testing::readFile;

void writeFile(const fs::path& file, const std::string& content) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

TEST(SettingsText, ValuesAreTakenAsWritten) {
    struct Case {
        const char* content;
        const char* password;
    } cases[] = {
        {"[unlock]\ndefaultPassword=Qx9#pass\n", "Qx9#pass"},
        {"[unlock]\r\ndefaultPassword=1234\r\n", "1234"},
        {"[unlock]\ndefaultPassword=\"with space \"\n", "with space "},
        {"[unlock]\ndefaultPassword=a,b,c\n", "a,b,c"},
        {"[unlock]\ndefaultPassword=\"a, b\"\n", "a, b"},
        {"[unlock]\ndefaultPassword=\n", ""},
        {"[unlock]\ndefaultPassword=锁屏\n", "锁屏"},
        // Every character is the password's own: none is read as an escape, a comment or a
        // list, since the masked boxes would hide a changed password until it fails to unlock.
        {"[unlock]\ndefaultPassword=pa;ss\n", "pa;ss"},
        {"[unlock]\ndefaultPassword=ab\\cd\n", "ab\\cd"},
        {"[unlock]\ndefaultPassword=ab\\tcd\n", "ab\\tcd"},
        {"[unlock]\ndefaultPassword=a, b\n", "a, b"},
        {"[unlock]\ndefaultPassword=@Invalid()\n", "@Invalid()"},
        {"[unlock]\ndefaultPassword=\"\"\n", ""},
        {"[unlock]\ndefaultPassword=  12  \n", "12"},
        {"[unlock]\ndefaultPassword=a\"b\"\n", "a\"b\""},
        {"[unlock]\ndefaultPassword=no line end", "no line end"},
    };
    for (const Case& c : cases) EXPECT_EQ(parseUnlockSetting(c.content, kClearTextKey), c.password) << c.content;
}

TEST(SettingsText, OnlyTheUnlockSectionCounts) {
    struct Case {
        const char* content;
        std::optional<std::string> password;
    } cases[] = {
        {"", std::nullopt},
        {"[unlock]\nother=1\n", std::nullopt},
        {"[other]\ndefaultPassword=1\n", std::nullopt},
        {"[other]\ndefaultPassword=1\n[unlock]\ndefaultPassword=2\n[more]\ndefaultPassword=3\n", "2"},
        {"\xEF\xBB\xBF[unlock]\ndefaultPassword=bom\n", "bom"},
        {" [unlock] \n; defaultPassword=comment\n# defaultPassword=comment\n  defaultPassword = x \n", "x"},
        {"[unlock]\ndefaultPassword=first\ndefaultPassword=last\n", "last"},
        {"[unlock]\ndefaultpassword=case\n", std::nullopt},
        {"[unlock]\ndefaultPasswordHash=$argon2id$x\n", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseUnlockSetting(c.content, kClearTextKey), c.password) << c.content;
    EXPECT_EQ(parseUnlockSetting("[unlock]\ndefaultPassword=1\ndefaultPasswordHash=$argon2id$x\n", kHashKey),
              "$argon2id$x");
}

TEST(SettingsText, TheHashReplacesEveryDefaultPasswordKeyAndKeepsTheRest) {
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {
        {"", "[unlock]\ndefaultPasswordHash=H\n"},
        {"[unlock]\r\ndefaultPassword=7095\r\n", "[unlock]\r\ndefaultPasswordHash=H\r\n"},
        {"; note\n[other]\na=1\n[unlock]\ndefaultPassword = x \nkeep=1\ndefaultPassword=y\n[more]\nb=2",
         "; note\n[other]\na=1\n[unlock]\ndefaultPasswordHash=H\nkeep=1\n[more]\nb=2"},
        {"[unlock]\nother=1\n", "[unlock]\ndefaultPasswordHash=H\nother=1\n"},
        {"[unlock]", "[unlock]\ndefaultPasswordHash=H\n"},
        {"[other]\r\na=1", "[other]\r\na=1\r\n[unlock]\r\ndefaultPasswordHash=H\r\n"},
        {"[unlock]\ndefaultPasswordHash=OLD\n;defaultPassword=7095\n",
         "[unlock]\ndefaultPasswordHash=H\n;defaultPassword=7095\n"},
        {"[other]\ndefaultPassword=keep\n", "[other]\ndefaultPassword=keep\n[unlock]\ndefaultPasswordHash=H\n"},
        {"\xEF\xBB\xBF[unlock]\ndefaultPassword=1\n", "\xEF\xBB\xBF[unlock]\ndefaultPasswordHash=H\n"},
        {"[unlock]\ndefaultPassword=1", "[unlock]\ndefaultPasswordHash=H\n"},
        {"[unlock]\na=1\n[unlock]\ndefaultPassword=2\n", "[unlock]\na=1\n[unlock]\ndefaultPasswordHash=H\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(withDefaultPasswordHash(c.before, "H"), c.after) << c.before;
}

class SettingsFileTest : public ::testing::Test {
protected:
    fs::path root() const { return fs::path(dir.path().toStdString()); }
    fs::path file() const { return root() / "Molva" / "Gardemolle.ini"; }
    QTemporaryDir dir;
};

TEST_F(SettingsFileTest, StoringCreatesAPrivateFolderAndFileWithNothingElseLeft) {
    storeDefaultPasswordHash(file(), "$argon2id$H");
    EXPECT_EQ(readFile(file()), "[unlock]\ndefaultPasswordHash=$argon2id$H\n");
    EXPECT_EQ(fileMode(file()), 0600u);
    EXPECT_EQ(fileMode(file().parent_path()), 0700u);
    EXPECT_EQ(std::distance(fs::directory_iterator(file().parent_path()), fs::directory_iterator()), 1)
        << "no temporary file is left beside it";
}

TEST_F(SettingsFileTest, StoringKeepsTheFilesOtherLinesAndMakesItPrivate) {
    writeFile(file(), "[window]\r\nx=1\r\n[unlock]\r\ndefaultPassword=7095\r\n");
    fs::permissions(file(), fs::perms(0644));
    storeDefaultPasswordHash(file(), "$argon2id$H");
    EXPECT_EQ(readFile(file()), "[window]\r\nx=1\r\n[unlock]\r\ndefaultPasswordHash=$argon2id$H\r\n");
    EXPECT_EQ(fileMode(file()), 0600u);
}

TEST_F(SettingsFileTest, AFailedStoreThrowsAndChangesNothing) {
    // The settings path is a folder: it cannot be read as the old file, so nothing is written.
    fs::create_directories(file());
    EXPECT_THROW(storeDefaultPasswordHash(file(), "$argon2id$H"), std::runtime_error);
    EXPECT_TRUE(fs::is_directory(file()));
    // A file where the folder should be.
    writeFile(root() / "plain", "x");
    EXPECT_THROW(storeDefaultPasswordHash(root() / "plain" / "Gardemolle.ini", "$argon2id$H"), std::runtime_error);
    EXPECT_EQ(readFile(root() / "plain"), "x");
}

TEST_F(SettingsFileTest, WithoutASettingTheShippedDefaultApplies) {
    const DefaultPassword d = loadDefaultPassword(file());
    EXPECT_TRUE(verifyPassword(d.hash, "7095"));
    EXPECT_TRUE(d.problem.empty());
    EXPECT_FALSE(fs::exists(file())) << "nothing is written";

    writeFile(file(), "[unlock]\nother=1\n");
    EXPECT_TRUE(verifyPassword(loadDefaultPassword(file()).hash, "7095"));
    EXPECT_EQ(readFile(file()), "[unlock]\nother=1\n");
}

TEST_F(SettingsFileTest, AStoredHashIsUsedAsItIs) {
    const std::string hash = hashPassword("Qx9#");
    writeFile(file(), "[unlock]\ndefaultPasswordHash=" + hash + "\n");
    const DefaultPassword d = loadDefaultPassword(file());
    EXPECT_EQ(d.hash, hash);
    EXPECT_TRUE(d.problem.empty());
}

TEST_F(SettingsFileTest, AClearTextKeyIsHashedOnTheFirstStartAndRemoved) {
    writeFile(file(), "; mine\r\n[unlock]\r\ndefaultPassword=\" Old;pw \"\r\n");
    const DefaultPassword d = loadDefaultPassword(file());
    EXPECT_TRUE(d.problem.empty()) << d.problem;
    EXPECT_TRUE(verifyPassword(d.hash, " Old;pw "));
    EXPECT_FALSE(verifyPassword(d.hash, "7095"));
    EXPECT_EQ(readFile(file()), "; mine\r\n[unlock]\r\ndefaultPasswordHash=" + d.hash + "\r\n");
    EXPECT_EQ(fileMode(file()), 0600u);

    // The next start finds the hash and leaves the file alone.
    const DefaultPassword next = loadDefaultPassword(file());
    EXPECT_EQ(next.hash, d.hash);
    EXPECT_EQ(readFile(file()), "; mine\r\n[unlock]\r\ndefaultPasswordHash=" + d.hash + "\r\n");
}

TEST_F(SettingsFileTest, AClearTextKeyWinsOverAnOlderHash) {
    // The program writes no clear text: one in the file was put there by hand, after the hash.
    writeFile(file(), "[unlock]\ndefaultPasswordHash=" + hashPassword("older") + "\ndefaultPassword=newer\n");
    const DefaultPassword d = loadDefaultPassword(file());
    EXPECT_TRUE(verifyPassword(d.hash, "newer"));
    EXPECT_EQ(readFile(file()), "[unlock]\ndefaultPasswordHash=" + d.hash + "\n");
}

// A stored default that cannot be read fails closed: no default at all, never the shipped one
// (a user who set their own would be locked out with it, and anyone let in with "7095").
TEST_F(SettingsFileTest, AStoredDefaultThatCannotBeReadGivesNoDefaultAndSaysWhy) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::string problem;
    };
    const Case cases[] = {
        {"a damaged hash", [](const fs::path& f) { writeFile(f, "[unlock]\ndefaultPasswordHash=7095\n"); },
         "默认解锁密码的设置已损坏：" + file().string() + " 中的 defaultPasswordHash 不是密码散列值。"},
        {"a hash cut short",
         [](const fs::path& f) { writeFile(f, "[unlock]\ndefaultPasswordHash=" + hashPassword("x").substr(0, 30) + "\n"); },
         "默认解锁密码的设置已损坏：" + file().string() + " 中的 defaultPasswordHash 不是密码散列值。"},
        {"a folder in its place", [](const fs::path& f) { fs::create_directories(f); },
         "默认解锁密码的设置无法读取：" + file().string() + " 不是设置文件。"},
        {"a file too large to be one",
         [](const fs::path& f) { writeFile(f, std::string(2 << 20, ';')); },
         "默认解锁密码的设置无法读取：" + file().string() + " 不是设置文件。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file());
        c.make(file());
        const std::string before = fs::is_regular_file(file()) ? readFile(file()) : "";
        const DefaultPassword d = loadDefaultPassword(file());
        EXPECT_TRUE(d.hash.empty());
        EXPECT_EQ(d.problem, c.problem);
        if (!before.empty()) EXPECT_EQ(readFile(file()), before) << "the file stays as it was";
    }
}

TEST(SettingsFile, LivesInTheUsersConfigurationFolder) {
    const fs::path file = defaultSettingsFile();
    EXPECT_EQ(file.filename(), "Gardemolle.ini");
    EXPECT_EQ(file.parent_path().filename(), "Molva");
    EXPECT_TRUE(file.is_absolute());
}

}  // namespace
}  // namespace molva::screen_lock
