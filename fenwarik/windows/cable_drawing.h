#pragma once
// The sketches of both cable windows: the frame (chord A-B over the right triangle, with the
// letters A and B), the main window's cable through its sag table and the point-load window's
// cable through its load points, each with the sags enlarged m times.
//
// Drawing statements throw what the picture box throws (a coordinate beyond the drawable
// range). A redraw passes over a failing statement and goes on with the next one; the run's
// drawing lets the fault end the run.
#include <vector>

#include "fenwarik/cable/main_cable.h"
#include "fenwarik/cable/point_load.h"
#include "platform/ui/surface/picture_box.h"

namespace molva::fenwarik {

// How a drawing treats a statement that fails.
enum class OnFault { Throw, PassOver };

// Scale and end points of the frame in a picture of outer size W x Ht (twips).
struct FrameGeometry {
    double s = 0;  // twips per metre
    double cx = 0, cy = 0;
    double xA = 0, yA = 0;  // lower end, lower left
    double xB = 0, yB = 0;  // upper end, upper right
};
FrameGeometry frameGeometry(double W, double Ht, double l1, double h1);

// The cable colour of the main window (red 192, green 64, blue 0) and of the point loads (blue).
inline constexpr ui::draw::OleColour kSagCableColour = 16576;
inline constexpr ui::draw::OleColour kLoadColour = 16711680;

// Frame pen, the three sides and the letters; returns the geometry for the cable.
FrameGeometry drawFrame(ui::PictureBox& picture, double l1, double h1, OnFault onFault);

// The cable through the first `points` points of the sag table, sags times m, in the cable
// pen (colour 16576, 2 pixels).
void drawSagCable(ui::PictureBox& picture, const FrameGeometry& g, double l1, double h1,
                  const SagTable& table, int points, double m, OnFault onFault);

// The loaded cable: per load its arrow from the chord down to the cable point, the cable from
// the previous point, the arrow head and the load number; B joined to the last load. Rows
// 1..count of the table are the loads (row 0 is A). Pen colour 16711680, width as it is.
void drawLoadedCable(ui::PictureBox& picture, const FrameGeometry& g, double l1, double h1,
                     const std::vector<PointLoadRow>& table, int count, double m, OnFault onFault);

}  // namespace molva::fenwarik
