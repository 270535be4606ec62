// The eleven closed-form shapes: shown result lines for worked dimensions, the computed values
// against closed forms derived independently (sector, triangle and parallel-axis sums with the
// exact pi), shapes that must agree with each other, and refused inputs.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mordavex/section_calculator/section_formulas.h"
#include "mordavex/section_calculator/section_result.h"
#include "platform/text/cp936.h"
#include "tests/support/case_name.h"

using namespace molva::mordavex::section;

namespace {

constexpr double kTruePi = std::numbers::pi;

// The six values as the value line shows them, split at the blanks.
std::vector<std::string> shown(const SectionValues& v) {
    const std::string text = sectionResultText(v);
    const std::string line = text.substr(text.find("\r\n") + 2);
    std::vector<std::string> items;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && line[pos] == ' ') ++pos;
        const std::size_t end = line.find(' ', pos);
        items.push_back(line.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        pos = end == std::string::npos ? line.size() : end;
    }
    return items;
}

struct ShownCase {
    Shape shape;
    std::vector<std::string> inputs;
    std::vector<std::string> expected;  // F, Ix, Wxt, Wxb, ex, rx
};

class ShownValues : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownValues, MatchTheWorkedResults) {
    const ShownCase& c = GetParam();
    EXPECT_EQ(shown(computeFromTexts(c.shape, c.inputs)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    AllShapes, ShownValues,
    ::testing::Values(
        ShownCase{Shape::Rectangle, {"10", "20"}, {"200.00", "0.666667", "6.6667", "6.6667", "10.000", "5.774"}},
        ShownCase{Shape::Circle, {"10"}, {"78.54", "0.049087", "0.9817", "0.9817", "5.000", "2.500"}},
        ShownCase{Shape::Triangle, {"10", "30"}, {"150.00", "0.750000", "3.7500", "7.5000", "20.000", "7.071"}},
        ShownCase{Shape::Trapezoid, {"20", "40", "30"}, {"900.00", "6.500000", "39.0000", "48.7500", "16.667", "8.498"}},
        // The same shapes as a trapezoid: rectangle, triangle, and the triangle turned over.
        ShownCase{Shape::Trapezoid, {"10", "10", "20"}, {"200.00", "0.666667", "6.6667", "6.6667", "10.000", "5.774"}},
        ShownCase{Shape::Trapezoid, {"0", "10", "30"}, {"150.00", "0.750000", "3.7500", "7.5000", "20.000", "7.071"}},
        ShownCase{Shape::Trapezoid, {"10", "0", "30"}, {"150.00", "0.750000", "7.5000", "3.7500", "10.000", "7.071"}},
        ShownCase{Shape::Ellipse, {"10", "5"}, {"157.08", "0.098175", "1.9635", "1.9635", "5.000", "2.500"}},
        ShownCase{Shape::Ellipse, {"5", "5"}, {"78.54", "0.049087", "0.9817", "0.9817", "5.000", "2.500"}},
        ShownCase{Shape::Semicircle, {"10"}, {"39.27", "0.006860", "0.2385", "0.3230", "2.878", "1.322"}},
        ShownCase{Shape::Semicircle, {"20"}, {"157.08", "0.109760", "1.9080", "2.5840", "5.756", "2.643"}},
        ShownCase{Shape::HalfAnnulus, {"20", "10"}, {"117.81", "0.079300", "1.5708", "1.6015", "5.049", "2.594"}},
        // Without a hole: the semicircle's area, inertia and ex, moduli from Ix/ex.
        ShownCase{Shape::HalfAnnulus, {"20", "0"}, {"157.08", "0.109760", "1.9069", "2.5862", "5.756", "2.643"}},
        ShownCase{Shape::Sector, {"10", "90"}, {"78.54", "0.038407", "0.9607", "0.6399", "3.998", "2.211"}},
        ShownCase{Shape::Sector, {"10", "180"}, {"157.08", "0.109757", "1.9069", "2.5861", "5.756", "2.643"}},
        ShownCase{Shape::Segment, {"10", "90"}, {"28.54", "0.001690", "0.0970", "0.1423", "1.741", "0.769"}},
        ShownCase{Shape::Segment, {"10", "180"}, {"157.08", "0.109757", "1.9069", "2.5861", "5.756", "2.643"}},
        ShownCase{Shape::Segment, {"10", "360"}, {"314.16", "0.785398", "7.8540", "7.8540", "10.000", "5.000"}},
        ShownCase{Shape::PartialAnnulus, {"20", "10", "90"}, {"235.62", "0.198855", "3.3170", "2.8679", "5.995", "2.905"}},
        ShownCase{Shape::PartialAnnulus, {"20", "10", "360"},
                  {"942.48", "11.780972", "58.9049", "117.8097", "20.000", "11.180"}},
        // Without a hole: the sector of the same radius and angle.
        ShownCase{Shape::PartialAnnulus, {"10", "0", "90"}, {"78.54", "0.038407", "0.9607", "0.6399", "3.998", "2.211"}},
        ShownCase{Shape::HalfEllipse, {"10", "5"}, {"78.54", "0.013720", "0.4767", "0.6465", "2.878", "1.322"}},
        ShownCase{Shape::HalfEllipse, {"10", "10"}, {"157.08", "0.109757", "1.9069", "2.5861", "5.756", "2.643"}},
        // Spellings the boxes accept besides plain decimals.
        ShownCase{Shape::Rectangle, {" 1e1 ", "20."}, {"200.00", "0.666667", "6.6667", "6.6667", "10.000", "5.774"}}));

// --- against closed forms -----------------------------------------------------------------------

// Area, inertia (cm⁴) about the centroid, and distances from the centroid to the upper edge and
// to the bottom reference.
struct Exact {
    double F, I, ex, bottom;
};

// Circular sector of radius r about a vertical axis, half angle al: area, first moment and
// inertia about the horizontal axis through the vertex.
struct Sums {
    double A, M, I;
};
Sums sectorSums(double r, double al) {
    return {al * r * r, 2 * r * r * r * std::sin(al) / 3, std::pow(r, 4) / 8 * (2 * al + std::sin(2 * al))};
}
Exact fromSums(Sums s, double top, double bottomLevel) {
    const double yc = s.M / s.A;
    return {s.A, s.I - s.A * yc * yc, top - yc, yc - bottomLevel};
}

struct ExactCase {
    const char* name;
    Shape shape;
    std::vector<std::string> inputs;
    Exact exact;
    double tolerance;  // relative
};

std::vector<ExactCase> exactCases() {
    const double pi = kTruePi;
    std::vector<ExactCase> cases;
    cases.push_back({"rectangle", Shape::Rectangle, {"12", "30"}, {360, 12 * 27000.0 / 12, 15, 15}, 1e-12});
    cases.push_back({"circle", Shape::Circle, {"10"}, {25 * pi, pi * 1e4 / 64, 5, 5}, 1e-9});
    // Triangle apex up: centroid a third of the height above the base.
    cases.push_back({"triangle", Shape::Triangle, {"10", "30"}, {150, 7500, 20, 10}, 1e-12});
    // Trapezoid as a 20 x 30 rectangle and two triangles of total base 20, by parallel axes.
    {
        const double yc = (600 * 15 + 300 * 10) / 900.0;
        const double I = 45000 + 600 * (15 - yc) * (15 - yc) + 15000 + 300 * (10 - yc) * (10 - yc);
        cases.push_back({"trapezoid", Shape::Trapezoid, {"20", "40", "30"}, {900, I, 30 - yc, yc}, 1e-12});
    }
    cases.push_back({"ellipse", Shape::Ellipse, {"10", "5"}, {50 * pi, pi * 10 * 125 / 4, 5, 5}, 1e-9});
    // The semicircle windows work with rounded coefficients.
    {
        const double r = 5, yc = 4 * r / (3 * pi);
        cases.push_back({"semicircle", Shape::Semicircle, {"10"},
                         {pi * r * r / 2, (pi / 8 - 8 / (9 * pi)) * std::pow(r, 4), r - yc, yc}, 1e-3});
        const Sums outer = sectorSums(10, pi / 2), inner = sectorSums(5, pi / 2);
        cases.push_back({"half annulus", Shape::HalfAnnulus, {"20", "10"},
                         fromSums({outer.A - inner.A, outer.M - inner.M, outer.I - inner.I}, 10, 0), 2e-3});
    }
    // Sector: vertex at the bottom.
    cases.push_back({"sector 90", Shape::Sector, {"10", "90"}, fromSums(sectorSums(10, pi / 4), 10, 0), 1e-8});
    cases.push_back({"sector 270", Shape::Sector, {"10", "270"}, fromSums(sectorSums(10, 3 * pi / 4), 10, 0), 1e-8});
    // Segment: the sector less the triangle between the centre and the chord.
    for (double deg : {60.0, 90.0, 240.0}) {
        const double r = 10, al = deg * pi / 360;
        const Sums s = sectorSums(r, al);
        const double tA = r * r * std::sin(al) * std::cos(al);
        const double tM = tA * 2 * r * std::cos(al) / 3;
        const double tI = std::pow(r, 4) * std::sin(al) * std::pow(std::cos(al), 3) / 2;
        cases.push_back({"segment", Shape::Segment, {"10", std::to_string(deg)},
                         fromSums({s.A - tA, s.M - tM, s.I - tI}, r, r * std::cos(al)), 1e-7});
    }
    // Partial annulus: outer sector less inner sector; the bottom is the inner arc's ends.
    for (double deg : {90.0, 200.0}) {
        const double al = deg * pi / 360;
        const Sums o = sectorSums(20, al), i = sectorSums(10, al);
        cases.push_back({"partial annulus", Shape::PartialAnnulus, {"20", "10", std::to_string(deg)},
                         fromSums({o.A - i.A, o.M - i.M, o.I - i.I}, 20, 10 * std::cos(al)), 1e-7});
    }
    {
        const double a = 10, b = 5, yc = 4 * b / (3 * pi);
        cases.push_back({"half ellipse", Shape::HalfEllipse, {"10", "5"},
                         {pi * a * b / 2, (pi / 8 - 8 / (9 * pi)) * a * b * b * b, b - yc, yc}, 1e-8});
    }
    return cases;
}

TEST(ClosedForms, ValuesAgreeWithIndependentDerivations) {
    for (const ExactCase& c : exactCases()) {
        SCOPED_TRACE(c.name);
        const SectionValues v = computeFromTexts(c.shape, c.inputs);
        const Exact& e = c.exact;
        EXPECT_NEAR(v.F, e.F, e.F * c.tolerance);
        EXPECT_NEAR(v.Ix, e.I / 10000, e.I / 10000 * c.tolerance);
        EXPECT_NEAR(v.ex, e.ex, e.ex * c.tolerance);
        // The semicircle's moduli come from their own rounded coefficients.
        const double tol = c.shape == Shape::Semicircle ? 3e-3 : c.tolerance * 3;
        EXPECT_NEAR(v.Wxt, e.I / e.ex / 100, e.I / e.ex / 100 * tol);
        EXPECT_NEAR(v.Wxb, e.I / e.bottom / 100, e.I / e.bottom / 100 * tol);
        EXPECT_NEAR(v.rx, std::sqrt(e.I / e.F), std::sqrt(e.I / e.F) * c.tolerance);
    }
}

// --- refused inputs -----------------------------------------------------------------------------

struct RefusedCase {
    Shape shape;
    std::vector<std::string> inputs;
};

class Refused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, ThrowsSectionError) {
    EXPECT_THROW(computeFromTexts(GetParam().shape, GetParam().inputs), SectionError);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Refused,
    ::testing::Values(RefusedCase{Shape::Rectangle, {"", "20"}}, RefusedCase{Shape::Rectangle, {"10", "abc"}},
                      RefusedCase{Shape::Rectangle, {"0", "20"}}, RefusedCase{Shape::Rectangle, {"10", "-1"}},
                      RefusedCase{Shape::Rectangle, {"1,5", "20"}}, RefusedCase{Shape::Circle, {"0"}},
                      RefusedCase{Shape::Circle, {"1e400"}}, RefusedCase{Shape::Triangle, {"10", "0"}},
                      RefusedCase{Shape::Trapezoid, {"10", "10", "0"}}, RefusedCase{Shape::Trapezoid, {"-1", "10", "5"}},
                      // Both parallel edges 0: no section (the inertia would divide by zero).
                      RefusedCase{Shape::Trapezoid, {"0", "0", "5"}}, RefusedCase{Shape::Ellipse, {"10", "0"}},
                      RefusedCase{Shape::Semicircle, {"-10"}}, RefusedCase{Shape::HalfAnnulus, {"20", "20"}},
                      RefusedCase{Shape::HalfAnnulus, {"20", "25"}}, RefusedCase{Shape::HalfAnnulus, {"20", "-1"}},
                      RefusedCase{Shape::HalfAnnulus, {"0", "0"}}, RefusedCase{Shape::Sector, {"10", "0"}},
                      RefusedCase{Shape::Sector, {"0", "90"}}, RefusedCase{Shape::Segment, {"10", "-90"}},
                      RefusedCase{Shape::PartialAnnulus, {"20", "20", "90"}},
                      RefusedCase{Shape::PartialAnnulus, {"20", "10", "0"}},
                      RefusedCase{Shape::PartialAnnulus, {"20", "-1", "90"}}, RefusedCase{Shape::HalfEllipse, {"0", "5"}},
                      // Overflow of the powers.
                      RefusedCase{Shape::Rectangle, {"1e200", "1e200"}},
                      // A full-circle sector has its centroid on its vertex: no bottom modulus
                      // (the stored pi would otherwise give a huge negative one).
                      RefusedCase{Shape::Sector, {"10", "360"}}, RefusedCase{Shape::Sector, {"10", "720"}},
                      // Beyond a full turn the sector's centroid falls below its vertex.
                      RefusedCase{Shape::Sector, {"10", "400"}}));

TEST(ClosedForms, ASectorJustShortOfAFullCircleKeepsItsCentroidAboveTheVertex) {
    const SectionValues v = sector(10, 359.999);
    const double al = 359.999 * kTruePi / 360;
    const double d = 2 * 10 * std::sin(al) / (3 * al);  // vertex to centroid
    EXPECT_NEAR(v.Wxb, v.Ix * 10000 / d / 100, v.Wxb * 1e-3);
    EXPECT_GT(v.Wxb, 0);
}

TEST(ClosedForms, CheckingOrderIsThatOfTheWindow) {
    EXPECT_EQ(shapeSpec(Shape::PartialAnnulus).inputs.size(), 3u);
    EXPECT_EQ(shapeSpec(Shape::PartialAnnulus).inputs[1].toolTip, "不小于0,小于外径");
    EXPECT_EQ(shapeSpec(Shape::Rectangle).message, "数据格式错误或出现非预期负数。");
    EXPECT_EQ(shapeSpec(Shape::Circle).message, "数据格式错误或出现非预期负数");
    EXPECT_EQ(shapeSpec(Shape::HalfEllipse).message, "数据格式错误或出现非预期负数。");
    EXPECT_EQ(shapeSpec(Shape::Segment).window, "section9");
}

// --- the result line ----------------------------------------------------------------------------

constexpr const char* kHeader =
    "面积(cm^2)  惯性矩(cm^2-m^2)  上翼面积矩(cm^2-m)  下翼面积矩(cm^2-m)  重心至相应边的距离(cm)   回转半径(cm)";
constexpr const char* kCompositeHeader =
    "面积(cm^2)  惯性矩Ixo(cm^2-m^2)上翼面积矩(cm^2-m)  下翼面积矩(cm^2-m)  重心至底边的距离(cm)   回转半径(cm)";

struct LineCase {
    const char* name;
    const ResultLayout* layout;
    std::array<double, 6> values;
    const char* header;
    const char* line;
};

const LineCase kLineCases[] = {
    // The rectangle 10 x 20: 200.00 at column 1, 0.666667 at 13, 6.6667 at 31 and 50, 10.000 at
    // 69, 5.774 at 93.
    {"rectangle", &kClosedFormResult, {200, 0.6666666667, 6.666666667, 6.666666667, 10, 5.773502692}, kHeader,
     "200.00      0.666667          6.6667             6.6667             10.000                  5.774"},
    {"circle", &kClosedFormResult, {78.539816, 0.04908739, 0.98174770, 0.98174770, 5, 2.5}, kHeader,
     "78.54       0.049087          0.9817             0.9817             5.000                   2.500"},
    // The composite of one rectangle 20 x 10: 200.00 at 1, 0.166667 at 13, 3.3333 at 32 and 51,
    // 5.000 at 70, 2.887 at 92.
    {"composite rectangle", &kCompositeResult, {200, 0.1666666667, 3.333333333, 3.333333333, 5, 2.886751346},
     kCompositeHeader, "200.00      0.166667           3.3333             3.3333             5.000                 2.887"},
    // A value that reaches the next column pushes that one right, two blanks after it; the
    // values after it keep their columns while there is room.
    {"an area of 10^9 cm2", &kClosedFormResult, {1234567890.5, 1, 2, 3, 4, 5}, kHeader,
     "1234567890.50  1.000000       2.0000             3.0000             4.000                   5.000"},
    {"a value ending one blank before the next column stays", &kClosedFormResult,
     {12345678.25, 1, 2, 3, 4, 5}, kHeader,
     "12345678.25 1.000000          2.0000             3.0000             4.000                   5.000"},
    {"a value rounding to zero has no sign", &kClosedFormResult, {1, -0.0000001, 2, 3, 4, 5}, kHeader,
     "1.00        0.000000          2.0000             3.0000             4.000                   5.000"},
};

class ResultLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ResultLine, HeaderAndValuesStandAtTheirColumnsByteForByte) {
    const LineCase& c = GetParam();
    EXPECT_EQ(resultText(*c.layout, c.values), std::string(c.header) + "\r\n" + c.line);
}

INSTANTIATE_TEST_SUITE_P(Sections, ResultLine, ::testing::ValuesIn(kLineCases), molva::testing::CaseName());

TEST(ResultHeader, SeventyNineCharactersBothWays) {
    EXPECT_EQ(molva::text::columnCount(kClosedFormResult.header), 79);
    EXPECT_EQ(molva::text::columnCount(kCompositeResult.header), 79);
}

}  // namespace
