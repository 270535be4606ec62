// The manual renderer: Markdown chapters into an A4 PDF with its cover (no page number), a table
// of contents whose page numbers are right, pictures at a readable size, the CJK font, page
// numbers and a text layer without doubled lines; the chapters' {{key}} places filled from a
// numbers file; and the earlier document left as it was when anything fails, with the program's
// exit code the build relies on.
#include <gtest/gtest.h>

#include <QImage>

#include <sys/stat.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <random>
#include <regex>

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
    void picture(const std::string& name, int width = 400, int height = 200) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(q(folder_ / "images" / name)));
    }
    RenderResult render(const fs::path& pdf, const fs::path& numbers = {}) {
        return renderManual(manualSourceIn(q(folder_), numbers.empty() ? QString() : q(numbers)), q(pdf));
    }
    // The names in the folder besides the chapters and pictures: what a render left behind.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder_)) {
            const std::string name = e.path().filename().string();
            if (name != "images" && e.path().extension() != ".md") names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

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
    EXPECT_EQ(leftovers(), std::vector<std::string>{"out.pdf"});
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
    EXPECT_EQ(leftovers(), std::vector<std::string>{"out.pdf"});
}

TEST_F(ManualRenderer, ADocumentThatCannotBeReplacedStaysAsItWas) {
    chapter("00-cover.md", "封面\n");
    chapter("01-one.md", "# 第1章\n\n正文\n");
    const fs::path pdf = folder() / "out.pdf";
    std::ofstream(pdf, std::ios::binary) << "old";
    ASSERT_EQ(::chmod(pdf.c_str(), 0444), 0);  // marked read-only: the save rule refuses it

    const RenderResult r = render(pdf);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.errors.size(), 1);
    EXPECT_TRUE(r.errors[0].contains("out.pdf")) << r.errors[0].toStdString();
    std::ifstream in(pdf, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    EXPECT_EQ(leftovers(), std::vector<std::string>{"out.pdf"});
}

// Paragraphs, list items and table cells of several lines run over many page ends: each line
// stands once in the text layer, on the page it shows on, and no list item gains a marker.
TEST_F(ManualRenderer, NoLineStandsTwiceAtAPageBreak) {
    std::string text = "# 第1章 长文\n\n";
    auto sentence = [](int i) {
        std::string s;
        for (int k = 0; k < 9; ++k) s += "第" + std::to_string(i) + "段第" + std::to_string(k) + "句桥梁计算说明文字，";
        return s + "第" + std::to_string(i) + "段完。";
    };
    for (int i = 0; i < 60; ++i) {
        if (i % 3 == 0) text += sentence(i) + "\n\n";
        if (i % 3 == 1) text += std::to_string(i) + ". " + sentence(i) + "\n";
        if (i % 3 == 2) text += "\n| 项 | 说明 |\n|---|---|\n| " + std::to_string(i) + " | " + sentence(i) + " |\n\n";
    }
    chapter("00-cover.md", "封面\n");
    chapter("01-long.md", text);
    const fs::path pdf = folder() / "out.pdf";
    const RenderResult r = render(pdf);
    ASSERT_TRUE(r.ok) << r.errors.join("; ").toStdString();
    ASSERT_GE(r.pages, 8);

    const std::vector<std::vector<std::string>> pages = pageLines(pdf);
    const std::vector<std::string> doubled = linesDoubledAtPageBreaks(pages);
    EXPECT_TRUE(doubled.empty()) << doubled.front();
    // Every sentence once, whole; list items keep their numbers only.
    std::string all;
    for (const auto& page : pages)
        for (const std::string& line : page) all += line;
    std::string joined;
    for (char c : all)
        if (c != ' ') joined += c;
    for (int i = 0; i < 60; ++i) {
        std::string s;
        for (char c : sentence(i))
            if (c != ' ') s += c;
        const auto at = joined.find(s);
        EXPECT_NE(at, std::string::npos) << "paragraph " << i;
        EXPECT_EQ(joined.find(s, at + 1), std::string::npos) << "paragraph " << i << " twice";
    }
    expectPageNumbers(pageTexts(pdf));
}

// A window picture prints at its screen size (96 to the inch) where the text is wide enough,
// shrunk to the text width otherwise, and refuses to print its window text under 7 pt.
TEST_F(ManualRenderer, PicturesPrintTheirWindowTextAtSevenPointsOrMore) {
    struct Case {
        int width;
        int ppi;  // as printed; 0: refused
    };
    // The text area is 170 mm (642 pixels at 96 to the inch) wide.
    const Case cases[] = {{400, 96}, {642, 96}, {800, 120}, {820, 123}, {830, 0}, {1600, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        chapter("00-cover.md", "封面\n");
        chapter("01-one.md", "# 第1章\n\n![窗口](images/w.png)\n\n*图 1-1 窗口*\n");
        picture("w.png", c.width, 300);
        const fs::path pdf = folder() / ("w" + std::to_string(c.width) + ".pdf");
        const RenderResult r = render(pdf);
        if (c.ppi == 0) {
            EXPECT_FALSE(r.ok);
            ASSERT_EQ(r.errors.size(), 1);
            EXPECT_TRUE(r.errors[0].contains("w.png") && r.errors[0].contains("under 7 pt")) << r.errors[0].toStdString();
            EXPECT_FALSE(fs::exists(pdf));
            continue;
        }
        ASSERT_TRUE(r.ok) << r.errors.join("; ").toStdString();
        EXPECT_EQ(r.smallestPicture, "w.png");
        EXPECT_NEAR(r.smallestWindowText, 12 * 0.75 * 96.0 / c.ppi, 0.1);
        const ToolRun listed = run("pdfimages", {"-list", q(pdf)});
        static const std::regex row(R"(\n\s*\d+\s+\d+\s+image\s+(\d+)\s+(\d+)\s+.*?\s(\d+)\s+(\d+)\s+\S+\s+\S+\s*\n)");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(listed.out, m, row)) << listed.out;
        EXPECT_EQ(std::stoi(m[1]), c.width);
        EXPECT_NEAR(std::stoi(m[3]), c.ppi, 1) << listed.out;
    }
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

    // A value the chapters name and the numbers file lacks fails the build.
    chapter("01-one.md", "# 第1章\n\n结果 {{a.b}} m\n");
    std::ofstream(folder() / "numbers.txt", std::ios::binary) << "c.d\t1.5\n";
    EXPECT_EQ(run(MANUAL_PDF_PROGRAM, {q(folder()), q(pdf), q(folder() / "numbers.txt")}).exitCode, 1);
    std::ofstream(folder() / "numbers.txt", std::ios::binary) << "a.b\t1.5\n";
    EXPECT_EQ(run(MANUAL_PDF_PROGRAM, {q(folder()), q(pdf), q(folder() / "numbers.txt")}).exitCode, 0);
    std::string text;
    for (const std::string& page : pageTexts(pdf)) text += page;
    EXPECT_NE(text.find("结果1.5m"), std::string::npos);
}

TEST(FillNumbers, PutsEachValueInItsPlace) {
    const molva::tools::ManualNumbers numbers = {
        {"n", "26.004"}, {"neg", "-3500.000"}, {"star", "*.doc_1"}, {"line", " 9             .001002009"},
        {"wide", "本阶段单元两端"}};
    struct Case {
        const char* markdown;
        const char* filled;
    };
    const Case cases[] = {
        {"位移 {{n}} cm，弯矩 {{ neg }} kN.m", "位移 26.004 cm，弯矩 -3500.000 kN.m"},
        {"| 1 | {{n}} |", "| 1 | 26.004 |"},
        // Markdown shows a value as it is.
        {"文件 {{star}}", "文件 \\*.doc\\_1"},
        // In a code block the comment after a value keeps its column, and a value too long
        // for it pushes it one blank on.
        {"```\n{{n}}        # 注\n```", "```\n26.004       # 注\n```"},
        {"```\n{{line}}  # 单元\n```", "```\n 9             .001002009 # 单元\n```"},
        {"```\n{{wide}}          # 标题\n```", "```\n本阶段单元两端    # 标题\n```"},
        {"```\n{{n}}\n```", "```\n26.004\n```"},
        {"```\n# 共 {{n}} 行\n```", "```\n# 共 26.004 行\n```"},
        {"无值的 {{ 与 }}", "无值的 {{ 与 }}"},
    };
    for (const Case& c : cases) {
        QStringList errors;
        const QString filled = molva::tools::fillNumbers(QString::fromUtf8(c.markdown), numbers, "c.md", errors);
        EXPECT_EQ(filled.toStdString(), c.filled) << c.markdown;
        EXPECT_EQ(errors.size(), std::string(c.markdown).find("{{ 与") == std::string::npos ? 0 : 1) << c.markdown;
    }
    QStringList errors;
    molva::tools::fillNumbers("# 章\n\n甲 {{n}}\n乙 {{missing}} 与 {{n}}\n", numbers, "02-x.md", errors);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].toStdString(), "02-x.md:4: no value for {{missing}}");
}
