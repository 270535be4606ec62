#pragma once
// The two-line result texts of the section calculators: a fixed header line and a value line of
// the six masked values, each starting at its character column.
#include <array>
#include <string>
#include <string_view>

#include "mordavex/section_calculator/section_formulas.h"

namespace molva::mordavex::section {

struct ResultLayout {
    std::string_view header;
    std::array<int, 6> columns;  // character columns, counted from 1
};

inline constexpr ResultLayout kClosedFormResult{
    "面积(cm^2)  惯性矩(cm^2-m^2)  上翼面积矩(cm^2-m)  下翼面积矩(cm^2-m)  重心至相应边的距离(cm)   回转半径(cm)",
    {1, 13, 31, 50, 69, 93}};
// The composite's own header (no blank before "上翼面积矩") and columns.
inline constexpr ResultLayout kCompositeResult{
    "面积(cm^2)  惯性矩Ixo(cm^2-m^2)上翼面积矩(cm^2-m)  下翼面积矩(cm^2-m)  重心至底边的距离(cm)   回转半径(cm)",
    {1, 13, 32, 51, 70, 92}};

inline constexpr std::array<std::string_view, 6> kResultMasks{"0.00", "0.000000", "0.0000", "0.0000", "0.000", "0.000"};

// The header line, CR LF and the value line: each value at its column, blanks before it. A
// value that reaches the next one's column pushes it right, to two blanks after it, so that the
// line keeps every value (where a column stop would have moved the rest to a line the result
// box does not show) and no two values run together.
std::string resultText(const ResultLayout& layout, const std::array<double, 6>& values);

// What a closed-form calculator shows.
std::string sectionResultText(const SectionValues& values);

}  // namespace molva::mordavex::section
