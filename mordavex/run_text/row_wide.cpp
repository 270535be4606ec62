#include "mordavex/run_text/row_wide.h"

#include <cstring>

#include "mordavex/run_text/composer.h"

#include "mordavex/run_text/vector_paths.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace molva::mordavex::results::detail {

namespace {

// A row of values under a mask of one to eight digits, composed four values at a time with the
// processor's vector instructions: each text is picked from two values' digits by a table, for
// the count of leading zeros it drops and its sign, with the sign, the point and the blanks
// filled in around the digits.
struct WideLayout {
    constexpr explicit WideLayout(const NumberMask& mask)
        : places(mask.places()),
          point(mask.point()),
          stop(static_cast<std::uint8_t>(1U << (8 - mask.places() - mask.intRequired()))) {
        for (int lead = 0; lead <= 8; ++lead) {
            for (int negative = 0; negative < 2; ++negative) {
                std::uint8_t* const f = fill[lead][negative];
                for (int i = 0; i < 16; ++i) {
                    f[i] = ' ';
                    pick[0][lead][negative][i] = pick[1][lead][negative][i] = 0x80;  // a byte of fill
                }
                int at = 0;
                if (negative) f[at++] = '-';
                auto digit = [&](int d) {
                    f[at] = 0;
                    pick[0][lead][negative][at] = static_cast<std::uint8_t>(d);
                    pick[1][lead][negative][at] = static_cast<std::uint8_t>(8 + d);
                    ++at;
                };
                for (int d = lead; d < 8 - places; ++d) digit(d);
                if (point) {
                    f[at++] = '.';
                    for (int d = 8 - places; d < 8; ++d) digit(d);
                }
            }
        }
    }
    // [which value of a pair][leading zeros dropped][negative]: the byte of the pair's digits at
    // each place of the text (0x80: none), and what stands at the other places.
    std::uint8_t pick[2][9][2][16] = {};
    std::uint8_t fill[9][2][16] = {};
    int places;
    bool point;
    std::uint8_t stop;  // the first digit the mask asks for, as a bit: no zero is dropped from it on
};

template <const NumberMask& Mask>
constexpr WideLayout kLayout{Mask};

#if defined(__x86_64__)
// writeMasked's steps on four values side by side: the scaled value made whole by adding 2^52
// and the same test of its fraction (roundScaled), its digits split into quarters, pairs and
// single digits in the value's own lane (eightDigitValues).
//
// Count and Spacing, where not 0, are the row's own: the loops then unroll, the lanes' masks and
// the tests of a text's reach fold away (a call for each row costs about what they save).
template <std::size_t Targets, const NumberMask& Mask, std::size_t Count, std::size_t Spacing>
[[gnu::target("avx2")]] bool composeAvx2(char* const* texts, const double* source, double factor,
                                         std::size_t anyCount, std::size_t anySpacing, double* read,
                                         std::size_t& size) {
    constexpr const WideLayout& layout = kLayout<Mask>;
    const std::size_t count = Count ? Count : anyCount;
    const std::size_t spacing = Spacing ? Spacing : anySpacing;
    const auto store = [&](std::size_t at, __m128i bytes) {
        for (std::size_t t = 0; t < Targets; ++t) _mm_storeu_si128(reinterpret_cast<__m128i*>(texts[t] + at), bytes);
    };
    const __m256d whole = _mm256_set1_pd(kWhole);
    const __m256d scale = _mm256_set1_pd(kPowersOfTen[layout.places]);
    const __m256d magnitudeBits = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFFLL));
    const std::size_t dot = layout.point ? 1 : 0;
    // A text is a sign, eight digits and a point at the most: under most masks it cannot reach
    // the next column, and its length is looked at only for the row's end.
    const bool mayReach = 9 + dot >= spacing;
    std::size_t last = 0;
    for (std::size_t first = 0; first < count; first += 4) {
        const std::size_t here = count - first < 4 ? count - first : 4;
        // Lanes after the last value hold zeros, which pass every test.
        const __m256i used = _mm256_cmpgt_epi64(_mm256_set1_epi64x(static_cast<long long>(here)),
                                                _mm256_setr_epi64x(0, 1, 2, 3));
        const __m256d v = _mm256_mul_pd(here == 4 ? _mm256_loadu_pd(source + first)
                                                  : _mm256_maskload_pd(source + first, used),
                                        _mm256_set1_pd(factor));
        const __m256d y = _mm256_mul_pd(_mm256_and_pd(v, magnitudeBits), scale);
        const __m256d shifted = _mm256_add_pd(y, whole);
        const __m256d rounded = _mm256_sub_pd(shifted, whole);
        const __m256d rest = _mm256_and_pd(_mm256_sub_pd(y, rounded), magnitudeBits);
        // Within roundScaled's reach and at most eight digits (a value between 10^8 - 1 and the
        // next whole number goes to the single values, which print it the same).
        const __m256d ok = _mm256_and_pd(_mm256_cmp_pd(y, _mm256_set1_pd(99999999.0), _CMP_LT_OQ),
                                         _mm256_cmp_pd(rest, _mm256_set1_pd(kNearHalf), _CMP_LT_OQ));
        if (_mm256_movemask_pd(ok) != 0xF) return false;
        const __m256i n = _mm256_sub_epi64(_mm256_castpd_si256(shifted), _mm256_castpd_si256(whole));
        if (_mm256_testz_si256(n, n)) {
            // Every value of the four prints as zero, most often so in the end forces of a load
            // type that leaves much of the structure alone: one text, no digits to split.
            const int lead = __builtin_ctz(layout.stop);
            const __m128i pick = _mm_loadu_si128(reinterpret_cast<const __m128i*>(layout.pick[0][lead][0]));
            const __m128i fill = _mm_loadu_si128(reinterpret_cast<const __m128i*>(layout.fill[lead][0]));
            const __m128i zero = _mm_or_si128(_mm_shuffle_epi8(_mm_set1_epi8('0'), pick), fill);
            last = 8 - static_cast<std::size_t>(lead) + dot;
            if (first + 1 < count && last >= spacing) return false;
            for (std::size_t j = 0; j < here; ++j) store(spacing * (first + j), zero);
            if (read) std::memset(read + first, 0, here * sizeof(double));
            continue;
        }
        // n / 10^4 as n · ⌈2^40 / 10^4⌉ >> 40, exact below 10^8; then as in eightDigitValues.
        const __m256i high = _mm256_srli_epi64(_mm256_mul_epu32(n, _mm256_set1_epi64x(109951163)), 40);
        const __m256i low = _mm256_sub_epi64(n, _mm256_mul_epu32(high, _mm256_set1_epi64x(10000)));
        const __m256i quarters = _mm256_or_si256(high, _mm256_slli_epi64(low, 32));
        const __m256i hundreds = _mm256_srli_epi32(_mm256_mullo_epi32(quarters, _mm256_set1_epi32(10486)), 20);
        const __m256i pairs = _mm256_or_si256(
            _mm256_slli_epi32(_mm256_sub_epi32(quarters, _mm256_mullo_epi32(hundreds, _mm256_set1_epi32(100))), 16),
            hundreds);
        const __m256i tens = _mm256_srli_epi16(_mm256_mullo_epi16(pairs, _mm256_set1_epi16(103)), 10);
        const __m256i digits = _mm256_or_si256(
            _mm256_slli_epi16(_mm256_sub_epi16(pairs, _mm256_mullo_epi16(tens, _mm256_set1_epi16(10))), 8), tens);
        const auto zeros =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(digits, _mm256_setzero_si256())));
        const __m256i ascii = _mm256_add_epi8(digits, _mm256_set1_epi8('0'));
        // A negative zero, or a value rounded to zero, prints no sign.
        const __m256d printsSign =
            _mm256_and_pd(v, _mm256_castsi256_pd(_mm256_cmpgt_epi64(n, _mm256_setzero_si256())));
        const int negative = _mm256_movemask_pd(printsSign);
        if (read) {
            const __m256d numbers =
                _mm256_or_pd(_mm256_div_pd(rounded, scale), _mm256_andnot_pd(magnitudeBits, printsSign));
            if (here == 4)
                _mm256_storeu_pd(read + first, numbers);
            else
                _mm256_maskstore_pd(read + first, used, numbers);
        }
        const __m128i pairsOf[2] = {_mm256_castsi256_si128(ascii), _mm256_extracti128_si256(ascii, 1)};
        // Unrolled, each lane's digits are picked from a register, not from memory by index.
#pragma GCC unroll 4
        for (std::size_t j = 0; j < here; ++j) {
            const std::size_t k = first + j;
            const int lead = __builtin_ctz(((~zeros >> (8 * j)) & 0xFFU) | layout.stop);
            const int sign = (negative >> j) & 1;
            const __m128i pick = _mm_loadu_si128(reinterpret_cast<const __m128i*>(layout.pick[j & 1][lead][sign]));
            const __m128i fill = _mm_loadu_si128(reinterpret_cast<const __m128i*>(layout.fill[lead][sign]));
            store(spacing * k, _mm_or_si128(_mm_shuffle_epi8(pairsOf[j >> 1], pick), fill));
            last = static_cast<std::size_t>(sign) + 8 - static_cast<std::size_t>(lead) + dot;
            if (mayReach && k + 1 < count && last >= spacing) return false;
        }
    }
    size = spacing * (count - 1) + last;
    return true;
}
#endif

}  // namespace

bool wideRowsAvailable() {
    static const bool available = [] {
#if defined(__x86_64__)
        __builtin_cpu_init();
        return !scalarPathsForced() && __builtin_cpu_supports("avx2");
#else
        return false;
#endif
    }();
    return available;
}

#if defined(__x86_64__)
namespace {

template <const NumberMask& Mask, std::size_t Count, std::size_t Spacing>
WideComposer forTargets(std::size_t targets) {
    switch (targets) {
        case 1: return composeAvx2<1, Mask, Count, Spacing>;
        case 2: return composeAvx2<2, Mask, Count, Spacing>;
        case 3: return composeAvx2<3, Mask, Count, Spacing>;
        default: return nullptr;
    }
}

// The rows of the run's largest tables, by mask: element forces, flange stresses, node
// displacements.
struct Shape {
    std::size_t count = 0, spacing = 0;
};
template <const NumberMask& Mask>
constexpr Shape kShape{};
template <>
constexpr Shape kShape<kForce>{6, 12};
template <>
constexpr Shape kShape<kStress>{4, 12};
template <>
constexpr Shape kShape<kDisplacement>{3, 10};

}  // namespace
#endif

template <const NumberMask& Mask>
WideComposer wideComposer(std::size_t targets, std::size_t count, std::size_t spacing) {
    if (count == 0 || count > 8 || spacing < 10 || spacing > 16 || !wideRowsAvailable()) return nullptr;
#if defined(__x86_64__)
    constexpr Shape shape = kShape<Mask>;
    if constexpr (shape.count != 0) {
        if (count == shape.count && spacing == shape.spacing) return forTargets<Mask, shape.count, shape.spacing>(targets);
    }
    return forTargets<Mask, 0, 0>(targets);
#else
    (void)targets;
    return nullptr;
#endif
}

#define MOLVA_WIDE_ROWS(mask) template WideComposer wideComposer<mask>(std::size_t, std::size_t, std::size_t);
MOLVA_WIDE_ROWS(kDisplacement)
MOLVA_WIDE_ROWS(kForce)
MOLVA_WIDE_ROWS(kStress)
MOLVA_WIDE_ROWS(kEnvelopeStress)
MOLVA_WIDE_ROWS(kSupportCode)
MOLVA_WIDE_ROWS(kEnvelopeSupportCode)
MOLVA_WIDE_ROWS(kNodePairCode)
MOLVA_WIDE_ROWS(kModulus)
MOLVA_WIDE_ROWS(k0000)
#undef MOLVA_WIDE_ROWS

}  // namespace molva::mordavex::results::detail
