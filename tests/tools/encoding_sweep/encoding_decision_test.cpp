// The choice between UTF-8 and code page 936 over Chinese names in ordinary data-file lines:
// real names, every string of one common character and a seeded sample of longer ones, in both
// encodings. devtools/encoding_sweep runs the whole sweep.
#include <gtest/gtest.h>

#include "platform/text/cp936.h"
#include "tools/encoding_sweep/encoding_sweep.h"

namespace {

namespace es = molva::encoding_sweep;

void expectNoMisread(const es::Misreads& m, const std::string& what) {
    EXPECT_EQ(m.cp936, 0u) << what << ": written in code page 936, misread first: " << m.firstCp936;
    EXPECT_EQ(m.utf8, 0u) << what << ": written in UTF-8, misread first: " << m.firstUtf8;
}

TEST(EncodingDecision, RealNamesReadRightInEitherEncoding) {
    // 庐山 and 太原站 are valid UTF-8 in code page 936 ("®ɽ", "̫ԭվ"), and so are some of the others.
    for (const char* name : {"庐山", "芦山", "鲁山", "楼", "陆路", "长江大桥", "北京", "主梁", "钢束", "桩基", "太原站",
                             "南京长江大桥", "预应力钢束N1", "桥墩", "承台", "斜拉桥", "连续梁", "桁架", "郴州", "邕宁"}) {
        es::Misreads m;
        es::tryString(molva::text::utf8ToCp936(name), m);
        expectNoMisread(m, name);
    }
}

TEST(EncodingDecision, SampleOfCommonCharactersReadsRight) {
    const auto level1 = es::gb2312Level(1);
    ASSERT_EQ(level1.size(), 3755u);
    expectNoMisread(es::sweepAll(level1, 1, 1), "every character of level 1");
    expectNoMisread(es::sweepSample(level1, 43, 30000, 2, 6), "2 to 6 characters of level 1");
    auto both = level1;
    for (const std::string& c : es::gb2312Level(2)) both.push_back(c);
    ASSERT_EQ(both.size(), 3755u + 3008u);
    expectNoMisread(es::sweepAll(both, 1, 1), "every character of levels 1 and 2");
}

}  // namespace
