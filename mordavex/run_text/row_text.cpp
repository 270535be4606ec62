#include "mordavex/run_text/row_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/text/cp936.h"
#include "platform/text/numbers.h"

namespace molva::mordavex::results {

namespace {

using U128 = unsigned __int128;

constexpr std::uint64_t kPow10[] = {1ULL,
                                    10ULL,
                                    100ULL,
                                    1000ULL,
                                    10000ULL,
                                    100000ULL,
                                    1000000ULL,
                                    10000000ULL,
                                    100000000ULL,
                                    1000000000ULL,
                                    10000000000ULL,
                                    100000000000ULL,
                                    1000000000000ULL,
                                    10000000000000ULL,
                                    100000000000000ULL,
                                    1000000000000000ULL};

// 10^(k - 15) for a scaled value of k digits (k = 0: below 1, bounded by 10^-15).
constexpr double kUnit[] = {1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8,
                            1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1};

// The kit rounds a value to 15 significant digits first and then, half away from zero, to
// the mask's decimals. With x·10^places = q + f exactly (q whole, 0 <= f < 1) that is q or
// q + 1, and it differs from rounding x directly only when f lies just below one half, where
// the 15-digit form may reach the half. Such values, and magnitudes outside exact 128-bit
// reach, return false for the kit to decide.
[[gnu::noinline]] bool scaledRound(double x, int places, std::uint64_t& n) {
    if (x == 0) {
        n = 0;
        return true;
    }
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased == 0 || biased == 0x7FF) return false;  // subnormal, infinite or NaN
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int s = 1075 - biased;  // x = m·2^-s
    if (s < 1 || s > 127) return false;
    const U128 a = static_cast<U128>(m) * kPow10[places];
    const U128 q128 = a >> s;
    if (q128 >= kPow10[15]) return false;
    const auto q = static_cast<std::uint64_t>(q128);
    const U128 r = a - (q128 << s);
    const U128 half = static_cast<U128>(1) << (s - 1);
    if (q >= kPow10[14]) {
        // The 15th significant digit is the last kept one: the 15-digit form itself is the
        // result, rounded half to even from the exact value.
        n = q + ((r > half || (r == half && (q & 1))) ? 1 : 0);
        return true;
    }
    if (r >= half) {
        n = q + 1;
        return true;
    }
    // One unit of the 15th significant digit, in units of the last decimal place: from the
    // count of q's digits (q < 10^14).
    const int estimate = (std::bit_width(q) * 1233) >> 12;
    const int keep = estimate + (q >= kPow10[estimate] ? 1 : 0);
    const double unit = kUnit[keep];
    // 2^-s as a double, built from its exponent bits (1 <= s <= 127).
    const std::uint64_t scaleBits = static_cast<std::uint64_t>(1023 - s) << 52;
    double scale;
    std::memcpy(&scale, &scaleBits, sizeof scale);
    // r < 2^s: within 64 bits it converts without the 128-bit routine, to the same double.
    const double rest = s <= 64 ? static_cast<double>(static_cast<std::uint64_t>(r)) : static_cast<double>(r);
    const double frac = rest * scale;
    if (frac >= 0.5 - 2 * unit) return false;
    n = q;
    return true;
}

void appendUnsigned(std::string& out, std::uint64_t v) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The decimal digits of v, ending at `end`; returns where they start.
char* digitsBefore(char* end, std::uint64_t v) {
    while (v >= 100) {
        const auto pair = static_cast<std::size_t>(v % 100) * 2;
        v /= 100;
        end -= 2;
        std::memcpy(end, kDigitPairs + pair, 2);
    }
    if (v >= 10) {
        end -= 2;
        std::memcpy(end, kDigitPairs + static_cast<std::size_t>(v) * 2, 2);
    } else if (v > 0) {
        *--end = static_cast<char>('0' + v);
    }
    return end;
}

static_assert(std::endian::native == std::endian::little, "digits are placed as bytes of a word");

// The eight decimal digits of v < 10^8 (leading zeros included) as ASCII, the first digit in
// the word's lowest byte.
inline std::uint64_t eightDigits(std::uint64_t v) { return detail::eightDigitValues(v) + 0x3030303030303030ULL; }

// Decimal digits of n (none for 0), n < 2^63. The comparison is taken from a borrow, not a
// branch: the lengths of printed numbers vary at random.
int digitCount(std::uint64_t n) {
    const int estimate = (std::bit_width(n) * 1233) >> 12;
    return estimate + static_cast<int>((kPow10[estimate] - 1 - n) >> 63);
}

// The part of writeFixedPlaces for more than eight digits, after the sign.
[[gnu::noinline]] char* writeSixteenDigits(char* w, std::uint64_t n, int count, const NumberMask& mask) {
    const int places = mask.places();
    // Sixteen digits of n with leading zeros, the first in the lowest byte.
    const U128 digits = static_cast<U128>(eightDigits(n / 100000000)) |
                        static_cast<U128>(eightDigits(n % 100000000)) << 64;
    const U128 whole = digits >> (8 * (16 - count));
    std::memcpy(w, &whole, 16);
    w += count - places;
    if (mask.point()) {
        *w++ = '.';
        const U128 fraction = digits >> (8 * (16 - places));
        std::memcpy(w, &fraction, 16);
        w += places;
    }
    return w;
}

// A mask that prints every decimal place, for n <= 10^15 (the scaled value): the digits of n
// (at least intRequired + places of them, leading zeros added) with the point before the last
// `places`. The digits stay in registers and go out in blocks of sixteen bytes, the part before
// the point and then the places, so nothing loops over a length.
int writeFixedPlaces(char* text, bool negative, std::uint64_t n, const NumberMask& mask) {
    const int places = mask.places();
    const int count = std::max(digitCount(n), places + mask.intRequired());
    char* w = text;
    *w = '-';
    w += negative ? 1 : 0;
    if (count <= 8) {
        if (count == 0) return 0;  // 0 under a mask of '#' only
        // Eight digits of n with leading zeros, the first in the lowest byte.
        const std::uint64_t digits = eightDigits(n);
        const std::uint64_t whole = digits >> (8 * (8 - count));
        std::memcpy(w, &whole, 8);
        w += count - places;
        if (mask.point()) {
            *w++ = '.';
            const std::uint64_t fraction = digits >> (8 * (8 - places));
            std::memcpy(w, &fraction, 8);
            w += places;
        }
        return static_cast<int>(w - text);
    }
    return writeSixteenDigits(w, n, count, mask) - text;
}

// Any other fast mask: optional places, or more digits than the blocks hold.
[[gnu::noinline]] int writeAnyMask(char* text, bool negative, std::uint64_t n, const NumberMask& mask) {
    const int places = mask.places();
    char digits[24];
    char* const digitsEnd = digits + sizeof digits;
    const char* const first = digitsBefore(digitsEnd, n);
    const int len = static_cast<int>(digitsEnd - first);
    const int intLen = len > places ? len - places : 0;
    const int intZeros = intLen < mask.intRequired() ? mask.intRequired() - intLen : 0;
    if (intZeros > 32) return -1;  // a mask of more zeros than any in use

    // Sign, integer digits (with the mask's leading zeros), point, decimal places (leading zeros
    // when the scaled value is shorter than the places, then its last digits; optional places
    // drop their trailing zeros).
    int w = 0;
    if (negative) text[w++] = '-';
    for (int i = 0; i < intZeros; ++i) text[w++] = '0';
    std::memcpy(text + w, first, static_cast<std::size_t>(intLen));
    w += intLen;
    if (mask.point()) {
        text[w++] = '.';
        const int fracStart = w;
        for (int i = 0; i < places - (len - intLen); ++i) text[w++] = '0';
        std::memcpy(text + w, first + intLen, static_cast<std::size_t>(len - intLen));
        w += len - intLen;
        while (w - fracStart > mask.decRequired() && text[w - 1] == '0') --w;
    }
    return w;
}

}  // namespace

int detail::writeMaskedSlow(char* text, double value, const NumberMask& mask, double* read) {
    if (!mask.fast() || !std::isfinite(value)) return -1;
    const double x = std::fabs(value);
    std::uint64_t n = 0;
    if (!roundScaled(x * detail::kPowersOfTen[mask.places()], n)) {
        // Kept apart, so that n stays in a register on the quick path.
        std::uint64_t exact = 0;
        if (!scaledRound(x, mask.places(), exact)) return -1;
        n = exact;
    }
    // The text is n with the point `places` digits from its end: n / 10^places, both exact, is
    // the double nearest to it, as reading it gives. Signs come at random: they are taken as
    // bits, not by branches (a negative zero has n = 0 and no sign).
    const bool negative = std::signbit(value) && n != 0;
    if (read) {
        const double magnitude = static_cast<double>(static_cast<std::int64_t>(n)) / detail::kPowersOfTen[mask.places()];
        *read = std::bit_cast<double>(std::bit_cast<std::uint64_t>(magnitude) | std::uint64_t{negative} << 63);
    }
    if (mask.fixedPlaces()) return writeFixedPlaces(text, negative, n, mask);
    return writeAnyMask(text, negative, n, mask);
}

void appendMasked(std::string& out, double value, const NumberMask& mask) { appendMaskedValue(out, value, mask); }

double appendMaskedValue(std::string& out, double value, const NumberMask& mask) {
    char text[kMaskedTextRoom];
    double read = 0;
    const int size = writeMasked(text, value, mask, &read);
    if (size >= 0) {
        out.append(text, static_cast<std::size_t>(size));
        return read;
    }
    const std::string slow = molva::text::formatMask(value, mask.text());  // RangeError if not finite
    out += slow;
    std::from_chars(slow.data(), slow.data() + slow.size(), read);
    return read;
}

std::string_view MaskedText::set(double value, const NumberMask& mask) {
    const int size = writeMasked(text_, value, mask, &read_);
    if (size >= 0) {
        view_ = {text_, static_cast<std::size_t>(size)};
    } else {
        slow_.clear();
        read_ = appendMaskedValue(slow_, value, mask);
        view_ = slow_;
    }
    return view_;
}

void appendNumberText(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += molva::text::numberText(value);  // throws RangeError
        return;
    }
    if (value == 0) {
        out += " 0";
        return;
    }
    const double x = std::fabs(value);
    out.push_back(value < 0 ? '-' : ' ');
    if (x < 1e15 && x == std::trunc(x)) {
        appendUnsigned(out, static_cast<std::uint64_t>(x));
        return;
    }
    // 15 significant digits, correctly rounded, as the kit takes them.
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
    char sig[16];
    int len = 0;
    const char* p = buf;
    for (; *p != 'e'; ++p)
        if (*p != '.') sig[len++] = *p;
    ++p;
    const bool negativeExponent = *p == '-';
    int e = 0;
    for (++p; p < res.ptr; ++p) e = e * 10 + (*p - '0');
    if (negativeExponent) e = -e;
    while (len > 1 && sig[len - 1] == '0') --len;

    if (e < -4 || e >= 15) {
        out.push_back(sig[0]);
        if (len > 1) {
            out.push_back('.');
            out.append(sig + 1, static_cast<std::size_t>(len - 1));
        }
        out += e < 0 ? "E-" : "E+";
        const int ae = e < 0 ? -e : e;
        if (ae < 10) out.push_back('0');
        appendUnsigned(out, static_cast<std::uint64_t>(ae));
    } else if (e < 0) {
        out.push_back('.');
        out.append(static_cast<std::size_t>(-e - 1), '0');
        out.append(sig, static_cast<std::size_t>(len));
    } else if (len <= e + 1) {
        out.append(sig, static_cast<std::size_t>(len));
        out.append(static_cast<std::size_t>(e + 1 - len), '0');
    } else {
        out.append(sig, static_cast<std::size_t>(e + 1));
        out.push_back('.');
        out.append(sig + e + 1, static_cast<std::size_t>(len - e - 1));
    }
}

// ---------------------------------------------------------------- RowText

void RowText::grow(std::size_t need) const {
    std::size_t capacity = capacity_ == 0 ? 256 : capacity_;
    while (capacity < need) capacity *= 2;
    auto bigger = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ > 0) std::memcpy(bigger.get(), buffer_.get(), size_);
    buffer_ = std::move(bigger);
    capacity_ = capacity;
}

RowText& RowText::zone() {
    resolvePending(false);
    int z = 1;
    while (z < columns_ + 2) z += 14;
    pad(static_cast<std::size_t>(z - 1 - columns_));
    columns_ = z - 1;
    return *this;
}

void RowText::place(std::string_view item, bool numeric) {
    resolvePending(numeric);
    std::memcpy(room(item.size()), item.data(), item.size());
    size_ += item.size();
    if (numeric) {
        columns_ += static_cast<int>(item.size());  // formatted numbers are ASCII on one line
    } else {
        const auto nl = item.rfind('\n');
        if (nl == std::string_view::npos)
            columns_ += molva::text::columnCount(item);
        else
            columns_ = molva::text::columnCount(item.substr(nl + 1));
    }
    if (!item.empty()) lastNumeric_ = numeric;
}

RowText& RowText::mask(double value, const NumberMask& mask) {
    resolvePending(true);
    int size = writeMasked(room(kMaskedTextRoom), value, mask);
    if (size < 0) {
        scratch_.clear();
        appendMaskedValue(scratch_, value, mask);
        std::memcpy(room(scratch_.size()), scratch_.data(), scratch_.size());
        size = static_cast<int>(scratch_.size());
    }
    if (size == 0) return *this;  // nothing printed: no number to touch
    size_ += static_cast<std::size_t>(size);
    columns_ += size;
    lastNumeric_ = true;
    return *this;
}

RowText& RowText::mask(int value, const NumberMask& mask) {
    // Positive numbers below 10000 under a mask of whole digits that asks for one at most: their
    // digits, put with one store of four bytes.
    if (value <= 0 || value >= 10000 || mask.point() || !mask.fast() || mask.intRequired() > 1)
        return this->mask(static_cast<double>(value), mask);
    resolvePending(true);
    const auto v = static_cast<unsigned>(value);
    const std::size_t width = detail::wholeWidth(v);
    std::memcpy(room(4), &detail::kWholeWords[v], 4);
    size_ += width;
    columns_ += static_cast<int>(width);
    lastNumeric_ = true;
    return *this;
}

RowText& RowText::bare(double value) {
    resolvePending(true);
    scratch_.clear();
    appendNumberText(scratch_, value);
    scratch_.push_back(' ');
    std::memcpy(room(scratch_.size()), scratch_.data(), scratch_.size());
    size_ += scratch_.size();
    columns_ += static_cast<int>(scratch_.size());
    lastNumeric_ = true;
    return *this;
}

}  // namespace molva::mordavex::results
