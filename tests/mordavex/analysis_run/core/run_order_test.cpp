// The run at its limits: a failing stage leaves the files as a run on one thread left them
// (golden files), the samples' files stay byte for byte, a factorisation is not repeated for
// an unchanged stiffness, and a badly numbered model is solved in an order of the solver's own
// with the printed results of the well numbered one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "mordavex/analysis_run/core/staged_run.h"
#include "tests/mordavex/analysis_run/core/run_fixtures.h"

namespace fs = std::filesystem;
using namespace molva::mordavex;
using namespace molva::mordavex::testing;

namespace {

const char* const kStageLoopFiles[] = {"TResult.doc", "TResultm.txt", "TResults.txt", "TResultt.txt", "TResultf.txt",
                                       "TResultist.txt"};

class RunOrderTest : public ::testing::Test {
protected:
    RunOrderTest() { fs::create_directories(out()); }
    fs::path out() const { return folder.path() / "bin"; }
    fs::path file(const char* name) const { return out() / name; }
    run::RunSummary runModel(const ModelBuilder& model) {
        model.write(folder.path() / "model.doc");
        return run::RunStagedAnalysis({folder.path() / "model.doc", out()});
    }
    TempFolder folder;
};

// ---------------------------------------------------------------- failing stages
// The stage count file names the stage the run had begun when its data stopped it.

// Stage 4 of the cable-stayed fixture names an element the model does not have, in its
// temperature group: the stage's loads, tables and echoes up to there are written.
ModelBuilder badRecordInStage4() {
    ModelBuilder b = cableStayedModel();
    b.stage().nodal(2, 10, 50, 0).temperature(99, 10, 5);
    return b;
}

// The two-span beam loses its only horizontal support in stage 3: a mechanism at the stage's
// factorisation, after its active element list.
ModelBuilder mechanismInStage3() {
    ModelBuilder b = twoSpanBeam();
    b.support(1, 1, 0, 1, 3).support(1, 2).support(3, 2).support(2, 2, 2);
    b.stage().nodal(2, 0, 100, 0).stage().nodal(2, 20, 50, 0).stage().nodal(2, 0, 10, 0);
    return b;
}

// Cable 1, installed in stage 2, carries nothing there: the cable modulus correction fails
// after the stage's totals are written.
ModelBuilder cableWithoutStressInStage2() {
    ModelBuilder b("索");
    b.node(0, 0).node(80, 60).node(160, 0).element(1, 2, 1, 0, 0, 2).element(3, 2, 1, 0, 0);
    b.support(1, 1).support(1, 2).support(2, 1).support(2, 2).support(3, 1).support(3, 2);
    b.cables(2).material(200, 0).material(200, 0).section(10, 0.0001, 1, 1, 1).flags(1, 2);
    b.stage().tension(2, 500).stage();
    return b;
}

TEST_F(RunOrderTest, AFailingStageLeavesTheFilesAsTheyWereLeftBefore) {
    const struct {
        const char* name;
        ModelBuilder (*model)();
        const char* message;
    } cases[] = {
        {"bad_record", badRecordInStage4, "温度荷载"},
        {"mechanism", mechanismInStage3, "结构为机构"},
        {"cable_stress", cableWithoutStressInStage2, "缆索单元1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(out());
        fs::create_directories(out());
        // An earlier run's copy would be read with this run's stage table.
        fs::copy_file(fs::path(MOLVA_TEST_DATA_DIR) / "truss_sample" / "TResultc.txt", file("TResultc.txt"));
        try {
            runModel(c.model());
            ADD_FAILURE() << "the run did not fail";
        } catch (const RunDataError& e) {
            EXPECT_NE(run::runFailureText(e).find(c.message), std::string::npos) << run::runFailureText(e);
        }
        for (const char* name : kStageLoopFiles) expectGolden(file(name), std::string("failing/") + c.name + "/" + name);
        EXPECT_FALSE(fs::exists(file("TResultc.txt")));
    }
}

// ---------------------------------------------------------------- the samples

TEST_F(RunOrderTest, TheSampleWritesTheFilesItAlwaysWrote) {
    const fs::path sample = fs::path(MOLVA_SOURCE_DIR) / "examples" / "功能测试trussNew.doc";
    run::RunStagedAnalysis({sample, out()});
    for (const char* name : {"TResult.doc", "TResultm.txt", "TResults.txt", "TResultt.txt", "TResultf.txt",
                             "TResultc.txt", "TResultist.txt"})
        expectGolden(file(name), std::string("truss_sample/") + name);
}

// ---------------------------------------------------------------- factorisations

TEST_F(RunOrderTest, AStageWithoutTensioningFactorisesOnce) {
    const struct {
        const char* what;
        ModelBuilder model;
        long long factorised, skipped;
    } cases[] = {
        // Stage 1 and stage 2 (which installs element 2) each factorise at their start; the
        // tensioning of neither takes an element out.
        {"no tension records",
         [] {
             ModelBuilder b("两跨梁");
             b.node(0, 0).node(4, 0).node(8, 0).element(1, 2, 1).element(2, 3, 1, 1, 1, 2);
             b.cables(0).material(210, 0).section(100, 2, 10, 10, 1).flags(2, 2);
             b.support(1, 1).support(1, 2).support(1, 3).support(3, 2);
             b.stage().nodal(2, 0, 50, 0).stage().nodal(2, 0, 30, 0);
             return b;
         }(),
         2, 2},
        // A record naming element 0 tensions nothing.
        {"a record of element 0",
         [] {
             ModelBuilder b = twoSpanBeam();
             b.support(1, 1).support(1, 2).support(1, 3).support(3, 2);
             b.stage().nodal(2, 0, 50, 0).tension(0, 100);
             return b;
         }(),
         1, 1},
        // A stage that changes nothing factorises nothing: its stiffness is the one the stage
        // before ended with.
        {"an unchanged stage",
         [] {
             ModelBuilder b = twoSpanBeam();
             b.support(1, 1).support(1, 2).support(1, 3).support(3, 2);
             b.stage().nodal(2, 0, 50, 0).stage().nodal(2, 10, 0, 0);
             return b;
         }(),
         1, 3},
        // Tensioning a cable takes it out: the stiffness without it is factorised too.
        {"a tensioned cable",
         [] {
             ModelBuilder b("索");
             b.node(0, 0).node(80, 60).node(160, 0).element(1, 2, 1, 0, 0).element(3, 2, 1, 0, 0);
             b.support(1, 1).support(1, 2).support(2, 1).support(2, 2).support(3, 1).support(3, 2);
             b.cables(2).material(200, 0).material(200, 0).section(10, 0.0001, 1, 1, 1).flags(2, 2);
             b.stage().tension(2, 500);
             return b;
         }(),
         2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const run::RunSummary summary = runModel(c.model);
        EXPECT_EQ(summary.factorisations, c.factorised);
        EXPECT_EQ(summary.skippedFactorisations, c.skipped);
    }
}

// ---------------------------------------------------------------- numbering

// A plane frame of 30 columns and 30 levels (900 nodes), built over 6 stages and loaded in
// every stage; `number` gives the node number of column c, level l.
template <class Numbering>
ModelBuilder stagedFrame(Numbering number) {
    constexpr int kColumns = 30, kLevels = 30;
    ModelBuilder b("框架");
    std::vector<std::pair<double, double>> at(kColumns * kLevels + 1);
    for (int c = 0; c < kColumns; ++c)
        for (int l = 0; l < kLevels; ++l) at[static_cast<std::size_t>(number(c, l))] = {6.0 * c, -3.5 * l};
    for (std::size_t n = 1; n < at.size(); ++n) b.node(at[n].first, at[n].second);
    for (int l = 1; l < kLevels; ++l) {
        const int stage = 1 + (l - 1) / 5;
        for (int c = 0; c < kColumns; ++c) b.element(number(c, l - 1), number(c, l), 1, 1, 1, stage);
        for (int c = 1; c < kColumns; ++c) b.element(number(c - 1, l), number(c, l), 2, 1, c % 7 == 0 ? 0 : 1, stage);
    }
    for (int c = 0; c < kColumns; ++c) b.support(number(c, 0), 1).support(number(c, 0), 2).support(number(c, 0), 3);
    b.cables(0).material(34.5, 26, 0.00001).section(3600, 100, 600, 600, 1).section(2400, 60, 400, 500, 1);
    b.flags(2, 2);
    for (int s = 1; s <= 7; ++s) {
        b.stage();
        const int level = std::min(5 * s, kLevels - 1);
        for (int c = 0; c < kColumns; c += 3) b.nodal(number(c, level), s == 7 ? 12.5 : 0, 37.5 + s, 0);
    }
    return b;
}

// The element rows (end forces, flange stresses) and support rows of every stage block of
// TResultt.txt, without the node numbers and support codes that a renumbering changes.
std::vector<std::string> printedTotals(const fs::path& stageTable) {
    const std::vector<std::string> lines = readLines(stageTable);
    std::size_t i = 0;
    auto count = [&] { return std::stoi(lines.at(i++)); };
    const int keys = count();
    i += static_cast<std::size_t>(keys);
    std::vector<std::string> kept;
    while (i < lines.size() && lines[i] != "END") {
        ++i;  // "STEP="
        const int nodes = count();
        i += static_cast<std::size_t>(nodes);
        for (int block = 0; block < 2; ++block)
            for (int n = count(); n > 0; --n, ++i) kept.push_back(lines.at(i).substr(0, 6) + "|" + lines.at(i).substr(15));
        for (int n = count(); n > 0; --n, ++i) kept.push_back(lines.at(i).substr(0, 9) + "|" + lines.at(i).substr(29));
    }
    return kept;
}

TEST_F(RunOrderTest, ARandomNumberingPrintsTheForcesAndReactionsOfTheNaturalOne) {
    constexpr int kLevels = 30;
    auto natural = [](int c, int l) { return c * kLevels + l + 1; };
    std::vector<int> shuffled(30 * kLevels);
    std::iota(shuffled.begin(), shuffled.end(), 1);
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));
    auto random = [&](int c, int l) { return shuffled[static_cast<std::size_t>(c * kLevels + l)]; };

    const run::RunSummary a = runModel(stagedFrame(natural));
    const auto naturalRows = printedTotals(file("TResultt.txt"));
    const run::RunSummary b = runModel(stagedFrame(random));
    const auto randomRows = printedTotals(file("TResultt.txt"));

    // At random the profile is nearly full; the solver's own order, which follows the places of
    // the nodes and not their numbers, is the same for both numberings.
    EXPECT_GT(b.storeLength, 10 * a.storeLength);
    EXPECT_LE(b.solverStoreLength, a.storeLength);
    EXPECT_EQ(b.solverStoreLength, a.solverStoreLength);
    ASSERT_GT(naturalRows.size(), 15000u);
    EXPECT_EQ(randomRows, naturalRows);
}

}  // namespace
