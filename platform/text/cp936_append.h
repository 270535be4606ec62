#pragma once
// Encoding straight into an existing buffer, for writers that must not allocate per line.
#include <cstddef>
#include <string>
#include <string_view>

namespace molva::text::detail {

// Appends the CP936 form of utf8 to out; on EncodingError out is left as it was.
void appendCp936(std::string& out, std::string_view utf8);

// In blocks of 64 bytes, each looked at whole: a text beyond ASCII is told at the first block that
// shows it, not after all of it.
inline bool isAscii(std::string_view s) {
    const char* p = s.data();
    std::size_t n = s.size();
    for (; n >= 64; p += 64, n -= 64) {
        unsigned char any = 0;
        for (int i = 0; i < 64; ++i) any |= static_cast<unsigned char>(p[i]);
        if (any >= 0x80) return false;
    }
    unsigned char any = 0;
    for (; n > 0; --n) any |= static_cast<unsigned char>(*p++);
    return any < 0x80;
}

}  // namespace molva::text::detail
