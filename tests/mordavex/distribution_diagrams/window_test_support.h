/*
 * Turns what a distribution window has drawn into plain figures and gives the tests a set of
 * windows to work on. figures() flattens a display list in drawing order; expectFigures compares
 * two such lists, and bars, joins, valueTexts and frameTexts filter one by kind, colour and pen
 * width. WindowTest points the program folder at its own result folder for the length of a test. A
 * test writes its result files there, opens a window and then reads the picture.
 */
#pragma once
// For the window tests: a program folder with result files, the four windows, and the figures
// of a picture's display list in a form a test can compare.
#include <cmath>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "mordavex/distribution_diagrams/distribution_windows.h"
#include "tests/support/gtest_support.h"
#include "platform/ui/handler.h"
#include "platform/ui/programs.h"
#include "platform/ui/surface/picture_box.h"
#include "result_folder.h"

namespace distribution_test {

namespace ui = molva::ui;

struct Figure {
    enum Kind { Line, Text } kind = Line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string text;
    std::uint32_t colour = 0;
    int width = 0;  // lines only
};

inline Figure line(double x1, double y1, double x2, double y2, std::uint32_t colour, int width) {
    return {Figure::Line, x1, y1, x2, y2, {}, colour, width};
}
// A text leaves x2, y2 and width at 0, so the field-by-field comparison and the default width of
// select work for it too.
inline Figure text(double x, double y, std::string t, std::uint32_t colour) {
    return {Figure::Text, x, y, 0, 0, std::move(t), colour, 0};
}

inline std::vector<Figure> figures(const ui::PictureBox& picture) {
    std::vector<Figure> out;
    for (const auto& p : picture.displayList()) {
        if (const auto* l = std::get_if<ui::draw::LineRec>(&p))
            out.push_back(line(l->x1, l->y1, l->x2, l->y2, l->pen.colour, l->pen.width));
        else if (const auto* t = std::get_if<ui::draw::TextRec>(&p))
            out.push_back(text(t->x, t->y, t->text, t->colour));
        else
            ADD_FAILURE() << "a distribution diagram draws lines and texts only";
    }
    return out;
}

inline std::string describe(const Figure& f) {
    char buf[160];
    if (f.kind == Figure::Line)
        std::snprintf(buf, sizeof buf, "line (%.9f, %.9f)-(%.9f, %.9f) &H%06X w%d", f.x1, f.y1, f.x2, f.y2,
                      f.colour, f.width);
    else
        std::snprintf(buf, sizeof buf, "text (%.9f, %.9f) &H%06X \"", f.x1, f.y1, f.colour);
    // The text is joined on outside buf, so the buffer size cannot cut it off.
    return f.kind == Figure::Line ? std::string(buf) : std::string(buf) + f.text + "\"";
}

// Coordinates within a millionth of a twip (single-precision ones within their rounding).
inline void expectFigures(const std::vector<Figure>& actual, const std::vector<Figure>& expected,
                          double tolerance = 1e-6) {
    // ASSERT leaves this helper, not the calling test; it keeps the loop from indexing past the
    // shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        const Figure& a = actual[i];
        const Figure& e = expected[i];
        const bool same = a.kind == e.kind && a.text == e.text && a.colour == e.colour && a.width == e.width &&
                          std::abs(a.x1 - e.x1) <= tolerance && std::abs(a.y1 - e.y1) <= tolerance &&
                          std::abs(a.x2 - e.x2) <= tolerance && std::abs(a.y2 - e.y2) <= tolerance;
        EXPECT_TRUE(same) << "figure " << i << ": " << describe(a) << "\n  expected " << describe(e);
    }
}

// The figures of one kind: bars (purple, width 2), joining lines (purple, width 1), value texts.
inline std::vector<Figure> select(const std::vector<Figure>& all, Figure::Kind kind, std::uint32_t colour,
                                  int width = 0) {
    std::vector<Figure> out;
    for (const Figure& f : all)
        if (f.kind == kind && f.colour == colour && f.width == width) out.push_back(f);
    return out;
}
inline std::vector<Figure> bars(const ui::PictureBox& p) { return select(figures(p), Figure::Line, 0x800080, 2); }
inline std::vector<Figure> joins(const ui::PictureBox& p) { return select(figures(p), Figure::Line, 0x800080, 1); }
inline std::vector<std::string> valueTexts(const ui::PictureBox& p) {
    std::vector<std::string> out;
    for (const Figure& f : select(figures(p), Figure::Text, 0xC0C000)) out.push_back(f.text);
    return out;
}
// The texts of the frame: "0", the largest and smallest value, "工况", the stage numbers.
inline std::vector<std::string> frameTexts(const ui::PictureBox& p) {
    // Drawing order is kept; tests rely on it to pick the largest value as [1] and the smallest as
    // [2].
    std::vector<std::string> out;
    for (const Figure& f : select(figures(p), Figure::Text, 0x404000)) out.push_back(f.text);
    return out;
}

class WindowTest : public ::testing::Test {
protected:
    WindowTest() { ui::setProgramFolder(folder.path()); }
    // Runs before the members are destroyed, so the program folder is reset while folder still
    // exists.
    ~WindowTest() override { ui::setProgramFolder(std::nullopt); }

    // Call it before opening a window, which shows these files from the start.
    void useGaps() {
        folder.write("TResultist.txt", kGapsCount).write("TResultc.txt", kGapsHead).write("TResultt.txt", kGapsTable);
    }

    // Declaration order matters: desk and folder exist before windows and are destroyed after it.
    ui::testing::ScopedDesktop desk;
    ResultFolder folder;
    molva::mordavex::distribution::DistributionWindows windows;
};

}  // namespace distribution_test
