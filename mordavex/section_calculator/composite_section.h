#pragma once
// The composite section: a section built of up to 100 trapezoids with horizontal parallel edges,
// lying in the first quadrant (cm). The trapezoid list is the text the user builds and edits:
//   编号-a-------b-------h-------xa------xb------yh
//   2
//   1,60.0,60.0,10.0,.0,.0,40.0
//   2,20.0,20.0,40.0,20.0,20.0,.0
// read back as items separated by commas and line ends. No Qt.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "mordavex/section_calculator/section_formulas.h"

namespace molva::mordavex::section {

inline constexpr int kMaxTrapezoids = 100;
inline constexpr double kMaxMeasure = 100000;

inline constexpr std::string_view kListHeader = "编号-a-------b-------h-------xa------xb------yh";
inline constexpr std::string_view kCountMessage = "数据格式错误或数据大于100或数据小于1。";
inline constexpr std::string_view kRowMessage = "数据格式错误或数据大于100000或数据小于0。";
inline constexpr std::string_view kCompositeMessage = kMessageWithStop;

// One trapezoid: top edge a from (xa, yh + h), bottom edge b from (xb, yh), height h.
struct Trapezoid {
    double a = 0, b = 0, h = 0, xa = 0, xb = 0, yh = 0;
    bool operator==(const Trapezoid&) const = default;
};

// --- building the list -------------------------------------------------------------------------

// The typed trapezoid count: a number rounded half to even to a whole number from 1 to 100.
// SectionError otherwise (kCountMessage).
int parseCount(std::string_view text);

// The six typed measures a, b, h, xa, xb, yh of one row: numbers from 0 to 100000, h above 0.
// SectionError otherwise (kRowMessage).
Trapezoid parseRowEntry(const std::array<std::string, 6>& texts);

// A list row as the row entry appends it: the row number, then each measure rounded to one
// decimal with no digit before the point below 1 ("1,20.0,20.0,10.0,.0,.0,.0").
std::string rowText(int rowNumber, const Trapezoid& t);

// --- reading the list --------------------------------------------------------------------------

struct ListRow {
    std::int16_t number = 0;  // labels the trapezoid in the preview only
    Trapezoid trapezoid;
};

// Reads the list as the calculation does: the first item (the header line) is passed over, the
// next is the count n (1 to 100, rounded half to even), then n groups of seven items: the row
// number (whole, half to even, not negative) and a, b, h, xa, xb, yh (not negative, h above 0).
// An empty item (an empty line among the rows) is not a number. Whatever follows the n-th
// group is not read. SectionError on any failure.
std::vector<ListRow> readTrapezoidList(std::string_view list);

// --- properties --------------------------------------------------------------------------------

struct CompositeProperties {
    double A = 0;     // area, cm²
    double yo = 0;    // centroid above the X axis, cm
    double Ixo = 0;   // about the horizontal axis through the centroid, cm⁴
    double ymax = 0;  // highest top edge
    double ymin = 0;  // lowest bottom edge
    double yt = 0;    // centroid to the top edge
    double yb = 0;    // centroid to the bottom edge
    double Wxt = 0;   // cm³
    double Wxb = 0;   // cm³
    double rx = 0;    // cm
};

// Sum of the trapezoids (overlaps count twice). SectionError for a trapezoid with a = b = 0
// or any value that is not finite.
CompositeProperties compositeProperties(std::span<const Trapezoid> trapezoids);

// Header, CR LF, value line: A, Ixo/10000, Wxt/100, Wxb/100, yb, rx at columns 1, 13, 32, 51,
// 70 and 92.
std::string compositeResultText(const CompositeProperties& p);

// --- the preview picture (twips, origin top left, y down) ------------------------------------

struct PreviewFrame {
    double s = 0;   // twips per cm
    double X0 = 0;  // picture position of the section's origin
    double Y0 = 0;
    double x(double cm) const { return X0 + s * cm; }
    double y(double cm) const { return Y0 - s * cm; }
};

// Scale and origin that centre the extents of the trapezoids in the 4815 x 4695 preview.
PreviewFrame previewFrame(std::span<const Trapezoid> trapezoids);

struct PreviewOutline {
    double Xb1 = 0, Xb2 = 0, Xt1 = 0, Xt2 = 0, Yb = 0, Yt = 0;
    double labelX = 0, labelY = 0;  // top-left corner of the "(n)" label
};
PreviewOutline previewOutline(const PreviewFrame& f, const Trapezoid& t);

// The centroidal axis line: from 100 twips left of the section to 100 twips right of it.
struct CentroidAxis {
    double x1 = 0, x2 = 0, y = 0;
    double rightLabelX = 0;  // the second "Xo" label; the first stands at x1
};
CentroidAxis centroidAxis(const PreviewFrame& f, std::span<const Trapezoid> trapezoids, double yo);

}  // namespace molva::mordavex::section
