// The manual renderer: Markdown chapters into an A4 PDF with its cover (no page number), a table
// of contents whose page numbers are right, pictures at a readable size, the CJK font, page
// numbers and a text layer without doubled lines; the chapters' {{key}} places filled from a
// numbers file; and the earlier document left as it was when anything fails, with the program's
// exit code the build relies on.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <map>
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
        return renderManual(manualSourceIn(q(folder_), numbers.empty() ? QStringList() : QStringList{q(numbers)}), q(pdf));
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
// GCC 12 takes a std::string built or inserted into here, inlined, for an overlapping copy (a
// known false positive of -Wrestrict at -O3): silenced for this function alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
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
        EXPECT_EQ(listed.out.find("jpeg"), std::string::npos) << "stored losslessly: " << listed.out;
    }
}
#pragma GCC diagnostic pop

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

    // Values may come from several files (the build adds the version in one of its own).
    chapter("00-cover.md", "封面\n\n版本 {{version}}\n");
    std::ofstream(folder() / "version.txt", std::ios::binary) << "version\t2.7\n";
    EXPECT_EQ(run(MANUAL_PDF_PROGRAM, {q(folder()), q(pdf), q(folder() / "numbers.txt")}).exitCode, 1);
    EXPECT_EQ(run(MANUAL_PDF_PROGRAM, {q(folder()), q(pdf), q(folder() / "numbers.txt"), q(folder() / "version.txt")})
                  .exitCode,
              0);
    EXPECT_NE(pageTexts(pdf).front().find("版本2.7"), std::string::npos);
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

namespace {

// A character of its own for each numbered paragraph or table cell, so that every line of the
// PDF tells whose it is.
std::string own(int k) {
    const QString c(QChar(0x4E00 + 0x300 + k));
    return c.toStdString();
}
std::string repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The page (0-based) of every line that holds `mark`, in order.
std::vector<int> pagesOfLinesOf(const std::vector<std::vector<LineBox>>& pages, const std::string& mark) {
    std::vector<int> out;
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (const LineBox& line : pages[p])
            if (line.text.find(mark) != std::string::npos) out.push_back(static_cast<int>(p));
    return out;
}

int pageOfText(const std::vector<std::vector<LineBox>>& pages, const std::string& text) {
    const std::vector<int> on = pagesOfLinesOf(pages, text);
    return on.empty() ? -1 : on.front();
}

}  // namespace

// Headings with paragraphs of one to six lines, tables with rows of several lines and pictures
// with captions, over many pages: wherever the page ends fall, a heading stands on the page of
// the text it heads, a caption on the page of its picture, a table row on one page (with the
// table's header repeated above it), and a paragraph that runs on leaves at least two of its
// lines on either page.
// GCC 12 takes a std::string built or inserted into here, inlined, for an overlapping copy (a
// known false positive of -Wrestrict at -O3): silenced for this function alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
TEST_F(ManualRenderer, KeepsTogetherWhatBelongsTogether) {
    std::string text = "# 第1章 排版\n\n";
    int paragraphs = 0, rows = 0, pictures = 0;
    for (int i = 0; i < 90; ++i) {
        text += "### 小节" + std::to_string(i) + "\n\n";
        const int k = paragraphs++;
        text += repeated(own(k), 44 * (1 + i % 6) - 10) + "\n\n";
        if (i % 7 == 3) {
            text += "表格如下：\n\n| 列 | 内容 |\n|---|---|\n";
            for (int r = 0; r < 6; ++r) {
                const int cell = 200 + rows++;
                text += "| " + std::to_string(r) + " | " + repeated(own(cell), 36 * (1 + r % 3)) + " |\n";
            }
            text += "\n";
        }
        if (i % 9 == 5) {
            text += "![图](images/p" + std::to_string(pictures) + ".png)\n\n*图 1-" + std::to_string(pictures) + " 说明*\n\n";
            picture("p" + std::to_string(pictures) + ".png", 500, 260);
            ++pictures;
        }
    }
    chapter("00-cover.md", "封面\n");
    chapter("01-one.md", text);
    const fs::path pdf = folder() / "out.pdf";
    const RenderResult r = render(pdf);
    ASSERT_TRUE(r.ok) << r.errors.join("; ").toStdString();
    const std::vector<std::vector<LineBox>> pages = pageLineBoxes(pdf);

    int runOn = 0;
    for (int k = 0; k < paragraphs; ++k) {
        const std::vector<int> on = pagesOfLinesOf(pages, own(k));
        ASSERT_FALSE(on.empty()) << "paragraph " << k;
        if (on.front() == on.back()) continue;
        ++runOn;
        const auto first = std::count(on.begin(), on.end(), on.front());
        EXPECT_GE(first, 2) << "paragraph " << k << " leaves one line at a page's foot";
        EXPECT_GE(static_cast<long>(on.size()) - first, 2) << "paragraph " << k << " sends one line on";
    }
    EXPECT_GT(runOn, 2) << "the chapter does not test paragraphs that run on";
    for (int i = 0; i < 90; ++i) {
        const int heading = pageOfText(pages, "小节" + std::to_string(i));
        EXPECT_EQ(heading, pagesOfLinesOf(pages, own(i)).front()) << "heading " << i;
    }
    int continued = 0;
    for (int cell = 200; cell < 200 + rows; ++cell) {
        const std::vector<int> on = pagesOfLinesOf(pages, own(cell));
        ASSERT_FALSE(on.empty());
        EXPECT_EQ(on.front(), on.back()) << "row " << cell - 200 << " is cut";
        // The header stands above the row on its page.
        bool header = false;
        for (const LineBox& line : pages[static_cast<std::size_t>(on.front())]) {
            if (line.text.find(own(cell)) != std::string::npos) break;
            header = header || line.text == "列内容";
        }
        EXPECT_TRUE(header) << "row " << cell - 200 << " has no header above it";
        if (cell > 200 && (cell - 200) % 6 != 0 && on.front() != pagesOfLinesOf(pages, own(cell - 1)).front())
            ++continued;
    }
    EXPECT_GT(continued, 0) << "no table runs on to a second page";
    const ToolRun images = run("pdfimages", {"-list", q(pdf)});
    static const std::regex row(R"(\n\s*(\d+)\s+(\d+)\s+image\s)");
    int image = 0;
    for (auto it = std::sregex_iterator(images.out.begin(), images.out.end(), row); it != std::sregex_iterator(); ++it) {
        const int page = std::stoi((*it)[1]) - 1;
        EXPECT_EQ(pageOfText(pages, "图1-" + std::to_string(image) + "说明"), page) << "picture " << image;
        ++image;
    }
    EXPECT_EQ(image, pictures);
}
#pragma GCC diagnostic pop

// Code is copied and typed as it stands: a line wider than the text shrinks its block until it
// fits, never past the page's edge; one that would have to shrink under the smallest size fails
// the rendering and names the line.
TEST_F(ManualRenderer, CodeLinesStayWithinThePage) {
    const std::string command =
        "gsettings set org.gnome.gedit.preferences.encodings candidate-encodings \"['UTF-8', 'GBK', 'CURRENT', "
        "'ISO-8859-15']\"";
    chapter("00-cover.md", "封面\n");
    chapter("01-one.md", "# 第1章\n\n```\n短行\n" + command + "\n```\n\n正文。\n");
    const fs::path pdf = folder() / "out.pdf";
    const RenderResult r = render(pdf);
    ASSERT_TRUE(r.ok) << r.errors.join("; ").toStdString();
    const double rightEdge = 595 - 20 / 25.4 * 72;  // the text's right edge, in points
    bool found = false;
    for (const auto& page : pageLineBoxes(pdf))
        for (const LineBox& line : page) {
            EXPECT_LE(line.xMax, rightEdge + 0.5) << line.text;
            found = found || line.text.find("candidate-encodings\"['UTF-8','GBK','CURRENT','ISO-8859-15']\"") != std::string::npos;
        }
    EXPECT_TRUE(found) << "the command stands on one line";

    chapter("01-one.md", "# 第1章\n\n```\n" + repeated("abcdefghij", 30) + "\n```\n");
    const RenderResult tooWide = render(folder() / "wide.pdf");
    EXPECT_FALSE(tooWide.ok);
    ASSERT_EQ(tooWide.errors.size(), 1);
    EXPECT_TRUE(tooWide.errors[0].contains("abcdefghijabcdefghij")) << tooWide.errors[0].toStdString();
    EXPECT_FALSE(fs::exists(folder() / "wide.pdf"));
}

// The PDF opens with its outline: chapters with their sections below, each leading to the page
// its heading stands on, and every line of the contents a link to the same place. qpdf reads
// the document (cross-references included) without a fault.
TEST_F(ManualRenderer, OutlineAndContentsLeadToTheHeadings) {
    chapter("00-cover.md", "封面\n");
    chapter("01-one.md", longChapter("第1章 甲", 80) + "## 1.1 小节\n\n正文。\n\n## 1.2 另一节\n\n正文。\n");
    chapter("02-two.md", "# 第2章 乙\n\n正文。\n\n## 2.1 末节\n\n正文。\n");
    const fs::path pdf = folder() / "out.pdf";
    ASSERT_TRUE(render(pdf).ok);
    EXPECT_EQ(run("qpdf", {"--check", q(pdf)}).exitCode, 0);

    const std::vector<std::vector<LineBox>> lines = pageLineBoxes(pdf);
    auto pageOf = [&](const std::string& heading) {  // 1-based, the contents page left out
        for (std::size_t p = 2; p < lines.size(); ++p)
            for (const LineBox& line : lines[p])
                if (line.text == heading) return static_cast<int>(p) + 1;
        return 0;
    };
    const ToolRun json = run("qpdf", {"--json", q(pdf)});
    const QJsonObject doc = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
    const QJsonArray outlines = doc["outlines"].toArray();
    ASSERT_EQ(outlines.size(), 2);
    struct Expected {
        const char* title;
        std::vector<const char*> sections;
    };
    const Expected expected[] = {{"第1章 甲", {"1.1 小节", "1.2 另一节"}}, {"第2章 乙", {"2.1 末节"}}};
    std::map<int, int> headingPageByEntry;  // contents line → page
    int entry = 0;
    for (int i = 0; i < 2; ++i) {
        const QJsonObject chapter = outlines[i].toObject();
        EXPECT_EQ(chapter["title"].toString().toStdString(), expected[i].title);
        QString noBlanks = chapter["title"].toString();
        noBlanks.remove(QLatin1Char(' '));
        EXPECT_EQ(chapter["destpageposfrom1"].toInt(), pageOf(noBlanks.toStdString()));
        headingPageByEntry[entry++] = chapter["destpageposfrom1"].toInt();
        const QJsonArray kids = chapter["kids"].toArray();
        ASSERT_EQ(kids.size(), static_cast<qsizetype>(expected[i].sections.size()));
        for (qsizetype k = 0; k < kids.size(); ++k) {
            const QJsonObject section = kids[k].toObject();
            EXPECT_EQ(section["title"].toString().toStdString(), expected[i].sections[static_cast<std::size_t>(k)]);
            QString title = section["title"].toString();
            title.remove(QLatin1Char(' '));
            EXPECT_EQ(section["destpageposfrom1"].toInt(), pageOf(title.toStdString()));
            headingPageByEntry[entry++] = section["destpageposfrom1"].toInt();
        }
    }
    EXPECT_GT(headingPageByEntry[1], headingPageByEntry[0]) << "the sections follow a long chapter start";

    // The links on the contents page, top to bottom, lead where the entries do.
    std::map<QString, int> pageNumber;
    for (const QJsonValue page : doc["pages"].toArray())
        pageNumber[page.toObject()["object"].toString()] = page.toObject()["pageposfrom1"].toInt();
    const QJsonObject objects = doc["qpdf"].toArray()[1].toObject();
    auto value = [&](const QString& ref) { return objects["obj:" + ref].toObject()["value"]; };
    const QJsonValue contentsPage = value(doc["pages"].toArray()[1].toObject()["object"].toString());
    QJsonValue annots = contentsPage.toObject()["/Annots"];
    if (annots.isString()) annots = value(annots.toString());
    std::vector<std::pair<double, int>> links;  // top of the link, page it leads to
    for (const QJsonValue ref : annots.toArray()) {
        const QJsonObject link = value(ref.toString()).toObject();
        EXPECT_EQ(link["/Subtype"].toString(), "/Link");
        links.push_back({-link["/Rect"].toArray()[3].toDouble(), pageNumber[link["/Dest"].toArray()[0].toString()]});
    }
    std::sort(links.begin(), links.end());
    ASSERT_EQ(links.size(), headingPageByEntry.size());
    for (std::size_t i = 0; i < links.size(); ++i) EXPECT_EQ(links[i].second, headingPageByEntry[static_cast<int>(i)]) << i;
}

// Whatever stands before a long table, no row of it is cut by a page end, and every page it
// continues on starts with its header.
TEST_F(ManualRenderer, TableRowsStayWholeUnderTheirHeader) {
    for (int filler = 0; filler < 12; ++filler) {
        SCOPED_TRACE(filler);
        std::string text = "# 第1章 表\n\n";
        for (int i = 0; i < filler; ++i) text += repeated(own(100 + i), 40) + "\n\n";
        text += "| 号 | 内容 |\n|---|---|\n";
        for (int row = 0; row < 30; ++row) text += "| " + std::to_string(row) + " | " + repeated(own(row), 120) + " |\n";
        chapter("00-cover.md", "封面\n");
        chapter("01-one.md", text);
        const fs::path pdf = folder() / ("t" + std::to_string(filler) + ".pdf");
        ASSERT_TRUE(render(pdf).ok);
        const std::vector<std::vector<LineBox>> pages = pageLineBoxes(pdf);
        int previous = -1;
        for (int row = 0; row < 30; ++row) {
            const std::vector<int> on = pagesOfLinesOf(pages, own(row));
            ASSERT_EQ(on.size(), 3u) << "row " << row;
            EXPECT_EQ(on.front(), on.back()) << "row " << row << " is cut";
            if (on.front() != previous) {  // the first row on its page: the header stands above it
                const std::vector<LineBox>& page = pages[static_cast<std::size_t>(on.front())];
                const auto header = std::find_if(page.begin(), page.end(), [](const LineBox& l) { return l.text == "号内容"; });
                ASSERT_NE(header, page.end()) << "row " << row;
                EXPECT_LT(header->yMax, std::find_if(page.begin(), page.end(), [&](const LineBox& l) {
                                            return l.text.find(own(row)) != std::string::npos;
                                        })->yMin);
            }
            previous = on.front();
        }
    }
}
