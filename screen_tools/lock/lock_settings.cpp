#include "screen_tools/lock/lock_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/text/save_file.h"
#include "screen_tools/lock/lock_password.h"

namespace molva::screen_lock {

namespace {

// A settings file is a few lines; anything this large is not one.
constexpr off_t kMaxSettingsBytes = 1 << 20;

std::string_view trimBlanks(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// One line of the file: its text and its own line end ("\n", "\r\n", or none on the last).
struct Line {
    std::string_view text;
    std::string_view end;
};

std::vector<Line> splitLines(std::string_view ini) {
    std::vector<Line> lines;
    while (!ini.empty()) {
        const auto nl = ini.find('\n');
        std::string_view whole = nl == std::string_view::npos ? ini : ini.substr(0, nl + 1);
        ini.remove_prefix(whole.size());
        std::size_t endSize = 0;
        if (!whole.empty() && whole.back() == '\n') ++endSize;
        if (whole.size() > endSize && whole[whole.size() - endSize - 1] == '\r') ++endSize;
        lines.push_back({whole.substr(0, whole.size() - endSize), whole.substr(whole.size() - endSize)});
    }
    return lines;
}

// What a line says, read the same way for finding a value and for rewriting the file.
struct Reading {
    bool heading = false;
    bool unlockHeading = false;
    std::string_view key;  // empty unless a key line
    std::string_view value;
};

Reading readLine(std::string_view text, bool first) {
    if (first && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a UTF-8 mark
    Reading r;
    const std::string_view t = trimBlanks(text);
    if (t.empty() || t.front() == ';' || t.front() == '#') return r;
    if (t.front() == '[') {
        r.heading = true;
        r.unlockHeading = t == "[unlock]";
        return r;
    }
    const auto eq = t.find('=');
    if (eq == std::string_view::npos) return r;
    r.key = trimBlanks(t.substr(0, eq));
    r.value = trimBlanks(t.substr(eq + 1));
    if (r.value.size() >= 2 && r.value.front() == '"' && r.value.back() == '"')
        r.value = r.value.substr(1, r.value.size() - 2);
    return r;
}

// "无法读取 <file>：没有读取的权限。", the reason in words.
std::runtime_error fileError(const std::string& what, const std::filesystem::path& file, int err) {
    std::string reason = text::systemErrorReason(err);
    if (err == EACCES || err == EPERM) reason = what == "无法创建" ? "没有写入的权限。" : "没有读取的权限。";
    return std::runtime_error(what + " " + file.string() + "：" + reason);
}

// The whole file into a string of its own (wiped by the callers that read passwords from it);
// nullopt when the file is missing. Throws when it exists but cannot be read.
std::optional<std::string> readWhole(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw fileError("无法读取", file, errno);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxSettingsBytes) {
        ::close(fd);
        throw std::runtime_error(file.string() + " 不是设置文件。");
    }
    std::string content(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    while (got < content.size()) {
        const ssize_t n = ::read(fd, content.data() + got, content.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            wipe(content);
            throw fileError("无法读取", file, err);
        }
        if (n == 0) break;  // the file shrank meanwhile
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    content.resize(got);
    return content;
}

// Creates the missing folders of the path, each readable by the user alone.
void makeFolders(const std::filesystem::path& folder) {
    if (folder.empty() || std::filesystem::is_directory(folder)) return;
    makeFolders(folder.parent_path());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) throw fileError("无法创建", folder, errno);
}

DefaultPassword shipped(std::string problem = {}) {
    return {hashPassword(kShippedUnlockPassword), std::move(problem)};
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

std::optional<std::string> parseUnlockSetting(std::string_view ini, std::string_view key) {
    std::optional<std::string> value;
    bool inUnlock = false;
    bool first = true;
    for (const Line& line : splitLines(ini)) {
        const Reading r = readLine(line.text, first);
        first = false;
        if (r.heading) inUnlock = r.unlockHeading;
        if (!inUnlock || r.key.empty() || r.key != key) continue;
        if (value) wipe(*value);  // an earlier value may be a clear-text password
        value = std::string(r.value);
    }
    return value;
}

std::string withDefaultPasswordHash(std::string_view ini, std::string_view hash) {
    const std::vector<Line> lines = splitLines(ini);
    std::string_view eol = "\n";
    for (const Line& l : lines)
        if (!l.end.empty()) {
            eol = l.end;
            break;
        }
    const std::string keyLine = std::string(kHashKey) + "=" + std::string(hash);

    std::string out;
    out.reserve(ini.size() + keyLine.size() + 16);
    bool inUnlock = false;
    bool placed = false;
    std::size_t firstHeadingEnd = std::string::npos;  // where the first "[unlock]" line ends in `out`
    bool headingHasEnd = true;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Reading r = readLine(lines[i].text, i == 0);
        if (r.heading) inUnlock = r.unlockHeading;
        if (inUnlock && (r.key == kClearTextKey || r.key == kHashKey)) {
            if (!placed) {
                out += keyLine;
                out += lines[i].end.empty() ? eol : lines[i].end;
                placed = true;
            }
            continue;
        }
        out += lines[i].text;
        out += lines[i].end;
        if (r.unlockHeading && firstHeadingEnd == std::string::npos) {
            firstHeadingEnd = out.size();
            headingHasEnd = !lines[i].end.empty();
        }
    }
    if (placed) return out;
    if (firstHeadingEnd != std::string::npos) {
        out.insert(firstHeadingEnd, std::string(headingHasEnd ? "" : eol) + keyLine + std::string(eol));
        return out;
    }
    if (!out.empty() && out.back() != '\n') out += eol;
    out += "[unlock]";
    out += eol;
    out += keyLine;
    out += eol;
    return out;
}

void storeDefaultPasswordHash(const std::filesystem::path& settingsFile, std::string_view hash) {
    makeFolders(settingsFile.parent_path());
    std::string old = readWhole(settingsFile).value_or(std::string());
    std::string text;
    try {
        text = withDefaultPasswordHash(old, hash);
        wipe(old);  // it may hold a clear-text password
        // Replaced whole or not at all, readable by the user alone.
        text::saveFile(settingsFile, text, text::Access::OwnerOnly);
    } catch (...) {
        wipe(old);
        throw;
    }
}

DefaultPassword loadDefaultPassword(const std::filesystem::path& settingsFile) {
    Secret content;
    try {
        std::optional<std::string> read = readWhole(settingsFile);
        if (!read) return shipped();
        content.text().swap(*read);
    } catch (const std::exception& e) {
        return {{}, std::string("默认解锁密码的设置无法读取：") + e.what()};
    }
    if (std::optional<std::string> clear = parseUnlockSetting(content.view(), kClearTextKey)) {
        Secret password(std::move(*clear));
        DefaultPassword d{hashPassword(password.view()), {}};
        try {
            storeDefaultPasswordHash(settingsFile, d.hash);
        } catch (const std::exception& e) {
            d.problem = std::string("未能把明文默认解锁密码换成散列值：") + e.what();
        }
        return d;
    }
    if (std::optional<std::string> hash = parseUnlockSetting(content.view(), kHashKey)) {
        if (isPasswordHash(*hash)) return {std::move(*hash), {}};
        return {{}, "默认解锁密码的设置已损坏：" + settingsFile.string() + " 中的 defaultPasswordHash 不是密码散列值。"};
    }
    return shipped();
}

}  // namespace molva::screen_lock
