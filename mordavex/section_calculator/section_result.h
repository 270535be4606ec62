#pragma once
// The two-line result texts of the section calculators: a header line of six headings and a
// value line of the six masked values, each value standing under its heading.
#include <array>
#include <string>
#include <string_view>

#include "mordavex/section_calculator/section_formulas.h"

namespace molva::mordavex::section {

// The six headings of a result, in order, and the blanks that stand before each.
struct ResultHeadings {
    std::array<std::string_view, 6> captions;
    std::array<int, 6> gaps;  // blanks before each heading; none before the first
};

inline constexpr ResultHeadings kClosedFormHeadings{
    {"面积(cm^2)", "惯性矩(cm^2-m^2)", "上翼面积矩(cm^2-m)", "下翼面积矩(cm^2-m)", "重心至相应边的距离(cm)", "回转半径(cm)"},
    {0, 2, 2, 2, 2, 3}};
inline constexpr ResultHeadings kCompositeHeadings{
    {"面积(cm^2)", "惯性矩Ixo(cm^2-m^2)", "上翼面积矩(cm^2-m)", "下翼面积矩(cm^2-m)", "重心至底边的距离(cm)", "回转半径(cm)"},
    {0, 2, 2, 2, 2, 3}};

// The header lines as they read when no value is wider than its heading.
inline constexpr std::string_view kResultHeader =
    "面积(cm^2)  惯性矩(cm^2-m^2)  上翼面积矩(cm^2-m)  下翼面积矩(cm^2-m)  重心至相应边的距离(cm)   回转半径(cm)";
inline constexpr std::string_view kCompositeResultHeader =
    "面积(cm^2)  惯性矩Ixo(cm^2-m^2)  上翼面积矩(cm^2-m)  下翼面积矩(cm^2-m)  重心至底边的距离(cm)   回转半径(cm)";

inline constexpr std::array<std::string_view, 6> kResultMasks{"0.00", "0.000000", "0.0000", "0.0000", "0.000", "0.000"};

// How many cells a text takes in the result box, whose face sets a Chinese character in two
// cells and a Latin character or digit in one.
int cells(std::string_view utf8);

// The header line, CR LF and the value line. Each heading stands its gap after the one before
// and each value starts in the cell where its heading starts; a value (or heading) wider than
// the room before the next pushes the next heading and value right, two blanks after it, so
// that every heading stands over its value and apart from the next.
std::string resultText(const ResultHeadings& headings, const std::array<double, 6>& values);

// What a closed-form calculator shows.
std::string sectionResultText(const SectionValues& values);

}  // namespace molva::mordavex::section
