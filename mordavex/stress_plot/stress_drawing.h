#pragma once
// The figures of the member stress plot on its picture: the axes glyph, the original structure,
// the labels and glyphs of a block, and the self-weight symbol. Every figure is a sequence of
// drawing statements run through a Steps policy: the restart lets a failing statement through
// (it ends in the data error message), the repaint passes over it and goes on with the next one.
#include <exception>
#include <string_view>

#include "common/plot_glyphs/plot_glyphs.h"
#include "common/plot_transform/plot_transform.h"
#include "mordavex/stress_plot/stress_plot_model.h"
#include "platform/ui/surface/picture_box.h"

namespace molva::mordavex::stress {

// Screen position of node n (checked against the node table).
double nodeScreenX(const StressPlotState& s, double node);
double nodeScreenY(const StressPlotState& s, double node);

using plot::drawAxesGlyph;
using plot::printAt;
using plot::Steps;

// The node number of a label at a node: 25 twips left of and 15 above its screen point.
void printNodeNumber(ui::PictureBox& p, const StressPlotState& s, double node, Steps step);
// "(e)" 30 twips left of and 10 above the member's midpoint.
void printElementLabel(ui::PictureBox& p, const StressPlotState& s, int element, MemberEnds ends, Steps step);
// The node number of a support and its glyph by direction: 2 "|y", 1 "x--", 3 "m)".
void printSupport(ui::PictureBox& p, const StressPlotState& s, double node, int direction, Steps step);

// The structure of the header: members in green with red node numbers and teal element labels,
// then the supports in black, magenta (type 1) or light teal (type 2).
void drawOriginalStructure(ui::PictureBox& p, const StressPlotState& s, Steps step);

// The self-weight symbol of one row between the screen points of its two nodes, with scale s
// and load symbol scale k: six arrows onto the member joined at their tails, and "qW".
void drawSelfWeightSymbol(ui::PictureBox& p, double xi, double yi, double xj, double yj, double s, double k,
                          double q, Steps step);

using plot::kPlotTitle;

}  // namespace molva::mordavex::stress
