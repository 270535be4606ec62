#pragma once
// Exact, antialiasing-free rasterisation of the surface's figures into 32-bit pixel rows.
//
// Pixel (x, y) has its centre at the integer point (x, y). Every rule below decides each row
// from closed formulas of that row alone, so any band of rows of a picture (a window's visible
// part, a strip of a bitmap being written, one pixel for Point) comes out exactly as the same
// rows of the whole picture. No Qt here.
#include <cstddef>
#include <cstdint>

namespace molva::ui::draw {

// Half-open rectangle of pixels: x0 <= x < x1, y0 <= y < y1.
struct PixelRect {
    std::int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool intersects(const PixelRect& o) const {
        return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    bool contains(std::int64_t x, std::int64_t y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    bool contains(const PixelRect& o) const {
        return o.x0 >= x0 && o.x1 <= x1 && o.y0 >= y0 && o.y1 <= y1;
    }
    PixelRect intersected(const PixelRect& o) const;
    PixelRect united(const PixelRect& o) const;
    std::int64_t width() const { return x1 - x0; }
    std::int64_t height() const { return y1 - y0; }
};

struct PixelPoint {
    std::int64_t x = 0, y = 0;
    bool operator==(const PixelPoint&) const = default;
};

// Pixel rows to draw into: `area` of the picture, row-major, `stride` pixels per row.
// Pixels are 0xAARRGGBB; figures write alpha 0xFF.
struct Canvas {
    std::uint32_t* pixels = nullptr;
    std::ptrdiff_t stride = 0;
    PixelRect area;

    std::uint32_t& at(std::int64_t x, std::int64_t y) {
        return pixels[(y - area.y0) * stride + (x - area.x0)];
    }
    // Pixels x0..x1 (inclusive) of row y, clipped to the area.
    void span(std::int64_t y, std::int64_t x0, std::int64_t x1, std::uint32_t colour);
    void fill(std::uint32_t colour);
};

// Straight line, both end pixels included. Width 1: one pixel per column (or row, for a steep
// line), the nearest to the exact line, halves rounded down the screen/right, the same pixels
// whichever end comes first. Width w > 1: every pixel whose centre lies closer than w/2 to the
// segment (round ends); for an even width the segment is taken half a pixel up and left, so a
// line of width 2 on row y covers rows y-1 and y. A line of no length is a dot of the width.
void drawLine(Canvas& c, PixelPoint a, PixelPoint b, int width, std::uint32_t colour);
PixelRect lineBounds(PixelPoint a, PixelPoint b, int width);

// Box outline with corners a and b (any order); its edges are lines of the width, square
// corners: columns min(x) - w/2 ... min(x) - w/2 + w - 1 for the left edge (w/2 rounded down).
void drawBox(Canvas& c, PixelPoint a, PixelPoint b, int width, std::uint32_t colour);
// The outer rectangle of that outline (inclusive corners as a half-open rect).
PixelRect boxOuter(PixelPoint a, PixelPoint b, int width);
void fillRect(Canvas& c, const PixelRect& r, std::uint32_t colour);

// Ellipse with horizontal and vertical semi-axes rx, ry (pixels) around a pixel centre.
// An arc keeps the part between `start` and `end`, radians counted counter-clockwise on the
// screen from +x (the parametric angle of the ellipse), going counter-clockwise from start to
// end; equal angles give the whole ellipse. pieStart/pieEnd add a radius line to that end.
struct Ellipse {
    PixelPoint centre;
    double rx = 0, ry = 0;
    bool arc = false;
    double start = 0, end = 0;
    bool pieStart = false, pieEnd = false;

    bool closed() const { return !arc || (pieStart && pieEnd); }
};

// Outline: width 1 is a connected curve one pixel wide (the nearest pixel to the curve on
// each row, joined to the next row); width w > 1 is the band of pixel centres between the
// ellipses of semi-axes r - w/2 and r + w/2. An ellipse smaller than a pixel is a dot of the
// pen width.
void drawEllipse(Canvas& c, const Ellipse& e, int width, std::uint32_t colour);
// Interior of a whole ellipse or a pie: pixel centres inside the ellipse (and in the sector).
void fillEllipse(Canvas& c, const Ellipse& e, std::uint32_t colour);
PixelRect ellipseBounds(const Ellipse& e, int width);

// Point on the ellipse at a parametric angle, to the nearest pixel.
PixelPoint ellipsePoint(const Ellipse& e, double angle);

}  // namespace molva::ui::draw
