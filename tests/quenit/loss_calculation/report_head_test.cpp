// The report head: line by line with the defaults, the stressing modes, and the run stopping
// where a parameter cannot be printed.
#include <gtest/gtest.h>

#include "tendon_fixture.h"

using namespace quenit_test;
using molva::quenit::runCalculation;
using molva::quenit::StopScope;

namespace {

const std::vector<std::string> kDefaultHead = {
    "",
    "项目名称：项目名称",
    "",
    "计算：__________   日期：________年____月____日",
    "",
    "复核：__________   日期：________年____月____日",
    "",
    "预应力体系：后张法",
    "张拉方式：两端张拉",
    "弹性模量(GPa)：195.000",
    "面积(mm^2)：2641.000",
    "I端张拉力(kN)：3100.000" + blanks(7) + "J端张拉力(kN)：3100.000",
    "",
    "混凝土的收缩和徐变损失  σs1：不计算",
    "预应力钢筋的应力松弛损失σs2：不计算",
    "张拉端锚具变形和钢筋回缩损失  σs3：  I端(mm):6.000" + blanks(14) + "J端(mm):6.000",
    "预应力钢筋与孔道壁之间摩擦损失σs4：  孔道摩擦系数μ值:0.250" + blanks(5) + "孔道偏差系数k值:0.0025",
    "预应力钢筋与台座的温度差损失  σs5：不计算",
    "混凝土的弹性压缩损失σs6：不计算",
    "锚口及喇叭口摩阻损失：  锚口值(%):2.500     喇叭口值(%):3.000",
    "每一反向曲线伸长量修正值(%)：5.000",
};

CalculationInput straightTendon() {
    return makeInput(tendonCells(0, 1, {{10, 1, 0}}));
}

// The box text when the run stopped on head line `stop`: lines 1 .. stop-1.
std::string headBefore(int stop) {
    std::string text;
    for (int i = 1; i <= stop - 2; ++i) text += "\r\n" + kDefaultHead[static_cast<std::size_t>(i)];
    return text;
}

}  // namespace

TEST(ReportHead, DefaultsLineByLine) {
    const CalculationResult r = runCalculation(straightTendon());
    ASSERT_TRUE(r.completed()) << r.stopMessage;
    const std::vector<std::string> lines = boxLines(r.text);
    ASSERT_GT(lines.size(), kDefaultHead.size());
    for (std::size_t i = 0; i < kDefaultHead.size(); ++i) {
        EXPECT_EQ(lines[i], kDefaultHead[i]) << "line " << i + 1;
    }
    // The tendon block follows after one empty line; the text ends with "END", no line end.
    EXPECT_EQ(lines[21], "");
    EXPECT_EQ(r.text.substr(0, 2), "\r\n");
    EXPECT_EQ(r.text.substr(r.text.size() - 5), "\r\nEND");
}

// GCC 12 takes a std::string built or inserted into here, inlined, for an overlapping copy (a
// known false positive of -Wrestrict at -O3): silenced for this function alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
TEST(ReportHead, StressingModeAndDisabledBoxesStillPrinted) {
    struct Case {
        StressingMode mode;
        const char* line9;
    };
    for (const Case& c : {Case{StressingMode::BothEnds, "张拉方式：两端张拉"},
                          Case{StressingMode::IEnd, "张拉方式：I单端张拉"},
                          Case{StressingMode::JEnd, "张拉方式：J单端张拉"}}) {
        CalculationInput in = straightTendon();
        in.parameters.mode = c.mode;
        in.parameters.forceI = " 2000 ";
        in.parameters.setJ = "4";
        const std::vector<std::string> lines = boxLines(runCalculation(in).text);
        EXPECT_EQ(lines[8], c.line9);
        EXPECT_EQ(lines[11], "I端张拉力(kN)：2000.000" + blanks(7) + "J端张拉力(kN)：3100.000");
        EXPECT_EQ(lines[15],
                  "张拉端锚具变形和钢筋回缩损失  σs3：  I端(mm):6.000" + blanks(14) + "J端(mm):4.000");
    }
}
#pragma GCC diagnostic pop

TEST(ReportHead, ProjectNameUnchanged) {
    CalculationInput in = straightTendon();
    in.projectName = "";
    EXPECT_EQ(boxLines(runCalculation(in).text)[1], "项目名称：");
    in.projectName = "  某大桥 ";
    EXPECT_EQ(boxLines(runCalculation(in).text)[1], "项目名称：  某大桥 ");
}

// A parameter that cannot be printed ends the run on the line that prints it, with the
// lines before it in the box and nothing after.
TEST(ReportHead, StopsAtTheLineThatCannotBePrinted) {
    struct Case {
        const char* what;
        std::string molva::quenit::CalculationParameters::*field;
        const char* text;
        int stopLine;
    };
    using P = molva::quenit::CalculationParameters;
    const Case cases[] = {
        {"force of sixteen characters", &P::forceI, "100000000000", 12},
        {"I set too wide for its column", &P::setI, "1e15", 16},
        {"mu of twelve characters", &P::mu, "10000000", 17},
        {"modulus not a number", &P::modulus, "abc", 10},
        {"area empty", &P::area, "", 11},
        {"anchor set lone sign", &P::setJ, "-", 16},
        {"trumpet letters", &P::trumpetLoss, "3.0a", 20},
        {"reverse-curve value empty", &P::reverseCurve, "", 21},
    };
    for (const Case& c : cases) {
        CalculationInput in = straightTendon();
        in.parameters.*c.field = c.text;
        const CalculationResult r = runCalculation(in);
        EXPECT_EQ(r.stop, StopScope::Geometry) << c.what;
        EXPECT_EQ(r.stopMessage, "数据格式错误!") << c.what;
        EXPECT_EQ(r.text, headBefore(c.stopLine)) << c.what;
        EXPECT_EQ(r.hint, "提示：") << c.what;
        EXPECT_TRUE(r.sections.empty()) << c.what;
        EXPECT_EQ(r.theoreticalText, "") << c.what;
    }
}

TEST(ReportHead, ColumnFilledExactlyIsNoError) {
    // "I端张拉力(kN)：" + 15 characters reaches column 25 exactly: the J caption follows directly.
    CalculationInput in = straightTendon();
    in.parameters.forceI = "10000000000";
    const CalculationResult r = runCalculation(in);
    EXPECT_EQ(boxLines(r.text)[11], "I端张拉力(kN)：10000000000.000J端张拉力(kN)：3100.000");
}
