#pragma once
// Drawing of the tendon profile plot on its picture: every defined tendon's profile in its
// colour, and the segment marks over it. The routines say what happened; the main window's
// handlers show the messages.
#include <array>
#include <string>

#include "platform/ui/surface/picture_box.h"
#include "quenit/profile_plot/profile_check.h"

namespace molva::quenit::plot {

// Draws into the picture as it is (nothing erased): lines and arcs of width 2, the width set
// back to 1 afterwards. false when the extents or the picture leave nothing to draw (nothing
// drawn, the width untouched; the caller shows kProfileRefusal).
bool DrawTendonProfiles(ui::PictureBox& picture, const CellText& cell, const std::array<std::string, 4>& extentTexts);

struct MarksOutcome {
    enum class Kind { Drawn, Refused, BadLength };
    Kind kind = Kind::Drawn;
    int box = -1;         // BadLength: the length box at fault (already drawn marks stay)
    std::string message;  // to show titled "提示" (after marking the box)
};
// A line and the segment number above and below the profiles at the start of every segment of
// the length list that lies between X min and X max.
MarksOutcome DrawSegmentMarks(ui::PictureBox& picture, const std::array<std::string, 4>& extentTexts,
                              const LengthText& length);

}  // namespace molva::quenit::plot
