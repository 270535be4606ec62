#include "mordavex/analysis_run/core/result_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/text/errors.h"
#include "platform/text/result_file.h"

namespace molva::mordavex::run {

namespace {

struct Limit {
    std::mutex mutex;
    std::string name;
    long long bytes = 0;
    int error = 0;
};
Limit& limit() {
    static Limit l;
    return l;
}

// How many of `wanted` more bytes the file may take under the tests' limit, and the error
// past it.
long long allowedBytes(const std::filesystem::path& path, long long written, long long wanted, int& error) {
    Limit& l = limit();
    std::lock_guard lock(l.mutex);
    if (l.name.empty() || path.filename() != l.name) return wanted;
    error = l.error;
    return std::clamp(l.bytes - written, 0LL, wanted);
}

// The kit's wording, "无法写入文件 <path>：磁盘空间不足。", for every way a result file can fail.
[[noreturn]] void fail(const std::filesystem::path& path, int error) {
    throw molva::text::fileError(molva::text::FileAction::Write, path, error);
}

// An earlier run's file is unlinked and made anew rather than emptied: a file emptied while its
// blocks are on the disk has ext4 (auto_da_alloc) push all its new contents out when it is
// closed, and every later sync waits for them; a run into its own folder took half as long
// again. A regular file that is not plainly the runs' own (another name of it, another owner's,
// one this process may not write) is emptied in place, as before; a link or anything else that
// is no regular file is replaced when the file is opened. With `earlier`, the file is held open across
// the unlink and handed over, so that freeing it waits for no one here. Returns the permissions
// to keep, or -1.
int unlinkEarlierFile(const std::filesystem::path& path, EarlierFiles* earlier) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return -1;
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != ::geteuid()) return -1;
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return -1;
    const int held = earlier ? ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC) : -1;
    if (::unlink(path.c_str()) != 0) {  // emptied by the open instead
        if (held >= 0) ::close(held);
        return -1;
    }
    if (held >= 0) earlier->keep(held);
    return static_cast<int>(st.st_mode & 07777);
}

}  // namespace

namespace testing {
void limitResultFile(std::string_view name, long long bytes, int error) {
    Limit& l = limit();
    std::lock_guard lock(l.mutex);
    l.name = name;
    l.bytes = bytes;
    l.error = error;
}
void clearResultFileLimit() { limitResultFile({}, 0, 0); }
}  // namespace testing

EarlierFiles::~EarlierFiles() {
    if (closer_.joinable()) closer_.join();
    for (int fd : kept_) ::close(fd);
}

void EarlierFiles::keep(int fd) {
    std::lock_guard lock(mutex_);
    kept_.push_back(fd);
}

void EarlierFiles::closeAside() {
    std::unique_lock lock(mutex_);
    if (kept_.empty() || closing_) return;
    try {
        closer_ = std::thread([this, fds = kept_] {
            for (int fd : fds) ::close(fd);
            std::lock_guard lock(mutex_);
            closing_ = false;
            closed_.notify_all();
        });
        kept_.clear();
        closing_ = true;
    } catch (const std::system_error&) {
        // No thread to be had: closed here and now.
        for (int fd : std::exchange(kept_, {})) ::close(fd);
    }
}

bool EarlierFiles::closeAll() {
    std::unique_lock lock(mutex_);
    const bool open = closing_ || !kept_.empty();
    for (int fd : std::exchange(kept_, {})) ::close(fd);
    closed_.wait(lock, [&] { return !closing_; });
    return open;
}

ResultFile::ResultFile(const std::filesystem::path& path, EarlierFiles* earlier) : path_(path), earlier_(earlier) {
    const int keptMode = unlinkEarlierFile(path, earlier);
    // Never through a link another user may have planted in a shared folder.
    fd_ = molva::text::openResultFile(path);
    if (keptMode >= 0) ::fchmod(fd_, static_cast<mode_t>(keptMode));  // a mode it cannot take stays the new file's
    struct stat st {};
    if (::fstat(fd_, &st) == 0) {
        device_ = st.st_dev;
        inode_ = st.st_ino;
    }
}

ResultFile::~ResultFile() {
    if (fd_ >= 0) ::close(fd_);
}

void ResultFile::write(std::span<const std::string_view> pieces) {
    if (failed_ || fd_ < 0) fail(path_, EBADF);
    long long wanted = 0;
    for (std::string_view p : pieces) wanted += static_cast<long long>(p.size());
    int limitError = 0;
    const long long allowed = allowedBytes(path_, size(), wanted, limitError);

    std::vector<iovec> io;
    io.reserve(std::min<std::size_t>(pieces.size(), IOV_MAX));
    std::size_t next = 0;        // first piece not yet in io
    std::size_t offset = 0;      // of it, bytes already written
    long long left = allowed;    // bytes this call may still write
    while (left > 0) {
        io.clear();
        long long batch = 0;
        for (std::size_t i = next; i < pieces.size() && io.size() < IOV_MAX && batch < left; ++i) {
            const std::size_t skip = i == next ? offset : 0;
            const long long size = std::min<long long>(static_cast<long long>(pieces[i].size() - skip), left - batch);
            io.push_back({const_cast<char*>(pieces[i].data() + skip), static_cast<std::size_t>(size)});
            batch += size;
        }
        const ssize_t n = ::writev(fd_, io.data(), static_cast<int>(io.size()));
        if (n < 0) {
            const int error = errno;
            if (error == EINTR) continue;
            // The earlier run's files give their room back as they close: a full disk is full
            // only once they are closed.
            if ((error == ENOSPC || error == EDQUOT) && earlier_ && earlier_->closeAll()) continue;
            failed_ = true;
            fail(path_, error);
        }
        written_.fetch_add(n, std::memory_order_release);
        left -= n;
        // Step over what the system took.
        std::size_t took = static_cast<std::size_t>(n);
        while (took > 0) {
            const std::size_t rest = pieces[next].size() - offset;
            if (took < rest) {
                offset += took;
                took = 0;
            } else {
                took -= rest;
                ++next;
                offset = 0;
            }
        }
    }
    if (allowed < wanted) {
        failed_ = true;
        fail(path_, limitError);
    }
}

bool ResultFile::stillThere() const {
    struct stat st {};
    return ::lstat(path_.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_;
}

void ResultFile::close() {
    if (fd_ < 0) return;
    const int fd = fd_;
    fd_ = -1;
    // close() may report a delayed write failure; it must not be retried on EINTR.
    if (::close(fd) != 0 && errno != EINTR) fail(path_, errno);
    if (failed_) fail(path_, EIO);
}

}  // namespace molva::mordavex::run
