#include "mordavex/section_calculator/section_result.h"

#include "platform/text/numbers.h"

namespace molva::mordavex::section {

std::string valueLine(const std::array<double, 6>& values, const std::array<int, 6>& columns) {
    std::string line;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::size_t start = static_cast<std::size_t>(columns[i] - 1);
        if (line.size() < start)
            line.append(start - line.size(), ' ');
        else if (!line.empty())
            line += ' ';
        line += text::formatMask(values[i], kResultMasks[i]);
    }
    return line;
}

std::string sectionResultText(const SectionValues& v) {
    return std::string(kResultHeader) + "\r\n" + valueLine({v.F, v.Ix, v.Wxt, v.Wxb, v.ex, v.rx}, kResultColumns);
}

}  // namespace molva::mordavex::section
