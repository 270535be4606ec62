#pragma once
// The poppler tools the manual's tests read a PDF with (scripts/setup.sh installs them), run
// with an argument list.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>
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

// "第 k 页  共 n 页" at the foot of every page k.
inline void expectPageNumbers(const std::vector<std::string>& pages) {
    for (std::size_t k = 0; k < pages.size(); ++k)
        EXPECT_NE(pages[k].find("第" + std::to_string(k + 1) + "页共" + std::to_string(pages.size()) + "页"),
                  std::string::npos)
            << "page " << k + 1;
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
