#pragma once
// Files a user keeps (pictures, reports, data files, transcripts) are replaced whole or not at
// all. The bytes go to a temporary file in the target's folder, which takes the target's name
// only once it is complete; through a link the file the link names is replaced and the link
// stays; a replaced file keeps its permissions. A failure at any step removes the temporary
// file and leaves an earlier file byte for byte as it was. The new file is on the disk before it
// takes the name, and the name is on the disk before the save reports success. No Qt; the window layer turns a
// SaveError into its one message (platform/ui/saving.h).
#include <exception>
#include <filesystem>
#include <functional>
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

// What a link at the target's place stands for. A file a user keeps is saved through it: the file
// it names is replaced and the link stays. A calculation's result file replaces the link itself
// and never writes where a link points (result_file.h), nor into anything that is not a regular
// file.
enum class Link { Follow, Replace };

// The steps of a save, in their order: writes into the temporary file, then at commit the flush
// of what is still buffered, the sync to the disk, the close, the rename over the target and the
// sync of the folder that holds the new name.
enum class SaveStep { Write, Flush, Sync, Close, Rename, FolderSync };

class ReplacingFile {
public:
    // Makes the temporary file beside the target, after removing the temporary files that a
    // process which has ended (killed, say) left there for the same target. SaveError when the
    // target is a folder or a read-only file, or when the folder cannot take a new file; with
    // Link::Replace also when what stands there may not be removed by this user (result_file.h).
    explicit ReplacingFile(std::filesystem::path target, Access access = Access::AsBefore, Link link = Link::Follow);
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    // Without commit() the temporary file goes and the target stays as it was.
    ~ReplacingFile();

    void write(std::string_view bytes);  // SaveError; after one, every later call fails too
    // Sends what was written on to the disk without waiting for it, so that commit() waits for
    // less (SaveError as write()).
    void startWriteback();
    // Flushes, syncs and closes the temporary file, gives it the target's permissions, renames it
    // over the target and syncs the folder. A failure before the rename leaves the target as it was.
    void commit();
    void discard() noexcept;

    const std::filesystem::path& target() const { return target_; }  // as the caller named it
    const std::filesystem::path& temporaryPath() const { return temporary_; }

private:
    [[noreturn]] void fail(std::string reason, int error);
    void writeOut(std::string_view bytes);
    std::filesystem::path target_;    // as named
    std::filesystem::path real_;      // the file that is replaced (links followed unless replaced)
    std::filesystem::path temporary_;
    Access access_;
    Link link_;
    int fd_ = -1;
    bool failed_ = false;
    std::string buffer_;
};

// The whole file in one piece (SaveError).
void saveFile(const std::filesystem::path& target, std::string_view bytes, Access access = Access::AsBefore,
              Link link = Link::Follow);
// UTF-8 text saved as CP936; a text the code page cannot hold touches nothing (EncodingError).
void saveFileCp936(const std::filesystem::path& target, std::string_view utf8, Link link = Link::Follow);

// Removes the temporary files that killed saves of `target` left beside it (the next save of
// the target does so too); for a file that is removed rather than saved again.
void removeLeftOverSaves(const std::filesystem::path& target, Link link = Link::Follow);

// The reason of a failed save as the user reads it: a SaveError's reason, a text the code page
// cannot hold, a system error.
std::string saveFailureReason(const std::exception& error);
// The reason in words for a system error number ("磁盘空间不足。"), never the system's English.
std::string systemErrorReason(int error);

// Faults for the tests, counted over every ReplacingFile of the process.
namespace testing {
// The n-th write from now (1 the next one) puts half of its bytes on the disk, then fails with
// `error` (a full disk by default); 0 turns it off.
void failSaveWrite(int n, int error = 28 /* ENOSPC */);
// The next rename over a target fails with `error`; 0 turns it off.
void failSaveRename(int error);
// The next step of this kind fails with `error` (a write with none of its bytes written); 0 turns
// it off.
void failSaveStep(SaveStep step, int error);
// Called before every step of every save with the temporary file's path; empty to stop.
void watchSaveSteps(std::function<void(SaveStep, const std::filesystem::path& temporary)> watcher);
void clearSaveFaults();
}  // namespace testing

}  // namespace molva::text
