#pragma once
// The fit of a structure drawing to its picture, shared by the mordavex plot windows: a
// 500-twip margin, the scale limited by the tighter direction, the slack direction centred,
// model Y pointing down the screen.
namespace molva::plot {

struct PlotTransform {
    double x0 = 0;  // origin, twips
    double y0 = 0;
    double s = 0;   // twips per metre

    // A model point (m) with an optional displacement (cm) times the drawn factor f.
    double x(double X, double dx = 0, double f = 0) const { return x0 + s * X + f * dx; }
    double y(double Y, double dy = 0, double f = 0) const { return y0 + s * Y + f * dy; }
};

struct FitOptions {
    // W - 1000 and H - 1000 formed in single precision (the deformation plot's redraw).
    bool singlePrecisionMargins = false;
    // x0 and y0 rounded to whole twips, halves to even (the original-structure view).
    bool wholeTwipOrigin = false;
};

// W, H: picture size in twips; maxX, maxY: structure extents in m (never below 0).
// sx = (W - 1000)/(maxX + 0.0001), sy = (H - 1000)/(maxY + 0.0001); s = the smaller;
// when sx > sy the drawing is centred across, otherwise (also sx == sy) up and down.
PlotTransform fitPlotTransform(double W, double H, double maxX, double maxY, FitOptions options = {});

}  // namespace molva::plot
