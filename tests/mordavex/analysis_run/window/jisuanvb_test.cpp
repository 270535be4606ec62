// The run window, offscreen, driven through its controls with the scripted desktop: what it
// says, shows and writes, and that it holds a run together until the run has ended.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mordavex/analysis_run/core/staged_run.h"
#include "mordavex/analysis_run/window/jisuanvb.h"
#include "mordavex/main_window_and_wizard/main_window.h"
#include "platform/text/result_folder_lock.h"
#include "tests/support/gtest_support.h"
#include "platform/ui/programs.h"
#include "platform/ui/twips.h"
#include "tests/mordavex/analysis_run/core/run_fixtures.h"

namespace fs = std::filesystem;
namespace ui = molva::ui;
using namespace molva::mordavex;
using namespace molva::mordavex::testing;

namespace {

// Each test prepares the folders through the fixture, queues the message boxes it expects on the
// scripted desktop, sets folder and name with pick() and presses "运行". The press returns after the
// run has ended or been refused, so the window, the result files and the desktop's record can be
// read on the next line. Messages have to be queued before the press that brings them. What
// happens in mid-run is seen through duringNextPause, whose callbacks are called from inside that
// press.
const std::string kRunMessage(RunDataError::runMessage());
const char* const kSampleName = "功能测试trussNew.doc";
const char* const kRunFiles[] = {"TResult.doc",  "TResultm.txt", "TResults.txt",  "TResultt.txt",
                                 "TResultf.txt", "TResultc.txt", "TResultist.txt"};

// Results go to bin() and data files lie in data(), so a comparison of bin() before and after a
// run is not disturbed by the input. The program folder and the current folder belong to the whole
// process, hence the constructor's and destructor's care to set and restore them for the next
// test.
class RunWindowTest : public ::testing::Test {
protected:
    RunWindowTest() {
        fs::create_directories(bin());
        fs::create_directories(data());
        ui::setProgramFolder(bin());
        // Remembered before a window exists, because pressing "运行" leaves the current folder at
        // bin(), as the tests below check.
        startFolder_ = ui::currentFolder();
    }
    ~RunWindowTest() override {
        // The destructor's body runs before the members are destroyed, so the process has left the
        // temporary folder before `folder` goes.
        ui::setCurrentFolder(startFolder_);
        ui::setProgramFolder(std::nullopt);
    }
    fs::path bin() const { return folder.path() / "bin"; }
    fs::path data() const { return folder.path() / "数据"; }
    // Joined as text with "/", since the path message is compared with exactly this spelling.
    std::string pathOf(const std::string& name) const { return data().string() + "/" + name; }

    void copySample() {
        fs::copy_file(fs::path(MOLVA_SOURCE_DIR) / "examples" / kSampleName, data() / kSampleName,
                      fs::copy_options::overwrite_existing);
    }
    void fillBinWithEarlierFiles() {
        // The content differs from file to file, so a file emptied, rewritten or exchanged with
        // another shows up when filesIn(bin()) is compared.
        for (const char* name : kRunFiles) std::ofstream(bin() / name, std::ios::binary) << "earlier " << name;
    }
    // The window of one showing, at the data folder with this name typed.
    void pick(jisuanvb& w, const std::string& name) {
        w.Dir1.setPath(data().string());
        // The name is typed, not chosen from File1, so a name that is not in the list can be tried
        // too.
        w.Text1.setText(name);
    }

    TempFolder folder;
    ui::testing::ScopedDesktop desk;
    fs::path startFolder_;
};

// A size in twips passes through whole pixels and may come back slightly changed. The expected
// sizes take the same way, so the comparison holds whatever the number of twips to a pixel.
int quantised(int twips) { return ui::toTwips(ui::toPixels(twips)); }

TEST_F(RunWindowTest, OpensWithItsDesign) {
    jisuanvb w;
    w.show();
    EXPECT_EQ(w.caption(), "运行计算程序");
    EXPECT_EQ(w.scaleWidth(), quantised(8460));
    EXPECT_EQ(w.scaleHeight(), quantised(5220));
    EXPECT_EQ(w.borderStyle(), ui::BorderStyle::FixedSingle);
    EXPECT_EQ(w.Text1.text(), kSampleName);
    EXPECT_EQ(w.Text2.text(), "Tresult.doc");
    EXPECT_TRUE(w.Text2.locked());
    // This is also the status a refused run must leave behind; the tests of refusals below compare
    // with the same text.
    EXPECT_EQ(w.Text3.text(), "等待运行");
    EXPECT_TRUE(w.Text3.locked());
    EXPECT_TRUE(w.Text4.multiLine());
    EXPECT_TRUE(w.Text4.locked());
    EXPECT_EQ(w.Text4.text(), "");
    EXPECT_EQ(w.File1.pattern(), "*.doc;*.txt");
    EXPECT_EQ(w.Label1.caption(), "请输入数据文件名：");
    EXPECT_EQ(w.Label5.caption(), "单元类型数(若提示错误，取消坐标修正)");
    EXPECT_EQ(w.Label3.caption(), "运行信息：");
    EXPECT_EQ(w.Command1.caption(), "运行");
    EXPECT_EQ(w.Command2.caption(), "退出");
    EXPECT_TRUE(w.Command1.visible());
    EXPECT_TRUE(w.Command1.enabled());
    EXPECT_EQ(w.Text1.fontSize(), 10);
    EXPECT_EQ(w.Command1.left(), quantised(6480));
    EXPECT_EQ(w.Command1.top(), quantised(4800));
}

TEST_F(RunWindowTest, AFileClickedInTheListBecomesTheName) {
    std::ofstream(data() / "b.txt") << "x";
    std::ofstream(data() / "a.doc") << "x";
    std::ofstream(data() / "c.bmp") << "x";
    jisuanvb w;
    w.show();
    w.Dir1.setPath(data().string());
    // Three files were written, but c.bmp does not match "*.doc;*.txt", which leaves two.
    ASSERT_EQ(w.File1.listCount(), 2);
    // Positions count from 0 and the list is in name order: a.doc is 0 and b.txt is 1, although
    // b.txt was written first.
    w.File1.setListIndex(1);
    EXPECT_EQ(w.Text1.text(), "b.txt");
}

TEST_F(RunWindowTest, AMissingFileGivesOnlyTheMessageAndChangesNoFile) {
    fillBinWithEarlierFiles();
    const auto before = filesIn(bin());
    // Gives the wildcard names something to match: "*.doc" and "a?doc" would both find a.doc if
    // the name were taken as a pattern.
    std::ofstream(data() / "a.doc") << "x";
    for (const char* name : {"missing.doc", "*.doc", "a?doc", ""}) {
        SCOPED_TRACE(name);
        jisuanvb w;
        w.show();
        pick(w, name);
        // No path message is queued before this one: a name that fails is refused before the
        // window announces a data file path.
        desk->expectMessage(kRunMessage);
        w.Command1.press();
        EXPECT_EQ(filesIn(bin()), before);
        EXPECT_TRUE(w.Command1.enabled());
        EXPECT_EQ(w.Text3.text(), "等待运行");
        EXPECT_EQ(ui::currentFolder(), bin());
        ASSERT_FALSE(desk->messages().empty());
        EXPECT_EQ(desk->messages().back().request.icon, ui::Icon::Question);
        EXPECT_EQ(desk->messages().back().request.title, "提示");
    }
    // One message for each of the four names, counted over all the windows of the loop because
    // they share one desktop.
    EXPECT_EQ(desk->messages().size(), 4u);
    EXPECT_EQ(desk->beeps(), 0);
}

TEST_F(RunWindowTest, ACompleteRunEndsInRedWithoutItsButtonAndThreeBeeps) {
    copySample();
    jisuanvb w;
    w.show();
    pick(w, kSampleName);
    desk->expectMessage("数据文件路径为" + pathOf(kSampleName));
    std::vector<std::string> statusAtPauses;
    // Nine callbacks for the first nine of the eleven pauses listed below: one in each of the
    // seven steps and two during the data processing. The two last pauses, of 1000, are not looked
    // into.
    for (int i = 0; i < 9; ++i) desk->duringNextPause([&] { statusAtPauses.push_back(w.Text3.text()); });
    w.Command1.press();

    EXPECT_EQ(w.Text3.text(), "运算结束！");
    // Red is the lowest byte of the colour value, so 255 is full red and the 0 expected of Text4
    // is black.
    EXPECT_EQ(w.Text3.foreColor(), 255u);
    EXPECT_FALSE(w.Command1.visible());
    EXPECT_EQ(desk->beeps(), 3);
    EXPECT_EQ(desk->messages().size(), 1u);
    const std::vector<int> pauses = {50, 50, 50, 50, 50, 50, 50, 100, 100, 1000, 1000};
    EXPECT_EQ(desk->pauses(), pauses);
    const std::vector<std::string> statuses = {"步骤 1 运算中", "步骤 2 运算中", "步骤 3 运算中",
                                               "步骤 4 运算中", "步骤 5 运算中", "步骤 6 运算中",
                                               "步骤 7 运算中", "数据处理中,需要几秒钟", "数据处理中,需要几秒钟"};
    EXPECT_EQ(statusAtPauses, statuses);
    // rfind with start 0 can match at the very beginning only, so this checks how the text starts
    // without fixing the rest of the log.
    EXPECT_EQ(w.Text4.text().rfind("步骤 单元 截面/单元", 0), 0u);
    EXPECT_EQ(w.Text4.foreColor(), 0u);
    EXPECT_EQ(ui::currentFolder(), bin());
    for (const char* name : {"TResult.doc", "TResultm.txt", "TResults.txt"})
        EXPECT_EQ(readLines(bin() / name).back(), "TEND") << name;

    // One run per showing: a second press does nothing.
    w.Command1.press();
    // A new run would have announced its path first, so a count still at 1 shows that none was
    // begun.
    EXPECT_EQ(desk->messages().size(), 1u);
    EXPECT_TRUE(w.closeBox());
}

TEST_F(RunWindowTest, ARunUnderWayKeepsTheWindowAndRefusesASecondRun) {
    copySample();
    jisuanvb w;
    w.show();
    pick(w, kSampleName);
    desk->expectMessage("数据文件路径为" + pathOf(kSampleName));
    // Each starts at the opposite of what is expected, so the test also fails if the callback is
    // never called.
    bool closed = true, stillLoaded = false, enabled = true;
    // Called while the outer press is still running: closing, "退出" and the second "运行" all arrive
    // in the middle of the run.
    desk->duringNextPause([&] {
        closed = w.closeBox();
        w.Command2.press();
        stillLoaded = w.loaded() && w.visible();
        enabled = w.Command1.enabled();
        w.Command1.press();  // nothing: no second path message, no second run
    });
    w.Command1.press();
    EXPECT_FALSE(closed);
    EXPECT_TRUE(stillLoaded);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(desk->messages().size(), 1u);
    EXPECT_EQ(w.Text3.text(), "运算结束！");
    // Once the run has ended the window closes.
    w.Command2.press();
    EXPECT_FALSE(w.visible());
}

TEST_F(RunWindowTest, AFileWithoutEndEndsWithTheRunDataErrorMessage) {
    ModelBuilder model = exampleModel();
    // Two stages on top of the example's one, so the run gets as far as step 3 before it meets the
    // missing end.
    model.stage().stage();
    model.write(data() / "noend.doc", false);
    // The message names the place; the same failure of the core gives the text.
    std::string expected;
    {
        // The direct run has a folder of its own and leaves bin() to the window's run.
        TempFolder scratch;
        try {
            run::RunStagedAnalysis({data() / "noend.doc", scratch.path()});
        } catch (const RunDataError& e) {
            expected = run::runFailureText(e);
        }
    }
    // Guards the comparison below: had the core not thrown, `expected` would be empty and this
    // would stop the test.
    ASSERT_EQ(expected.rfind(kRunMessage, 0), 0u);

    jisuanvb w;
    w.show();
    pick(w, "noend.doc");
    desk->expectMessage("数据文件路径为" + pathOf("noend.doc"));
    desk->expectMessage(expected);
    w.Command1.press();
    EXPECT_EQ(desk->messages().back().request.icon, ui::Icon::Question);
    EXPECT_EQ(desk->beeps(), 0);
    // A failed run leaves the button visible but disabled. A complete run hides it, and a refused
    // one keeps it enabled for another try.
    EXPECT_FALSE(w.Command1.enabled());
    EXPECT_TRUE(w.Command1.visible());
    EXPECT_EQ(w.Text3.text(), "步骤 3 运算中");
    // The file holds the number of the step in which the run stopped, the same 3 that the status
    // shows.
    EXPECT_EQ(readBytes(bin() / "TResultist.txt"), " 3 \r\n");
    EXPECT_EQ(ui::currentFolder(), bin());
    // A failed run leaves the button disabled; the window closes.
    w.Command1.press();
    EXPECT_EQ(desk->messages().size(), 2u);
    EXPECT_TRUE(w.closeBox());
}

// Another calculation (here a lock held as another process holds it) writing the program folder's
// result files: "运行" is refused at once with the message, nothing is written, and the window
// runs once that calculation has ended.
TEST_F(RunWindowTest, WhileAnotherCalculationHoldsTheResultFolderTheRunIsRefused) {
    copySample();
    fillBinWithEarlierFiles();
    const auto before = filesIn(bin());
    jisuanvb w;
    w.show();
    pick(w, kSampleName);
    {
        // The block bounds the lock's life: it is given up at the closing brace, and the next
        // press finds the folder free.
        molva::text::ResultFolderLock other(bin(), "TResult");
        // This message is the only one queued, so the folder must be found busy before the path is
        // announced.
        desk->expectMessage("另一运算正在向文件夹 " + bin().string() + " 写入结果文件，请在该运算结束后再运行。");
        w.Command1.press();
        EXPECT_EQ(desk->messages().back().request.title, "提示");
        auto after = filesIn(bin());
        // The lock's own file may appear in the folder and is no result, so it is left out of the
        // comparison; erase does nothing if it is absent.
        after.erase(".TResult.lock");
        EXPECT_EQ(after, before);
        EXPECT_TRUE(w.Command1.enabled());
        EXPECT_EQ(w.Text3.text(), "等待运行");
    }
    desk->expectMessage("数据文件路径为" + pathOf(kSampleName));
    w.Command1.press();
    EXPECT_EQ(w.Text3.text(), "运算结束！");
}

// A result file that cannot be written is no fault of the data file: the message names the file
// and the reason instead. Found before anything changed, the run is refused and "运行" stays for
// the next try.
TEST_F(RunWindowTest, AResultFileThatCannotBeWrittenIsNamedWithTheReason) {
    copySample();
    // A folder under a result file's name cannot be opened for writing by any user, whereas
    // withdrawn write permission would not stop root.
    fs::create_directory(bin() / "TResults.txt");
    jisuanvb w;
    w.show();
    pick(w, kSampleName);
    desk->expectMessage("数据文件路径为" + pathOf(kSampleName));
    desk->expectMessage("无法写入文件 " + (bin() / "TResults.txt").string() + "：这个名称是一个文件夹。");
    w.Command1.press();
    EXPECT_TRUE(w.Command1.enabled());
    EXPECT_EQ(w.Text3.text(), "等待运行");
    // fs::remove takes away a folder only when it is empty, so this would throw if something had
    // been written inside.
    fs::remove(bin() / "TResults.txt");
    desk->expectMessage("数据文件路径为" + pathOf(kSampleName));
    w.Command1.press();
    EXPECT_EQ(w.Text3.text(), "运算结束！");
}

TEST_F(RunWindowTest, ATypeLogBeyondTheLimitTurnsRedAndTheRunGoesOn) {
    // 951 element types: every element its own geometry.
    ModelBuilder model("类型");
    // The second value grows as 0.001·n², so from node to node it rises by 0.001, 0.003, 0.005 and
    // so on, and no two elements have the same slope. Counting from 0 gives the 952 nodes that 951
    // elements in a chain need.
    for (int n = 0; n <= 951; ++n) model.node(n, 0.001 * n * n);
    for (int e = 1; e <= 951; ++e) model.element(e, e + 1, 1);
    model.support(1, 1).support(1, 2).support(1, 3);
    model.cables(0).material(210, 0).section(100, 2, 10, 10, 1).flags(2, 2);
    model.stage();
    model.write(data() / "types.doc");
    jisuanvb w;
    w.show();
    pick(w, "types.doc");
    desk->expectMessage("数据文件路径为" + pathOf("types.doc"));
    w.Command1.press();
    // The warning replaces the whole log and is not added to its end, hence the comparison with
    // the full text.
    EXPECT_EQ(w.Text4.text(), "超出限定范围，计算成果不可用!");
    EXPECT_EQ(w.Text4.foreColor(), 255u);
    EXPECT_EQ(w.Text3.text(), "运算结束！");
}

// As a user would: the main window's "运算", the folder and file lists, "运行", "退出". The run
// writes what the run core writes when called directly.
TEST_F(RunWindowTest, TheMainWindowsRunWritesWhatTheCoreWrites) {
    copySample();
    ui::setCurrentFolder(bin());
    mordavex::Windows windows;
    windows.run = [] { showRunWindow(); };  // what the program's main() hands the main window
    mordavex main(std::move(windows));
    main.show();
    // Only queued here; it is called when main.jisuan.click() shows the window modally. That is
    // why the path message can be queued after it and still be in time for the press inside.
    desk->expectModal<jisuanvb>([&](jisuanvb& w) {
        w.Dir1.setPath(data().string());
        int index = -1;
        // Looked up by name, so the test does not depend on the file's place in the list.
        for (int i = 0; i < w.File1.listCount(); ++i)
            if (w.File1.item(i) == kSampleName) index = i;
        ASSERT_GE(index, 0);
        // The window opens with the sample's name already typed; emptying the box proves that the
        // name comes from the click in the list.
        w.Text1.setText("");
        w.File1.setListIndex(index);
        EXPECT_EQ(w.Text1.text(), kSampleName);
        w.Command1.press();
        EXPECT_EQ(w.Text3.text(), "运算结束！");
        w.Command2.press();
    });
    desk->expectMessage("数据文件路径为" + pathOf(kSampleName));
    main.jisuan.click();
    EXPECT_EQ(desk->modalShows(), std::vector<std::string>{"jisuanvb"});

    TempFolder direct;
    run::RunStagedAnalysis({data() / kSampleName, direct.path()});
    for (const char* name : kRunFiles) EXPECT_EQ(readBytes(bin() / name), readBytes(direct.path() / name)) << name;
}

}  // namespace
