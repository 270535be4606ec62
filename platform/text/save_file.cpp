#include "platform/text/save_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <vector>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/text/cp936.h"
#include "platform/text/result_file.h"

namespace molva::text {

namespace fs = std::filesystem;

namespace {

// Writes below this size gather in the file's buffer; the rest goes out at the flush.
constexpr std::size_t kBufferSize = 1 << 16;

std::atomic<int> writesUntilFault{0};
std::atomic<int> writeFaultError{ENOSPC};

// The faults and the watcher of the other steps; looked at only while one is set.
std::atomic<bool> stepHooksSet{false};
std::mutex stepHooksMutex;
std::map<SaveStep, int> stepFaults;
std::function<void(SaveStep, const fs::path&)> stepWatcher;

// True when the seam makes this write fail.
bool writeFaultDue() {
    int n = writesUntilFault.load();
    while (n > 0 && !writesUntilFault.compare_exchange_weak(n, n - 1)) {
    }
    return n == 1;
}

// Before each step: the watcher sees it, and a fault set for it is its error (0: none).
int stepFault(SaveStep step, const fs::path& temporary) {
    if (!stepHooksSet.load()) return 0;
    std::function<void(SaveStep, const fs::path&)> watcher;
    int error = 0;
    {
        std::lock_guard lock(stepHooksMutex);
        watcher = stepWatcher;
        if (auto it = stepFaults.find(step); it != stepFaults.end()) {
            error = it->second;
            stepFaults.erase(it);
        }
    }
    if (watcher) watcher(step, temporary);
    return error;
}

void updateStepHooksSet() { stepHooksSet = !stepFaults.empty() || static_cast<bool>(stepWatcher); }

// The file a name stands for: the links of its last part followed, a relative link taken from
// the link's folder. A dangling link names the file it would create.
fs::path followLinks(const fs::path& path) {
    fs::path p = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) return p;
        const fs::path to = fs::read_symlink(p, ec);
        if (ec) return p;
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return p;
}

std::string temporaryStem(const fs::path& real) {
    const std::string name = real.filename().string();
    // A long name plus the suffix could pass the folder's limit although the name itself fits.
    return "." + (name.size() <= 180 ? name : std::string("molva")) + ".";
}

// The process number in a temporary file's name "<stem><pid>-<n>.part"; 0 when it is no such name.
pid_t writerOf(std::string_view name, std::string_view stem) {
    constexpr std::string_view suffix = ".part";
    if (name.size() <= stem.size() + suffix.size() || name.substr(0, stem.size()) != stem ||
        name.substr(name.size() - suffix.size()) != suffix)
        return 0;
    const std::string_view middle = name.substr(stem.size(), name.size() - stem.size() - suffix.size());
    const std::size_t dash = middle.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == middle.size()) return 0;
    if (middle.find_first_not_of("0123456789-") != std::string_view::npos || middle.find('-', dash + 1) != std::string_view::npos)
        return 0;
    long long pid = 0;
    for (char c : middle.substr(0, dash)) {
        pid = pid * 10 + (c - '0');
        if (pid > 1LL << 30) return 0;
    }
    return static_cast<pid_t>(pid);
}

// A temporary file is left over when the process that made it has ended and nobody holds the
// lock its writer takes on it; a file a live process writes is never touched.
bool leftOver(const fs::path& file, pid_t writer) {
    if (writer == ::getpid()) return false;
    if (::kill(writer, 0) == 0 || errno != ESRCH) return false;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    const bool free = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fcntl(fd, F_OFD_GETLK, &lock) == 0 &&
                      lock.l_type == F_UNLCK;
    ::close(fd);
    return free;
}

// Removes what a killed save of the same target left in the folder.
void removeLeftOvers(const fs::path& folder, const std::string& stem) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<fs::path> stale;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (const pid_t writer = writerOf(name, stem); writer > 0 && leftOver(folder / name, writer))
            stale.push_back(folder / name);
    }
    ::closedir(dir);
    for (const fs::path& file : stale) ::unlink(file.c_str());
}

// The folder's entry of a renamed file reaches the disk with the folder. Some file systems sync
// no folders; the file is in place either way, so a failure here changes nothing.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void removeLeftOverSaves(const fs::path& target, Link link) {
    const fs::path real = link == Link::Follow ? followLinks(target) : target;
    removeLeftOvers(real.has_parent_path() ? real.parent_path() : fs::path("."), temporaryStem(real));
}

SaveError::SaveError(const fs::path& target, std::string reason_, int error)
    : FileError("文件 " + target.string() + " 未能保存：" + reason_, target.string(), error),
      reason(std::move(reason_)) {}

std::string systemErrorReason(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT: return "磁盘空间不足。";
    case EFBIG: return "文件大小超过限制。";
    case ENOMEM: return "内存不足。";
    case EACCES:
    case EPERM: return "没有写入的权限。";
    case EROFS: return "磁盘是只读的。";
    case ENOENT: return "文件夹不存在。";
    case ENOTDIR: return "路径中有一段不是文件夹。";
    case EISDIR: return "这个名称是一个文件夹。";
    case ENAMETOOLONG: return "文件名太长。";
    case ELOOP: return "路径中的链接太多或链接成环。";
    case EIO: return "磁盘读写出错。";
    case EBUSY:
    case ETXTBSY: return "文件正被占用。";
    case EEXIST: return "文件已经存在。";
    case EMFILE:
    case ENFILE: return "同时打开的文件太多。";
    case EXDEV: return "不能跨磁盘移动文件。";
    case EINVAL: return "文件系统不支持这个操作。";
    case ENOTEMPTY: return "这个名称是一个不空的文件夹。";
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN:
    case ETIMEDOUT: return "网络磁盘无法访问。";
    case EAGAIN: return "系统资源暂时不足。";
    default: return "系统错误（错误号" + std::to_string(error) + "）。";
    }
}

std::string saveFailureReason(const std::exception& error) {
    if (const auto* s = dynamic_cast<const SaveError*>(&error)) return s->reason;
    if (const auto* r = dynamic_cast<const ResultFileError*>(&error)) return r->reason;
    if (dynamic_cast<const EncodingError*>(&error)) return "内容中有不能保存的字符。";
    if (const auto* f = dynamic_cast<const FileError*>(&error); f && f->error != 0) return systemErrorReason(f->error);
    return "写入时出错。";
}

// ---------------------------------------------------------------- ReplacingFile

ReplacingFile::ReplacingFile(fs::path target, Access access, Link link)
    : target_(std::move(target)), access_(access), link_(link) {
    if (target_.empty() || !target_.has_filename()) throw SaveError(target_, "没有文件名。");
    real_ = link_ == Link::Follow ? followLinks(target_) : target_;
    struct stat st {};
    if (link_ == Link::Replace) {
        // Replaced by the rename, whatever stands there, where this user may replace it.
        int error = 0;
        if (std::string problem = resultFilePlaceProblem(real_, error); !problem.empty())
            throw SaveError(target_, std::move(problem), error);
    } else if (::stat(real_.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) throw SaveError(target_, systemErrorReason(EISDIR), EISDIR);
        // The rename would replace even a file marked read-only (its owner may not write it, which
        // holds for root too): such a file stays as it is.
        if ((st.st_mode & S_IWUSR) == 0) throw SaveError(target_, "文件是只读的。", EACCES);
        if (::access(real_.c_str(), W_OK) != 0) throw SaveError(target_, systemErrorReason(errno), errno);
    }
    static std::atomic<unsigned> counter{0};
    const fs::path folder = real_.has_parent_path() ? real_.parent_path() : fs::path(".");
    removeLeftOvers(folder, temporaryStem(real_));
    const std::string stem = temporaryStem(real_) + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = folder / (stem + std::to_string(counter++) + ".part");
        int fd;
        do {
            fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                        access_ == Access::OwnerOnly ? 0600 : 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            fd_ = fd;
            temporary_ = candidate;
            // Held until the file is closed or its process ends: another save of the target
            // sees that the file is being written and leaves it alone.
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            ::fcntl(fd, F_OFD_SETLK, &lock);
            return;
        }
        if (errno != EEXIST) throw SaveError(target_, systemErrorReason(errno), errno);
    }
    throw SaveError(target_, systemErrorReason(EEXIST), EEXIST);
}

ReplacingFile::~ReplacingFile() { discard(); }

void ReplacingFile::discard() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    buffer_.clear();
}

void ReplacingFile::fail(std::string reason, int error) {
    discard();
    failed_ = true;
    throw SaveError(target_, std::move(reason), error);
}

void ReplacingFile::writeOut(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            fail(systemErrorReason(error), error);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void ReplacingFile::write(std::string_view bytes) {
    if (failed_ || fd_ < 0) throw SaveError(target_, "写入时出错。");
    if (const int error = stepFault(SaveStep::Write, temporary_)) fail(systemErrorReason(error), error);
    if (writeFaultDue()) {
        const std::string_view half = bytes.substr(0, bytes.size() / 2);
        buffer_ += half;
        [[maybe_unused]] const ssize_t n = ::write(fd_, buffer_.data(), buffer_.size());
        const int error = writeFaultError.load();
        fail(systemErrorReason(error), error);
    }
    if (buffer_.size() + bytes.size() < kBufferSize) {
        buffer_ += bytes;
        return;
    }
    writeOut(buffer_);
    buffer_.clear();
    if (bytes.size() < kBufferSize)
        buffer_ = bytes;
    else
        writeOut(bytes);
}

void ReplacingFile::startWriteback() {
    if (failed_ || fd_ < 0) throw SaveError(target_, "写入时出错。");
    writeOut(buffer_);
    buffer_.clear();
    // Only a hint: a system that cannot start it leaves all of it to the sync of commit().
    ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

void ReplacingFile::commit() {
    if (failed_ || fd_ < 0) throw SaveError(target_, "写入时出错。");
    // Everything is in the temporary file, on the disk and closed before it takes the name: a
    // failure up to the rename leaves the target as it was.
    if (const int error = stepFault(SaveStep::Flush, temporary_)) fail(systemErrorReason(error), error);
    writeOut(buffer_);
    buffer_.clear();
    // A replaced file keeps who may read and write it, unless it is for its owner alone.
    struct stat st {};
    if (access_ == Access::OwnerOnly) {
        if (::fchmod(fd_, 0600) != 0) fail(systemErrorReason(errno), errno);
    } else if ((link_ == Link::Follow ? ::stat(real_.c_str(), &st) : ::lstat(real_.c_str(), &st)) == 0 &&
               S_ISREG(st.st_mode)) {
        if (::fchmod(fd_, st.st_mode & 07777) != 0) fail(systemErrorReason(errno), errno);
        if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
            if (::fchown(fd_, st.st_uid, st.st_gid) != 0) {
                // Only the owner's group may differ for an ordinary user; the file stays theirs.
            }
        }
    }
    // A full disk or a failing device may show only when the data reach the disk.
    if (const int error = stepFault(SaveStep::Sync, temporary_)) fail(systemErrorReason(error), error);
    if (::fsync(fd_) != 0 && errno != EINVAL) fail(systemErrorReason(errno), errno);
    const int fd = fd_;
    fd_ = -1;
    if (const int error = stepFault(SaveStep::Close, temporary_)) {
        ::close(fd);
        fail(systemErrorReason(error), error);
    }
    if (::close(fd) != 0 && errno != EINTR) fail(systemErrorReason(errno), errno);
    int error = stepFault(SaveStep::Rename, temporary_);
    if (error == 0 && std::rename(temporary_.c_str(), real_.c_str()) != 0) error = errno;
    if (error) fail(systemErrorReason(error), error);
    temporary_.clear();
    stepFault(SaveStep::FolderSync, real_);
    syncFolder(real_.has_parent_path() ? real_.parent_path() : fs::path("."));
}

// ---------------------------------------------------------------- whole files

void saveFile(const fs::path& target, std::string_view bytes, Access access, Link link) {
    ReplacingFile file(target, access, link);
    file.write(bytes);
    file.commit();
}

void saveFileCp936(const fs::path& target, std::string_view utf8, Link link) {
    const std::string bytes = utf8ToCp936(utf8);  // before anything is created
    saveFile(target, bytes, Access::AsBefore, link);
}

namespace testing {

void failSaveWrite(int n, int error) {
    writeFaultError = error;
    writesUntilFault = n;
}

void failSaveStep(SaveStep step, int error) {
    std::lock_guard lock(stepHooksMutex);
    if (error)
        stepFaults[step] = error;
    else
        stepFaults.erase(step);
    updateStepHooksSet();
}

void failSaveRename(int error) { failSaveStep(SaveStep::Rename, error); }

void watchSaveSteps(std::function<void(SaveStep, const fs::path&)> watcher) {
    std::lock_guard lock(stepHooksMutex);
    stepWatcher = std::move(watcher);
    updateStepHooksSet();
}

void clearSaveFaults() {
    writesUntilFault = 0;
    std::lock_guard lock(stepHooksMutex);
    stepFaults.clear();
    stepWatcher = nullptr;
    updateStepHooksSet();
}

}  // namespace testing

}  // namespace molva::text
