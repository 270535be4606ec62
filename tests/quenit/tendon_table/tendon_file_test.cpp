// The tendon data file: byte for byte against a golden file, read back, and the reader's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include <unistd.h>

#include "platform/text/cp936.h"
#include "platform/text/errors.h"
#include "quenit/tendon_table/file/tendon_file.h"
#include "tests/quenit/tendon_table/tendon_texts.h"

namespace fs = std::filesystem;
using namespace molva::quenit;
using namespace quenit_test;

namespace {

// Drives the tendon file code from both ends: the texts of goldenTexts() are formatted and
// written, then compared with the golden bytes, and that same golden file is read back into a
// table of captions and cells. Short strings go straight to parseTendonFile to pin how items are
// split, how a file that ends early is filled up, and which first item marks a tendon file.
// findUnsafeItem is asked about texts that would not survive the trip. Tests that write do so
// inside a Folder, which clears its directory before and after.
std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

fs::path golden() { return fs::path(MOLVA_TEST_DATA_DIR) / "tendon_two.txt"; }

// Splits at CR LF and drops whatever follows the last one, so a final line counts only when it is
// ended: "a\r\nb" gives just "a".
std::vector<std::string> linesOf(const std::string& utf8) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = utf8.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(utf8.substr(start, at - start));
    return lines;
}

// A directory of the test's own, named after the process id. Two of these alive at once in one
// process would share the path, and the second would empty the first, so a test holds one at a
// time.
class Folder {
public:
    Folder() : path_(fs::temp_directory_path() / ("molva_tendon_file_" + std::to_string(::getpid()))) {
        // Clears what an earlier run with the same process id may have left; stray entries would
        // upset the tests that count the files in the folder.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Folder() {
        std::error_code ec;
        // A test may end with the folder read-only, and its entries cannot be deleted until the
        // owner may write to it again. The error_code overloads keep the destructor from throwing.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

}  // namespace

TEST(TendonFile, MatchesGoldenFileByteForByte) {
    const std::string text = formatTendonFile(goldenTexts());
    // The formatted text is UTF-8 while the file holds code page 936, so it is converted before
    // comparing. A golden file that cannot be opened reads as an empty string and fails here.
    EXPECT_EQ(molva::text::utf8ToCp936(text), bytesOf(golden()));

    Folder folder;
    writeTendonFile(folder.path() / "t.txt", goldenTexts());
    EXPECT_EQ(bytesOf(folder.path() / "t.txt"), bytesOf(golden()));
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST(TendonFile, LayoutOfTheLines) {
    TendonTableTexts t = defaultTexts();
    t.labels[0] = " 1";  // as "新建文件" leaves the first label
    const std::vector<std::string> lines = linesOf(formatTendonFile(t));
    // One project line, 155 table lines (a caption and ten cells each), the heading and 200
    // segment lines of five label and length pairs: 1 + 155 + 1 + 200 = 357.
    ASSERT_EQ(lines.size(), 357u);
    EXPECT_EQ(lines[0], "项目名称,");
    EXPECT_EQ(lines[1], "钢筋编号, 1,        2,        3,        4,        5,        6,        7,        8,        9,        10");
    // Each cell but the last takes ten places with its comma, so an empty one is a comma and nine
    // blanks and the columns stay aligned.
    EXPECT_EQ(lines[4], "X(0)坐标, ,         ,         ,         ,         ,         ,         ,         ,         ,         ");
    EXPECT_EQ(lines[156], "分段信息");
    EXPECT_EQ(lines[157], " 1,   0.500,     2,   0.500,     3,   0.500,     4,   0.500,     5,   0.500");
    // A label takes six places with its comma: " 996," leaves one blank before the length, "
    // 1000," leaves none.
    EXPECT_EQ(lines[356], " 996, 0.500,     997, 0.500,     998, 0.500,     999, 0.500,     1000,0.500");
}

TEST(TendonFile, ReadsBackWhatItWrote) {
    const TendonTableTexts t = goldenTexts();
    const TendonFileContents back = readTendonFile(golden());
    EXPECT_EQ(back.projectName, t.projectName);
    for (int c = 0; c < kFileColumns; ++c) {
        // The two sides are indexed differently: the table read goes by column first and keeps the
        // caption at 0, so tendon k of the texts, counted from 0, stands at k + 1.
        EXPECT_EQ(back.table[static_cast<std::size_t>(c)][0], t.captions[static_cast<std::size_t>(c)]) << c;
        for (int k = 0; k < kFileTendons; ++k)
            EXPECT_EQ(back.table[static_cast<std::size_t>(c)][static_cast<std::size_t>(k) + 1],
                      t.cells[static_cast<std::size_t>(k)][static_cast<std::size_t>(c)])
                << "column " << c << " tendon " << k + 1;
    }
    EXPECT_EQ(back.lengths, t.lengths);
}

TEST(TendonFile, ReaderTakesItemsByCommasAndLineEnds) {
    struct Case {
        const char* name;
        std::string text;
        std::string project;
        std::string caption0, cell1, cell2;
    };
    // The first item of the file is the heading and the second the project name; the table starts
    // after them. In the quoted case the z behind the closing quote is dropped. The two cases with
    // a comma at a line end differ by the blanks that follow: with them the next item is "1",
    // without them an empty item comes first and "1" moves on to the second cell.
    const Case cases[] = {
        {"blanks before an item are skipped, the name is trimmed", "项目名称,  桥 A  \r\n  钢筋编号 ,  7,8\r\n",
         "桥 A", "钢筋编号 ", "7", "8"},
        {"a quoted item is taken whole", "h,\"a,b\"\r\n\"x, y\"z,1,2\r\n", "a,b", "x, y", "1", "2"},
        {"a line end ends an item, lone LF and CR too", "h,p\nc\r1\r\n2", "p", "c", "1", "2"},
        {"a comma at a line end continues on a line that begins with a blank", "h,p\r\nc,\r\n        1,2", "p", "c",
         "1", "2"},
        {"a comma at a line end before a line without a blank ends the item", "h,p\r\nc,\r\n1,2", "p", "c", "", "1"},
        {"an empty file reads nothing", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        const TendonFileContents r = parseTendonFile(c.text);
        EXPECT_EQ(r.projectName, c.project) << c.name;
        EXPECT_EQ(r.table[0][0], c.caption0) << c.name;
        EXPECT_EQ(r.table[0][1], c.cell1) << c.name;
        EXPECT_EQ(r.table[0][2], c.cell2) << c.name;
    }
}

TEST(TendonFile, ShortFileKeepsTheLengthsOfTheLastSegmentLine) {
    // Everything up to and with the first two segment lines, then the file ends.
    const std::string whole = formatTendonFile(goldenTexts());
    const std::vector<std::string> lines = linesOf(whole);
    // Without the heading, find returns the end and the index equals the number of lines, which
    // the assertion below catches before the loop reads past them.
    const std::size_t heading = static_cast<std::size_t>(std::find(lines.begin(), lines.end(), "分段信息") - lines.begin());
    ASSERT_LT(heading, lines.size());
    std::string cut;
    // Takes the heading and two segment lines, that is lengths 0 to 9, and puts back the line ends
    // that linesOf removed.
    for (std::size_t i = 0; i <= heading + 2; ++i) cut += lines[i] + "\r\n";
    cut += " 11,  1.1";  // half a line: the first length of the third line is read
    const TendonFileContents r = parseTendonFile(cut);
    EXPECT_EQ(r.lengths[0], "0.700");
    EXPECT_EQ(r.lengths[5], "0.500");
    EXPECT_EQ(r.lengths[10], "1.1");
    EXPECT_EQ(r.lengths[11], "0.500");  // from the line before
    // The golden texts have "2" here, so "0.500" shows that the value was carried over and not
    // read.
    EXPECT_EQ(r.lengths[999], "0.500");
    // Box 995 is the first of its line, as box 10 is, so the 1.1 of the half line is repeated down
    // to the last line.
    EXPECT_EQ(r.lengths[995], "1.1");

    // A file that ends inside the table empties the rest of it.
    const TendonFileContents t = parseTendonFile("项目名称,x\r\n钢筋编号,1,2");
    EXPECT_EQ(t.table[0][2], "2");
    EXPECT_EQ(t.table[0][3], "");
    EXPECT_EQ(t.table[154][10], "");
    // No segment line was read before the end, so there is nothing to carry over and the lengths
    // stay empty.
    EXPECT_EQ(t.lengths[0], "");
}

TEST(TendonFile, UnreadableFilesAreErrors) {
    Folder folder;
    EXPECT_THROW(readTendonFile(folder.path() / "none.txt"), molva::text::FileError);
    // 0x81 opens a two-byte character in code page 936 and 0x20 cannot complete it. The temporary
    // stream is closed at the end of the statement, before the file is read.
    std::ofstream(folder.path() / "bad.txt", std::ios::binary) << "\x81\x20";
    EXPECT_THROW(readTendonFile(folder.path() / "bad.txt"), molva::text::EncodingError);
}

TEST(TendonFile, FailedWriteLeavesTheOldFile) {
    Folder folder;
    const fs::path path = folder.path() / "t.txt";
    std::ofstream(path, std::ios::binary) << "old";

    TendonTableTexts t = goldenTexts();
    t.projectName = "桥\xF0\x9F\x98\x80";  // no code page 936 form
    EXPECT_THROW(writeTendonFile(path, t), molva::text::EncodingError);
    EXPECT_EQ(bytesOf(path), "old");

    // A missing folder is an error; the writer does not create it.
    EXPECT_THROW(writeTendonFile(folder.path() / "no folder" / "t.txt", goldenTexts()), molva::text::FileError);

    // A read-only file keeps its content, whoever runs the program.
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::remove);
    // Root may open the file for writing in spite of its mode, so for root this error has to come
    // from a look at the permission bits.
    EXPECT_THROW(writeTendonFile(path, goldenTexts()), molva::text::FileError);
    EXPECT_EQ(bytesOf(path), "old");
    // Given back so that the next case fails because of the folder alone.
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);

    if (::geteuid() != 0) {  // root writes anywhere
        fs::permissions(folder.path(), fs::perms::owner_write, fs::perm_options::remove);
        EXPECT_THROW(writeTendonFile(path, goldenTexts()), molva::text::FileError);
        fs::permissions(folder.path(), fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(bytesOf(path), "old");
    }
    // The failed writes leave no partial or temporary file beside t.txt.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST(TendonFile, TextsThatWouldShiftTheItemsAreFound) {
    using Kind = UnsafeItem::Kind;
    // The expected tendon counts from 1, column and box from 0; those that do not apply to the
    // kind are 0. The changes are plain function pointers, so their lambdas cannot capture.
    struct Case {
        const char* name;
        void (*change)(TendonTableTexts&);
        std::optional<Kind> kind;
        int tendon, column, box;
    };
    // A quote matters only where it opens an item, blanks before it aside: 1"2 passes, while a
    // project name of a blank and a quote does not. In the last case both a length and a cell are
    // bad, and the cell is reported because the table comes before the segment lines.
    const Case cases[] = {
        {"the golden set reads back the same", [](TendonTableTexts&) {}, std::nullopt, 0, 0, 0},
        {"a full-width comma is no separator", [](TendonTableTexts& t) { t.projectName = "桥，A"; }, std::nullopt, 0, 0,
         0},
        {"a quote inside an item is taken as it is", [](TendonTableTexts& t) { t.cells[0][5] = "1\"2"; },
         std::nullopt, 0, 0, 0},
        {"a decimal comma in a cell", [](TendonTableTexts& t) { t.cells[2][7] = "12,5"; }, Kind::Cell, 3, 7, 0},
        {"a decimal comma in a length", [](TendonTableTexts& t) { t.lengths[41] = "0,5"; }, Kind::Length, 0, 0, 41},
        {"a quoted project name", [](TendonTableTexts& t) { t.projectName = " \"桥"; }, Kind::ProjectName, 0, 0, 0},
        {"a caption read from a quoted item", [](TendonTableTexts& t) { t.captions[9] = "R(2),半径"; }, Kind::Caption,
         0, 9, 0},
        {"the first in file order", [](TendonTableTexts& t) {
             t.lengths[0] = "1,0";
             t.cells[9][154] = "\"1";
         },
         Kind::Cell, 10, 154, 0},
    };
    for (const Case& c : cases) {
        TendonTableTexts t = goldenTexts();
        c.change(t);
        const std::optional<UnsafeItem> found = findUnsafeItem(t);
        // Has to stop the test on a mismatch, since the expected kind is dereferenced below.
        ASSERT_EQ(found.has_value(), c.kind.has_value()) << c.name;
        if (!found) continue;
        EXPECT_EQ(found->kind, *c.kind) << c.name;
        EXPECT_EQ(found->tendon, c.tendon) << c.name;
        EXPECT_EQ(found->column, c.column) << c.name;
        EXPECT_EQ(found->box, c.box) << c.name;
    }
}

TEST(TendonFile, HeadingTellsATendonFile) {
    EXPECT_TRUE(hasTendonFileHeading(parseTendonFile(formatTendonFile(goldenTexts()))));
    EXPECT_TRUE(hasTendonFileHeading(parseTendonFile("  项目名称 ,x")));
    // The report has a full-width colon and no comma, so its whole first line is one item and
    // differs from the heading.
    EXPECT_FALSE(hasTendonFileHeading(parseTendonFile("项目名称：桥\r\n")));  // the result report
    EXPECT_FALSE(hasTendonFileHeading(parseTendonFile("")));
}
