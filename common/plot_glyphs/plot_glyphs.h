#pragma once
// What the structure plots of mordavex draw alike: the corner axes glyph with its title, text at
// a point, and the policy that runs a figure's drawing statements either strictly (a failure
// ends the drawing) or passing over each failing statement.
#include <cstdint>
#include <exception>
#include <string_view>

#include "platform/ui/surface/picture_box.h"

namespace molva::plot {

inline constexpr std::string_view kPlotTitle = "Ostrel Norvik企业版";
inline constexpr std::uint32_t kAxesGrey = 0x404040;  // RGB(64, 64, 64)

class Steps {
public:
    static Steps strict() { return Steps(false); }
    static Steps passingOver() { return Steps(true); }
    template <class Fn>
    void operator()(const Fn& fn) const {
        if (!passOver_) {
            fn();
            return;
        }
        try {
            fn();
        } catch (const std::exception&) {
        }
    }

private:
    explicit Steps(bool passOver) : passOver_(passOver) {}
    bool passOver_;
};

// Text with its top-left corner at (x, y).
void printAt(ui::PictureBox& p, double x, double y, std::string_view text);

// Width 1, grey: the X and Y arrows, "X", "Y" and the title; then width 2 for the members.
void drawAxesGlyph(ui::PictureBox& p, Steps step);

}  // namespace molva::plot
