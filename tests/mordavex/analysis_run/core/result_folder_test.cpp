// One run per result folder across callers, and runs that cannot write: the second of two runs
// into one folder is refused and writes nothing while the first's files come out as they do
// alone; a run whose files cannot be written names the file and the reason, not the data file.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "mordavex/analysis_run/core/result_folder.h"
#include "mordavex/analysis_run/core/result_sink.h"
#include "platform/text/file_size_limit.h"
#include "tests/mordavex/analysis_run/core/run_fixtures.h"
#include "tests/support/other_user.h"
#include "tests/support/pipe_text.h"

namespace fs = std::filesystem;
using namespace molva::mordavex;
using namespace molva::mordavex::testing;

namespace {

// The files of a run, the lock file left aside.
std::map<std::string, std::string> runFiles(const fs::path& folder) {
    auto files = filesIn(folder);
    files.erase(".TResult.lock");
    return files;
}

// The files a model's run leaves alone in a folder of its own.
std::map<std::string, std::string> aloneRun(const TempFolder& work, const std::string& name, const fs::path& data) {
    const fs::path out = work.path() / name;
    fs::create_directories(out);
    run::RunStagedAnalysis({data, out});
    return runFiles(out);
}

// Holds its run at the start of the first stage until released: the run holds the folder then.
class HeldObserver final : public run::RunObserver {
public:
    void stageStarted(int stage) override {
        if (stage != 1) return;
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(30), [&] { return released_; });
    }
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
};

// What a run into the folder came to: nothing when it ran to its end, else the window's text.
struct Outcome {
    std::mutex mutex;
    std::condition_variable ended;
    std::optional<std::string> failure;
    bool done = false;
};

void runInto(const fs::path& data, const fs::path& out, HeldObserver& observer, Outcome& outcome) {
    run::TypeLogState log;
    std::optional<std::string> failure;
    try {
        run::RunInResultFolder({data, out}, log, observer);
    } catch (const RunDataError& e) {
        failure = run::runFailureText(e);
    }
    std::lock_guard lock(outcome.mutex);
    outcome.failure = failure;
    outcome.done = true;
    outcome.ended.notify_all();
}

TEST(ResultFolder, TheSecondOfTwoRunsIntoOneFolderIsRefusedAndTheFirstsFilesAreWhole) {
    TempFolder work;
    const fs::path dataA = work.path() / "a.doc";
    const fs::path dataB = work.path() / "b.doc";
    cableStayedModel().write(dataA);
    exampleModel().write(dataB);
    const auto aloneA = aloneRun(work, "aloneA", dataA);
    const auto aloneB = aloneRun(work, "aloneB", dataB);

    for (const int delayMs : {0, 10, 50, 100}) {
        SCOPED_TRACE("second run " + std::to_string(delayMs) + " ms after the first");
        const fs::path out = work.path() / ("bin" + std::to_string(delayMs));
        fs::create_directories(out);
        HeldObserver holdA, holdB;
        Outcome a, b;
        std::thread first(runInto, dataA, out, std::ref(holdA), std::ref(a));
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        std::thread second(runInto, dataB, out, std::ref(holdB), std::ref(b));
        // Both are held at their first stage, should they both run; the refused one ends at once.
        const auto oneEnded = [](Outcome& o) {
            std::unique_lock lock(o.mutex);
            return o.ended.wait_for(lock, std::chrono::milliseconds(20), [&] { return o.done; });
        };
        for (int i = 0; i < 1000 && !oneEnded(a) && !oneEnded(b); ++i) {
        }
        holdA.release();
        holdB.release();
        first.join();
        second.join();

        ASSERT_NE(a.failure.has_value(), b.failure.has_value()) << "exactly one run is refused";
        const std::string refusal = *(a.failure ? a.failure : b.failure);
        EXPECT_EQ(refusal, molva::text::resultFolderBusyText(out));
        // The winner's files, byte for byte those of its run alone; the refused one wrote nothing.
        EXPECT_TRUE(runFiles(out) == (a.failure ? aloneB : aloneA));
        EXPECT_FALSE(molva::text::resultFolderBusy(out, run::kResultSet));
    }
}

// Runs `body` in a child process and gives back what it returned, or nothing where no child can
// be had. A child that does not end by itself, a crash say, fails the test with `ended`.
std::optional<std::string> inChild(const std::function<std::string()>& body, const std::string& ended) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        close(pipeFds[0]);
        const std::string text = body();
        if (write(pipeFds[1], text.data(), text.size()) < 0) _exit(2);
        _exit(0);  // no test framework's end in the child
    }
    close(pipeFds[1]);
    std::string text = molva::testing::readPipeToEnd(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ended;
    return text;
}

// Runs the model into the folder in a child process under a file-size limit and gives back what
// the run window would say ("" for a run that completed).
std::string runUnderFileSizeLimit(const fs::path& data, const fs::path& out, rlim_t limit) {
    const auto text = inChild([&] {
        molva::text::treatFileSizeLimitAsWriteError();
        rlimit r{};
        getrlimit(RLIMIT_FSIZE, &r);
        r.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &r);
        std::string said;
        try {
            run::RunInResultFolder({data, out});
        } catch (const RunDataError& e) {
            said = run::runFailureText(e);
        }
        return said;
    }, "the run ended by a signal");
    return text.value_or("no child process");
}

// The file a failure text names, from "无法写入文件 <file>：" or "文件 <file> 未能保存：".
fs::path namedFile(const std::string& text) {
    for (const std::string lead : {"无法写入文件 ", "文件 "}) {
        const std::size_t at = text.find(lead);
        if (at == std::string::npos) continue;
        const std::size_t from = at + lead.size();
        const std::size_t end = text.find(lead == "文件 " ? " 未能保存：" : "：", from);
        if (end != std::string::npos) return text.substr(from, end - from);
    }
    return {};
}

TEST(ResultFolder, ARunThatCannotWriteNamesTheFileAndTheReason) {
    TempFolder work;
    const fs::path data = work.path() / "long.doc";
    longRunModel(200, 40).write(data);
    // Limits met by the head of the files, within the stage loop and in the envelope phase.
    for (const rlim_t limit : {rlim_t{0}, rlim_t{5000}, rlim_t{300000}, rlim_t{1500000}}) {
        SCOPED_TRACE("file size limit " + std::to_string(limit));
        const fs::path out = work.path() / ("bin" + std::to_string(limit));
        fs::create_directories(out);
        const std::string text = runUnderFileSizeLimit(data, out, limit);
        ASSERT_EQ(text.rfind("运算未能完成。\r\n", 0), 0u) << text;
        EXPECT_EQ(text.find(RunDataError::runMessage()), std::string::npos) << "no data-file lead: " << text;
        EXPECT_NE(text.find("文件大小超过限制。"), std::string::npos) << text;
        const fs::path file = namedFile(text);
        EXPECT_EQ(file.parent_path(), out) << text;
        // A result file written in place stops at the limit; a copy through a temporary file is
        // not there at all.
        if (fs::exists(file)) {
            EXPECT_EQ(fs::file_size(file), limit) << text;
        }
        for (const auto& [name, bytes] : filesIn(out)) EXPECT_EQ(name.find(".part"), std::string::npos) << name;
    }
}

// Runs `body` in a child process that sees a small real file system at `path` (a tmpfs of `size`)
// in a mount namespace of its own, so that the mount needs no root (the child maps the user to
// root of a user namespace) and is gone with the child. Gives back what `body` returned, or
// nothing where the system lets no namespace be made (the reason in `why`).
std::optional<std::string> onSmallDisk(const fs::path& path, const std::string& size,
                                       const std::function<std::string()>& body, std::string& why) {
    fs::create_directories(path);
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    const auto text = inChild([&]() -> std::string {
        auto writeFile = [](const char* file, const std::string& text) {
            std::ofstream out(file);
            out << text;
            return static_cast<bool>(out.flush());
        };
        const bool own = uid != 0;
        if (unshare(own ? CLONE_NEWUSER | CLONE_NEWNS : CLONE_NEWNS) != 0)
            return std::string("\1no namespace: ") + std::strerror(errno);
        if (own && !(writeFile("/proc/self/setgroups", "deny") &&
                     writeFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
                     writeFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")))
            return "\1no user mapping";
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", path.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0)
            return std::string("\1no tmpfs: ") + std::strerror(errno);
        return body();
    }, "the run on the small disk ended by a signal");
    if (!text) return std::nullopt;
    if (!text->empty() && (*text)[0] == '\1') {
        why = text->substr(1);
        return std::nullopt;
    }
    return text;
}

// What the run window says of a run into the folder ("" for a run that completed).
std::string runFailure(const fs::path& data, const fs::path& out, int runs = 1) {
    try {
        for (int run = 0; run < runs; ++run) run::RunInResultFolder({data, out});
    } catch (const RunDataError& e) {
        return run::runFailureText(e);
    }
    return "";
}

// A folder on a small real file system that fills during the run.
TEST(ResultFolder, AFullDiskIsSaidAsSuch) {
    TempFolder work;
    const fs::path data = work.path() / "long.doc";
    longRunModel(200, 40).write(data);
    // The same run with room enough: what each file holds of the stages the count names.
    const fs::path whole = work.path() / "whole";
    fs::create_directories(whole);
    run::RunInResultFolder({data, whole});
    const fs::path out = work.path() / "small";
    std::string why;
    // The files are read in the child: the small disk is gone with it.
    const auto outcome = onSmallDisk(out, "256k", [&] {
        std::string text = runFailure(data, out);
        // A write that failed is no stop of the data: the count names no stage a file lacks.
        // Each file begins as the whole run's does and holds it up to the next stage's opening
        // line (the disk may fill before any file has it) or up to its end.
        const int named = fs::exists(out / "TResultist.txt") ? std::stoi(readBytes(out / "TResultist.txt")) : 0;
        for (const char* name : {"TResultm.txt", "TResults.txt", "TResultt.txt", "TResultf.txt"}) {
            const std::string held = fs::exists(out / name) ? readBytes(out / name) : std::string();
            const std::string full = readBytes(whole / name);
            std::size_t needed = full.size();
            for (std::size_t line = 0; line < full.size(); line = full.find("\r\n", line) + 2) {
                if (full.compare(line, 5, "STEP=") == 0 && std::atoi(full.c_str() + line + 5) == named + 1) {
                    needed = line;
                    break;
                }
                if (full.find("\r\n", line) == std::string::npos) break;
            }
            if (full.compare(0, held.size(), held) != 0)
                text += std::string("\2") + name + " differs from the whole run's";
            else if (held.size() < needed)
                text += std::string("\2") + name + " holds " + std::to_string(held.size()) + " bytes; stage " +
                        std::to_string(named) + " ends at " + std::to_string(needed);
        }
        return text;
    }, why);
    if (!outcome) GTEST_SKIP() << why;
    const std::string text = outcome->substr(0, outcome->find('\2'));
    const fs::path file = namedFile(text);
    EXPECT_EQ(text.rfind("运算未能完成。\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("磁盘空间不足。"), std::string::npos) << text;
    EXPECT_EQ(file.parent_path(), out) << text;
    EXPECT_EQ(outcome->find('\2'), std::string::npos) << outcome->substr(text.size());
}

// A disk with room for one run's files and not for two: a run into the folder of an earlier run
// finds the room the earlier files held, though they are freed beside it.
TEST(ResultFolder, ARunAgainFindsTheRoomOfTheEarlierFiles) {
    TempFolder work;
    const fs::path data = work.path() / "long.doc";
    longRunModel(200, 40).write(data);
    const fs::path alone = work.path() / "alone";
    fs::create_directories(alone);
    run::RunInResultFolder({data, alone});
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(alone)) bytes += entry.file_size();
    const fs::path out = work.path() / "small";
    std::string why;
    const auto outcome = onSmallDisk(out, std::to_string((bytes + bytes / 2) / 1024 + 64) + "k", [&] {
        const std::string failure = runFailure(data, out, 3);
        if (!failure.empty()) return failure;
        return std::string(filesIn(out) == filesIn(alone) ? "" : "the files differ from a run alone");
    }, why);
    if (!outcome) GTEST_SKIP() << why;
    EXPECT_EQ(*outcome, "");
}

// The same at the level of one file: a write that finds the disk full while an earlier file still
// holds the room closes it and goes on; one that finds it full after that fails as before.
TEST(ResultFolder, AWriteThatFindsTheDiskFullWaitsForTheEarlierFiles) {
    TempFolder work;
    const fs::path out = work.path() / "small";
    std::string why;
    const auto outcome = onSmallDisk(out, "1024k", [&] {
        const fs::path file = out / "TResult.doc";
        const std::string earlierBytes(900 * 1024, 'x'), newBytes(600 * 1024, 'y'), tooMany(500 * 1024, 'z');
        std::ofstream(file, std::ios::binary) << earlierBytes;
        std::string failure;
        {
            run::EarlierFiles earlier;
            run::ResultFile result(file, &earlier);  // the earlier file unlinked and kept open, not closed aside
            const std::string_view first[] = {newBytes};
            try {
                result.write(first);
            } catch (const molva::text::FileError& e) {
                return std::string("the first write failed: ") + e.what();
            }
            try {
                const std::string_view second[] = {tooMany};
                result.write(second);
            } catch (const molva::text::FileError& e) {
                failure = e.what();
            }
        }
        if (readBytes(file).substr(0, newBytes.size()) != newBytes) return std::string("the first bytes are lost");
        return failure;
    }, why);
    if (!outcome) GTEST_SKIP() << why;
    EXPECT_NE(outcome->find("磁盘空间不足"), std::string::npos) << *outcome;
}

// The text of a run's failure; empty when it ran to its end.
std::string failureOf(const fs::path& data, const fs::path& out, run::RunObserver* observer = nullptr) {
    try {
        run::TypeLogState log;
        run::RunObserver quiet;
        run::RunInResultFolder({data, out}, log, observer ? *observer : quiet);
    } catch (const RunDataError& e) {
        return run::runFailureText(e);
    }
    return {};
}

// A run that will be refused says so before it removes or empties anything: every file of the
// earlier run stays byte for byte (a user who made the results read-only to keep them).
TEST(ResultFolder, ARunThatWillBeRefusedLeavesEveryEarlierFileAsItWas) {
    TempFolder work;
    const fs::path data = work.path() / "model.doc";
    cableStayedModel().write(data);
    const struct {
        const char* file;
        std::function<void(const fs::path&)> protect;
        const char* reason;
    } cases[] = {
        {"TResult.doc", [](const fs::path& f) { fs::permissions(f, fs::perms(0444)); }, "文件是只读的。"},
        {"TResultm.txt", [](const fs::path& f) { fs::permissions(f, fs::perms(0444)); }, "文件是只读的。"},
        {"TResultf.txt", [](const fs::path& f) { fs::permissions(f, fs::perms(0400)); }, "文件是只读的。"},
        {"TResultc.txt", [](const fs::path& f) { fs::permissions(f, fs::perms(0444)); }, "文件是只读的。"},
        {"TResultist.txt", [](const fs::path& f) { fs::permissions(f, fs::perms(0444)); }, "文件是只读的。"},
        {"TResultist.txt",
         [](const fs::path& f) {
             fs::remove(f);
             fs::create_directories(f / "kept");
         },
         "这个名称是一个文件夹。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path out = work.path() / "bin";
        fs::remove_all(out);
        fs::create_directories(out);
        run::RunInResultFolder({data, out});
        c.protect(out / c.file);
        const auto before = runFiles(out);
        EXPECT_EQ(failureOf(data, out), "无法写入文件 " + (out / c.file).string() + "：" + c.reason);
        EXPECT_TRUE(runFiles(out) == before) << "an earlier file changed";
        EXPECT_TRUE(fs::exists(out / c.file));
    }
}

// Results removed while the run writes them: a failure that says so, never a success.
TEST(ResultFolder, ResultsRemovedWhileTheRunWritesAreNoSuccess) {
    TempFolder work;
    const fs::path data = work.path() / "model.doc";
    cableStayedModel().write(data);
    const fs::path out = work.path() / "bin";
    class Remover final : public run::RunObserver {
    public:
        explicit Remover(std::function<void()> remove, bool inEnvelopePhase)
            : remove_(std::move(remove)), envelope_(inEnvelopePhase) {}
        void stageStarted(int stage) override {
            if (!envelope_ && stage == 2) remove_();
        }
        void envelopePhaseStarted() override {
            if (envelope_) remove_();
        }

    private:
        std::function<void()> remove_;
        bool envelope_;
    };
    const struct {
        const char* what;
        std::function<void()> remove;
        bool inEnvelopePhase;
    } cases[] = {
        // Removed again until gone: the count's saver may rename its temporary file inside it
        // meanwhile, which a single pass over the folder meets as a file that vanished.
        {"the folder removed in the envelope phase",
         [&] {
             std::error_code ec;
             while (fs::exists(out)) fs::remove_all(out, ec);
         },
         true},
        {"the folder moved in the envelope phase", [&] { fs::rename(out, work.path() / "moved"); }, true},
        {"a file removed in stage 2", [&] { fs::remove(out / "TResults.txt"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(out);
        fs::remove_all(work.path() / "moved");
        fs::create_directories(out);
        Remover remover(c.remove, c.inEnvelopePhase);
        const std::string text = failureOf(data, out, &remover);
        EXPECT_EQ(text.rfind("运算未能完成。\r\n结果文件 " + out.string() + "/", 0), 0u) << text;
        EXPECT_NE(text.find("在运算过程中被删除或移走，运算结果没有保存下来。"), std::string::npos) << text;
    }
}

// Two users and a shared result folder with a link planted at each result file's place: the
// victim's run never writes through one. With the sticky bit (1777) the links cannot be removed
// and the run is refused before it changes anything; without it (0777) they are replaced by the
// run's own files, as a run into a fresh folder writes them.
TEST(ResultFolder, LinksAnotherUserPlantedAreNeverWrittenThrough) {
    if (!molva::testing::canActAsOtherUsers()) GTEST_SKIP() << "taking another user's uid needs the administrator";
    TempFolder work;
    const fs::path data = work.path() / "model.doc";
    cableStayedModel().write(data);
    const auto alone = aloneRun(work, "alone", data);
    const fs::path victim = work.path() / "victim";
    fs::create_directories(victim);
    const char* const names[] = {"TResult.doc",  "TResultm.txt", "TResults.txt",  "TResultt.txt",
                                 "TResultf.txt", "TResultc.txt", "TResultist.txt"};
    for (const char* name : names) std::ofstream(victim / (std::string(name) + ".secret"), std::ios::binary) << "secret";
    for (const auto& entry : fs::recursive_directory_iterator(work.path()))
        ::chown(entry.path().c_str(), molva::testing::kVictimUser, molva::testing::kVictimUser);
    ::chmod(data.c_str(), 0644);

    for (const bool sticky : {true, false}) {
        SCOPED_TRACE(sticky ? "1777" : "0777");
        const fs::path shared = molva::testing::sharedFolder(work.path(), sticky ? "sticky" : "open", sticky);
        EXPECT_EQ(molva::testing::asUser(molva::testing::kPlantingUser, [&] {
                      for (const char* name : names)
                          fs::create_symlink(victim / (std::string(name) + ".secret"), shared / name);
                      return std::string();
                  }),
                  "");
        const std::string said = molva::testing::asUser(molva::testing::kVictimUser, [&] {
            return failureOf(data, shared);
        });
        for (const char* name : names)
            EXPECT_EQ(readBytes(victim / (std::string(name) + ".secret")), "secret") << name;
        if (sticky) {
            EXPECT_EQ(said, "无法写入文件 " + (shared / "TResult.doc").string() +
                                "：这个名称是一个不能删除的符号链接（例如其他用户所建），程序不会通过链接写入。");
            for (const char* name : names) EXPECT_TRUE(fs::is_symlink(shared / name)) << name;
        } else {
            EXPECT_EQ(said, "");
            EXPECT_TRUE(runFiles(shared) == alone);
        }
    }
}

TEST(ResultFolder, TheWindowsTextsOfTheKindsOfFailure) {
    EXPECT_EQ(run::runFailureText(RunDataError("单元表第1条记录：截面号0不在1..1")),
              std::string(RunDataError::runMessage()) + "\r\n单元表第1条记录：截面号0不在1..1");
    EXPECT_EQ(run::runFailureText(RunDataError("内存不足。", RunDataError::Kind::Resources)), "运算未能完成。\r\n内存不足。");
    EXPECT_EQ(run::runFailureText(RunDataError("另一运算……", RunDataError::Kind::Refused)), "另一运算……");
}

}  // namespace
