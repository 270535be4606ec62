#include "platform/text/text_file.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <thread>

#include "platform/text/errors.h"
#include "platform/text/numbers.h"
#include "temp_folder.h"

namespace molva::text {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

// ---------------------------------------------------------------- TextWriter

TEST(TextWriter, WritesCp936LinesEndedByCrLf) {
    TempFolder dir;
    {
        TextWriter w(dir / "a.txt");
        w.writeLine("节点总数");
        w.write("2");
        w.write(",x");
        w.writeLine("");
        w.writeLine(Line("STEP=").zone().bare(1));
        w.close();
        EXPECT_FALSE(w.isOpen());
    }
    EXPECT_EQ(readBytes(dir / "a.txt"), "\xbd\xda\xb5\xe3\xd7\xdc\xca\xfd\r\n2,x\r\nSTEP=          1 \r\n");
}

TEST(TextWriter, AppendKeepsWhatIsThere) {
    TempFolder dir;
    writeBytes(dir / "r.txt", "END\r\n");
    TextWriter w(dir / "r.txt", TextWriter::Mode::Append);
    w.writeLine("TEND");
    w.close();
    EXPECT_EQ(readBytes(dir / "r.txt"), "END\r\nTEND\r\n");
    TextWriter t(dir / "r.txt");
    t.close();
    EXPECT_EQ(readBytes(dir / "r.txt"), "");
}

TEST(TextWriter, UnencodableLineIsRefusedWhole) {
    TempFolder dir;
    TextWriter w(dir / "a.txt");
    w.writeLine("one");
    EXPECT_THROW(w.writeLine("tw\u0e01o"), EncodingError);
    w.writeLine("three");
    w.close();
    EXPECT_EQ(readBytes(dir / "a.txt"), "one\r\nthree\r\n");
}

TEST(TextWriter, FailuresThrowFileError) {
    TempFolder dir;
    EXPECT_THROW(TextWriter(dir / "missing" / "a.txt"), FileError);
    EXPECT_THROW(TextWriter(dir / ""), FileError);  // a folder

    // A full device: buffered lines fail at the latest on close, never silently.
    TextWriter full("/dev/full");
    full.writeLine("x");
    try {
        full.close();
        FAIL() << "close succeeded on a full device";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path, "/dev/full");
    }
    EXPECT_THROW(full.writeLine("y"), FileError);

    // A big write fails as soon as the buffer goes out, and the writer stays refused.
    TextWriter big("/dev/full");
    const std::string row(100, 'x');
    EXPECT_THROW(
        for (int i = 0; i < 10000; ++i) big.writeLine(row), FileError);
    EXPECT_THROW(big.writeLine(row), FileError);
    EXPECT_THROW(big.close(), FileError);
}

TEST(TextWriter, DestructorAndMoveKeepWrittenLines) {
    TempFolder dir;
    {
        TextWriter w(dir / "a.txt");
        w.writeLine("a");
        TextWriter moved(std::move(w));
        EXPECT_FALSE(w.isOpen());
        moved.writeLine("b");
        TextWriter other(dir / "b.txt");
        other.writeLine("c");
        other = std::move(moved);  // closes b.txt with its line
        other.writeLine("d");
    }  // the destructor flushes and closes
    EXPECT_EQ(readBytes(dir / "a.txt"), "a\r\nb\r\nd\r\n");
    EXPECT_EQ(readBytes(dir / "b.txt"), "c\r\n");
}

TEST(TextWriter, LargeFileRoundTrip) {
    TempFolder dir;
    std::string expected;
    {
        TextWriter w(dir / "big.txt");
        for (int i = 0; i < 20000; ++i) {
            Line row;
            row.at(1).mask(i, "###0").at(16).mask(i * 0.5, "########0.00");
            if (i % 7 == 0) row.at(30).text("单元");
            w.writeLine(row);
            expected += row.str() + "\r\n";
        }
        w.close();
    }
    EXPECT_EQ(readTextFile(dir / "big.txt", FileKind::StageTable), expected);
}

// ---------------------------------------------------------------- whole files

// The suite's own files are code page 936 and nothing else; a person's files are decided.
TEST(WholeFile, ReadAsItsKindIsWritten) {
    TempFolder dir;
    writeFileCp936(dir / "f.txt", "项目名称\r\n示例");
    EXPECT_EQ(readBytes(dir / "f.txt"), "\xcf\xee\xc4\xbf\xc3\xfb\xb3\xc6\r\n\xca\xbe\xc0\xfd");
    EXPECT_EQ(readTextFile(dir / "f.txt", FileKind::DisplacementResults), "项目名称\r\n示例");
    EXPECT_EQ(readTextFile(dir / "f.txt", FileKind::StructureData), "项目名称\r\n示例");

    // "庐山" in code page 936 is also valid UTF-8 ("®ɽ"): a result file holds what the run wrote.
    writeBytes(dir / "name.txt", "\xc2\xae\xc9\xbd\r\n 2 \r\n");
    for (const FileKind kind : {FileKind::DisplacementResults, FileKind::HandOver, FileKind::StructureData})
        EXPECT_EQ(readTextFile(dir / "name.txt", kind), "庐山\r\n 2 \r\n") << static_cast<int>(kind);
    // The suite's files are never taken for UTF-8, whatever their bytes.
    writeBytes(dir / "utf8.txt", "项目\r\n");
    EXPECT_EQ(readTextFile(dir / "utf8.txt", FileKind::StructureData), "项目\r\n");
    EXPECT_EQ(readTextFile(dir / "utf8.txt", FileKind::StressResults), "椤圭洰\r\n");

    writeBytes(dir / "keep.txt", "old");
    EXPECT_THROW(writeFileCp936(dir / "keep.txt", "\u0e01"), EncodingError);
    EXPECT_EQ(readBytes(dir / "keep.txt"), "old");

    try {
        readTextFile(dir / "none.txt", FileKind::HandOver);
        ADD_FAILURE() << "a missing file read";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), "无法读取文件 " + (dir / "none.txt").string() + "：文件不存在。");
    }
    writeBytes(dir / "bad.txt", "ab\xff\xff");
    EXPECT_THROW(readTextFile(dir / "bad.txt", FileKind::StageLoads), EncodingError);
}

// A file is read whole whatever its size, and a CP936 character at its very end is decoded.
TEST(WholeFile, EverySizeReadWhole) {
    TempFolder dir;
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65535}, std::size_t{65536},
                                   std::size_t{65537}, std::size_t{131072}, std::size_t{300001}}) {
        std::string ascii(size, '7');
        for (std::size_t i = 61; i < size; i += 62) ascii[i] = '\n';
        writeBytes(dir / "a.txt", ascii);
        EXPECT_EQ(readTextFile(dir / "a.txt", FileKind::StructureData), ascii) << size;
        writeBytes(dir / "g.txt", ascii + "\xb5\xa5");
        EXPECT_EQ(readTextFile(dir / "g.txt", FileKind::StageTable), ascii + "单") << size;
    }
}

// Peak memory of this process so far, in kilobytes.
long peakKilobytes() {
    struct rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// What is no regular file, or larger than any file of its kind, is refused before a byte of it is
// read: a pipe without a writer would wait for ever, a device never ends, a huge file would fill
// the memory.
TEST(WholeFile, NoRegularFileAndOversizeAreRefusedUnread) {
    TempFolder dir;
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir / "pipe", dir / "link");
    std::filesystem::create_directory(dir / "folder");
    const auto sparse = [&](const std::string& name, std::uint64_t size) {
        writeBytes(dir / name, "");
        std::filesystem::resize_file(dir / name, size);
        return (dir / name).string();
    };
    const std::string notRegular = "：它不是普通文件，而是设备、管道或套接字。";
    const struct {
        std::string path;
        FileKind kind;
        std::string reason;
    } cases[] = {
        {(dir / "pipe").string(), FileKind::StructureData, notRegular},
        {(dir / "link").string(), FileKind::TendonData, notRegular},
        {"/dev/zero", FileKind::PileData, notRegular},
        {(dir / "folder").string(), FileKind::HandOver, "：这个名称是一个文件夹。"},
        {sparse("1GB.txt", 1'000'000'000), FileKind::StructureData, "：文件大于800 MB，不是有效的结构数据文件。"},
        {sparse("1GiB.txt", 1ull << 30), FileKind::StageLoads, "：文件大于900 MB，不是有效的工况荷载文件。"},
        {sparse("list.txt", 1'000'001), FileKind::TrapezoidList, "：文件大于1 MB，不是有效的梯形列表文件。"},
        {sparse("count.txt", 1001), FileKind::StageCount, "：文件大于1 KB，不是有效的工况数文件。"},
    };
    const long before = peakKilobytes();
    for (const auto& c : cases) {
        try {
            readTextFile(c.path, c.kind);
            ADD_FAILURE() << c.path << " read";
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()), "无法读取文件 " + c.path + c.reason);
            EXPECT_EQ(e.path, c.path);
        }
        EXPECT_THROW(ItemReader::fromFile(c.path, c.kind), FileError) << c.path;
    }
    EXPECT_LT(peakKilobytes() - before, 64 * 1024) << "a refused file was read into memory";

    // A file as large as its kind allows is read.
    std::string largest(64'000, '1');
    writeBytes(dir / "handover", largest);
    EXPECT_EQ(readTextFile(dir / "handover", FileKind::HandOver), largest);
}

TEST(HandOver, ItemsCommaSeparatedTextQuoted) {
    TempFolder dir;
    writeHandOver(dir / "Tempmolva_tempe1", {{210.0, 78.5, 0.0000118}});
    EXPECT_EQ(readBytes(dir / "Tempmolva_tempe1"), "210,78.5,1.18E-05\r\n");

    writeHandOver(dir / "Tempmolva_tempsup2", {{std::string("1"), std::string("1000")}});
    EXPECT_EQ(readBytes(dir / "Tempmolva_tempsup2"), "\"1\",\"1000\"\r\n");

    writeHandOver(dir / "h", {{1.0, 0.5, -0.25}, {std::string("1--水平支座")}, {}, {std::string("")}});
    EXPECT_EQ(readBytes(dir / "h"), "1,0.5,-0.25\r\n\"1--\xcb\xae\xc6\xbd\xd6\xa7\xd7\xf9\"\r\n\r\n\"\"\r\n");
    auto r = ItemReader::fromFile(dir / "h", FileKind::HandOver);
    EXPECT_EQ(r.number(), 1);
    EXPECT_EQ(r.number(), 0.5);
    EXPECT_EQ(r.number(), -0.25);
    EXPECT_EQ(r.text(), "1--水平支座");
    EXPECT_EQ(r.text(), "");
    EXPECT_EQ(r.text(), "");
    EXPECT_TRUE(r.atEnd());

    writeBytes(dir / "q", "old");
    EXPECT_THROW(writeHandOver(dir / "q", {{std::string("a\"b")}}), EncodingError);
    EXPECT_THROW(writeHandOver(dir / "q", {{std::string("a\r\nb")}}), EncodingError);
    EXPECT_EQ(readBytes(dir / "q"), "old");
}

// ---------------------------------------------------------------- ItemReader

TEST(ItemReader, SeparatorsAndForms) {
    ItemReader r("  12 -3.5,.5,,  \"a, b\" ,7\r\n"
                 "项目 名称  ,x\n"
                 "\r\n"
                 "1E-05 \r\n"
                 "last");
    EXPECT_EQ(r.number(), 12);   // a number ends at a blank
    EXPECT_EQ(r.number(), -3.5);
    EXPECT_EQ(r.number(), 0.5);
    EXPECT_EQ(r.number(), 0);    // empty item
    EXPECT_EQ(r.text(), "a, b"); // quoted text whole
    EXPECT_EQ(r.int16(), 7);
    EXPECT_EQ(r.lineNumber(), 2);
    EXPECT_EQ(r.text(), "项目 名称");  // text keeps inner blanks, drops trailing ones
    EXPECT_EQ(r.text(), "x");    // a bare LF ends the line
    EXPECT_EQ(r.text(), "");     // an empty line is an empty item
    EXPECT_EQ(r.number(), 1e-5);
    EXPECT_EQ(r.lineNumber(), 5);
    EXPECT_EQ(r.line(), "last");  // no final line end
    EXPECT_TRUE(r.atEnd());
    EXPECT_THROW(r.line(), ReadError);
}

TEST(ItemReader, LineReadsTheRestWhole) {
    ItemReader r("6\r\n  2:单元集中力, a  \r\n1Step--加载\r\n");
    EXPECT_EQ(r.int16(), 6);
    EXPECT_EQ(r.line(), "  2:单元集中力, a  ");
    EXPECT_EQ(r.line(), "1Step--加载");
    EXPECT_TRUE(r.atEnd());
    EXPECT_THROW(r.line(), ReadError);
}

TEST(ItemReader, NumbersSkipLineEndsTextsDoNot) {
    // A row broken after its comma reads as the unbroken row...
    ItemReader r("1,     12345678.00,\r\n                     1.000000,  2\r\n3");
    EXPECT_EQ(r.number(), 1);
    EXPECT_EQ(r.number(), 12345678);
    EXPECT_EQ(r.number(), 1);
    EXPECT_EQ(r.number(), 2);
    EXPECT_EQ(r.number(), 3);
    // ...while a text item left empty at the end of a line stays on that line.
    ItemReader t("1.5,  2,\r\n3,D\r\n\r\n4\r\n");
    EXPECT_EQ(t.number(), 1.5);
    EXPECT_EQ(t.number(), 2);
    EXPECT_EQ(t.text(), "");
    EXPECT_EQ(t.number(), 3);
    EXPECT_EQ(t.text(), "D");
    EXPECT_EQ(t.number(), 4);  // a blank line before a number is skipped
    EXPECT_EQ(t.lineNumber(), 5);
}

// Whole numbers, most items of a data file, read bit for bit as parsing gives them, up to and
// past the fifteen digits read digit by digit.
TEST(ItemReader, WholeNumbersAreTheirParsedValues) {
    const char* const items[] = {"0",   "7",  "0012", "32767", "999999999999999", "1000000000000000", "9007199254740993",
                                 "123456789012345678901", "-0", "-15"};
    std::string data;
    for (const char* item : items) data += std::string(item) + ",";
    ItemReader r(data);
    for (const char* item : items) {
        const double want = *tryParseNumber(item);
        const double got = r.number();
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(want)) << item;
    }
    EXPECT_THROW(ItemReader("12x").number(), ReadError);
}

TEST(ItemReader, ErrorsNameTheLine) {
    const struct {
        const char* data;
        int itemsBefore;  // numbers read fine before the failing one
        int line;
    } cases[] = {
        {"1,2\r\n", 2, 2},                 // past the end: the line where the next item was due
        {"1,2\r\n\r\n  \r\n", 2, 2},       // only blank lines left
        {"", 0, 1},                        // empty file
        {"1\r\n2\r\nabc\r\n", 2, 3},       // malformed number
        {"1\r\n2,1.2.3\r\n", 2, 2},
        {"1\r\n  1,5x\r\n", 2, 2},
        {"1\r\n\"1\"\r\n\"x\r\n", 2, 3},  // quote not closed
        {"7\r\n\"q\"\r\n", 1, 2},          // quoted, no number
        // A value that is no finite number is a damaged file, never a number drawn.
        {"1\r\nnan\r\n", 1, 2},
        {"1, -inf\r\n", 1, 1},
        {"1,2\r\nINF\r\n", 2, 2},
        {"1E+400\r\n", 0, 1},
    };
    for (const auto& c : cases) {
        ItemReader r(c.data);
        for (int i = 0; i < c.itemsBefore; ++i) r.number();
        try {
            r.number();
            ADD_FAILURE() << "no error for: " << c.data;
        } catch (const ReadError& e) {
            EXPECT_EQ(e.line, c.line) << c.data;
            EXPECT_EQ(std::string(e.what()).rfind("第" + std::to_string(c.line) + "行：", 0), 0u) << e.what();
        }
    }
    ItemReader texts("a\r\n");
    EXPECT_EQ(texts.text(), "a");
    EXPECT_THROW(texts.text(), ReadError);

    ItemReader range("32767,32767.5\r\n-32768.5,40000\r\n");
    EXPECT_EQ(range.int16(), 32767);
    try {
        range.int16();
        ADD_FAILURE();
    } catch (const ReadError& e) {
        EXPECT_EQ(e.line, 1);
    }
    EXPECT_EQ(range.int16(), -32768);
    EXPECT_EQ(range.int32(), 40000);
    EXPECT_THROW(ItemReader("3e9").int32(), ReadError);
}

TEST(ItemReader, FromFileMissingOrNotCp936) {
    TempFolder dir;
    EXPECT_THROW(ItemReader::fromFile(dir / "none", FileKind::StructureData), FileError);
    writeBytes(dir / "bad", "1,\xbd");
    EXPECT_THROW(ItemReader::fromFile(dir / "bad", FileKind::StructureData), EncodingError);
}

}  // namespace
}  // namespace molva::text
