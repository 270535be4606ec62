#pragma once
// Types shared by the single-cable and the point-load calculations.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace molva::fenwarik {

// The six cable inputs exactly as their boxes hold them.
struct CableTexts {
    std::string l1;  // horizontal distance A-B, m
    std::string h1;  // vertical distance A-B, m
    std::string H;   // horizontal force at A, kN
    std::string q;   // self-weight, kN/m
    std::string E;   // modulus, GPa
    std::string A;   // area, cm2
};

// The start values of the main window.
CableTexts defaultCableTexts();

// A message for the user, shown in a message box with an OK button only.
struct Notice {
    std::string title;
    std::string text;
};
using NoticeSink = std::function<void(const Notice&)>;

inline constexpr const char* kNoticeTitle = "提示";

// Colour and tool tip of a stress box by the estimated stress (MPa).
enum class StressLevel { Low, InRange, High };
struct StressVerdict {
    StressLevel level = StressLevel::InRange;
    bool red = false;     // red background; else the window background colour
    std::string toolTip;  // "索应力较小", "索应力较大" or "索应力在合理计算范围"
};
StressVerdict stressVerdict(double sigmaMpa);

// The stress estimate both windows show: the tension H / cos p over the area inferred from
// the self-weight (q / 1.05 / 78.5 m2), in MPa. Throws CalculationFault.
double estimatedStress(double l1, double h1, double H, double q);

// A box text as a number: nullopt for a text that is no number or not finite.
std::optional<double> readNumber(std::string_view text);

// Number texts of the result boxes and tables.
std::string fmt3(double v);  // "0.000"
std::string fmt4(double v);  // "0.0000"

}  // namespace molva::fenwarik
