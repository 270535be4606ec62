// The input wizard driven offscreen through its windows: what it writes, what the transcript
// holds, what it says.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include <QFontMetricsF>

#include "mordavex/main_window_and_wizard/hand_over_files.h"
#include "mordavex/main_window_and_wizard/main_window.h"
#include "mordavex/structure_file/structure_file.h"
#include "platform/text/save_file.h"
#include "platform/text/text_file.h"
#include "tests/support/gtest_support.h"
#include "platform/ui/saving.h"
#include "platform/ui/surface/picture_box.h"
#include "platform/ui/twips.h"
#include "tests/mordavex/main_window_and_wizard/temp_folder.h"
#include "tests/mordavex/main_window_and_wizard/wizard_script.h"

namespace fs = std::filesystem;
using namespace wizard_test;

namespace {

std::string bytesOf(const fs::path& path) {
    // Binary mode keeps the line ends as they are stored, so a comparison covers the CR characters
    // too.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    // The break is put before every line but the first, which matches a transcript that does not
    // end in an empty line.
    for (std::size_t k = 0; k < lines.size(); ++k) text += (k ? "\r\n" : "") + lines[k];
    return text;
}

class WizardTest : public ::testing::Test {
protected:
    WizardTest() { main.load(); }

    // Opens the first window from the main window and fills it in, but presses nothing; the
    // caller's press of Command1 starts the wizard. The project goes into Text3 and the node count
    // into Text2, not in the order of the arguments.
    wenjian& firstWindow(const std::string& file, const std::string& project, const std::string& nodes) {
        main.makefile.click();
        wenjian& w = *main.wenjianWindow.get();
        w.Text1.setText(file);
        w.Text3.setText(project);
        w.Text2.setText(nodes);
        return w;
    }

    // The order of these members matters. script keeps a reference to the desktop, and main is
    // destroyed first, while the desktop and the folder still exist.
    TempFolder folder;
    ui::testing::ScopedDesktop desk;
    WizardScript script{*desk};
    mordavex main;
};

// The main window's text after the example, one entry per line. Model records are joined with ", "
// and have no padding, unlike the data file. Load records start with a place for the sign, as in "
// 2, 0, 100, 0", and the two correction flags stand as "2,2".
const std::vector<std::string> kExampleTranscript = {
    "项目名称", "示例", "节点总数", "2", "节点号  X坐标  Y坐标", "1, 0, 0", "2, 10.5, 0", "单元总数", "1",
    "单元号   I端节点编号  J端节点编号  对应截面编号  I端联结方式  J端联结方式", "1, 1, 2, 1, 1, 1",
    "单元号   安装工况   拆除工况", "1, 1, 1000", "支座总数", "3",
    "支座编号  支座所在节点号  支座约束方向信息  支座类型信息", "1, 1, 1, 0", "2, 1, 2, 0", "3, 2, 2, 0",
    "支座编号 安装工况   拆除工况", "1, 1, 1000", "2, 1, 1000", "3, 1, 1000", "缆索总数", "0",
    "材料特性组合总数", "1", "材料编号 弹性模量  材料容重  温度线膨胀系数", "1, 210, 78.5, 1.18E-05",
    "截面分类总数", "1", "截面编号 面积    惯性矩            上翼面积矩       下翼面积矩      对应材料编号",
    "1, 1, 1, 100, 100, 1", "弹性模量修正信息    原结构坐标修正信息", "2,2",
    "工况荷载包括1:节点集中力:节点号_水平力_竖向力_弯矩",
    "  2:单元集中力:单元号_作用点至小节点号距离_水平力_竖向力_弯矩",
    "  3:单元均布荷载:单元号_1点距离_2点距离_1水平力_2水平力_1竖向力_2竖向力",
    "  4:强迫位移:节点号_水平位移_竖向位移_转角", "  5:索张拉:索单元号_拉力",
    "  6:温度荷载:单元号_上翼温度_下翼温度。共六项荷载:无某项荷载该项应填0。", "1Step--加载", "1",
    " 2, 0, 100, 0", "0", "0", "0", "0", "0", "END"};

// The model windows are queued one by one because exampleModel cannot pass on what the windows
// showed when they opened, which is checked at the end.
TEST_F(WizardTest, WritesTheDocumentedExampleByteForByte) {
    std::vector<Shown> nodes, materials, sections;
    script.step<wenjianxy>({}, &nodes);
    script.step<wenjianxy>({"10.5", "0"}, &nodes);
    script.step<wenjianelement1>({"1"});
    script.element({"1", "2", "1", "0", "0", "0"}, "1-固接", "1-固接");
    script.step<wenjianinstall>({});
    script.step<wenjiansupport2>({"3"});
    script.support("1", "1--水平支座", "0--双向支座");
    script.support("1", "2--竖向支座", "0--双向支座");
    script.support("2", "2--竖向支座", "0--双向支座");
    for (int k = 0; k < 3; ++k) script.step<wenjiansupport1>({});
    script.step<wenjianlansuo1>({"0"});
    script.step<wenjianE1>({"1"});
    script.step<wenjianE>({}, &materials);
    script.step<wenjiansection1>({"1"});
    script.step<wenjiansection>({}, &sections);
    script.flags("2--不修正", "2--不修正");
    script.step<wenjiangongkuang>({"1"});
    script.step<wenjianjiedian1>({"1", "加载"});
    // Node 2 with a vertical load of 100, which becomes the transcript line " 2, 0, 100, 0".
    script.step<wenjianjiedian>({"2", "0", "100", "0"});
    script.step<wenjiandanyuan2>({"0"});
    script.step<wenjianjunbu3>({"0"});
    script.step<wenjianweiyi1>({"0"});
    script.step<wenjianlansuo2>({"0"});
    script.step<wenjianwendu1>({"0"});

    wenjian& first = firstWindow("示例", "示例", "2");
    // This single press runs through all the queued windows and returns when the wizard has ended.
    first.Command1.press();

    EXPECT_EQ(bytesOf("示例.txt"), bytesOf(fs::path(MOLVA_TEST_DATA_DIR) / "example_structure.txt"));
    EXPECT_EQ(main.Text1.text(), joined(kExampleTranscript));
    EXPECT_EQ(folder.handOverFiles(), std::vector<std::string>{});
    EXPECT_TRUE(desk->messages().empty());

    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].caption, "建立文件_步骤1_节点信息1坐标信息");
    // The first node is offered at 0, 0 with both increments 0. The empty answer accepted just
    // that.
    EXPECT_EQ(nodes[0].texts, (std::vector<std::string>{"0", "0", "0", "0"}));
    EXPECT_EQ(nodes[1].caption, "建立文件_步骤1_节点信息2坐标信息");
    // The material window was answered without typing, so these offered texts are also where the
    // transcript line "1, 210, 78.5, 1.18E-05" comes from.
    EXPECT_EQ(materials.at(0).texts, (std::vector<std::string>{"210", "78.5", "1.18E-05"}));
    EXPECT_EQ(materials.at(0).caption, "建立文件_步骤6_材料信息1材料特性");
    EXPECT_EQ(sections.at(0).texts, (std::vector<std::string>{"1.0", "1.0", "100.0", "100.0", "1"}));
}

TEST_F(WizardTest, IncrementsAndAcceptedValuesCarryToTheNextRecord) {
    std::vector<Shown> nodes, elements, materials, sections, supports;
    // The third and fourth boxes are increments. Node 1 at 2, 0 with increments 2 and 0.5 makes
    // the window offer 4, 0.5 for node 2 and then 6, 1 for node 3, while the increments themselves
    // carry over unchanged.
    script.step<wenjianxy>({"2", "0", "2", "0.5"}, &nodes);
    script.step<wenjianxy>({}, &nodes);
    script.step<wenjianxy>({}, &nodes);
    script.step<wenjianelement1>({"2"});
    // The last three boxes are the increments of the first three, so 1, 2, 1 with increments of 1
    // is offered next as 2, 3, 2. The two connections are carried as chosen.
    script.element({"1", "2", "1", "1", "1", "1"}, "0-铰接", "1-固接");
    script.step<wenjianelement>({}, &elements, [&](wenjianelement& w) {
        // step has already added this showing, so back() is its entry, and the two list choices
        // are appended behind the box texts.
        elements.back().texts.push_back(w.Combo1.text());
        elements.back().texts.push_back(w.Combo2.text());
    });
    script.step<wenjianinstall>({"2", "7"});
    // The second entry of elements comes from this window, not from the element window: it holds
    // the 2 and 7 accepted for element 1.
    script.step<wenjianinstall>({}, &elements);
    script.step<wenjiansupport2>({"3"});
    script.support("4", "2--竖向支座", "2--抗压/顺时弯支座");
    script.step<wenjiansupport>({}, &supports, [&](wenjiansupport& w) {
        supports.back().texts.push_back(w.Combo1.text());
        supports.back().texts.push_back(w.Combo2.text());
    });
    // Only the node is typed. Direction and type stay as carried from the support before, which
    // the model read back below confirms with 2 and 2.
    script.step<wenjiansupport>({"5"});
    for (int k = 0; k < 3; ++k) script.step<wenjiansupport1>({});
    script.step<wenjianlansuo1>({"0"});
    script.step<wenjianE1>({"2"});
    // The accepted 0.00001 comes back in the next window as "1E-05", the number written out again
    // and not the text that was typed.
    script.step<wenjianE>({"200", "0", "0.00001"});
    script.step<wenjianE>({}, &materials);
    script.step<wenjiansection1>({"2"});
    script.step<wenjiansection>({"12.5", "0", "3", "4", "2"});
    script.step<wenjiansection>({}, &sections);
    script.flags("1--修正", "2--不修正");
    script.step<wenjiangongkuang>({"1"});
    script.emptyStage("自重");

    firstWindow("regular", "规则结构", "3").Command1.press();

    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[1].texts, (std::vector<std::string>{"4", "0.5", "2", "0.5"}));
    EXPECT_EQ(nodes[2].texts, (std::vector<std::string>{"6", "1", "2", "0.5"}));
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].texts, (std::vector<std::string>{"2", "3", "2", "1", "1", "1", "0-铰接", "1-固接"}));
    EXPECT_EQ(elements[1].texts, (std::vector<std::string>{"2", "7"}));
    EXPECT_EQ(supports.at(0).texts, (std::vector<std::string>{"4", "2--竖向支座", "2--抗压/顺时弯支座"}));
    EXPECT_EQ(materials.at(0).texts, (std::vector<std::string>{"200", "0", "1E-05"}));
    EXPECT_EQ(sections.at(0).texts, (std::vector<std::string>{"12.5", "0", "3", "4", "2"}));

    // Reading the file back shows that carried values were also written and not just displayed.
    // The lists count from 0, so elementStages[1] is element 2 and supports[2] is support 3.
    const auto model = molva::mordavex::readStructureFile("regular.txt");
    EXPECT_EQ(model.model.nodes.size(), 3u);
    EXPECT_EQ(model.model.modulusCorrectionFlag, 1);
    EXPECT_EQ(model.model.coordinateCorrectionFlag, 2);
    EXPECT_EQ(model.model.elementStages[1].install, 2);
    EXPECT_EQ(model.model.elementStages[1].removal, 7);
    EXPECT_EQ(model.model.supports[2].node, 5);
    EXPECT_EQ(model.model.supports[2].direction, 2);
    EXPECT_EQ(model.model.supports[2].type, 2);
    EXPECT_EQ(model.stages.at(0).header, "1Step--自重");
}

// An element typed from node 5 to node 3 is turned round so that the smaller node comes first, and
// the connections must change places with the nodes. The next element window has to offer the
// turned element, not the typed one.
TEST_F(WizardTest, ReversedElementMovesBothEndsWithTheirConnections) {
    std::vector<Shown> next;
    script.step<wenjianxy>({}).step<wenjianxy>({"1", "0"});
    script.step<wenjianelement1>({"2"});
    script.element({"5", "3", "2", "0", "0", "0"}, "0-铰接", "1-固接");
    script.step<wenjianelement>({}, &next, [&](wenjianelement& w) {
        next.back().texts.push_back(w.Combo1.text());
        next.back().texts.push_back(w.Combo2.text());
        // Command2 is the quit button. Quitting in the window of element 2 leaves element 1 as the
        // last record in the file.
        w.Command2.press();
    });
    firstWindow("swap", "p", "2");
    EXPECT_THROW(main.wenjianWindow->Command1.press(), ui::ProgramEnded);

    const std::string file = molva::text::readTextFile("swap.txt", molva::text::FileKind::StructureData);
    // Node 3 keeps its fixed end, node 5 its hinge.
    EXPECT_NE(file.find("\r\n1,       003,        005,        002,          1,          0\r\n"), std::string::npos)
        << file;
    EXPECT_NE(main.Text1.text().find("\r\n1, 3, 5, 2, 1, 0"), std::string::npos);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].texts, (std::vector<std::string>{"3", "5", "2", "0", "0", "0", "1-固接", "0-铰接"}));
}

// The first window announces five nodes and the user quits in the third node window, after two
// records were accepted.
TEST_F(WizardTest, QuitOnTheThirdNodeWindowKeepsTwoRecordsAndEndsTheProgram) {
    script.step<wenjianxy>({}).step<wenjianxy>({"3", "0"});
    desk->expectModal<wenjianxy>([](wenjianxy& w) { w.Command2.press(); });
    firstWindow("quit", "p", "5");
    EXPECT_THROW(main.wenjianWindow->Command1.press(), ui::ProgramEnded);
    EXPECT_TRUE(desk->ended());
    // The count keeps the 5 from the first window although two records follow, and no END line is
    // written.
    EXPECT_EQ(molva::text::readTextFile("quit.txt", molva::text::FileKind::StructureData),
              "项目名称\r\np\r\n节点总数\r\n5\r\n节点号 X坐标      Y坐标\r\n1,     .000,      .000\r\n"
              "2,     3.000,     .000\r\n");
    EXPECT_EQ(folder.handOverFiles(), std::vector<std::string>{});
}

// Until the wizard ends the earlier file of that name is untouched; when what was written so far
// cannot take its name, the user is told and that file stays as it was.
TEST_F(WizardTest, QuitWhoseFileCannotBeWrittenSaysSoAndKeepsTheEarlierFile) {
    std::ofstream("kept.txt", std::ios::binary) << "earlier";
    // kept.txt exists already, so the first window asks before it starts; Yes lets the wizard go
    // on.
    desk->expectMessage("文件已经存在，是否覆盖？", ui::Answer::Yes);
    desk->expectModal<wenjianxy>([](wenjianxy& w) {
        // Checked while the wizard is running: the accepted overwrite has not touched the earlier
        // file yet.
        EXPECT_EQ(molva::text::readTextFile("kept.txt", molva::text::FileKind::StructureData), "earlier");
        // The fault is set only now, so the first window starts normally and the save made on
        // quitting is the one that fails.
        molva::text::testing::failSaveWrite(1);
        w.Command2.press();
    });
    desk->expectMessage(ui::saveFailedText("kept.txt", "磁盘空间不足。"));
    firstWindow("kept", "p", "2");
    EXPECT_THROW(main.wenjianWindow->Command1.press(), ui::ProgramEnded);
    // Cleared at once, so that the fault cannot reach a later test in the same process.
    molva::text::testing::clearSaveFaults();
    EXPECT_EQ(molva::text::readTextFile("kept.txt", molva::text::FileKind::StructureData), "earlier");
    EXPECT_EQ(folder.handOverFiles(), std::vector<std::string>{});
    // The earlier file is the single entry in the folder, so the failed save left no partial or
    // temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

// Count windows read their stage label from a hand-over file, so quitting in one must clear that
// file away as well. Stage 1 is complete here, and the user quits in the second count window of
// stage 2.
TEST_F(WizardTest, QuitInAStageCountWindowLeavesNoHandOverFile) {
    script.exampleModel();
    script.step<wenjiangongkuang>({"2"});
    script.emptyStage("加载");
    script.step<wenjianjiedian1>({"0", "二"});
    desk->expectModal<wenjiandanyuan2>([](wenjiandanyuan2& w) { w.Command2.press(); });
    firstWindow("q2", "p", "2");
    EXPECT_THROW(main.wenjianWindow->Command1.press(), ui::ProgramEnded);
    EXPECT_EQ(folder.handOverFiles(), std::vector<std::string>{});
    const std::string file = molva::text::readTextFile("q2.txt", molva::text::FileKind::StructureData);
    // Stage 2 got its header and its nodal count of 0. The group whose window was left has no line
    // at all.
    EXPECT_TRUE(file.ends_with("\r\n2Step--二\r\n0\r\n")) << file;
}

TEST_F(WizardTest, CloseBoxLeavesStepWindowsOpen) {
    int closed = 0;
    // A refused close must leave the window visible, and the callers go on to press Command1 to
    // show that it still works.
    auto tryClose = [&](ui::Form& w) {
        EXPECT_FALSE(w.closeBox()) << w.name();
        EXPECT_TRUE(w.visible()) << w.name();
        ++closed;
    };
    desk->expectModal<wenjianxy>([&](wenjianxy& w) { tryClose(w); w.Command1.press(); });
    desk->expectModal<wenjianxy>([&](wenjianxy& w) { w.Text1.setText("1"); w.Command1.press(); });
    desk->expectModal<wenjianelement1>([&](wenjianelement1& w) {
        tryClose(w);
        w.Text1.setText("1");
        w.Command1.press();
    });
    script.element({"1", "2", "1", "0", "0", "0"}, "1-固接", "1-固接");
    script.step<wenjianinstall>({});
    script.step<wenjiansupport2>({"3"});
    for (int k = 0; k < 3; ++k) script.support("1", "1--水平支座", "0--双向支座");
    for (int k = 0; k < 3; ++k) script.step<wenjiansupport1>({});
    script.step<wenjianlansuo1>({"0"});
    script.step<wenjianE1>({"1"});
    script.step<wenjianE>({});
    script.step<wenjiansection1>({"1"});
    script.step<wenjiansection>({});
    // The flags are accepted as the window offers them, since neither list is touched.
    desk->expectModal<wenjianwendu>([&](wenjianwendu& w) { tryClose(w); w.Command1.press(); });
    script.step<wenjiangongkuang>({"1"});
    // A nodal count of 1 is needed here, or the nodal record window tested next would not open.
    desk->expectModal<wenjianjiedian1>([&](wenjianjiedian1& w) { tryClose(w); w.Text1.setText("1"); w.Command1.press(); });
    desk->expectModal<wenjianjiedian>([&](wenjianjiedian& w) { tryClose(w); w.Command1.press(); });
    script.step<wenjiandanyuan2>({"0"}).step<wenjianjunbu3>({"0"}).step<wenjianweiyi1>({"0"});
    script.step<wenjianlansuo2>({"0"}).step<wenjianwendu1>({"0"});
    firstWindow("close", "p", "2").Command1.press();
    // The windows tried are the node, element count, correction flags, stage start and nodal load
    // windows.
    EXPECT_EQ(closed, 5);
    // The nodal record was accepted as offered, node 1 with three zeros. The five 0 lines after it
    // are the other load groups.
    EXPECT_TRUE(molva::text::readTextFile("close.txt", molva::text::FileKind::StructureData).ends_with("\r\n1\r\n1,     .000,       .000,       .000\r\n0\r\n0\r\n0\r\n0\r\n0\r\nEND\r\n"));
}

// ---- the first window ----

// Each case ends the program ("退出" in the first node window), so each has its own desktop.
class FirstWindowTest : public ::testing::Test {
protected:
    // Runs the first window with the texts given, quits in the first node window, and returns
    // the first window's name box.
    std::string runAndQuit(ui::testing::ScopedDesktop& desk, const std::string& file, const std::string& nodes) {
        // The main window belongs to this one run, while the desktop is the caller's and outlives
        // it.
        mordavex main;
        main.load();
        desk->expectModal<wenjianxy>([](wenjianxy& w) { w.Command2.press(); });
        main.makefile.click();
        wenjian& w = *main.wenjianWindow.get();
        w.Text1.setText(file);
        w.Text3.setText("p");
        w.Text2.setText(nodes);
        EXPECT_THROW(w.Command1.press(), ui::ProgramEnded) << file;
        EXPECT_TRUE(desk->ended());
        // The window puts the final file name back into its box, so typing "data" gives "data.txt"
        // here.
        return w.Text1.text();
    }
    TempFolder folder;
};

TEST_F(FirstWindowTest, NameRule) {
    const std::pair<const char*, const char*> cases[] = {
        {"Data.TXT", "Data.TXT"}, {"data", "data.txt"}, {"data.dat", "data.dat.txt"}, {"b.DOC", "b.DOC"}};
    // Each name is both read back from the box and looked up on disk, so a difference between the
    // shown and the written name would be found.
    for (const auto& [typed, written] : cases) {
        ui::testing::ScopedDesktop desk;
        EXPECT_EQ(runAndQuit(desk, typed, "2"), written);
        EXPECT_TRUE(fs::exists(written)) << written;
    }
    // "data.dat" was typed but must not exist under that name, since the file written is
    // data.dat.txt.
    EXPECT_FALSE(fs::exists("data.dat"));
    EXPECT_EQ(folder.handOverFiles(), std::vector<std::string>{});
}

// With "a" typed, an existing a.doc is enough to raise the question, although the file to be
// written is a.txt. Yes leaves a.doc as it was.
TEST_F(FirstWindowTest, ExistingDocFileIsAskedAboutAndYesWritesTxt) {
    std::ofstream("a.doc") << "keep";
    ui::testing::ScopedDesktop desk;
    desk->expectMessage("文件已经存在，是否覆盖？", ui::Answer::Yes);
    EXPECT_EQ(runAndQuit(desk, "a", "2"), "a.txt");
    EXPECT_TRUE(fs::exists("a.txt"));
    EXPECT_EQ(bytesOf("a.doc"), "keep");
    ASSERT_EQ(desk->messages().size(), 1u);
    EXPECT_EQ(desk->messages()[0].request.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(desk->messages()[0].request.title, "提示");
    EXPECT_EQ(desk->messages()[0].request.icon, ui::Icon::None);
}

TEST_F(FirstWindowTest, NodeCountIsRoundedHalfToEven) {
    // Both ties go to the even number: 2.5 goes down to 2 and 1.5 goes up to 2.
    for (const auto& [typed, file] : {std::pair{"2.5", "n25"}, {"1.5", "n15"}}) {
        ui::testing::ScopedDesktop desk;
        runAndQuit(desk, file, typed);
        EXPECT_NE(molva::text::readTextFile(std::string(file) + ".txt", molva::text::FileKind::StructureData).find("节点总数\r\n2\r\n"), std::string::npos);
    }
}

TEST_F(WizardTest, OverwriteAnsweredNoWritesNothingAndKeepsTheWindow) {
    std::ofstream("old.txt") << "old";
    desk->expectMessage("文件已经存在，是否覆盖？", ui::Answer::No);
    wenjian& w = firstWindow("old", "p", "2");
    w.Command1.press();
    EXPECT_EQ(bytesOf("old.txt"), "old");
    EXPECT_TRUE(w.visible());
    // The box still reads "old", as typed, and not "old.txt".
    EXPECT_EQ(w.Text1.text(), "old");
    // The main window still holds its start-up text, so no transcript was begun.
    EXPECT_EQ(main.Text1.text(), startUpFileList());
}

TEST_F(WizardTest, RefusedFirstWindowWritesNothing) {
    // Each row is file name, project name and node count, with one of them unacceptable. "0.5"
    // rounds to 0, which is below the minimum of 2.
    const std::vector<std::vector<std::string>> refused = {
        {"f", "p", "1"}, {"f", "p", "0.5"}, {"f", "p", "abc"}, {"", "p", "2"}, {"f,g", "p", "2"},
        {"f", "", "2"},  {"f", "p，q", "2"}, {"f", "p", "2,5"},
    };
    for (const auto& r : refused) {
        // The first window has a shorter message of its own; the step windows use the longer one
        // expected in RefusalTest.
        desk->expectMessage("数据格式错误");
        wenjian& w = firstWindow(r[0], r[1], r[2]);
        w.Command1.press();
        EXPECT_TRUE(w.visible());
        EXPECT_EQ(w.Text1.text(), r[0]);
        EXPECT_EQ(w.Text3.text(), r[1]);
        EXPECT_EQ(w.Text2.text(), r[2]);
        EXPECT_EQ(desk->messages().back().request.icon, ui::Icon::Question);
    }
    // An empty folder rules out both a data file and a hand-over file after all the refusals.
    EXPECT_TRUE(fs::is_empty(folder.path()));
    EXPECT_EQ(main.Text1.text(), startUpFileList());
}

TEST_F(WizardTest, DataFileThatCannotBeCreatedKeepsTheWindowOpen) {
    // The message has two lines, the window's own refusal and the reason the save gave. It names
    // the final file, so ".txt" has been added by then.
    desk->expectMessage(std::string(kFirstWindowRefusal) + "\r\n" + ui::saveFailedText("no_such_folder/f.txt", "文件夹不存在。"));
    wenjian& w = firstWindow("no_such_folder/f", "p", "2");
    w.Command1.press();
    EXPECT_TRUE(w.visible());
    EXPECT_EQ(main.Text1.text(), startUpFileList());
}

// ---- the stage part ----

TEST_F(WizardTest, ThreeStagesReadBackToTheSameModel) {
    script.exampleModel();
    script.step<wenjiangongkuang>({"3"});
    // Stage 1: one nodal and one temperature load.
    std::vector<Shown> starts, nodal, point, distributed, forced, cable, temperature, counts;
    // In every stage the windows come in the order nodal, member point, distributed, forced
    // displacement, cable, temperature. A group's record windows follow straight after its count
    // window, so the queue below must keep that order.
    script.step<wenjianjiedian1>({"1", "自重"}, &starts);
    script.step<wenjianjiedian>({"1", "7", "8", "9"}, &nodal);
    script.step<wenjiandanyuan2>({"0"}, &counts);
    script.step<wenjianjunbu3>({"0"});
    script.step<wenjianweiyi1>({"0"});
    script.step<wenjianlansuo2>({"0"});
    script.step<wenjianwendu1>({"1"});
    script.step<wenjianwenduhezai>({"1", "3", "4"}, &temperature);
    // Stage 2: two records in each group.
    script.step<wenjianjiedian1>({"2", "二期"}, &starts);
    script.step<wenjianjiedian>({"2", "100", "100", "-50"}, &nodal);
    // "2.5" is rounded to node 2, which the transcript and the model read back both show further
    // down.
    script.step<wenjianjiedian>({"2.5", "0.5", "0", "0"}, &nodal);
    script.step<wenjiandanyuan2>({"2"}, &counts);
    script.step<wenjiandanyuan>({"1", "1.5", "-100", "100", "100"}, &point);
    script.step<wenjiandanyuan>({"1", "0", "0", "10", "0"}, &point);
    script.step<wenjianjunbu3>({"2"});
    script.step<wenjianjunbu>({"1", "0.5", "1.5", "10", "5", "8", "15"}, &distributed);
    // Two equal distances are accepted. Only a first distance beyond the second is refused, as
    // RefusalTest shows.
    script.step<wenjianjunbu>({"1", "1", "1", "0", "0", "2", "2"}, &distributed);
    script.step<wenjianweiyi1>({"2"});
    // Node 6 is not one of the model's two nodes. The window takes it all the same, so node
    // numbers in loads are not checked against the model here.
    script.step<wenjianweiyi>({"6", "0", "0", "0.002"}, &forced);
    script.step<wenjianweiyi>({"2", "0", "-5", "0"}, &forced);
    script.step<wenjianlansuo2>({"2"});
    // A cable tension may name element 0, while the member and temperature load windows refuse 0.
    script.step<wenjianlansuo>({"0", "500"}, &cable);
    script.step<wenjianlansuo>({"1", "-20"}, &cable);
    script.step<wenjianwendu1>({"2"});
    script.step<wenjianwenduhezai>({"1", "5", "-5"}, &temperature);
    script.step<wenjianwenduhezai>({"1", "0", "10"}, &temperature);
    // Stage 3: nothing, and an empty summary.
    script.step<wenjianjiedian1>({"0", ""}, &starts);
    script.step<wenjiandanyuan2>({"0"}, &counts);
    script.step<wenjianjunbu3>({"0"});
    script.step<wenjianweiyi1>({"0"});
    script.step<wenjianlansuo2>({"0"});
    script.step<wenjianwendu1>({"0"});

    firstWindow("stages", "分阶段", "2").Command1.press();
    EXPECT_TRUE(desk->messages().empty());
    EXPECT_EQ(folder.handOverFiles(), std::vector<std::string>{});

    // Captions and what each window offered.
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[0].caption, "建立文件_步骤8_第1Step加载工况开始_节点集中力");
    EXPECT_EQ(starts[2].caption, "建立文件_步骤8_第3Step加载工况开始_节点集中力");
    // The second stage start offers 0 and its fixed summary again; the "自重" typed for stage 1 is
    // not carried over.
    EXPECT_EQ(starts[1].texts, (std::vector<std::string>{"0", "加载"}));
    EXPECT_EQ(counts.at(0).caption, "建立文件_步骤8_第1Step加载工况_单元集中力");
    EXPECT_EQ(counts.at(2).caption, "建立文件_步骤8_第3Step加载工况_单元集中力");
    ASSERT_EQ(nodal.size(), 3u);
    // The number in a load record caption is the stage. The first nodal record of stage 2
    // therefore shows 2, although it is record 1 of its group.
    EXPECT_EQ(nodal[0].caption, "建立文件_步骤8_第1_节点集中力");
    EXPECT_EQ(nodal[1].caption, "建立文件_步骤8_第2_节点集中力");
    EXPECT_EQ(nodal[1].texts, (std::vector<std::string>{"1", "0.0", "0.0", "0.0"}));  // reset per stage
    // Within one stage the accepted values are offered again, so the second record starts from 2,
    // 100, 100, -50.
    EXPECT_EQ(nodal[2].texts, (std::vector<std::string>{"2", "100", "100", "-50"}));
    EXPECT_EQ(point.at(1).texts, (std::vector<std::string>{"1", "1.5", "-100", "100", "100"}));
    // The 0.5 typed for the first record is offered as ".5": carried load values are written
    // without the zero before the point.
    EXPECT_EQ(distributed.at(1).texts, (std::vector<std::string>{"1", ".5", "1.5", "10", "5", "8", "15"}));
    EXPECT_EQ(forced.at(1).texts, (std::vector<std::string>{"6", "0", "0", ".002"}));
    EXPECT_EQ(cable.at(0).caption, "建立文件_步骤8_第2_缆索张拉");
    EXPECT_EQ(cable.at(1).texts, (std::vector<std::string>{"0", "500"}));
    // Entry 0 is the one record of stage 1, so this is the first of stage 2. It shows the
    // defaults, not the 3 and 4 accepted in stage 1.
    EXPECT_EQ(temperature.at(1).texts, (std::vector<std::string>{"1", "0.0", "0.0"}));
    EXPECT_EQ(temperature.at(2).texts, (std::vector<std::string>{"1", "5", "-5"}));
    EXPECT_EQ(temperature.at(0).caption, "建立文件_步骤8_第1_温度作用");

    const std::string transcript = main.Text1.text();
    EXPECT_NE(transcript.find("\r\n 2, 100, 100,-50\r\n"), std::string::npos);
    // The typed "2.5" and "0.5" appear as 2 and .5, so the transcript holds the accepted numbers
    // and not the typed text.
    EXPECT_NE(transcript.find("\r\n 2, .5, 0, 0\r\n"), std::string::npos);
    EXPECT_NE(transcript.find("\r\n 6, 0, 0, .002\r\n"), std::string::npos);
    EXPECT_NE(transcript.find("\r\n 0, 500\r\n"), std::string::npos);
    // An empty summary still leaves the dashes in the header, and each of the six load groups
    // writes its 0.
    EXPECT_TRUE(transcript.ends_with("\r\n3Step--\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\nEND"));

    // The program's own reader is applied to the file, so a change in the written layout that it
    // cannot read shows up here.
    const auto model = molva::mordavex::readStructureFile("stages.txt");
    EXPECT_EQ(model.projectName, "分阶段");
    ASSERT_EQ(model.stages.size(), 3u);
    const auto& s1 = model.stages[0];
    const auto& s2 = model.stages[1];
    const auto& s3 = model.stages[2];
    EXPECT_EQ(s1.header, "1Step--自重");
    EXPECT_EQ(s1.nodalLoads.count, 1);
    EXPECT_EQ(s1.temperatureLoads.records.at(0).topChange, 3);
    EXPECT_EQ(s2.header, "2Step--二期");
    ASSERT_EQ(s2.nodalLoads.records.size(), 2u);
    EXPECT_EQ(s2.nodalLoads.records[0].node, 2);
    EXPECT_EQ(s2.nodalLoads.records[0].moment, -50);
    // Node 2 again, the rounded form of the typed "2.5".
    EXPECT_EQ(s2.nodalLoads.records[1].node, 2);
    EXPECT_EQ(s2.nodalLoads.records[1].horizontal, 0.5);
    ASSERT_EQ(s2.memberPointLoads.records.size(), 2u);
    EXPECT_EQ(s2.memberPointLoads.records[0].distance, 1.5);
    EXPECT_EQ(s2.memberPointLoads.records[0].horizontal, -100);
    ASSERT_EQ(s2.distributedLoads.records.size(), 2u);
    EXPECT_EQ(s2.distributedLoads.records[0].distance1, 0.5);
    EXPECT_EQ(s2.distributedLoads.records[0].vertical2, 15);
    EXPECT_EQ(s2.distributedLoads.records[1].distance2, 1);
    ASSERT_EQ(s2.forcedDisplacements.records.size(), 2u);
    EXPECT_EQ(s2.forcedDisplacements.records[0].node, 6);
    EXPECT_EQ(s2.forcedDisplacements.records[0].rotation, 0.002);
    EXPECT_EQ(s2.forcedDisplacements.records[1].vertical, -5);
    ASSERT_EQ(s2.cableTensions.records.size(), 2u);
    EXPECT_EQ(s2.cableTensions.records[0].element, 0);  // element 0 is written, and read back
    EXPECT_EQ(s2.cableTensions.records[0].tension, 500);
    EXPECT_EQ(s2.cableTensions.records[1].tension, -20);
    ASSERT_EQ(s2.temperatureLoads.records.size(), 2u);
    EXPECT_EQ(s2.temperatureLoads.records[0].bottomChange, -5);
    EXPECT_EQ(s2.temperatureLoads.records[1].bottomChange, 10);
    // The reader keeps the header as it stands, dashes included, when there is no summary.
    EXPECT_EQ(s3.header, "3Step--");
    for (long long count : {s3.nodalLoads.count, s3.memberPointLoads.count, s3.distributedLoads.count,
                            s3.forcedDisplacements.count, s3.cableTensions.count, s3.temperatureLoads.count})
        EXPECT_EQ(count, 0);
}

// The stage count window takes any 32-bit count; the driver's 16-bit stage counter cannot,
// so it stops with its message before the first stage, and leaves no hand-over file.
TEST_F(WizardTest, StageCountBeyondTheStageCounterStopsTheWizard) {
    script.exampleModel();
    script.step<wenjiangongkuang>({"40000"});
    desk->expectMessage("数据格式错误");
    firstWindow("many", "p", "2").Command1.press();
    const std::string file = molva::text::readTextFile("many.txt", molva::text::FileKind::StructureData);
    // The explanation of the six load groups is the last thing written before the first stage
    // header, so the file ending there shows that no stage was started.
    EXPECT_TRUE(file.ends_with("共六项荷载:无某项荷载该项应填0。\r\n")) << file;
    EXPECT_EQ(folder.handOverFiles(), std::vector<std::string>{});
    EXPECT_EQ(desk->messages().back().request.icon, ui::Icon::Question);
}

// The windows are opened without the driver, so the test writes the two hand-over files itself.
// Two digits show that the number is not cut to one.
TEST_F(WizardTest, StageTwelveCaptions) {
    molva::mordavex::Transcript& transcript = main;
    WizardSession session(transcript);
    handover::writeLines(handover::kIndex, {"12"});
    handover::writeLines(handover::kStageLabel, {"12Step"});
    // The nodal record window builds its caption from the index file, while the two count windows
    // below use the label file.
    wenjianjiedian nodal(session);
    nodal.load();
    EXPECT_EQ(nodal.caption(), "建立文件_步骤8_第12_节点集中力");
    wenjianjiedian1 start(session);
    start.load();
    EXPECT_EQ(start.caption(), "建立文件_步骤8_第12Step加载工况开始_节点集中力");
    wenjianwendu1 temperature(session);
    temperature.load();
    EXPECT_EQ(temperature.caption(), "建立文件_步骤8_第12Step加载工况_温度加载");
}

// ---- refused input: the window stays open with what was typed, nothing is written ----

class RefusalTest : public ::testing::Test {
protected:
    RefusalTest() {
        main.load();
        // The data file is created straight on the session, without the first window, so it holds
        // no heading lines and a single accepted record would show.
        session.createDataFile("r.txt");
        // Record windows take their record or stage number from this file when they load, so it
        // must exist before any of them is made.
        handover::writeLines(handover::kIndex, {"1"});
    }

    template <class W>
    void expectRefused(const std::vector<std::string>& texts, std::function<void(W&)> more = nullptr) {
        // Builds the window and loads it without showing it modally, presses Command1 and then
        // looks at what is left. W must have a boxesOf overload. The texts must not be changed by
        // the check itself, since each box is compared with what was typed.
        W w(session);
        w.load();
        auto boxes = boxesOf(w);
        for (std::size_t k = 0; k < texts.size(); ++k) boxes[k]->setText(texts[k]);
        // Runs after the boxes are filled, to choose list entries or take a choice away.
        if (more) more(w);
        const std::string before = main.Text1.text();
        const auto filesBefore = folder.handOverFiles();
        // Queued before the press, so each call accounts for exactly one refusal message.
        desk->expectMessage("数据格式错误或出现非预期错误。");
        w.Command1.press();
        EXPECT_TRUE(w.loaded()) << w.name();
        for (std::size_t k = 0; k < texts.size(); ++k) EXPECT_EQ(boxes[k]->text(), texts[k]) << w.name();
        // The session counts over the whole test, so a record written by an earlier call would
        // fail this one as well.
        EXPECT_EQ(session.recordsWritten(), 0) << w.name();
        EXPECT_EQ(main.Text1.text(), before) << w.name();
        EXPECT_EQ(desk->messages().back().request.icon, ui::Icon::Question);
        EXPECT_EQ(desk->messages().back().request.title, "提示");
    }

    // The session refers to main as its transcript and comes last, so it is destroyed first; the
    // folder goes at the very end.
    TempFolder folder;
    ui::testing::ScopedDesktop desk;
    mordavex main;
    WizardSession session{main};
};

TEST_F(RefusalTest, ModelRecordWindows) {
    using V = std::vector<std::string>;
    // Negative coordinates are refused, and so is a comma of either width. The last row has good
    // coordinates and a faulty increment, so increments are checked too.
    for (const V& t : {V{"-1", "0", "0", "0"}, V{"0", "-0.5", "0", "0"}, V{"1,5", "0", "0", "0"},
                       V{"1，5", "0", "0", "0"}, V{"abc", "0", "0", "0"}, V{"0", "0", "x", "0"}})
        expectRefused<wenjianxy>(t);
    // The rows include an element that joins node 4 to itself, a section number of 0, a node
    // number above 32767 and increments that are no plain number.
    for (const V& t : {V{"4", "4", "1", "0", "0", "0"}, V{"3", "1", "1", "0", "0", "0"}, V{"1", "2", "0", "0", "0", "0"},
                       V{"1", "2", "1", "a", "0", "0"}, V{"1", "40000", "1", "0", "0", "0"},
                       V{"1", "2", "1", "0", "0", "1,0"}})
        expectRefused<wenjianelement>(t);
    // The installation stage must be at least 1 and lie before the removal stage, which may be
    // 1000 at most. 1 and 1000 are accepted elsewhere in these tests, while 1000 and 1000 fail for
    // being equal.
    for (const V& t : {V{"1000", "1000"}, V{"0", "5"}, V{"3", "1001"}, V{"5", "2"}})
        expectRefused<wenjianinstall>(t);
    for (const V& t : {V{"5", "5"}, V{"0", "1"}, V{"1", "1001"}}) expectRefused<wenjiansupport1>(t);
    // Both lists get a choice first, so the node text is the one thing left to refuse.
    for (const V& t : {V{"0"}, V{"1,2"}, V{"x"}})
        expectRefused<wenjiansupport>(t, [](wenjiansupport& w) { w.Combo1.setListIndex(0); w.Combo2.setListIndex(0); });
    // A list left without a choice.
    expectRefused<wenjiansupport>({"1"}, [](wenjiansupport& w) { w.Combo1.setListIndex(-1); });
    // The modulus must be above 0. The weight and the expansion may be 0 but not negative, so
    // "200", "0" is accepted in the carry-over test while "-1" and "-0.1" fail here.
    for (const V& t : {V{"0", "78.5", "0"}, V{"210", "-1", "0"}, V{"210", "0", "-0.1"}, V{"2,1", "0", "0"}})
        expectRefused<wenjianE>(t);
    // Each of the five values must be above 0 except the second, which may be 0 but not negative.
    // Each row spoils one of them.
    for (const V& t : {V{"0", "1", "1", "1", "1"}, V{"1", "-1", "1", "1", "1"}, V{"1", "1", "0", "1", "1"},
                       V{"1", "1", "1", "0", "1"}, V{"1", "1", "1", "1", "0"}})
        expectRefused<wenjiansection>(t);
}

// expectRefused does not fit here, because it demands that the typed texts stay as they were. The
// ends 5 and 3 are exchanged before the faulty increment "x" is found, and the exchange is not
// undone.
TEST_F(RefusalTest, ElementExchangeStaysOnScreenWhenALaterCheckFails) {
    wenjianelement w(session);
    w.load();
    for (auto [box, text] : {std::pair{&w.Text1, "5"}, {&w.Text2, "3"}, {&w.Text3, "1"}, {&w.Text4, "x"}})
        box->setText(text);
    w.Combo1.setText("0-铰接");
    w.Combo2.setText("1-固接");
    desk->expectMessage("数据格式错误或出现非预期错误。");
    w.Command1.press();
    EXPECT_EQ(w.Text1.text(), "3");
    EXPECT_EQ(w.Text2.text(), "5");
    // The connections have moved with their nodes, just as they do for an accepted element.
    EXPECT_EQ(w.Combo1.text(), "1-固接");
    EXPECT_EQ(w.Combo2.text(), "0-铰接");
    EXPECT_EQ(session.recordsWritten(), 0);
}

TEST_F(RefusalTest, CountWindows) {
    using V = std::vector<std::string>;
    expectRefused<wenjianelement1>({"0"});
    expectRefused<wenjianelement1>({"x"});
    // At least three supports are needed, and "2.5" is rounded to 2 before the comparison, so it
    // fails as well.
    expectRefused<wenjiansupport2>({"2"});
    expectRefused<wenjiansupport2>({"2.5"});
    // Cables may be absent, so -1 is the first refused count, while elements, materials and
    // sections need at least 1.
    expectRefused<wenjianlansuo1>({"-1"});
    expectRefused<wenjianE1>({"0"});
    expectRefused<wenjiansection1>({"0"});
    // At least one stage is needed. "0.5" rounds to 0 and is refused for that reason, not for its
    // fraction.
    for (const char* t : {"0", "-1", "abc", "", "2,0", "2，0", "0.5"}) expectRefused<wenjiangongkuang>({t});
    // Load counts may be 0, so the refused texts are a negative number, a comma and a letter.
    for (const char* t : {"-1", "1,0", "q"}) {
        expectRefused<wenjiandanyuan2>({t});
        expectRefused<wenjianjunbu3>({t});
        expectRefused<wenjianweiyi1>({t});
        expectRefused<wenjianlansuo2>({t});
        expectRefused<wenjianwendu1>({t});
    }
    std::string summary;
    // Forty-one characters, one more than a stage summary may have.
    for (int k = 0; k < 41; ++k) summary += "载";
    for (const V& t : {V{"-1", "加载"}, V{"0", summary}, V{"0", "加载,一"}, V{"0", "加载，一"}})
        expectRefused<wenjianjiedian1>(t);
}

TEST_F(RefusalTest, LoadRecordWindows) {
    using V = std::vector<std::string>;
    // Loads need a node of at least 1. The last two rows show that a comma in any load value,
    // ASCII or full-width, refuses the whole record.
    for (const V& t : {V{"0", "0", "0", "0"}, V{"-3", "0", "0", "0"}, V{"abc", "0", "0", "0"}, V{"1", "1,5", "0", "0"},
                       V{"1", "0", "0", "1，5"}})
        expectRefused<wenjianjiedian>(t);
    // A distance along the element may be 0 but not negative; the next call has a good distance
    // and an element number of 0.
    expectRefused<wenjiandanyuan>({"1", "-0.1", "0", "0", "0"});
    expectRefused<wenjiandanyuan>({"0", "1", "0", "0", "0"});
    // The first distance may not lie beyond the second: 1.5 and 0.5 are refused here, while 0.5
    // and 1.5 pass in the stage test.
    expectRefused<wenjianjunbu>({"1", "1.5", "0.5", "0", "0", "0", "0"});
    expectRefused<wenjianjunbu>({"1", "-0.1", "0.5", "0", "0", "0", "0"});
    expectRefused<wenjianweiyi>({"0", "0", "0", "0"});
    expectRefused<wenjianweiyi>({"1", "0", "0", "0,1"});
    // Element 0 is allowed for a cable tension, so the refused value has to be -1.
    expectRefused<wenjianlansuo>({"-1", "10"});
    expectRefused<wenjianwenduhezai>({"0", "5", "5"});
}

TEST_F(RefusalTest, AcceptedEdgeValuesPassTheChecks) {
    // Accepted: each press writes one record and closes the window.
    auto accepted = [&](auto& w) {
        w.Command1.press();
        EXPECT_FALSE(w.loaded()) << w.name();
    };
    {
        wenjiansupport1 w(session);
        w.load();
        // Rounds to 2, which still lies before the removal stage 4.
        w.Text1.setText("2.5");
        w.Text2.setText("4");
        accepted(w);
    }
    {
        wenjianjunbu w(session);
        w.load();
        // Element 1 with both distances 1, the equal case that the ordering check must let
        // through.
        for (auto* b : boxesOf(w)) b->setText("1");
        accepted(w);
    }
    {
        wenjiandanyuan w(session);
        w.load();
        for (auto* b : boxesOf(w)) b->setText("0");
        // Rounds to element 4, the even neighbour. The distance stays 0, the smallest allowed.
        w.Text1.setText("3.5");
        accepted(w);
    }
    {
        wenjiansection w(session);
        w.load();
        for (auto* b : boxesOf(w)) b->setText("1");
        w.Text2.setText("0");
        w.Text5.setText("9");  // beyond the material count: not checked here
        accepted(w);
    }
    session.closeDataFile();
    // The support stage and section lines open with the 1 from the index file. The two load lines
    // have no record number and open with the element, 1 and the rounded 4.
    EXPECT_EQ(molva::text::readTextFile("r.txt", molva::text::FileKind::StructureData),
              "1,       2,         4\r\n"
              "1,     1.000,    1.000,    1.000,      1.000,      1.000,      1.000\r\n"
              "4,     .000,     .000,       .000,       .000\r\n"
              "1,      1.00,        .000000,           1.0000,         1.0000,         9\r\n");
}

// ---- the illustrations ----

// The texts a picture holds, in drawing order.
std::vector<std::string> textsDrawn(const ui::PictureBox& picture) {
    std::vector<std::string> texts;
    for (const auto& p : picture.displayList())
        if (const auto* t = std::get_if<ui::draw::TextRec>(&p)) texts.push_back(t->text);
    return texts;
}

int linesDrawn(const ui::PictureBox& picture) {
    int lines = 0;
    // The test yields 0 or 1, so this counts the line records; boxes and circles are not included.
    for (const auto& p : picture.displayList()) lines += std::holds_alternative<ui::draw::LineRec>(p);
    return lines;
}

// What an illustration's texts run into: for each text, in picture pixels, the inked box of its
// glyphs must lie inside the picture and clear of every other text and every figure (lines,
// outlines of circles, arcs and boxes, solid dots). A text on a white plate or inside a white
// circle (an element number) is clear of what lies under the plate or circle.
std::vector<std::string> textClashes(const ui::PictureBox& picture) {
    namespace d = ui::draw;
    std::vector<std::pair<QRectF, std::string>> inks;
    for (const auto& p : picture.displayList()) {
        const auto* t = std::get_if<d::TextRec>(&p);
        if (!t) continue;
        const QFontMetricsF fm(t->qfont);
        // Qt gives this box relative to the text's baseline, and it covers the drawn glyphs and
        // not the whole line height.
        const QRectF tight = fm.tightBoundingRect(QString::fromStdString(t->text));
        // The recorded position is taken as the top of the text, so the ascent is added to reach
        // the baseline. Half a pixel is trimmed on each side, so that boxes which merely touch do
        // not count as a clash.
        inks.emplace_back(tight.translated(double(t->at.x), double(t->at.y) + fm.ascent()).adjusted(0.5, 0.5, -0.5, -0.5),
                          t->text);
    }
    // The picture's size is in twips while the display list is in pixels, so it is divided down
    // before the two are compared.
    const QRectF area(0, 0, picture.scaleWidth() / ui::kTwipsPerPixel, picture.scaleHeight() / ui::kTwipsPerPixel);
    const auto segmentHits = [](const QRectF& r, QPointF a, QPointF b) {
        // Tests 65 evenly spaced points, both ends included. On a line of 320 pixels they lie 5
        // pixels apart.
        for (int k = 0; k <= 64; ++k)
            if (r.contains(a + (b - a) * (k / 64.0))) return true;
        return false;
    };
    std::vector<std::string> clashes;
    for (std::size_t i = 0; i < inks.size(); ++i) {
        const auto& [ink, text] = inks[i];
        if (!area.contains(ink)) clashes.push_back("\"" + text + "\" leaves the picture");
        // Starts behind the current text, so a pair that overlaps is reported once and not from
        // both sides.
        for (std::size_t j = i + 1; j < inks.size(); ++j)
            if (ink.intersects(inks[j].first)) clashes.push_back("\"" + text + "\" on \"" + inks[j].second + "\"");
        // A white plate or circle that the text stands on hides what was drawn before it.
        std::size_t underneath = 0;
        std::size_t k = 0;
        for (const auto& p : picture.displayList()) {
            // Counted from 1, so that 0 can stand for a text with nothing behind it and underneath
            // can hold the position of the last plate or circle found.
            ++k;
            if (const auto* b = std::get_if<d::BoxRec>(&p); b && b->filled && b->pen.rgb == 0xFFFFFF) {
                const QRectF plate = QRectF(QPointF(b->from.x, b->from.y), QPointF(b->to.x, b->to.y)).normalized();
                // The plate may be a pixel smaller than the text on each side and still count as
                // its background.
                if (plate.adjusted(-1, -1, 1, 1).contains(ink)) underneath = k;
            }
            if (const auto* c = std::get_if<d::CircleRec>(&p);
                c && !c->shape.arc && c->fill.style == d::FillStyle::Solid && c->fill.rgb == 0xFFFFFF) {
                const QPointF centre(c->shape.centre.x, c->shape.centre.y);
                const auto inside = [&](QPointF q) { return std::hypot(q.x() - centre.x(), q.y() - centre.y()) < c->shape.rx; };
                // A circle is convex, so when all four corners are inside, the whole text is.
                if (inside(ink.topLeft()) && inside(ink.topRight()) && inside(ink.bottomLeft()) && inside(ink.bottomRight()))
                    underneath = k;
            }
        }
        k = 0;
        for (const auto& p : picture.displayList()) {
            // Everything up to and including the plate is skipped, while figures drawn after it
            // still count. With the plate as third entry, checking starts at the fourth.
            if (++k <= underneath) continue;
            bool hit = false;
            if (const auto* l = std::get_if<d::LineRec>(&p)) {
                hit = segmentHits(ink, QPointF(l->from.x, l->from.y), QPointF(l->to.x, l->to.y));
            } else if (const auto* b = std::get_if<d::BoxRec>(&p)) {
                const QRectF box = QRectF(QPointF(b->from.x, b->from.y), QPointF(b->to.x, b->to.y)).normalized();
                // A filled box clashes on any overlap unless it is white. An outlined one clashes
                // only along its four edges, so a text may stand inside a frame.
                if (b->filled)
                    hit = b->pen.rgb != 0xFFFFFF && box.intersects(ink);
                else
                    hit = segmentHits(ink, box.topLeft(), box.topRight()) || segmentHits(ink, box.topRight(), box.bottomRight()) ||
                          segmentHits(ink, box.bottomRight(), box.bottomLeft()) || segmentHits(ink, box.bottomLeft(), box.topLeft());
            } else if (const auto* c = std::get_if<d::CircleRec>(&p)) {
                const QPointF centre(c->shape.centre.x, c->shape.centre.y);
                const bool solid = c->fill.style == d::FillStyle::Solid;
                if (solid && c->fill.rgb != 0xFFFFFF && !c->shape.arc) {
                    // The point of the text's box that lies nearest to the centre: clamping leaves
                    // a coordinate alone when the centre is already within the box's range. The
                    // dot touches the text when this point is within its radius.
                    const QPointF nearest(std::clamp(centre.x(), ink.left(), ink.right()),
                                          std::clamp(centre.y(), ink.top(), ink.bottom()));
                    hit = std::hypot(nearest.x() - centre.x(), nearest.y() - centre.y()) <= c->shape.rx;
                } else {
                    // The outline, as points around it (an arc only between its ends).
                    const double from = c->shape.arc ? c->shape.start : 0, to = c->shape.arc ? c->shape.end : 2 * M_PI;
                    // An arc may run past the zero angle. From 1.5 pi to 0.5 pi the plain
                    // difference is -pi, and adding 2 pi gives the half turn that is drawn.
                    const double span = to >= from ? to - from : to - from + 2 * M_PI;
                    for (int n = 0; n <= 128 && !hit; ++n) {
                        const double a = from + span * n / 128;
                        // The sine is subtracted because y grows downwards in the picture while
                        // the angles turn anticlockwise.
                        hit = ink.contains(centre + QPointF(c->shape.rx * std::cos(a), -c->shape.ry * std::sin(a)));
                    }
                }
            }
            if (hit) {
                clashes.push_back("\"" + text + "\" crosses a figure");
                // One report per text is enough, so the remaining figures are not looked at.
                break;
            }
        }
    }
    return clashes;
}

// Each illustration is a line drawing of its window's example: its numbers and values are
// printed in it, and it lies in the window's client area clear of the window's own controls.
class IllustrationTest : public ::testing::Test {
protected:
    IllustrationTest() { main.load(); }

    // Checks one window's picture for its labels, for clashes and for its place among the
    // controls. W needs a boxesOf overload, two buttons, notes and a Picture1.
    template <class W>
    void check(const std::vector<std::string>& labels) {
        W w(session);
        w.load();
        const ui::PictureBox& picture = w.picture();
        EXPECT_GE(linesDrawn(picture), 8) << w.name();
        const auto texts = textsDrawn(picture);
        // A label must equal a whole drawn text: "2" is not found in "2.0201".
        for (const auto& label : labels)
            EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << w.name() << ": " << label;
        // Each clash is its own failure, so one run lists all of them for the window.
        for (const std::string& clash : textClashes(picture)) ADD_FAILURE() << w.name() << ": " << clash;
        const ui::Control& pic = w.Picture1;
        EXPECT_GE(pic.left(), 0) << w.name();
        EXPECT_GE(pic.top(), 0) << w.name();
        EXPECT_LE(pic.left() + pic.width(), w.scaleWidth()) << w.name();
        EXPECT_LE(pic.top() + pic.height(), w.scaleHeight()) << w.name();
        EXPECT_GE(pic.height(), 1500) << w.name();
        // Collects what the picture must stay clear of: the buttons, explanation labels and text
        // boxes, and the lists where there are any.
        std::vector<const ui::Control*> controls{&w.Command1, &w.Command2};
        for (const ui::Label* note : w.notes()) controls.push_back(note);
        for (const ui::TextBox* box : boxesOf(w)) controls.push_back(box);
        // Settled at compile time for each window class, so windows without lists still compile. A
        // second list is taken to mean that Combo1 exists too.
        if constexpr (requires { w.Combo2; }) {
            controls.push_back(&w.Combo1);
            controls.push_back(&w.Combo2);
        }
        for (const ui::Control* c : controls) {
            // Two rectangles are apart when one ends before the other begins in at least one
            // direction. Edges that just meet count as apart.
            const bool apart = c->left() + c->width() <= pic.left() || pic.left() + pic.width() <= c->left() ||
                               c->top() + c->height() <= pic.top() || pic.top() + pic.height() <= c->top();
            EXPECT_TRUE(apart) << w.name() << ": the picture covers a control at " << c->left() << ", " << c->top();
        }
    }

    TempFolder folder;
    ui::testing::ScopedDesktop desk;
    mordavex main;
    WizardSession session{main};
};

// Inputs in two columns stand in rows whose boxes share their top, right of the explanation.
TEST_F(IllustrationTest, TwoColumnInputsLineUpInRows) {
    // The input list holds the whole left column first and then the right one. With four per
    // column, row 1 is made of entries 1 and 5.
    const auto rowsLineUp = [](StepWindowBase& w, std::size_t perColumn) {
        const std::vector<ui::Control*> inputs = w.inputControls();
        // A wrong count returns here, before the indexing below could run past the list.
        ASSERT_EQ(inputs.size(), 2 * perColumn) << w.name();
        for (std::size_t row = 0; row < perColumn; ++row)
            EXPECT_EQ(inputs[row]->top(), inputs[perColumn + row]->top()) << w.name() << " row " << row;
        // inputs[0] stands in the left column, so each explanation must end before that column
        // begins.
        for (const ui::Label* note : w.notes()) EXPECT_LT(note->left() + note->width(), inputs[0]->left()) << w.name();
    };
    wenjianxy xy(session);
    rowsLineUp(xy, 2);
    wenjianelement element(session);
    // Four rows in two columns are the six text boxes and the two connection lists.
    rowsLineUp(element, 4);
    EXPECT_EQ(element.Combo1.top(), element.Combo2.top());
}

TEST_F(IllustrationTest, FirstWindowShowsSixNodesAndNineElements) {
    main.makefile.click();
    wenjian& w = *main.wenjianWindow.get();
    const auto texts = textsDrawn(*w.picture());
    for (int k = 1; k <= 9; ++k) {
        // Node numbers 1 to 6 and element numbers 1 to 9: 1 to 6 appear twice.
        const auto count = std::count(texts.begin(), texts.end(), std::to_string(k));
        EXPECT_EQ(count, k <= 6 ? 2 : 1) << k;
    }
    // Nine elements need at least nine lines; the picture may hold more for other parts of the
    // drawing.
    EXPECT_GE(linesDrawn(*w.picture()), 9);
    for (const std::string& clash : textClashes(*w.picture())) ADD_FAILURE() << clash;
}

TEST_F(IllustrationTest, ModelWindowsDrawTheirExamples) {
    // The lists name texts that must be in the picture, not all that it holds, so a drawing may
    // carry further labels.
    check<wenjianelement1>({"1", "2", "3", "7", "单元总数：7", "索单元1、2、3先编号"});
    check<wenjianelement>({"4", "003", "001", "002", "I", "J"});
    check<wenjianinstall>({"2", "7", "2、7单元：工况2安装，工况3拆除"});
    check<wenjiansupport2>({"支座1", "支座2", "支座3", "支座总数：3"});
    check<wenjiansupport>({"1.0100", "1.0200", "2.0201", "3.0300"});
}

TEST_F(IllustrationTest, LoadWindowsDrawTheirExampleRecords) {
    // "2，100，100，100" and "4，0，100，0": node 2 with three loads, node 4 with one.
    check<wenjianjiedian>({"2", "4", "100kN", "100kN.m"});
    {
        // check proves only that a label is present, so repeated labels are counted here. The
        // window is not loaded, as the drawing exists once the window is built.
        wenjianjiedian w(session);
        const auto texts = textsDrawn(w.picture());
        // Node 2 has two forces of 100kN and node 4 has one. The moment is labelled "100kN.m", a
        // different text, and is not counted.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "100kN"), 3);
    }
    check<wenjiandanyuan>({"6", "I", "J", "1.5m", "-100kN", "100kN", "100kN.m"});
    check<wenjianjunbu>({"6", "0.5m", "1.5m", "10kN/m", "5kN/m", "8kN/m", "15kN/m"});
    check<wenjianweiyi>({"6", "-5cm", "6.0200"});
    check<wenjianlansuo>({"2", "500kN"});
    check<wenjianwenduhezai>({"1", "上翼缘 5(c)", "下翼缘 -5(c)"});
}

}  // namespace
