#pragma once
// Code page 936 at the file boundary, through iconv.
#include <string>
#include <string_view>

namespace molva::text {

// EncodingError when a character has no CP936 form (never a silent "?").
std::string utf8ToCp936(std::string_view utf8);
// EncodingError when the bytes are not valid CP936; its message names the line and column.
std::string cp936ToUtf8(std::string_view cp936);

// The text of a file a person may have written, as UTF-8. Linux editors save UTF-8, the
// suite and Windows colleagues CP936: bytes that are valid UTF-8 and hold non-ASCII text are
// read as UTF-8 (a leading byte-order mark dropped), any others as CP936. A byte-order mark
// declares UTF-8, so such a file is never read as CP936. Bytes that are neither throw
// EncodingError naming, in Chinese, the line and column where the text stops being readable.
std::string decodeTextFile(std::string_view bytes);

// Columns a text occupies: one per character, whatever its width.
int columnCount(std::string_view utf8);

}  // namespace molva::text
