// The default unlock password setting.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <fstream>
#include <string>

#include "screen_tools/lock/lock_settings.h"

namespace molva::screen_lock {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    std::filesystem::path write(const std::string& content) {
        const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "Gardemolle.ini";
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }
    QTemporaryDir dir;
};

TEST_F(SettingsTest, ShippedValueWhenNoneIsStored) {
    EXPECT_EQ(readDefaultUnlockPassword(std::filesystem::path(dir.path().toStdString()) / "none.ini"), "7095");
    EXPECT_EQ(readDefaultUnlockPassword(write("")), "7095");
    EXPECT_EQ(readDefaultUnlockPassword(write("[unlock]\nother=1\n")), "7095");
    EXPECT_EQ(readDefaultUnlockPassword(dir.path().toStdString()), "7095") << "a folder is no settings file";
}

TEST_F(SettingsTest, StoredValueIsUsedAsWritten) {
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
        {"[unlock]\ndefaultPassword=@@x\n", "@@x"},
        {"[unlock]\ndefaultPassword=\"\"\n", ""},
        {"[unlock]\ndefaultPassword=  12  \n", "12"},
        {"[unlock]\ndefaultPassword=a\"b\"\n", "a\"b\""},
    };
    for (const Case& c : cases) EXPECT_EQ(readDefaultUnlockPassword(write(c.content)), c.password) << c.content;
}

TEST_F(SettingsTest, OnlyTheUnlockSectionCounts) {
    struct Case {
        const char* content;
        const char* password;
    } cases[] = {
        {"[other]\ndefaultPassword=1\n", "7095"},
        {"[other]\ndefaultPassword=1\n[unlock]\ndefaultPassword=2\n[more]\ndefaultPassword=3\n", "2"},
        {"\xEF\xBB\xBF[unlock]\ndefaultPassword=bom\n", "bom"},
        {" [unlock] \n; defaultPassword=comment\n# defaultPassword=comment\n  defaultPassword = x \n", "x"},
        {"[unlock]\ndefaultPassword=first\ndefaultPassword=last\n", "last"},
        {"[unlock]\ndefaultpassword=case\n", "7095"},
    };
    for (const Case& c : cases) EXPECT_EQ(readDefaultUnlockPassword(write(c.content)), c.password) << c.content;
}

TEST(SettingsFile, LivesInTheUsersConfigurationFolder) {
    const std::filesystem::path file = defaultSettingsFile();
    EXPECT_EQ(file.filename(), "Gardemolle.ini");
    EXPECT_EQ(file.parent_path().filename(), "Molva");
    EXPECT_TRUE(file.is_absolute());
}

}  // namespace
}  // namespace molva::screen_lock
