// Parts of the calculation report whose layout the golden run does not reach or shows once.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "mordavex/analysis_run/results/report.h"
#include "mordavex/analysis_run/results/result_files.h"
#include "mordavex/solver/load_echo_lines.h"
#include "test_support.h"

namespace molva::mordavex::results::testing {
namespace {

using Lines = std::vector<std::string>;

// Each case hands one report writer a LineCapture and compares the captured lines with literal
// text or with cols, which puts pieces at columns counted from 1. The cases share no state and
// open no files. Together they pin where long lists wrap, what an empty list still prints, and how
// forces and rotations are scaled on their way to the page.
TEST(Report, HeadIsEightLinesWithTheProjectNameInOneHundredCharacters) {
    LineCapture out;
    // The name has 3 characters, so 97 blanks fill the field to 100. The count goes by characters,
    // not by the 9 bytes of its UTF-8 form.
    writeReportHead(out, "某大桥");
    EXPECT_EQ(out.lines, (Lines{"", "项目名称：某大桥" + std::string(97, ' '), "",
                                "计    算：______________________ 日期：_________________", "",
                                "复    核：______________________ 日期：_________________", "", ""}));
}

TEST(Report, StageBannerPutsStepInColumns21To25AndTheStageInColumn30) {
    LineCapture out;
    writeStageBanner(out, 1);
    const std::string stars = "              ************************** ";
    EXPECT_EQ(out.lines, (Lines{stars, cols({{21, "STEP="}, {30, "1 "}}), stars}));
}

TEST(Report, SelfWeightEchoPutsSixEntriesOnALine) {
    std::vector<InstalledElement> seven;
    // Seven entries fill one line of six and start a second. Element 7 has no weight and must
    // still be listed, as 0.000.
    for (int e = 1; e <= 7; ++e) seven.push_back({e, e == 7 ? 0 : 78.5});
    LineCapture out;
    writeSelfWeightEcho(out, seven);
    ASSERT_EQ(out.lines.size(), 5u);
    EXPECT_EQ(out.lines[0], "### 单元自重荷载 ###");
    // The title is 17 characters long, so column 22 lies beyond it only if a Chinese character
    // counts as one column.
    EXPECT_EQ(out.lines[1], cols({{1, "### 本阶段安装单元总数 ###"}, {22, "7"}}));
    EXPECT_EQ(out.lines[2], "编号 容重    编号 容重     编号 容重    编号 容重     编号 容重     编号 容重 ");
    // Entries repeat every 13 columns, with the weight 5 columns after its element number: 1 and
    // 6, 14 and 19, up to 66 and 71.
    EXPECT_EQ(out.lines[3], cols({{1, "1"}, {6, "78.500"}, {14, "2"}, {19, "78.500"}, {27, "3"}, {32, "78.500"},
                                  {40, "4"}, {45, "78.500"}, {53, "5"}, {58, "78.500"}, {66, "6"}, {71, "78.500"}}));
    EXPECT_EQ(out.lines[4], cols({{1, "7"}, {6, "0.000"}}));
}

TEST(Report, AStageWithoutInstalledElementsStillWritesTheSelfWeightTitles) {
    LineCapture out;
    writeSelfWeightEcho(out, {});
    ASSERT_EQ(out.lines.size(), 3u);
    EXPECT_EQ(out.lines[1], cols({{1, "### 本阶段安装单元总数 ###"}, {22, "0"}}));
}

TEST(Report, LoadEchoRecordsAtTheirColumns) {
    LineCapture out;
    writeLoadEchoHeading(out, LoadEcho::Distributed, 2);
    writeLoadEchoRecord(out, LoadEcho::Distributed, {14, 0, 7.5, -1, -2, 3.25, 0.5});
    // The count is printed as given, even when it is -1.
    writeLoadEchoHeading(out, LoadEcho::Temperature, -1);
    writeLoadEchoRecord(out, LoadEcho::Temperature, {3, 25, -12.5});
    EXPECT_EQ(out.lines,
              (Lines{cols({{1, "### 均布荷载总数 ###"}, {20, "2"}}),
                     "单元号作用点1(m)作用点2(m) 水平力1(kN/m)水平力2(kN/m) 竖向力1(kN/m)竖向力2(kN/m)",
                     cols({{1, "14"}, {7, "0.000"}, {17, "7.500"}, {27, "-1.000"}, {40, "-2.000"}, {53, "3.250"},
                           {66, "0.500"}}),
                     cols({{1, "### 温度荷载总数 ###"}, {24, "-1"}}), "单元编号 上翼温度(^c)  下翼温度(^c)",
                     cols({{1, "3"}, {10, "25.000"}, {24, "-12.500"}})}));
    // Three values are refused for a nodal record. The captured lines were compared before this
    // call, so nothing is checked about output it may leave.
    EXPECT_THROW(writeLoadEchoRecord(out, LoadEcho::Nodal, {1, 2, 3}), std::invalid_argument);
}

TEST(Report, ReengageLinesByDirection) {
    LineCapture out;
    writeReengageLine(out, 12.0201, 2, -0.25);
    // Direction 3 is a rotation: the value is divided by 100 and labelled rad, so 0.5 prints as
    // 0.005. Direction 2 above keeps its value and is labelled cm.
    writeReengageLine(out, 7.0301, 3, 0.5);  // 0.5 hundredths of a radian
    EXPECT_EQ(out.lines, (Lines{cols({{1, "### 恢复受力进行体系调整支点编号 ###"}, {26, "12.0201"}, {35, "位移Y="},
                                      {43, "-0.250"}, {53, "(cm)"}}),
                                cols({{1, "### 恢复受力进行体系调整支点编号 ###"}, {26, "7.0301"}, {35, "转角C="},
                                      {43, "0.005"}, {53, "(rad)"}})}));
}

TEST(Report, RemovedListsPutThirteenNumbersOnALine) {
    std::vector<int> fourteen;
    // Fourteen is one more than a line holds, which leaves 114 alone on the last line.
    for (int e = 101; e <= 114; ++e) fourteen.push_back(e);
    LineCapture out;
    writeRemovedElements(out, fourteen);
    ASSERT_EQ(out.lines.size(), 4u);
    EXPECT_EQ(out.lines[0], cols({{1, "### 拆除单元总数 ###"}, {25, "14"}}));
    EXPECT_EQ(out.lines[1], "编号  编号  编号  编号  编号   编号  编号  编号   编号  编号  编号  编号  编号");
    std::string first = "101";
    // Three digits and three blanks make a step of 6 columns, the same step that puts 950 in
    // column 7 below.
    for (int k = 1; k < 13; ++k) first += "   " + std::to_string(101 + k);
    EXPECT_EQ(out.lines[2], first);
    EXPECT_EQ(out.lines[3], "114");

    // The caption for supports has two blanks before its ninth entry where the one for elements
    // has three, so the two texts are not interchangeable.
    LineCapture supports;
    const int removed[] = {3, 950};
    writeRemovedSupports(supports, removed);
    EXPECT_EQ(supports.lines, (Lines{cols({{1, "### 拆除支承单元总数 ###"}, {27, "2"}}),
                                     "编号  编号  编号  编号  编号   编号  编号  编号  编号  编号  编号  编号  编号",
                                     cols({{1, "3"}, {7, "950"}})}));
}

TEST(Report, EndForceRowsKeepThreeDigitNodesBesideTheirDashes) {
    LineCapture out;
    // Forces are printed at ten times their stored value, so 1 becomes 10.00 and -2 becomes
    // -20.00. The node pair 100--101 fills columns 7 to 14, just short of the first force in
    // column 16.
    const ElementForces rows[] = {{7, 100, 101, {1, -2, 0.3, -1, 2, -0.3}}};
    writeEndForceTable(out, rows);
    EXPECT_EQ(out.lines,
              (Lines{"本阶段单元两端(对应编号)轴向力(kN),弯矩(kN.m),剪力(kN)",
                     "编号   节点    RNI.        RMI.        RQI.        RNJ.        RMJ.        RQJ.",
                     cols({{1, "7"}, {7, "100--101"}, {16, "10.00"}, {28, "-20.00"}, {40, "3.00"}, {52, "-10.00"},
                           {64, "20.00"}, {76, "-3.00"}})}));
}

TEST(Report, ReleaseLineEndsWithTheUnitRightAfterTheReaction) {
    LineCapture out;
    // The reaction is also multiplied by ten, -3.5 giving -35.000, and the unit follows with no
    // blank between.
    writeReleaseLine(out, 12.0201, -3.5);
    EXPECT_EQ(out.lines, (Lines{cols({{1, "### 释放支承力支座编号 ###"}, {20, "12.0201"}, {32, "支承力F(/M)="},
                                      {46, "-35.000kN(/kN.m)"}})}));
}

}  // namespace
}  // namespace molva::mordavex::results::testing
