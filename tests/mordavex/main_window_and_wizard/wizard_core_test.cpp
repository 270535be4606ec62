// The wizard's UI-free rules and the driver's sequence, driven through a scripted StepHost.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mordavex/main_window_and_wizard/hand_over_files.h"
#include "mordavex/main_window_and_wizard/wizard_driver.h"
#include "mordavex/main_window_and_wizard/wizard_input.h"
#include "mordavex/main_window_and_wizard/wizard_steps.h"
#include "platform/text/text_file.h"
#include "tests/mordavex/main_window_and_wizard/temp_folder.h"

namespace fs = std::filesystem;
using namespace molva::mordavex;

namespace {

// An ending counts only with its dot: "txt" has none and becomes "txt.txt", while ".doc" stays as
// it is. The typed case is kept, and another ending such as ".dat" gets ".txt" added after it.
TEST(WizardNameRule, AppendsTxtUnlessTxtOrDocInAnyCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"Data.TXT", "Data.TXT"}, {"data", "data.txt"},       {"data.dat", "data.dat.txt"},
        {"a.Doc", "a.Doc"},       {"x.text", "x.text.txt"},   {"txt", "txt.txt"},
        {".doc", ".doc"},         {"结构.txt", "结构.txt"},   {"结构", "结构.txt"},
    };
    for (const auto& [typed, final] : cases) EXPECT_EQ(finalDataFileName(typed), final) << typed;
}

// The minimum is held against the rounded number: "1.5" rounds to 2 and meets the minimum 2, while
// "0.5" rounds to 0 and misses the minimum 1. Surrounding spaces and an exponent are accepted.
TEST(WizardBoxes, WholeNumbersRoundHalfToEvenAndRefuseWhatIsNoNumber) {
    struct Case {
        const char* text;
        int minimum;
        int expected;  // -999: refused
    };
    // A comma, ASCII or full-width, is refused and not read as a decimal point. "1e40" is a number
    // but does not fit an int, so it is refused too.
    const Case cases[] = {
        {"2.5", 1, 2},   {"3.5", 1, 4},    {"1.5", 2, 2},   {" 7 ", 1, 7},   {"0.5", 1, -999},
        {"1", 2, -999},  {"abc", 0, -999}, {"", 0, -999},   {"2,0", 0, -999}, {"2，0", 0, -999},
        {"-1", 0, -999}, {"0", 0, 0},      {"1e3", 1, 1000}, {"1e40", 0, -999},
    };
    for (const auto& c : cases) {
        if (c.expected == -999) {
            EXPECT_THROW(wholeBox(c.text, c.minimum), InputRefused) << c.text;
        } else {
            EXPECT_EQ(wholeBox(c.text, c.minimum), c.expected) << c.text;
        }
    }
}

TEST(WizardBoxes, StageSummaryCountsCharactersNotBytes) {
    std::string forty;
    // In UTF-8 each of these characters takes three bytes, so forty of them are 120 bytes and
    // still pass. The one-byte "a" added below makes a forty-first character and is refused.
    for (int i = 0; i < 40; ++i) forty += "荷";
    EXPECT_NO_THROW(checkStageSummary(forty));
    EXPECT_THROW(checkStageSummary(forty + "a"), InputRefused);
    EXPECT_NO_THROW(checkStageSummary(""));
    EXPECT_THROW(checkStageSummary("加载,1"), InputRefused);
    EXPECT_THROW(checkStageSummary("加载，1"), InputRefused);
}

// The arguments are file name, project name and node count. The project name has no
// forty-character limit like the stage summary's: 61 characters pass.
TEST(WizardFirstWindow, ChecksNamesAndNodeCount) {
    EXPECT_EQ(checkFirstWindow("f", "p", "2.5").nodeCount, 2);
    EXPECT_EQ(checkFirstWindow("f", "p", "1.5").nodeCount, 2);
    EXPECT_EQ(checkFirstWindow("f", std::string(61, 'x'), "2").projectName, std::string(61, 'x'));
    // Each row breaks one rule. The count "1" is below the minimum of 2, and "32768" is one more
    // than a signed 16-bit number holds.
    const std::vector<std::vector<std::string>> refused = {
        {"", "p", "2"},   {"a,b", "p", "2"}, {"a，b", "p", "2"}, {"f", "", "2"},
        {"f", "p,q", "2"}, {"f", "p，q", "2"}, {"f", "p", "1"},   {"f", "p", "x"},
        {"f", "p", "2,5"}, {"f", "p", "32768"},
    };
    for (const auto& r : refused)
        EXPECT_THROW(checkFirstWindow(r[0], r[1], r[2]), InputRefused) << r[0] << "|" << r[1] << "|" << r[2];
}

// The two joins format differently. The numbered line writes 0.0000118 as 1.18E-05. The joined
// line gives every number a leading place for its sign, so 100 follows the comma with a space and
// -50 without one, and it drops the zero before the point, as in .002.
TEST(WizardTranscriptLines, NumberTextJoins) {
    EXPECT_EQ(numberedTranscriptLine(1, {0, 0}), "1, 0, 0");
    EXPECT_EQ(numberedTranscriptLine(1, {210, 78.5, 0.0000118}), "1, 210, 78.5, 1.18E-05");
    EXPECT_EQ(joinedTranscriptLine({2, 100, 100, -50}), " 2, 100, 100,-50");
    EXPECT_EQ(joinedTranscriptLine({6, 0, 0, 0.002}), " 6, 0, 0, .002");
}

// Record captions take the bare number, while the stage count captions take the whole label, such
// as "12Step", and set it behind the same leading character.
TEST(WizardCaptions, BuiltFromIndexLabelAndStage) {
    EXPECT_EQ(recordCaption(StepWindow::wenjianxy, 3), "建立文件_步骤1_节点信息3坐标信息");
    EXPECT_EQ(recordCaption(StepWindow::wenjianelement, 1), "建立文件_步骤2_单元信息1单元信息");
    EXPECT_EQ(stageCountCaption(StepWindow::wenjianjiedian1, "12Step"),
              "建立文件_步骤8_第12Step加载工况开始_节点集中力");
    EXPECT_EQ(stageCountCaption(StepWindow::wenjiandanyuan2, "2Step"),
              "建立文件_步骤8_第2Step加载工况_单元集中力");
    EXPECT_EQ(loadRecordCaption(LoadKind::Nodal, 3), "建立文件_步骤8_第3_节点集中力");
}

// ---- the driver ----

class MemoryTranscript : public Transcript {
public:
    void setTranscriptText(std::string_view t) override { text = t; }
    // The line break goes in front of the new line, so the text ends with its last line and not
    // with an empty one.
    void appendTranscriptLine(std::string_view line) override {
        text += "\r\n";
        text += line;
    }
    std::string text;
};

// Plays each step window with the check/accept functions the windows use, from a script of
// answers per window.
class ScriptedHost : public StepHost {
public:
    explicit ScriptedHost(WizardSession& s) : session(s) {}
    void showStep(StepWindow w) override {
        shown.push_back(w);
        auto it = script.find(w);
        // A failed ASSERT_NE returns from this function, so the end iterator is not dereferenced
        // for a window that has no script.
        ASSERT_NE(it, script.end()) << "no script for " << stepWindowName(w);
        it->second();
    }
    WizardSession& session;
    // One answer serves every showing of its window. A window shown once per record therefore
    // reads the current index itself, or counts its showings.
    std::map<StepWindow, std::function<void()>> script;
    std::vector<StepWindow> shown;
};

class WizardDriverTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the session and its data file are gone before the
    // folder is left and removed.
    TempFolder folder;
    MemoryTranscript transcript;
    WizardSession session{transcript};
    ScriptedHost host{session};

    // The number the driver has put in the index file for the window being shown. It must be read
    // inside the answer, as it changes from showing to showing.
    int index() { return static_cast<int>(handover::readNumbers(handover::kIndex).at(0)); }
    std::string stageLabelFile() { return handover::readLines(handover::kStageLabel).at(0); }

    // Answers the windows before the stage count: one element, three supports, no cable, one
    // material and one section. Every node is answered with 0, 0; the increment 1 is not added to
    // the next node here, since these answers take their values from the script and not from a
    // window's boxes.
    void scriptModelPart() {
        host.script[StepWindow::wenjianxy] = [this] {
            acceptNode(session, index(), checkNode("0", "0", "1", "0"));
        };
        host.script[StepWindow::wenjianelement1] = [] { returnCount(handover::kElementCount, 1); };
        host.script[StepWindow::wenjianelement] = [this] {
            acceptElement(session, index(), checkElement({"1", "2", "1", "0", "0", "0"}, 1, 1));
        };
        host.script[StepWindow::wenjianinstall] = [this] {
            acceptElementStage(session, index(), checkStageSpan("1", "1000"));
        };
        host.script[StepWindow::wenjiansupport2] = [] { returnCount(handover::kSupportCount, 3); };
        host.script[StepWindow::wenjiansupport] = [this] {
            acceptSupport(session, index(), checkSupport("1", "2--竖向支座", "0--双向支座"));
        };
        host.script[StepWindow::wenjiansupport1] = [this] {
            acceptSupportStage(session, index(), checkStageSpan("1", "1000"));
        };
        host.script[StepWindow::wenjianlansuo1] = [] { returnCount(handover::kCableCount, 0); };
        host.script[StepWindow::wenjianE1] = [] { returnCount(handover::kMaterialCount, 1); };
        host.script[StepWindow::wenjianE] = [this] {
            acceptMaterial(session, index(), checkMaterial("210", "78.5", "0.0000118"));
        };
        host.script[StepWindow::wenjiansection1] = [] { returnCount(handover::kSectionCount, 1); };
        host.script[StepWindow::wenjiansection] = [this] {
            acceptSection(session, index(), checkSection("1", "1", "100", "100", "1"));
        };
        host.script[StepWindow::wenjianwendu] = [this] { acceptCorrectionFlags(session, 2, 2); };
    }

    // Starts the data file that runWizardSteps goes on writing, so it must come before the driver.
    // The driver gets its node count separately, as an argument of its own.
    void start() {
        FirstWindowInput in = checkFirstWindow("d", "p", "2");
        startDataFile(session, finalDataFileName(in.fileName), in);
    }
};

// Two stages with one nodal load, in the second stage, tell the two hand-over values apart: count
// windows must see the label and record windows the stage number.
TEST_F(WizardDriverTest, StagesHandLabelsToCountWindowsAndStageNumbersToRecordWindows) {
    scriptModelPart();
    host.script[StepWindow::wenjiangongkuang] = [] { returnCount(handover::kStageCount, 2); };
    std::vector<std::string> labels;
    std::vector<int> nodalIndexes;
    host.script[StepWindow::wenjianjiedian1] = [&] {
        labels.push_back(stageLabelFile());
        // The first argument is the number of nodal loads. With 0 for stage 1 and 1 for stage 2
        // the nodal record window opens once in the whole run.
        returnStageStart(labels.back() == "2Step" ? 1 : 0, "");
    };
    host.script[StepWindow::wenjianjiedian] = [&] {
        nodalIndexes.push_back(index());
        acceptLoad(session, LoadKind::Nodal, checkLoad(LoadKind::Nodal, {"1", "0", "5", "0"}));
    };
    for (auto kind : kLoadKinds) {
        if (kind == LoadKind::Nodal) continue;
        const auto& info = loadKindInfo(kind);
        // The count file name is copied into the answer because info no longer exists when the
        // driver calls it, after this loop.
        host.script[info.countWindow] = [&, file = info.countFile] {
            labels.push_back(stageLabelFile());
            returnCount(file, 0);
        };
    }
    start();
    EXPECT_EQ(runWizardSteps(session, host, 2), WizardEnd::Completed);
    // Two stages times six load kinds give twelve count windows, the nodal one being part of the
    // stage start window.
    ASSERT_EQ(labels.size(), 12u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(labels[i], "1Step");
    for (int i = 6; i < 12; ++i) EXPECT_EQ(labels[i], "2Step");
    // The record window's index is 2, the stage number. A record number would have been 1 here.
    EXPECT_EQ(nodalIndexes, std::vector<int>{2});
    EXPECT_FALSE(session.dataFileOpen());
    EXPECT_EQ(folder.handOverFiles(), std::vector<std::string>{});
    const std::string file = molva::text::readTextFile("d.txt", molva::text::FileKind::StructureData);
    // After the stage header with its empty summary come the nodal count 1, the record typed as 1,
    // 0, 5, 0, and the 0 of the next load group.
    EXPECT_NE(file.find("2Step--\r\n1\r\n1,     .000,       5.000,      .000\r\n0\r\n"), std::string::npos)
        << file;
    EXPECT_TRUE(file.ends_with("0\r\nEND\r\n"));
}

// An empty line in the count file holds no number, so the driver stops at the element count. The
// two nodes written before it stay in the file.
TEST_F(WizardDriverTest, CountWindowClosedWithItsEmptyLineStopsTheDriver) {
    scriptModelPart();
    host.script[StepWindow::wenjianelement1] = [] {
        handover::writeLines(handover::kElementCount, {""});
    };
    start();
    EXPECT_THROW(runWizardSteps(session, host, 2), WizardStopped);
    // The file is closed here so that the records written before the stop can be read back.
    session.closeDataFile();
    const std::string file = molva::text::readTextFile("d.txt", molva::text::FileKind::StructureData);
    EXPECT_TRUE(file.ends_with("2,     .000,      .000\r\n")) << file;
    EXPECT_EQ(file.find("END"), std::string::npos);
}

TEST_F(WizardDriverTest, RecordWindowThatLeavesWithoutItsRecordStopsTheDriver) {
    scriptModelPart();
    int shows = 0;
    host.script[StepWindow::wenjianxy] = [&] {
        // The second showing returns without accepting a node. Three nodes are asked for but the
        // window is shown only twice, so the driver checks after each showing and not after the
        // whole table.
        if (++shows == 1) acceptNode(session, index(), checkNode("0", "0", "0", "0"));
    };
    start();
    EXPECT_THROW(runWizardSteps(session, host, 3), WizardStopped);
    EXPECT_EQ(shows, 2);
}

TEST_F(WizardDriverTest, TableCountAbove32767StopsTheDriver) {
    scriptModelPart();
    // 32768 is one above the largest signed 16-bit value, and the driver refuses it although
    // returnCount took it.
    host.script[StepWindow::wenjianelement1] = [] { returnCount(handover::kElementCount, 32768); };
    start();
    EXPECT_THROW(runWizardSteps(session, host, 2), WizardStopped);
}

// The driver counts table records and stages in 16 bits: a count above 32767 that a count
// window accepted stops it before anything of that table or of the stages is written.
TEST_F(WizardDriverTest, SupportMaterialSectionAndStageCountsAbove32767StopTheDriver) {
    const std::pair<StepWindow, std::string_view> cases[] = {
        {StepWindow::wenjiansupport2, handover::kSupportCount},
        {StepWindow::wenjianE1, handover::kMaterialCount},
        {StepWindow::wenjiansection1, handover::kSectionCount},
        {StepWindow::wenjiangongkuang, handover::kStageCount},
    };
    // Every round scripts all the windows again, which puts a good count back in place of the
    // 32768 of the round before.
    for (const auto& [window, file] : cases) {
        scriptModelPart();
        host.script[StepWindow::wenjiangongkuang] = [] { returnCount(handover::kStageCount, 1); };
        // This is not a WizardStopped, so a driver that went as far as the first stage would fail
        // the expectation below with a different exception.
        host.script[StepWindow::wenjianjiedian1] = [] { throw std::runtime_error("a stage began"); };
        // Assigned last, so the oversized count replaces the good one set above. In the stage
        // count round it overrides the count of 1.
        host.script[window] = [file = file] { returnCount(file, 32768); };
        start();
        EXPECT_THROW(runWizardSteps(session, host, 2), WizardStopped) << stepWindowName(window);
        // The session is shared by all rounds, so this round's file is closed before start()
        // begins the next one.
        session.closeDataFile();
        const std::string written = molva::text::readTextFile("d.txt", molva::text::FileKind::StructureData);
        EXPECT_EQ(written.find("32768"), std::string::npos) << stepWindowName(window);
        // Stage headers read like "1Step--", so the word "Step" in the file would mean that a
        // stage was written.
        EXPECT_EQ(written.find("Step"), std::string::npos) << stepWindowName(window);
    }
}

TEST_F(WizardDriverTest, AbandonedStepEndsTheRunWithoutEnd) {
    scriptModelPart();
    // The window leaves no count behind, as in the stopped runs, but the session is marked. The
    // driver then returns Abandoned instead of throwing WizardStopped.
    host.script[StepWindow::wenjianelement1] = [this] { session.markAbandoned(); };
    start();
    EXPECT_EQ(runWizardSteps(session, host, 2), WizardEnd::Abandoned);
}

}  // namespace
