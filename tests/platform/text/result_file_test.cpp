// Result files are written where they stand and never through a link or into anything that is
// not a regular file: what stands at their place is replaced where the folder lets this user
// remove it, else refused with the file named; a run checks first and changes nothing when it
// will be refused; a file removed while written is told.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/text/cp936.h"
#include "platform/text/errors.h"
#include "platform/text/result_file.h"
#include "platform/text/save_file.h"
#include "platform/text/text_file.h"
#include "tests/platform/text/temp_folder.h"
#include "tests/support/other_user.h"

namespace molva::text {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;
using molva::testing::asUser;
using molva::testing::canActAsOtherUsers;
using molva::testing::kPlantingUser;
using molva::testing::kVictimUser;
using molva::testing::sharedFolder;

const std::string kText = "运算结果\r\n1.000\r\n";

bool isRegularFile(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Each way a result file can be written, as the calculations write theirs.
const struct Writer {
    const char* name;
    std::function<void(const fs::path&)> write;
} kWriters[] = {
    {"in place", [](const fs::path& p) { writeFileCp936(p, kText); }},
    {"replaced whole", [](const fs::path& p) { saveFileCp936(p, kText, Link::Replace); }},
    {"line by line",
     [](const fs::path& p) {
         TextWriter w(p, TextWriter::Mode::ReplaceResult);
         w.write(kText);
         w.close();
     }},
};

TEST(ResultFile, WhatStandsInItsPlaceIsReplacedAndNothingIsWrittenThroughIt) {
    struct Case {
        const char* what;
        std::function<void(const TempFolder&)> plant;
    } cases[] = {
        {"nothing", [](const TempFolder&) {}},
        {"an earlier result", [](const TempFolder& d) { writeBytes(d / "r.txt", "earlier, longer than the new one\r\n"); }},
        {"a link to another file", [](const TempFolder& d) { fs::create_symlink(d / "elsewhere" / "secret.txt", d / "r.txt"); }},
        {"a link to nothing", [](const TempFolder& d) { fs::create_symlink(d / "elsewhere" / "new.txt", d / "r.txt"); }},
        {"a link to a folder", [](const TempFolder& d) { fs::create_directory_symlink(d / "elsewhere", d / "r.txt"); }},
        {"a pipe", [](const TempFolder& d) { ASSERT_EQ(::mkfifo((d / "r.txt").c_str(), 0666), 0); }},
    };
    for (const Writer& writer : kWriters)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(writer.name) + ", " + c.what);
            TempFolder dir;
            fs::create_directories(dir / "elsewhere");
            writeBytes(dir / "elsewhere" / "secret.txt", "secret");
            c.plant(dir);
            writer.write(dir / "r.txt");
            EXPECT_TRUE(isRegularFile(dir / "r.txt"));
            EXPECT_EQ(readBytes(dir / "r.txt"), utf8ToCp936(kText));
            EXPECT_EQ(readBytes(dir / "elsewhere" / "secret.txt"), "secret");
            EXPECT_EQ(testing::namesIn(dir / "elsewhere"), std::vector<std::string>{"secret.txt"});
        }
}

TEST(ResultFile, AnotherNameOfAnEarlierResultSeesTheNewOneWrittenInPlace) {
    TempFolder dir;
    writeBytes(dir / "r.txt", "earlier, longer than the new one\r\n");
    fs::create_hard_link(dir / "r.txt", dir / "kept.txt");
    writeFileCp936(dir / "r.txt", kText);
    EXPECT_EQ(readBytes(dir / "kept.txt"), utf8ToCp936(kText));
}

TEST(ResultFile, AFolderOrAReadOnlyFileInItsPlaceIsRefusedBeforeAnythingChanges) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> plant;
        std::string reason;
    } cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, "这个名称是一个文件夹。"},
        {"a file marked read-only",
         [](const fs::path& p) {
             writeBytes(p, "kept");
             fs::permissions(p, fs::perms(0444));
         },
         "文件是只读的。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const fs::path file = dir / "r.txt";
        c.plant(file);
        try {
            checkResultFilePlace(file);
            ADD_FAILURE() << "not refused";
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()), "无法写入文件 " + file.string() + "：" + c.reason);
        }
        EXPECT_THROW(saveFileCp936(file, kText, Link::Replace), SaveError);
        if (fs::is_regular_file(file)) {
            EXPECT_EQ(readBytes(file), "kept");
        }
        EXPECT_TRUE(fs::exists(file));
    }
    TempFolder dir;
    EXPECT_NO_THROW(checkResultFilePlace(dir / "r.txt"));
    fs::create_symlink(dir / "elsewhere", dir / "r.txt");
    EXPECT_NO_THROW(checkResultFilePlace(dir / "r.txt")) << "a link of this user's is replaced";
}

TEST(ResultFile, AFileRemovedOrMovedWhileWrittenIsTold) {
    const struct {
        const char* what;
        std::function<void(const TempFolder&)> remove;
    } cases[] = {
        {"the file removed", [](const TempFolder& d) { fs::remove(d / "out" / "r.txt"); }},
        {"the file moved", [](const TempFolder& d) { fs::rename(d / "out" / "r.txt", d / "out" / "moved.txt"); }},
        {"the folder removed", [](const TempFolder& d) { fs::remove_all(d / "out"); }},
        {"the folder moved", [](const TempFolder& d) { fs::rename(d / "out", d / "moved"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        fs::create_directories(dir / "out");
        const int fd = openResultFile(dir / "out" / "r.txt");
        ASSERT_GE(fd, 0);
        EXPECT_TRUE(resultFileStillThere(fd, dir / "out" / "r.txt"));
        c.remove(dir);
        EXPECT_FALSE(resultFileStillThere(fd, dir / "out" / "r.txt"));
        ::close(fd);
    }
    EXPECT_EQ(std::string(resultFileRemoved("/x/r.txt").what()),
              "结果文件 /x/r.txt 在运算过程中被删除或移走，运算结果没有保存下来。");
}

// Two users and a folder both may write in. In a folder with the sticky bit the link another
// user planted cannot be removed: the file is refused, naming it, and the link's target keeps
// its bytes. Without the sticky bit the link is replaced by the victim's own file.
TEST(ResultFile, ALinkAnotherUserPlantedInASharedFolderIsNeverWrittenThrough) {
    if (!canActAsOtherUsers()) GTEST_SKIP() << "taking another user's uid needs the administrator";
    TempFolder top;
    const fs::path home = top / "victim";
    fs::create_directories(home);
    writeBytes(home / "secret.txt", "the victim's own");
    ASSERT_EQ(::chown(home.c_str(), kVictimUser, kVictimUser), 0);
    ASSERT_EQ(::chown((home / "secret.txt").c_str(), kVictimUser, kVictimUser), 0);
    ::chmod(top.path().c_str(), 0755);

    for (const bool sticky : {true, false}) {
        const fs::path shared = sharedFolder(top.path(), sticky ? "sticky" : "open", sticky);
        for (const Writer& writer : kWriters) {
            SCOPED_TRACE(std::string(sticky ? "1777, " : "0777, ") + writer.name);
            const fs::path result = shared / "r.txt";
            fs::remove(result);
            EXPECT_EQ(asUser(kPlantingUser, [&] {
                          fs::create_symlink(home / "secret.txt", result);
                          return std::string();
                      }),
                      "");
            const std::string said = asUser(kVictimUser, [&]() -> std::string {
                try {
                    writer.write(result);
                } catch (const TextError& e) {
                    return e.what();
                }
                return "written";
            });
            EXPECT_EQ(readBytes(home / "secret.txt"), "the victim's own");
            if (sticky) {
                EXPECT_NE(said.find(result.string()), std::string::npos) << said;
                EXPECT_NE(said.find("这个名称是一个不能删除的符号链接（例如其他用户所建），程序不会通过链接写入。"), std::string::npos)
                    << said;
                EXPECT_TRUE(fs::is_symlink(result));
            } else {
                EXPECT_EQ(said, "written");
                EXPECT_TRUE(isRegularFile(result));
                EXPECT_EQ(readBytes(result), utf8ToCp936(kText));
            }
        }
    }
}

// What a user may not change is refused before anything is changed: a folder that takes no new
// file, another user's result in a folder with the sticky bit.
TEST(ResultFile, APlaceThisUserMayNotReplaceIsRefusedFirst) {
    if (!canActAsOtherUsers()) GTEST_SKIP() << "taking another user's uid needs the administrator";
    TempFolder top;
    const fs::path mine = top / "read-only";
    fs::create_directories(mine);
    ASSERT_EQ(::chown(mine.c_str(), kVictimUser, kVictimUser), 0);
    ::chmod(mine.c_str(), 0555);
    const fs::path shared = sharedFolder(top.path(), "shared", true);
    writeBytes(shared / "r.txt", "another user's");
    ASSERT_EQ(::chown((shared / "r.txt").c_str(), kPlantingUser, kPlantingUser), 0);
    ::chmod((shared / "r.txt").c_str(), 0666);
    ::chmod(top.path().c_str(), 0755);

    const struct {
        fs::path file;
        std::string reason;
    } cases[] = {
        {mine / "r.txt", "没有写入的权限。"},
        {shared / "r.txt", "文件属于其他用户，不能替换。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        EXPECT_EQ(asUser(kVictimUser, [&]() -> std::string {
                      try {
                          checkResultFilePlace(c.file);
                      } catch (const FileError& e) {
                          return e.what();
                      }
                      return "not refused";
                  }),
                  "无法写入文件 " + c.file.string() + "：" + c.reason);
    }
    EXPECT_EQ(readBytes(shared / "r.txt"), "another user's");
}

}  // namespace
}  // namespace molva::text
