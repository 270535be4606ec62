// The stage count file TResultist.txt never names a stage whose lines are not complete in every
// result file: checked while a run goes on, when a result file fills up at many points of a run,
// and when the count itself cannot be saved.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <string>

#include "mordavex/analysis_run/core/result_sink.h"
#include "mordavex/analysis_run/core/staged_run.h"
#include "platform/text/save_file.h"
#include "run_fixtures.h"

namespace {

namespace fs = std::filesystem;
using namespace molva::mordavex;
using namespace molva::mordavex::testing;

constexpr std::array<const char*, 5> kFiles = {"TResult.doc", "TResultm.txt", "TResults.txt", "TResultt.txt",
                                               "TResultf.txt"};
constexpr int kStages = 8;

// The cable-stayed deck with five more stages of nodal loads.
ModelBuilder eightStages() {
    ModelBuilder b = cableStayedModel();
    for (int s = 4; s <= kStages; ++s) b.stage().nodal(2, 5.0 * s, 40, 0);
    return b;
}

// The offset of the line "STEP=" of a stage (after blanks in the report).
std::size_t stageLine(const std::string& bytes, int stage) {
    const std::string number = " " + std::to_string(stage) + " \r\n";
    for (std::size_t at = bytes.find("STEP="); at != std::string::npos; at = bytes.find("STEP=", at + 1)) {
        const std::size_t end = bytes.find("\r\n", at);
        if (bytes.compare(end + 2 - number.size(), number.size(), number) == 0) return bytes.rfind("\r\n", at) + 2;
    }
    return std::string::npos;
}

// Where each stage ends in each file of a complete run: the offset of the line that opens the
// next stage (for the report its banner of stars), or of "END" after the last.
// GCC 12 takes a std::string built or inserted into here, inlined, for an overlapping copy (a
// known false positive of -Wrestrict at -O3): silenced for this function alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
struct StageEnds {
    std::array<std::array<std::size_t, kStages + 1>, kFiles.size()> at{};

    explicit StageEnds(const fs::path& folder) {
        for (std::size_t f = 0; f < kFiles.size(); ++f) {
            const std::string bytes = readBytes(folder / kFiles[f]);
            for (int s = 1; s <= kStages; ++s) {
                std::size_t end;
                if (s == kStages) {
                    end = bytes.find("\r\nEND\r\n") + 2;
                } else {
                    end = stageLine(bytes, s + 1);
                    EXPECT_NE(end, std::string::npos) << kFiles[f] << " stage " << s + 1;
                    if (f == 0) end = bytes.rfind("\r\n", end - 3) + 2;  // the stars above it
                }
                at[f][static_cast<std::size_t>(s)] = end;
            }
        }
    }
    // The last stage every file of `folder` holds whole (0 for none).
    int completeIn(const fs::path& folder) const {
        int complete = kStages;
        for (std::size_t f = 0; f < kFiles.size(); ++f) {
            const auto size = static_cast<std::size_t>(fs::file_size(folder / kFiles[f]));
            int s = 0;
            while (s < kStages && at[f][static_cast<std::size_t>(s + 1)] <= size) ++s;
            complete = std::min(complete, s);
        }
        return complete;
    }
};
#pragma GCC diagnostic pop

// The stage the count file names; 0 without one.
int namedStage(const fs::path& folder) {
    if (!fs::exists(folder / "TResultist.txt")) return 0;
    return std::stoi(readBytes(folder / "TResultist.txt"));
}

class StageCountTest : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = temp_.path() / "model.doc";
        eightStages().write(data_);
        fs::create_directories(reference());
        run::RunStagedAnalysis({data_, reference()});
        fs::create_directories(out());
    }
    void TearDown() override {
        run::testing::clearResultFileLimit();
        molva::text::testing::clearSaveFaults();
    }
    fs::path reference() const { return temp_.path() / "reference"; }
    fs::path out() const { return temp_.path() / "out"; }

    TempFolder temp_;
    fs::path data_;
};

// Reads the count and the files each time a stage begins.
class Watcher final : public run::RunObserver {
public:
    Watcher(const fs::path& folder, const StageEnds& ends) : folder_(folder), ends_(ends) {}
    void stageStarted(int stage) override {
        const int named = namedStage(folder_);
        EXPECT_LT(named, stage);
        EXPECT_LE(named, ends_.completeIn(folder_)) << "stage " << stage;
    }

private:
    fs::path folder_;
    const StageEnds& ends_;
};

TEST_F(StageCountTest, WhileARunGoesOnTheCountNamesOnlyCompleteStages) {
    const StageEnds ends(reference());
    // A count left by an earlier run names stages this run's emptied files do not hold.
    molva::text::saveFileCp936(out() / "TResultist.txt", " 30 \r\n");
    run::TypeLogState log;
    Watcher watcher(out(), ends);
    run::RunStagedAnalysis({data_, out()}, log, watcher);
    EXPECT_EQ(readBytes(out() / "TResultist.txt"), " 8 \r\n");
}

TEST_F(StageCountTest, AFullDiskAtAnyPointLeavesACountOfTheStagesEveryFileHolds) {
    const StageEnds ends(reference());
    for (std::size_t f = 0; f < kFiles.size(); ++f) {
        // The disk fills at nine points of the stage loop's part of the file, the ends of
        // stages 2 and 5 among them.
        const std::size_t loop = ends.at[f][kStages];
        std::vector<std::size_t> limits = {0, ends.at[f][2], ends.at[f][2] - 1, ends.at[f][5] + 1};
        for (std::size_t sixth = 1; sixth <= 5; ++sixth) limits.push_back(loop * sixth / 6);
        for (std::size_t limit : limits) {
            SCOPED_TRACE(std::string(kFiles[f]) + " full at byte " + std::to_string(limit));
            fs::remove_all(out());
            fs::create_directories(out());
            run::testing::limitResultFile(kFiles[f], static_cast<long long>(limit), ENOSPC);
            try {
                run::RunStagedAnalysis({data_, out()});
                ADD_FAILURE() << "the run did not fail";
            } catch (const RunDataError& e) {
                // The file and the reason, in the user's words.
                EXPECT_NE(e.where().find("无法写入文件 " + (out() / kFiles[f]).string() + "：磁盘空间不足。"), std::string::npos)
                    << e.where();
            }
            run::testing::clearResultFileLimit();

            EXPECT_EQ(fs::file_size(out() / kFiles[f]), limit);
            for (const char* name : kFiles) {
                const std::string produced = readBytes(out() / name);
                EXPECT_EQ(produced, readBytes(reference() / name).substr(0, produced.size())) << name;
            }
            // Every stage complete in all files is named, and none beyond.
            EXPECT_EQ(namedStage(out()), ends.completeIn(out()));
            EXPECT_FALSE(fs::exists(out() / "TResultc.txt"));
        }
    }
}

TEST_F(StageCountTest, ACountThatCannotBeSavedNamesNoStageTheFilesLack) {
    // A count of an earlier run that cannot be removed (here a folder in its place) stops the run
    // before it empties any file.
    for (const char* name : kFiles) fs::copy_file(reference() / name, out() / name);
    fs::create_directories(out() / "TResultist.txt" / "x");
    EXPECT_THROW(run::RunStagedAnalysis({data_, out()}), RunDataError);
    for (const char* name : kFiles) EXPECT_EQ(readBytes(out() / name), readBytes(reference() / name)) << name;
    fs::remove_all(out() / "TResultist.txt");

    // A save that fails ends the run (the last stage's count and the copy come after whatever
    // the run saved before, so there are two writes at least); whatever the count names, every
    // file holds it.
    const StageEnds ends(reference());
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE("save " + std::to_string(n) + " fails");
        molva::text::testing::failSaveWrite(n);
        EXPECT_THROW(run::RunStagedAnalysis({data_, out()}), RunDataError);
        molva::text::testing::clearSaveFaults();
        EXPECT_LE(namedStage(out()), ends.completeIn(out()));
    }
}

}  // namespace
