#include "screen_tools/lock/lock_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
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
    if (err == EACCES || err == EPERM) reason = what == "无法读取" ? "没有读取的权限。" : "没有写入的权限。";
    return std::runtime_error(what + " " + file.string() + "：" + reason);
}

// The whole file into a string of its own (wiped by the callers that read passwords from it);
// nullopt when no file opens at the path (see nothingStandsAt for what that means). Throws when
// it exists but cannot be read.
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

// Whether a path that opened nothing is plainly missing: the settings file, and perhaps its
// folder and the configuration folder above it, are not there, in a folder that is (the home
// folder). A link that leads nowhere (a dotfiles folder not checked out), a home folder that is
// not there (a network home not mounted) or anything that cannot be looked at is no missing
// setting: the user's own may be out of reach.
bool nothingStandsAt(const std::filesystem::path& file) {
    std::filesystem::path p = file;
    for (int level = 0; level < 3; ++level) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) == 0) {
            if (level == 0) return false;  // a link to nowhere stands in the file's place
            // The nearest part that is there: a folder, or a link to one.
            return S_ISDIR(st.st_mode) || (S_ISLNK(st.st_mode) && ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
        }
        if (errno != ENOENT || !p.has_parent_path() || p.parent_path() == p) return false;
        p = p.parent_path();
    }
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Creates the missing folders of the path, each readable by the user alone.
void makeFolders(const std::filesystem::path& folder) {
    if (folder.empty() || std::filesystem::is_directory(folder)) return;
    makeFolders(folder.parent_path());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) throw fileError("无法创建", folder, errno);
}

// The lock of the settings file, held while the file is read, changed and replaced: two starts
// that change it (a migration, --set-default-password) take turns, so neither replaces the
// file with what it read before the other's change. The lock file stays beside the settings
// (removing it could let two starts lock two files).
// GCC 12 takes a std::string built or inserted into here, inlined, for an overlapping copy (a
// known false positive of -Wrestrict at -O3): silenced for this function alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
class SettingsLock {
public:
    explicit SettingsLock(const std::filesystem::path& settingsFile)
        : file_(settingsFile.parent_path() / ("." + settingsFile.filename().string() + ".lock")) {
        do {
            fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        } while (fd_ < 0 && errno == EINTR);
        if (fd_ < 0) {
            // A link in the lock file's place is never followed: the lock would be taken on
            // whatever it names.
            if (errno == ELOOP)
                throw std::runtime_error("无法创建 " + file_.string() + "：这个名称是一个符号链接，不能用作锁文件。");
            throw fileError("无法创建", file_, errno);
        }
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        while (::fcntl(fd_, F_OFD_SETLKW, &whole) != 0) {
            if (errno == EINTR) continue;
            // A file system that keeps no locks: the change goes on unlocked.
            if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP) break;
            const int err = errno;
            ::close(fd_);
            throw fileError("无法锁定", file_, err);
        }
    }
    ~SettingsLock() { ::close(fd_); }
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

private:
    std::filesystem::path file_;
    int fd_ = -1;
};
#pragma GCC diagnostic pop

// Under the lock: the file as it is now with its hash replaced.
void storeLocked(const std::filesystem::path& settingsFile, std::string_view hash) {
    std::string old = readWhole(settingsFile).value_or(std::string());
    std::string text;
    try {
        text = withDefaultPasswordHash(old, checkedHashValue(hash));
        wipe(old);  // it may hold a clear-text password
        // Replaced whole or not at all, readable by the user alone.
        text::saveFile(settingsFile, text, text::Access::OwnerOnly);
    } catch (...) {
        wipe(old);
        throw;
    }
}

// The value of the key in the "[unlock]" section (the last where repeated), and whether its
// line has its line end.
struct FoundValue {
    std::string value;
    bool lineEnded = false;
};
std::optional<FoundValue> findUnlockValue(std::string_view ini, std::string_view key) {
    std::optional<FoundValue> found;
    bool inUnlock = false;
    bool first = true;
    for (const Line& line : splitLines(ini)) {
        const Reading r = readLine(line.text, first);
        first = false;
        if (r.heading) inUnlock = r.unlockHeading;
        if (!inUnlock || r.key.empty() || r.key != key) continue;
        if (found) wipe(found->value);  // an earlier value may be a clear-text password
        found = FoundValue{std::string(r.value), !line.end.empty()};
    }
    return found;
}

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (const unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

DefaultPassword shipped() { return {hashPassword(kShippedUnlockPassword), {}, true}; }

DefaultPassword damaged(const std::filesystem::path& file, const std::string& what) {
    return {{}, "默认解锁密码的设置已损坏：" + file.string() + " " + what, false};
}

// The default a settings file's text gives; a clear-text key is left to the caller.
DefaultPassword fromStoredHash(std::string_view content, const std::filesystem::path& file) {
    const std::optional<FoundValue> found = findUnlockValue(content, kHashKey);
    if (!found) return damaged(file, "中没有 defaultPasswordHash。");
    std::optional<std::string> hash = hashFromValue(found->value);
    // The program ends every line it writes: a checked value without its line end is what is
    // left of a file cut short.
    const bool checked = found->value.starts_with(kCheckTag);
    if (!hash || (checked && !found->lineEnded)) return damaged(file, "中的 defaultPasswordHash 不是密码散列值。");
    return {std::move(*hash), {}, false};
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
    std::optional<FoundValue> found = findUnlockValue(ini, key);
    if (!found) return std::nullopt;
    return std::move(found->value);
}

std::string checkedHashValue(std::string_view hash) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(crc32(hash)));
    return std::string(kCheckTag) + digits + ":" + std::string(hash);
}

std::optional<std::string> hashFromValue(std::string_view value) {
    if (!value.starts_with(kCheckTag)) {
        // An older version's hash, stored without its check.
        if (!isPasswordHash(value)) return std::nullopt;
        return std::string(value);
    }
    const std::string_view rest = value.substr(kCheckTag.size());
    constexpr std::size_t kDigits = 8;
    if (rest.size() <= kDigits || rest[kDigits] != ':') return std::nullopt;
    const std::string_view hash = rest.substr(kDigits + 1);
    if (checkedHashValue(hash) != value || !isPasswordHash(hash)) return std::nullopt;
    return std::string(hash);
}

std::string withDefaultPasswordHash(std::string_view ini, std::string_view value) {
    const std::vector<Line> lines = splitLines(ini);
    std::string_view eol = "\n";
    for (const Line& l : lines)
        if (!l.end.empty()) {
            eol = l.end;
            break;
        }
    const std::string keyLine = std::string(kHashKey) + "=" + std::string(value);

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
    const SettingsLock lock(settingsFile);
    storeLocked(settingsFile, hash);
}

DefaultPassword loadDefaultPassword(const std::filesystem::path& settingsFile) {
    const auto unreadable = [&](const std::string& why) {
        return DefaultPassword{{}, "默认解锁密码的设置无法读取：" + why, false};
    };
    Secret content;
    try {
        std::optional<std::string> read = readWhole(settingsFile);
        if (!read) {
            if (nothingStandsAt(settingsFile)) return shipped();
            return unreadable(settingsFile.string() + " 所在的位置是一个指向不存在位置的链接，或者它的文件夹无法访问。");
        }
        content.text().swap(*read);
    } catch (const std::exception& e) {
        return unreadable(e.what());
    }
    if (!parseUnlockSetting(content.view(), kClearTextKey)) return fromStoredHash(content.view(), settingsFile);

    // A clear-text key is replaced by its hash under the file's lock, read again there: a
    // default set meanwhile by --set-default-password stands, and the old password is not
    // written over it.
    std::optional<SettingsLock> lock;
    std::string notMigrated;
    try {
        lock.emplace(settingsFile);
    } catch (const std::exception& e) {
        // No lock to be had (a folder that takes no file): nor could the file be replaced.
        notMigrated = e.what();
    }
    if (lock) {
        try {
            std::optional<std::string> now = readWhole(settingsFile);
            if (!now) return unreadable(settingsFile.string() + " 在读取时被删除。");
            content.text().swap(*now);
            wipe(*now);
        } catch (const std::exception& e) {
            return unreadable(e.what());
        }
    }
    std::optional<std::string> clear = parseUnlockSetting(content.view(), kClearTextKey);
    if (!clear) return fromStoredHash(content.view(), settingsFile);
    const Secret password(std::move(*clear));
    // An empty default would unlock with an empty box.
    if (password.view().empty()) return damaged(settingsFile, "中的 defaultPassword 为空。");
    DefaultPassword d{hashPassword(password.view()), {}, false};
    if (lock) {
        try {
            storeLocked(settingsFile, d.hash);
        } catch (const std::exception& e) {
            notMigrated = e.what();
        }
    }
    if (!notMigrated.empty()) d.problem = "未能把明文默认解锁密码换成散列值：" + notMigrated;
    return d;
}

}  // namespace molva::screen_lock
