#pragma once
// A calculation that cannot go on: a division by zero, a value that is not finite, data
// outside what the formulas allow. what() is the text of the "提示" message.
#include <cmath>
#include <stdexcept>
#include <string>

namespace molva::borlund {

struct CalculationError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "<quantity>无法计算（…）！": the message of a guarded division or a result that is not finite.
inline CalculationError cannotCompute(const std::string& quantity) {
    return CalculationError(quantity + "无法计算（出现除以0或非有限数值）！");
}

// num / den, refusing a zero divisor and a result that is not finite.
inline double checkedDivide(double num, double den, const std::string& quantity) {
    if (den == 0) throw cannotCompute(quantity);
    const double q = num / den;
    if (!std::isfinite(q)) throw cannotCompute(quantity);
    return q;
}

inline double requireFinite(double value, const std::string& quantity) {
    if (!std::isfinite(value)) throw cannotCompute(quantity);
    return value;
}

}  // namespace molva::borlund
