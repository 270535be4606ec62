#pragma once
// The tendon profile plot without the picture: the draw command's checks of the tendon table
// and the segment length list, the fit of the profiles to a picture, the arc through two points
// and the arithmetic of zoom and panning. The table is read through callbacks as the texts the
// main window's cells hold.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace molva::quenit::plot {

inline constexpr int kTendons = 10;
inline constexpr int kColumns = 155;
inline constexpr int kSegmentBoxes = 1000;
inline constexpr int kMaxSegments = 50;
inline constexpr std::uint32_t kErrorColour = 0xC0C0FF;

// Tendon t (1 to 10) draws in colour t-1; the tendon number cells carry the same colours.
inline constexpr std::array<std::uint32_t, kTendons> kTendonColours = {
    0x8080FF, 0x0000FF, 0x404080, 0x0040C0, 0x00C0C0, 0x008080, 0x00C000, 0x808000, 0xC00000, 0x800080};

using CellText = std::function<std::string(int tendon, int column)>;  // tendon 1..10, column 0..154
using LengthText = std::function<std::string(int box)>;               // box 0..999

inline constexpr const char* kProfileRefusal = "没有定义可计算的预应力钢筋或数据格式错误或显示区域<1120pix!";
inline constexpr const char* kMarksRefusal = "请先点击 绘制图形 或数据错误或显示区域<1120pix!";

// A count cell whose trimmed text is "0" ends the defined tendons.
bool endsDefinedTendons(std::string_view count);

// nearest(v): half to even, as a 32-bit whole number; nullopt when it does not fit.
std::optional<std::int32_t> nearest(double v);
// The number a cell reads as, or nullopt.
std::optional<double> cellNumber(std::string_view text);
// "0.000"
std::string mask3(double value);

struct Extents {
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

// What the draw command found. On a failure nothing is drawn or enabled: the cells and the
// length box named are marked, then the message is shown.
struct CheckOutcome {
    bool passed = false;
    std::optional<Extents> extents;                  // set once the tendons passed (written to the boxes)
    std::vector<std::pair<int, int>> markedCells;    // (tendon, column)
    std::optional<int> markedLengthBox;
    std::string message;
};
CheckOutcome checkProfiles(const CellText& cell, const LengthText& length);

// The common scale of the profiles (metres per twip) and the origin that puts X min at the
// left margin or centres the narrower direction.
struct ProfileTransform {
    double scale = 0;
    double x0 = 0;  // twips, keeps its fraction
    double y0 = 0;  // twips, whole
    double yMin = 0;
};
// The fit of the profile drawing and the segment marks to a picture of W × H twips, from the
// texts of the four extents boxes; nullopt when the picture or the extents leave nothing to draw.
std::optional<ProfileTransform> fitProfiles(const std::array<std::string, 4>& extentTexts, double width,
                                            double height);

// The circular arc of radius |r| from (x1, y1) to (x2, y2), Y growing downwards: r > 0 has its
// centre on the side of larger Y (the arc bulges up the screen), r < 0 the other way. Angles in
// radians counter-clockwise on screen, both within 0..2π, start to end. nullopt when no circle
// of that radius passes through both points (|r| below half the chord, or the points equal).
struct Arc {
    double cx = 0, cy = 0, radius = 0, start = 0, end = 0;
};
std::optional<Arc> arcThrough(double x1, double y1, double x2, double y2, double r);

// Zoom and panning of the plot picture in its frame.
// Offset of the picture for a pan bar value: (frame - picture) * value / (max - min), in single
// precision; nullopt for an empty range.
std::optional<double> panOffset(double frame, double picture, int value, int min, int max);
// Page step of a pan bar for a picture larger than its frame; nullopt where it does not fit
// 16 bits (the bar then keeps 32767).
std::optional<int> zoomPageStep(double frame, double picture, int min, int max);

}  // namespace molva::quenit::plot
