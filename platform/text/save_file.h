#pragma once
// Files a user keeps (pictures, reports, data files, transcripts) are replaced whole or not at
// all. The bytes go to a temporary file in the target's folder, which takes the target's name
// only once it is complete; through a link the file the link names is replaced and the link
// stays; a replaced file keeps its permissions. A failure at any step removes the temporary
// file and leaves an earlier file byte for byte as it was. No Qt; the window layer turns a
// SaveError into its one message (platform/ui/saving.h).
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/text/errors.h"

namespace molva::text {

// A save that failed: the file as the caller named it and the reason in the user's words.
struct SaveError : FileError {
    SaveError(const std::filesystem::path& target, std::string reason_, int error = 0);
    std::string reason;
};

// Who may read the file once saved: as the file it replaces allowed (a new one as the user's
// defaults say), or its owner alone, whatever the file before allowed (a file holding secrets).
enum class Access { AsBefore, OwnerOnly };

class ReplacingFile {
public:
    // Makes the temporary file beside the target. SaveError when the target is a folder or a
    // read-only file, or when the folder cannot take a new file.
    explicit ReplacingFile(std::filesystem::path target, Access access = Access::AsBefore);
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    // Without commit() the temporary file goes and the target stays as it was.
    ~ReplacingFile();

    void write(std::string_view bytes);  // SaveError; after one, every later call fails too
    // Flushes to the disk, gives the target's permissions, renames over the target.
    void commit();
    void discard() noexcept;

    const std::filesystem::path& target() const { return target_; }  // as the caller named it
    const std::filesystem::path& temporaryPath() const { return temporary_; }

private:
    [[noreturn]] void fail(std::string reason, int error);
    std::filesystem::path target_;    // as named
    std::filesystem::path real_;      // the file that is replaced (links followed)
    std::filesystem::path temporary_;
    Access access_;
    int fd_ = -1;
    bool failed_ = false;
};

// The whole file in one piece (SaveError).
void saveFile(const std::filesystem::path& target, std::string_view bytes, Access access = Access::AsBefore);
// UTF-8 text saved as CP936; a text the code page cannot hold touches nothing (EncodingError).
void saveFileCp936(const std::filesystem::path& target, std::string_view utf8);

// The reason of a failed save as the user reads it: a SaveError's reason, a text the code page
// cannot hold, a system error.
std::string saveFailureReason(const std::exception& error);
std::string systemErrorReason(int error);

// Faults for the tests, counted over every ReplacingFile of the process.
namespace testing {
// The n-th write from now (1 the next one) puts half of its bytes on the disk, then fails with
// `error` (a full disk by default); 0 turns it off.
void failSaveWrite(int n, int error = 28 /* ENOSPC */);
// The next rename over a target fails with `error`; 0 turns it off.
void failSaveRename(int error);
void clearSaveFaults();
}  // namespace testing

}  // namespace molva::text
