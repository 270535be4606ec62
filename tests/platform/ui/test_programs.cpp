// Program folder, current folder and the file operations.
#include <gtest/gtest.h>

#include <signal.h>

#include "platform/text/errors.h"
#include "tests/support/gtest_support.h"
#include "platform/ui/errors.h"
#include "platform/ui/programs.h"
#include "temp_folder.h"

namespace ui = molva::ui;
namespace fs = std::filesystem;

namespace {

// Every program starts with ui::Application: a file-size limit then fails a write instead of
// ending the program with SIGXFSZ.
TEST(Programs, TheApplicationIgnoresTheFileSizeSignal) {
    ui::testing::ensureApplication();
    struct sigaction after {};
    // A null new action makes this a pure query: the handler left in place by ensureApplication is
    // read, not changed.
    sigaction(SIGXFSZ, nullptr, &after);
    EXPECT_EQ(after.sa_handler, SIG_IGN);
}

TEST(Programs, FileExistenceIsLiteralAndCountsOnlyRegularFiles) {
    TempFolder tmp;
    tmp.file("TResult.doc");
    tmp.file("*.txt");
    tmp.folder("readmolva.pdf");
    fs::create_symlink(tmp / "TResult.doc", tmp / "link.doc");
    // gone.doc is never created, so this link dangles and counts as missing, while link.doc leads
    // to a regular file and counts as present.
    fs::create_symlink(tmp / "gone.doc", tmp / "broken.doc");

    struct Case {
        const char* name;
        bool exists;
    } cases[] = {
        {"TResult.doc", true},  {"*.txt", true},        {"*.doc", false},    {"TResult.do?", false},
        {"tresult.doc", false}, {"readmolva.pdf", false}, {"link.doc", true}, {"broken.doc", false},
        {"", false},
    };
    // The patterns find nothing although TResult.doc would match them; *.txt is found because a
    // file bears that very name. The empty name joins to the folder itself, which is no regular
    // file.
    for (const auto& c : cases) EXPECT_EQ(ui::fileExists(tmp / c.name), c.exists) << c.name;
    EXPECT_FALSE(ui::fileExists(""));
}

TEST(Programs, DeleteAndCopy) {
    TempFolder tmp;
    const auto a = tmp.file("a.txt", "first");
    const auto b = tmp.file("b.txt", "second");
    ui::copyFile(a, b);
    // b held the six bytes of "second", so a size of five means the copy replaced the content and
    // left no tail.
    EXPECT_EQ(fs::file_size(b), 5u);
    ui::deleteFile(a);
    EXPECT_FALSE(ui::fileExists(a));
    EXPECT_THROW(ui::deleteFile(a), molva::text::FileError);
    EXPECT_NO_THROW(ui::deleteFileIfPresent(a));
    EXPECT_THROW(ui::copyFile(a, b), molva::text::FileError);
    // A missing file is forgiven, a folder is not, and it must survive the attempt.
    EXPECT_THROW(ui::deleteFileIfPresent(tmp.folder("dir")), molva::text::FileError);
    EXPECT_TRUE(fs::is_directory(tmp / "dir"));
}

TEST(Programs, CurrentAndProgramFolder) {
    TempFolder tmp;
    const fs::path before = ui::currentFolder();
    ui::setCurrentFolder(tmp.path());
    EXPECT_EQ(ui::currentFolder(), fs::canonical(tmp.path()));
    EXPECT_THROW(ui::setCurrentFolder(tmp / "missing"), molva::ui::PathError);
    EXPECT_FALSE(ui::trySetCurrentFolder(tmp / "missing"));
    EXPECT_EQ(ui::currentFolder(), fs::canonical(tmp.path()));

    EXPECT_EQ(ui::programFolder(), ui::ownExecutable().parent_path());
    EXPECT_TRUE(ui::fileExists(ui::ownExecutable()));
    ui::setProgramFolder(tmp.path());
    // Moving away from tmp first means the folder seen below can come only from
    // enterProgramFolder.
    ui::setCurrentFolder(before);
    ui::enterProgramFolder();
    EXPECT_EQ(ui::currentFolder(), fs::canonical(tmp.path()));
    ui::setProgramFolder(std::nullopt);
    ui::setCurrentFolder(before);
}

}  // namespace
