#pragma once
// The stage history diagram: one result component of one item over stages 1..n in a picture
// box. A vertical value axis at x = 600 with ticks and labels for the largest value (at `top`)
// and the smallest (`height` below it), both ranges always holding 0; the zero line carrying
// a tick and the number of every stage, stage i at x = 600 + i·width/n; per active stage a bar
// from the zero line to its value with the value written at its tip, and a thin line joining
// the tips of consecutive active stages. A stage is active when its value is not exactly the
// inactive marker. Every text is printed, on a halo so no line runs through it, where the
// diagram puts it unless it would cover another text, the caption label standing on the picture
// or the picture's edge: then it moves as little as it must (ui::DiagramLabels), a stage number
// only into a second row, a value within half a stage of its bar and on its bar's side of the
// zero line, a range end nearer its tick, and stays put where nothing is free.
#include <span>

class QWidget;

#include "platform/ui/surface/colour.h"
#include "platform/ui/surface/picture_box.h"

namespace molva::mordavex::distribution {

inline constexpr ui::draw::OleColour kFrameColour = 0x404000;
inline constexpr ui::draw::OleColour kBarColour = 0x800080;
inline constexpr ui::draw::OleColour kValueColour = 0xC0C000;

struct DiagramShape {
    double height;  // twips of the value range
    double top;     // level of the largest value
    double width;   // length of the zero line from x = 600
    // Numbers printed with the trailing blank of the print format (" 3 " instead of " 3").
    bool trailingBlank;
    // Coordinates handed over as single-precision numbers, as the stress and reaction windows do.
    bool singlePrecision;
};

// Displacement and end-force windows: value range 2035 twips from y = 250.
inline constexpr DiagramShape kDisplacementDiagram{2035, 250, 10215, true, false};
inline constexpr DiagramShape kEndForceDiagram{2035, 250, 4455, true, false};
// Flange stress and reaction windows: value range from y = 350.
inline constexpr DiagramShape kFlangeStressDiagram{2915, 350, 4455, false, true};
inline constexpr DiagramShape kReactionDiagram{5915, 350, 10215, false, true};

// Draws onto what the picture holds (the caller clears it) with its font. values[i] is stage
// row i, 0..n, n >= 1 (std::invalid_argument otherwise). Leaves the picture's colour and width
// as the bars left them. `caption` is the label standing on the picture, if any.
void drawStageHistory(ui::PictureBox& picture, const DiagramShape& shape, std::span<const double> values,
                      const QWidget* caption = nullptr);

}  // namespace molva::mordavex::distribution
