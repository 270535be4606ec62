/*
 * Gives the windows their common helpers for placing, restarting and choosing files. Both file
 * name tests rest on nameTaken, so the rule for hidden names and wildcards is kept in one place;
 * isUsableDataFile also asks the disk, isUsableDataFileName does not.
 */
#include "borlund/windows/window_support.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/ui/control.h"
#include "platform/ui/desktop.h"
#include "platform/ui/programs.h"

namespace molva::borlund {

namespace fs = std::filesystem;

void centreOverMain(ui::Form& window, const MainWindowLink& main) {
    if (!main.form) return;
    passOver([&] { window.centerOver(*main.form); });
}

void relaunchOnCancel() { ui::relaunchAndEnd(); }

fs::path joinFolderAndName(const std::string& folder, const std::string& name) {
    // An empty folder leaves the name alone, and "/" with "a.txt" gives "/a.txt" without a doubled
    // separator.
    if (folder.empty() || folder.back() == '/') return fs::path(folder + name);
    return fs::path(folder + "/" + name);
}

namespace {
bool nameTaken(const std::string& name) {
    return !name.empty() && name[0] != '.' && name.find_first_of("*?") == std::string::npos;
}
}  // namespace

bool isUsableDataFile(const fs::path& path) { return nameTaken(path.filename().string()) && ui::fileExists(path); }

bool isUsableDataFileName(const fs::path& path) {
    const std::string name = path.filename().string();
    return nameTaken(name) && name.find('"') == std::string::npos;
}

fs::path findInProgramFolder(std::string_view name) {
    const auto lower = [](std::string s) {
        // The unsigned char matters: std::tolower is undefined for the negative values a plain
        // char can hold.
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return s;
    };
    const fs::path folder = ui::programFolder();
    const fs::path exact = folder / std::string(name);
    // An exact match wins over names that differ only in case.
    if (ui::fileExists(exact)) return exact;
    const std::string wanted = lower(std::string(name));
    std::error_code ec;
    // The error_code forms end the search on an unreadable folder instead of throwing.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (lower(it->path().filename().string()) == wanted && ui::fileExists(it->path())) return it->path();
    }
    return {};
}

void setFontPoints(ui::Control& control, double points) {
    passOver([&] { control.setFontSize(points); });
}

}  // namespace molva::borlund
