#include "platform/text/result_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/text/save_file.h"

namespace molva::text {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLinkKept = "这个名称是一个不能删除的符号链接（例如其他用户所建），程序不会通过链接写入。";
constexpr const char* kSpecialKept = "这个名称不是普通文件，且不能删除。";
constexpr const char* kOthersFile = "文件属于其他用户，不能替换。";

fs::path folderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

// Whether the folder lets this user remove or rename over an entry it holds: with the sticky
// bit only the entry's owner, the folder's owner and the administrator may.
bool removable(const struct stat& entry, const struct stat& folder) {
    const uid_t me = ::geteuid();
    return (folder.st_mode & S_ISVTX) == 0 || entry.st_uid == me || folder.st_uid == me || me == 0;
}

[[noreturn]] void refuse(const fs::path& path, const std::string& reason, int error) {
    throw ResultFileError(path, "无法写入文件 " + path.string() + "：" + reason, reason, error);
}

}  // namespace

ResultFileError::ResultFileError(const fs::path& path, const std::string& what, std::string reason_, int error)
    : FileError(what, path.string(), error), reason(std::move(reason_)) {}

std::string resultFilePlaceProblem(const fs::path& path, int& error) {
    const fs::path folder = folderOf(path);
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0 || ::access(folder.c_str(), W_OK | X_OK) != 0) {
        error = errno;
        return systemErrorReason(error);
    }
    if (!S_ISDIR(dir.st_mode)) {
        error = ENOTDIR;
        return systemErrorReason(error);
    }
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return {};
        error = errno;
        return systemErrorReason(error);
    }
    if (S_ISDIR(st.st_mode)) {
        error = EISDIR;
        return systemErrorReason(error);
    }
    const bool mayRemove = removable(st, dir);
    if (S_ISREG(st.st_mode)) {
        // A file its owner may not write is protected, also from the administrator.
        if ((st.st_mode & S_IWUSR) == 0) {
            error = EACCES;
            return "文件是只读的。";
        }
        if (::access(path.c_str(), W_OK) != 0) {
            error = errno;
            return systemErrorReason(error);
        }
        if (!mayRemove) {
            error = EPERM;
            return kOthersFile;
        }
        return {};
    }
    if (!mayRemove) {
        error = EPERM;
        return S_ISLNK(st.st_mode) ? kLinkKept : kSpecialKept;
    }
    return {};
}

void checkResultFilePlace(const fs::path& path) {
    int error = 0;
    const std::string problem = resultFilePlaceProblem(path, error);
    if (!problem.empty()) refuse(path, problem, error);
}

int openResultFile(const fs::path& path) {
    // Each round finds what stands there now; another process may change it in between, so a
    // file is opened only by calls that follow no link and create nothing through one.
    for (int round = 0; round < 8; ++round) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT) throw fileError(FileAction::Write, path, errno);
            int fd;
            do {
                fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            } while (fd < 0 && errno == EINTR);
            if (fd >= 0) return fd;
            if (errno == EEXIST) continue;
            throw fileError(FileAction::Write, path, errno);
        }
        if (S_ISDIR(st.st_mode)) throw fileError(FileAction::Write, path, EISDIR);
        if (!S_ISREG(st.st_mode)) {
            if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
                const int error = errno;
                refuse(path, error == EACCES || error == EPERM ? (S_ISLNK(st.st_mode) ? kLinkKept : kSpecialKept)
                                                               : systemErrorReason(error),
                       error);
            }
            continue;
        }
        // No O_CREAT: another user's file in a shared folder opens as it is where the system
        // refuses to create through it (protected_regular).
        int fd;
        do {
            fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            if (errno == ENOENT || errno == ELOOP || errno == ENXIO) continue;  // changed meanwhile
            throw fileError(FileAction::Write, path, errno);
        }
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            continue;
        }
        if (::ftruncate(fd, 0) != 0) {
            const int error = errno;
            ::close(fd);
            throw fileError(FileAction::Write, path, error);
        }
        return fd;
    }
    refuse(path, kLinkKept, ELOOP);
}

bool resultFileStillThere(int fd, const fs::path& path) {
    struct stat open {}, named {};
    if (::fstat(fd, &open) != 0 || open.st_nlink == 0) return false;
    return ::lstat(path.c_str(), &named) == 0 && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

ResultFileError resultFileRemoved(const fs::path& path) {
    return ResultFileError(path, "结果文件 " + path.string() + " 在运算过程中被删除或移走，运算结果没有保存下来。",
                           "文件在写入过程中被删除或移走。", ENOENT);
}

}  // namespace molva::text
