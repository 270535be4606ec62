// The default unlock password setting: read, rewritten as a hash, stored whole and private.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "screen_tools/lock/lock_password.h"
#include "screen_tools/lock/lock_settings.h"
#include "tests/screen_tools/lock/lock_test_files.h"

namespace molva::screen_lock {
namespace {

namespace fs = std::filesystem;
using testing::fileMode;
using testing::readFile;

// Follows the default unlock password from the text of an ini file to the hash the program uses.
// The SettingsText tests hand strings to the parser and the rewriter; the SettingsFileTest ones
// put a file, folder or link in place, call loadDefaultPassword and look at what it returns and
// leaves on disk. A load ends with a hash and no problem, or with a problem and no hash, and
// factory marks the shipped default. Loading can write as well: a clear-text password is replaced
// by its hash.
void writeFile(const fs::path& file, const std::string& content) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

TEST(SettingsText, ValuesAreTakenAsWritten) {
    // Blanks around a value are trimmed, and quotes are removed only as a pair around the whole of
    // it: "with space " in quotes keeps its last blank, while a"b" stays as it is. A backslash and
    // a t stay two characters.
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
    // A key with nothing behind it gives an empty string, which is not the same as the nullopt of
    // a missing key; the loader reports the two differently.
    for (const Case& c : cases) EXPECT_EQ(parseUnlockSetting(c.content, kClearTextKey), c.password) << c.content;
}

TEST(SettingsText, OnlyTheUnlockSectionCounts) {
    // The last of several equal keys counts, section and key names are case-sensitive, a byte
    // order mark before the first section is skipped, and a key that merely begins with the wanted
    // name does not match.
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
    // Each key is read by itself even when both are there; which of them wins is decided by the
    // loader.
    EXPECT_EQ(parseUnlockSetting("[unlock]\ndefaultPassword=1\ndefaultPasswordHash=$argon2id$x\n", kHashKey),
              "$argon2id$x");
}

TEST(SettingsText, TheHashReplacesEveryDefaultPasswordKeyAndKeepsTheRest) {
    // The hash takes the place of the first default password key and the others are dropped. With
    // no such key it goes right below the section line, and with no section both are added at the
    // end, after ending an unfinished last line. Added lines use the file's own line end, CR LF or
    // LF, and commented-out keys stay.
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
    // The rewriter puts in the text it is given, so a plain "H" will do; adding the check is a
    // separate step.
    for (const Case& c : cases) EXPECT_EQ(withDefaultPasswordHash(c.before, "H"), c.after) << c.before;
}

// The check written with a stored hash is the CRC-32 every tool computes ("123456789" gives
// cbf43926); a value is taken only when check and hash agree, or as an older version's bare hash.
TEST(SettingsText, AStoredHashCarriesACheck) {
    EXPECT_EQ(checkedHashValue("123456789"), "crc32:cbf43926:123456789");
    const std::string hash = hashPassword("Qx9#");
    EXPECT_EQ(hashFromValue(checkedHashValue(hash)), hash);
    EXPECT_EQ(hashFromValue(hash), hash) << "an older version's bare hash";
    std::string otherCheck = checkedHashValue(hash);
    // Index 6 is the first check digit, right behind "crc32:". It is swapped for another valid
    // digit, so the form stays right and only the sum is wrong.
    otherCheck[6] = otherCheck[6] == '0' ? '1' : '0';
    // After the wrong sum come a text one digit short of its check, a prefix with no check at all,
    // a checked value cut at 40 characters, and two texts that were never hashes.
    const std::vector<std::string> bad = {otherCheck, "crc32:cbf43926:12345678", "crc32:" + hash,
                                          checkedHashValue(hash).substr(0, 40), "7095", ""};
    for (const std::string& value : bad) EXPECT_EQ(hashFromValue(value), std::nullopt) << value;
}

// Each test gets a temporary folder of its own that plays the home folder and is deleted with the
// fixture. No settings file or folder exists in it until the test makes one.
class SettingsFileTest : public ::testing::Test {
protected:
    fs::path root() const { return fs::path(dir.path().toStdString()); }
    // As under a home folder: <home>/.config/Molva/Gardemolle.ini.
    fs::path file() const { return root() / ".config" / "Molva" / "Gardemolle.ini"; }
    QTemporaryDir dir;
};

TEST_F(SettingsFileTest, StoringCreatesAPrivateFolderAndFileWithNothingElseLeft) {
    // Storing writes the text it is given without asking whether it is a real hash, so a short
    // stand-alone text keeps the expected content readable.
    storeDefaultPasswordHash(file(), "$argon2id$H");
    EXPECT_EQ(readFile(file()), "[unlock]\ndefaultPasswordHash=" + checkedHashValue("$argon2id$H") + "\n");
    EXPECT_EQ(fileMode(file()), 0600u);
    EXPECT_EQ(fileMode(file().parent_path()), 0700u);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(file().parent_path())) names.push_back(entry.path().filename());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".Gardemolle.ini.lock", "Gardemolle.ini"}))
        << "no temporary file is left beside it, only the lock";
}

TEST_F(SettingsFileTest, StoringKeepsTheFilesOtherLinesAndMakesItPrivate) {
    writeFile(file(), "[window]\r\nx=1\r\n[unlock]\r\ndefaultPassword=7095\r\n");
    // Readable by others at first, so the 0600 below must come from the store and not from the
    // file's old mode.
    fs::permissions(file(), fs::perms(0644));
    storeDefaultPasswordHash(file(), "$argon2id$H");
    EXPECT_EQ(readFile(file()),
              "[window]\r\nx=1\r\n[unlock]\r\ndefaultPasswordHash=" + checkedHashValue("$argon2id$H") + "\r\n");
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
    // The file standing in the folder's place is not replaced to make room for one.
    EXPECT_EQ(readFile(root() / "plain"), "x");
}

TEST_F(SettingsFileTest, OnlyWhereNoSettingExistsTheShippedDefaultApplies) {
    // The configuration folder itself may be missing, in a home folder that is there.
    for (const fs::path& missing : {root() / ".config", file().parent_path(), file()}) {
        SCOPED_TRACE(missing.string());
        fs::create_directories(missing.parent_path());
        const DefaultPassword d = loadDefaultPassword(file());
        EXPECT_TRUE(verifyPassword(d.hash, "7095"));
        EXPECT_TRUE(d.factory);
        EXPECT_TRUE(d.problem.empty());
        // The shipped default is not stored, so the file's absence keeps meaning that the user has
        // set nothing.
        EXPECT_FALSE(fs::exists(file())) << "nothing is written";
    }
    // The folder a link leads to, when it is there, holds the settings.
    fs::remove_all(root() / ".config");
    fs::create_directories(root() / "dotfiles");
    fs::create_directories(root() / ".config");
    fs::create_directory_symlink(root() / "dotfiles", file().parent_path());
    // The link can be followed and its folder merely lacks the file, which counts as no setting. A
    // link that leads nowhere is a problem instead, as tested further down.
    EXPECT_TRUE(loadDefaultPassword(file()).factory);
}

TEST_F(SettingsFileTest, AStoredHashIsUsedAsItIs) {
    const std::string hash = hashPassword("Qx9#");
    // As this version stores it, and as older ones did, without its check.
    for (const std::string& value : {checkedHashValue(hash), hash}) {
        writeFile(file(), "[unlock]\ndefaultPasswordHash=" + value + "\n");
        const DefaultPassword d = loadDefaultPassword(file());
        EXPECT_EQ(d.hash, hash);
        EXPECT_TRUE(d.problem.empty());
        EXPECT_FALSE(d.factory);
        EXPECT_EQ(readFile(file()), "[unlock]\ndefaultPasswordHash=" + value + "\n") << "read, not written";
    }
}

TEST_F(SettingsFileTest, AClearTextKeyIsHashedOnTheFirstStartAndRemoved) {
    // Blanks at both ends and a semicolon in the password show that the hash is made from the
    // exact text between the quotes.
    writeFile(file(), "; mine\r\n[unlock]\r\ndefaultPassword=\" Old;pw \"\r\n");
    const DefaultPassword d = loadDefaultPassword(file());
    EXPECT_TRUE(d.problem.empty()) << d.problem;
    EXPECT_TRUE(verifyPassword(d.hash, " Old;pw "));
    EXPECT_FALSE(verifyPassword(d.hash, "7095"));
    // The salt is new each time, so the expected file can only be built from the hash just
    // returned. The comment line and the CR LF ends are kept.
    const std::string migrated = "; mine\r\n[unlock]\r\ndefaultPasswordHash=" + checkedHashValue(d.hash) + "\r\n";
    EXPECT_EQ(readFile(file()), migrated);
    EXPECT_EQ(fileMode(file()), 0600u);

    // The next start finds the hash and leaves the file alone.
    const DefaultPassword next = loadDefaultPassword(file());
    // Hashing again would give another salt, so equal hashes show that the second load used the
    // stored one.
    EXPECT_EQ(next.hash, d.hash);
    EXPECT_EQ(readFile(file()), migrated);
}

TEST_F(SettingsFileTest, AClearTextKeyWinsOverAnOlderHash) {
    // The program writes no clear text: one in the file was put there by hand, after the hash.
    writeFile(file(), "[unlock]\ndefaultPasswordHash=" + hashPassword("older") + "\ndefaultPassword=newer\n");
    const DefaultPassword d = loadDefaultPassword(file());
    EXPECT_TRUE(verifyPassword(d.hash, "newer"));
    // One key is left: the rewrite removes the clear text and the hash it overrides together.
    EXPECT_EQ(readFile(file()), "[unlock]\ndefaultPasswordHash=" + checkedHashValue(d.hash) + "\n");
}

// A stored default that cannot be read fails closed: no default at all, never the shipped one
// (a user who set their own would be locked out with it, and anyone let in with "7095"). The
// file is left as it was.
TEST_F(SettingsFileTest, AnythingAtTheSettingsPlaceThatGivesNoHashGivesNoDefault) {
    // The expected messages name the full path, so they are built at run time. They tell apart a
    // hash key whose value is no hash, a file without the key, a path that leads nowhere, and
    // something there that is not a settings file.
    const std::string damagedHash =
        "默认解锁密码的设置已损坏：" + file().string() + " 中的 defaultPasswordHash 不是密码散列值。";
    const std::string noKey = "默认解锁密码的设置已损坏：" + file().string() + " 中没有 defaultPasswordHash。";
    const std::string nowhere = "默认解锁密码的设置无法读取：" + file().string() +
                                " 所在的位置是一个指向不存在位置的链接，或者它的文件夹无法访问。";
    const std::string notAFile = "默认解锁密码的设置无法读取：" + file().string() + " 不是设置文件。";
    const std::string hash = hashPassword("Qx9#");
    struct Case {
        const char* name;
        // These steps need the fixture and the hash, so they capture, which a plain function
        // pointer could not hold.
        std::function<void()> make;
        std::string problem;
    };
    // Content that cannot be understood at all counts as a missing key, while a key that is found
    // with a bad value counts as damaged. The oversized file is 2 << 20 bytes, 2 MiB, of comment
    // signs: its text would be harmless, and its size alone makes it no settings file.
    const Case cases[] = {
        {"an empty file", [&] { writeFile(file(), ""); }, noKey},
        {"random bytes",
         [&] {
             std::string bytes;
             // A fixed sequence that starts 13, 252, so a failure can be repeated. The factor is
             // odd, so the first 256 bytes are all different and include zero and both line end
             // characters.
             for (int i = 0; i < 300; ++i) bytes.push_back(static_cast<char>((i * 7919 + 13) % 256));
             writeFile(file(), bytes);
         },
         noKey},
        {"UTF-16",
         [&] {
             // A little-endian byte order mark, then each character followed by a zero byte. The
             // right key is there for an editor to show, but its bytes do not match the name
             // searched for.
             std::string utf16 = "\xFF\xFE";
             for (char c : "[unlock]\ndefaultPasswordHash=" + checkedHashValue(hash) + "\n") {
                 utf16.push_back(c);
                 utf16.push_back('\0');
             }
             writeFile(file(), utf16);
         },
         noKey},
        {"another section's case", [&] { writeFile(file(), "[Unlock]\ndefaultPasswordHash=" + checkedHashValue(hash) + "\n"); },
         noKey},
        {"another key's case", [&] { writeFile(file(), "[unlock]\ndefaultpasswordhash=" + checkedHashValue(hash) + "\n"); },
         noKey},
        {"other settings only", [&] { writeFile(file(), "[unlock]\nother=1\n"); }, noKey},
        {"a value that is no hash", [&] { writeFile(file(), "[unlock]\ndefaultPasswordHash=7095\n"); }, damagedHash},
        {"an older hash cut short", [&] { writeFile(file(), "[unlock]\ndefaultPasswordHash=" + hash.substr(0, 30) + "\n"); },
         damagedHash},
        {"an empty clear-text password", [&] { writeFile(file(), "[unlock]\ndefaultPassword=\n"); },
         "默认解锁密码的设置已损坏：" + file().string() + " 中的 defaultPassword 为空。"},
        {"a folder in its place", [&] { fs::create_directories(file()); }, notAFile},
        {"a file too large to be one", [&] { writeFile(file(), std::string(2 << 20, ';')); }, notAFile},
        {"a link to no file", [&] { fs::create_symlink(root() / "gone.ini", file()); }, nowhere},
        {"a folder link to no folder",
         [&] {
             // Frees the name for the link, which then points to a folder that was never made.
             fs::remove_all(file().parent_path());
             fs::create_directory_symlink(root() / "dotfiles-not-checked-out", file().parent_path());
         },
         nowhere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the file, folder or link of the case before; a link is removed itself, not
        // followed.
        fs::remove_all(root() / ".config");
        fs::create_directories(file().parent_path());
        c.make();
        // False for a folder and for a link that leads nowhere, as there is no content to compare
        // then. The same question below skips the check for those cases.
        const std::string before = fs::is_regular_file(file()) ? readFile(file()) : "";
        const DefaultPassword d = loadDefaultPassword(file());
        EXPECT_TRUE(d.hash.empty());
        EXPECT_FALSE(d.factory);
        EXPECT_EQ(d.problem, c.problem);
        if (fs::is_regular_file(file())) {
            EXPECT_EQ(readFile(file()), before) << "the file stays as it was";
        }
    }
}

TEST_F(SettingsFileTest, AHomeFolderThatIsNotThereGivesNoDefault) {
    // A network home that is not mounted: nothing tells that the user set no default.
    const fs::path away = root() / "home-not-mounted" / ".config" / "Molva" / "Gardemolle.ini";
    const DefaultPassword d = loadDefaultPassword(away);
    EXPECT_TRUE(d.hash.empty());
    EXPECT_FALSE(d.factory);
    // Only the part behind the path is compared; it is the message a dead link gives.
    EXPECT_NE(d.problem.find("指向不存在位置的链接，或者它的文件夹无法访问"), std::string::npos) << d.problem;
}

// A real settings file cut at every byte and with every single bit changed: none of them falls
// back to the shipped default, and none gives a hash that differs from the one stored.
TEST_F(SettingsFileTest, EveryCutAndEveryChangedBitOfARealFileIsRefused) {
    const std::string hash = hashPassword("Qx9#");
    storeDefaultPasswordHash(file(), hash);
    const std::string real = readFile(file());
    // Shows that the unharmed file loads. Without this, refusals caused by something else would
    // let the loops below pass.
    ASSERT_EQ(loadDefaultPassword(file()).hash, hash);
    // Overwrites the whole file each time, so changes do not add up. A refusal needs all three: no
    // hash, a problem to show, and no shipped default.
    const auto refused = [&](const std::string& content, const std::string& what) {
        writeFile(file(), content);
        const DefaultPassword d = loadDefaultPassword(file());
        EXPECT_TRUE(d.hash.empty() && !d.problem.empty() && !d.factory) << what;
    };
    // Cut 0 leaves an empty file, which is still a setting that cannot be read and not a missing
    // one. The last cut takes away just the final line end, and even that has to be refused.
    for (std::size_t cut = 0; cut < real.size(); ++cut) refused(real.substr(0, cut), "cut at " + std::to_string(cut));
    for (std::size_t at = 0; at < real.size(); ++at)
        for (int bit = 0; bit < 8; ++bit) {
            std::string flipped = real;
            // A changed bit in the section or key name hides the key, and one in the hash no
            // longer fits its check, as CRC-32 detects any single changed bit. Changes to the
            // prefix, the check digits and the line ends must be refused too.
            flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
            refused(flipped, "bit " + std::to_string(bit) + " of byte " + std::to_string(at));
        }
}

TEST(SettingsFile, LivesInTheUsersConfigurationFolder) {
    // This is the real path of the user who runs the tests, so just its form is examined and
    // nothing is loaded or stored there.
    const fs::path file = defaultSettingsFile();
    EXPECT_EQ(file.filename(), "Gardemolle.ini");
    EXPECT_EQ(file.parent_path().filename(), "Molva");
    EXPECT_TRUE(file.is_absolute());
}

}  // namespace
}  // namespace molva::screen_lock
