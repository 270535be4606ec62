// The trapezoid list file: the list and CR LF in CP936, byte for byte; what a file gives back;
// and a failed write that leaves the existing file alone.
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "mordavex/section_calculator/composite_section.h"
#include "mordavex/section_calculator/trapezoid_list_file.h"
#include "platform/text/cp936.h"
#include "platform/text/errors.h"

namespace fs = std::filesystem;
using namespace molva::mordavex::section;

namespace {

// The header, the row count 2 and two rows. The last row carries no line end, because the writer
// adds one after the list.
const std::string kTSection = std::string(kListHeader) +
                              "\r\n2\r\n1,60.0,60.0,10.0,.0,.0,40.0\r\n2,20.0,20.0,40.0,20.0,20.0,.0";

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Binary mode keeps CR LF as given, and the stream closes on return, so the bytes are in the file
// before a test reads them.
void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

class ListFile : public ::testing::Test {
protected:
    ListFile() {
        std::random_device rd;
        dir = fs::current_path() / ("list_" + std::to_string(rd()));
        fs::create_directories(dir);
    }
    ~ListFile() override {
        // The overloads that take an error code report failures through it, since a destructor
        // must not throw. Owner rights are added back first, so that a folder whose write
        // permission was taken away can still be emptied.
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST_F(ListFile, WritesTheListAndALineEndInCp936) {
    const fs::path golden = fs::path(MOLVA_TEST_DATA_DIR) / "t_section.txt";
    writeTrapezoidListFile(dir / "t.txt", kTSection);
    EXPECT_EQ(bytesOf(dir / "t.txt"), bytesOf(golden));
    EXPECT_EQ(readTrapezoidListFile(golden), kTSection);
    // The same list as a Linux editor saves it reads the same.
    writeBytes(dir / "utf8.txt", "\xEF\xBB\xBF" + molva::text::cp936ToUtf8(bytesOf(golden)));
    EXPECT_EQ(readTrapezoidListFile(dir / "utf8.txt"), kTSection);
    fs::remove(dir / "utf8.txt");
    // Nothing else is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(ListFile, RoundTripKeepsEveryList) {
    // The writer adds one CR LF and the reader takes just one away. The empty list becomes a file
    // holding only CR LF and comes back empty, and a list that ends in two line ends keeps both.
    for (const std::string& list : {kTSection, std::string(kListHeader), std::string(),
                                    kTSection + "\r\n", kTSection + "\r\n\r\n", std::string("a\r\n\r\nb")}) {
        writeTrapezoidListFile(dir / "r.txt", list);
        EXPECT_EQ(readTrapezoidListFile(dir / "r.txt"), list);
    }
}

TEST_F(ListFile, ImportDropsEmptyLinesAtTheStartAndTakesAnyLineEnd) {
    // The two leading empty lines and the one final line end go, while the empty line inside
    // stays.
    EXPECT_EQ(listFromFileText("\r\n\r\nabc\r\n\r\n2\r\n"), "abc\r\n\r\n2");
    EXPECT_EQ(listFromFileText("abc\n2\r3"), "abc\r\n2\r\n3");
    EXPECT_EQ(listFromFileText("abc\r\n2"), "abc\r\n2");
    EXPECT_EQ(listFromFileText(""), "");
    EXPECT_EQ(listFromFileText("\r\n"), "");
}

TEST_F(ListFile, OverwritesAnExistingFile) {
    // The old text is longer than the new, so a tail left behind would show in the comparison.
    writeBytes(dir / "t.txt", "old content that is longer than the new one, much longer indeed\r\n");
    writeTrapezoidListFile(dir / "t.txt", "x");
    EXPECT_EQ(bytesOf(dir / "t.txt"), "x\r\n");
}

TEST_F(ListFile, AFailedWriteLeavesTheOldFile) {
    writeBytes(dir / "t.txt", "old\r\n");
    // A character code page 936 cannot hold.
    EXPECT_THROW(writeTrapezoidListFile(dir / "t.txt", kTSection + "\r\n😀"), molva::text::EncodingError);
    // Neither a half-written list nor a helper file may remain: one entry, with its old bytes.
    EXPECT_EQ(bytesOf(dir / "t.txt"), "old\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    // A folder that does not exist.
    EXPECT_THROW(writeTrapezoidListFile(dir / "missing" / "t.txt", kTSection), molva::text::FileError);
}

TEST_F(ListFile, ReadingFailures) {
    EXPECT_THROW(readTrapezoidListFile(dir / "none.txt"), molva::text::FileError);
    writeBytes(dir / "bad.txt", "\x81\r\n");  // a lead byte without its trail byte
    EXPECT_THROW(readTrapezoidListFile(dir / "bad.txt"), molva::text::EncodingError);
}

TEST_F(ListFile, ALinkKeepsPointingAtTheFileItNames) {
    writeBytes(dir / "real.txt", "old\r\n");
    fs::create_symlink(dir / "real.txt", dir / "link.txt");
    // Putting a new file in place of the path itself would replace the link, so the write has to
    // reach the file behind it.
    writeTrapezoidListFile(dir / "link.txt", "x");
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(bytesOf(dir / "real.txt"), "x\r\n");
}

}  // namespace
