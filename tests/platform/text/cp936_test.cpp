#include "platform/text/cp936.h"

#include <gtest/gtest.h>

#include "platform/text/cp936_append.h"
#include "platform/text/errors.h"

namespace molva::text {
namespace {

// One byte beyond ASCII anywhere, in a block of its own or in the tail after the blocks, is seen.
TEST(Cp936, AnyByteBeyondAsciiIsSeenWhereverItStands) {
    for (std::size_t length = 0; length <= 200; ++length) {
        std::string text(length, 'a');
        EXPECT_TRUE(detail::isAscii(text)) << length;
        for (std::size_t at = 0; at < length; ++at) {
            text[at] = '\x80';
            EXPECT_FALSE(detail::isAscii(text)) << length << " " << at;
            text[at] = 'a';
        }
    }
}

TEST(Cp936, HeaderTextsMatchIconvBytes) {
    // Bytes as `iconv -f UTF-8 -t CP936` gives them.
    const struct {
        const char* utf8;
        const char* cp936;
    } cases[] = {
        {"节点总数", "\xbd\xda\xb5\xe3\xd7\xdc\xca\xfd"},
        {"单元两端上(T)下(B)翼缘总应力(MPa)",
         "\xb5\xa5\xd4\xaa\xc1\xbd\xb6\xcb\xc9\xcf(T)\xcf\xc2(B)\xd2\xed\xd4\xb5\xd7\xdc\xd3\xa6\xc1\xa6(MPa)"},
        {"END", "END"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8ToCp936(c.utf8), c.cp936);
        EXPECT_EQ(cp936ToUtf8(c.cp936), c.utf8);
    }
}

TEST(Cp936, UnencodableCharacterIsAnErrorNotAQuestionMark) {
    EXPECT_THROW(utf8ToCp936("a\u0e01b"), EncodingError);      // Thai
    EXPECT_THROW(utf8ToCp936("节点\U0001F600"), EncodingError);  // emoji
    EXPECT_THROW(utf8ToCp936("\xff"), EncodingError);          // not UTF-8
    EXPECT_THROW(utf8ToCp936("\xe8\x8a"), EncodingError);      // cut-off sequence
    EXPECT_THROW(cp936ToUtf8("\xbd"), EncodingError);          // lead byte without trail
    EXPECT_THROW(cp936ToUtf8("ab\xff\xff"), EncodingError);
    try {
        utf8ToCp936("x\u0e01");
        FAIL();
    } catch (const EncodingError& e) {
        EXPECT_EQ(std::string(e.what()), "字符“\u0e01”（U+0E01）不在GBK（代码页936）字符集中，无法写入文件。");
    }
}

// The suite's own files are read as code page 936 alone, and their faults say so.
TEST(Cp936, SuiteTextIsCodePage936Only) {
    EXPECT_EQ(cp936ToUtf8("\xc2\xae\xc9\xbd"), "庐山");  // valid UTF-8 too ("®ɽ")
    try {
        cp936ToUtf8("STEP= 1\r\n\xe9\xa1\xb9\xe7\x9b");
        FAIL();
    } catch (const EncodingError& e) {
        EXPECT_EQ(std::string(e.what()), "第2行第3列的文字无法识别：文件应为GBK（代码页936）编码");
    }
}

TEST(Cp936, FileTextIsReadFromUtf8OrCodePage936) {
    const std::string text = "项目名称\r\n示例 1.5,2\r\n";
    const std::string cp936 = utf8ToCp936(text);
    const struct {
        const char* name;
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"code page 936", cp936, text},
        {"UTF-8", text, text},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + text, text},
        {"a byte-order mark before ASCII", "\xEF\xBB\xBF" "END\n", "END\n"},
        {"ASCII", "1,2\r\n", "1,2\r\n"},
        {"empty", "", ""},
        // Valid as both: the more likely reading. "中" in UTF-8 is a rare character and a lone
        // first byte in CP936; "庐山" in CP936 is "®ɽ" in UTF-8.
        {"valid as both, UTF-8", "\xE4\xB8\xAD", "中"},
        {"valid as both, code page 936", "\xC2\xAE\xC9\xBD\r\n", "庐山\r\n"},
        {"CP936 euro sign", "\x80", "\u20AC"},
        // Second bytes that look like ASCII, and the one-byte euro sign before a two-byte
        // character: characters are read whole, between plain ASCII.
        {"second bytes in the ASCII range", "1,\x80\xB0\x41x\x81\x40,2\r\n" + cp936,
         "1,\u20AC\u7646x\u4E02,2\r\n" + text},
    };
    for (const auto& c : cases) EXPECT_EQ(decodeTextFile(c.bytes), c.expected) << c.name;
}

TEST(Cp936, RefusedTextNamesLineAndColumnInChinese) {
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        // CP936 text with a byte no character starts with: line 2, after "示例" and a blank.
        {"code page 936", utf8ToCp936("项目名称\r\n示例 ") + "\xFF" + utf8ToCp936("\r\n"),
         "第2行第4列的文字无法识别：文件应为UTF-8或GBK（代码页936）编码"},
        // UTF-8 with a stray byte: both readings stop there, the column counts UTF-8 characters.
        {"UTF-8 with a stray byte", std::string("项目名称\n节点") + "\xFF",
         "第2行第3列的文字无法识别：文件应为UTF-8或GBK（代码页936）编码"},
        // A byte-order mark declares UTF-8: a Latin-1 byte after it is a UTF-8 fault.
        {"marked UTF-8 with a Latin-1 byte", "\xEF\xBB\xBF" "a\rb\xE9t\r\n",
         "第2行第2列的文字无法识别：文件应为UTF-8或GBK（代码页936）编码"},
        {"lone CR and LF both end a line", "1\r2\n3\r\n\xFF",
         "第4行第1列的文字无法识别：文件应为UTF-8或GBK（代码页936）编码"},
        // A first byte whose second is a line end, and one that ends the file.
        {"a character cut by a line end", utf8ToCp936("项目\r\nab") + "\x81\n1\r\n",
         "第2行第3列的文字无法识别：文件应为UTF-8或GBK（代码页936）编码"},
        {"a character cut by the end of the file", utf8ToCp936("项目\r\n1 ") + "\x81",
         "第2行第3列的文字无法识别：文件应为UTF-8或GBK（代码页936）编码"},
        // UTF-8 cut short at byte 4 of line 2: the CP936 reading of it goes on to line 4, yet the
        // damage is where the reading the file has breaks.
        {"UTF-8 cut short", "项目名称\r\n1,\xe7\xa4\r\n节点总数\r\n2\r\n桥\xe6\xa2\x81\r\n",
         "第2行第3列的文字无法识别：文件应为UTF-8或GBK（代码页936）编码"},
        // A byte-order mark is no column of the first line.
        {"marked UTF-8 on its first line", "\xEF\xBB\xBF" "ab\xE9t\r\n",
         "第1行第3列的文字无法识别：文件应为UTF-8或GBK（代码页936）编码"},
        // UTF-8 text holding a character code page 936 lacks could not be written into the result
        // files: it is refused where it is read, naming the character.
        {"superscript two", "项目名称\r\n桥面铺装10kN/m²\r\n",
         "第2行第11列的字符“²”（U+00B2）不在GBK（代码页936）字符集中，程序无法写出：请改用其他字符"},
        {"an emoji after a byte-order mark", "\xEF\xBB\xBF" "主梁😀\n",
         "第1行第3列的字符“😀”（U+1F600）不在GBK（代码页936）字符集中，程序无法写出：请改用其他字符"},
        {"copyright sign", "name\r\n©2024 桥梁\r\n",
         "第2行第1列的字符“©”（U+00A9）不在GBK（代码页936）字符集中，程序无法写出：请改用其他字符"},
    };
    for (const auto& c : cases) {
        try {
            decodeTextFile(c.bytes);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EncodingError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.name;
        }
    }
}

TEST(Cp936, ColumnsCountCharacters) {
    EXPECT_EQ(columnCount(""), 0);
    EXPECT_EQ(columnCount("STEP="), 5);
    EXPECT_EQ(columnCount("节点总数"), 4);
    EXPECT_EQ(columnCount("单元两端上(T)"), 8);
}

}  // namespace
}  // namespace molva::text
