#include "mordavex/section_calculator/section_result.h"

#include <algorithm>

#include "platform/text/numbers.h"

namespace molva::mordavex::section {

int cells(std::string_view utf8) {
    int n = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // Three-byte and longer sequences here are Chinese characters (and full-width forms).
        n += length >= 3 ? 2 : 1;
        i += length;
    }
    return n;
}

std::string resultText(const ResultHeadings& headings, const std::array<double, 6>& values) {
    std::string header, line;
    int headerCells = 0, lineCells = 0;
    int nextStart = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string value = text::formatMask(values[i], kResultMasks[i]);
        const int start = std::max(nextStart, headerCells + headings.gaps[i]);
        header.append(static_cast<std::size_t>(start - headerCells), ' ');
        header += headings.captions[i];
        headerCells = start + cells(headings.captions[i]);
        line.append(static_cast<std::size_t>(start - lineCells), ' ');
        line += value;
        lineCells = start + cells(value);
        nextStart = lineCells + 2;
    }
    return header + "\r\n" + line;
}

std::string sectionResultText(const SectionValues& v) {
    return resultText(kClosedFormHeadings, {v.F, v.Ix, v.Wxt, v.Wxb, v.ex, v.rx});
}

}  // namespace molva::mordavex::section
