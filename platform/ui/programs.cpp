/*
 * Finds the program's folder and the current folder, and tests, deletes and copies files for the
 * windows. The program folder is an override kept in one shared static or, when none is set, the
 * parent of the running executable's path. Queries turn a file system error into an empty path or
 * false, while setting the folder, deleting and copying throw an error that carries the path
 * concerned.
 */
#include "platform/ui/programs.h"

#include <system_error>

#include "platform/text/errors.h"
#include "platform/ui/errors.h"

namespace molva::ui {

namespace fs = std::filesystem;

namespace {
std::optional<fs::path>& folderOverride() {
    static std::optional<fs::path> folder;
    return folder;
}
}  // namespace

fs::path ownExecutable() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe;
}

fs::path programFolder() {
    if (folderOverride()) return *folderOverride();
    return ownExecutable().parent_path();
}

// Passing nullopt drops the override, so programFolder goes back to the executable's folder.
void setProgramFolder(std::optional<fs::path> folder) { folderOverride() = std::move(folder); }

fs::path currentFolder() {
    std::error_code ec;
    fs::path p = fs::current_path(ec);
    return ec ? fs::path() : p;
}

void setCurrentFolder(const fs::path& folder) {
    std::error_code ec;
    fs::current_path(folder, ec);
    if (ec) throw PathError("路径未找到", folder.string());
}

bool trySetCurrentFolder(const fs::path& folder) {
    std::error_code ec;
    fs::current_path(folder, ec);
    return !ec;
}

void enterProgramFolder() { trySetCurrentFolder(programFolder()); }

bool fileExists(const fs::path& path) {
    if (path.empty()) return false;
    std::error_code ec;
    // Links are followed, so a link whose target is gone gives false, as does an error while
    // looking.
    return fs::is_regular_file(path, ec);
}

void deleteFile(const fs::path& path) {
    std::error_code ec;
    if (!fileExists(path) || !fs::remove(path, ec) || ec)
        throw text::FileError("文件未找到或不能删除", path.string());
}

void deleteFileIfPresent(const fs::path& path) {
    std::error_code ec;
    // Checked first because remove would also delete an empty folder.
    if (fs::is_directory(path, ec)) throw text::FileError("不是文件", path.string());
    fs::remove(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) throw text::FileError("文件不能删除", path.string());
}

void copyFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // A missing source is reported under its own name; a failed copy below names the target.
    if (!fileExists(from)) throw text::FileError("文件未找到", from.string());
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) throw text::FileError("文件不能复制", to.string());
}

}  // namespace molva::ui
