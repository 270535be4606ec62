// The composite section: building list rows, reading the list, and the properties of
// rectangles, T and I sections built of trapezoids against their closed forms.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mordavex/section_calculator/composite_section.h"
#include "mordavex/section_calculator/section_result.h"

using namespace molva::mordavex::section;

namespace {

std::string list(const std::vector<std::string>& lines) {
    std::string s(kListHeader);
    for (const auto& l : lines) s += "\r\n" + l;
    return s;
}

std::vector<Trapezoid> trapezoids(const std::vector<ListRow>& rows) {
    std::vector<Trapezoid> t;
    for (const auto& r : rows) t.push_back(r.trapezoid);
    return t;
}

std::string valuesOf(std::string_view list) {
    const std::string text = compositeResultText(compositeProperties(trapezoids(readTrapezoidList(list))));
    return text.substr(text.find("\r\n") + 2);
}

// --- the entries that build the list -----------------------------------------------------------

TEST(CountEntry, AcceptsOneToHundredRoundedHalfToEven) {
    EXPECT_EQ(parseCount("1"), 1);
    EXPECT_EQ(parseCount("100"), 100);
    EXPECT_EQ(parseCount("3"), 3);
    EXPECT_EQ(parseCount("2.5"), 2);
    EXPECT_EQ(parseCount("3.5"), 4);
    for (const char* bad : {"0", "101", "-5", "abc", "", "0.4", "1e10"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(parseCount(bad), SectionError);
    }
}

TEST(RowEntry, RowsAreWrittenWithOneDecimal) {
    EXPECT_EQ(rowText(1, {20, 20, 10, 0, 0, 0}), "1,20.0,20.0,10.0,.0,.0,.0");
    EXPECT_EQ(rowText(2, {0.5, 12.34, 100000, 0.04, 99999.96, 7.25}), "2,.5,12.3,100000.0,.0,100000.0,7.3");
    EXPECT_EQ(rowText(100, {1, 1, 1, 1, 1, 1}), "100,1.0,1.0,1.0,1.0,1.0,1.0");
}

TEST(RowEntry, MeasuresFromZeroToHundredThousandAndHeightAboveZero) {
    using Texts = std::array<std::string, 6>;
    EXPECT_EQ(parseRowEntry(Texts{"20", "20", "10", "0", "0", "0"}), (Trapezoid{20, 20, 10, 0, 0, 0}));
    EXPECT_EQ(parseRowEntry(Texts{"100000", "0", "0.04", "0", "0", "100000"}), (Trapezoid{100000, 0, 0.04, 0, 0, 100000}));
    for (const Texts& bad : {Texts{"20", "20", "0", "0", "0", "0"}, Texts{"-1", "20", "10", "0", "0", "0"},
                             Texts{"20", "20", "10", "0", "0", "100000.5"}, Texts{"20", "", "10", "0", "0", "0"},
                             Texts{"20", "20", "10", "x", "0", "0"}, Texts{"20", "20", "100001", "0", "0", "0"}}) {
        EXPECT_THROW(parseRowEntry(bad), SectionError);
    }
}

// --- reading the list ---------------------------------------------------------------------------

TEST(ListReading, ReadsCountAndRowsAndIgnoresWhatFollows) {
    const auto rows = readTrapezoidList(list({"2", "7,60.0,60.0,10.0,.0,.0,40.0", "0,20.0,20.0,40.0,20.0,20.0,.0",
                                              "3,1,1,1,1,1,1", "not read at all"}) + "\r\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].number, 7);
    EXPECT_EQ(rows[0].trapezoid, (Trapezoid{60, 60, 10, 0, 0, 40}));
    EXPECT_EQ(rows[1].number, 0);
    EXPECT_EQ(rows[1].trapezoid, (Trapezoid{20, 20, 40, 20, 20, 0}));
}

TEST(ListReading, ItemsMayRunOverLinesAndCarryBlanks) {
    const auto rows = readTrapezoidList(list({" 1 ", "2.5 , 20,20", "10,0,0", "0"}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].number, 2);  // half to even
    EXPECT_EQ(rows[0].trapezoid, (Trapezoid{20, 20, 10, 0, 0, 0}));
}

TEST(ListReading, RefusedLists) {
    const std::string row = "1,20.0,20.0,10.0,.0,.0,.0";
    const std::vector<std::string> bad{
        list({"0", row}),                 // count below 1
        list({"101", row}),               // count above 100
        list({"2", row}),                 // fewer rows than the count
        list({"2", row, "", row}),        // an empty line among the rows
        list({"1", "1,20.0,abc,10.0,.0,.0,.0"}),
        list({"1", "1,20.0,20.0,-10.0,.0,.0,.0"}),
        list({"1", "1,20.0,20.0,.0,.0,.0,.0"}),   // h = 0
        list({"1", "1,20.0,20.0,10.0,.0,-1,.0"}),
        list({"1", "-1,20.0,20.0,10.0,.0,.0,.0"}),
        list({"1", "1,20.0,,10.0,.0,.0,.0"}),      // an empty item
        list({"1", "1,20.0,20.0,10.0,.0,.0"}),
        list({"1", "99999,20.0,20.0,10.0,.0,.0,.0"}),  // row number beyond 16 bits
        list({row}),                                   // no count line: the row number is the count
        "",
    };
    for (const std::string& l : bad) {
        SCOPED_TRACE(l);
        EXPECT_THROW(readTrapezoidList(l), SectionError);
    }
    // Twice "确认": the second count becomes the first row number and every item moves along.
    const auto misread = readTrapezoidList(list({"1", "1", row}));
    ASSERT_EQ(misread.size(), 1u);
    EXPECT_EQ(misread[0].trapezoid, (Trapezoid{1, 20, 20, 10, 0, 0}));
}

// --- properties ---------------------------------------------------------------------------------

TEST(CompositeProperties, WorkedSections) {
    // Each value at its column: 1, 13, 32, 51, 70, 92. One 20 x 10 rectangle.
    EXPECT_EQ(valuesOf(list({"1", "1,20.0,20.0,10.0,.0,.0,.0"})),
              "200.00      0.166667           3.3333             3.3333             5.000                 2.887");
    // A triangle, apex up.
    EXPECT_EQ(valuesOf(list({"1", "1,.0,30.0,30.0,.0,.0,.0"})),
              "450.00      2.250000           11.2500            22.5000            10.000                7.071");
    // The T of a 60 x 10 flange on a 20 x 40 web.
    EXPECT_EQ(valuesOf(list({"2", "1,60.0,60.0,10.0,.0,.0,40.0", "2,20.0,20.0,40.0,20.0,20.0,.0"})),
              "1400.00     32.595238          169.0123           106.1240           30.714                15.259");
    // Raised by 5 cm: distances are measured from the lowest bottom edge, not the X axis.
    EXPECT_EQ(valuesOf(list({"1", "1,20.0,20.0,10.0,.0,.0,5.0"})),
              valuesOf(list({"1", "1,20.0,20.0,10.0,.0,.0,.0"})));
    // Rows after the n-th are not part of the section.
    EXPECT_EQ(valuesOf(list({"1", "1,20.0,20.0,10.0,.0,.0,.0", "2,500,500,500,0,0,0"})),
              valuesOf(list({"1", "1,20.0,20.0,10.0,.0,.0,.0"})));
}

TEST(CompositeProperties, RectangleOfFourTrapezoidsIsTheRectangle) {
    // A 30 x 20 rectangle cut into two triangles and two trapezoids along slanted lines.
    const std::vector<Trapezoid> parts{{0, 10, 8, 0, 0, 0},    {30, 20, 8, 0, 10, 0},
                                       {0, 10, 12, 30, 20, 8}, {30, 20, 12, 0, 0, 8}};
    const CompositeProperties p = compositeProperties(parts);
    EXPECT_NEAR(p.A, 600, 1e-9);
    EXPECT_NEAR(p.yo, 10, 1e-12);
    EXPECT_NEAR(p.Ixo, 30 * 8000 / 12.0, 1e-8);
    EXPECT_NEAR(p.Wxt, 30 * 400 / 6.0, 1e-9);
    EXPECT_NEAR(p.Wxb, 30 * 400 / 6.0, 1e-9);
    EXPECT_NEAR(p.yb, 10, 1e-12);
    EXPECT_NEAR(p.rx, 20 / std::sqrt(12.0), 1e-12);
}

TEST(CompositeProperties, SectionsAgainstClosedForms) {
    // Symmetric I: flanges 30 x 5, web 10 x 40. I = (B H³ - (B - t) h³) / 12.
    {
        const std::vector<Trapezoid> parts{{30, 30, 5, 0, 0, 0}, {10, 10, 40, 10, 10, 5}, {30, 30, 5, 0, 0, 45}};
        const CompositeProperties p = compositeProperties(parts);
        const double I = (30 * std::pow(50, 3) - 20 * std::pow(40, 3)) / 12;
        EXPECT_NEAR(p.A, 700, 1e-12);
        EXPECT_NEAR(p.yo, 25, 1e-12);
        EXPECT_NEAR(p.Ixo, I, 1e-7);
        EXPECT_NEAR(p.Wxt, I / 25, 1e-9);
        EXPECT_NEAR(p.Wxb, I / 25, 1e-9);
        EXPECT_NEAR(p.rx, std::sqrt(I / 700), 1e-12);
    }
    // T by parallel axes, worked by hand: flange 60 x 10 at 40..50, web 20 x 40 at 0..40.
    {
        const std::vector<Trapezoid> parts{{60, 60, 10, 0, 0, 40}, {20, 20, 40, 20, 20, 0}};
        const CompositeProperties p = compositeProperties(parts);
        const double yo = (600 * 45 + 800 * 20) / 1400.0;
        const double I = 60 * 1000 / 12.0 + 600 * (45 - yo) * (45 - yo) + 20 * 64000 / 12.0 + 800 * (20 - yo) * (20 - yo);
        EXPECT_NEAR(p.yo, yo, 1e-12);
        EXPECT_NEAR(p.Ixo, I, 1e-8);
        EXPECT_NEAR(p.yt, 50 - yo, 1e-12);
        EXPECT_NEAR(p.yb, yo, 1e-12);
    }
    // Overlapping trapezoids count twice: the same rectangle given twice doubles A and I.
    {
        const std::vector<Trapezoid> twice{{20, 20, 10, 0, 0, 0}, {20, 20, 10, 0, 0, 0}};
        const CompositeProperties p = compositeProperties(twice);
        EXPECT_NEAR(p.A, 400, 1e-12);
        EXPECT_NEAR(p.Ixo, 2 * 20 * 1000 / 12.0, 1e-9);
    }
    // Far above the X axis the inertia keeps its digits.
    {
        const std::vector<Trapezoid> high{{20, 20, 0.1, 0, 0, 99999.9}};
        const CompositeProperties p = compositeProperties(high);
        EXPECT_NEAR(p.Ixo, 20 * std::pow(0.1, 3) / 12, 1e-12);
    }
}

TEST(CompositeProperties, TrapezoidWithoutWidthIsRefused) {
    const std::vector<Trapezoid> parts{{20, 20, 10, 0, 0, 0}, {0, 0, 10, 0, 0, 0}};
    EXPECT_THROW(compositeProperties(parts), SectionError);
    const std::vector<Trapezoid> huge{{1e300, 1e300, 1e300, 0, 0, 0}};
    EXPECT_THROW(compositeProperties(huge), SectionError);
}

// --- preview geometry ---------------------------------------------------------------------------

TEST(PreviewGeometry, FirstRectangleFillsThePictureWidth) {
    const std::vector<Trapezoid> one{{20, 20, 10, 0, 0, 0}};
    const PreviewFrame f = previewFrame(one);
    EXPECT_NEAR(f.s, 210.75, 1e-8);
    EXPECT_NEAR(f.X0, 300, 1e-6);
    EXPECT_NEAR(f.Y0, 3401.25, 1e-6);
    const PreviewOutline o = previewOutline(f, one[0]);
    EXPECT_NEAR(o.Xb1, 300, 1e-6);
    EXPECT_NEAR(o.Xb2, 4515, 1e-6);
    EXPECT_NEAR(o.Yt, 1293.75, 1e-6);
    EXPECT_NEAR(o.labelX, 2307.5, 1e-6);
    EXPECT_NEAR(o.labelY, 2247.5, 1e-6);
    const CentroidAxis axis = centroidAxis(f, one, 5);
    EXPECT_NEAR(axis.x1, 200, 1e-6);
    EXPECT_NEAR(axis.x2, 4615, 1e-6);
    EXPECT_NEAR(axis.y, 3401.25 - 5 * 210.75, 1e-6);
}

}  // namespace
