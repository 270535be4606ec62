#pragma once
// The two-line result texts of the section calculators: a fixed header line and a value line of
// six masked values at fixed character columns.
#include <array>
#include <string>
#include <string_view>

#include "mordavex/section_calculator/section_formulas.h"

namespace molva::mordavex::section {

inline constexpr std::string_view kResultHeader =
    "面积(cm^2)  惯性矩(cm^2-m^2)  上翼面积矩(cm^2-m)  下翼面积矩(cm^2-m)  重心至相应边的距离(cm)   回转半径(cm)";
inline constexpr std::string_view kCompositeResultHeader =
    "面积(cm^2)  惯性矩Ixo(cm^2-m^2)上翼面积矩(cm^2-m)  下翼面积矩(cm^2-m)  重心至底边的距离(cm)   回转半径(cm)";

inline constexpr std::array<std::string_view, 6> kResultMasks{"0.00", "0.000000", "0.0000", "0.0000", "0.000", "0.000"};
inline constexpr std::array<int, 6> kResultColumns{1, 13, 31, 50, 69, 93};
inline constexpr std::array<int, 6> kCompositeResultColumns{1, 13, 32, 51, 70, 92};

// Six values, each through its mask, each starting at its column (1-based); blanks fill the gaps
// and nothing follows the last value. A value that reaches the next column pushes the rest to
// the right, one blank after it, so that every value stays on the line and apart from the next.
std::string valueLine(const std::array<double, 6>& values, const std::array<int, 6>& columns);

// Header, CR LF, value line: what a closed-form calculator shows.
std::string sectionResultText(const SectionValues& values);

}  // namespace molva::mordavex::section
