#include "platform/text/cp936.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/text/cp936_append.h"
#include "platform/text/errors.h"

namespace molva::text {
namespace {

// One descriptor per direction and thread: iconv_open is far too slow to call per line.
class Converter {
public:
    Converter(const char* to, const char* from) : to_(to), from_(from) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts in into the end of out. Returns the input offset of the first byte that
    // cannot be converted, or npos on success; out then holds only what converted before it.
    std::size_t convert(std::string& out, std::string_view in) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            cd_ = iconv_open(to_, from_);
            if (cd_ == reinterpret_cast<iconv_t>(-1))
                throw EncodingError(std::string("iconv cannot convert from ") + from_ + " to " + to_);
        }
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        std::size_t used = out.size();
        out.resize(used + in.size() + 16);
        for (;;) {
            char* outPtr = out.data() + used;
            std::size_t outLeft = out.size() - used;
            std::size_t r = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            used = out.size() - outLeft;
            if (r != static_cast<std::size_t>(-1)) {
                // Flush any shift state (none for these encodings, but cheap to honour).
                if (iconv(cd_, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1) &&
                    errno == E2BIG) {
                    out.resize(out.size() + 16);
                    continue;
                }
                used = out.size() - outLeft;
                out.resize(used);
                return std::string_view::npos;
            }
            if (errno == E2BIG) {
                out.resize(out.size() + inLeft * 2 + 16);
                continue;
            }
            out.resize(used);
            return in.size() - inLeft;  // EILSEQ or EINVAL (cut-off sequence at the end)
        }
    }

private:
    const char* to_;
    const char* from_;
    iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
};

Converter& encoder() {
    thread_local Converter c("CP936", "UTF-8");
    return c;
}

Converter& decoder() {
    thread_local Converter c("UTF-8", "CP936");
    return c;
}

// Length and value of the UTF-8 sequence at s[0], or 0 when it is not valid UTF-8.
int decodeUtf8(std::string_view s, char32_t& cp) {
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    if (s.empty()) return 0;
    unsigned char c = b(0);
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || s.size() < static_cast<std::size_t>(len)) return 0;
    cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int i = 1; i < len; ++i) {
        if ((b(i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    static constexpr char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

void detail::appendCp936(std::string& out, std::string_view utf8) {
    const std::size_t before = out.size();
    const std::size_t bad = encoder().convert(out, utf8);
    if (bad == std::string_view::npos) return;
    out.resize(before);
    char32_t cp = 0;
    const int len = decodeUtf8(utf8.substr(bad), cp);
    char buf[96];
    if (len == 0) {
        std::snprintf(buf, sizeof buf, "invalid UTF-8 at byte %zu", bad);
        throw EncodingError(buf);
    }
    std::snprintf(buf, sizeof buf, "character U+%04X \"", static_cast<unsigned>(cp));
    throw EncodingError(std::string(buf) + std::string(utf8.substr(bad, len)) +
                        "\" has no code page 936 form");
}

std::string utf8ToCp936(std::string_view utf8) {
    if (detail::isAscii(utf8)) return std::string(utf8);
    std::string out;
    detail::appendCp936(out, utf8);
    return out;
}

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Offset of the first byte that is not part of valid UTF-8, or npos.
std::size_t firstInvalidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t cp = 0;
        const int len = decodeUtf8(s.substr(i), cp);
        if (len == 0) return i;
        i += static_cast<std::size_t>(len);
    }
    return std::string_view::npos;
}

// Bytes of the character starting with lead byte b: 1 or 2 in CP936 (0x80 is the euro sign and
// 0xFF is no lead), 1 to 4 in UTF-8 (a continuation byte alone counts as one).
std::size_t cp936CharLength(unsigned char b) { return b <= 0x80 || b == 0xFF ? 1 : 2; }
std::size_t utf8CharLength(unsigned char b) { return b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4; }

enum class Reading { Cp936, Utf8 };

// The place of the byte at offset as a person sees it in an editor: the line (after CR LF, LF or
// a lone CR) and the character within it, both from 1.
[[noreturn]] void throwUnreadable(std::string_view bytes, std::size_t offset, Reading reading) {
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) {
            ++line;
            lineStart = i + 1;
        }
    }
    std::size_t column = 1;
    for (std::size_t i = lineStart; i < offset; ++column) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        i += reading == Reading::Utf8 ? utf8CharLength(b) : cp936CharLength(b);
    }
    throw EncodingError("第" + std::to_string(line) + "行第" + std::to_string(column) +
                        "列的文字无法识别：文件应为UTF-8或GBK（代码页936）编码");
}

// CP936 to UTF-8 at the end of `out`: the ASCII between the other characters as it is, only the
// runs of other characters through the converter, which takes its time over every byte (a data
// file is mostly numbers). The offset of the first byte that starts no character, or npos.
std::size_t decodeCp936(std::string& out, std::string_view in) {
    out.reserve(out.size() + in.size() + in.size() / 2);
    std::size_t i = 0;
    while (i < in.size()) {
        std::size_t end = i;
        while (end < in.size() && static_cast<unsigned char>(in[end]) < 0x80) ++end;
        out.append(in.data() + i, end - i);
        if (end == in.size()) break;
        i = end;
        // A character beyond ASCII is one byte or two, and its second byte may be in the ASCII
        // range: the run ends after a whole character.
        while (end < in.size() && static_cast<unsigned char>(in[end]) >= 0x80)
            end += cp936CharLength(static_cast<unsigned char>(in[end]));
        end = std::min(end, in.size());
        if (const std::size_t bad = decoder().convert(out, in.substr(i, end - i)); bad != std::string_view::npos)
            return i + bad;
        i = end;
    }
    return std::string_view::npos;
}

}  // namespace

std::string cp936ToUtf8(std::string_view cp936) {
    if (detail::isAscii(cp936)) return std::string(cp936);
    std::string out;
    const std::size_t bad = decodeCp936(out, cp936);
    if (bad != std::string_view::npos) throwUnreadable(cp936, bad, Reading::Cp936);
    return out;
}

std::string decodeTextFile(std::string_view bytes) {
    if (detail::isAscii(bytes)) return std::string(bytes);
    const bool marked = bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark;
    const std::string_view body = marked ? bytes.substr(kByteOrderMark.size()) : bytes;
    const std::size_t badUtf8 = firstInvalidUtf8(body);
    if (badUtf8 == std::string_view::npos) return std::string(body);
    const std::size_t utf8Offset = badUtf8 + (marked ? kByteOrderMark.size() : 0);
    if (marked) throwUnreadable(bytes, utf8Offset, Reading::Utf8);
    std::string out;
    const std::size_t badCp936 = decodeCp936(out, bytes);
    if (badCp936 == std::string_view::npos) return out;
    // Neither: the reading that got further is the one the file was most likely written in; at a
    // tie the text before is valid UTF-8, which CP936 text seldom is.
    if (utf8Offset >= badCp936) throwUnreadable(bytes, utf8Offset, Reading::Utf8);
    throwUnreadable(bytes, badCp936, Reading::Cp936);
}

int columnCount(std::string_view utf8) {
    int n = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace molva::text
