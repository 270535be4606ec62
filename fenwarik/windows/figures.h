#pragma once
// The explanatory figures beside the inputs of the two cable windows: the cable between A and
// B with the symbols its boxes are named by.
#include "platform/ui/surface/picture_box.h"

namespace molva::fenwarik {

// A lower left, B upper right, chord L, sagging cable S, angle p, H at both ends, weight q,
// distances l1 and h1.
void drawCableFigure(ui::PictureBox& picture);

// The same cable with one point load F at the distance x from A.
void drawPointLoadFigure(ui::PictureBox& picture);

}  // namespace molva::fenwarik
