#pragma once
// Rows of values composed four values at a time with the processor's AVX2 instructions, where it
// has them: the composers of bridge_200 take two fifths fewer instructions so. The bytes are those
// of composeValues (composer.h), value by value; the tests hold the two together.
#include <cstddef>
#include <cstdint>

#include "mordavex/run_text/row_text.h"

namespace molva::mordavex::results::detail {

// Composes the `count` (at most 8) values source[k] · factor under a mask, at columns `spacing`
// (10 to 16) apart, into each of `texts` (each with room for spacing · (count - 1) + 16 bytes):
// the bytes writeMasked gives, each followed by blanks, the row's length in `size`, the numbers
// read back in `read` when given. `source` is read as `count` doubles one after the other. With
// several texts the same bytes go to each: a row printed in several files is composed once,
// straight into each file's line. False where a value needs the path of single values (beyond
// eight digits, near a rounding half, not finite) or where a text would reach the next value's
// column.
using WideComposer = bool (*)(char* const* texts, const double* source, double factor, std::size_t count,
                              std::size_t spacing, double* read, std::size_t& size);

// The composer for rows under `Mask` into `targets` (one to three) texts, of `count` values
// `spacing` apart, chosen once for a table: one made for the shape where the run's tables have
// it (count and spacing folded in), else one for any shape; none (null) where the processor
// lacks the instructions or the scalar paths are forced (vector_paths.h). Made for the masks of
// the run's files (composer.h).
template <const NumberMask& Mask>
WideComposer wideComposer(std::size_t targets, std::size_t count, std::size_t spacing);

// Whether wideComposer gives composers here: the processor has AVX2 and the scalar paths are not
// forced. Settled once.
bool wideRowsAvailable();

}  // namespace molva::mordavex::results::detail
