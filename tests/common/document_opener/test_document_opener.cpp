// The document opener: the editor in the program folder gets the document's path as its one
// argument; otherwise the desktop opens it; the report and help commands say what is missing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/stat.h>

#include "common/document_opener/document_opener.h"
#include "tests/support/gtest_support.h"
#include "platform/ui/programs.h"
#include "platform/ui/qt_desktop.h"

namespace ui = molva::ui;
namespace fs = std::filesystem;
using molva::common::OpenDocument;
using molva::common::OpenHelpDocument;
using molva::common::OpenResultReport;

namespace {

// A program folder and another current folder, both fresh; restored afterwards.
class OpenerTest : public ::testing::Test {
protected:
    // mkdtemp replaces the X's in the buffer it is given, hence the writable strings. The results
    // are made canonical because the temporary folder may be reached through a symbolic link, and
    // the tests compare paths literally.
    void SetUp() override {
        std::string a = (fs::temp_directory_path() / "molva_prog_XXXXXX").string();
        std::string b = (fs::temp_directory_path() / "molva_cwd_XXXXXX").string();
        program_ = fs::canonical(mkdtemp(a.data()));
        elsewhere_ = fs::canonical(mkdtemp(b.data()));
        // Read before the current folder is changed; otherwise TearDown would restore a folder it
        // is about to delete.
        before_ = ui::currentFolder();
        ui::setProgramFolder(program_);
        ui::setCurrentFolder(elsewhere_);
    }
    // Both folder settings are put back before the folders are removed, so the next test does not
    // start in a deleted one.
    void TearDown() override {
        ui::setProgramFolder(std::nullopt);
        ui::setCurrentFolder(before_);
        fs::remove_all(program_);
        fs::remove_all(elsewhere_);
    }

    // Creates missing parents, which the names below "docs dir" need, and overwrites a file that
    // is already there.
    fs::path file(const fs::path& p, const std::string& content = "x") {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }
    // An editor that writes its arguments, each ended by a NUL, beside itself.
    fs::path editor(const std::string& name = "WORDPAD.EXE", bool executable = true) {
        // The script writes args.out.part and then renames it, so args.out appears only when
        // complete and a waiting test cannot read half of it.
        const fs::path p = file(program_ / name,
                                "#!/bin/sh\n"
                                "out=\"$(dirname \"$0\")/args.out\"\n"
                                "printf '%s\\0' \"$@\" > \"$out.part\" && mv \"$out.part\" \"$out\"\n");
        // Without the execute permission the file is still found by name but cannot be started,
        // which is how a failing editor is made.
        fs::permissions(p, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
        return p;
    }
    // The editor runs detached, so its output is awaited: at most 500 waits of 20 ms, about 10
    // seconds. If the file never appears, the stream yields nothing and the list is empty, which
    // fails the caller's comparison instead of hanging.
    std::vector<std::string> argumentsSeen() {
        const fs::path out = program_ / "args.out";
        for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(out, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::vector<std::string> args;
        std::string s = ss.str();
        // Splits at the NULs: "a b\0c\0" gives "a b" and "c". NUL is the one byte an argument
        // cannot contain, so blanks, quotes and line ends inside one survive.
        for (std::size_t start = 0, end; (end = s.find('\0', start)) != std::string::npos; start = end + 1)
            args.push_back(s.substr(start, end - start));
        return args;
    }

    ui::testing::ScopedDesktop desk;
    fs::path program_, elsewhere_, before_;
};

TEST_F(OpenerTest, TheEditorGetsTheFullPathAsItsOneArgumentWhateverItHolds) {
    // Starts a real process, since the point is what arrives on the other side, not what was asked
    // for.
    desk->setStartHandler(&ui::QtDesktop::startDetached);
    editor();
    // Blanks, quotes, semicolons, a variable, backquotes and non-ASCII letters: a command line put
    // together as text and split again would change at least one of them.
    const std::string names[] = {"TResult.doc", "my data file.doc", "say \"hi\".txt", "a;b; c.doc",
                                 "$HOME `echo x` 'q'.doc", "功能测试 trussNew.doc"};
    for (const std::string& name : names) {
        // Removes the previous round's output; otherwise argumentsSeen would return at once with
        // the old name.
        fs::remove(program_ / "args.out");
        const fs::path doc = file(elsewhere_ / "docs dir" / name);
        OpenDocument(doc);
        EXPECT_EQ(argumentsSeen(), std::vector<std::string>({doc.string()})) << name;
    }
    EXPECT_TRUE(desk->openedDocuments().empty());
    EXPECT_EQ(ui::currentFolder(), elsewhere_);  // the editor leaves the current folder alone
}

TEST_F(OpenerTest, AnEditorNamedInOtherLetterCaseIsUsedToo) {
    // No start handler is set in this test, so the start is checked from the desktop's record,
    // without waiting for output. The recorded program must have the spelling found on disk.
    const fs::path ed = editor("wordpad.exe");
    const fs::path doc = file(elsewhere_ / "a.txt");
    OpenDocument(doc);
    ASSERT_EQ(desk->starts().size(), 1u);
    EXPECT_EQ(desk->starts()[0].program, ed);
    EXPECT_EQ(desk->starts()[0].arguments, std::vector<std::string>({doc.string()}));
}

TEST_F(OpenerTest, WithoutTheEditorTheDesktopOpensItAndTheProgramFolderBecomesCurrent) {
    const fs::path doc = file(elsewhere_ / "report 1.doc");
    OpenDocument(doc);
    EXPECT_TRUE(desk->starts().empty());
    EXPECT_EQ(desk->openedDocuments(), std::vector<fs::path>({doc}));
    // The two routes differ here: handing the document to the desktop changes the current folder,
    // while a started editor leaves it as it was.
    EXPECT_EQ(ui::currentFolder(), program_);
}

TEST_F(OpenerTest, TheDesktopGetsTheTextAsPlainTextWhateverItsExtension) {
    // Includes a .doc name and one with no extension, for which a type guessed from the name would
    // not be plain text. The desktop collects all three openings, hence the three entries
    // expected.
    for (const char* name : {"TResult.doc", "data.txt", "Yresult"}) {
        const fs::path doc = file(elsewhere_ / name);
        OpenDocument(doc);
    }
    EXPECT_EQ(desk->openedDocumentTypes(), std::vector<std::string>(3, "text/plain"));
}

TEST_F(OpenerTest, WhenNothingOpensTheTextTheUserIsToldWhichFileAndWhatToInstall) {
    const fs::path doc = file(elsewhere_ / "my report.doc");
    desk->setOpenDocumentResult(ui::OpenResult::NoApplication);
    desk->expectMessage("未能打开文件 " + doc.string() +
                        "：系统中没有打开纯文本文件的程序。\r\n请安装文本编辑器（如gedit、Kate或Mousepad），"
                        "系统的软件包管理器中含有此类软件。");
    OpenDocument(doc);
    EXPECT_EQ(desk->messages()[0].request.title, "提示");
    // The folder changes even though the opening failed.
    EXPECT_EQ(ui::currentFolder(), program_);

    // A document gone before the desktop could take it is named too.
    desk->setOpenDocumentResult(ui::OpenResult::NotFound);
    // The file is still on disk: the message follows the desktop's answer NotFound, not a check of
    // the file.
    desk->expectMessage("未找到文件 " + doc.string() + "。");
    OpenDocument(doc);
}

TEST_F(OpenerTest, AnEditorThatDoesNotStartHandsTheDocumentToTheDesktop) {
    desk->setStartHandler(&ui::QtDesktop::startDetached);
    editor("WORDPAD.EXE", false);
    const fs::path doc = file(elsewhere_ / "a.doc");
    OpenDocument(doc);
    // A start that failed is recorded too. One entry here and one opened document show that the
    // editor was tried once before the desktop took over.
    EXPECT_EQ(desk->starts().size(), 1u);
    EXPECT_EQ(desk->openedDocuments(), std::vector<fs::path>({doc}));
    EXPECT_EQ(ui::currentFolder(), program_);
}

TEST_F(OpenerTest, ResultReportMissingSaysSoAndStartsNothing) {
    // With an editor available, the empty list of starts below shows that the missing report is
    // noticed before any program is chosen.
    editor();
    desk->expectMessage("未找到TResult.doc文件，请先进行运算。");
    OpenResultReport();
    ASSERT_EQ(desk->messages().size(), 1u);
    const auto& m = desk->messages()[0].request;
    EXPECT_EQ(m.title, "提示");
    EXPECT_EQ(m.icon, ui::Icon::Question);
    EXPECT_EQ(m.buttons, ui::Buttons::Ok);
    EXPECT_TRUE(desk->starts().empty());
    EXPECT_TRUE(desk->openedDocuments().empty());
    // Nothing was handed to the desktop, so the current folder has not moved.
    EXPECT_EQ(ui::currentFolder(), elsewhere_);
}

TEST_F(OpenerTest, ResultReportOpensFromTheProgramFolder) {
    file(program_ / "TResult.doc");
    file(elsewhere_ / "TResult.doc");  // never this one
    OpenResultReport();
    EXPECT_EQ(desk->openedDocuments(), std::vector<fs::path>({program_ / "TResult.doc"}));
    // The same report again, now with an editor present: the editor is looked for at each call.
    // The first call went to the desktop, so exactly one start is expected.
    editor();
    OpenResultReport();
    ASSERT_EQ(desk->starts().size(), 1u);
    EXPECT_EQ(desk->starts()[0].arguments, std::vector<std::string>({(program_ / "TResult.doc").string()}));
}

TEST_F(OpenerTest, HelpDocumentOpensOrGivesItsMessage) {
    const std::string notFound = "readmolva.pdf帮助文件没有找到。\n\r\n\r您拥有的光盘中含有此文件！";
    const std::string noReader = "请安装PDF阅读器软件（如Evince或Okular），它是*.pdf文件阅读器。\n\r\n\r"
                                 "系统的软件包管理器中含有此软件！\n\r\n\r帮助文件：" +
                                 (program_ / "readmolva.pdf").string();
    const std::string noWordProcessor = "请安装文字处理软件（如LibreOffice Writer），它能打开*.doc文件。\n\r\n\r"
                                        "系统的软件包管理器中含有此软件！\n\r\n\r帮助文件：" +
                                        (program_ / "readmolva.doc").string();
    // A row says which help files exist, how the desktop answers, and what must then be asked of
    // it and told to the user.
    struct Case {
        bool pdf, doc;
        std::optional<ui::OpenResult> desktopSays;  // nullopt: opened when the file exists
        // With neither file present the .doc is still the one asked for, and the desktop's failure
        // to find it leads to the message naming the PDF.
        const char* opened;
        // Empty for the .doc, which is opened without a stated type; "text/plain" would hand it to
        // a text editor.
        const char* type;  // as the desktop is asked to open it
        // Null when the opening succeeds and no message may appear.
        const char* message;
    } cases[] = {
        {false, false, std::nullopt, "readmolva.doc", "", notFound.c_str()},
        {true, false, std::nullopt, "readmolva.pdf", "application/pdf", nullptr},
        {false, true, std::nullopt, "readmolva.doc", "", nullptr},
        {true, true, std::nullopt, "readmolva.pdf", "application/pdf", nullptr},
        {true, false, ui::OpenResult::NoApplication, "readmolva.pdf", "application/pdf", noReader.c_str()},
        {false, true, ui::OpenResult::NoApplication, "readmolva.doc", "", noWordProcessor.c_str()},
    };
    editor();  // never used for help
    for (const auto& c : cases) {
        // A desktop of its own for each row, so that its single opened document and message are
        // not mixed with those of earlier rows.
        ui::testing::ScopedDesktop inner;
        // Both files are removed first because rows leave theirs behind; fs::remove accepts one
        // that is not there.
        fs::remove(program_ / "readmolva.pdf");
        fs::remove(program_ / "readmolva.doc");
        if (c.pdf) file(program_ / "readmolva.pdf");
        if (c.doc) file(program_ / "readmolva.doc");
        inner->setOpenDocumentResult(c.desktopSays);
        if (c.message) inner->expectMessage(c.message);
        OpenHelpDocument();
        // One entry also when both files exist: the PDF is preferred and the .doc is not tried
        // after it.
        EXPECT_EQ(inner->openedDocuments(), std::vector<fs::path>({program_ / c.opened}));
        EXPECT_EQ(inner->openedDocumentTypes(), std::vector<std::string>({c.type}));
        EXPECT_TRUE(inner->starts().empty());
        if (c.message) {
            ASSERT_EQ(inner->messages().size(), 1u);
            EXPECT_EQ(inner->messages()[0].request.icon, ui::Icon::None);
            EXPECT_EQ(inner->messages()[0].request.title, "提示");
        }
        // Unlike OpenDocument, the help command leaves the current folder alone, whether or not
        // the opening succeeds.
        EXPECT_EQ(ui::currentFolder(), elsewhere_);
    }
}

}  // namespace
