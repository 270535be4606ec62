#include "platform/text/cp936.h"

#include <gtest/gtest.h>

#include "platform/text/errors.h"

namespace molva::text {
namespace {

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
        EXPECT_NE(std::string(e.what()).find("U+0E01"), std::string::npos) << e.what();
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
