// run_model DATAFILE OUTDIR, started with an argument list as a developer or a script starts it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>
#include <fstream>
#include <string>
#include <vector>

#include "mordavex/run_text/run_data_error.h"
#include "platform/text/result_folder_lock.h"
#include "tests/mordavex/analysis_run/core/run_fixtures.h"
#include "tests/support/pipe_text.h"
#include "tests/support/stop_while_writing.h"

namespace fs = std::filesystem;
using namespace molva::mordavex;
using namespace molva::mordavex::testing;

namespace {

struct Outcome {
    int exitCode = -1;
    std::string errors;  // what it wrote to stderr
};

// run_model started with its standard error on a pipe; finish() waits for it.
class Started {
public:
    // fileSizeLimit: as "ulimit -f" sets it, in bytes (0: none).
    explicit Started(const std::vector<std::string>& arguments, rlim_t fileSizeLimit = 0) {
        const std::string program = MOLVA_RUN_MODEL;
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(pipeFds[1], 2);
            close(pipeFds[0]);
            close(pipeFds[1]);
            if (fileSizeLimit > 0) {
                signal(SIGXFSZ, SIG_DFL);  // as a shell starts it: the tool must ignore it itself
                rlimit limit{};
                getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = fileSizeLimit;
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        close(pipeFds[1]);
        errors_ = pipeFds[0];
    }
    pid_t pid() const { return pid_; }
    Outcome finish() {
        Outcome outcome;
        outcome.errors = molva::testing::readPipeToEnd(errors_);
        int status = 0;
        waitpid(pid_, &status, 0);
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return outcome;
    }

private:
    pid_t pid_ = -1;
    int errors_ = -1;
};

Outcome runTool(const std::vector<std::string>& arguments) { return Started(arguments).finish(); }

const char* const kRunFiles[] = {"TResult.doc",  "TResultm.txt", "TResults.txt",  "TResultt.txt",
                                 "TResultf.txt", "TResultc.txt", "TResultist.txt"};

TEST(RunModelTool, WritesTheRunsFilesIntoTheFolder) {
    TempFolder folder;
    const fs::path data = folder.path() / "示例 数据.doc";  // a blank in the name is no matter
    exampleModel().write(data);
    const Outcome outcome = runTool({data.string(), folder.path().string()});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
    for (const char* name : kRunFiles)
        EXPECT_EQ(readBytes(folder.path() / name), readBytes(fs::path(MOLVA_CORE_TEST_DATA_DIR) / "example" / name))
            << name;
}

TEST(RunModelTool, FailsWithTheRunsMessage) {
    TempFolder folder;
    const std::string message(RunDataError::runMessage());

    const Outcome missing = runTool({(folder.path() / "nothing.doc").string(), folder.path().string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.errors, message + "\n");
    EXPECT_TRUE(fs::is_empty(folder.path()));

    ModelBuilder model = exampleModel();
    model.write(folder.path() / "noend.doc", false);
    const Outcome noEnd = runTool({(folder.path() / "noend.doc").string(), folder.path().string()});
    EXPECT_EQ(noEnd.exitCode, 1);
    EXPECT_EQ(noEnd.errors.rfind(message + "\n", 0), 0u) << noEnd.errors;

    EXPECT_EQ(runTool({"only-one-argument"}).exitCode, 2);
}

// Under a file-size limit the run fails with the file and the reason, not the data file's lead.
TEST(RunModelTool, AFileSizeLimitIsAFailedWriteWithItsReason) {
    TempFolder folder;
    const fs::path data = folder.path() / "long.doc";
    longRunModel(200, 40).write(data);
    const Outcome outcome = Started({data.string(), folder.path().string()}, 64 * 1024).finish();
    EXPECT_EQ(outcome.exitCode, 1);
    // Which result file meets the limit first is the writer's affair; the message names it.
    const std::string lead = "运算未能完成。\n无法写入文件 " + folder.path().string() + "/TResult";
    const std::string reason = "：文件大小超过限制。\n";
    EXPECT_EQ(outcome.errors.rfind(lead, 0), 0u) << outcome.errors;
    ASSERT_GE(outcome.errors.size(), reason.size());
    EXPECT_EQ(outcome.errors.substr(outcome.errors.size() - reason.size()), reason) << outcome.errors;
}

// Two run_model into one folder: started together, the second 10 ms after the first, and the
// second while the first is held in the middle of its writing. The run that holds the folder
// completes as it does alone, the other is refused with its message and a non-zero exit, having
// written nothing. A run (300 stages) takes several times the 10 ms; each folder is removed once
// checked, so the test never needs more disk than one run's files.
TEST(RunModelTool, TwoRunsIntoOneFolderAtOnceNeverMixTheirFiles) {
    TempFolder work;
    const fs::path dataA = work.path() / "a.doc";
    const fs::path dataB = work.path() / "b.doc";
    longRunModel(300, 300, "运算甲").write(dataA);
    longRunModel(300, 300, "运算乙").write(dataB);
    std::map<std::string, std::map<std::string, std::string>> alone;
    for (const auto& [name, data] : {std::pair{"a", dataA}, std::pair{"b", dataB}}) {
        const fs::path out = work.path() / (std::string("alone-") + name);
        fs::create_directories(out);
        ASSERT_EQ(runTool({data.string(), out.string()}).exitCode, 0);
        alone[name] = filesIn(out);
        fs::remove_all(out);
    }
    enum class Second { Together, TenMsLater, WhileTheFirstWrites };
    for (const auto& [when, told] : {std::pair{Second::Together, "started together"},
                                     std::pair{Second::TenMsLater, "second 10 ms after the first"},
                                     std::pair{Second::WhileTheFirstWrites, "second while the first writes"}}) {
        SCOPED_TRACE(told);
        const fs::path out = work.path() / "both";
        fs::create_directories(out);
        Started first({dataA.string(), out.string()});
        if (when == Second::TenMsLater) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (when == Second::WhileTheFirstWrites) {
            ASSERT_TRUE(molva::testing::stopWhileWriting(first.pid(), out, "TResult")) << "the first run never wrote";
        }
        Started second({dataB.string(), out.string()});
        const Outcome b = second.finish();
        if (when == Second::WhileTheFirstWrites) kill(first.pid(), SIGCONT);
        const Outcome a = first.finish();
        ASSERT_EQ((a.exitCode == 0) + (b.exitCode == 0), 1) << a.errors << b.errors;
        if (when == Second::WhileTheFirstWrites) {
            EXPECT_EQ(a.exitCode, 0) << a.errors;
        }
        const Outcome& refused = a.exitCode == 0 ? b : a;
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.errors, molva::text::resultFolderBusyText(out) + "\n");
        EXPECT_TRUE(filesIn(out) == alone[a.exitCode == 0 ? "a" : "b"]) << "the files of one run, whole";
        fs::remove_all(out);
    }
}

}  // namespace
