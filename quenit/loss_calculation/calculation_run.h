#pragma once
// Internal to the loss calculation: one run over its phases, the column line builder and
// the checked arithmetic that stands in for the run-time errors the calculation relies on.
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

#include "quenit/loss_calculation/loss_calculation.h"

namespace molva::quenit::detail {

// Ends the current phase with a message titled "提示".
struct RunStop : std::runtime_error {
    explicit RunStop(const std::string& message = kDataFormatError) : std::runtime_error(message) {}
};

// The angle conversion constant the report uses everywhere (not M_PI).
inline constexpr double kPi = 3.14159265358979;

// Arithmetic that fails where it would otherwise go on with inf or NaN.
inline double finite(double v) {
    if (!std::isfinite(v)) throw RunStop();
    return v;
}
inline double divide(double a, double b) {
    if (b == 0) throw RunStop();
    return finite(a / b);
}
inline double root(double v) {
    if (!(v >= 0)) throw RunStop();
    return std::sqrt(v);
}

// One report line built item by item: an item at column N is preceded by the blanks that
// bring the line to N characters. A line already longer than N cannot be laid out.
class ReportLine {
public:
    ReportLine() = default;
    explicit ReportLine(std::string_view first) { text(first); }
    ReportLine& at(int column);
    ReportLine& text(std::string_view utf8);
    ReportLine& mask(double value, std::string_view mask);
    const std::string& str() const { return text_; }

private:
    std::string text_;
    int columns_ = 0;
};

std::string mask3(double value);  // "0.000"

class CalculationRun {
public:
    CalculationRun(const CalculationInput& input, CalculationResult& result) : in_(input), out_(result) {}

    // The press of "运算": head and geometry under their own handler, then the loss phases.
    void ComputeTendonGeometry();

private:
    struct Values {
        double e = 0, a = 0, forceI = 0, forceJ = 0, mu = 0, k = 0;
        double setI = 0, setJ = 0, anchor = 0, trumpet = 0, p = 0;
    };

    void ComputeLossElongation();

    // Phases.
    void writeReportHead();
    void buildGeometry();
    void buildSections();
    void carryForces();
    void closeReport();

    // Helpers.
    void append(std::string_view piece) { out_.text += piece; }
    void appendLine(std::string_view line) {
        out_.text += "\r\n";
        out_.text += line;
    }
    std::string cell(int column) const;
    double cellNumber(int column) const;
    std::int32_t cellInteger(int column) const;
    int segmentListCount() const;
    const std::string& segmentText(int j) const;  // 1-based
    double segmentEntry(int j) const;
    void addSection(std::string label, double x, int k);
    void appendSectionRow(const Section& section, bool first);
    double frictionFactor(int i) const;

    const CalculationInput& in_;
    CalculationResult& out_;
    Values v_;
};

}  // namespace molva::quenit::detail
