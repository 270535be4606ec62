#pragma once
// Code page 936 at the file boundary, through iconv.
#include <string>
#include <string_view>

namespace molva::text {

// EncodingError when a character has no CP936 form (never a silent "?").
std::string utf8ToCp936(std::string_view utf8);
// EncodingError when the bytes are not valid CP936.
std::string cp936ToUtf8(std::string_view cp936);

// Columns a text occupies: one per character, whatever its width.
int columnCount(std::string_view utf8);

}  // namespace molva::text
