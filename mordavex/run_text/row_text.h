#pragma once
// Line composition for the run's files, built for volume: a 200-stage run of a large model
// prints tens of millions of numbers. RowText follows the column, zone and number rules of
// molva::text::Line byte for byte, but reuses one buffer and formats masked and bare numbers
// without heap work. Values the fast path cannot decide exactly (a 15th significant digit
// that could move the rounding, huge or tiny magnitudes, unusual masks) go to the text kit,
// so the output is always the kit's.
//
// The column rule is the kit's: an item due at column n starts a new physical line when the
// line already reaches past column n - 1, or when it is a number right after a number (the two
// would read as one). A text touching a number ("12--13" in the report's "I--J" columns) stays
// on the line. An empty item (a "#"-only mask of 0) is no number to touch.
//
// The types of a row, from the rule to the fast paths (each fast path gives RowText's bytes or
// gives up, and the row is then composed again by the path before it):
//   NumberMask   a mask ("#####0.000") parsed once, at compile time for the run's masks.
//   writeMasked  one number under a mask; roundScaled is the one rounding every path takes.
//   MaskedText   one number printed once and placed into several rows.
//   RowText      any row, by the kit's rules: the reference every other path must equal.
//   ColumnRow    a row whose items each end before the next item's column, in fixed blocks.
//   LineRoom     a sink that lends its memory: rows are composed or copied straight into it.
// In composer.h, for the writers:
//   NumberCache  MaskedTexts of a row, with the numbers they read back as.
//   RowOut       the lines of one table composed one after the other into a LineRoom.
//   ValueBlock   a row's values at fixed spacing (composeValues, one value at a time).
//   composeScaledInto  a row of values: a row of zeros as one copy, else four values at a time
//                (row_wide.h: wideComposer, chosen once for a table; AVX2), else composeValues.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "mordavex/run_text/line_sink.h"

namespace molva::mordavex::results {

// A sink that lends its own memory for the next lines: lines composed there are put without
// being copied or scanned. Lines so put are ASCII.
class LineRoom : public LineSink {
public:
    // Memory after the lines put so far, at least `least` bytes, valid until the next call on
    // this sink.
    virtual std::span<char> room(std::size_t least) = 0;
    // Puts the first `bytes` bytes written at room(): whole lines, each ended by CR LF. At most
    // the room lent.
    virtual void putRoom(std::size_t bytes) = 0;

    // Puts the ASCII line of `size` bytes at `text`, of which `readable` (at least size) bytes may
    // be read: a short line is copied as one block of fixed size, its line end after its own
    // bytes, so the room asked for holds both the block and the line with its end.
    void putAscii(const char* text, std::size_t size, std::size_t readable) {
        constexpr std::size_t kBlock = 128;
        const std::size_t whole = size + 2;
        if (size <= kBlock && readable >= kBlock) {
            char* const at = room(whole > kBlock ? whole : kBlock).data();
            std::memcpy(at, text, kBlock);
            std::memcpy(at + size, "\r\n", 2);
        } else {
            char* const at = room(whole).data();
            std::memcpy(at, text, size);
            std::memcpy(at + size, "\r\n", 2);
        }
        putRoom(whole);
    }
};

// A numeric mask parsed once ("#####0.000", "###0", "0.000000").
class NumberMask {
public:
    constexpr explicit NumberMask(std::string_view mask) : text_(mask) {
        bool ok = !mask.empty();
        std::size_t point = std::string_view::npos;
        for (std::size_t i = 0; i < mask.size(); ++i) {
            const char c = mask[i];
            if (c == '.') {
                if (point != std::string_view::npos) ok = false;
                point = i;
            } else if (c != '#' && c != '0') {
                ok = false;
            }
        }
        if (ok) {
            point_ = point != std::string_view::npos;
            const std::string_view ip = point_ ? mask.substr(0, point) : mask;
            const std::string_view dp = point_ ? mask.substr(point + 1) : std::string_view{};
            const auto first0 = ip.find('0');
            intRequired_ = first0 == std::string_view::npos ? 0 : static_cast<int>(ip.size() - first0);
            places_ = static_cast<int>(dp.size());
            const auto last0 = dp.rfind('0');
            decRequired_ = last0 == std::string_view::npos ? 0 : static_cast<int>(last0 + 1);
            fast_ = places_ <= 9;
            fixedPlaces_ = fast_ && decRequired_ == places_ && places_ + intRequired_ <= 16 && (places_ > 0 || !point_);
            const int least = places_ + intRequired_;
            eightDigits_ = fixedPlaces_ && least >= 1 && least <= 8;
            // What 0 prints: the zeros asked for, with the point before the places.
            for (int i = 0, at = 0; eightDigits_ && i < least; ++i) {
                if (point_ && i == intRequired_) zero_[at++] = '.';
                zero_[at++] = '0';
            }
        }
    }
    constexpr std::string_view text() const { return text_; }
    constexpr bool fast() const { return fast_; }
    constexpr int intRequired() const { return intRequired_; }
    constexpr int places() const { return places_; }
    constexpr int decRequired() const { return decRequired_; }
    constexpr bool point() const { return point_; }
    // Every decimal place printed and at most 16 digits asked for: the masks of the run's files.
    constexpr bool fixedPlaces() const { return fixedPlaces_; }
    // A fixed-places mask asking for one to eight digits: a value of at most eight digits prints
    // from one word of them.
    constexpr bool eightDigits() const { return eightDigits_; }
    // For such a mask: the text of 0 and of -0 in sixteen bytes, blanks after it, and its length.
    constexpr const char* zero() const { return zero_; }
    constexpr int zeroSize() const { return places_ + intRequired_ + (point_ ? 1 : 0); }

private:
    std::string_view text_;
    int intRequired_ = 0;
    int places_ = 0;
    int decRequired_ = 0;
    bool point_ = false;
    bool fast_ = false;  // only '#', '0' and one '.', at most 9 decimals
    bool fixedPlaces_ = false;
    bool eightDigits_ = false;
    char zero_[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
};

// The longest text a fast mask prints: sign, up to 33 integer digits, point, 9 places.
inline constexpr std::size_t kMaskedTextRoom = 48;

namespace detail {

inline constexpr double kPowersOfTen[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// The decimal digits of v < 10^8 (leading zeros included) as the values 0 to 9 in the bytes of
// a word, the first digit in the lowest byte: halves, quarters and pairs split side by side in
// lanes of one word.
inline std::uint64_t eightDigitValues(std::uint64_t v) {
    // Lanes of 32 bits: the first four digits, the last four.
    const std::uint64_t quarters = v / 10000 | (v % 10000) << 32;
    // Lanes of 16 bits: each quarter's first and last pair. x * 10486 >> 20 is x / 100 for
    // x < 10000, and the products stay within their lanes.
    const std::uint64_t hundreds = (quarters * 10486 >> 20) & 0x0000007F0000007FULL;
    const std::uint64_t pairs = (quarters - hundreds * 100) << 16 | hundreds;
    // Lanes of 8 bits: each pair's tens and ones. x * 103 >> 10 is x / 10 for x < 100.
    const std::uint64_t tens = (pairs * 103 >> 10) & 0x000F000F000F000FULL;
    return (pairs - tens * 10) << 8 | tens;
}

int writeMaskedSlow(char* out, double value, const NumberMask& mask, double* read);

// The rounding of every fast path. The whole number nearest to y (>= 0) is taken by adding 2^52:
// the sum keeps no fraction, and its low bits are the number, with no conversion to an integer
// and back. It is the kit's rounding when y, the value times 10^places computed in double, lies
// below 2^31: within 2^-22 of the exact product, which the 15-digit form the kit rounds first
// moves by at most 10^-5 of the last place, so a fraction well away from one half (kNearHalf)
// leaves the rounding where the exact value has it. False for any other y (the exact path
// decides). The rows composed four at a time (row_wide.cpp) take the same steps in each lane.
inline constexpr double kWhole = 4503599627370496.0;  // 2^52
inline constexpr double kNearHalf = 0.5 - 2e-5;
inline constexpr double kRoundingReach = 2147483648.0;  // 2^31
[[gnu::always_inline]] inline bool roundScaled(double y, std::uint64_t& n) {
    const double shifted = y + kWhole;
    const double rest = y - (shifted - kWhole);  // both exact; |rest| <= 1/2
    if (!(y < kRoundingReach) || !(std::fabs(rest) < kNearHalf)) return false;
    std::uint64_t bits;
    std::memcpy(&bits, &shifted, sizeof bits);
    n = bits - 0x4330000000000000ULL;  // the bits of 2^52
    return true;
}

// The whole numbers 1 to 9999 (element, node and stage numbers) as the bytes of a word: their
// digits, the first in the lowest byte, then blanks.
inline constexpr auto kWholeWords = [] {
    std::array<std::uint32_t, 10000> words{};
    for (std::uint32_t v = 1; v < 10000; ++v) {
        std::uint32_t word = 0x20202020U, rest = v;
        for (int i = 1 + (v >= 10) + (v >= 100) + (v >= 1000); i-- > 0; rest /= 10)
            word = (word & ~(0xFFU << 8 * i)) | (0x30U + rest % 10) << 8 * i;
        words[v] = word;
    }
    return words;
}();
inline std::size_t wholeWidth(unsigned v) { return 1 + (v >= 10) + (v >= 100) + (v >= 1000); }

}  // namespace detail

// Writes formatMask(value, mask) to `out` (room for kMaskedTextRoom characters) and returns its
// length, or -1 when the text kit must decide (a value not finite or beyond the fast reach, an
// unusual mask). `read`, when given, receives the number the text reads back as (the double
// nearest to it).
//
// Most printed values take the path written here, inline, so that a mask known where it is
// called folds into constants: a mask of at most eight digits and a value that roundScaled
// rounds to at most eight digits print from one word of them.
[[gnu::always_inline]] inline int writeMasked(char* out, double value, const NumberMask& mask, double* read = nullptr) {
    if (mask.eightDigits()) {
        if (value == 0) {
            // Loads that leave an element untouched: a good part of every file.
            std::memcpy(out, mask.zero(), 16);
            if (read) *read = 0;
            return mask.zeroSize();
        }
        std::uint64_t n;
        if (detail::roundScaled(std::fabs(value) * detail::kPowersOfTen[mask.places()], n) && n < 100000000) {
            // A negative zero, or a value rounded to zero, prints no sign.
            const bool negative = std::signbit(value) && n != 0;
            if (read) {
                const double magnitude = static_cast<double>(static_cast<std::int64_t>(n)) / detail::kPowersOfTen[mask.places()];
                *read = negative ? -magnitude : magnitude;
            }
            const int places = mask.places();
            const std::uint64_t digits = detail::eightDigitValues(n);
            // Leading zeros are dropped down to the digits the mask asks for (a bit set in the
            // byte of the first of those stops the count).
            const int lead = __builtin_ctzll(digits | std::uint64_t{1} << (8 * (8 - places - mask.intRequired()))) >> 3;
            const std::uint64_t ascii = digits + 0x3030303030303030ULL;
            char* w = out;
            *w = '-';
            w += negative ? 1 : 0;
            const std::uint64_t whole = ascii >> (8 * lead);
            std::memcpy(w, &whole, 8);
            w += 8 - lead - places;
            if (mask.point()) {
                *w++ = '.';
                const std::uint64_t fraction = ascii >> (8 * (8 - places));
                std::memcpy(w, &fraction, 8);
                w += places;
            }
            return static_cast<int>(w - out);
        }
    }
    return detail::writeMaskedSlow(out, value, mask, read);
}
// Appends formatMask(value, mask) (RangeError for a value that is not finite).
void appendMasked(std::string& out, double value, const NumberMask& mask);
// The same, returning the number the appended text reads back as (the double nearest to it),
// without reading the text where the digits are known.
double appendMaskedValue(std::string& out, double value, const NumberMask& mask);
// Appends numberText(value): sign blank or "-", no leading zero, at most 15 digits.
void appendNumberText(std::string& out, double value);

// A masked number printed once and placed into several lines, with the number it reads back as.
class MaskedText {
public:
    // RangeError for a value that is not finite.
    std::string_view set(double value, const NumberMask& mask);
    std::string_view text() const { return view_; }
    double read() const { return read_; }
    // The text starts a buffer of kMaskedTextRoom bytes (not a text the kit made), so it may be
    // copied as a whole block.
    bool inRoom() const { return view_.data() == text_; }

private:
    char text_[kMaskedTextRoom];
    std::string slow_;  // a text the kit made
    std::string_view view_;
    double read_ = 0;
};

// One printed line (possibly several physical lines when columns overflow), reused: its buffer
// grows to the longest line once and is written in place.
class RowText {
public:
    RowText() { grow(512); }

    RowText& clear() {
        size_ = 0;
        columns_ = 0;
        pending_ = 0;
        lastNumeric_ = false;
        return *this;
    }
    // The next item starts at column n (1-based). A column asked for and left without an item
    // still pads the line to it, as the kit's Line does.
    RowText& at(int column) {
        if (pending_ != 0) resolvePending(false);
        pending_ = column < 1 ? 1 : column;
        return *this;
    }
    // The next item starts at the next 14-column print zone, never touching the last item.
    RowText& zone();
    RowText& text(std::string_view utf8) {
        place(utf8, false);
        return *this;
    }
    // A number already formatted (ASCII, one physical line), such as a cached masked value.
    RowText& numeric(std::string_view formatted) {
        resolvePending(true);
        std::memcpy(room(formatted.size()), formatted.data(), formatted.size());
        size_ += formatted.size();
        columns_ += static_cast<int>(formatted.size());
        if (!formatted.empty()) lastNumeric_ = true;
        return *this;
    }
    // A masked number printed once for several lines: copied as one block of fixed size.
    RowText& numeric(const MaskedText& number) {
        const std::string_view text = number.text();
        if (!number.inRoom() || text.empty()) return numeric(text);
        resolvePending(true);
        std::memcpy(room(kMaskedTextRoom), text.data(), kMaskedTextRoom);
        size_ += text.size();
        columns_ += static_cast<int>(text.size());
        lastNumeric_ = true;
        return *this;
    }
    RowText& mask(double value, const NumberMask& mask);
    // A whole number (element, node, stage): the same text, without the rounding.
    RowText& mask(int value, const NumberMask& mask);
    RowText& bare(double value);  // " 12 ", "-3.5 "

    std::string str() const { return std::string(view()); }
    std::string_view view() const {
        if (pending_ != 0) resolvePending(false);
        return {buffer_.get(), size_};
    }

private:
    // Moves to the column at() asked for: a new physical line when the line already reaches it,
    // or when a number would touch the number before it; blanks up to it.
    void resolvePending(bool numeric) const {
        if (pending_ == 0) return;
        const int n = pending_;
        pending_ = 0;
        if (columns_ > 0 && (columns_ >= n || (columns_ == n - 1 && numeric && lastNumeric_))) {
            char* at = room(2);
            at[0] = '\r';
            at[1] = '\n';
            size_ += 2;
            columns_ = 0;
            lastNumeric_ = false;
        }
        pad(static_cast<std::size_t>(n - 1 - columns_));
        columns_ = n - 1;
    }
    void pad(std::size_t blanks) const {
        // Most gaps are short: sixteen blanks written at once, the cursor moved by the gap.
        char* at = room(blanks < 16 ? 16 : blanks);
        if (blanks <= 16)
            std::memcpy(at, "                ", 16);
        else
            std::memset(at, ' ', blanks);
        size_ += blanks;
    }
    void place(std::string_view item, bool numeric);
    // Room for `more` bytes after what is written.
    char* room(std::size_t more) const {
        if (size_ + more > capacity_) grow(size_ + more);
        return buffer_.get() + size_;
    }
    void grow(std::size_t need) const;
    mutable std::unique_ptr<char[]> buffer_;
    mutable std::size_t size_ = 0;
    mutable std::size_t capacity_ = 0;
    mutable int columns_ = 0;  // columns used on the current physical line
    mutable int pending_ = 0;  // column asked for by at(), 0: adjacent
    mutable bool lastNumeric_ = false;
    std::string scratch_;      // number text of bare()
};

// The rows of the run's tables as most of them come: every item ends before the next item's
// column (a number at least one blank before the next number), so the line is one physical
// line of blanks and items. ColumnRow composes such a row in a buffer of its thread (its text
// stays valid while fewer than kLinesInTurn other rows of the thread are made), with RowText's
// calls, and copies items and blanks in blocks of fixed size; an item that would not fit, or
// anything unusual (a kit-made text, an empty item, a whole number beyond four digits), makes
// it give up (ok() false), and the caller composes the row with RowText, which breaks the line
// as the kit does. What a ColumnRow that stays ok() holds is byte for byte RowText's line.
class ColumnRow {
public:
    // Rows of a thread that may be alive at once (their texts valid): those of one line of every
    // file and their fallbacks.
    static constexpr std::size_t kLinesInTurn = 16;
    ColumnRow() = default;
    ColumnRow(const ColumnRow&) = delete;
    ColumnRow& operator=(const ColumnRow&) = delete;

    ColumnRow& at(int column) {
        // A column left without an item pads the line in RowText; no row here does that.
        if (asked_) return fail();
        asked_ = true;
        pending_ = column < 1 ? 0 : column - 1;
        return *this;
    }
    // An ASCII text of at most 16 bytes (a separator such as "--").
    ColumnRow& text(std::string_view ascii) {
        char block[16] = {};
        if (ascii.size() > sizeof block) return fail();
        std::memcpy(block, ascii.data(), ascii.size());
        std::uint64_t words[2];
        std::memcpy(words, block, 16);
        if (((words[0] | words[1]) & 0x8080808080808080ULL) != 0) return fail();  // columns are bytes here
        return place(block, ascii.size(), false);
    }
    ColumnRow& numeric(const MaskedText& number) {
        const std::string_view t = number.text();
        // The text starts a buffer of kMaskedTextRoom bytes: sixteen of them may be copied.
        if (!number.inRoom() || t.empty() || t.size() > 16) return fail();
        return place(t.data(), t.size(), true);
    }
    [[gnu::always_inline]] ColumnRow& mask(double value, const NumberMask& mask) {
        if (!open(true)) return *this;
        const int size = writeMasked(line_ + pending_, value, mask);
        if (size <= 0) return fail();
        return placed(static_cast<std::size_t>(size), true);
    }
    // A whole number from 1 to 9999 under a mask of whole digits asking for one at most.
    ColumnRow& mask(int value, const NumberMask& mask) {
        if (value <= 0 || value >= 10000 || mask.point() || !mask.fast() || mask.intRequired() > 1) return fail();
        if (!open(true)) return *this;
        const auto v = static_cast<unsigned>(value);
        std::memcpy(line_ + pending_, &detail::kWholeWords[v], 4);
        return placed(detail::wholeWidth(v), true);
    }

    // The items of `from` from `column` on, where `from` placed its first of them: a row whose
    // own items end before that column would place the same ones at the same places.
    ColumnRow& adopt(const ColumnRow& from, int column) {
        const std::size_t at = column < 1 ? 0 : static_cast<std::size_t>(column - 1);
        if (asked_ || !from.ok() || from.end_ <= at || !(end_ < at) || at - end_ > kGap) return fail();
        std::memcpy(line_ + end_, "                                ", kGap);
        std::memcpy(line_ + at, from.line_ + at, from.end_ - at);
        end_ = pending_ = from.end_;
        lastNumeric_ = from.lastNumeric_;
        return *this;
    }

    bool ok() const { return ok_ && !asked_; }
    std::string_view view() const { return {line_, end_}; }

    // Puts the row to `out`: into the memory of a sink that lends it as a block of fixed size
    // (the row's line is ASCII and readable to its end), else as a line.
    void putTo(LineSink& out) const {
        if (auto* const room = dynamic_cast<LineRoom*>(&out))
            room->putAscii(line_, end_, kLineRoom);
        else
            out.put(view());
    }

private:
    static constexpr std::size_t kLastColumn = 160;  // and room for a block after it
    static constexpr std::size_t kGap = 32;          // blanks put before an item at once

    ColumnRow& fail() {
        ok_ = false;
        return *this;
    }
    // Blanks up to the pending column, where the item may stand without breaking the line.
    bool open(bool numeric) {
        const std::size_t at = pending_;
        if (!ok_ || end_ > at || (end_ == at && numeric && lastNumeric_) || at - end_ > kGap || at > kLastColumn) {
            ok_ = false;
            return false;
        }
        std::memcpy(line_ + end_, "                                ", kGap);
        return true;
    }
    ColumnRow& place(const char* block16, std::size_t size, bool numeric) {
        if (!open(numeric)) return *this;
        std::memcpy(line_ + pending_, block16, 16);
        return placed(size, numeric);
    }
    ColumnRow& placed(std::size_t size, bool numeric) {
        end_ = pending_ + size;
        pending_ = end_;
        asked_ = false;
        lastNumeric_ = numeric;
        return *this;
    }

    static constexpr std::size_t kLineRoom = kLastColumn + kMaskedTextRoom + kGap;
    // The line's bytes lie outside the row (in one of the thread's lines, taken in turn), so that
    // the row's own state stays in registers while it is composed.
    using Lines = char[kLinesInTurn][kLineRoom];
    static Lines& lines() {
        thread_local Lines kept;
        return kept;
    }
    static char* takeLine() {
        thread_local std::size_t next = 0;
        next = (next + 1) % kLinesInTurn;
        return lines()[next];
    }

    char* const line_ = takeLine();
    std::size_t end_ = 0;      // bytes (columns) of the line
    std::size_t pending_ = 0;  // where the next item goes
    bool lastNumeric_ = false;
    bool asked_ = false;  // at() without its item yet
    bool ok_ = true;
};

}  // namespace molva::mordavex::results
