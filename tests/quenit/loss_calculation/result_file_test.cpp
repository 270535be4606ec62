// Yresult.doc: byte for byte against a golden file, and the failures the window must hear of.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>
#include <iterator>

#include "platform/text/errors.h"
#include "tests/support/other_user.h"
#include "tendon_fixture.h"

using namespace quenit_test;
using molva::quenit::runCalculation;
using molva::quenit::writeResultFile;

namespace {

std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Two segments: a straight rise, then an arc of R 30; lengths 0.700, so that the tendon point
// and the end fall inside calculation segments; defaults, two-end stressing.
CalculationInput twoSegments() {
    std::vector<std::string> cells(molva::quenit::kTendonColumns);
    const char* row[] = {"1", "2", "2", "0", "1.2", "10", "1.7", "0", "20", "1.7", "30"};
    for (std::size_t i = 0; i < std::size(row); ++i) cells[i] = row[i];
    CalculationInput in = makeInput(cells, StressingMode::BothEnds, "0.700");
    in.projectName = "测试项目";
    return in;
}

}  // namespace

TEST(ResultFile, TwoSegmentTendonMatchesGolden) {
    const CalculationResult r = runCalculation(twoSegments());
    ASSERT_TRUE(r.completed()) << r.stopMessage;
    const TempFolder temp("golden");
    const std::filesystem::path& dir = temp.path();
    const std::filesystem::path written = writeResultFile(dir, r.text);
    EXPECT_EQ(written, dir / "Yresult.doc");
    const std::string bytes = bytesOf(written);
    EXPECT_EQ(bytes, bytesOf(std::filesystem::path(MOLVA_TEST_DATA_DIR) / "yresult_two_segments.doc"));
    EXPECT_EQ(bytes.substr(bytes.size() - 7), "\r\nEND\r\n");
    // CP936: the project name is two bytes a character.
    EXPECT_NE(bytes.find("\xcf\xee\xc4\xbf\xc3\xfb\xb3\xc6"), std::string::npos);  // 项目名称
}

TEST(ResultFile, RewrittenWhole) {
    const TempFolder temp("rewrite");
    const std::filesystem::path& dir = temp.path();
    writeResultFile(dir, std::string(5000, 'x'));
    writeResultFile(dir, "\r\nEND");
    EXPECT_EQ(bytesOf(dir / "Yresult.doc"), "\r\nEND\r\n");
}

TEST(ResultFile, FailedWriteIsReported) {
    const TempFolder temp("missing");
    const std::filesystem::path& dir = temp.path();
    EXPECT_THROW(writeResultFile(dir / "no such folder", "\r\nEND"), molva::text::FileError);
    // The name taken by a folder cannot be written as a file either.
    std::filesystem::create_directories(dir / "Yresult.doc");
    EXPECT_THROW(writeResultFile(dir, "\r\nEND"), molva::text::FileError);
}

// Two users and a shared program folder with a link planted at Yresult.doc's place: the victim's
// calculation never writes through it. With the sticky bit (1777) the link cannot be removed and
// the write is refused, naming the file; without it (0777) the result replaces the link.
TEST(ResultFile, ALinkAnotherUserPlantedIsNeverWrittenThrough) {
    if (!molva::testing::canActAsOtherUsers()) GTEST_SKIP() << "taking another user's uid needs the administrator";
    const TempFolder temp("links");
    const std::filesystem::path& top = temp.path();
    const std::filesystem::path secret = top / "victim" / "secret.txt";
    std::filesystem::create_directories(secret.parent_path());
    std::ofstream(secret, std::ios::binary) << "secret";
    ::chown(secret.c_str(), molva::testing::kVictimUser, molva::testing::kVictimUser);
    for (const bool sticky : {true, false}) {
        SCOPED_TRACE(sticky ? "1777" : "0777");
        const std::filesystem::path shared = molva::testing::sharedFolder(top, sticky ? "sticky" : "open", sticky);
        EXPECT_EQ(molva::testing::asUser(molva::testing::kPlantingUser, [&] {
                      std::filesystem::create_symlink(secret, shared / "Yresult.doc");
                      return std::string();
                  }),
                  "");
        const std::string said = molva::testing::asUser(molva::testing::kVictimUser, [&]() -> std::string {
            try {
                writeResultFile(shared, "\r\nEND");
            } catch (const molva::text::FileError& e) {
                return e.what();
            }
            return "written";
        });
        EXPECT_EQ(bytesOf(secret), "secret");
        if (sticky) {
            EXPECT_EQ(said, "无法写入文件 " + (shared / "Yresult.doc").string() +
                                "：这个名称是一个不能删除的符号链接（例如其他用户所建），程序不会通过链接写入。");
        } else {
            EXPECT_EQ(said, "written");
            EXPECT_FALSE(std::filesystem::is_symlink(shared / "Yresult.doc"));
            EXPECT_EQ(bytesOf(shared / "Yresult.doc"), "\r\nEND\r\n");
        }
    }
}

TEST(ResultFile, TextTheCodePageCannotHoldLeavesTheOldFile) {
    const TempFolder temp("encoding");
    const std::filesystem::path& dir = temp.path();
    writeResultFile(dir, "\r\nEND");
    EXPECT_THROW(writeResultFile(dir, "\r\n项目名称：\xF0\x9F\x98\x80\r\nEND"), molva::text::EncodingError);
    EXPECT_EQ(bytesOf(dir / "Yresult.doc"), "\r\nEND\r\n");
}
