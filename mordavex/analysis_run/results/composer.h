#pragma once
// Internal to the writers: the masks of the run's files and a reusable line per thread.
#include <array>
#include <string>

#include "mordavex/analysis_run/results/row_text.h"

namespace molva::mordavex::results::detail {

inline constexpr NumberMask k0{"0"};
inline constexpr NumberMask k00{"#0"};
inline constexpr NumberMask k000{"##0"};
inline constexpr NumberMask k0000{"###0"};
inline constexpr NumberMask k00000{"####0"};
inline constexpr NumberMask kDisplacement{"#####0.000"};   // cm, rad
inline constexpr NumberMask kForce{"########0.00"};        // kN, kN.m
inline constexpr NumberMask kStress{"#######0.000"};       // MPa; also reactions
inline constexpr NumberMask kEnvelopeStress{"######0.000"};
inline constexpr NumberMask kSupportCode{"####0.0000"};
inline constexpr NumberMask kEnvelopeSupportCode{"##0.0000"};
inline constexpr NumberMask kNodePairCode{"0.000000"};
inline constexpr NumberMask kModulus{"###0.0000"};

// One scratch line per thread: writers compose a line here and hand it to a sink at once.
inline RowText& row() {
    thread_local RowText r;
    return r.clear();
}

// The row `compose` builds, called with a ColumnRow and, where that gives up, with the thread's
// RowText; the text lives until the next row of the thread (or as long as `line`).
template <class Compose>
std::string_view composeRow(ColumnRow& line, const Compose& compose) {
    compose(line);
    if (line.ok()) return line.view();
    RowText& r = row();
    compose(r);
    return r.view();
}

// Scratch for numbers printed into several lines, with the numbers their texts read back as.
template <std::size_t N>
struct NumberCache {
    std::array<MaskedText, N> masked;
    const MaskedText& set(std::size_t i, double value, const NumberMask& mask) {
        masked[i].set(value, mask);
        return masked[i];
    }
    const MaskedText& text(std::size_t i) const { return masked[i]; }
    double read(std::size_t i) const { return masked[i].read(); }
};

}  // namespace molva::mordavex::results::detail
