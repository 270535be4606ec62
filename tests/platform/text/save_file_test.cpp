// Files a user keeps: replaced whole or not at all, links and permissions kept, every failure a
// SaveError with the user's reason, no temporary file left on any path.
#include "platform/text/save_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>

#include "platform/text/file_size_limit.h"
#include "platform/text/text_file.h"
#include "temp_folder.h"

namespace molva::text {
namespace {

namespace fs = std::filesystem;
using testing::namesIn;
using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

struct FaultGuard {
    ~FaultGuard() { testing::clearSaveFaults(); }
};

TEST(SaveFile, NewAndReplacedFilesHoldExactlyTheBytes) {
    TempFolder dir;
    saveFile(dir / "a.bmp", std::string("BM\0\r\n", 5));
    EXPECT_EQ(readBytes(dir / "a.bmp"), std::string("BM\0\r\n", 5));
    writeBytes(dir / "b.txt", std::string(5000, 'x'));
    saveFileCp936(dir / "b.txt", "索\r\n");
    EXPECT_EQ(readBytes(dir / "b.txt"), "\xcb\xf7\r\n");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a.bmp", "b.txt"}));
}

TEST(SaveFile, ThroughALinkTheNamedFileIsReplacedAndTheLinkStays) {
    TempFolder dir;
    fs::create_directory(dir / "archive");
    const fs::path target = dir / "archive" / "cable.doc";
    writeBytes(target, "old");
    fs::create_symlink("archive/cable.doc", dir / "relative.doc");
    fs::create_symlink(dir / "relative.doc", dir / "chain.doc");  // a link to a link
    fs::create_symlink(dir / "archive" / "new.doc", dir / "dangling.doc");

    saveFile(dir / "chain.doc", "one");
    EXPECT_TRUE(fs::is_symlink(dir / "chain.doc"));
    EXPECT_TRUE(fs::is_symlink(dir / "relative.doc"));
    EXPECT_EQ(readBytes(target), "one");
    // A link to a file not there yet makes that file.
    saveFile(dir / "dangling.doc", "two");
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.doc"));
    EXPECT_EQ(readBytes(dir / "archive" / "new.doc"), "two");
    EXPECT_EQ(namesIn(dir / "archive"), (std::vector<std::string>{"cable.doc", "new.doc"}));
}

TEST(SaveFile, AReplacedFileKeepsItsPermissions) {
    TempFolder dir;
    for (const fs::perms perms : {fs::perms::owner_read | fs::perms::owner_write,
                                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                      fs::perms::others_read | fs::perms::owner_exec}) {
        writeBytes(dir / "p.txt", "old");
        fs::permissions(dir / "p.txt", perms);
        saveFile(dir / "p.txt", "new");
        EXPECT_EQ(readBytes(dir / "p.txt"), "new");
        EXPECT_EQ(fs::status(dir / "p.txt").permissions() & fs::perms::all, perms);
    }
}

TEST(SaveFile, AFileForItsOwnerAloneIsNeverReadableByOthers) {
    TempFolder dir;
    const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    saveFile(dir / "new.ini", "secret", Access::OwnerOnly);
    EXPECT_EQ(fs::status(dir / "new.ini").permissions() & fs::perms::all, ownerOnly);
    writeBytes(dir / "open.ini", "old");
    fs::permissions(dir / "open.ini", ownerOnly | fs::perms::group_read | fs::perms::others_read);
    saveFile(dir / "open.ini", "secret", Access::OwnerOnly);
    EXPECT_EQ(readBytes(dir / "open.ini"), "secret");
    EXPECT_EQ(fs::status(dir / "open.ini").permissions() & fs::perms::all, ownerOnly);
}

// Every failure: SaveError naming the file as given, the reason in words, the old file byte for
// byte as it was and nothing else in the folder.
TEST(SaveFile, FailuresLeaveTheOldFileAndNoTemporaryFile) {
    struct Case {
        const char* name;
        std::function<void(const TempFolder&)> prepare;
        std::string target;  // in the folder
        std::function<void(const fs::path&)> save;
        std::string reason;
    };
    const auto plain = [](const fs::path& p) { saveFile(p, std::string(3000, 'n')); };
    const std::vector<Case> cases = {
        {"parent is a regular file", [](const TempFolder&) {}, "old.txt/x.txt", plain, "路径中有一段不是文件夹。"},
        {"missing folder", [](const TempFolder&) {}, "none/x.txt", plain, "文件夹不存在。"},
        {"the name is a folder", [](const TempFolder& d) { fs::create_directory(d / "dir.txt"); }, "dir.txt", plain,
         "这个名称是一个文件夹。"},
        {"read-only file", [](const TempFolder& d) { fs::permissions(d / "old.txt", fs::perms::owner_read); },
         "old.txt", plain, "文件是只读的。"},
        {"full disk on the first write", [](const TempFolder&) { testing::failSaveWrite(1); }, "old.txt", plain,
         "磁盘空间不足。"},
        {"input/output error", [](const TempFolder&) { testing::failSaveWrite(1, EIO); }, "old.txt", plain,
         "磁盘读写出错。"},
        {"rename fails", [](const TempFolder&) { testing::failSaveRename(EBUSY); }, "old.txt", plain,
         "文件正被占用。"},
        // Flush, sync and close come before the rename: their failure leaves the old file.
        {"flush fails", [](const TempFolder&) { testing::failSaveStep(SaveStep::Flush, ENOSPC); }, "old.txt", plain,
         "磁盘空间不足。"},
        {"sync fails", [](const TempFolder&) { testing::failSaveStep(SaveStep::Sync, EIO); }, "old.txt", plain,
         "磁盘读写出错。"},
        {"close fails", [](const TempFolder&) { testing::failSaveStep(SaveStep::Close, EDQUOT); }, "old.txt", plain,
         "磁盘空间不足。"},
        {"streamed file, flush at the close",
         [](const TempFolder&) { testing::failSaveStep(SaveStep::Flush, EFBIG); }, "old.txt",
         [](const fs::path& p) {
             TextWriter out(p, TextWriter::Mode::Replace);
             out.writeLine("一行");
             out.close();
         },
         "文件大小超过限制。"},
        {"no name", [](const TempFolder&) {}, "", plain, "没有文件名。"},
        // The second write of a streamed file fails half-way: the first is on the disk already.
        {"streamed file, second write",
         [](const TempFolder&) { testing::failSaveWrite(2); }, "old.txt",
         [](const fs::path& p) {
             TextWriter out(p, TextWriter::Mode::Replace);
             for (int i = 0; i < 20000; ++i) out.writeLine("第" + std::to_string(i) + "行");
             out.close();
         },
         "磁盘空间不足。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaultGuard guard;
        TempFolder dir;
        writeBytes(dir / "old.txt", "old bytes\r\n");
        c.prepare(dir);
        const std::vector<std::string> before = namesIn(dir.path());
        const fs::path target = c.target.empty() ? fs::path() : dir / c.target;
        try {
            c.save(target);
            ADD_FAILURE() << "no error";
        } catch (const SaveError& e) {
            EXPECT_EQ(e.reason, c.reason);
            EXPECT_EQ(e.path, target.string());
            EXPECT_EQ(saveFailureReason(e), c.reason);
        }
        fs::permissions(dir / "old.txt", fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(readBytes(dir / "old.txt"), "old bytes\r\n");
        EXPECT_EQ(namesIn(dir.path()), before);
    }
}

TEST(SaveFile, TextTheCodePageCannotHoldTouchesNothing) {
    TempFolder dir;
    writeBytes(dir / "t.txt", "old");
    try {
        saveFileCp936(dir / "t.txt", "\xF0\x9F\x98\x80");
        ADD_FAILURE() << "no error";
    } catch (const EncodingError& e) {
        EXPECT_EQ(saveFailureReason(e), "内容中有不能保存的字符。");
    }
    EXPECT_EQ(readBytes(dir / "t.txt"), "old");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"t.txt"});
}

TEST(SaveFile, AWriterThatIsNotClosedLeavesTheTargetAsItWas) {
    TempFolder dir;
    writeBytes(dir / "d.txt", "old");
    {
        TextWriter out(dir / "d.txt", TextWriter::Mode::Replace);
        out.writeLine("new");
        out.flush();
        EXPECT_EQ(namesIn(dir.path()).size(), 2u);  // the temporary file beside it
    }
    EXPECT_EQ(readBytes(dir / "d.txt"), "old");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"d.txt"});

    TextWriter out(dir / "d.txt", TextWriter::Mode::Replace);
    out.writeLine("项目名称");
    out.close();
    EXPECT_EQ(readBytes(dir / "d.txt"), "\xcf\xee\xc4\xbf\xc3\xfb\xb3\xc6\r\n");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"d.txt"});
}

TEST(SaveFile, FailedWriteIsThrownAgainByEveryLaterCall) {
    FaultGuard guard;
    TempFolder dir;
    TextWriter out(dir / "s.txt", TextWriter::Mode::Replace);
    out.writeLine("a");
    testing::failSaveWrite(1);
    EXPECT_THROW(out.flush(), SaveError);
    try {
        out.writeLine("b");
        ADD_FAILURE() << "no error";
    } catch (const SaveError& e) {
        EXPECT_EQ(e.reason, "磁盘空间不足。");
    }
    EXPECT_THROW(out.close(), SaveError);
    EXPECT_TRUE(namesIn(dir.path()).empty());
}

TEST(SaveFile, ReasonsOfSystemErrors) {
    EXPECT_EQ(systemErrorReason(ENOSPC), "磁盘空间不足。");
    EXPECT_EQ(systemErrorReason(EACCES), "没有写入的权限。");
    EXPECT_EQ(systemErrorReason(EROFS), "磁盘是只读的。");
    EXPECT_EQ(systemErrorReason(ENAMETOOLONG), "文件名太长。");
    EXPECT_EQ(systemErrorReason(EFBIG), "文件大小超过限制。");
    EXPECT_EQ(systemErrorReason(ENOMEM), "内存不足。");
    EXPECT_EQ(systemErrorReason(ENOTEMPTY), "这个名称是一个不空的文件夹。");
    EXPECT_EQ(systemErrorReason(EDOM), "系统错误（错误号33）。");  // never the system's English
    EXPECT_EQ(saveFailureReason(FileError("x", "p", ENOENT)), "文件夹不存在。");
    EXPECT_EQ(saveFailureReason(std::runtime_error("x")), "写入时出错。");
}

// The file has all its bytes, is on the disk and closed before it takes the name, and the folder
// is synced after the rename.
TEST(SaveFile, TheTemporaryFileIsCompleteBeforeTheRenameAndTheFolderIsSyncedAfter) {
    FaultGuard guard;
    TempFolder dir;
    writeBytes(dir / "r.txt", "old");
    std::vector<SaveStep> steps;
    std::string atRename;
    testing::watchSaveSteps([&](SaveStep step, const fs::path& temporary) {
        steps.push_back(step);
        if (step == SaveStep::Rename) atRename = readBytes(temporary);
    });
    const std::string bytes = std::string(100000, 'a') + "end";  // beyond the buffer, and a rest in it
    {
        ReplacingFile file(dir / "r.txt");
        file.write(bytes.substr(0, 10));
        file.write(bytes.substr(10));
        file.commit();
    }
    EXPECT_EQ(atRename, bytes);
    EXPECT_EQ(steps, (std::vector<SaveStep>{SaveStep::Write, SaveStep::Write, SaveStep::Flush, SaveStep::Sync,
                                            SaveStep::Close, SaveStep::Rename, SaveStep::FolderSync}));
    EXPECT_EQ(readBytes(dir / "r.txt"), bytes);
}

// A save removes what an earlier save of the same target left when its process was killed, and
// nothing a live process writes.
TEST(SaveFile, TemporaryFilesOfAKilledSaveAreRemovedByTheNextSave) {
    TempFolder dir;
    writeBytes(dir / "t.doc", "old");
    // A process number that has ended: a child that has been waited for.
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone);
    writeBytes(dir / (".t.doc." + dead + "-0.part"), "half");
    writeBytes(dir / (".t.doc." + dead + "-17.part"), "half");
    writeBytes(dir / (".other.doc." + dead + "-0.part"), "another target's");
    writeBytes(dir / (".t.doc." + std::to_string(getppid()) + "-3.part"), "a live process");
    writeBytes(dir / (".t.doc.x" + dead + "-3.part"), "not our name");
    // A file a process is writing holds its lock: left alone even under a dead number.
    writeBytes(dir / (".t.doc." + dead + "-5.part"), "being written");
    const int held = ::open((dir / (".t.doc." + dead + "-5.part")).c_str(), O_WRONLY);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(fcntl(held, F_OFD_SETLK, &lock), 0);

    saveFile(dir / "t.doc", "new");
    ::close(held);
    EXPECT_EQ(readBytes(dir / "t.doc"), "new");
    std::vector<std::string> kept{".other.doc." + dead + "-0.part", ".t.doc." + dead + "-5.part",
                                  ".t.doc." + std::to_string(getppid()) + "-3.part", ".t.doc.x" + dead + "-3.part",
                                  "t.doc"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(namesIn(dir.path()), kept);
}

// Under a file-size limit the write fails with EFBIG (the programs ignore SIGXFSZ), and the save
// says so with the old file in place.
TEST(SaveFile, AFileSizeLimitIsAnOrdinaryFailure) {
    TempFolder dir;
    writeBytes(dir / "big.bmp", "old");
    treatFileSizeLimitAsWriteError();
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit limited = before;
    limited.rlim_cur = 8192;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    std::string reason;
    try {
        saveFile(dir / "big.bmp", std::string(200000, 'b'));
    } catch (const SaveError& e) {
        reason = e.reason;
    }
    setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_EQ(reason, "文件大小超过限制。");
    EXPECT_EQ(readBytes(dir / "big.bmp"), "old");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"big.bmp"});
}

TEST(SaveFile, ANameAtTheFolderLimitStillSaves) {
    TempFolder dir;
    const std::string name = std::string(250, 'n') + ".txt";  // 254 bytes: no room for a suffix
    saveFile(dir / name, "x");
    EXPECT_EQ(readBytes(dir / name), "x");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{name});
}

}  // namespace
}  // namespace molva::text
