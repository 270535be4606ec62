// One calculation per set of result files in a folder, across processes: the lock the operating
// system holds for a calculation, refused to a second one, let go however the holder ends.
#include "platform/text/result_folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include "temp_folder.h"

namespace molva::text {
namespace {

namespace fs = std::filesystem;
using testing::namesIn;
using testing::TempFolder;

// A process that takes the lock, says so through a pipe, and waits to be killed.
class Holder {
public:
    Holder(const fs::path& folder, const char* set) {
        int ready[2];
        if (pipe(ready) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            ResultFolderLock lock(folder, set);
            const char ok = '1';
            if (write(ready[1], &ok, 1) != 1) _exit(2);
            for (;;) pause();
        }
        close(ready[1]);
        char c = 0;
        held_ = read(ready[0], &c, 1) == 1;
        close(ready[0]);
    }
    ~Holder() { kill9(); }
    bool held() const { return held_; }
    void kill9() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

TEST(ResultFolderLock, ASecondCalculationIsRefusedUntilTheFirstLetsGo) {
    TempFolder dir;
    EXPECT_FALSE(resultFolderBusy(dir.path(), "TResult"));
    std::optional<ResultFolderLock> first;
    first.emplace(dir.path(), "TResult");
    EXPECT_TRUE(resultFolderBusy(dir.path(), "TResult"));
    EXPECT_FALSE(resultFolderBusy(dir.path(), "Yresult")) << "another set of result files is free";
    try {
        ResultFolderLock second(dir.path(), "TResult");
        ADD_FAILURE() << "a second lock was taken";
    } catch (const ResultFolderBusy& e) {
        EXPECT_EQ(std::string(e.what()),
                  "另一运算正在向文件夹 " + dir.path().string() + " 写入结果文件，请在该运算结束后再运行。");
    }
    ResultFolderLock other(dir.path(), "Yresult");
    first.reset();
    EXPECT_FALSE(resultFolderBusy(dir.path(), "TResult"));
    ResultFolderLock again(dir.path(), "TResult");
    // The lock files stay, hidden beside the results.
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{".TResult.lock", ".Yresult.lock"}));
}

TEST(ResultFolderLock, AKilledCalculationLeavesTheFolderFree) {
    TempFolder dir;
    Holder holder(dir.path(), "Presult");
    ASSERT_TRUE(holder.held());
    EXPECT_TRUE(resultFolderBusy(dir.path(), "Presult"));
    EXPECT_THROW(ResultFolderLock(dir.path(), "Presult"), ResultFolderBusy);
    holder.kill9();
    EXPECT_FALSE(resultFolderBusy(dir.path(), "Presult"));
    EXPECT_NO_THROW(ResultFolderLock(dir.path(), "Presult"));
}

TEST(ResultFolderLock, AskingWhetherTheFolderIsBusyNeverKeepsACalculationOut) {
    TempFolder dir;
    { ResultFolderLock once(dir.path(), "TResult"); }
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(resultFolderBusy(dir.path(), "TResult"));
        ResultFolderLock lock(dir.path(), "TResult");
        EXPECT_TRUE(resultFolderBusy(dir.path(), "TResult"));
    }
}

TEST(ResultFolderLock, AFolderThatTakesNoFileIsAWriteFailure) {
    TempFolder dir;
    try {
        ResultFolderLock lock(dir / "missing", "TResult");
        ADD_FAILURE() << "locked in a folder that is not there";
    } catch (const ResultFolderBusy&) {
        ADD_FAILURE() << "a missing folder is not busy";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), "无法写入文件 " + (dir / "missing" / ".TResult.lock").string() + "：文件夹不存在。");
    }
}

// A link in the lock file's place is never followed, and the message says what stands there.
TEST(ResultFolderLock, ALinkAtTheLockFilesPlaceIsRefusedAndNamed) {
    TempFolder dir;
    const std::filesystem::path lockFile = dir / ".TResult.lock";
    std::filesystem::create_symlink(dir / "elsewhere", lockFile);
    try {
        ResultFolderLock lock(dir.path(), "TResult");
        ADD_FAILURE() << "locked through a link";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), "无法写入文件 " + lockFile.string() + "：这个名称是一个符号链接，不能用作锁文件。");
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere")) << "nothing made where the link points";
}

}  // namespace
}  // namespace molva::text
