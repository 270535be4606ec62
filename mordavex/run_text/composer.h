#pragma once
// Internal to the writers: the masks of the run's files and a reusable line per thread.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>

#include "mordavex/run_text/line_sink.h"
#include "mordavex/run_text/row_text.h"
#include "mordavex/run_text/row_wide.h"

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

// Puts the row `compose` builds to each of `to`: composed in `line`, or where that gives up in the
// thread's RowText.
template <class Compose>
void putRow(std::initializer_list<LineSink*> to, ColumnRow& line, const Compose& compose) {
    compose(line);
    if (line.ok()) {
        for (LineSink* out : to) line.putTo(*out);
        return;
    }
    RowText& r = row();
    compose(r);
    for (LineSink* out : to) out->put(r.view());
}
template <class Compose>
void putRow(LineSink& to, ColumnRow& line, const Compose& compose) {
    putRow({&to}, line, compose);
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

inline constexpr char kBlanks[] = "                                                                ";

// Where rows go: composed in the memory of a sink that lends it, and put together (before
// anything else is put to the sink, flush()), else put one by one through a line here.
class RowOut {
public:
    explicit RowOut(LineSink& sink) : sink_(sink), room_(dynamic_cast<LineRoom*>(&sink)) {}
    ~RowOut() { flush(); }
    RowOut(const RowOut&) = delete;
    RowOut& operator=(const RowOut&) = delete;

    // Memory for a line of at most `most` (<= 256) bytes.
    char* begin(std::size_t most) {
        if (!room_) return local_;
        if (static_cast<std::size_t>(end_ - at_) < most + 2) {
            flush();
            const std::span<char> room = room_->room(most + 2);
            start_ = at_ = room.data();
            end_ = room.data() + room.size();
        }
        return at_;
    }
    // The line of `size` bytes written at begin().
    void end(std::size_t size) {
        if (!room_) {
            sink_.put(std::string_view(local_, size));
            return;
        }
        std::memcpy(at_ + size, "\r\n", 2);
        at_ += size + 2;
    }
    void flush() {
        // A room taken for a row that then went another way is given back too, empty.
        if (start_) room_->putRoom(static_cast<std::size_t>(at_ - start_));
        start_ = at_ = end_ = nullptr;
    }

private:
    LineSink& sink_;
    LineRoom* room_;
    char* start_ = nullptr;  // of the lines not yet put
    char* at_ = nullptr;
    char* end_ = nullptr;
    char local_[256];
};

// A whole number from 1 to 9999 left-aligned at `at`: its digits and blanks, one word.
inline void putWhole(char* at, int value) { std::memcpy(at, &kWholeWords[static_cast<std::size_t>(value)], 4); }

// The values of a row at columns `spacing` apart, from the block's start: every value but the
// last ends at least a blank before the next one's column, so that the row is its first columns
// and this block, as the kit's line composes it. False where a value does not, or the fast
// formatting leaves it to the kit: the row is then composed item by item. `read`, when given,
// receives the numbers the texts read back as.
struct ValueBlock {
    static constexpr std::size_t kCopied = 112;  // copied as a whole: 5 steps of 12 and a text
    char text[kCopied + 16];
    std::size_t size = 0;
};
template <const NumberMask& Mask>
bool composeValues(ValueBlock& block, const double* values, std::size_t count, std::size_t spacing, double* read) {
    std::size_t last = 0;
    for (std::size_t k = 0; k < count; ++k) {
        char* const at = block.text + spacing * k;
        const int size = writeMasked(at, values[k], Mask, read ? &read[k] : nullptr);
        if (size <= 0 || (k + 1 < count && static_cast<std::size_t>(size) >= spacing)) return false;
        std::memcpy(at + size, kBlanks, 16);
        last = static_cast<std::size_t>(size);
    }
    block.size = spacing * (count - 1) + last;
    return true;
}

// A row of zeros under `Mask` at columns `Spacing` apart, as composeValues writes it, and as
// much as it copies.
template <const NumberMask& Mask, std::size_t Spacing>
inline constexpr auto kZeroRow = [] {
    std::array<char, ValueBlock::kCopied> text{};
    for (char& c : text) c = ' ';
    for (std::size_t at = 0; at < text.size(); at += Spacing)
        for (std::size_t i = 0; i < static_cast<std::size_t>(Mask.zeroSize()) && at + i < text.size(); ++i)
            text[at + i] = Mask.zero()[i];
    return text;
}();

// composeValues of the `count` (at most 6) values source[k] · factor, `source` being read as that
// many doubles one after the other (the values of a struct of doubles, in their order), into each
// of `texts` (room for ValueBlock::kCopied bytes each); the row's length in `size`. `wide` is the
// four-at-a-time composer a table takes for its rows (wideComposer, chosen once for the table;
// null: none).
template <const NumberMask& Mask>
bool composeScaledInto(WideComposer wide, std::span<char* const> texts, const void* source, double factor,
                       std::size_t count, std::size_t spacing, double* read, std::size_t& size) {
    static_assert(Mask.eightDigits(), "rows of four values at a time take eight digits at most");
    if (count > 6) return false;
    // Rows of zeros, a third of a large bridge's rows of end forces (the loads of a stage leave
    // much of the structure alone): one copy of their text.
    if (static_cast<std::size_t>(Mask.zeroSize()) < spacing && (spacing == 10 || spacing == 12) && count > 0) {
        // The values' bits read in place, unrolled where the count is known: copied out and
        // looped over, this test cost more than the rest of the row's frame.
        const auto* const bytes = static_cast<const unsigned char*>(source);
        std::uint64_t any = 0;
#pragma GCC unroll 6
        for (std::size_t k = 0; k < count; ++k) {
            std::uint64_t bits;
            std::memcpy(&bits, bytes + k * sizeof(double), sizeof bits);
            any |= bits;
        }
        if ((any & 0x7FFFFFFFFFFFFFFFULL) == 0) {  // a negative zero prints no sign
            const char* const zeros = spacing == 10 ? kZeroRow<Mask, 10>.data() : kZeroRow<Mask, 12>.data();
            for (char* text : texts) std::memcpy(text, zeros, ValueBlock::kCopied);
            if (read) std::fill(read, read + count, 0.0);
            size = spacing * (count - 1) + static_cast<std::size_t>(Mask.zeroSize());
            return true;
        }
    }
    if (wide && wide(texts.data(), static_cast<const double*>(source), factor, count, spacing, read, size)) return true;
    double values[6];
    std::memcpy(values, source, count * sizeof(double));
    for (std::size_t k = 0; k < count; ++k) values[k] *= factor;
    ValueBlock block;
    if (!composeValues<Mask>(block, values, count, spacing, read)) return false;
    for (char* text : texts) std::memcpy(text, block.text, ValueBlock::kCopied);
    size = block.size;
    return true;
}

}  // namespace molva::mordavex::results::detail
