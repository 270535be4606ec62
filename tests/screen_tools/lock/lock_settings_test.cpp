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
