// run_model DATAFILE OUTDIR, started with an argument list as a developer or a script starts it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mordavex/solver/run_data_error.h"
#include "tests/mordavex/analysis_run/core/run_fixtures.h"

namespace fs = std::filesystem;
using namespace molva::mordavex;
using namespace molva::mordavex::testing;

namespace {

struct Outcome {
    int exitCode = -1;
    std::string errors;  // what it wrote to stderr
};

Outcome runTool(const std::vector<std::string>& arguments) {
    const std::string program = MOLVA_RUN_MODEL;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    Outcome outcome;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) outcome.errors.append(buffer, n);
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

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

}  // namespace
