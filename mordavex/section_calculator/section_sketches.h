#pragma once
// The sketches of the section calculator: each shape hatched, with its x axis through the
// centroid, its y axis, the letters of the dimensions its window asks for and the distance ex
// up to the top. Drawn to fit the picture at its present size.
#include "mordavex/section_calculator/section_formulas.h"
#include "platform/ui/surface/picture_box.h"

namespace molva::mordavex::section {

void drawShapeSketch(ui::PictureBox& picture, Shape shape);
// A section built of trapezoids (the picker's last picture).
void drawCompositeSketch(ui::PictureBox& picture);
// The picker's theory picture: a section with its centroidal axis, an element dA and the
// distances the formula labels name.
void drawTheorySketch(ui::PictureBox& picture);
// The composite window's conventions: one trapezoid in the first quadrant with its six
// measures, and a triangle taken as a trapezoid with a top edge of 0.
void drawTrapezoidConventionSketch(ui::PictureBox& picture);
void drawTriangleConventionSketch(ui::PictureBox& picture);

}  // namespace molva::mordavex::section
