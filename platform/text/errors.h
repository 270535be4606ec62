#pragma once
// Errors of the text-file kit. Callers (window handlers, run drivers) turn them into the
// message their window defines; nothing in the kit shows anything.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace molva::text {

struct TextError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A file that cannot be opened, written, flushed or closed; error is the system's error
// number where one is known.
struct FileError : TextError {
    FileError(const std::string& what, std::string path_, int error_ = 0)
        : TextError(what), path(std::move(path_)), error(error_) {}
    std::string path;
    int error;
};

// A file refused for what it is before a byte of it is read: no regular file (a folder, a device,
// a pipe), or larger than any valid file of its kind (file_kind.h).
struct FileKindError : FileError {
    using FileError::FileError;
};

// What was being done with a file when it failed, for the wording of the error.
enum class FileAction { Read, Write };

// The kit's FileError: "无法写入文件 <path>：磁盘空间不足。" (the reason from the error number,
// save_file.h's systemErrorReason; for reading, a missing right is the right to read). A close
// is a write: it may report a write that failed late.
FileError fileError(FileAction action, const std::filesystem::path& path, int error);

// A character that code page 936 cannot hold, or bytes that are not CP936.
struct EncodingError : TextError {
    using TextError::TextError;
};

// A missing or malformed item while reading; line is 1-based.
struct ReadError : TextError {
    ReadError(const std::string& what, int line_) : TextError(what), line(line_) {}
    int line;
};

// Typed text that is no number.
struct ParseError : TextError {
    using TextError::TextError;
};

// A value outside the whole-number type it is converted into (or not finite).
struct RangeError : TextError {
    using TextError::TextError;
};

// Whether a reading error's message tells the user what is wrong with the file they gave, to be
// shown beside a window's own message: where its text stops being readable or holds a character
// the suite cannot write (EncodingError), or why it is refused for what it is (FileKindError).
inline bool tellsTheUser(const std::exception& e) {
    return dynamic_cast<const EncodingError*>(&e) || dynamic_cast<const FileKindError*>(&e);
}

}  // namespace molva::text
