/*
 * Holds the small rules of the stress plot: unpacking node and support codes, choosing colours,
 * tracking stage extremes, and building or parsing the texts of the window. Apart from the two
 * StressPlotState and StageExtremes methods that change their own object, the functions work on
 * plain values and share no state. Bad table indexes and support codes throw, while text from a
 * box or list gives an empty optional.
 */
#include "mordavex/stress_plot/stress_plot_model.h"

#include <cfloat>
#include <cmath>
#include <stdexcept>

#include "common/codes/codes.h"
#include "platform/text/errors.h"
#include "platform/text/numbers.h"

namespace molva::mordavex::stress {

void StressPlotState::resetStageTables() {
    for (int i = 1; i <= kElementSlots; ++i) {
        stageElements[static_cast<std::size_t>(i)] = 0;
        stageStresses[static_cast<std::size_t>(i)] = {};
        stageForces[static_cast<std::size_t>(i)] = {};
    }
    for (int i = 1; i <= kSupportSlots; ++i) stageSupports[static_cast<std::size_t>(i)] = {};
}

// The range is tested after rounding, so with a limit of 1000 the value 1000.4 becomes slot 1000,
// while 1000.6 becomes 1001 and throws. NaN and infinity are refused before the cast to int, which
// would be undefined for them.
int slotIndex(double value, int limit) {
    const double r = text::roundHalfEven(value);
    if (!std::isfinite(r) || r < 0 || r > limit) throw std::out_of_range("index outside the table");
    return static_cast<int>(r);
}

// Three decimals hold each node: a key of 0.0625 gives x = 62.5, so i = 62 and j = 0.5 * 1000 =
// 500.
MemberEnds keyEnds(double key) {
    const double x = key * 1000;
    const double i = std::trunc(x);
    return {i, std::trunc((x - i) * 1000)};
}

MemberEnds codeEnds(double code) {
    double i = 0, j = 0, rest = 0;
    codes::UnpackElementCode(code, i, j, rest);
    return {i, j};
}

// For 12.0201 the node is 12, rest is 2.01, direction is 2 and type is 201 - 200 = 1. Rounding the
// last two parts absorbs the small binary error left by the subtractions.
SupportParts supportParts(double code) {
    SupportParts p;
    p.node = std::trunc(code);
    const double rest = 100 * code - 100 * p.node;
    p.direction = text::toInt16(rest);
    p.type = text::toInt16(100 * rest - 100.0 * p.direction);
    return p;
}

double largestMagnitude(const std::array<double, 4>& s) {
    double m = std::fabs(s[0]);
    for (std::size_t k = 1; k < 4; ++k)
        if (std::fabs(s[k]) > m) m = std::fabs(s[k]);
    return m;
}

std::uint32_t memberColour(double largest, float red, float yellow) {
    if (largest > static_cast<double>(red)) return kRed;
    if (largest > static_cast<double>(yellow)) return kYellow;
    return kBrightGreen;
}

std::optional<float> singleValue(std::string_view text) {
    const auto v = text::tryParseNumber(text);
    // Written as a negated <= so that NaN, which fails every comparison, is refused together with
    // values too large for a float.
    if (!v || !(std::fabs(*v) <= FLT_MAX)) return std::nullopt;
    return static_cast<float>(*v);
}

std::optional<std::int16_t> wholeValue(std::string_view text) {
    const auto v = text::tryParseNumber(text);
    if (!v) return std::nullopt;
    try {
        return text::toInt16(*v);
    } catch (const text::RangeError&) {
        return std::nullopt;
    }
}

// Calls accumulate over a block. An element number stays empty until a stress passes the starting
// limit, so a maximum needs a value above -200000. With 5, -3, 5, 2 the first 5 sets the maximum
// and -3 the minimum.
void StageExtremes::take(int element, const std::array<double, 4>& s) {
    for (double v : s) {
        if (v > maximum) {
            maximum = v;
            maximumElement = element;
        }
    }
    for (double v : s) {
        if (v < minimum) {
            minimum = v;
            minimumElement = element;
        }
    }
}

std::string printNumber(double value) { return text::bareNumber(value); }
std::string plainText(double value) { return text::plainNumberText(value); }
// GCC 12 takes a std::string built or inserted into here, inlined, for an overlapping copy (a
// known false positive of -Wrestrict at -O3): silenced for this function alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
std::string elementLabel(int element) { return "(" + text::plainNumberText(element) + ")"; }
#pragma GCC diagnostic pop

std::string nodePairText(double nodeI, double nodeJ) {
    return text::formatMask(nodeI / 1000 + nodeJ / 1000000, "0.000000");
}

std::string supportCodeText(double code) { return text::formatMask(code, "###.0000"); }

std::string supportItemText(int row, double code) {
    const double rounded = text::roundHalfEven(code * 10000) / 10000;
    return text::numberText(row) + "-" + text::numberText(rounded);
}

std::optional<int> supportRowOfItem(std::string_view item) {
    // The item begins with the sign place, then the row's digits up to "-".
    const std::size_t dash = item.find('-', 1);
    // For " 1- 12.0201" the dash is at 2, leaving one digit; a dash at 1 would leave none.
    if (dash == std::string_view::npos || dash < 2) return std::nullopt;
    int row = 0;
    for (std::size_t k = 1; k < dash; ++k) {
        const char c = item[k];
        if (c < '0' || c > '9') return std::nullopt;
        row = row * 10 + (c - '0');
        // Checked after each digit, so row stays small enough that the next multiplication by 10
        // cannot overflow.
        if (row > 32767) return std::nullopt;
    }
    return row;
}

std::string stageCaption(int stage) { return "工况 " + text::plainNumberText(stage); }

}  // namespace molva::mordavex::stress
