#include "platform/text/result_folder_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace molva::text {

namespace fs = std::filesystem;

namespace {

// A file system that keeps no locks (some network shares) answers so.
bool noLocksHere(int error) { return error == ENOLCK || error == EINVAL || error == EOPNOTSUPP; }

struct flock wholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

}  // namespace

std::string resultFolderBusyText(const fs::path& folder) {
    return "另一运算正在向文件夹 " + folder.string() + " 写入结果文件，请在该运算结束后再运行。";
}

ResultFolderBusy::ResultFolderBusy(const fs::path& folder)
    : FileError(resultFolderBusyText(folder), folder.string(), EWOULDBLOCK) {}

// GCC 12 takes a std::string built or inserted into here, inlined, for an overlapping copy (a
// known false positive of -Wrestrict at -O3): silenced for this function alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
fs::path resultLockFile(const fs::path& folder, std::string_view set) {
    return folder / ("." + std::string(set) + ".lock");
}
#pragma GCC diagnostic pop

ResultFolderLock::ResultFolderLock(const fs::path& folder, std::string_view set) {
    const fs::path file = resultLockFile(folder, set);
    int fd;
    do {
        fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        // A link in the lock file's place (planted by someone, or a copied folder) is never
        // followed: the lock would be taken on whatever it names.
        struct stat st {};
        if (error == ELOOP && ::lstat(file.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            throw FileError("无法写入文件 " + file.string() + "：这个名称是一个符号链接，不能用作锁文件。", file.string(), error);
        throw fileError(FileAction::Write, file, error);
    }
    struct flock lock = wholeFile(F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        const int error = errno;
        if (noLocksHere(error)) {
            fd_ = fd;
            return;
        }
        ::close(fd);
        if (error == EAGAIN || error == EACCES) throw ResultFolderBusy(folder);
        throw fileError(FileAction::Write, file, error);
    }
    fd_ = fd;
}

ResultFolderLock::ResultFolderLock(ResultFolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

ResultFolderLock& ResultFolderLock::operator=(ResultFolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

ResultFolderLock::~ResultFolderLock() {
    // The lock file stays: removing it could let two calculations lock two different files.
    if (fd_ >= 0) ::close(fd_);
}

bool resultFolderBusy(const fs::path& folder, std::string_view set) {
    const int fd = ::open(resultLockFile(folder, set).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;  // no calculation has ever locked it
    struct flock lock = wholeFile(F_RDLCK);
    const bool busy = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return busy;
}

}  // namespace molva::text
