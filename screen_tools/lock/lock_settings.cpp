#include "screen_tools/lock/lock_settings.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace molva::screen_lock {

namespace {

std::string_view trimBlanks(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

}  // namespace

std::filesystem::path defaultSettingsFile() {
    // Where the desktop keeps a user's settings (the XDG rule: a relative XDG_CONFIG_HOME is
    // ignored).
    std::filesystem::path folder;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && std::filesystem::path(xdg).is_absolute()) {
        folder = xdg;
    } else {
        const char* home = std::getenv("HOME");
        folder = std::filesystem::path(home && *home ? home : "/") / ".config";
    }
    return folder / "Molva" / "Gardemolle.ini";
}

std::optional<std::string> parseDefaultUnlockPassword(std::istream& ini) {
    std::optional<std::string> value;
    bool inUnlock = false;
    std::string line;
    bool firstLine = true;
    while (std::getline(ini, line)) {
        std::string_view l(line);
        if (firstLine && l.substr(0, 3) == "\xEF\xBB\xBF") l.remove_prefix(3);  // a UTF-8 mark
        firstLine = false;
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        const std::string_view t = trimBlanks(l);
        if (t.empty() || t.front() == ';' || t.front() == '#') continue;
        if (t.front() == '[') {
            inUnlock = t == "[unlock]";
            continue;
        }
        const auto eq = t.find('=');
        if (!inUnlock || eq == std::string_view::npos || trimBlanks(t.substr(0, eq)) != "defaultPassword") continue;
        std::string_view v = trimBlanks(t.substr(eq + 1));
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        value = std::string(v);
    }
    return value;
}

std::string readDefaultUnlockPassword(const std::filesystem::path& settingsFile) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(settingsFile, ec)) return std::string(kShippedUnlockPassword);
    std::ifstream in(settingsFile, std::ios::binary);
    if (!in) return std::string(kShippedUnlockPassword);
    std::optional<std::string> value = parseDefaultUnlockPassword(in);
    if (in.bad()) return std::string(kShippedUnlockPassword);
    return value ? *value : std::string(kShippedUnlockPassword);
}

}  // namespace molva::screen_lock
