#pragma once
// The result files of a calculation are written where they stand, in a folder other users may
// share (0777, or 1777 like /tmp): a link at a result file's place is never followed and nothing
// is written into a file that is not a regular file, so nobody can send one user's results into
// another file by planting a link. Such an entry is removed and a new file made in its place
// where the folder lets this user remove it; else the file is refused, naming it.
#include <filesystem>
#include <string>

#include "platform/text/errors.h"

namespace molva::text {

// A result file refused, or lost while written: what() is the whole message, `reason` the reason
// alone in the user's words (saveFailureReason gives it).
struct ResultFileError : FileError {
    ResultFileError(const std::filesystem::path& path, const std::string& what, std::string reason_, int error);
    std::string reason;
};

// Whether a calculation may replace what stands at `path`, checked before it removes or changes
// anything: ResultFileError naming the file and why when the folder takes no new file, when a folder
// or a file marked read-only stands there (a user protecting finished results), when this user
// may not write the file, or when the folder does not let this user remove it (another user's
// entry in a folder with the sticky bit).
void checkResultFilePlace(const std::filesystem::path& path);
// The same as a reason in the user's words, empty when the place may be replaced; `error` takes
// the system's error number of it.
std::string resultFilePlaceProblem(const std::filesystem::path& path, int& error);

// Opens the result file for writing, empty: a regular file is emptied where it stands (another
// name of it, a hard link, sees the new contents); anything else at its place that is no
// folder (a symbolic link, a pipe, a device) is removed first and a new file made with mode 0666
// less the umask. Returns the descriptor; FileError (ResultFileError for what may not be
// removed) when no file can be had that way.
int openResultFile(const std::filesystem::path& path);

// Whether the file open as `fd` still stands at `path`: neither it nor its folder was removed
// or moved away while it was written.
bool resultFileStillThere(int fd, const std::filesystem::path& path);

// "结果文件 <path> 在运算过程中被删除或移走，运算结果没有保存下来。", the reason
// "文件在写入过程中被删除或移走。"
ResultFileError resultFileRemoved(const std::filesystem::path& path);

}  // namespace molva::text
