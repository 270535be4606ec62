#pragma once
// Pieces of a test run as other users of the machine, for files two users share: a child process
// takes another uid and gid (no supplementary groups) and runs the piece. Only the administrator
// may take another uid, so the tests that need it skip otherwise.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <string>

namespace molva::testing {

// Two users that own nothing on the machine: the one who plants, the one whose run is at stake.
inline constexpr uid_t kPlantingUser = 65532;
inline constexpr uid_t kVictimUser = 65533;

inline bool canActAsOtherUsers() { return ::geteuid() == 0; }

// Runs `piece` as `uid` in a child process and returns what it returned: by convention empty when
// all went as the piece expected, else what went otherwise. A piece that throws or dies says so.
inline std::string asUser(uid_t uid, const std::function<std::string()>& piece) {
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child < 0) return "no child process";
    if (child == 0) {
        ::close(fds[0]);
        std::string said;
        if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0) {
            said = "could not become user " + std::to_string(uid);
        } else {
            try {
                said = piece();
            } catch (const std::exception& e) {
                said = std::string("threw: ") + e.what();
            }
        }
        for (std::size_t at = 0; at < said.size();) {
            const ssize_t n = ::write(fds[1], said.data() + at, said.size() - at);
            if (n <= 0) break;
            at += static_cast<std::size_t>(n);
        }
        ::_exit(0);  // no test framework's end in the child
    }
    ::close(fds[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status)) said += "(the child ended by signal " + std::to_string(WTERMSIG(status)) + ")";
    return said;
}

// A folder every user may write in, as a shared result folder: 1777 with the sticky bit (only an
// entry's owner may remove it), else 0777. The folders above it must let others through.
inline std::filesystem::path sharedFolder(const std::filesystem::path& parent, const std::string& name, bool sticky) {
    ::chmod(parent.c_str(), 0755);
    const std::filesystem::path folder = parent / name;
    std::filesystem::create_directories(folder);
    ::chmod(folder.c_str(), sticky ? 01777 : 0777);
    return folder;
}

}  // namespace molva::testing
