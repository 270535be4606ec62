#pragma once
// A result file of the run: created or emptied when opened (never through a link: one at its
// place is replaced, platform/text/result_file.h), then written in place with the bytes the
// result writer composed (write(2) from its blocks, no copy of its own), so that what
// a stage wrote is with the system as soon as the writer has handed it over. A run that stops
// leaves the file as far as it was written.
#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "mordavex/analysis_run/core/result_writer.h"

namespace molva::mordavex::run {

// The files of an earlier run, unlinked by name but kept open here. The system frees a file's
// pages when its last descriptor closes, which for the files of a large run takes as long as a
// tenth of the run; closed here, on a thread of their own, it is done beside the run. No name
// is left behind: the system drops what is still open when the process ends, however it ends.
class EarlierFiles {
public:
    EarlierFiles() = default;
    // Waits for the closing (or closes what was not handed to it).
    ~EarlierFiles();
    EarlierFiles(const EarlierFiles&) = delete;
    EarlierFiles& operator=(const EarlierFiles&) = delete;

    // Takes the descriptor of a file no name leads to any more.
    void keep(int fd);
    // Closes what it keeps, beside the caller (at once, where no thread can be had).
    void closeAside();
    // For a write that found the disk full while the earlier files may still hold its room:
    // returns once every one of them is closed, true when one was still open at the call.
    bool closeAll();

private:
    std::mutex mutex_;
    std::condition_variable closed_;
    std::vector<int> kept_;
    bool closing_ = false;  // a thread closes them
    std::thread closer_;
};

class ResultFile final : public ResultWriter::Output {
public:
    // Creates or empties the file (text::FileError when it cannot); an earlier run's file that
    // is unlinked first is handed to `earlier` to be closed, when given.
    explicit ResultFile(const std::filesystem::path& path, EarlierFiles* earlier = nullptr);
    // Closes without throwing; close() reports what a close finds.
    ~ResultFile() override;
    ResultFile(const ResultFile&) = delete;
    ResultFile& operator=(const ResultFile&) = delete;

    // Every piece, in order (text::FileError naming the file and the system's error).
    void write(std::span<const std::string_view> pieces) override;
    // Closes the file; throws when a write or the close failed.
    void close();
    const std::filesystem::path& path() const { return path_; }
    // Whether the file opened still stands at its name: neither it nor its folder was removed or
    // moved away meanwhile.
    bool stillThere() const;
    // Bytes the file has been given; on any thread, the bytes counted are in the file.
    long long size() const { return written_.load(std::memory_order_acquire); }

private:
    std::filesystem::path path_;
    EarlierFiles* earlier_;
    int fd_ = -1;
    dev_t device_ = 0;  // the file opened, to know it again by its name
    ino_t inode_ = 0;
    bool failed_ = false;
    std::atomic<long long> written_{0};  // bytes in the file
};

namespace testing {
// The result file `name` (a file name such as "TResultm.txt") takes at most `bytes` bytes from
// now on: the write that would pass them puts what fits and fails with `error`, as a full disk
// does. An empty name turns it off. For the tests; counted over every ResultFile of the process.
void limitResultFile(std::string_view name, long long bytes, int error = 28 /* ENOSPC */);
void clearResultFileLimit();
}  // namespace testing

}  // namespace molva::mordavex::run
