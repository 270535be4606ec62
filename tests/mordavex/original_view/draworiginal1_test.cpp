// The data file chooser: the path it builds, its messages, the hand-over file and the drawing
// window it shows.
#include <string>

#include <gtest/gtest.h>

#include "mordavex/original_view/original_view.h"
#include "platform/text/cp936.h"
#include "tests/support/gtest_support.h"
#include "tests/mordavex/original_view/view_fixture.h"

namespace fs = std::filesystem;
namespace ui = molva::ui;
using namespace molva::mordavex;
using namespace view_test;

namespace {

// Joined to folders.bin in the checks below, because accepting or refusing a path makes that the
// current folder, whichever folder was current before.
constexpr const char* kHandOver = "Tempmolva_tempfilename";

// Opens a chooser for each test. The members are destroyed in reverse order, so the view with its
// forms goes before the scripted desktop and the folders it works with.
class ChooserTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so the chooser opens with the folders and the
    // desktop already in place.
    ChooserTest() {
        c = view.showChooser();
    }
    Folders folders;
    ui::testing::ScopedDesktop desk;
    OriginalView view;
    // Borrowed from view. Once the chooser has closed, the pointer must be fetched again with
    // showChooser(), as the tests that open a second one do.
    draworiginal1* c = nullptr;
};

TEST_F(ChooserTest, StartsInTheCurrentFolderWithTheDefaultName) {
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->caption(), "输入文件名");
    EXPECT_EQ(c->Text1.text(), "功能测试trussNew.doc");
    EXPECT_EQ(c->Dir1.path(), folders.home.string());
    EXPECT_EQ(c->File1.pattern(), "*.doc;*.txt");
    // Centred on the scripted screen.
    EXPECT_NEAR(c->left(), (ui::screenWidth() - c->width()) / 2.0, 15);
    EXPECT_NEAR(c->top(), (ui::screenHeight() - c->height()) / 2.0, 15);
}

TEST_F(ChooserTest, AcceptHandsThePathToTheDrawingWindow) {
    folders.sample("功能测试trussNew.doc", folders.home);
    const std::string path = (folders.home / "功能测试trussNew.doc").string();
    c->Dir1.setPath(folders.home.string());
    // Queued before the press, because the message box is answered while press() is still running.
    desk->expectMessage("数据文件路径为" + path);
    c->Command1.press();
    ASSERT_EQ(desk->messages().size(), 1u);
    EXPECT_EQ(desk->messages()[0].request.icon, ui::Icon::None);
    // The test began in folders.home, so this shows that accepting moved the current folder.
    EXPECT_EQ(ui::currentFolder(), folders.bin);
    ASSERT_NE(view.view(), nullptr);
    EXPECT_EQ(view.view()->dataFilePath(), path);
    EXPECT_EQ(view.view()->Text1.text(), "功能测试-斜拉主梁施工阶段分析");
    EXPECT_FALSE(fs::exists(folders.bin / kHandOver));  // read and deleted by the window
    EXPECT_EQ(view.chooser(), nullptr);                // the chooser has closed

    // A second choice while the window is open: handed over, read at its next layout.
    folders.sample("示例.txt", folders.home);
    c = view.showChooser();
    EXPECT_EQ(c->Dir1.path(), folders.bin.string());  // a new chooser starts in the current folder
    c->Dir1.setPath(folders.home.string());
    c->Text1.setText("示例.txt");
    desk->expectMessage("数据文件路径为" + (folders.home / "示例.txt").string());
    c->Command1.press();
    // The hand-over file is CP936 like every text file of the program.
    EXPECT_EQ(bytesOf(folders.bin / kHandOver), molva::text::utf8ToCp936((folders.home / "示例.txt").string() + "\r\n"));
    draworiginal* w = view.view();
    w->setWindowState(ui::WindowState::Normal);
    // The resize brings the next layout, which reads the waiting hand-over and removes it.
    w->setClientSize(11000, 8000);
    EXPECT_EQ(w->Text1.text(), "示例");
    EXPECT_FALSE(fs::exists(folders.bin / kHandOver));
}

TEST_F(ChooserTest, MissingFilesAreRefused) {
    const fs::path other = folders.root() / "other";
    fs::create_directories(other / "sub");
    c->Dir1.setPath(other.string());
    // Four ways to name no file: a name absent from this folder, an empty name that leaves just
    // the folder, a subfolder, and a real name with a leading space, which is not trimmed away.
    for (const char* name : {"功能测试trussNew.doc", "", "sub", " 示例.txt"}) {
        molva::text::writeFileCp936(other / "示例.txt", "x");
        c->Text1.setText(name);
        // Set back in each pass, since the refusal before it has already moved the current folder
        // to folders.bin.
        fs::current_path(other);
        desk->expectMessage("文件不存在。");
        c->Command1.press();
        EXPECT_EQ(desk->messages().back().request.icon, ui::Icon::Question) << name;
        EXPECT_EQ(ui::currentFolder(), folders.bin) << name;
        EXPECT_EQ(c->Dir1.path(), other.string()) << name;
        EXPECT_EQ(c->Text1.text(), name);
        EXPECT_NE(view.chooser(), nullptr);
    }
    EXPECT_FALSE(fs::exists(folders.bin / kHandOver));
    EXPECT_FALSE(fs::exists(other / kHandOver));
    EXPECT_EQ(view.view(), nullptr);
}

TEST_F(ChooserTest, AnyExtensionIsAcceptedAndTheFileListGivesBareNames) {
    folders.sample("示例.txt", folders.home);
    fs::copy_file(folders.home / "示例.txt", folders.home / "model.dat");
    // The files were created after the constructor opened the chooser, so the list must be read
    // again.
    c->File1.refresh();
    ASSERT_EQ(c->File1.listCount(), 1);  // the pattern hides model.dat
    c->File1.setListIndex(0);
    EXPECT_EQ(c->Text1.text(), "示例.txt");
    // The pattern limits the list alone: a typed name with another extension is still opened.
    c->Text1.setText("model.dat");
    desk->expectMessage("数据文件路径为" + (folders.home / "model.dat").string());
    c->Command1.press();
    ASSERT_NE(view.view(), nullptr);
    EXPECT_EQ(view.view()->Text1.text(), "示例");
}

TEST_F(ChooserTest, ExitClosesTheChooserAndAnOpenDrawingWindow) {
    c->Command2.press();
    EXPECT_EQ(view.chooser(), nullptr);
    EXPECT_TRUE(desk->messages().empty());

    folders.sample("示例.txt", folders.home);
    c = view.showChooser();
    c->Text1.setText("示例.txt");
    desk->expectMessage("数据文件路径为" + (folders.home / "示例.txt").string());
    c->Command1.press();
    ASSERT_NE(view.view(), nullptr);
    // The window was opened by the chooser before this one, yet Exit here closes it as well.
    c = view.showChooser();
    c->Command2.press();
    ui::reapUnloadedForms();
    EXPECT_EQ(view.chooser(), nullptr);
    EXPECT_EQ(view.view(), nullptr);
}

TEST_F(ChooserTest, AHandOverThatCannotBeWrittenIsSaid) {
    folders.sample("示例.txt", folders.home);
    fs::create_directories(folders.bin / kHandOver);  // a folder where the file should go
    c->Text1.setText("示例.txt");
    // The path is announced first and the write tried afterwards, so both messages come, in this
    // order.
    desk->expectMessage("数据文件路径为" + (folders.home / "示例.txt").string())
        .expectMessage("无法写入临时文件Tempmolva_tempfilename，请检查程序所在文件夹是否可写。");
    c->Command1.press();
    EXPECT_EQ(view.view(), nullptr);
    EXPECT_NE(view.chooser(), nullptr);
    EXPECT_TRUE(fs::is_directory(folders.bin / kHandOver));
}

TEST_F(ChooserTest, APathTheHandOverCannotHoldIsSaidAsSuch) {
    // The hand-over file is CP936: a folder name outside it is no fault of the program folder.
    const fs::path folder = folders.root() / "año";
    fs::create_directories(folder);
    folders.sample("示例.txt", folder);
    c->Dir1.setPath(folder.string());
    c->Text1.setText("示例.txt");
    desk->expectMessage("数据文件路径为" + (folder / "示例.txt").string())
        .expectMessage("数据文件路径中有无法记录的字符，请将数据文件移至其他文件夹。");
    c->Command1.press();
    EXPECT_EQ(view.view(), nullptr);
    EXPECT_NE(view.chooser(), nullptr);
    // The refusal must not leave an empty or partial hand-over behind for a later layout to read.
    EXPECT_FALSE(fs::exists(folders.bin / kHandOver));
}

// "庐山" in code page 936 is valid UTF-8 too: the hand-over file holds the path the window opens.
TEST_F(ChooserTest, AFolderNamedInCharactersValidAsUtf8TooOpens) {
    const fs::path folder = folders.root() / "庐山";
    fs::create_directories(folder);
    folders.sample("示例.txt", folder);
    // 示例 in code page 936 holds the byte C0, which UTF-8 does not allow and which would settle the
    // encoding. 庐山 is C2 AE C9 BD, two valid UTF-8 pairs, so the file name has to be plain ASCII
    // for the case to arise.
    fs::rename(folder / "示例.txt", folder / "1.txt");
    c->Dir1.setPath(folder.string());
    c->Text1.setText("1.txt");
    desk->expectMessage("数据文件路径为" + (folder / "1.txt").string());
    c->Command1.press();
    ASSERT_EQ(desk->messages().size(), 1u);
    ASSERT_NE(view.view(), nullptr);
    EXPECT_EQ(view.view()->dataFilePath(), (folder / "1.txt").string());
    EXPECT_EQ(view.view()->Text1.text(), "示例");
}

// The join adds one slash unless the folder ends in one. Unlike the / operator of std::filesystem,
// it does not let a name with a leading slash replace the folder. An empty name gives the folder
// with a slash after it, which is no file and is refused.
TEST(ChosenPath, JoinsFolderAndNameAsText) {
    EXPECT_EQ(chosenDataFilePath("/home/u", "a.txt"), "/home/u/a.txt");
    EXPECT_EQ(chosenDataFilePath("/", "a.txt"), "/a.txt");
    EXPECT_EQ(chosenDataFilePath("/home/u", "/etc/passwd"), "/home/u//etc/passwd");
    EXPECT_EQ(chosenDataFilePath("/home/u", ""), "/home/u/");
}

}  // namespace
