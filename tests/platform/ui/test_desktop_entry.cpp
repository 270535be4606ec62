// The desktop's applications: desktop entries read and turned into argument lists, and the
// programs' desktop opening a document with the application the desktop's MIME defaults name
// for the type asked for (a test desktop whose applications record their arguments).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/ui/desktop_entry.h"
#include "tests/support/gtest_support.h"
#include "platform/ui/qt_desktop.h"
#include "tests/support/test_desktop.h"

namespace ui = molva::ui;
namespace fs = std::filesystem;
using Args = std::vector<std::string>;

namespace {

// One text packs the reading rules together: a comment line, CRLF and LF endings, blanks round the
// equals sign, and \s standing for a space, so "gedit\s%U" reads as "gedit %U".
TEST(DesktopEntry, ReadsTheKeysOfItsGroupOnly) {
    const auto e = ui::parseDesktopEntry(
        "# comment\n[Desktop Entry]\r\nName=Editor\r\nExec = gedit\\s%U\r\nTryExec=gedit\nTerminal=true\n"
        "Exec[zh_CN]=other\n[Desktop Action new]\nExec=gedit --new-window\nHidden=true\n");
    // Stops the test here if nothing was read, since the lines below dereference the result.
    ASSERT_TRUE(e);
    // Neither Exec[zh_CN] nor the Exec of the action group, both further down the text, may
    // replace this value.
    EXPECT_EQ(e->exec, "gedit %U");
    EXPECT_EQ(e->tryExec, "gedit");
    EXPECT_TRUE(e->terminal);
    // Hidden=true stands in the action group, so it must not mark the application itself as
    // deleted.
    EXPECT_FALSE(e->hidden);
    // Without the main group there is no entry, even though another group has an Exec; without an
    // Exec the main group is not enough either.
    EXPECT_FALSE(ui::parseDesktopEntry("[Desktop Action x]\nExec=a\n"));
    EXPECT_FALSE(ui::parseDesktopEntry("[Desktop Entry]\nName=no command\n"));
}

// Every row gets the same file, URL and entry path, so the differences in the result come from the
// Exec line alone. In the row with %i %c %k, the first two leave no argument, %k becomes the
// entry's path and %% a single percent sign.
TEST(DesktopEntry, ExecLinesBecomeArgumentLists) {
    // The blanks, quotes and dollar sign must come through unchanged inside one argument.
    const std::string file = "/home/王 工/my \"data\" $x.doc";
    // Names another file than the path above, so a result shows which of the two was used: %U and
    // %u take the URL, %F and %f the path.
    const std::string url = "file:///home/x.doc";
    const struct {
        const char* exec;
        // No value means the line cannot be run: a quote left open, an empty line, or a file code
        // with no program before it.
        std::optional<Args> args;
    } cases[] = {
        {"gedit %U", Args{"gedit", url}},
        {"mousepad %F", Args{"mousepad", file}},
        {"kate -b %u", Args{"kate", "-b", url}},
        {"evince", Args{"evince", file}},  // no file code: the file goes last
        {"\"/opt/my app/bin\" --open=%f", Args{"/opt/my app/bin", "--open=" + file}},
        {"sh -c \"echo \\\"\\$1\\\"\" %f", Args{"sh", "-c", "echo \"$1\"", file}},
        {"app %i %c %k 100%% %f", Args{"app", "/usr/share/applications/app.desktop", "100%", file}},
        {"  spaced   out  %f ", Args{"spaced", "out", file}},
        {"app \"unclosed %f", std::nullopt},
        {"", std::nullopt},
        {"%f", std::nullopt},  // no program
    };
    for (const auto& c : cases) {
        ui::DesktopEntry e;
        e.exec = c.exec;
        EXPECT_EQ(ui::commandForFile(e, file, url, "/usr/share/applications/app.desktop"), c.args) << c.exec;
    }
}

class QtDesktopOpening : public ::testing::Test {
protected:
    // The random number keeps runs that share a working directory out of each other's folders. The
    // two defaults set here decide which application each type reaches in the tests below.
    QtDesktopOpening()
        : root_(fs::current_path() / ("desk_" + std::to_string(std::random_device{}()))),
          apps_(root_ / "xdg", {{"text/plain", "molva-test-editor"}, {"application/pdf", "molva-test-reader"}}) {
        fs::create_directories(root_ / "docs");
    }
    // The error code form of remove_all does not throw on a file system error, which in a
    // destructor would end the whole test run.
    ~QtDesktopOpening() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // Writes a small file and returns its absolute path, the form the recorded arguments are
    // compared with. The docs folder must exist already.
    fs::path document(const std::string& name) {
        const fs::path p = root_ / "docs" / name;
        std::ofstream(p) << "项目名称\r\n";
        return p;
    }

    // Must stay declared before apps_, whose initializer uses it: members are built in the order
    // of declaration.
    fs::path root_;
    molva::testing::TestDesktop apps_;
    ui::QtDesktop desktop_;
};

// The type passed in decides, not the ending of the name: a ".doc" given as text/plain goes to the
// text editor.
TEST_F(QtDesktopOpening, TextNamedDocOpensInThePlainTextApplication) {
    const fs::path doc = document("TResult.doc");
    EXPECT_EQ(desktop_.openDocument(doc, "text/plain"), ui::OpenResult::Opened);
    EXPECT_EQ(apps_.argumentsOf("molva-test-editor"), (Args{"--open", doc.string()}));
}

TEST_F(QtDesktopOpening, ThePathIsOneArgumentWhateverItHolds) {
    // A shell reading this name would split it at the blanks and semicolon and expand $HOME and
    // the backquotes; the recorded list must hold it unchanged as one item.
    const fs::path doc = document("my \"data\" $HOME `x`;'q'.txt");
    EXPECT_EQ(desktop_.openDocument(doc, "text/plain"), ui::OpenResult::Opened);
    EXPECT_EQ(apps_.argumentsOf("molva-test-editor"), (Args{"--open", doc.string()}));
}

TEST_F(QtDesktopOpening, APdfOpensInThePdfReader) {
    const fs::path pdf = document("readmolva.pdf");
    EXPECT_EQ(desktop_.openDocument(pdf, "application/pdf"), ui::OpenResult::Opened);
    EXPECT_EQ(apps_.argumentsOf("molva-test-reader"), (Args{"--open", pdf.string()}));
}

TEST_F(QtDesktopOpening, NoApplicationForTheTypeAndNoFileAreToldApart) {
    // Nothing takes word-processor documents here, and a ".doc" asked for by its own type is one.
    EXPECT_EQ(desktop_.openDocument(document("a.doc"), ""), ui::OpenResult::NoApplication);
    // The type asked for wins over the name again: a ".txt" opened as image/png has no application
    // here.
    EXPECT_EQ(desktop_.openDocument(document("b.txt"), "image/png"), ui::OpenResult::NoApplication);
    // text/plain does have an application, so the missing file is what gets reported.
    EXPECT_EQ(desktop_.openDocument(root_ / "docs" / "none.doc", "text/plain"), ui::OpenResult::NotFound);
    // The default names an entry whose program is not there.
    std::ofstream(root_ / "xdg" / "share" / "applications" / "molva-test-editor.desktop")
        << "[Desktop Entry]\nExec=/nonexistent/editor %f\n";
    EXPECT_EQ(desktop_.openDocument(document("c.doc"), "text/plain"), ui::OpenResult::NoApplication);
}

// The editor's entry as the desktop may describe it: in a terminal, deleted, or counted only
// where another program is there. A fake terminal on the search path records how it was started.
class EntryKinds : public QtDesktopOpening {
protected:
    // Keeps the search path for the destructor to put back, as the tests change it for the whole
    // process. An unset PATH counts as empty, since a string cannot be built from a null pointer.
    EntryKinds() : savedPath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        const fs::path bin = root_ / "bin";
        fs::create_directories(bin);
        const fs::path terminal = bin / "x-terminal-emulator";
        // The script writes its arguments with a NUL after each, so blanks and line breaks in them
        // survive. It fills a ".part" file and then renames it, so whoever waits for the record
        // cannot read half of it.
        std::ofstream(terminal) << "#!/bin/sh\n"
                                   "out=\"" << (root_ / "xdg" / "x-terminal-emulator.args").string() << "\"\n"
                                   "printf '%s\\0' \"$@\" > \"$out.part\" && mv \"$out.part\" \"$out\"\n";
        // Without the execute permission the script could not be started as a program.
        fs::permissions(terminal, fs::perms::owner_all);
        fs::create_directories(root_ / "empty");
    }
    ~EntryKinds() override { ::setenv("PATH", savedPath_.c_str(), 1); }
    // The search path with the fake terminal, or without it.
    void terminalOnPath(bool on) {
        ::setenv("PATH", ((on ? root_ / "bin" : root_ / "empty").string() + ":" + savedPath_).c_str(), 1);
    }
    // The editor's entry with these keys after its own.
    void editorEntry(const std::string& keys) {
        // Opening the stream empties the old entry, so nothing carries over from an earlier call.
        // The extra keys land in the main group because no other group is opened before them.
        std::ofstream(root_ / "xdg" / "share" / "applications" / "molva-test-editor.desktop")
            << "[Desktop Entry]\nType=Application\nName=editor\nExec=\"" << (root_ / "xdg" / "molva-test-editor.sh").string()
            << "\" --open %f\nMimeType=text/plain;\n" << keys;
    }
    std::string editor() const { return (root_ / "xdg" / "molva-test-editor.sh").string(); }

private:
    std::string savedPath_;
};

TEST_F(EntryKinds, ATerminalApplicationOpensInTheTerminalOrNotAtAll) {
    editorEntry("Terminal=true\n");
    terminalOnPath(true);
    const fs::path doc = document("TResult.doc");
    EXPECT_EQ(desktop_.openDocument(doc, "text/plain"), ui::OpenResult::Opened);
    EXPECT_EQ(apps_.argumentsOf("x-terminal-emulator"), (Args{"-e", editor(), "--open", doc.string()}));
    // The fake terminal just records its arguments and starts nothing, so an editor record would
    // mean a direct start. The wait is zero because no record is expected.
    EXPECT_EQ(apps_.argumentsOf("molva-test-editor", std::chrono::milliseconds(0)), Args{})
        << "the editor is started by the terminal, not by the program";

    terminalOnPath(false);
    EXPECT_EQ(desktop_.openDocument(document("other.doc"), "text/plain"), ui::OpenResult::NoApplication);
}

TEST_F(EntryKinds, ADeletedEntryOrOneWhoseProgramIsMissingOpensNothing) {
    const struct {
        std::string keys;
        ui::OpenResult result;
    } cases[] = {
        {"Hidden=true\n", ui::OpenResult::NoApplication},
        {"Hidden=false\n", ui::OpenResult::Opened},
        {"TryExec=molva-no-such-program\n", ui::OpenResult::NoApplication},
        {"TryExec=sh\n", ui::OpenResult::Opened},
    };
    // Gives each case its own document name, so a record from an earlier case cannot pass for the
    // present one.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        editorEntry(c.keys);
        const fs::path doc = document("case" + std::to_string(n++) + ".doc");
        EXPECT_EQ(desktop_.openDocument(doc, "text/plain"), c.result);
        if (c.result == ui::OpenResult::Opened) {
            EXPECT_EQ(apps_.argumentsOf("molva-test-editor"), (Args{"--open", doc.string()}));
        }
        // Clears the record before the next case. Where nothing was opened there is no file, and
        // remove then returns false without throwing.
        fs::remove(root_ / "xdg" / "molva-test-editor.args");
    }
}

}  // namespace
