#pragma once
// The figures of the deformation plot on its picture: the axes glyph, the original structure,
// the deformed members and supports of the block read last, the self-weight symbol and the load
// symbols of a stage. Each figure is a sequence of drawing statements run through a Steps
// policy: strict lets a failing statement through to the handler's error path, passingOver
// skips it and goes on with the next one.
#include <cstdint>
#include <exception>
#include <string_view>

#include "common/plot_glyphs/plot_glyphs.h"
#include "mordavex/deformation_plot/deformation_model.h"
#include "platform/ui/surface/picture_box.h"

namespace molva::mordavex::deformation {

using plot::kPlotTitle;

inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kRed = 0x0000FF;             // RGB(255, 0, 0)
inline constexpr std::uint32_t kGlyphGrey = 0x404040;       // RGB(64, 64, 64)
inline constexpr std::uint32_t kNodeNumberRed = 0x0000C0;   // RGB(192, 0, 0)
inline constexpr std::uint32_t kSupportType1 = 0xFF00FF;    // RGB(255, 0, 255)
inline constexpr std::uint32_t kSupportType2 = 0xC0C000;    // RGB(0, 192, 192)

using plot::drawAxesGlyph;
using plot::printAt;
using plot::Steps;

// Cleared picture, axes glyph, every header member as built (menu-text colour, width 2) with
// its end numbers in dark red, and every header support in its type colour.
void drawOriginalStructure(ui::PictureBox& p, const DeformationPlotState& s, Steps step);

// The members of the stage element list from displaced I to displaced J in the picture's
// colour; with `asBuilt` also each member as built in black (width 1) with black end numbers,
// the colour going back to the stage colour after each member.
void drawStageMembers(ui::PictureBox& p, const DeformationPlotState& s, bool asBuilt, Steps step);

// The supports of the stage support list at their displaced nodes, in the picture's colour.
void drawStageSupports(ui::PictureBox& p, const DeformationPlotState& s, Steps step);

// One record of a load group at the state's f and k: the self-weight symbol (drawn here, only
// when `selfWeight` is on and q > 0) or the group's load symbol routine. Never throws.
void drawLoadRecord(ui::PictureBox& p, const DeformationPlotState& s, LoadGroup group, int row, bool selfWeight);

}  // namespace molva::mordavex::deformation
