// The report texts and their writing, without windows.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "fenwarik/windows/cable_reports.h"
#include "platform/text/errors.h"
#include "tests/fenwarik/windows/window_test_support.h"

namespace fs = std::filesystem;
using namespace molva::fenwarik;
using fenwarik_test::readBytes;
using fenwarik_test::Workspace;

namespace {

TEST(ReportText, ValuesStartAtTheirCharacterPosition) {
    // Every character counts one, so the blanks are n - 1 - (label characters).
    EXPECT_EQ(valueLine("水平距l1(m)：", 16, "125.385"), "水平距l1(m)：      125.385");
    EXPECT_EQ(valueLine("无应力索长/斜边长L(%)：", 16, "99.784"), "无应力索长/斜边长L(%)： 99.784");
    EXPECT_EQ(valueLine("斜边长L(m)：", 18, ""), "斜边长L(m)：         ");
}

TEST(ReportText, RatioLineIsWorkedFromTheBoxTextsOrLeftOut) {
    struct Case {
        const char* unstressed;
        const char* chord;
        const char* ratioLine;  // nullptr: no ratio line
    } cases[] = {{"158.583", "158.926", "无应力索长/斜边长L(%)： 99.784"},
                 {"0", "0", nullptr},
                 {"1", "abc", nullptr},
                 {"", "158.926", nullptr},
                 {"100", "-200", "无应力索长/斜边长L(%)： -50.000"}};
    for (const auto& c : cases) {
        CableReportBoxes b;
        b.unstressed = c.unstressed;
        b.chord = c.chord;
        const std::string text = cableReportText(b);
        const auto at = text.find("无应力索长/斜边长L(%)：");
        if (c.ratioLine)
            EXPECT_NE(text.find(std::string("\r\n") + c.ratioLine + "\r\n\r\n索曲线特征值\r\n"), std::string::npos)
                << c.unstressed;
        else
            EXPECT_EQ(at, std::string::npos) << c.unstressed;
    }
}

TEST(ReportFile, FailedWritesLeaveTheTargetAsItWas) {
    Workspace folder;
    // A folder of that name: the finished text cannot take its place.
    fs::create_directory(folder.path() / "taken.doc");
    EXPECT_THROW(saveReportFile(folder.path() / "taken.doc", "x\r\n"), molva::text::FileError);
    EXPECT_TRUE(fs::is_directory(folder.path() / "taken.doc"));

    std::ofstream(folder.path() / "r.doc") << "old";
    EXPECT_THROW(saveReportFile(folder.path() / "r.doc", "\xF0\x9F\x98\x80\r\n"), molva::text::EncodingError);
    EXPECT_EQ(readBytes(folder.path() / "r.doc"), "old");

    saveReportFile(folder.path() / "r.doc", "索\r\n");
    EXPECT_EQ(readBytes(folder.path() / "r.doc"), "\xcb\xf7\r\n");
    int entries = 0;
    for (const auto& e : fs::directory_iterator(folder.path())) entries += e.path().filename() != "bin" ? 1 : 0;
    EXPECT_EQ(entries, 2);  // taken.doc and r.doc, no scratch file left
}

TEST(ReportFile, ReplacingAFileKeepsItsLinkAndItsPermissions) {
    Workspace folder;
    // A report chosen through a link goes into the file the link names; the link stays.
    fs::create_directory(folder.path() / "archive");
    const fs::path target = folder.path() / "archive" / "cable.doc";
    std::ofstream(target) << "old";
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path link = folder.path() / "latest.doc";
    fs::create_symlink(target, link);

    saveReportFile(link, "索\r\n");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readBytes(target), "\xcb\xf7\r\n");
    // A private report stays private.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    int entries = 0;
    for (const auto& e : fs::directory_iterator(folder.path() / "archive")) entries += e.path() != target ? 1 : 0;
    EXPECT_EQ(entries, 0);  // no scratch file left beside the target
}

}  // namespace
