/*
 * Supplies the start values, stress estimate, number reading and number texts that the cable
 * calculations share.
 */
#include "fenwarik/cable/cable_common.h"

#include <cmath>

#include "fenwarik/cable/checked_math.h"
#include "platform/text/numbers.h"

namespace molva::fenwarik {

CableTexts defaultCableTexts() {
    return {"125.385", "97.653", "1950.221", "0.489", "195", "58.11"};
}

StressVerdict stressVerdict(double sigma) {
    // Both limits belong to the middle range: exactly 100 or 2000 MPa is not marked red.
    if (sigma < 100) return {StressLevel::Low, true, "索应力较小"};
    if (sigma > 2000) return {StressLevel::High, true, "索应力较大"};
    return {StressLevel::InRange, false, "索应力在合理计算范围"};
}

double estimatedStress(double l1, double h1, double H, double q) {
    namespace c = checked;
    const double L = c::sqrt(c::sq(l1) + c::sq(h1));
    const double cosp = c::div(l1, L);
    const double tension = c::div(H, cosp);
    // The start values give an area of about 0.00593 m2 and a tension of about 2472 kN, so about
    // 417 MPa; the last division turns kN/m2 into MPa.
    const double area = c::div(c::div(q, 1.05), 78.5);
    return c::div(c::div(tension, area), 1000);
}

std::optional<double> readNumber(std::string_view text) {
    const auto v = text::tryParseNumber(text);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

std::string fmt3(double v) { return text::formatMask(checked::fin(v), "0.000"); }
std::string fmt4(double v) { return text::formatMask(checked::fin(v), "0.0000"); }

}  // namespace molva::fenwarik
