// The manual renderer: Markdown chapters into an A4 PDF with its cover, a table of contents
// whose page numbers are right, pictures, the CJK font and page numbers; and no document at all
// when a picture is missing or the file cannot be written, with the program's exit code the
// build relies on.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>
#include <random>

#include "tests/tools/manual_pdf/pdf_tools.h"
#include "tools/manual_pdf/manual_renderer.h"

namespace fs = std::filesystem;
using namespace manual_test;
using molva::tools::manualSourceIn;
using molva::tools::renderManual;
using molva::tools::RenderResult;

namespace {

class ManualRenderer : public ::testing::Test {
protected:
    ManualRenderer() {
        ensureApplication();
        std::random_device rd;
        folder_ = fs::current_path() / ("manual_" + std::to_string(rd()));
        fs::create_directories(folder_ / "images");
    }
    ~ManualRenderer() override {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    void chapter(const std::string& name, const std::string& text) {
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }
    void picture(const std::string& name) {
        QImage image(400, 200, QImage::Format_RGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(q(folder_ / "images" / name)));
    }
    RenderResult render(const fs::path& pdf) { return renderManual(manualSourceIn(q(folder_)), q(pdf)); }

    const fs::path& folder() const { return folder_; }

private:
    fs::path folder_;
};

// A chapter long enough to run over several pages.
std::string longChapter(const std::string& heading, int paragraphs) {
    std::string text = "# " + heading + "\n\n";
    for (int i = 0; i < paragraphs; ++i) text += "段落 " + std::to_string(i) + " 桥梁计算说明文字。\n\n";
    return text;
}

}  // namespace

TEST_F(ManualRenderer, ContentsNameThePagesTheChaptersStartOn) {
    chapter("00-cover.md", "封面标题\n\n副标题\n");
    chapter("01-one.md", longChapter("第1章 甲", 150) + "## 1.1 小节\n\n正文。\n\n![图](images/p.png)\n\n*图 1-1 说明*\n");
    chapter("02-two.md", "# 第2章 乙\n\n| 列 | 含义 |\n|---|---|\n| 1 | 一 |\n\n```\n项目名称\n示例\n```\n");
    picture("p.png");
    const fs::path pdf = folder() / "out.pdf";

    const RenderResult r = render(pdf);
    ASSERT_TRUE(r.ok) << r.errors.join("; ").toStdString();
    EXPECT_FALSE(fs::exists(folder() / "out.pdf.tmp"));
    const std::vector<std::string> pages = pageTexts(pdf);
    ASSERT_EQ(static_cast<int>(pages.size()), r.pages);
    ASSERT_EQ(pageCount(pdf), r.pages);
    ASSERT_GE(r.pages, 5);  // cover, contents, chapter 1 over two pages at least, chapter 2
    expectPageNumbers(pages);

    EXPECT_NE(pages[0].find("封面标题"), std::string::npos);
    EXPECT_NE(pages[1].find("目录"), std::string::npos);
    // Each contents line ends with the page its heading stands on.
    auto pageOf = [&](const std::string& heading) {
        for (std::size_t k = 2; k < pages.size(); ++k)
            if (pages[k].find(heading) != std::string::npos) return static_cast<int>(k) + 1;
        return 0;
    };
    for (const std::string heading : {"第1章甲", "1.1小节", "第2章乙"}) {
        const auto at = pages[1].find(heading);
        ASSERT_NE(at, std::string::npos) << heading;
        const std::string rest = pages[1].substr(at + heading.size(), pages[1].find('\n', at) - at - heading.size());
        EXPECT_EQ(rest, std::to_string(pageOf(heading))) << heading;
    }
    EXPECT_EQ(pageOf("第1章甲"), 3);
    EXPECT_GT(pageOf("第2章乙"), pageOf("1.1小节"));  // a chapter starts on a page of its own
    EXPECT_NE(pages[static_cast<std::size_t>(pageOf("第2章乙")) - 1].find("项目名称"), std::string::npos);

    // The CJK faces go into the document.
    std::string fonts;
    const ToolRun listed = run("pdffonts", {q(pdf)});
    EXPECT_TRUE(allFontsEmbedded(listed.out, fonts)) << listed.out;
    EXPECT_NE(fonts.find("WenQuanYiMicroHei "), std::string::npos) << fonts;
}

TEST_F(ManualRenderer, MissingPictureWritesNoDocument) {
    chapter("00-cover.md", "封面\n");
    chapter("01-one.md", "# 第1章\n\n![图](images/none.png)\n\n![图](images/p.png)\n");
    picture("p.png");
    const fs::path pdf = folder() / "out.pdf";
    std::ofstream(pdf, std::ios::binary) << "old";

    const RenderResult r = render(pdf);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.errors.size(), 1);
    EXPECT_TRUE(r.errors[0].contains("none.png")) << r.errors[0].toStdString();
    std::ifstream in(pdf, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    EXPECT_FALSE(fs::exists(folder() / "out.pdf.tmp"));
}

TEST_F(ManualRenderer, UnwritablePlaceFailsAndAFolderWithoutChaptersToo) {
    chapter("00-cover.md", "封面\n");
    chapter("01-one.md", "# 第1章\n\n正文\n");
    EXPECT_FALSE(render(folder() / "no such folder" / "out.pdf").ok);
    fs::remove(folder() / "00-cover.md");
    fs::remove(folder() / "01-one.md");
    const RenderResult empty = render(folder() / "out.pdf");
    EXPECT_FALSE(empty.ok);
    EXPECT_FALSE(fs::exists(folder() / "out.pdf"));
}

TEST_F(ManualRenderer, ProgramExitsNonZeroWhenItCannotRender) {
    chapter("00-cover.md", "封面\n");
    chapter("01-one.md", "# 第1章\n\n![图](images/none.png)\n");
    const fs::path pdf = folder() / "out.pdf";
    EXPECT_EQ(run(MANUAL_PDF_PROGRAM, {q(folder()), q(pdf)}).exitCode, 1);
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_EQ(run(MANUAL_PDF_PROGRAM, {q(folder())}).exitCode, 2);

    chapter("01-one.md", "# 第1章\n\n正文\n");
    EXPECT_EQ(run(MANUAL_PDF_PROGRAM, {q(folder()), q(pdf)}).exitCode, 0);
    EXPECT_TRUE(fs::exists(pdf));
}
