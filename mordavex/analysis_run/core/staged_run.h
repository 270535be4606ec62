#pragma once
// The staged analysis run behind "运行", without a window: reads a structure data file, solves
// its stages (at most 1000) and writes the calculation report, the result files, the stage
// load file and the stage count file into an output folder (the program folder for the run
// window), then the copy TResultc.txt and the envelope phase.
//
// The run window shows progress through RunObserver; a developer tool or a test passes a
// quiet one. Every failure comes out as one RunDataError (the run window's one message),
// after the files of the run have been closed as far as they were written.
#include <filesystem>
#include <string>
#include <string_view>

#include "mordavex/run_text/run_data_error.h"
#include "mordavex/solver/element_types.h"

namespace molva::mordavex::run {

// What the run tells its window while it works. Every call comes from the thread of the run.
class RunObserver {
public:
    virtual ~RunObserver() = default;
    // The stage's opening lines are written and it is about to be solved ("步骤 n 运算中").
    virtual void stageStarted(int /*stage*/) {}
    // The element type log changed (after the model was read, after a coordinate update).
    virtual void typeLogChanged(const ElementTypeLog& /*log*/) {}
    // The stage loop has ended; the envelope phase begins ("数据处理中,需要几秒钟").
    virtual void envelopePhaseStarted() {}
    // Pending window messages may be processed this many times.
    virtual void processMessages(int /*passes*/) {}
};

// The run window's element type log (Text4) and the line counter of the coordinate update:
// they belong to the window, which sets the counter to 0 when it loads, not per run.
struct TypeLogState {
    ElementTypeLog log;
    int correctionCount = 0;
};

struct RunRequest {
    std::filesystem::path dataFile;      // opened by its full path
    std::filesystem::path outputFolder;  // where every result file is written
};

// Seconds spent, for the benchmark. The whole run; on the run's thread: stiffness, solves and
// force recovery (solving), of which the factorisations (factorising); beside it, on the
// composer threads summed: the lines of the stage loop's files (composing); the system writes
// of those files (writing); after the stage loop, the rest of the copy TResultc.txt and the
// envelope summaries and blocks (envelope).
struct RunTimings {
    double total = 0;
    double solving = 0;
    double factorising = 0;
    double composing = 0;
    double writing = 0;
    double envelope = 0;
};

struct RunSummary {
    std::string projectName;
    int stages = 0;    // stages solved
    int releases = 0;  // supports freed by release passes, over all stages
    long long storeLength = 0;        // the profile of the user's numbering (BuildSkylineAddresses)
    long long solverStoreLength = 0;  // the profile the solver factorised (its own order when shorter)
    long long factorisations = 0;
    long long skippedFactorisations = 0;  // re-assemblies that gave the stiffness already factorised
    long long partialFactorisations = 0;  // of the factorisations, those that kept rows before the first changed
    RunTimings timings;
};

// The most stages a run solves; a data file with more ends after this one as if "END" followed.
inline constexpr int kStageLimit = 1000;

// Runs the whole analysis. Throws RunDataError (where() tells the place) for every failure:
// a data file that cannot be read or does not follow its layout, a model beyond the tables,
// a singular structure, a value that is not finite, a result file that cannot be written.
// A failure before the result files are opened changes no file; a later one leaves them as
// far as they were written, without "END" or "TEND", and closed, and no copy TResultc.txt
// (an earlier run's copy is removed before the files are emptied).
RunSummary RunStagedAnalysis(const RunRequest& request, TypeLogState& typeLog, RunObserver& observer);

// The same without progress.
RunSummary RunStagedAnalysis(const RunRequest& request);

// What the run window says for a failed run: for a data error the run's message, and on a
// second line the place when the error names one; for a run that could not write or had too
// little memory "运算未能完成。" and the file and the reason; for a refused run why.
std::string runFailureText(const RunDataError& error);

namespace testing {
// The copy TResultc.txt is made in steps of `bytes` from now on, so that a small run makes it in
// several; 0 goes back to the run's own step. For the tests.
void setDisplacementCopyStep(long long bytes);
}  // namespace testing

}  // namespace molva::mordavex::run
