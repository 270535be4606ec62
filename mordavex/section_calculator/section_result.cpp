/*
 * Builds the two-line result text by padding each masked value with blanks to its column.
 */
#include "mordavex/section_calculator/section_result.h"

#include <algorithm>

#include "platform/text/numbers.h"

namespace molva::mordavex::section {

std::string resultText(const ResultLayout& layout, const std::array<double, 6>& values) {
    std::string line;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::size_t column = static_cast<std::size_t>(layout.columns[i] - 1);
        // For column 13 the index is 12: a line of 10 characters gets two blanks, and one of 12
        // already touches the column, so the value starts at 14.
        const std::size_t start = line.empty() || line.size() < column ? column : line.size() + 2;
        line.append(start - line.size(), ' ');
        line += text::formatMask(values[i], kResultMasks[i]);
    }
    return std::string(layout.header) + "\r\n" + line;
}

std::string sectionResultText(const SectionValues& v) {
    return resultText(kClosedFormResult, {v.F, v.Ix, v.Wxt, v.Wxb, v.ex, v.rx});
}

}  // namespace molva::mordavex::section
