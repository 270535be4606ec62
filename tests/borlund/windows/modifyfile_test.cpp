// The data file editor launcher offscreen.
#include "borlund/main_window/borlund_window.h"
#include "borlund/windows/modifyfile.h"
#include "tests/support/gtest_support.h"
#include "tests/borlund/main_window/borlund_test_support.h"

namespace {

using namespace borlund_ui_test;
using namespace molva::borlund;
namespace ui = molva::ui;

class EditorLauncherTest : public ::testing::Test {
protected:
    EditorLauncherTest() {
        // The content is no pile data: the launcher hands the file over without reading it as
        // such, so any bytes will do.
        writeBytes(folder.bin() / "功能测试pile.doc", "data");
        main.show();
    }
    WorkFolder folder;
    ui::testing::ScopedDesktop desk;
    borlund main;
};

// With no WORDPAD.EXE in the program folder the file goes to the desktop's own opening of
// documents, which is why starts() must stay empty.
TEST_F(EditorLauncherTest, DefaultNameInTheProgramFolderOpensWithTheDesktopAndTheWindowStays) {
    const std::string path = (folder.bin() / "功能测试pile.doc").string();
    desk->expectModal<modifyfile>([&](modifyfile& m) {
        EXPECT_EQ(m.caption(), "编辑数据文件");
        EXPECT_EQ(m.Text1.text(), "功能测试pile.doc");
        m.Command1.press();
        EXPECT_TRUE(m.visible());
        m.Command2.press();
    });
    desk->expectMessage("数据文件路径为" + path);
    main.edit2.click();
    ASSERT_EQ(desk->openedDocuments().size(), 1u);
    EXPECT_EQ(desk->openedDocuments()[0], path);
    EXPECT_TRUE(desk->starts().empty());
}

TEST_F(EditorLauncherTest, AMissingFileIsNamedAndTheProgramFolderBecomesCurrent) {
    const std::string path = (folder.path() / "nofile.txt").string();
    desk->expectModal<modifyfile>([&](modifyfile& m) {
        m.Dir1.setPath(folder.path().string());
        m.Text1.setText("nofile.txt");
        m.Command1.press();
        EXPECT_TRUE(m.visible());
        m.Command2.press();
    });
    desk->expectMessage(path + " 文件不存在");
    main.edit2.click();
    EXPECT_EQ(desk->messages()[0].request.icon, ui::Icon::Question);
    // The window was set to another folder, so this shows that the program folder is made current
    // even when the file is missing.
    EXPECT_EQ(ui::currentFolder(), folder.bin());
    EXPECT_TRUE(desk->openedDocuments().empty());
}

TEST_F(EditorLauncherTest, TheEditorBesideTheProgramTakesThePathAndTheWindowCloses) {
    // An empty file is enough, as the test desktop records the start and runs nothing. Its
    // presence alone switches the launcher from opening the document to starting this program.
    writeBytes(folder.bin() / "WORDPAD.EXE", "");
    writeBytes(folder.path() / "my pile.txt", "data");
    desk->expectModal<modifyfile>([&](modifyfile& m) {
        m.Dir1.setPath(folder.path().string());
        ASSERT_EQ(m.File1.listCount(), 1);
        m.File1.setListIndex(0);
        EXPECT_EQ(m.Text1.text(), "my pile.txt");
        m.Command1.press();
        // Unlike the opening through the desktop, a started editor closes the window by itself, so
        // no Command2 press follows.
        EXPECT_FALSE(m.visible());
    });
    desk->expectMessage("数据文件路径为" + (folder.path() / "my pile.txt").string());
    main.edit2.click();
    ASSERT_EQ(desk->starts().size(), 1u);
    EXPECT_EQ(desk->starts()[0].program, folder.bin() / "WORDPAD.EXE");
    // The path holds a space and must still arrive as one argument, without added quotes.
    EXPECT_EQ(desk->starts()[0].arguments, std::vector<std::string>{(folder.path() / "my pile.txt").string()});
    EXPECT_EQ(ui::currentFolder(), folder.bin());
}

}  // namespace
