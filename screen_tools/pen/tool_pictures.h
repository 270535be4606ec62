#pragma once
// The palette's image list: the nine tool pictures (freehand, line, single arrow, double arrow,
// rectangle, ellipse, eraser, clear, cancel drawing), drawn once in code, and the window icon.
#include <vector>

#include <QIcon>
#include <QImage>

namespace molva::screen_pen {

std::vector<QImage> toolPictures();
QIcon paletteIcon();

}  // namespace molva::screen_pen
