#pragma once
// Geometry in twips, 15 to the pixel. Values set in twips are held in whole pixels, so they read
// back quantised (1000 reads back as 1005).
#include <QRect>
#include <QWidget>

namespace molva::ui {

inline constexpr int kTwipsPerPixel = 15;

// Nearest pixel (halves towards +infinity, the same step everywhere, also below zero).
// PropertyError for a value that is not finite or lies beyond what a widget can take.
int toPixels(double twips);
// A size: as toPixels, and PropertyError when negative.
int toPixelSize(double twips);
constexpr int toTwips(int pixels) { return pixels * kTwipsPerPixel; }

// Twips geometry of any widget, relative to its parent (screen for a window).
int twipsLeft(const QWidget& w);
int twipsTop(const QWidget& w);
int twipsWidth(const QWidget& w);
int twipsHeight(const QWidget& w);
// Each setter validates before it changes anything, so a refused value leaves the widget as it was.
void setTwipsLeft(QWidget& w, double left);
void setTwipsTop(QWidget& w, double top);
void setTwipsWidth(QWidget& w, double width);
void setTwipsHeight(QWidget& w, double height);
void setTwipsGeometry(QWidget& w, double left, double top, double width, double height);

}  // namespace molva::ui
