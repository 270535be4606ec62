// The report texts, without windows.
#include <string>

#include <gtest/gtest.h>

#include "fenwarik/windows/cable_reports.h"
#include "tests/fenwarik/windows/window_test_support.h"

using namespace molva::fenwarik;

namespace {

TEST(ReportText, ValuesStartAtTheirCharacterPosition) {
    // Every character counts one, so the blanks are n - 1 - (label characters).
    EXPECT_EQ(valueLine("水平距l1(m)：", 16, "125.385"), "水平距l1(m)：      125.385");
    // This label has 14 characters, so 16 - 1 - 14 leaves a single blank before the value.
    EXPECT_EQ(valueLine("无应力索长/斜边长L(%)：", 16, "99.784"), "无应力索长/斜边长L(%)： 99.784");
    EXPECT_EQ(valueLine("斜边长L(m)：", 18, ""), "斜边长L(m)：         ");
}

// The ratio is unstressed / chord * 100: 158.583 / 158.926 gives 99.784, and a negative chord
// still gives a line (100 / -200 is -50.000). A zero chord, or a text that is empty or no number,
// drops the line.
TEST(ReportText, RatioLineIsWorkedFromTheBoxTextsOrLeftOut) {
    struct Case {
        const char* unstressed;
        const char* chord;
        const char* ratioLine;  // nullptr: no ratio line
    } cases[] = {{"158.583", "158.926", "无应力索长/斜边长L(%)： 99.784"},
                 {"0", "0", nullptr},
                 {"1", "abc", nullptr},
                 {"", "158.926", nullptr},
                 {"100", "-200", "无应力索长/斜边长L(%)： -50.000"}};
    for (const auto& c : cases) {
        CableReportBoxes b;
        b.unstressed = c.unstressed;
        b.chord = c.chord;
        const std::string text = cableReportText(b);
        const auto at = text.find("无应力索长/斜边长L(%)：");
        // The line must stand whole between line ends, with one empty line before the next
        // heading; the left-out case looks for the label alone, so a label without a value fails
        // too.
        if (c.ratioLine)
            EXPECT_NE(text.find(std::string("\r\n") + c.ratioLine + "\r\n\r\n索曲线特征值\r\n"), std::string::npos)
                << c.unstressed;
        else
            EXPECT_EQ(at, std::string::npos) << c.unstressed;
    }
}

}  // namespace
