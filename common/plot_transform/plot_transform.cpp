/*
 * Computes the origin and scale that fit a structure into a picture, leaving 500 twips on each
 * side.
 */
#include "common/plot_transform/plot_transform.h"

#include <cmath>

namespace molva::plot {

namespace {
// 2.5 gives 2 and 3.5 gives 4.
double roundHalfEven(double v) {
    const double f = std::floor(v);
    const double d = v - f;
    if (d < 0.5) return f;
    if (d > 0.5) return f + 1;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}
}  // namespace

PlotTransform fitPlotTransform(double W, double H, double maxX, double maxY, FitOptions options) {
    double w = W - 1000;
    double h = H - 1000;
    if (options.singlePrecisionMargins) {
        w = static_cast<float>(static_cast<float>(W) - 1000.0f);
        h = static_cast<float>(static_cast<float>(H) - 1000.0f);
    }
    // The added 0.0001 keeps the division defined for a structure with no extent in one direction.
    const double sx = w / (maxX + 0.0001);
    const double sy = h / (maxY + 0.0001);
    PlotTransform t;
    t.s = sy < sx ? sy : sx;
    // W = 6000, H = 4000 and extents of 10 by 10 give sx near 500 and sy near 300, so s is about
    // 300, x0 about 1500 and y0 500.
    if (sx > sy) {
        t.x0 = (w - t.s * maxX) / 2 + 500;
        t.y0 = 500;
    } else {
        t.x0 = 500;
        t.y0 = (h - t.s * maxY) / 2 + 500;
    }
    if (options.wholeTwipOrigin) {
        t.x0 = roundHalfEven(t.x0);
        t.y0 = roundHalfEven(t.y0);
    }
    return t;
}

}  // namespace molva::plot
