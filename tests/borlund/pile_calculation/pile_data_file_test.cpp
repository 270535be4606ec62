/*
 * Checks that pile data written to a CP936 text file reads back to the same values, and that bad
 * input is refused with an exact message. The sample values and the stored listing piletest.txt
 * are each other's reference: one test writes the values and compares bytes, another reads the
 * listing and compares items through expectSameData. Several other tests edit a copy of one of the
 * two, so they rest on that pair agreeing. Reading and validation both throw PileDataError but are
 * separate calls: reading reports a line or a bad count, validation judges values already in
 * memory.
 */
#include <gtest/gtest.h>

#include <functional>

#include "borlund/pile_calculation/pile_data_file.h"
#include "platform/text/cp936.h"
#include "test_support.h"

namespace borlund_test {
namespace {

// Compares with exact equality, doubles included, so a number must come back from its text as the
// same double. Flags are compared as strings, so " " and "" count as different. An ASSERT in here
// leaves only this helper, and the calling test runs on.
void expectSameData(const PileDataFile& a, const PileDataFile& b) {
    const GeneralData& x = a.general;
    const GeneralData& y = b.general;
    EXPECT_EQ(x.dataFileName, y.dataFileName);
    EXPECT_EQ(x.standard, y.standard);
    EXPECT_EQ(x.pileKind, y.pileKind);
    EXPECT_EQ(x.seismicFlag, y.seismicFlag);
    const double gx[] = {x.D, x.d, x.a, x.b, x.E, x.Efill, x.m, x.M0, x.C0,
                         x.b0, x.xi, x.hn, x.B1, x.N, x.M, x.H, x.pierHeight};
    const double gy[] = {y.D, y.d, y.a, y.b, y.E, y.Efill, y.m, y.M0, y.C0,
                         y.b0, y.xi, y.hn, y.B1, y.N, y.M, y.H, y.pierHeight};
    for (std::size_t i = 0; i < std::size(gx); ++i) EXPECT_EQ(gx[i], gy[i]) << "general item " << i;
    // Stops before the loop when the counts differ, since b could otherwise be indexed past its
    // end.
    ASSERT_EQ(a.pileTypes.size(), b.pileTypes.size());
    for (std::size_t i = 0; i < a.pileTypes.size(); ++i) {
        const PileType& p = a.pileTypes[i];
        const PileType& q = b.pileTypes[i];
        EXPECT_EQ(p.x, q.x);
        EXPECT_EQ(p.slope, q.slope);
        EXPECT_EQ(p.pileCount, q.pileCount);
        EXPECT_EQ(p.h, q.h);
        EXPECT_EQ(p.l0, q.l0);
        EXPECT_EQ(p.tipAlong, q.tipAlong);
        EXPECT_EQ(p.tipAcross, q.tipAcross);
        EXPECT_EQ(p.head, q.head);
    }
    // Without the seismic flag the tables are left out of the comparison whatever they hold. This
    // lets a test keep the sample's seismic values in its expected data although the reader does
    // not fill them.
    if (!x.seismic()) return;
    const SeismicData& s = a.seismic;
    const SeismicData& t = b.seismic;
    const double sx[] = {s.Wl, s.Wr, s.Wo, s.hl, s.hr, s.ho, s.hs, s.Ip,
                         s.Ic, s.Hp, s.Hc, s.Ep, s.intensity, s.soilClass, s.Cz};
    const double sy[] = {t.Wl, t.Wr, t.Wo, t.hl, t.hr, t.ho, t.hs, t.Ip,
                         t.Ic, t.Hp, t.Hc, t.Ep, t.intensity, t.soilClass, t.Cz};
    for (std::size_t i = 0; i < std::size(sx); ++i) EXPECT_EQ(sx[i], sy[i]) << "seismic item " << i;
    ASSERT_EQ(s.massPoints.size(), t.massPoints.size());
    for (std::size_t j = 0; j < s.massPoints.size(); ++j) {
        EXPECT_EQ(s.massPoints[j].weight, t.massPoints[j].weight);
        EXPECT_EQ(s.massPoints[j].height, t.massPoints[j].height);
    }
}

TEST(PileDataFile, SampleListingIsWrittenByteForByte) {
    const fs::path dir = freshFolder("sample_write");
    writePileDataFile(dir / "piletest.txt", samplePileData());
    EXPECT_EQ(readBytes(dir / "piletest.txt"), readBytes(dataDir() / "piletest.txt"));
}

TEST(PileDataFile, SampleListingReadsBackItemForItem) {
    expectSameData(readPileDataFile(dataDir() / "piletest.txt"), samplePileData());
}

TEST(PileDataFile, FileNameGetsTxtUnlessItEndsInTxtOrDoc) {
    // The check of the ending ignores case and needs the dot: "PILE1.TXT" stays as it is, while a
    // bare "txt" becomes "txt.txt". A different extension is kept and added to, so "pile1.dat"
    // becomes "pile1.dat.txt".
    const std::pair<const char*, const char*> cases[] = {
        {"pile1", "pile1.txt"},         {"PILE1.TXT", "PILE1.TXT"},
        {"pile1.doc", "pile1.doc"},     {"pile1.dat", "pile1.dat.txt"},
        {"功能测试pile.Doc", "功能测试pile.Doc"}, {"txt", "txt.txt"},
        {"dir/a.txt", "dir/a.txt"}};
    for (const auto& [typed, expected] : cases) EXPECT_EQ(pileDataFileName(typed), expected) << typed;
}

TEST(PileDataFile, BlankSeismicFlagReadsEmptyAndNoSeismicBlockIsRead) {
    PileDataFile data = samplePileData();
    data.general.seismicFlag = " ";
    const std::vector<std::string> lines = generalDataLines(data.general, 2);
    // The flag is a single blank at column 69: the line ends with it.
    EXPECT_EQ(molva::text::columnCount(lines[1]), 69);
    EXPECT_EQ(lines[1].back(), ' ');

    // A seismic block left in the file is not read when the flag is not "D".
    const fs::path dir = freshFolder("blank_flag");
    writePileDataFile(dir / "a.txt", data);
    std::string bytes = readBytes(dir / "a.txt");
    // The appended row would give Wl = 1 if it were read, so the 0 checked below shows that
    // reading ended with the pile rows.
    writeBytes(dir / "a.txt", bytes + "左跨梁重\r\n1,2,3\r\n");
    const PileDataFile back = readPileDataFile(dir / "a.txt");
    EXPECT_EQ(back.general.seismicFlag, "");
    EXPECT_FALSE(back.general.seismic());
    EXPECT_EQ(back.general.pileKind, "C");
    EXPECT_TRUE(back.seismic.massPoints.empty());
    EXPECT_EQ(back.seismic.Wl, 0);
    ASSERT_EQ(back.pileTypes.size(), 2u);
    EXPECT_EQ(back.pileTypes[1].head, "G");
}

TEST(PileDataFile, ZeroMassPointsEndWithTheMassPointCaption) {
    PileDataFile data = samplePileData();
    // The caption of the mass point table is written even for a count of 0, and the reader has to
    // accept a file that ends right after it.
    data.seismic.massPoints.clear();
    const fs::path dir = freshFolder("zero_mass_points");
    writePileDataFile(dir / "a.txt", data);
    const std::string bytes = readBytes(dir / "a.txt");
    const std::string tail = molva::text::utf8ToCp936(" 0 \r\n设计地震烈度 地基土类型    综合影响系数\r\n"
                                                      "8,           2,           .300\r\n"
                                                      "质点的重量   质点到地面的高度\r\n");
    // Guards the subtraction below, which is unsigned and would wrap around for a file shorter
    // than the tail.
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
    expectSameData(readPileDataFile(dir / "a.txt"), data);
}

TEST(PileDataFile, ValueTooWideForItsColumnFollowsTheCommaAndStaysOnItsLine) {
    PileType p{-1234.5, 0, 12, 25, 1.5, 0.6, 0, "J"};
    const std::string line = pileTypeLine(p);
    // rfind with position 0 matches only at the start of the line. Because "-1234.500," overruns
    // its column, ".000," follows the comma with no padding.
    EXPECT_EQ(line.rfind("-1234.500,.000,", 0), 0u) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos);
    PileDataFile data = samplePileData();
    data.general.seismicFlag = " ";
    data.pileTypes = {p};
    const fs::path dir = freshFolder("wide_value");
    writePileDataFile(dir / "a.txt", data);
    // The blank flag is written as " " and read as "", so the expected copy needs that one item
    // changed before the comparison.
    expectSameData(readPileDataFile(dir / "a.txt"), [&] {
        PileDataFile expected = data;
        expected.general.seismicFlag = "";
        return expected;
    }());
}

TEST(PileDataFile, HandEditedFileReadsByItemsNotColumns) {
    // The captions are a bare "h" and the numbers have no padding or fixed decimals, so only the
    // order of the lines and the commas can guide the reader. The last row must also be accepted
    // without a line end.
    const std::string text =
        "h\r\npiletest.txt,G,C,D\r\nh\r\n1.2,0,0,0,28.5,0\r\nh\r\n10000,10000,300000\r\nh\r\n"
        "1.98,.5,2,6.5\r\nh\r\n12000,-3500,600,8\r\nh\r\n2\r\nh\r\n"
        "-2.5,-.125,3,25,1.5,.6,0,G\r\n2.5,.125,3,25,1.5,.6,0,G\r\n"
        "h\r\n4200,4200,800\r\nh\r\n1.2,1.2,2,0\r\nh\r\n2.5,60,9.5,2,30\r\nh\r\n2\r\nh\r\n"
        "8,2,.3\r\nh\r\n1500,8\r\n900,4";  // no final line end
    expectSameData(readPileDataFileText(text), samplePileData());
}

TEST(PileDataFile, ReadErrorsNameTheQuantityAndTheLine) {
    // Decoded to UTF-8 because the edits search for Chinese captions and readPileDataFileText
    // takes text, not the bytes of the file.
    const std::string sample = molva::text::cp936ToUtf8(readBytes(dataDir() / "piletest.txt"));
    struct Case {
        std::string name;
        std::function<std::string(std::string)> edit;
        std::string message;
    };
    // Changes the first match only. If the wanted text is absent, find returns npos and
    // std::string::replace throws std::out_of_range, so an edit that no longer fits the listing
    // cannot go unnoticed.
    auto replace = [](std::string text, const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const Case cases[] = {
        {"cut after the pile rows", [&](std::string t) { return t.substr(0, t.find("左跨梁重")); },
         "数据文件第 16 行的“左跨梁重”缺失或格式错误！"},
        {"letters for a number",
         [&](std::string t) { return replace(t, "10000.000,   300000", "1x0000,   300000"); },
         "数据文件第 6 行的“桩尖处M0”缺失或格式错误！"},
        {"pile count beyond 16 bits",
         [&](std::string t) { return replace(t, "-.125,  3,", "-.125,  40000,"); },
         "数据文件第 14 行的“第 1 类桩的根数”缺失或格式错误！"},
        {"infinite value", [&](std::string t) { return replace(t, "28.500", "1e999"); },
         "数据文件第 4 行的“桩身弹性模量”缺失或格式错误！"},
        {"101 pile types", [&](std::string t) { return replace(t, "\r\n2\r\n", "\r\n101\r\n"); },
         "桩类型数必须在1到100之间（数据文件中为101）！"},
        {"no pile type", [&](std::string t) { return replace(t, "\r\n2\r\n", "\r\n0\r\n"); },
         "桩类型数必须在1到100之间（数据文件中为0）！"},
        {"101 mass points", [&](std::string t) { return replace(t, " 2 ", " 101 "); },
         "质点总数必须为0到100之间的整数（数据文件中为101）！"},
        {"fractional mass point count", [&](std::string t) { return replace(t, " 2 ", " 1.5 "); },
         "质点总数必须为0到100之间的整数（数据文件中为1.5）！"},
    };
    for (const Case& c : cases) {
        try {
            readPileDataFileText(c.edit(sample));
            ADD_FAILURE() << c.name << ": no error";
        } catch (const PileDataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.name;
        }
    }
}

TEST(PileDataFile, ValidationNamesTheQuantityAndThePileType) {
    struct Case {
        std::string name;
        std::function<void(PileDataFile&)> edit;
        std::string message;
    };
    // Messages number the pile types from 1, so an edit of pileTypes[1] is reported as the second
    // type.
    const Case cases[] = {
        {"m zero", [](PileDataFile& f) { f.general.m = 0; }, "地层处M必须大于0！"},
        {"b0 negative", [](PileDataFile& f) { f.general.b0 = -1.98; }, "单桩作用宽度必须大于0！"},
        {"no pile type", [](PileDataFile& f) { f.pileTypes.clear(); }, "桩类型数必须在1到100之间（数据文件中为0）！"},
        {"101 pile types", [](PileDataFile& f) { f.pileTypes.resize(101, f.pileTypes[0]); },
         "桩类型数必须在1到100之间（数据文件中为101）！"},
        {"negative pile count", [](PileDataFile& f) { f.pileTypes[1].pileCount = -3; },
         "第 2 类桩的根数不能为负数！"},
        {"negative depth", [](PileDataFile& f) { f.pileTypes[0].h = -1; }, "第 1 类桩的入土深度不能为负数！"},
        {"no-cover pile without free length",
         [](PileDataFile& f) {
             // A depth of 0.4 still counts as no cover, and such a pile needs a free length above
             // 0.
             f.pileTypes[1].h = 0.4;
             f.pileTypes[1].l0 = 0;
         },
         "第 2 类桩为无覆盖层嵌入桩，其自由长度必须大于0！"},
        {"zero tip width", [](PileDataFile& f) { f.pileTypes[1].tipAlong = 0; },
         "第 2 类桩的桩尖竖向刚度（桩尖处C0与桩尖作用面积之积）必须大于0！"},
        {"square pile tip without width across",
         [](PileDataFile& f) {
             // The sample's tipAcross of 0 is accepted while D is above 0. With D = 0 the section
             // is a by b and the tip area needs both widths, so the same 0 leaves the tip without
             // stiffness.
             f.general.D = 0;
             f.general.a = f.general.b = 1;
         },
         "第 1 类桩的桩尖竖向刚度（桩尖处C0与桩尖作用面积之积）必须大于0！"},
        {"not finite", [](PileDataFile& f) { f.general.H = std::numeric_limits<double>::infinity(); },
         "总水平力不是有限数值！"},
        {"intensity 6", [](PileDataFile& f) { f.seismic.intensity = 6; },
         "设计地震烈度必须为7、8或9（数据文件中为6）！"},
        {"soil class 4", [](PileDataFile& f) { f.seismic.soilClass = 4; },
         "地基土类型必须为1、2或3（数据文件中为4）！"},
        {"101 mass points", [](PileDataFile& f) { f.seismic.massPoints.resize(101); },
         "质点总数必须为0到100之间的整数（数据文件中为101）！"},
    };
    // The unedited sample has to pass first, otherwise a case below could fail for a reason other
    // than its own edit.
    EXPECT_NO_THROW(validatePileData(samplePileData()));
    for (const Case& c : cases) {
        PileDataFile f = samplePileData();
        c.edit(f);
        try {
            validatePileData(f);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const PileDataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.name;
        }
    }
    // The seismic tables are not looked at without the seismic flag.
    PileDataFile plain = samplePileData();
    plain.general.seismicFlag = " ";
    plain.seismic.intensity = 6;
    EXPECT_NO_THROW(validatePileData(plain));
}

}  // namespace
}  // namespace borlund_test
