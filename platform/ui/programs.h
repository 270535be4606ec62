#pragma once
// The program's place in the file system: its folder, the current folder, and the file
// operations the windows use. No Qt in the interface; nothing here shows a message.
#include <filesystem>
#include <optional>

namespace molva::ui {

// The folder of the running executable (where result files, samples and the help document
// live). Tests may set another one.
std::filesystem::path programFolder();
void setProgramFolder(std::optional<std::filesystem::path> folder);
// The running executable's full path.
std::filesystem::path ownExecutable();

std::filesystem::path currentFolder();
// Throws molva::ui::PathError when the folder cannot be entered.
void setCurrentFolder(const std::filesystem::path& folder);
// The same, failures passed over; true when it worked.
bool trySetCurrentFolder(const std::filesystem::path& folder);
// Makes the program folder current, passing over failures (what the windows do after using
// a document or a file chooser).
void enterProgramFolder();

// True when the path names an existing regular file (or a link to one). The name is taken
// literally: "*" and "?" are ordinary characters, and a folder never counts.
bool fileExists(const std::filesystem::path& path);
// molva::text::FileError when the file cannot be deleted (a missing file included).
void deleteFile(const std::filesystem::path& path);
// Deletes the file if it is there; a missing file is no error (other failures still throw).
void deleteFileIfPresent(const std::filesystem::path& path);
// Copies a file over any file of the target name (FileError on failure).
void copyFile(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace molva::ui
