#pragma once
// The result plot of the calculation window: the calculated tendon, one line or arc per
// calculation section, fitted into the picture at one scale in the tendon's colour.
#include <vector>

#include "platform/ui/surface/picture_box.h"
#include "quenit/loss_calculation/loss_calculation.h"

namespace molva::quenit {

// Clears the picture and draws sections 0..s; tendonNumber picks the colour (1..10; any other
// number keeps the picture's colour). A piece that cannot be drawn is left out.
void DrawResultPlot(ui::PictureBox& picture, const std::vector<Section>& sections, int tendonNumber);

}  // namespace molva::quenit
