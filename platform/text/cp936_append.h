#pragma once
// Encoding straight into an existing buffer, for writers that must not allocate per line.
#include <string>
#include <string_view>

namespace molva::text::detail {

// Appends the CP936 form of utf8 to out; on EncodingError out is left as it was.
void appendCp936(std::string& out, std::string_view utf8);

inline bool isAscii(std::string_view s) {
    unsigned char any = 0;
    for (char c : s) any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

}  // namespace molva::text::detail
