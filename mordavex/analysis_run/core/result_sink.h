#pragma once
// A result file of the run: created or emptied when opened, then written in place with the
// bytes the result writer composed (write(2) from its blocks, no copy of its own), so that what
// a stage wrote is with the system as soon as the writer has handed it over. A run that stops
// leaves the file as far as it was written.
#include <atomic>
#include <filesystem>
#include <span>
#include <string_view>

#include "mordavex/analysis_run/core/result_writer.h"

namespace molva::mordavex::run {

class ResultFile final : public ResultWriter::Output {
public:
    // Creates or empties the file (text::FileError when it cannot).
    explicit ResultFile(const std::filesystem::path& path);
    // Closes without throwing; close() reports what a close finds.
    ~ResultFile() override;
    ResultFile(const ResultFile&) = delete;
    ResultFile& operator=(const ResultFile&) = delete;

    // Every piece, in order (text::FileError naming the file and the system's error).
    void write(std::span<const std::string_view> pieces) override;
    // Closes the file; throws when a write or the close failed.
    void close();
    const std::filesystem::path& path() const { return path_; }
    // Bytes the file has been given; on any thread, the bytes counted are in the file.
    long long size() const { return written_.load(std::memory_order_acquire); }

private:
    std::filesystem::path path_;
    int fd_ = -1;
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
