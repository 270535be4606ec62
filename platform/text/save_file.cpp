#include "platform/text/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/text/cp936.h"

namespace molva::text {

namespace fs = std::filesystem;

namespace {

std::atomic<int> writesUntilFault{0};
std::atomic<int> writeFaultError{ENOSPC};
std::atomic<int> renameFaultError{0};

// True when the seam makes this write fail.
bool writeFaultDue() {
    int n = writesUntilFault.load();
    while (n > 0 && !writesUntilFault.compare_exchange_weak(n, n - 1)) {
    }
    return n == 1;
}

int renameChecked(const fs::path& from, const fs::path& to) {
    if (const int err = renameFaultError.exchange(0)) return err;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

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

}  // namespace

SaveError::SaveError(const fs::path& target, std::string reason_, int error)
    : FileError("cannot save \"" + target.string() + "\": " + reason_, target.string(), error),
      reason(std::move(reason_)) {}

std::string systemErrorReason(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT: return "磁盘空间不足。";
    case EACCES:
    case EPERM: return "没有写入的权限。";
    case EROFS: return "磁盘是只读的。";
    case ENOENT: return "文件夹不存在。";
    case ENOTDIR: return "路径中有一段不是文件夹。";
    case EISDIR: return "这个名称是一个文件夹。";
    case ENAMETOOLONG: return "文件名太长。";
    case EIO: return "磁盘读写出错。";
    case EBUSY:
    case ETXTBSY: return "文件正被占用。";
    default: return std::string("系统错误：") + std::strerror(error) + "。";
    }
}

std::string saveFailureReason(const std::exception& error) {
    if (const auto* s = dynamic_cast<const SaveError*>(&error)) return s->reason;
    if (dynamic_cast<const EncodingError*>(&error)) return "内容中有不能保存的字符。";
    if (const auto* f = dynamic_cast<const FileError*>(&error); f && f->error != 0) return systemErrorReason(f->error);
    return "写入时出错。";
}

// ---------------------------------------------------------------- ReplacingFile

ReplacingFile::ReplacingFile(fs::path target, Access access) : target_(std::move(target)), access_(access) {
    if (target_.empty() || !target_.has_filename()) throw SaveError(target_, "没有文件名。");
    real_ = followLinks(target_);
    struct stat st {};
    if (::stat(real_.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) throw SaveError(target_, systemErrorReason(EISDIR), EISDIR);
        // The rename would replace even a file marked read-only (its owner may not write it, which
        // holds for root too): such a file stays as it is.
        if ((st.st_mode & S_IWUSR) == 0) throw SaveError(target_, "文件是只读的。", EACCES);
        if (::access(real_.c_str(), W_OK) != 0) throw SaveError(target_, systemErrorReason(errno), errno);
    }
    static std::atomic<unsigned> counter{0};
    const fs::path folder = real_.has_parent_path() ? real_.parent_path() : fs::path(".");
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
}

void ReplacingFile::fail(std::string reason, int error) {
    discard();
    failed_ = true;
    throw SaveError(target_, std::move(reason), error);
}

void ReplacingFile::write(std::string_view bytes) {
    if (failed_ || fd_ < 0) throw SaveError(target_, "写入时出错。");
    if (writeFaultDue()) {
        const std::string_view half = bytes.substr(0, bytes.size() / 2);
        if (!half.empty()) {
            [[maybe_unused]] const ssize_t n = ::write(fd_, half.data(), half.size());
        }
        const int error = writeFaultError.load();
        fail(systemErrorReason(error), error);
    }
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

void ReplacingFile::commit() {
    if (failed_ || fd_ < 0) throw SaveError(target_, "写入时出错。");
    // A replaced file keeps who may read and write it, unless it is for its owner alone.
    struct stat st {};
    if (access_ == Access::OwnerOnly) {
        if (::fchmod(fd_, 0600) != 0) fail(systemErrorReason(errno), errno);
    } else if (::stat(real_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        if (::fchmod(fd_, st.st_mode & 07777) != 0) fail(systemErrorReason(errno), errno);
        if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
            if (::fchown(fd_, st.st_uid, st.st_gid) != 0) {
                // Only the owner's group may differ for an ordinary user; the file stays theirs.
            }
        }
    }
    // A full disk or a failing device may show only when the data reach the disk.
    if (::fsync(fd_) != 0 && errno != EINVAL) fail(systemErrorReason(errno), errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) fail(systemErrorReason(errno), errno);
    if (const int error = renameChecked(temporary_, real_)) fail(systemErrorReason(error), error);
    temporary_.clear();
}

// ---------------------------------------------------------------- whole files

void saveFile(const fs::path& target, std::string_view bytes, Access access) {
    ReplacingFile file(target, access);
    file.write(bytes);
    file.commit();
}

void saveFileCp936(const fs::path& target, std::string_view utf8) {
    const std::string bytes = utf8ToCp936(utf8);  // before anything is created
    saveFile(target, bytes);
}

namespace testing {

void failSaveWrite(int n, int error) {
    writeFaultError = error;
    writesUntilFault = n;
}

void failSaveRename(int error) { renameFaultError = error; }

void clearSaveFaults() {
    writesUntilFault = 0;
    renameFaultError = 0;
}

}  // namespace testing

}  // namespace molva::text
