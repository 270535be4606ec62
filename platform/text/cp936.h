#pragma once
// Code page 936 at the file boundary, through iconv.
#include <string>
#include <string_view>

namespace molva::text {

// EncodingError when a character has no CP936 form (never a silent "?"); its message names the
// character in Chinese.
std::string utf8ToCp936(std::string_view utf8);
// The text of a file the suite wrote itself: CP936, never anything else. EncodingError when the
// bytes are not valid CP936; its message names the line and column.
std::string cp936ToUtf8(std::string_view cp936);

// The text of a file a person may have written, as UTF-8. Linux editors save UTF-8, the suite
// and Windows colleagues CP936. A UTF-8 byte-order mark declares UTF-8; bytes that are not valid
// UTF-8 are CP936; bytes valid in both are read in the encoding whose reading is the more likely
// text (common Chinese characters above rare ones, symbols and letters of other scripts), CP936
// when the two are even. Bytes in neither throw EncodingError naming, in Chinese, the line and
// column where the more likely reading breaks; UTF-8 text holding a character that CP936 lacks
// (and so could not be written into any file of the suite) throws one naming the character and
// its place.
std::string decodeTextFile(std::string_view bytes);

// Columns a text occupies: one per character, whatever its width.
int columnCount(std::string_view utf8);

}  // namespace molva::text
