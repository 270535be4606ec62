#pragma once
// Arithmetic that refuses to go on with an overflow, a division by zero, the root of a
// negative number or the logarithm of a number not above 0. Every cable formula is written
// with these, so that a fault ends the calculation on the error path its window defines
// instead of printing "inf" or "nan" or quietly failing a comparison.
#include <cmath>
#include <stdexcept>

namespace molva::fenwarik {

struct CalculationFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace checked {

inline double fin(double v) {
    if (!std::isfinite(v)) throw CalculationFault("arithmetic overflow or undefined result");
    return v;
}

inline double div(double a, double b) {
    if (b == 0.0) throw CalculationFault("division by zero");
    return fin(fin(a) / fin(b));
}

inline double exp(double x) { return fin(std::exp(fin(x))); }

// sh and ch are built from the exponential, as the cable formulas define them.
inline double sh(double x) { return fin((checked::exp(x) - checked::exp(-x)) / 2); }
inline double ch(double x) { return fin((checked::exp(x) + checked::exp(-x)) / 2); }

inline double sqrt(double x) {
    if (!(fin(x) >= 0.0)) throw CalculationFault("square root of a negative number");
    return std::sqrt(x);
}

inline double log(double x) {
    if (!(fin(x) > 0.0)) throw CalculationFault("logarithm of a number not above 0");
    return fin(std::log(x));
}

inline double sq(double x) { return fin(fin(x) * x); }
inline double pow(double x, double y) { return fin(std::pow(fin(x), y)); }

inline double atan(double x) { return std::atan(fin(x)); }
inline double sin(double x) { return std::sin(fin(x)); }
inline double cos(double x) { return std::cos(fin(x)); }
inline double tan(double x) { return fin(std::tan(fin(x))); }

// Inverse hyperbolic functions in their logarithmic form.
inline double asinh(double z) { return checked::log(fin(z + checked::sqrt(fin(z * z + 1)))); }
inline double acosh(double r) { return checked::log(fin(r + checked::sqrt(fin(r * r - 1)))); }

}  // namespace checked
}  // namespace molva::fenwarik
