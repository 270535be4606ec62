#pragma once
// Stops a child process at a moment it holds a result set's lock, so that a test can start a
// second calculation into the folder while the first is certainly still writing, with no race
// against the first one's end and without a run so long that it fills a small disk.
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string_view>
#include <thread>

#include "platform/text/result_folder_lock.h"

namespace molva::testing {

// True once the child `pid` is stopped (SIGSTOP) holding the lock of `set` in `folder`; false
// when it ended or the limit passed first. The child is left for the caller to wait for; SIGCONT
// lets it go on.
inline bool stopWhileWriting(pid_t pid, const std::filesystem::path& folder, std::string_view set,
                             std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (molva::text::resultFolderBusy(folder, set)) {
            if (kill(pid, SIGSTOP) != 0) return false;
            siginfo_t info{};
            // WNOWAIT: an ended child stays for the caller's own wait.
            if (waitid(P_PID, static_cast<id_t>(pid), &info, WSTOPPED | WEXITED | WNOWAIT) != 0) return false;
            if (info.si_code != CLD_STOPPED) return false;
            if (molva::text::resultFolderBusy(folder, set)) return true;
            kill(pid, SIGCONT);  // it let go between the two looks: it is ending
        }
        siginfo_t ended{};
        if (waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) != 0 || ended.si_pid != 0)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

}  // namespace molva::testing
