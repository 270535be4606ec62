// Whole runs of the run core on small structure data files: hand values of the stage end-force
// tables, the one-way support release, the stage loop's limits and failures, and the files a
// run leaves (golden files compared byte for byte).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <atomic>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "common/codes/codes.h"
#include "mordavex/analysis_run/core/result_sink.h"
#include "mordavex/analysis_run/core/staged_run.h"
#include "platform/text/cp936.h"
#include "platform/text/save_file.h"
#include "tests/mordavex/analysis_run/core/run_fixtures.h"

namespace fs = std::filesystem;
using namespace molva::mordavex;
using namespace molva::mordavex::testing;

namespace {

const char* const kRunFiles[] = {"TResult.doc",  "TResultm.txt", "TResults.txt",  "TResultt.txt",
                                 "TResultf.txt", "TResultc.txt", "TResultist.txt"};

class RunCoreTest : public ::testing::Test {
protected:
    RunCoreTest() { fs::create_directories(out()); }
    fs::path out() const { return folder.path() / "bin"; }
    fs::path dataFile() const { return folder.path() / "model.doc"; }
    fs::path file(const char* name) const { return out() / name; }

    run::RunSummary runModel(const ModelBuilder& model, bool withEnd = true) {
        model.write(dataFile(), withEnd);
        return run::RunStagedAnalysis({dataFile(), out()});
    }
    run::RunSummary runModel(const ModelBuilder& model, run::TypeLogState& log) {
        model.write(dataFile());
        run::RunObserver quiet;
        return run::RunStagedAnalysis({dataFile(), out()}, log, quiet);
    }
    std::vector<std::string> report() const { return readLines(file("TResult.doc")); }
    // The window's text of the run's failure; empty when the run did not fail.
    std::string runFailure(const ModelBuilder& model) {
        try {
            runModel(model);
        } catch (const RunDataError& e) {
            return run::runFailureText(e);
        }
        return {};
    }

    TempFolder folder;
};

int countLines(const std::vector<std::string>& lines, const std::string& prefix) {
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

void expectRow(const ForceRow& row, int element, const std::vector<double>& hand) {
    SCOPED_TRACE("element " + std::to_string(element));
    EXPECT_EQ(row.element, element);
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(row.values[k], hand[static_cast<std::size_t>(k)],
                    1e-6 * std::max(1.0, std::abs(hand[static_cast<std::size_t>(k)])))
            << "column " << k;
}

void expectReactions(const std::map<int, double>& printed, const std::map<int, double>& hand) {
    ASSERT_EQ(printed.size(), hand.size());
    for (const auto& [support, value] : hand) {
        ASSERT_TRUE(printed.count(support)) << support;
        EXPECT_NEAR(printed.at(support), value, 1e-6 * std::max(1.0, std::abs(value))) << "support " << support;
    }
}

// ---------------------------------------------------------------- hand values

// Span 8 m over two 4 m elements, 160 kN down (and 60 kN along) at midspan; stage 2 is empty.
// Table convention: N tension positive, M at I as the end moment and at J reversed, Q at both
// ends as -V(I); reactions as the support's force on the structure, X right, Y up, M clockwise.
TEST_F(RunCoreTest, FixedFixedBeamGivesTheHandValues) {
    ModelBuilder beam = twoSpanBeam();
    beam.support(1, 1).support(1, 2).support(1, 3).support(3, 1).support(3, 2).support(3, 3);
    beam.stage().nodal(2, 60, 160, 0).stage();
    runModel(beam);
    const auto lines = report();

    const auto tables = endForceTables(lines, 1);
    ASSERT_EQ(tables.size(), 1u);  // load type 1 only
    ASSERT_EQ(tables[0].size(), 2u);
    // PL/8 = 160 at the ends and at midspan, P/2 = 80 shear, H/2 = 30 axial force.
    expectRow(tables[0][0], 1, {30, -160, 80, 30, 160, 80});
    expectRow(tables[0][1], 2, {-30, 160, -80, -30, -160, -80});
    expectReactions(supportTotals(lines, 1), {{1, -30}, {2, 80}, {3, -160}, {4, -30}, {5, 80}, {6, 160}});

    // A stage that applies nothing solves nothing and writes no end-force table.
    EXPECT_TRUE(endForceTables(lines, 2).empty());
    expectReactions(supportTotals(lines, 2), {{1, -30}, {2, 80}, {3, -160}, {4, -30}, {5, 80}, {6, 160}});
}

// Fixed at node 1, propped at node 3, 160 kN at midspan: 11P/16, 5P/16, 3PL/16, 5PL/32. The
// second element takes each end code pair whose prop end is free to turn.
TEST_F(RunCoreTest, ProppedCantileverGivesTheHandValuesForEveryEndRelease) {
    struct Case {
        const char* name;
        int nodeI, nodeJ, endI, endJ;
        std::vector<double> element2;
    };
    const Case cases[] = {
        {"fixed-fixed", 2, 3, 1, 1, {0, 200, -50, 0, 0, -50}},
        {"hinged at J", 2, 3, 1, 0, {0, 200, -50, 0, 0, -50}},
        {"hinged at I, reversed", 3, 2, 0, 1, {0, 0, -50, 0, -200, -50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelBuilder beam("悬臂");
        beam.node(0, 0).node(4, 0).node(8, 0);
        beam.element(1, 2, 1).element(c.nodeI, c.nodeJ, 1, c.endI, c.endJ);
        beam.cables(0).material(210, 0).section(100, 2, 10, 10, 1).flags(2, 2);
        beam.support(1, 1).support(1, 2).support(1, 3).support(3, 2);
        beam.stage().nodal(2, 0, 160, 0);
        runModel(beam);
        const auto lines = report();
        const auto tables = endForceTables(lines, 1);
        ASSERT_EQ(tables.size(), 1u);
        ASSERT_EQ(tables[0].size(), 2u);
        expectRow(tables[0][0], 1, {0, -240, 110, 0, 200, 110});
        expectRow(tables[0][1], 2, c.element2);
        expectReactions(supportTotals(lines, 1), {{1, 0}, {2, 110}, {3, -240}, {4, 50}});
    }
}

// ---------------------------------------------------------------- one-way supports

// Node 2 of a two-span beam sits on a compression-only support and is pulled up by 100 kN: the
// support lets go in stage 1 (the simply supported 8 m span lifts by PL^3/48EI = 2.540 cm), is
// pushed back by that drift in stage 2 and lets go again.
TEST_F(RunCoreTest, CompressionOnlySupportIsReleasedAndReengaged) {
    ModelBuilder beam = twoSpanBeam();
    beam.support(1, 1).support(1, 2).support(2, 2, 2).support(3, 2);
    beam.stage().nodal(2, 0, -100, 0).stage();
    const run::RunSummary summary = runModel(beam);
    EXPECT_EQ(summary.releases, 2);
    const auto lines = report();

    const auto stage1 = reportStage(lines, 1);
    ASSERT_EQ(countLines(stage1, "### 释放支承力支座编号 ###"), 1);
    const auto release = *std::find_if(stage1.begin(), stage1.end(), [](const std::string& l) {
        return l.rfind("### 释放支承力支座编号 ###", 0) == 0;
    });
    EXPECT_NE(release.find("2.0202"), std::string::npos) << release;
    EXPECT_NE(release.find("支承力F(/M)="), std::string::npos) << release;
    EXPECT_NE(release.find("-100.000kN(/kN.m)"), std::string::npos) << release;
    // Load type 1, then the release pass's own table.
    const auto tables1 = endForceTables(lines, 1);
    ASSERT_EQ(tables1.size(), 2u);
    expectRow(tables1[1][0], 1, {0, 0, -50, 0, -200, -50});
    expectRow(tables1[1][1], 2, {0, -200, 50, 0, 0, 50});
    // Released in its stage: still listed, holding no reaction; the ends hold the beam down.
    expectReactions(supportTotals(lines, 1), {{1, 0}, {2, -50}, {3, 0}, {4, -50}});
    EXPECT_EQ(countLines(stage1, "### 恢复受力进行体系调整支点编号 ###"), 0);

    const auto stage2 = reportStage(lines, 2);
    ASSERT_EQ(countLines(stage2, "### 恢复受力进行体系调整支点编号 ###"), 1);
    const auto reengage = *std::find_if(stage2.begin(), stage2.end(), [](const std::string& l) {
        return l.rfind("### 恢复受力进行体系调整支点编号 ###", 0) == 0;
    });
    EXPECT_NE(reengage.find("2.0202"), std::string::npos) << reengage;
    EXPECT_NE(reengage.find("位移Y=    -2.540"), std::string::npos) << reengage;
    EXPECT_NE(reengage.find("(cm)"), std::string::npos) << reengage;
    // Pushed back, the support pulls again and lets go again in its new stage.
    EXPECT_EQ(countLines(stage2, "### 释放支承力支座编号 ###"), 1);
    EXPECT_EQ(endForceTables(lines, 2).size(), 2u);
    expectReactions(supportTotals(lines, 2), {{1, 0}, {2, -50}, {3, 0}, {4, -50}});
}

TEST_F(RunCoreTest, SupportsThatCarryTheAllowedWayAreNeverReleased) {
    ModelBuilder beam = twoSpanBeam();
    beam.support(1, 1).support(1, 2).support(2, 2, 2).support(3, 2);
    beam.stage().nodal(2, 0, 100, 0);
    const run::RunSummary summary = runModel(beam);
    EXPECT_EQ(summary.releases, 0);
    const auto lines = report();
    EXPECT_EQ(countLines(reportStage(lines, 1), "### 释放支承力支座编号 ###"), 0);
    EXPECT_EQ(endForceTables(lines, 1).size(), 1u);
    expectReactions(supportTotals(lines, 1), {{1, 0}, {2, 0}, {3, 100}, {4, 0}});
}

// ---------------------------------------------------------------- stage loop

TEST_F(RunCoreTest, SolvesAtMost1000StagesAndEndsNormally) {
    run::testing::setDisplacementCopyStep(4096);
    struct Reset {
        ~Reset() { run::testing::setDisplacementCopyStep(0); }
    } reset;
    for (bool withEnd : {true, false}) {
        SCOPED_TRACE(withEnd ? "with END" : "without END after stage 1001");
        ModelBuilder model = exampleModel();
        for (int k = 2; k <= 1001; ++k) model.stage();
        const run::RunSummary summary = runModel(model, withEnd);
        EXPECT_EQ(summary.stages, 1000);
        EXPECT_EQ(readBytes(file("TResultist.txt")), " 1000 \r\n");
        for (const char* name : {"TResultm.txt", "TResults.txt", "TResultt.txt", "TResultf.txt"}) {
            const auto lines = readLines(file(name));
            EXPECT_EQ(countLines(lines, "STEP="), 1000) << name;
            const auto end = std::find(lines.begin(), lines.end(), "END");
            ASSERT_NE(end, lines.end()) << name;
            // "END" follows the block of stage 1000.
            const auto lastStep = std::find_if(lines.rbegin(), lines.rend(),
                                               [](const std::string& l) { return l.rfind("STEP=", 0) == 0; });
            EXPECT_EQ(*lastStep, "STEP=          1000 ") << name;
            EXPECT_LT(lastStep.base() - lines.begin(), end - lines.begin()) << name;
        }
        EXPECT_EQ(readLines(file("TResultm.txt")).back(), "TEND");
        // The copy, made while the stages were written, is the displacement file up to "END".
        const std::string m = readBytes(file("TResultm.txt"));
        const std::size_t end = m.find("\r\nEND\r\n");
        ASSERT_NE(end, std::string::npos);
        EXPECT_TRUE(readBytes(file("TResultc.txt")) == m.substr(0, end + 7));
    }
}

TEST_F(RunCoreTest, AFileWithoutEndFailsAfterItsLastStage) {
    ModelBuilder model = exampleModel();
    model.stage().stage();
    fs::path copy = out() / "TResultc.txt";
    std::ofstream(copy, std::ios::binary) << "earlier copy";
    // What a run killed while it saved the copy left beside it.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const fs::path halfCopy = out() / (".TResultc.txt." + std::to_string(gone) + "-0.part");
    std::ofstream(halfCopy, std::ios::binary) << "half a copy";
    try {
        runModel(model, false);
        FAIL() << "the run did not fail";
    } catch (const RunDataError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(std::string(RunDataError::runMessage()), 0), 0u);
        EXPECT_NE(run::runFailureText(e).find("\r\n"), std::string::npos);
    }
    EXPECT_EQ(readBytes(file("TResultist.txt")), " 3 \r\n");
    for (const char* name : {"TResult.doc", "TResultm.txt", "TResults.txt", "TResultt.txt", "TResultf.txt"}) {
        const auto lines = readLines(file(name));
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "END"), 0) << name;
    }
    EXPECT_EQ(countLines(readLines(file("TResultm.txt")), "STEP="), 3);
    // The earlier copy is gone with the earlier stage blocks; only "END" makes a new one.
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_FALSE(fs::exists(halfCopy));
}

// The copy is made while the stages are written; a run that fails before the copy takes its
// name, the copy's own failure included, leaves neither a copy nor a part of one.
TEST_F(RunCoreTest, ACopyCutShortLeavesNoneOfIt) {
    run::testing::setDisplacementCopyStep(4096);
    struct Reset {
        ~Reset() {
            run::testing::setDisplacementCopyStep(0);
            run::testing::clearResultFileLimit();
            molva::text::testing::clearSaveFaults();
        }
    } reset;
    ModelBuilder model = exampleModel();
    for (int k = 2; k <= 300; ++k) model.stage();
    runModel(model);
    const std::string finished = readBytes(file("TResultm.txt"));
    const auto isCopy = [](const fs::path& p) { return p.filename().string().find("TResultc.txt") != std::string::npos; };
    // The copy's step fails as a full disk would fail it.
    const auto failCopyStep = [&](molva::text::SaveStep failing) {
        molva::text::testing::watchSaveSteps([=](molva::text::SaveStep step, const fs::path& temporary) {
            if (step == failing && isCopy(temporary)) throw molva::text::SaveError(temporary, "磁盘空间不足。", ENOSPC);
        });
    };

    const struct {
        const char* fault;
        std::function<void()> set;
    } cases[] = {
        {"the copy's first write fails", [&] { failCopyStep(molva::text::SaveStep::Write); }},
        {"the copy cannot take its name", [&] { failCopyStep(molva::text::SaveStep::Rename); }},
        {"TResultm.txt fills the disk half way",
         [&] { run::testing::limitResultFile("TResultm.txt", static_cast<long long>(finished.size() / 2)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        c.set();
        EXPECT_THROW(runModel(model), RunDataError);
        molva::text::testing::clearSaveFaults();
        run::testing::clearResultFileLimit();
        for (const auto& entry : fs::directory_iterator(out())) EXPECT_FALSE(isCopy(entry.path())) << entry.path();
    }
    runModel(model);
    EXPECT_EQ(readBytes(file("TResultm.txt")), finished);
}

// A material without stiffness is a data error naming its record, also a cable's; no result file
// ends as a finished run does. Restored, the same file runs as before (the golden files).
TEST_F(RunCoreTest, AMaterialModulusOutOfRangeEndsTheRunNamingTheMaterial) {
    ModelBuilder cableWithoutStiffness("索");
    cableWithoutStiffness.node(0, 0).node(80, 60).node(160, 0).element(1, 2, 1, 0, 0).element(3, 2, 2, 0, 0);
    cableWithoutStiffness.support(1, 1).support(1, 2).support(2, 1).support(2, 2).support(3, 1).support(3, 2);
    cableWithoutStiffness.cables(2).material(200, 0).material(0, 0).section(10, 0.0001, 1, 1, 1);
    cableWithoutStiffness.section(10, 0.0001, 1, 1, 2).flags(1, 2).stage().tension(2, 500);
    const struct {
        ModelBuilder model;
        const char* where;
    } cases[] = {
        {exampleModel(0), "材料表第1条记录：弹性模量0应大于0"},
        {exampleModel(-210), "材料表第1条记录：弹性模量-210应大于0"},
        {cableWithoutStiffness, "材料表第2条记录：弹性模量0应大于0"},
        // Not the supports' fault: the stiffness of such a modulus is beyond the elimination.
        {exampleModel(1e300), "材料表第1条记录：弹性模量1E+300过大，截面表第1条记录的单元刚度超出可计算的范围"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        try {
            runModel(c.model);
            ADD_FAILURE() << "the run did not fail";
        } catch (const RunDataError& e) {
            EXPECT_EQ(e.where(), c.where);
            EXPECT_NE(run::runFailureText(e).find(c.where), std::string::npos);
        }
        for (const char* name : kRunFiles) {
            if (!fs::exists(file(name))) continue;
            const auto lines = readLines(file(name));
            EXPECT_EQ(std::count(lines.begin(), lines.end(), "END"), 0) << name;
            EXPECT_EQ(std::count(lines.begin(), lines.end(), "TEND"), 0) << name;
        }
    }
    runModel(exampleModel(210));
    for (const char* name : kRunFiles) expectGolden(file(name), std::string("example/") + name);
}

// A model of 1000 nodes fits the node table, and node 1000 fits the codes of the result files at
// an element's I end; at the J end 970 or more would carry into node I, so the reader refuses it,
// naming the element, the node and the limit.
TEST_F(RunCoreTest, NodeJBeyondTheCodesOfTheResultFilesIsADataError) {
    try {
        runModel(longRunModel(1000, 1));
        ADD_FAILURE() << "the run did not fail";
    } catch (const RunDataError& e) {
        EXPECT_EQ(run::runFailureText(e),
                  std::string(RunDataError::runMessage()) + "\r\n" + "单元表第969条记录：J端节点号970超过上限969");
    }
}

// Nodes 1 to 969 form a beam along X (elements 1 to 968, I the smaller node); nodes 970 to 1000
// stand 1 m above nodes 939 to 969, each on a post whose I end is the upper node (elements 969
// to 999), so node 1000 is the I end of element 999. The run ends, and every element key and
// code the result files carry decodes to its own element's end nodes.
TEST_F(RunCoreTest, NodeOneThousandAtAnIEndRunsAndItsCodesDecodeExactly) {
    ModelBuilder model("千节点");
    for (int n = 1; n <= 969; ++n) model.node(n - 1, 0);
    for (int n = 970; n <= 1000; ++n) model.node(n - 32, -1);
    std::vector<std::pair<int, int>> ends{{0, 0}};  // by element number
    for (int n = 1; n < 969; ++n) ends.emplace_back(n, n + 1);
    for (int n = 970; n <= 1000; ++n) ends.emplace_back(n, n - 31);
    for (std::size_t e = 1; e < ends.size(); ++e) model.element(ends[e].first, ends[e].second, 1);
    ASSERT_EQ(ends.back(), std::make_pair(1000, 969));
    model.support(1, 1).support(1, 2).support(1, 3);
    for (int n = 5; n <= 969; n += 5) model.support(n, 2);
    model.cables(0).material(210, 78.5).section(0.1, 0.02, 0.1, 0.1, 1).flags(2, 2);
    model.stage().nodal(1000, 10, 0, 0);
    EXPECT_EQ(runModel(model).stages, 1);

    const int elements = static_cast<int>(ends.size()) - 1;
    int decoded = 0;
    // third: the section of a key, the element type of a code (the beam's and the posts').
    auto expectEnds = [&](int e, const std::string& item, bool key) {
        SCOPED_TRACE("element " + std::to_string(e) + ": " + item);
        ASSERT_TRUE(e >= 1 && e <= elements);
        double i = 0, j = 0, third = 0;
        molva::codes::UnpackElementCode(std::stod(item), i, j, third);
        EXPECT_EQ(i, ends[static_cast<std::size_t>(e)].first);
        EXPECT_EQ(j, ends[static_cast<std::size_t>(e)].second);
        if (key) EXPECT_EQ(third, 1);
        else EXPECT_TRUE(third == 1 || third == 2) << third;
        ++decoded;
    };
    auto number = [](const std::string& line) { return std::stoi(line); };
    // The element key list heading the stage result table file.
    const auto table = readLines(file("TResultt.txt"));
    ASSERT_EQ(number(table[0]), elements);
    for (int e = 1; e <= elements; ++e) expectEnds(e, table[static_cast<std::size_t>(e)], true);
    for (const char* name : {"TResultm.txt", "TResults.txt"}) {
        SCOPED_TRACE(name);
        const auto lines = readLines(file(name));
        // The header: project name, the node rows, then the element keys.
        const std::size_t keys = 2 + static_cast<std::size_t>(number(lines[1]));
        ASSERT_EQ(number(lines[keys]), elements);
        for (int e = 1; e <= elements; ++e) expectEnds(e, lines[keys + static_cast<std::size_t>(e)], true);
        // The stage block: its element rows, number and code.
        const auto step = std::find(lines.begin(), lines.end(), "STEP=          1 ");
        ASSERT_NE(step, lines.end());
        ASSERT_EQ(number(*(step + 1)), elements);
        for (int e = 1; e <= elements; ++e) {
            std::istringstream row(*(step + 1 + e));
            int element = 0;
            std::string code;
            row >> element >> code;
            ASSERT_EQ(element, e);
            expectEnds(e, code, false);
        }
    }
    EXPECT_EQ(decoded, 5 * elements);
}

TEST_F(RunCoreTest, AMissingDataFileChangesNoFile) {
    for (const char* name : kRunFiles) std::ofstream(out() / name, std::ios::binary) << "before " << name;
    const auto before = filesIn(out());
    EXPECT_THROW(run::RunStagedAnalysis({folder.path() / "nothing.doc", out()}), RunDataError);
    EXPECT_EQ(filesIn(out()), before);
}

TEST_F(RunCoreTest, AnEarlierCopyThatCannotBeRemovedStopsTheRunBeforeAnyFileChanges) {
    for (const char* name : kRunFiles) std::ofstream(out() / name, std::ios::binary) << "before " << name;
    fs::remove(file("TResultc.txt"));
    fs::create_directories(file("TResultc.txt") / "x");
    const auto before = filesIn(out());
    try {
        runModel(exampleModel());
        FAIL() << "the run did not fail";
    } catch (const RunDataError& e) {
        EXPECT_EQ(run::runFailureText(e), "无法写入文件 " + file("TResultc.txt").string() + "：这个名称是一个文件夹。");
    }
    EXPECT_EQ(filesIn(out()), before);
}

// A data file written by a script: ASCII headings, and the project name its only Chinese text.
std::string scriptWritten(const ModelBuilder& model, const std::string& name, bool codePage936) {
    const std::vector<std::string> lines = structureFileLines(model.model());
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = i == 1 ? name : lines[i];
        if (i != 1 && molva::text::columnCount(line) != static_cast<int>(line.size())) line = "heading";
        text += line + "\r\n";
    }
    return codePage936 ? molva::text::utf8ToCp936(text) : text;
}

// "太原站" in code page 936 is valid UTF-8 as well ("̫ԭվ"): it is read as written, and runs.
TEST_F(RunCoreTest, AProjectNameValidAsUtf8TooIsReadAsItWasWritten) {
    for (const char* name : {"太原站", "庐山"}) {
        std::ofstream(dataFile(), std::ios::binary) << scriptWritten(exampleModel(), name, true);
        EXPECT_EQ(run::RunStagedAnalysis({dataFile(), out()}).projectName, name);
        EXPECT_EQ(readBytes(file("TResultm.txt")).rfind(molva::text::utf8ToCp936(name), 0), 0u) << name;
    }
}

// Text the result files cannot hold is found as the data file is read: the earlier run's files
// stay byte for byte, and the message names the line, the column and the character.
TEST_F(RunCoreTest, ACharacterTheResultFilesCannotHoldIsRefusedBeforeAnyFileChanges) {
    runModel(exampleModel());
    const auto before = filesIn(out());
    std::ofstream(dataFile(), std::ios::binary) << scriptWritten(exampleModel(), "桥面铺装10kN/m²", false);
    try {
        run::RunStagedAnalysis({dataFile(), out()});
        FAIL() << "the run took the file";
    } catch (const RunDataError& e) {
        EXPECT_EQ(run::runFailureText(e), std::string(RunDataError::runMessage()) +
                                              "\r\n第2行第11列的字符“²”（U+00B2）不在GBK（代码页936）字符集中，"
                                              "程序无法写出：请改用其他字符");
    }
    EXPECT_EQ(filesIn(out()), before);
}

TEST_F(RunCoreTest, ADataFileUnderTheNameOfAResultFileIsNotOverwritten) {
    for (const char* name : kRunFiles) std::ofstream(out() / name, std::ios::binary) << "before " << name;
    exampleModel().write(file("TResultf.txt"));
    const auto before = filesIn(out());
    EXPECT_THROW(run::RunStagedAnalysis({file("TResultf.txt"), out()}), RunDataError);
    EXPECT_EQ(filesIn(out()), before);
}

TEST_F(RunCoreTest, OpensADataFileByItsFullLongPath) {
    fs::path deep = folder.path();
    for (int i = 0; i < 6; ++i) deep /= "一个相当长的文件夹名称用来超过一百个字符" + std::to_string(i);
    fs::create_directories(deep);
    const fs::path data = deep / "功能测试trussNew.doc";
    ASSERT_GT(data.string().size(), 200u);
    exampleModel().write(data);
    EXPECT_EQ(run::RunStagedAnalysis({data, out()}).stages, 1);
}

// A load on a node that no active element reaches is not a displacement of that node: its
// freedom is outside the solved range and only its penalty diagonal answers.
TEST_F(RunCoreTest, ALoadOutsideTheSolvedRangeMovesNothing) {
    ModelBuilder beam = twoSpanBeam();
    beam.node(12, 0).element(3, 4, 1, 1, 1, 2);  // node 4 joins in stage 2 (a cantilever)
    beam.support(1, 1).support(1, 2).support(1, 3).support(3, 1).support(3, 2).support(3, 3);
    beam.stage().nodal(4, 0, 100, 0).stage();
    runModel(beam);
    const auto lines = readLines(file("TResultm.txt"));
    const auto step2 = std::find(lines.begin(), lines.end(), "STEP=          2 ");
    ASSERT_NE(step2, lines.end());
    const auto node4 = std::find_if(step2, lines.end(), [](const std::string& l) { return l.rfind("     4", 0) == 0; });
    ASSERT_NE(node4, lines.end());
    EXPECT_EQ(*node4, "     4    0.000     0.000     0.000");
}

// ---------------------------------------------------------------- files of a run

TEST_F(RunCoreTest, TheWizardsExampleWritesTheGoldenFiles) {
    runModel(exampleModel());
    for (const char* name : kRunFiles) expectGolden(file(name), std::string("example/") + name);
    // The report opens with its eight head lines.
    const auto lines = report();
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "项目名称：示例" + std::string(98, ' '));
    EXPECT_EQ(lines[3], "计    算：______________________ 日期：_________________");
    EXPECT_EQ(lines[5], "复    核：______________________ 日期：_________________");
    EXPECT_EQ(lines[6] + lines[7] + lines[2] + lines[4], "");
    EXPECT_EQ(lines[8], "输入数据");
}

TEST_F(RunCoreTest, TheCableStayedFixtureWritesTheGoldenFiles) {
    const run::RunSummary summary = runModel(cableStayedModel());
    EXPECT_EQ(summary.stages, 3);
    EXPECT_GE(summary.releases, 1);
    for (const char* name : kRunFiles) expectGolden(file(name), std::string("cable_stayed/") + name);
    // The copy is the displacement file up to and including "END".
    const std::string m = readBytes(file("TResultm.txt"));
    const std::string c = readBytes(file("TResultc.txt"));
    EXPECT_EQ(m.substr(0, c.size()), c);
    EXPECT_EQ(c.substr(c.size() - 5), "END\r\n");
    for (const char* name : {"TResult.doc", "TResultm.txt", "TResults.txt"})
        EXPECT_EQ(readLines(file(name)).back(), "TEND") << name;
    for (const char* name : {"TResultt.txt", "TResultf.txt", "TResultc.txt"})
        EXPECT_EQ(readLines(file(name)).back(), "END") << name;
}

// A run into a folder of earlier files writes what a run into an empty folder writes. A plain
// file of the runs' own keeps its permissions; a file with a second name is written in place,
// as an emptied file always was, and the second name sees it; a symbolic link is replaced by
// the file and what it named keeps its bytes.
TEST_F(RunCoreTest, AnEarlierRunsFilesAreReplacedAndLinksNeverWrittenThrough) {
    const fs::path lone = folder.path() / "lone";
    fs::create_directories(lone);
    cableStayedModel().write(dataFile());
    run::RunStagedAnalysis({dataFile(), lone});
    const fs::path elsewhere = folder.path() / "elsewhere";
    fs::create_directories(elsewhere);
    const std::string earlier(100000, 'x');  // longer than any new file: nothing of it may stay
    for (const char* name : kRunFiles) std::ofstream(out() / name, std::ios::binary) << earlier;
    fs::permissions(file("TResults.txt"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::remove(file("TResult.doc"));
    std::ofstream(elsewhere / "linked.doc", std::ios::binary) << earlier;
    fs::create_symlink(elsewhere / "linked.doc", file("TResult.doc"));
    fs::remove(file("TResultt.txt"));
    std::ofstream(elsewhere / "second.txt", std::ios::binary) << earlier;
    fs::create_hard_link(elsewhere / "second.txt", file("TResultt.txt"));
    std::ifstream heldOpen(file("TResultm.txt"), std::ios::binary);
    // The earlier files are closed beside the run, and every one of them by its end.
    const auto openFiles = [] {
        return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
    };
    const auto openBefore = openFiles();

    run::RunStagedAnalysis({dataFile(), out()});
    EXPECT_EQ(openFiles(), openBefore);
    for (const char* name : kRunFiles) EXPECT_EQ(readBytes(file(name)), readBytes(lone / name)) << name;
    EXPECT_FALSE(fs::is_symlink(file("TResult.doc")));
    EXPECT_EQ(readBytes(elsewhere / "linked.doc"), earlier);
    EXPECT_EQ(readBytes(elsewhere / "second.txt"), readBytes(lone / "TResultt.txt"));
    EXPECT_EQ(fs::status(file("TResults.txt")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A plain file is made anew, not emptied (emptying one whose blocks are on the disk makes
    // ext4 write all of the new contents out when it is closed): what held it open reads it whole.
    std::ostringstream held;
    held << heldOpen.rdbuf();
    EXPECT_TRUE(held.str() == earlier) << "the earlier file was emptied in place";
}

TEST_F(RunCoreTest, TheSelfWeightRecordShowsTheElementItsNodesAndItsWeight) {
    ModelBuilder model("自重");
    model.node(0, 0).node(10.5, 0).element(1, 2, 1);
    model.support(1, 1).support(1, 2).support(2, 2);
    model.cables(0).material(210, 78.5).section(100, 1, 100, 100, 1).flags(2, 2);
    model.stage().nodal(2, 0, 100, 0);
    runModel(model);
    const auto lines = readLines(file("TResultf.txt"));
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0], "STEP=          1 ");
    EXPECT_EQ(lines[1], " 1 ");
    // Fields in the print zones at columns 1, 15, 29 and 43; the weight is masked, not bare.
    EXPECT_EQ(lines[2], " 1" + std::string(13, ' ') + "1" + std::string(13, ' ') + "2" + std::string(12, ' ') + "0.785");
    EXPECT_EQ(lines[3], " 1 ");
    EXPECT_EQ(lines[4], " 2" + std::string(13, ' ') + "0" + std::string(13, ' ') + "100" + std::string(11, ' ') + "0 ");
    for (int k = 5; k <= 9; ++k) EXPECT_EQ(lines[static_cast<std::size_t>(k)], " 0 ");
    EXPECT_EQ(lines[10], "END");
}

// ---------------------------------------------------------------- corrections

// A cable held at both ends, 100 m long with cosine 0.8, tensioned to 500 MPa: E0 200 GPa
// becomes 198.9670 GPa, in every stage while nothing changes; flag 2 keeps 200.
TEST_F(RunCoreTest, CableModulusTableShowsTheEquivalentModulus) {
    for (int flag : {1, 2}) {
        SCOPED_TRACE(flag);
        ModelBuilder model("索");
        model.node(0, 0).node(80, 60).element(1, 2, 1, 0, 0);
        model.support(1, 1).support(1, 2).support(2, 1).support(2, 2);
        model.cables(1).material(200, 0).section(10, 0.0001, 1, 1, 1).flags(flag, 2);
        model.stage().tension(1, 500).stage();
        runModel(model);
        const auto lines = report();
        for (int stage : {1, 2}) {
            const auto s = reportStage(lines, stage);
            const auto title = std::find(s.begin(), s.end(), "### 修正模量 ###");
            ASSERT_NE(title, s.end());
            ASSERT_GE(s.end() - title, 3);
            EXPECT_EQ(title[1], "索单元编号   弹性模量(GPa)");
            EXPECT_EQ(title[2], flag == 1 ? "  1          198.9670" : "  1          200.0000");
        }
    }
}

TEST_F(RunCoreTest, ACableWithoutStressEndsTheRunNamingCableAndStage) {
    ModelBuilder model("索");
    model.node(0, 0).node(80, 60).node(160, 0).element(1, 2, 1, 0, 0, 2).element(3, 2, 1, 0, 0);
    model.support(1, 1).support(1, 2).support(2, 1).support(2, 2).support(3, 1).support(3, 2);
    model.cables(2).material(200, 0).material(200, 0).section(10, 0.0001, 1, 1, 1).flags(1, 2);
    model.stage().tension(2, 500).stage();
    // Cable 2 carries its tension; cable 1, installed in stage 2, carries nothing.
    const std::string failure = runFailure(model);
    EXPECT_NE(failure.find("第2工况缆索单元1"), std::string::npos) << failure;
    // The run stopped in the stage it had begun.
    EXPECT_EQ(readBytes(file("TResultist.txt")), " 2 \r\n");
}

// A section whose flange stresses cannot be computed ends the run at the first element of the
// stage that has it, in element order, with the stage begun named.
TEST_F(RunCoreTest, AFlangeStressThatCannotBeComputedNamesTheFirstElement) {
    ModelBuilder model("零抵抗矩");
    model.node(0, 0).node(10, 0).node(20, 0).node(30, 0).node(40, 0);
    model.element(1, 2, 1).element(2, 3, 1).element(3, 4, 2).element(4, 5, 2);
    model.support(1, 1).support(1, 2).support(1, 3).support(5, 2);
    model.cables(0).material(210, 0).section(10, 1, 1, 1, 1).section(10, 1, 1e-3, 1, 1).flags(2, 2);
    model.stage().nodal(4, 0, 1e303, 0);  // moments in elements 3 and 4 beyond what section 2 can divide
    const std::string failure = runFailure(model);
    EXPECT_NE(failure.find("第1工况单元3的翼缘应力无法计算"), std::string::npos) << failure;
    EXPECT_EQ(readBytes(file("TResultist.txt")), " 1 \r\n");
}

// Whatever stages follow it, a stage whose flange stresses fail is where the run ends: the same
// failure, and the files just as a run that had no later stage leaves them, even when a later
// stage holds a failure of its own.
TEST_F(RunCoreTest, AFlangeStressFailureEndsTheFilesWhereItsStageFailed) {
    auto faulty = [] {
        ModelBuilder model("零抵抗矩");
        model.node(0, 0).node(10, 0).node(20, 0).node(30, 0).node(40, 0);
        model.element(1, 2, 1).element(2, 3, 1).element(3, 4, 2).element(4, 5, 2);
        model.support(1, 1).support(1, 2).support(1, 3).support(5, 2);
        model.cables(0).material(210, 0).section(10, 1, 1, 1, 1).section(10, 1, 1e-3, 1, 1).flags(2, 2);
        model.stage().nodal(4, 0, 1e303, 0);
        return model;
    };
    const char* const kFiles[] = {"TResult.doc", "TResultm.txt", "TResults.txt", "TResultt.txt", "TResultf.txt",
                                  "TResultist.txt"};
    auto filesOf = [&] {
        std::vector<std::string> bytes;
        for (const char* name : kFiles) bytes.push_back(readBytes(file(name)));
        return bytes;
    };
    const std::string alone = runFailure(faulty());
    EXPECT_NE(alone.find("第1工况单元3的翼缘应力无法计算"), std::string::npos) << alone;
    const std::vector<std::string> expected = filesOf();
    EXPECT_EQ(expected.back(), " 1 \r\n");

    const struct {
        const char* name;
        std::function<void(ModelBuilder&)> later;
    } cases[] = {
        {"later stages", [](ModelBuilder& m) { m.stage().nodal(2, 0, 10, 0).stage().nodal(3, 0, 10, 0); }},
        {"a later stage that fails", [](ModelBuilder& m) { m.stage().nodal(99, 0, 10, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelBuilder model = faulty();
        c.later(model);
        EXPECT_EQ(runFailure(model), alone);
        const std::vector<std::string> files = filesOf();
        for (std::size_t f = 0; f < files.size(); ++f) EXPECT_EQ(files[f], expected[f]) << kFiles[f];
    }
}

// Tensioning takes any element it names out of its stage; every one of them is back afterwards,
// not only the cables.
TEST_F(RunCoreTest, EveryTensionedElementTakesPartAgainAfterItsStage) {
    ModelBuilder model("拉杆");
    model.node(0, 0).node(10, 0).element(1, 2, 1, 0, 0);
    model.support(1, 1).support(1, 2).support(2, 1).support(2, 2);
    model.cables(0).material(200, 0).section(10, 0.0001, 1, 1, 1).flags(2, 2);
    model.stage().tension(1, 500).stage();
    runModel(model);
    const auto lines = readLines(file("TResults.txt"));
    for (const char* step : {"STEP=          1 ", "STEP=          2 "}) {
        SCOPED_TRACE(step);
        auto at = std::find(lines.begin(), lines.end(), step);
        ASSERT_GE(lines.end() - at, 6);
        EXPECT_EQ(at[1], " 1 ");  // the active element list
        EXPECT_EQ(at[3], " 1 ");  // the end force rows
        EXPECT_EQ(at[4].substr(0, 4), "1   ");
        EXPECT_NE(at[4].find("500.00"), std::string::npos) << at[4];
    }
}

TEST_F(RunCoreTest, CoordinateUpdateActsFromTheNextStageAndLogsEachStage) {
    run::TypeLogState withUpdate, without;
    runModel(cableStayedModel(1, 1), withUpdate);
    const auto m1 = readLines(file("TResultm.txt"));
    runModel(cableStayedModel(1, 2), without);
    const auto m2 = readLines(file("TResultm.txt"));

    // Stage 1 is solved on the geometry as read either way; stage 2 sees the update.
    const auto step2a = std::find(m1.begin(), m1.end(), "STEP=          2 ");
    const auto step2b = std::find(m2.begin(), m2.end(), "STEP=          2 ");
    ASSERT_EQ(step2a - m1.begin(), step2b - m2.begin());
    const auto [differs, _] = std::mismatch(m1.begin(), step2a, m2.begin());
    EXPECT_EQ(differs, step2a) << "first difference in stage 1: " << *differs;
    EXPECT_NE(m1, m2);

    auto logLines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n') + 1; };
    EXPECT_EQ(logLines(withUpdate.log.text), logLines(without.log.text) + 3);
    EXPECT_EQ(withUpdate.correctionCount, 3);
    EXPECT_EQ(without.correctionCount, 0);
}

TEST_F(RunCoreTest, TheSampleRunsToTheEnd) {
    const fs::path sample = fs::path(MOLVA_SOURCE_DIR) / "examples" / "功能测试trussNew.doc";
    const run::RunSummary summary = run::RunStagedAnalysis({sample, out()});
    EXPECT_EQ(summary.stages, 7);
    for (const char* name : {"TResult.doc", "TResultm.txt", "TResults.txt"})
        EXPECT_EQ(readLines(file(name)).back(), "TEND") << name;
    EXPECT_EQ(readBytes(file("TResultist.txt")), " 7 \r\n");
}

}  // namespace
