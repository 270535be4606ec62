// Flange stresses and the cable's equivalent modulus, with the rows that print them.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "mordavex/analysis_run/results/report.h"
#include "mordavex/analysis_run/results/result_files.h"
#include "mordavex/analysis_run/results/stage_values.h"
#include "mordavex/run_text/run_data_error.h"
#include "test_support.h"
#include "tests/support/case_name.h"

namespace molva::mordavex::results::testing {
namespace {

struct FlangeCase {
    const char* name;
    EndForces forces;  // kept: 10 kN, 10 kN.m
    double area, top, bottom;
    FlangeStresses kept;       // 0.1 MPa
    const char* printedRow;    // the stress row of TResults.txt, STRIT STRIB STRJT STRJB in MPa
};

// 1000·N/A − 1000·M/WT at the top, + 1000·M/WB at the bottom, the same rule at both ends.
const FlangeCase kFlangeCases[] = {
    {"axial only", {10, 0, 0, 10, 0, 0}, 100, 1000, 1000, {100, 100, 100, 100}, "10.000 10.000 10.000 10.000"},
    {"positive moment lowers the top", {10, 5, 0, 10, 5, 0}, 100, 1000, 1000, {95, 105, 95, 105},
     "9.500 10.500 9.500 10.500"},
    {"moduli differ, J end in compression", {0, 2, 0, -4, -3, 0}, 200, 400, 800, {-5, 2.5, -12.5, -23.75},
     "-0.500 0.250 -1.250 -2.375"},
};

class FlangeStressTable : public ::testing::TestWithParam<FlangeCase> {};

TEST_P(FlangeStressTable, KeptValuesAndPrintedRow) {
    const FlangeCase& c = GetParam();
    const FlangeStresses s = flangeStresses(c.forces, c.area, c.top, c.bottom, 1, 1);
    EXPECT_DOUBLE_EQ(s.topI, c.kept.topI);
    EXPECT_DOUBLE_EQ(s.bottomI, c.kept.bottomI);
    EXPECT_DOUBLE_EQ(s.topJ, c.kept.topJ);
    EXPECT_DOUBLE_EQ(s.bottomJ, c.kept.bottomJ);

    LineCapture report, displacement, stress, stageTable;
    const ElementTotal element[] = {{1, 1, 2, c.forces, s}};
    writeStageTotals({report, displacement, stress, stageTable}, {{}, element, {}});
    // stress file: count, force row, count, stress row, support count
    ASSERT_EQ(stress.lines.size(), 5u);
    std::istringstream printed(c.printedRow);
    std::string a, b, cc, d;
    printed >> a >> b >> cc >> d;
    EXPECT_EQ(stress.lines[3], cols({{1, "1"}, {16, a}, {28, b}, {40, cc}, {52, d}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, FlangeStressTable, ::testing::ValuesIn(kFlangeCases), molva::testing::CaseName());

TEST(FlangeStresses, ZeroAreaOrModulusStopsTheRunNamingElementAndStage) {
    try {
        flangeStresses({1, 1, 0, 1, 1, 0}, 0, 10, 10, 7, 3);
        FAIL() << "no error";
    } catch (const RunDataError& e) {
        EXPECT_NE(e.where().find("单元7"), std::string::npos);
        EXPECT_NE(e.where().find("第3工况"), std::string::npos);
    }
    EXPECT_THROW(flangeStresses({1, 1, 0, 1, 1, 0}, 10, 10, 0, 1, 1), RunDataError);
    // A section modulus of 0 with no moment still divides 0 by 0.
    EXPECT_THROW(flangeStresses({1, 0, 0, 1, 0, 0}, 10, 0, 10, 1, 1), RunDataError);
}

// The stresses are computed for both ends at once; every end must still give the bits of
// 1000·N/A ∓ 1000·M/W in that order, signed zeros and rounding included.
TEST(FlangeStresses, EachEndGivesTheBitsOfTheFormula) {
    struct Case {
        EndForces f;
        double area, top, bottom;
    };
    const Case cases[] = {
        {{-0.0, -0.0, 0, 0.0, -0.0, 0}, 7, 3, 11},                     // signed zeros at both ends
        {{1.0 / 3, 2.0 / 3, 0, -5.0 / 7, 1e-3, 0}, 0.3, 0.7, 1.1},      // every quotient rounds
        {{4e-320, -4e-320, 0, 1e290, -1e290, 0}, 10, 3e7, 2e-7},        // subnormal, huge
        {{12.5, -3.25, 9, 0.1, 0.2, -9}, 123.456, -78.9, 0.001},         // a negative modulus
    };
    const auto bits = [](double x) {
        std::uint64_t b;
        std::memcpy(&b, &x, sizeof b);
        return b;
    };
    for (const Case& c : cases) {
        volatile double area = c.area, top = c.top, bottom = c.bottom;  // no folding at compile time
        const double topI = 1000 * c.f.axialI / area - 1000 * c.f.momentI / top;
        const double bottomI = 1000 * c.f.axialI / area + 1000 * c.f.momentI / bottom;
        const double topJ = 1000 * c.f.axialJ / area - 1000 * c.f.momentJ / top;
        const double bottomJ = 1000 * c.f.axialJ / area + 1000 * c.f.momentJ / bottom;
        const FlangeStresses s = flangeStresses(c.f, c.area, c.top, c.bottom, 1, 1);
        EXPECT_EQ(bits(s.topI), bits(topI)) << c.area;
        EXPECT_EQ(bits(s.bottomI), bits(bottomI)) << c.area;
        EXPECT_EQ(bits(s.topJ), bits(topJ)) << c.area;
        EXPECT_EQ(bits(s.bottomJ), bits(bottomJ)) << c.area;
    }
}

TEST(FlangeStresses, AnOverflowAtOneEndOnlyStillStopsTheRun) {
    // End I is ordinary; at end J the moment over a tiny modulus overflows, on one flange only.
    EXPECT_THROW(flangeStresses({1, 1, 0, 1, 1e300, 0}, 10, 1e-10, 10, 4, 2), RunDataError);
    EXPECT_THROW(flangeStresses({1, 1, 0, 1, 1e300, 0}, 10, 10, 1e-10, 4, 2), RunDataError);
    // And at end I only.
    EXPECT_THROW(flangeStresses({1e306, 0, 0, 1, 0, 0}, 1, 10, 10, 4, 2), RunDataError);
    EXPECT_NO_THROW(flangeStresses({1e300, 1e300, 0, 1, 1, 0}, 10, 10, 10, 4, 2));
}

TEST(CableModulus, TheExampleCablePrints198_9670) {
    // E0 200 GPa (kept 20), L 100 m, horizontal cosine 0.8, stress 500 MPa (kept 5000):
    // quotient 7.78752 / 1500 = 0.00519168.
    const double e = equivalentCableModulus(20, 100, 0.8, 5000, 1, 2);
    EXPECT_NEAR(e, 20 / 1.00519168, 1e-12);
    EXPECT_NEAR(e, 19.8967, 5e-5);
    LineCapture report;
    const CableModulus rows[] = {{1, e}};
    writeCableModulusTable(report, rows);
    EXPECT_EQ(report.lines,
              (std::vector<std::string>{"### 修正模量 ###", "索单元编号   弹性模量(GPa)", cols({{3, "1"}, {14, "198.9670"}})}));
}

TEST(CableModulus, DependsOnTheSizeOfTheCosineAndKeepsE0ForAVerticalCable) {
    EXPECT_DOUBLE_EQ(equivalentCableModulus(20, 100, -0.8, 5000, 1, 1), equivalentCableModulus(20, 100, 0.8, 5000, 1, 1));
    EXPECT_DOUBLE_EQ(equivalentCableModulus(20, 100, 0, 5000, 1, 1), 20);
}

TEST(CableModulus, ACompressedCableIsComputedAsItComes) {
    // The quotient is negative: the modulus rises above E0.
    const double e = equivalentCableModulus(20, 100, 0.8, -5000, 1, 1);
    EXPECT_NEAR(e, 20 / (1 - 0.00519168), 1e-12);
}

TEST(CableModulus, ACableWithoutStressStopsTheRunNamingCableAndStage) {
    try {
        equivalentCableModulus(20, 100, 0.8, 0, 4, 6);
        FAIL() << "no error";
    } catch (const RunDataError& e) {
        EXPECT_NE(e.where().find("缆索单元4"), std::string::npos);
        EXPECT_NE(e.where().find("第6工况"), std::string::npos);
        EXPECT_EQ(std::string(e.what()).rfind(std::string(RunDataError::runMessage()), 0), 0u);
    }
}

TEST(CableModulus, AStressWhoseCubeUnderflowsStopsTheRunInsteadOfGivingZero) {
    // 12·s³·1e-9 underflows to 0 (or a subnormal): the quotient overflows, as a division by
    // zero would; the modulus must not come out as E0 / infinity = 0.
    for (double s : {1e-110, -1e-110, 1e-103}) {
        try {
            const double e = equivalentCableModulus(20, 100, 0.8, s, 2, 5);
            FAIL() << "stress " << s << " gave " << e;
        } catch (const RunDataError& e) {
            EXPECT_NE(e.where().find("缆索单元2"), std::string::npos);
        }
    }
}

TEST(CableModulus, TableWithoutCablesHasOnlyItsTitles) {
    LineCapture report;
    writeCableModulusTable(report, {});
    EXPECT_EQ(report.lines, (std::vector<std::string>{"### 修正模量 ###", "索单元编号   弹性模量(GPa)"}));
}

}  // namespace
}  // namespace molva::mordavex::results::testing
