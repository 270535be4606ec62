#pragma once
// Small builders for the loss calculation tests: a tendon row as the table holds it, the
// segment length list, and the result text cut into the lines the result box shows.
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "quenit/loss_calculation/loss_calculation.h"

namespace quenit_test {

using molva::quenit::CalculationInput;
using molva::quenit::CalculationResult;
using molva::quenit::StressingMode;

struct Seg {
    double x;
    double y;
    double r;
};

inline std::string num(double v) {
    std::ostringstream out;
    out << std::setprecision(15) << v;
    return out.str();
}

inline std::vector<std::string> tendonCells(double x0, double y0, const std::vector<Seg>& segs,
                                            int number = 1, int count = 1) {
    std::vector<std::string> cells(molva::quenit::kTendonColumns);
    cells[0] = std::to_string(number);
    cells[1] = std::to_string(count);
    cells[2] = std::to_string(segs.size());
    cells[3] = num(x0);
    cells[4] = num(y0);
    for (std::size_t i = 0; i < segs.size(); ++i) {
        const std::size_t j = i + 1;
        cells[2 + 3 * j] = num(segs[i].x);
        cells[3 + 3 * j] = num(segs[i].y);
        cells[4 + 3 * j] = num(segs[i].r);
    }
    return cells;
}

inline CalculationInput makeInput(std::vector<std::string> cells,
                                  StressingMode mode = StressingMode::BothEnds,
                                  const std::string& length = "0.500") {
    CalculationInput in;
    in.cells = std::move(cells);
    in.segmentLengths.assign(molva::quenit::kSegmentLengthCount, length);
    in.parameters.mode = mode;
    return in;
}

// The lines of the result box: line 1 is the empty one the text begins with.
inline std::vector<std::string> boxLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find("\r\n", start);
        lines.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 2;
    }
    return lines;
}

inline std::string lineStarting(const std::string& text, const std::string& prefix) {
    for (const std::string& line : boxLines(text)) {
        if (line.rfind(prefix, 0) == 0) return line;
    }
    return "<no line " + prefix + ">";
}

inline std::string blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

// The first line after the line equal to `header`, whose text starts with `label` followed
// by a blank (the row of that label in the table under that header).
inline std::string tableRow(const std::string& text, const std::string& header, const std::string& label) {
    const std::vector<std::string> lines = boxLines(text);
    bool inTable = false;
    for (const std::string& line : lines) {
        if (line == header) {
            inTable = true;
            continue;
        }
        if (inTable && line.rfind(label + " ", 0) == 0) return line;
    }
    return "<no row " + label + ">";
}

inline const char* const kSectionHeader =
    "序号    x坐标(m)    y坐标(m)    半径(m)      夹角(度)   长度(m)  切角(度)";
inline const char* const kForceHeader =
    "序号   张拉力(kN)  F0 + F4(kN)    有效张拉力1(kN)  伸长量(mm)  F3(kN)    有效张拉力2(kN)";
inline const char* const kGeometryHeader =
    "序号    X坐标(m)    Y坐标(m)    R半径(m)    Rx0圆心X坐标(m)    Ry0圆心Y坐标(m)    长度(m)";

// A fresh temporary folder of the test's own, removed again when the test ends.
class TempFolder {
public:
    explicit TempFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("molva_quenit_" + name + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace quenit_test
