// The main window's "保存" with the transcript save window, and the data file editor.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "mordavex/main_window_and_wizard/file_windows.h"
#include "mordavex/main_window_and_wizard/main_window.h"
#include "platform/text/cp936.h"
#include "tests/support/gtest_support.h"
#include "platform/ui/programs.h"
#include "tests/mordavex/main_window_and_wizard/temp_folder.h"

namespace fs = std::filesystem;
using namespace molva::mordavex;
namespace ui = molva::ui;

namespace {

// Reads in binary mode, so CR LF pairs and code page 936 bytes reach the comparison unchanged. A
// file that cannot be opened gives an empty string, which fails against the non-empty texts
// expected below.
std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Program folder "bin", the user's current folder "home" (another one), a target folder.
class FileWindowsTest : public ::testing::Test {
protected:
    // The folders must exist before home can become the current folder. Home differs from bin so
    // that a test can tell which of the two the code under test used. The transcript ends up as
    // two lines joined by CR LF.
    FileWindowsTest() {
        bin = folder.path() / "bin";
        home = folder.path() / "home";
        // The comma in this name matters: the save window refuses a path that holds one, while the
        // data file editor accepts this same folder.
        target = folder.path() / "target folder, 2";
        for (const auto& f : {bin, home, target}) fs::create_directories(f);
        ui::setProgramFolder(bin);
        fs::current_path(home);
        main.load();
        main.setTranscriptText("项目名称");
        main.AppendTranscriptLine("示例");
    }
    // Runs before the members are destroyed and drops the program folder override, so it does not
    // carry over into the next test.
    ~FileWindowsTest() override { ui::setProgramFolder(std::nullopt); }

    // Searches the whole temporary tree, so a hand-over file written to the wrong folder is found
    // too. It compares names alone, so a folder of that name would also count.
    bool handOverAnywhere() const {
        for (const auto& e : fs::recursive_directory_iterator(folder.path()))
            if (e.path().filename() == kSaveHandOver) return true;
        return false;
    }

    // Declaration order matters: the main window is built after the scripted desktop and destroyed
    // before it, and the temporary folder outlasts both.
    TempFolder folder;
    fs::path bin, home, target;
    ui::testing::ScopedDesktop desk;
    mordavex main;
};

TEST_F(FileWindowsTest, SaveFromAnotherFolderWritesTheTranscriptInCp936) {
    fs::path plain = folder.path() / "plain";
    fs::create_directories(plain);
    fs::path handOver;
    // The script has to be queued before the click, because the click shows the window modally and
    // the script is what closes it.
    desk->expectModal<wenjiansave>([&](wenjiansave& w) {
        EXPECT_EQ(w.caption(), "另保存文件");
        EXPECT_EQ(w.Text1.text(), "windows.txt");
        EXPECT_EQ(w.Dir1.path(), home.string());
        // Until a name is accepted, the hand-over file holds just an empty line.
        EXPECT_EQ(bytesOf(home / kSaveHandOver), "\r\n");
        w.Dir1.setPath(plain.string());
        w.Text1.setText("windows");
        w.Command1.press();
        // A name without the extension is completed: "windows" becomes "windows.txt", both in the
        // box and in the path handed over.
        EXPECT_EQ(w.Text1.text(), "windows.txt");
        handOver = home / kSaveHandOver;
        EXPECT_EQ(bytesOf(handOver), (plain / "windows.txt").string() + "\r\n");
    });
    main.save.click();
    // The transcript is written after the window has closed, to the path taken from the hand-over
    // file. Its last line gets a CR LF as well.
    EXPECT_EQ(bytesOf(plain / "windows.txt"), molva::text::utf8ToCp936("项目名称\r\n示例\r\n"));
    // The click began with home current, but saving leaves the program folder current.
    EXPECT_EQ(ui::currentFolder(), bin);
    EXPECT_FALSE(handOverAnywhere());
    EXPECT_TRUE(desk->messages().empty());
}

// The hand-over file is code page 936, and "庐山" so written is valid UTF-8 as well ("®ɽ"): the
// path read back is the one chosen.
TEST_F(FileWindowsTest, SaveIntoAFolderNamedInCharactersValidAsUtf8Too) {
    // In code page 936 the two characters are the bytes C2 AE C9 BD, which UTF-8 reads as U+00AE
    // and U+027D. A reader that tried UTF-8 first would accept them and look for a folder that
    // does not exist.
    const fs::path lushan = folder.path() / "庐山";
    fs::create_directories(lushan);
    desk->expectModal<wenjiansave>([&](wenjiansave& w) {
        w.Dir1.setPath(lushan.string());
        w.Command1.press();
        EXPECT_EQ(bytesOf(home / kSaveHandOver), molva::text::utf8ToCp936((lushan / "windows.txt").string() + "\r\n"));
    });
    main.save.click();
    EXPECT_EQ(bytesOf(lushan / "windows.txt"), molva::text::utf8ToCp936("项目名称\r\n示例\r\n"));
    EXPECT_FALSE(handOverAnywhere());
    EXPECT_TRUE(desk->messages().empty());
}

TEST_F(FileWindowsTest, CancelOrCloseBoxSavesNothing) {
    // The two scripts are used up in order, one for each click below.
    desk->expectModal<wenjiansave>([&](wenjiansave& w) { w.Command2.press(); });
    desk->expectModal<wenjiansave>([&](wenjiansave& w) { w.closeBox(); });
    main.save.click();
    main.save.click();
    EXPECT_FALSE(handOverAnywhere());
    EXPECT_FALSE(fs::exists(home / "windows.txt"));
    EXPECT_TRUE(desk->messages().empty());
}

TEST_F(FileWindowsTest, OverwriteIsAskedOnceAndNoKeepsTheFile) {
    const fs::path plain = folder.path() / "plain";
    fs::create_directories(plain);
    std::ofstream(plain / "old.txt") << "old";
    desk->expectMessage("文件已经存在，是否覆盖？", ui::Answer::No);
    desk->expectModal<wenjiansave>([&](wenjiansave& w) {
        w.Dir1.setPath(plain.string());
        w.Text1.setText("old.txt");
        // Answering No returns to the still open window, so the script needs Command2 to end the
        // modal show.
        w.Command1.press();
        EXPECT_TRUE(w.visible());
        w.Command2.press();
    });
    main.save.click();
    EXPECT_EQ(bytesOf(plain / "old.txt"), "old");

    desk->expectMessage("文件已经存在，是否覆盖？", ui::Answer::Yes);
    desk->expectModal<wenjiansave>([&](wenjiansave& w) {
        w.Dir1.setPath(plain.string());
        w.Text1.setText("old.txt");
        w.Command1.press();
    });
    main.save.click();
    EXPECT_EQ(bytesOf(plain / "old.txt"), molva::text::utf8ToCp936("项目名称\r\n示例\r\n"));
    // The list covers both saves. Two messages therefore mean one question per save, with no
    // second question when the main window writes the file.
    ASSERT_EQ(desk->messages().size(), 2u);
    for (const auto& m : desk->messages()) {
        EXPECT_EQ(m.request.buttons, ui::Buttons::YesNo);
        EXPECT_EQ(m.request.icon, ui::Icon::None);
        EXPECT_EQ(m.request.title, "提示");
    }
}

TEST_F(FileWindowsTest, RefusedNameKeepsTheWindowAndTheHandOverStaysInTheOpeningFolder) {
    fs::path plain = folder.path() / "plain";
    fs::create_directories(plain);
    // One message for each refusal: the empty name, the name with a full-width comma, and the
    // folder with a comma in its path.
    for (int k = 0; k < 3; ++k) desk->expectMessage("数据格式错误或出现非预期错误。");
    desk->expectModal<wenjiansave>([&](wenjiansave& w) {
        w.Text1.setText("");
        w.Command1.press();
        EXPECT_EQ(ui::currentFolder(), bin);  // a refusal makes the program folder current
        w.Text1.setText("a，b");
        w.Command1.press();
        w.Dir1.setPath(target.string());  // its path holds ","
        w.Text1.setText("t.txt");
        w.Command1.press();
        EXPECT_TRUE(w.visible());
        w.Dir1.setPath(plain.string());
        w.Text1.setText("x.text");
        w.Command1.press();
    });
    main.save.click();
    // Any ending other than ".txt" gets the extension added, so "x.text" becomes "x.text.txt",
    // whereas "old.txt" in the test above stays as it is.
    EXPECT_TRUE(fs::exists(plain / "x.text.txt"));
    EXPECT_FALSE(fs::exists(target / "t.txt"));
    // The refusals moved the current folder from home to bin. The save still succeeds and leaves
    // nothing behind, so the hand-over path must not follow the current folder.
    EXPECT_FALSE(handOverAnywhere());
}

TEST_F(FileWindowsTest, HandOverThatCannotBeWrittenSavesNothing) {
    // A folder of this name cannot be opened as a file for writing, which forces the failure.
    fs::create_directories(home / kSaveHandOver);  // a folder where the file should go
    fs::path plain = folder.path() / "plain";
    fs::create_directories(plain);
    desk->expectMessage("数据格式错误或出现非预期错误。");
    desk->expectMessage("数据格式错误或出现非预期错误。");
    desk->expectModal<wenjiansave>([&](wenjiansave& w) {
        w.Dir1.setPath(plain.string());
        w.Command1.press();
        EXPECT_TRUE(w.visible());
        w.Command2.press();
    });
    main.save.click();
    EXPECT_FALSE(fs::exists(plain / "windows.txt"));
    EXPECT_EQ(ui::currentFolder(), bin);
}

// ---- the data file editor ----

TEST_F(FileWindowsTest, EditorStartsTheEditorWithTheDefaultFileAndCloses) {
    std::ofstream(bin / "功能测试trussNew.doc") << "data";
    // An empty file is enough, since its presence selects the editor and the scripted desktop
    // records the start.
    std::ofstream(bin / "WORDPAD.EXE") << "";
    // The default file name is looked up in the folder that is current when the window opens, so
    // bin must be current here.
    fs::current_path(bin);
    const fs::path path = bin / "功能测试trussNew.doc";
    desk->expectMessage("数据文件路径为" + path.string());
    desk->expectModal<modifyfile>([&](modifyfile& w) {
        EXPECT_EQ(w.caption(), "编辑数据文件");
        EXPECT_EQ(w.Text1.text(), "功能测试trussNew.doc");
        w.Command1.press();
        EXPECT_FALSE(w.visible());
    });
    main.editfile.click();
    ASSERT_EQ(desk->starts().size(), 1u);
    EXPECT_EQ(desk->starts()[0].program, bin / "WORDPAD.EXE");
    // The full path travels as one argument, so blanks in it cannot split it.
    EXPECT_EQ(desk->starts()[0].arguments, std::vector<std::string>{path.string()});
    EXPECT_EQ(desk->messages()[0].request.icon, ui::Icon::None);
}

TEST_F(FileWindowsTest, EditorWithoutWordpadUsesTheDesktopAndStaysOpen) {
    const fs::path path = target / "示例.txt";
    std::ofstream(path) << "data";
    desk->expectMessage("数据文件路径为" + path.string());
    desk->expectModal<modifyfile>([&](modifyfile& w) {
        w.Dir1.setPath(target.string());
        EXPECT_EQ(w.File1.listCount(), 1);
        // Choosing a list entry copies its name into Text1, which Command1 then combines with the
        // folder in Dir1.
        w.File1.setListIndex(0);
        EXPECT_EQ(w.Text1.text(), "示例.txt");
        w.Command1.press();
        // Unlike a start of WORDPAD.EXE, handing the document to the desktop leaves the window
        // open, so Command2 has to close it.
        EXPECT_TRUE(w.visible());
        EXPECT_EQ(ui::currentFolder(), bin);
        // Dir1 keeps the chosen folder even though the current folder has moved to bin.
        EXPECT_EQ(w.Dir1.path(), target.string());
        w.Command2.press();
    });
    main.editfile.click();
    EXPECT_TRUE(desk->starts().empty());
    ASSERT_EQ(desk->openedDocuments().size(), 1u);
    EXPECT_EQ(desk->openedDocuments()[0], path);
}

TEST_F(FileWindowsTest, EditorSaysAMissingFileIsMissing) {
    // Dir1 is left alone, so the typed name is resolved against home, the current folder at
    // opening.
    const fs::path path = home / "none.txt";
    desk->expectMessage(path.string() + " 文件不存在");
    desk->expectModal<modifyfile>([&](modifyfile& w) {
        w.Text1.setText("none.txt");
        w.Command1.press();
        EXPECT_TRUE(w.visible());
        EXPECT_EQ(ui::currentFolder(), bin);
        w.Command2.press();
    });
    main.editfile.click();
    EXPECT_TRUE(desk->starts().empty());
    EXPECT_TRUE(desk->openedDocuments().empty());
    EXPECT_EQ(desk->messages()[0].request.icon, ui::Icon::Question);
}

TEST_F(FileWindowsTest, EditorQuitLeavesTheCurrentFolder) {
    desk->expectModal<modifyfile>([&](modifyfile& w) { w.Command2.press(); });
    main.editfile.click();
    // Command1 moves the current folder to bin in the tests above; leaving through Command2 must
    // not.
    EXPECT_EQ(ui::currentFolder(), home);
}

}  // namespace
