// build/bin/readmolva.pdf as the build leaves it: a valid PDF of many pages with the CJK font
// embedded, a number on every page but the cover, a text layer without doubled lines or leaked
// markup, the names of the six programs and of the sample files the manual works its examples
// on, the chapters this platform needs (the lock, encodings) and the programs' messages as the
// programs word them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string_view>

#include "mordavex/deformation_plot/drawmove.h"
#include "mordavex/distribution_diagrams/window_parts.h"
#include "mordavex/section_calculator/section12.h"
#include "mordavex/solver/run_data_error.h"
#include "mordavex/stress_plot/drawstress.h"
#include "screen_tools/lock/tessavrine.h"
#include "tests/tools/manual_pdf/pdf_tools.h"

namespace fs = std::filesystem;
using namespace manual_test;

namespace {

fs::path shippedManual() { return fs::path(MOLVA_BIN_DIR) / "readmolva.pdf"; }

std::string bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string withoutBlanks(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\n') out += c;
    return out;
}

// The whole text layer, page numbers left out, lines joined.
std::string wholeText() {
    std::string all;
    for (const auto& page : pageLines(shippedManual()))
        for (const std::string& line : page) all += line + "\n";
    return all;
}

}  // namespace

TEST(ShippedManual, IsAValidPdfOfSeveralPagesWithItsFontEmbedded) {
    ASSERT_TRUE(fs::is_regular_file(shippedManual())) << shippedManual();
    const std::string pdf = bytes(shippedManual());
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("%%EOF", pdf.size() - 8), std::string::npos);
    for (const auto& e : fs::directory_iterator(MOLVA_BIN_DIR))  // no scratch file of the save rule
        EXPECT_NE(e.path().filename().string().rfind(".readmolva.pdf", 0), 0u) << e.path();

    const int pages = pageCount(shippedManual());
    EXPECT_GE(pages, 20);
    const std::vector<std::string> texts = pageTexts(shippedManual());
    EXPECT_EQ(static_cast<int>(texts.size()), pages);
    expectPageNumbers(texts);

    std::string fonts;
    const ToolRun listed = run("pdffonts", {q(shippedManual())});
    EXPECT_TRUE(allFontsEmbedded(listed.out, fonts)) << listed.out;
    EXPECT_NE(fonts.find("WenQuanYiMicroHei "), std::string::npos) << fonts;
}

TEST(ShippedManual, NamesEveryProgramAndSampleFile) {
    std::string text;
    for (const std::string& page : pageTexts(shippedManual())) text += page;
    for (const char* name : {"mordavex", "quenit", "borlund", "fenwarik", "vantorill", "Gardemolle",
                             "功能测试trussNew.doc", "示例.txt", "功能测试quen.doc", "功能测试pile.doc",
                             "readmolva.pdf", "TResult.doc", "Yresult.doc", "Presult.doc", "Presultd.txt"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
    // The samples the manual names are the ones beside the programs.
    for (const char* sample : {"功能测试trussNew.doc", "示例.txt", "功能测试quen.doc", "功能测试pile.doc"})
        EXPECT_TRUE(fs::is_regular_file(fs::path(MOLVA_BIN_DIR) / sample)) << sample;
}

TEST(ShippedManual, NoLineStandsTwiceAtAPageBreak) {
    const std::vector<std::string> doubled = linesDoubledAtPageBreaks(pageLines(shippedManual()));
    EXPECT_TRUE(doubled.empty()) << doubled.size() << " lines, the first: " << doubled.front();
}

TEST(ShippedManual, ShowsNoMarkupOrUnfilledPlace) {
    const std::string text = wholeText();
    for (const char* mark : {"{{", "}}", "<!--", "-->", "`", "**"}) EXPECT_EQ(text.find(mark), std::string::npos) << mark;
}

// What this platform asks of its users: the lock's setting command and its X11 session, the
// encodings and their conversion, what to install to open reports and the manual. The unlock
// password is never to be written into a file in clear text.
TEST(ShippedManual, DescribesTheLockTheEncodingsAndTheSetUpOfThisPlatform) {
    const std::string text = wholeText();
    for (const char* word : {"Gardemolle --set-default-password", "X11", "Wayland", "iconv -f UTF-8 -t GBK",
                             "iconv -f GBK -t UTF-8", "UTF-8", "unix2dos", "CR LF", "xdg-utils", "xdg-mime"})
        EXPECT_NE(text.find(word), std::string::npos) << word;
    static const std::regex clearTextPassword(R"(defaultPassword\s*=|Password\s*=\s*[0-9])");
    EXPECT_FALSE(std::regex_search(text, clearTextPassword));
}

// The messages the manual quotes read as the programs show them (asterisks included).
TEST(ShippedManual, QuotesTheProgramsMessagesAsTheyAre) {
    namespace mx = molva::mordavex;
    const std::string text = withoutBlanks(wholeText());
    const std::string_view messages[] = {
        mx::RunDataError::runMessage(),
        mx::deformation::kDataErrorMessage,
        mx::stress::kDataErrorMessage,
        mx::distribution::kNoResultsMessage,
        mx::section::kImportFailed,
        molva::screen_lock::kNoGrabMessage,
        molva::screen_lock::kGrabRefusedMessage,
    };
    for (std::string_view m : messages) EXPECT_NE(text.find(withoutBlanks(m)), std::string::npos) << m;
}
