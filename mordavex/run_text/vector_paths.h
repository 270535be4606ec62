#pragma once
// The processor's vector instructions serve only where they give the bits of the scalar code: the
// skyline's blocks of rows in SSE2 lanes and the rows of values composed four at a time with
// AVX2. MOLVA_SCALAR=1 in the environment forces the scalar code everywhere, so both can be
// compared on one machine; a build for a processor without SSE2 has only the scalar code.
#include <cstdlib>
#include <cstring>

namespace molva {

// Read once, at the first use.
inline bool scalarPathsForced() {
    static const bool forced = [] {
        const char* const value = std::getenv("MOLVA_SCALAR");
        return value && *value && std::strcmp(value, "0") != 0;
    }();
    return forced;
}

}  // namespace molva
