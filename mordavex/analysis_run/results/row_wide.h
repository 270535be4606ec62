#pragma once
// Rows of values composed four values at a time with the processor's AVX2 instructions, where it
// has them: a large bridge's element rows take 6-11 % less of the composers' time so. The bytes
// are those of composeValues (composer.h), value by value; the tests hold the two together.
#include <cstddef>
#include <cstdint>
#include <span>

#include "mordavex/analysis_run/results/row_text.h"

namespace molva::mordavex::results::detail {

// Composes the `count` (at most 8) values source[k] · factor under `Mask`, at columns `spacing` (10 to 16) apart, into each of `texts` (one to three, each with room
// for spacing · (count - 1) + 16 bytes): the bytes writeMasked gives, each followed by blanks, the
// row's length in `size`, the numbers read back in `read` when given. `source` is read as `count`
// doubles one after the other. With several texts the same bytes go to each: a row printed in
// several files is composed once, straight into each file's line.
//
// False where a value needs the path of single values (beyond eight digits, near a rounding half,
// not finite), where a text would reach the next value's column, where the processor lacks the
// instructions, or where the scalar paths are forced (vector_paths.h).
//
// Made for the masks of the run's files (composer.h), each with its layout folded in.
template <const NumberMask& Mask>
bool composeWide(std::span<char* const> texts, const void* source, double factor, std::size_t count,
                 std::size_t spacing, double* read, std::size_t& size);

// Whether composeWide composes rows here: the processor has AVX2 and the scalar paths are not
// forced. Settled once.
bool wideRowsAvailable();

}  // namespace molva::mordavex::results::detail
