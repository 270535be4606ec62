// build/bin/readmolva.pdf as the build leaves it: a valid PDF of many pages with the CJK font
// embedded, a number on every page, and the names of the six programs and of the sample files
// the manual works its examples on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/tools/manual_pdf/pdf_tools.h"

namespace fs = std::filesystem;
using namespace manual_test;

namespace {

fs::path shippedManual() { return fs::path(MOLVA_BIN_DIR) / "readmolva.pdf"; }

std::string bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(ShippedManual, IsAValidPdfOfSeveralPagesWithItsFontEmbedded) {
    ASSERT_TRUE(fs::is_regular_file(shippedManual())) << shippedManual();
    const std::string pdf = bytes(shippedManual());
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("%%EOF", pdf.size() - 8), std::string::npos);
    EXPECT_FALSE(fs::exists(shippedManual().string() + ".tmp"));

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
