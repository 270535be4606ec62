#pragma once
// The poppler tools the manual's tests read a PDF with (scripts/setup.sh installs them), run
// with an argument list.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace manual_test {

// Fonts and the PDF writer need an application object; one serves every test of a program.
inline void ensureApplication() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
}

struct ToolRun {
    int exitCode = -1;
    std::string out;
};

inline ToolRun run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    ToolRun r;
    if (!p.waitForStarted()) {
        ADD_FAILURE() << program.toStdString() << " does not start (poppler-utils: scripts/setup.sh installs it)";
        return r;
    }
    p.waitForFinished(60000);
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput().toStdString();
    return r;
}

inline QString q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

// The text of every page, in order (pdftotext parts pages with a form feed), without blanks:
// how many blanks the extraction puts between Chinese characters and digits varies.
inline std::vector<std::string> pageTexts(const std::filesystem::path& pdf) {
    const ToolRun r = run("pdftotext", {"-enc", "UTF-8", "-layout", q(pdf), "-"});
    std::vector<std::string> pages;
    std::string page;
    for (char c : r.out) {
        if (c == '\f') {
            pages.push_back(page);
            page.clear();
        } else if (c != ' ') {
            page += c;
        }
    }
    if (!page.empty()) pages.push_back(page);
    return pages;
}

inline int pageCount(const std::filesystem::path& pdf) {
    const ToolRun r = run("pdfinfo", {q(pdf)});
    const auto at = r.out.find("Pages:");
    return at == std::string::npos ? 0 : std::stoi(r.out.substr(at + 6));
}

// "第 k 页  共 n 页" at the foot of every page k but the cover, which has none.
inline void expectPageNumbers(const std::vector<std::string>& pages) {
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages[0].find("页共"), std::string::npos) << "the cover has a page number";
    for (std::size_t k = 1; k < pages.size(); ++k)
        EXPECT_NE(pages[k].find("第" + std::to_string(k + 1) + "页共" + std::to_string(pages.size()) + "页"),
                  std::string::npos)
            << "page " << k + 1;
}

// "第 k 页  共 n 页", however the extraction spaces it.
inline bool isPageNumber(const std::string& line) {
    std::string s;
    for (char c : line)
        if (c != ' ') s += c;
    static const std::regex number("第[0-9]+页共[0-9]+页");
    return std::regex_match(s, number);
}

// The text lines of every page in the order the PDF paints them (pdftotext -raw), blanks at
// both ends of a line removed, empty lines and the page number line left out.
inline std::vector<std::vector<std::string>> pageLines(const std::filesystem::path& pdf) {
    const ToolRun r = run("pdftotext", {"-enc", "UTF-8", "-raw", q(pdf), "-"});
    std::vector<std::vector<std::string>> pages(1);
    std::string line;
    auto endLine = [&] {
        const auto first = line.find_first_not_of(' ');
        const auto last = line.find_last_not_of(' ');
        if (first != std::string::npos) {
            const std::string text = line.substr(first, last - first + 1);
            if (!isPageNumber(text)) pages.back().push_back(text);
        }
        line.clear();
    };
    for (char c : r.out) {
        if (c == '\n') {
            endLine();
        } else if (c == '\f') {
            endLine();
            pages.emplace_back();
        } else {
            line += c;
        }
    }
    endLine();
    if (pages.back().empty()) pages.pop_back();
    return pages;
}

// Lines that stand both among the last lines of a page and among the first of the next: a line
// the text layer holds twice, once on each side of a page break.
inline std::vector<std::string> linesDoubledAtPageBreaks(const std::vector<std::vector<std::string>>& pages) {
    constexpr std::size_t kNear = 4;
    std::vector<std::string> doubled;
    for (std::size_t k = 0; k + 1 < pages.size(); ++k) {
        const auto& before = pages[k];
        const auto& after = pages[k + 1];
        for (std::size_t i = before.size() > kNear ? before.size() - kNear : 0; i < before.size(); ++i)
            for (std::size_t j = 0; j < after.size() && j < kNear; ++j)
                if (before[i] == after[j])
                    doubled.push_back("pages " + std::to_string(k + 1) + "/" + std::to_string(k + 2) + ": " + before[i]);
    }
    return doubled;
}

// A line of text as poppler finds it on a page, with its box in points (y downwards).
struct LineBox {
    std::string text;  // its words, joined without blanks
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// Text of an XML document as it reads.
inline std::string unescaped(std::string text) {
    static const std::pair<const char*, const char*> entities[] = {
        {"&quot;", "\""}, {"&apos;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
    for (const auto& [entity, c] : entities)
        for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::string_view(entity).size(), c);
    return text;
}

// The lines of every page (pdftotext -bbox-layout), in reading order.
inline std::vector<std::vector<LineBox>> pageLineBoxes(const std::filesystem::path& pdf) {
    const ToolRun r = run("pdftotext", {"-enc", "UTF-8", "-bbox-layout", q(pdf), "-"});
    std::vector<std::vector<LineBox>> pages;
    static const std::regex tag(
        R"re(<page\b|<(line|word) xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*))re");
    for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), tag); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        if (!m[1].matched) {
            pages.emplace_back();
        } else if (m[1] == "line" && !pages.empty()) {
            pages.back().push_back({"", std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), std::stod(m[5])});
        } else if (m[1] == "word" && !pages.empty() && !pages.back().empty()) {
            pages.back().back().text += unescaped(m[6].str());
        }
    }
    return pages;
}

// Whether pdffonts lists every font of the document as embedded.
inline bool allFontsEmbedded(const std::string& pdffontsOutput, std::string& fonts) {
    const auto header = pdffontsOutput.find("emb");
    if (header == std::string::npos) return false;
    const std::size_t column = header - pdffontsOutput.rfind('\n', header) - 1;
    std::size_t line = pdffontsOutput.find('\n', pdffontsOutput.find("----")) + 1;
    bool all = true;
    for (; line < pdffontsOutput.size(); line = pdffontsOutput.find('\n', line) + 1) {
        const std::string row = pdffontsOutput.substr(line, pdffontsOutput.find('\n', line) - line);
        if (row.empty()) break;
        fonts += row.substr(0, row.find(' ')) + " ";
        if (row.size() < column + 3 || row.compare(column, 3, "yes") != 0) all = false;
    }
    return all && !fonts.empty();
}

}  // namespace manual_test
