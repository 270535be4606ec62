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

// The Chinese name of a character the user must replace: the character itself (a combining mark
// or a blank shows little) and its code.
std::string characterName(std::string_view utf8Character, char32_t cp) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
    return "“" + std::string(utf8Character) + "”（" + code + "）";
}

}  // namespace

void detail::appendCp936(std::string& out, std::string_view utf8) {
    const std::size_t before = out.size();
    const std::size_t bad = encoder().convert(out, utf8);
    if (bad == std::string_view::npos) return;
    out.resize(before);
    char32_t cp = 0;
    const int len = decodeUtf8(utf8.substr(bad), cp);
    if (len == 0) throw EncodingError("文字的第" + std::to_string(bad + 1) + "个字节不是有效的UTF-8编码。");
    throw EncodingError("字符" + characterName(utf8.substr(bad, static_cast<std::size_t>(len)), cp) +
                        "不在GBK（代码页936）字符集中，无法写入文件。");
}

std::string utf8ToCp936(std::string_view utf8) {
    if (detail::isAscii(utf8)) return std::string(utf8);
    std::string out;
    detail::appendCp936(out, utf8);
    return out;
}


namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kEitherEncoding = "文件应为UTF-8或GBK（代码页936）编码";
constexpr std::string_view kCodePage936 = "文件应为GBK（代码页936）编码";

unsigned byteAt(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// Offset of the first byte that is not part of valid UTF-8, or npos.
std::size_t firstInvalidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        if (byteAt(s, i) < 0x80) {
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
std::size_t cp936CharLength(unsigned b) { return b <= 0x80 || b == 0xFF ? 1 : 2; }
std::size_t utf8CharLength(unsigned b) { return b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4; }

enum class Reading { Cp936, Utf8 };

// The place of the byte at offset as a person sees it in an editor: "第L行第C列", the line (after
// CR LF, LF or a lone CR) and the character within it, both from 1.
std::string placeOf(std::string_view bytes, std::size_t offset, Reading reading) {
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
        const unsigned b = byteAt(bytes, i);
        i += reading == Reading::Utf8 ? utf8CharLength(b) : cp936CharLength(b);
    }
    return "第" + std::to_string(line) + "行第" + std::to_string(column) + "列";
}

[[noreturn]] void throwUnreadable(std::string_view bytes, std::size_t offset, Reading reading,
                                  std::string_view expected) {
    throw EncodingError(placeOf(bytes, offset, reading) + "的文字无法识别：" + std::string(expected));
}

// A character the file can be read with but that could not be written back into the suite's files.
[[noreturn]] void throwWithoutForm(std::string_view utf8, std::size_t offset) {
    char32_t cp = 0;
    const int len = decodeUtf8(utf8.substr(offset), cp);
    throw EncodingError(placeOf(utf8, offset, Reading::Utf8) + "的字符" +
                        characterName(utf8.substr(offset, static_cast<std::size_t>(len)), cp) +
                        "不在GBK（代码页936）字符集中，程序无法写出：请改用其他字符");
}

// CP936 to UTF-8 at the end of `out`: the ASCII between the other characters as it is, only the
// runs of other characters through the converter, which takes its time over every byte (a data
// file is mostly numbers). The offset of the first byte that starts no character, or npos.
std::size_t decodeCp936(std::string& out, std::string_view in) {
    out.reserve(out.size() + in.size() + in.size() / 2);
    std::size_t i = 0;
    while (i < in.size()) {
        std::size_t end = i;
        while (end < in.size() && byteAt(in, end) < 0x80) ++end;
        out.append(in.data() + i, end - i);
        if (end == in.size()) break;
        i = end;
        // A character beyond ASCII is one byte or two, and its second byte may be in the ASCII
        // range: the run ends after a whole character.
        while (end < in.size() && byteAt(in, end) >= 0x80) end += cp936CharLength(byteAt(in, end));
        end = std::min(end, in.size());
        if (const std::size_t bad = decoder().convert(out, in.substr(i, end - i)); bad != std::string_view::npos)
            return i + bad;
        i = end;
    }
    return std::string_view::npos;
}

// ---------------------------------------------------------------- which reading a file has

// How likely a character is in a data file, as a base-2 logarithm in round figures. Its names
// and headings are common Chinese characters; a reading in the wrong encoding turns them into
// rarer characters, symbols, letters of other scripts or bytes it cannot read. The scores of a
// reading's characters add up to the likelihood of the reading.
constexpr int kLevel1 = -12;       // GB2312 level 1: the 3,755 common characters
constexpr int kPunctuation = -14;  // GB2312 rows 1 and 3: Chinese punctuation, full-width forms
constexpr int kSign = -16;         // two-byte UTF-8 that GB2312 lists: × ° ± · é ü α μ, Cyrillic
constexpr int kLevel2 = -17;       // GB2312 level 2: 3,008 rarer characters
constexpr int kSymbol = -19;       // the other GB2312 symbol rows: kana, pinyin, boxes, numerals
constexpr int kForeign = -20;      // other two-byte UTF-8 (Latin-1, IPA, combining marks, Hebrew,
                                   // Arabic) and the scripts beyond
constexpr int kExtension = -26;    // what GBK adds to GB2312, 14,000 rare and traditional forms;
                                   // the euro sign
constexpr int kPrivateUse = -30;
constexpr int kBroken = -40;       // a byte the reading cannot take
constexpr int kWithoutForm = -10;  // besides: a character the suite could not write back, rare in
                                   // a file written for it
constexpr int kAscii = -5;         // an ASCII character, where only one reading has it

// A two-byte CP936 code.
int likelihoodOfCode(unsigned lead, unsigned trail) {
    if (trail >= 0xA1) {
        if (lead >= 0xB0 && lead <= 0xD7) return kLevel1;
        if (lead >= 0xD8 && lead <= 0xF7) return kLevel2;
        if (lead == 0xA1 || lead == 0xA3) return kPunctuation;
        if (lead >= 0xA2 && lead <= 0xA9) return kSymbol;
        if (lead >= 0xAA) return kPrivateUse;  // rows AA-AF and F8-FE
    }
    if (lead >= 0xA1 && lead <= 0xA7) return kPrivateUse;  // A140-A7A0
    return kExtension;
}

// A character of the UTF-8 reading that CP936 lacks. The planes beyond the second hold rare
// ideographs or nothing at all yet: four bytes of CP936 text (a rarer character and a common
// one) often read as one of them.
int likelihoodWithoutCode(char32_t cp) {
    if ((cp >= 0x3400 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF)) return kExtension;
    if ((cp >= 0xE000 && cp <= 0xF8FF) || (cp >= 0x20000 && cp <= 0x3FFFF) || cp >= 0xF0000) return kPrivateUse;
    if (cp >= 0x40000) return kBroken;
    return kForeign;
}

struct Cp936Score {
    long long total = 0;
    long long asciiTaken = 0;  // ASCII bytes read as second bytes
};

// The CP936 reading by the byte ranges of GBK; a byte that starts no character there is broken.
Cp936Score scoreCp936(std::string_view bytes) {
    Cp936Score s;
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned b = byteAt(bytes, i);
        if (b < 0x80) {
            ++i;
            continue;
        }
        const unsigned t = i + 1 < bytes.size() ? byteAt(bytes, i + 1) : 0;
        if (b == 0x80) {
            s.total += kExtension;
            ++i;
        } else if (b == 0xFF || t < 0x40 || t == 0x7F || t == 0xFF) {
            s.total += kBroken;
            ++i;
        } else {
            s.total += likelihoodOfCode(b, t);
            if (t < 0x80) ++s.asciiTaken;
            i += 2;
        }
    }
    return s;
}

struct Utf8Score {
    long long total = 0;
    std::size_t withoutForm = std::string_view::npos;  // the first character CP936 lacks
};

// The UTF-8 reading: a character beyond U+07FF by its CP936 code, found by converting each run of
// such characters at once.
Utf8Score scoreUtf8(std::string_view bytes) {
    Utf8Score s;
    std::string codes;
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (byteAt(bytes, i) < 0x80) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < bytes.size() && byteAt(bytes, end) >= 0x80) ++end;
        while (i < end) {
            const std::string_view run = bytes.substr(i, end - i);
            codes.clear();
            const std::size_t stop = encoder().convert(codes, run);
            const std::size_t converted = stop == std::string_view::npos ? run.size() : stop;
            std::size_t c = 0;
            for (std::size_t k = 0; k < converted && c < codes.size();) {
                char32_t cp = 0;
                k += static_cast<std::size_t>(decodeUtf8(run.substr(k), cp));
                const unsigned lead = byteAt(codes, c);
                const bool single = lead <= 0x80 || c + 1 >= codes.size();
                if (cp < 0x800)
                    s.total += !single && lead >= 0xA1 && lead <= 0xA9 ? kSign : kForeign;
                else
                    s.total += single ? kExtension : likelihoodOfCode(lead, byteAt(codes, c + 1));
                c += single ? 1 : 2;
            }
            if (stop == std::string_view::npos) break;
            char32_t cp = 0;
            const int len = decodeUtf8(run.substr(stop), cp);
            if (len == 0) {
                s.total += kBroken;
                i += stop + 1;
                continue;
            }
            s.total += likelihoodWithoutCode(cp) + kWithoutForm;
            if (s.withoutForm == std::string_view::npos) s.withoutForm = i + stop;
            i += stop + static_cast<std::size_t>(len);
        }
        i = end;
    }
    return s;
}

std::string writableUtf8(std::string_view utf8, const Utf8Score& score) {
    if (score.withoutForm != std::string_view::npos) throwWithoutForm(utf8, score.withoutForm);
    return std::string(utf8);
}

}  // namespace

std::string cp936ToUtf8(std::string_view cp936) {
    if (detail::isAscii(cp936)) return std::string(cp936);
    std::string out;
    const std::size_t bad = decodeCp936(out, cp936);
    if (bad != std::string_view::npos) throwUnreadable(cp936, bad, Reading::Cp936, kCodePage936);
    return out;
}

std::string decodeTextFile(std::string_view bytes) {
    if (detail::isAscii(bytes)) return std::string(bytes);
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        const std::string_view body = bytes.substr(kByteOrderMark.size());
        if (const std::size_t bad = firstInvalidUtf8(body); bad != std::string_view::npos)
            throwUnreadable(body, bad, Reading::Utf8, kEitherEncoding);
        return writableUtf8(body, scoreUtf8(body));
    }
    const std::size_t badUtf8 = firstInvalidUtf8(bytes);
    std::string cp936;
    if (badUtf8 != std::string_view::npos) {
        const std::size_t badCp936 = decodeCp936(cp936, bytes);
        if (badCp936 == std::string_view::npos) return cp936;
        // Neither: the place is where the reading the file more likely has breaks.
        const Utf8Score u = scoreUtf8(bytes);
        const Cp936Score c = scoreCp936(bytes);
        const long long utf8 = u.total + c.asciiTaken * kAscii;
        if (c.total > utf8 || (c.total == utf8 && badCp936 > badUtf8))
            throwUnreadable(bytes, badCp936, Reading::Cp936, kEitherEncoding);
        throwUnreadable(bytes, badUtf8, Reading::Utf8, kEitherEncoding);
    }
    // Valid as both: the more likely reading; CP936, the suite's own, when they are even.
    const Utf8Score u = scoreUtf8(bytes);
    const Cp936Score c = scoreCp936(bytes);
    if (c.total >= u.total + c.asciiTaken * kAscii && decodeCp936(cp936, bytes) == std::string_view::npos)
        return cp936;
    return writableUtf8(bytes, u);
}

int columnCount(std::string_view utf8) {
    int n = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace molva::text
