#pragma once
// One calculation at a time writes a set of result files in a folder, across processes. The
// calculation holds an exclusive lock of the operating system on a lock file beside its results
// (".<set>.lock", an open file description lock); the system lets it go when the calculation
// closes it or its process ends, however it ends, so a killed calculation never leaves the
// folder locked. A second calculation into the folder is refused at once and writes nothing; a
// window that reads the results asks first whether a calculation is writing them.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/text/errors.h"

namespace molva::text {

// Another calculation holds the result set: what() is the "提示" text for the refused one.
struct ResultFolderBusy : FileError {
    explicit ResultFolderBusy(const std::filesystem::path& folder);
};

// "另一运算正在向文件夹 <folder> 写入结果文件，请在该运算结束后再运行。"
std::string resultFolderBusyText(const std::filesystem::path& folder);

class ResultFolderLock {
public:
    // Takes the lock of the result set `set` in the folder, creating the lock file. Throws
    // ResultFolderBusy when another calculation holds it, FileError when the lock file cannot be
    // made (a folder that takes no file takes no result file either). On a file system without
    // locks the calculation goes on unlocked.
    ResultFolderLock(const std::filesystem::path& folder, std::string_view set);
    ResultFolderLock(ResultFolderLock&& other) noexcept;
    ResultFolderLock& operator=(ResultFolderLock&& other) noexcept;
    ResultFolderLock(const ResultFolderLock&) = delete;
    ResultFolderLock& operator=(const ResultFolderLock&) = delete;
    ~ResultFolderLock();  // lets go

private:
    int fd_ = -1;
};

// True while a calculation holds the result set's lock in the folder. Asks without taking the
// lock, so it never keeps a calculation from starting.
bool resultFolderBusy(const std::filesystem::path& folder, std::string_view set);

// The lock file of a result set.
std::filesystem::path resultLockFile(const std::filesystem::path& folder, std::string_view set);

}  // namespace molva::text
