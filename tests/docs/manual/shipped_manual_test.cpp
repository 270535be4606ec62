// build/bin/readmolva.pdf as the build leaves it: a valid PDF of many pages with the CJK font
// embedded, a number on every page but the cover, a text layer without doubled lines or leaked
// markup, the names of the six programs and of the sample files the manual works its examples
// on, the chapters this platform needs (the lock, encodings) and the programs' messages as the
// programs word them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <regex>
#include <sstream>
#include <string_view>

#include "borlund/main_window/borlund_window.h"
#include "borlund/pile_calculation/pile_data_file.h"
#include "borlund/windows/yunsuan1.h"
#include "common/document_opener/document_opener.h"
#include "mordavex/analysis_run/core/staged_run.h"
#include "mordavex/analysis_run/window/jisuanvb.h"
#include "mordavex/deformation_plot/drawmove.h"
#include "mordavex/distribution_diagrams/window_parts.h"
#include "mordavex/main_window_and_wizard/main_window.h"
#include "mordavex/run_text/run_data_error.h"
#include "mordavex/section_calculator/section12.h"
#include "mordavex/stress_plot/drawstress.h"
#include "platform/text/cp936.h"
#include "platform/text/errors.h"
#include "platform/text/result_folder_lock.h"
#include "platform/text/save_file.h"
#include "tests/support/gtest_support.h"
#include "platform/ui/programs.h"
#include "platform/ui/saving.h"
#include "quenit/tendon_table/quenit_window.h"
#include "screen_tools/lock/lock_settings.h"
#include "screen_tools/lock/set_default_password.h"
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

// What stands for a part of a message that varies (a path): the manual writes "……" there.
constexpr std::string_view kHeld = "……";

// The message with every occurrence of `varying` written as the manual writes it.
std::string held(std::string message, const std::string& varying) {
    for (std::size_t at = message.find(varying); at != std::string::npos; at = message.find(varying, at + kHeld.size()))
        message.replace(at, varying.size(), kHeld);
    return message;
}

// A place in a file named as the text kit names it, written as the manual writes it.
std::string withPlaceHeld(const std::string& message) {
    static const std::regex place("第[0-9]+行第[0-9]+列");
    return std::regex_replace(message, place, "第L行第C列");
}

// Every line of the message (the programs part them with CR and LF in several orders) stands in
// the manual as the program words it.
void expectQuoted(const std::string& manual, std::string_view message) {
    std::size_t start = 0;
    while (start < message.size()) {
        const std::size_t end = std::min(message.find_first_of("\r\n", start), message.size());
        const std::string line = withoutBlanks(message.substr(start, end - start));
        if (!line.empty()) {
            EXPECT_NE(manual.find(line), std::string::npos) << message.substr(start, end - start);
        }
        start = end + 1;
    }
}

// A folder of the test's own, removed with it.
class ScratchFolder {
public:
    ScratchFolder() : path_(fs::temp_directory_path() / ("manual_quotes_" + std::to_string(std::random_device{}()))) {
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void writeFile(const fs::path& path, std::string_view content) {
    std::ofstream(path, std::ios::binary) << content;
}

// A sample beside the programs with one piece of it replaced.
std::string sampleWith(const char* sample, const std::string& from, const std::string& to) {
    std::string text = bytes(fs::path(MOLVA_BIN_DIR) / sample);
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << sample << ": " << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The message boxes the action shows, whatever they say: the programs' words are what is read.
std::vector<std::string> messagesShownBy(molva::ui::testing::ScopedDesktop& desk, const std::function<void()>& action) {
    const std::size_t before = desk->messages().size();
    desk->setFailureHandler([](const std::string& what) {
        if (what.rfind("unexpected message box", 0) != 0) ADD_FAILURE() << what;
    });
    action();
    desk->setFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
    std::vector<std::string> shown;
    for (std::size_t i = before; i < desk->messages().size(); ++i) shown.push_back(desk->messages()[i].request.text);
    return shown;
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

TEST(ShippedManual, TheCoverGivesTheVersionOfTheBuild) {
    const std::vector<std::string> pages = pageTexts(shippedManual());
    ASSERT_FALSE(pages.empty());
    EXPECT_NE(pages[0].find(std::string("版本") + MOLVA_VERSION), std::string::npos) << pages[0];
}

TEST(ShippedManual, NamesEveryProgramAndSampleFile) {
    std::string text;
    for (const std::string& page : pageTexts(shippedManual())) text += page;
    for (const char* name : {"mordavex", "quenit", "borlund", "fenwarik", "vantorill", "Gardemolle",
                             "功能测试trussNew.doc", "示例.txt", "简支梁.txt", "功能测试quen.doc", "功能测试pile.doc",
                             "readmolva.pdf", "TResult.doc", "Yresult.doc", "Presult.doc", "Presultd.txt"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
    // The samples the manual names are the ones beside the programs.
    for (const char* sample : {"功能测试trussNew.doc", "示例.txt", "简支梁.txt", "功能测试quen.doc", "功能测试pile.doc"})
        EXPECT_TRUE(fs::is_regular_file(fs::path(MOLVA_BIN_DIR) / sample)) << sample;
}

// The header rows of the chapters' tables as the text layer holds them: the cells, a blank
// between them.
std::vector<std::string> tableHeaders() {
    std::vector<std::string> headers;
    for (const auto& entry : fs::directory_iterator(fs::path(MOLVA_SOURCE_DIR) / "docs" / "manual")) {
        if (entry.path().extension() != ".md") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string line, previous;
        while (std::getline(in, line)) {
            if (line.rfind("|---", 0) == 0 && previous.rfind('|', 0) == 0) {
                std::string cells;
                std::stringstream row(previous.substr(1));
                for (std::string cell; std::getline(row, cell, '|');) {
                    const auto first = cell.find_first_not_of(' '), last = cell.find_last_not_of(' ');
                    if (first == std::string::npos) continue;
                    cells += (cells.empty() ? "" : " ") + cell.substr(first, last - first + 1);
                }
                headers.push_back(cells);
            }
            previous = line;
        }
    }
    return headers;
}

// Only a table's header row stands on both sides of a page end: it is repeated above the rows
// the table goes on with.
TEST(ShippedManual, NoLineStandsTwiceAtAPageBreak) {
    const std::vector<std::string> headers = tableHeaders();
    ASSERT_FALSE(headers.empty());
    std::vector<std::string> doubled;
    for (const std::string& line : linesDoubledAtPageBreaks(pageLines(shippedManual()))) {
        const std::string text = line.substr(line.find(": ") + 2);
        if (std::find(headers.begin(), headers.end(), text) == headers.end()) doubled.push_back(line);
    }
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

// Every line of the manual stands inside the page's text area, so that a command can be read,
// copied and typed whole: the gedit setting as its two lines, the lock's command with the
// program's path. Commands that fail on this platform are not given. The chapters users look
// for are there.
TEST(ShippedManual, CommandsStandWholeWithinThePage) {
    const double left = 20 / 25.4 * 72, right = 595 - 20 / 25.4 * 72;  // the text area, in points
    std::vector<std::string> lines;
    for (const auto& page : pageLineBoxes(shippedManual()))
        for (const LineBox& line : page) {
            EXPECT_GE(line.xMin, left - 0.5) << line.text;
            EXPECT_LE(line.xMax, right + 0.5) << line.text;
            lines.push_back(line.text);
        }
    const auto gsettings = std::find(lines.begin(), lines.end(),
                                     "gsettingssetorg.gnome.gedit.preferences.encodingscandidate-encodings\\");
    ASSERT_NE(gsettings, lines.end());
    ASSERT_NE(gsettings + 1, lines.end());
    EXPECT_EQ(*(gsettings + 1), "\"['UTF-8','GBK','CURRENT','ISO-8859-15','UTF-16']\"");

    const std::string text = wholeText();
    for (const char* chapter : {"第10章故障排除", "第11章提示信息一览"})
        EXPECT_NE(withoutBlanks(text).find(chapter), std::string::npos) << chapter;
    for (const char* command : {"~/molva/Gardemolle --set-default-password",
                                "/home/用户名/molva/Gardemolle --set-default-password", "unar -e GBK",
                                "bsdtar --options hdrcharset=GBK"})
        EXPECT_NE(text.find(command), std::string::npos) << command;
    EXPECT_EQ(text.find("unzip -O"), std::string::npos);
}

// Qt numbers an ordered list from 1 whatever number the chapter gives its first item, so an
// item that goes on with a list after a table or a paragraph would print as "1.": every item
// numbered n > 1 follows item n - 1 of the same list.
TEST(ShippedManual, ChaptersNumberTheirListsWithoutAGap) {
    static const std::regex item(R"(^(\d+)\. )");
    for (const auto& entry : fs::directory_iterator(fs::path(MOLVA_SOURCE_DIR) / "docs" / "manual")) {
        if (entry.path().extension() != ".md") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string line;
        int last = 0;
        for (int n = 1; std::getline(in, line); ++n) {
            std::smatch m;
            if (std::regex_search(line, m, item)) {
                const int number = std::stoi(m[1]);
                EXPECT_TRUE(number == 1 || number == last + 1)
                    << entry.path().filename().string() << ":" << n << ": item " << number << " after " << last;
                last = number;
            } else if (!line.empty() && line[0] != ' ') {
                last = 0;  // anything but an item's own lines ends the list
            }
        }
    }
}

// No note meant for the writers stays in the chapters: what the reader cannot see is either
// written out or gone.
TEST(ShippedManual, ChaptersHoldNoHiddenNote) {
    for (const auto& entry : fs::directory_iterator(fs::path(MOLVA_SOURCE_DIR) / "docs" / "manual")) {
        if (entry.path().extension() != ".md") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string line;
        for (int n = 1; std::getline(in, line); ++n)
            EXPECT_EQ(line.find("<!--"), std::string::npos) << entry.path().filename().string() << ":" << n << ": " << line;
    }
}

// The messages the manual quotes read as the programs show them (asterisks included); "……"
// stands for a path, "第L行第C列" for the place in a file.
TEST(ShippedManual, QuotesTheProgramsMessagesAsTheyAre) {
    namespace mx = molva::mordavex;
    namespace tx = molva::text;
    const std::string text = withoutBlanks(wholeText());
    const std::string folder = "/home/用户/molva";
    const std::string resultFile = folder + "/TResult.doc";
    const std::string messages[] = {
        std::string(mx::RunDataError::runMessage()),
        std::string(mx::deformation::kDataErrorMessage),
        std::string(mx::stress::kDataErrorMessage),
        std::string(mx::distribution::kNoResultsMessage),
        std::string(mx::section::kImportFailed),
        molva::screen_lock::kNoGrabMessage,
        molva::screen_lock::kGrabRefusedMessage,
        held(molva::screen_lock::noDefaultPasswordMessage(folder + "/Gardemolle"), folder + "/Gardemolle"),
        std::string(molva::ui::kCalculationUnderWayText),
        held(tx::resultFolderBusyText(folder), folder),
        held(molva::common::noTextEditorText(resultFile), resultFile),
        // A run that cannot write: its lead line, the file and the reasons.
        held(mx::run::runFailureText(mx::RunDataError(tx::fileError(tx::FileAction::Write, resultFile, ENOSPC).what(),
                                                      mx::RunDataError::Kind::Resources)),
             folder),
        tx::systemErrorReason(EFBIG),
    };
    for (const std::string& m : messages) expectQuoted(text, m);
}

// Text in neither encoding: the place it stops being readable, as the runs, quenit and the
// section import name it and as borlund names it in its pile data file.
TEST(ShippedManual, QuotesTheMessageOfTextInNeitherEncoding) {
    const std::string text = withoutBlanks(wholeText());
    const std::string unreadable = "项目名称\r\n\xff\xfe\r\n";
    try {
        molva::text::decodeTextFile(unreadable);
        ADD_FAILURE() << "read as text";
    } catch (const molva::text::EncodingError& e) {
        expectQuoted(text, withPlaceHeld(e.what()));
    }
    ScratchFolder scratch;
    writeFile(scratch.path() / "pile.txt", unreadable);
    try {
        molva::borlund::readPileDataFile(scratch.path() / "pile.txt");
        ADD_FAILURE() << "read as a pile data file";
    } catch (const molva::borlund::PileDataError& e) {
        expectQuoted(text, withPlaceHeld(e.what()));
    }
    // A character the suite cannot write, in the example the manual gives.
    try {
        molva::text::decodeTextFile("项目名称\r\n桥面铺装10kN/m²\r\n");
        ADD_FAILURE() << "read as text";
    } catch (const molva::text::EncodingError& e) {
        expectQuoted(text, withPlaceHeld(e.what()));
    }
}

// A file refused for what it is before it is read: no regular file, or larger than its kind's
// bound (the manual's example is the structure data file); every bound stands in the manual.
TEST(ShippedManual, QuotesTheRefusalOfAFileForWhatItIs) {
    namespace tx = molva::text;
    const std::string text = withoutBlanks(wholeText());
    ScratchFolder scratch;
    const fs::path huge = scratch.path() / "huge.txt";
    writeFile(huge, "");
    fs::resize_file(huge, 1'000'000'000);
    for (const fs::path& path : {scratch.path(), fs::path("/dev/zero"), huge}) {
        try {
            tx::readTextFile(path, tx::FileKind::StructureData);
            ADD_FAILURE() << path << " read";
        } catch (const tx::FileKindError& e) {
            if (path != scratch.path()) expectQuoted(text, held(e.what(), path.string()));
        }
    }
    for (tx::FileKind kind : {tx::FileKind::StructureData, tx::FileKind::TendonData, tx::FileKind::PileData,
                              tx::FileKind::TrapezoidList, tx::FileKind::DisplacementResults,
                              tx::FileKind::StressResults, tx::FileKind::StageTable, tx::FileKind::StageLoads,
                              tx::FileKind::StageCount, tx::FileKind::PilePlotData}) {
        const tx::FileKindRule& rule = tx::ruleOf(kind);
        EXPECT_NE(text.find(std::string(rule.name) + withoutBlanks(tx::sizeText(rule.maxBytes))), std::string::npos)
            << rule.name;
    }
}

// The examples of the run's data errors are what a run of the sample, so altered, says.
TEST(ShippedManual, QuotesTheRunsDataErrorsOfItsExamples) {
    namespace mx = molva::mordavex;
    const std::string text = withoutBlanks(wholeText());
    struct Case {
        const char* sample;
        std::string from, to;
    };
    const Case cases[] = {
        {"示例.txt", "2,     10.500,", "2,     10.5x0,"},
        {"功能测试trussNew.doc", "2,     -100.000", "2,     -1x0.000"},
        {"功能测试trussNew.doc", "36,      006,        027,", "36,      006,        970,"},
        {"示例.txt", "1,       210.000,", "1,       1E+300,"},
    };
    for (const Case& c : cases) {
        ScratchFolder scratch;
        const fs::path data = scratch.path() / "model.txt";
        writeFile(data, sampleWith(c.sample, c.from, c.to));
        try {
            mx::run::RunStagedAnalysis({data, scratch.path()});
            ADD_FAILURE() << c.sample << " with " << c.to << " runs";
        } catch (const mx::RunDataError& e) {
            EXPECT_EQ(e.kind(), mx::RunDataError::Kind::Data) << e.what();
            expectQuoted(text, e.where());
        }
    }
}

// The lock's refusal when the stored default cannot be read gives its reason on a second line;
// Gardemolle --set-default-password answers in the terminal.
TEST(ShippedManual, QuotesTheLocksSettingMessages) {
    namespace lock = molva::screen_lock;
    const std::string text = withoutBlanks(wholeText());
    ScratchFolder scratch;
    const fs::path damaged = scratch.path() / "damaged.ini";
    writeFile(damaged, "[unlock]\ndefaultPasswordHash=7095\n");
    const fs::path folderInItsPlace = scratch.path() / "folder.ini";
    fs::create_directory(folderInItsPlace);
    for (const fs::path& settings : {damaged, folderInItsPlace}) {
        const lock::DefaultPassword loaded = lock::loadDefaultPassword(settings);
        EXPECT_TRUE(loaded.hash.empty()) << settings;
        expectQuoted(text, held(loaded.problem, settings.string()));
    }

    // What the command writes for the answers given, its prompts taken off in turn.
    const fs::path settings = scratch.path() / "Gardemolle.ini";
    auto answer = [&](const std::string& typed) {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        EXPECT_EQ(::write(fds[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
        ::close(fds[1]);
        std::ostringstream out;
        lock::setDefaultPassword(fds[0], out, settings);
        ::close(fds[0]);
        return out.str();
    };
    const std::string nothing = answer("");
    const std::string firstPrompt = nothing.substr(0, nothing.find('\n'));
    const std::string once = answer("a\n");
    const std::string secondPrompt = once.substr(firstPrompt.size(), once.find('\n') - firstPrompt.size());
    const std::string prompts = firstPrompt + secondPrompt;
    expectQuoted(text, firstPrompt);
    expectQuoted(text, secondPrompt);
    expectQuoted(text, answer("a\nb\n").substr(prompts.size()));
    expectQuoted(text, held(answer("a\na\n").substr(prompts.size()), settings.string()));
}

// The windows' own texts the manual quotes: the run windows' advice for a run that hangs, the
// help menus' advice, quenit's refusals of a file, the help command's and the opener's messages.
TEST(ShippedManual, QuotesTheWindowsTextsAsTheyAre) {
    namespace ui = molva::ui;
    const std::string text = withoutBlanks(wholeText());
    ui::testing::ScopedDesktop desk;
    ScratchFolder scratch;
    ui::setProgramFolder(scratch.path());
    struct ProgramFolderBack {
        ~ProgramFolderBack() { molva::ui::setProgramFolder(std::nullopt); }
    } back;
    {
        molva::mordavex::jisuanvb run;
        molva::borlund::yunsuan1 pileRun{molva::borlund::MainWindowLink{}};
        molva::mordavex::mordavex mordavexMain;
        molva::borlund::borlund borlundMain;
        for (const std::string& caption :
             {run.Label4.caption(), pileRun.Label4.caption(), mordavexMain.wordp.caption(), borlundMain.wordp.caption()})
            expectQuoted(text, caption);
    }

    const fs::path unreadable = scratch.path() / "unreadable.txt";
    writeFile(unreadable, "\xff\xfe项");
    const fs::path report = scratch.path() / "report.doc";
    writeFile(report, "\xbc\xc6\xcb\xe3\r\n");  // 计算
    {
        molva::quenit::quenit tendons;
        tendons.load();
        for (const fs::path& file : {unreadable, report}) {
            desk->expectOpenFile(file.string());
            const std::vector<std::string> shown = messagesShownBy(desk, [&] { tendons.Command3.press(); });
            ASSERT_EQ(shown.size(), 1u) << file;
            expectQuoted(text, withPlaceHeld(held(shown[0], file.string())));
        }
    }

    // The help command without its document, then without a reader for it.
    const fs::path help = scratch.path() / "readmolva.pdf";
    for (const char* step : {"no document", "no reader"}) {
        if (std::string_view(step) == "no reader") {
            writeFile(help, "%PDF-1.4\n");
            desk->setOpenDocumentResult(ui::OpenResult::NoApplication);
        }
        const std::vector<std::string> shown = messagesShownBy(desk, [] { molva::common::OpenHelpDocument(); });
        ASSERT_EQ(shown.size(), 1u) << step;
        expectQuoted(text, held(shown[0], help.string()));
    }
    desk->setOpenDocumentResult(std::nullopt);
    const fs::path gone = scratch.path() / "gone.doc";
    const std::vector<std::string> shown = messagesShownBy(desk, [&] { molva::common::openTextWithDesktop(gone); });
    ASSERT_EQ(shown.size(), 1u);
    expectQuoted(text, held(shown[0], gone.string()));
}
