// A plot that meets missing or damaged data hides, says so once and closes alone: the program,
// the main window's transcript and a composite section being typed in another window all stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <QApplication>

#include "mordavex/deformation_plot/deformation_plot.h"
#include "mordavex/main_window_and_wizard/main_window.h"
#include "mordavex/original_view/draworiginal1.h"
#include "mordavex/original_view/original_view.h"
#include "mordavex/section_calculator/section12.h"
#include "mordavex/section_calculator/section_calculator.h"
#include "mordavex/stress_plot/stress_plot.h"
#include "tests/support/gtest_support.h"
#include "tests/support/work_folder.h"

namespace fs = std::filesystem;
namespace ui = molva::ui;
namespace mv = molva::mordavex;

namespace {

constexpr const char* kTranscriptLine = "节点号 1  X坐标 0.000  Y坐标 0.000";
constexpr const char* kTypedList = "1,20,0,20,0,10,0\r\n2,10,10,10,10,5,10";

struct PlotCase {
    const char* item;
    const char* window;  // the plot's window class
    const char* message;
    // Opens the plot from the main window as the user does; `error` scripts the data error's
    // message after the messages that come before it.
    std::function<void(mv::mordavex&, ui::ScriptedDesktop&, const fs::path& home, const std::function<void()>& error)>
        open;
};

const PlotCase kPlots[] = {
    {"结构变形图", "drawmove", "未找到数据文件或数据文件已破坏，请先进行*运算*。",
     [](mv::mordavex& main, ui::ScriptedDesktop&, const fs::path&, const auto& error) {
         error();
         main.movement.click();
     }},
    {"构件应力图", "drawstress", "数据文件有误、已损坏或格式不符，请运行*编辑文件*进行修改。",
     [](mv::mordavex& main, ui::ScriptedDesktop&, const fs::path&, const auto& error) {
         error();
         main.drawstress1.click();
     }},
    {"绘原结构图", "draworiginal", "数据文件有误、已损坏或格式不符，请运行*编辑文件*进行修改。",
     [](mv::mordavex& main, ui::ScriptedDesktop& desk, const fs::path& home, const auto& error) {
         // A data file whose node table ends early.
         std::ofstream(home / "bad.txt", std::ios::binary) << "项目名称\r\np\r\n节点总数\r\n 5 \r\n";
         desk.expectMessage("数据文件路径为" + (home / "bad.txt").string());
         error();
         main.draworg.click();
         mv::draworiginal1* chooser = mv::originalView().chooser();
         ASSERT_NE(chooser, nullptr);
         chooser->Text1.setText("bad.txt");
         chooser->Command1.press();
     }},
};

TEST(PlotDataError, ThePlotClosesAloneAndEveryOtherWindowKeepsItsWork) {
    for (const PlotCase& c : kPlots) {
        SCOPED_TRACE(c.item);
        molva::testing::WorkFolder folder;  // no result files in the program folder
        ui::testing::ScopedDesktop desk;
        mv::mordavex::Windows windows;
        windows.drawMove = [] { mv::showDeformationPlot(); };
        windows.drawStress = [] { mv::stress::showStressPlot(); };
        windows.drawOriginal = [] { mv::showOriginalStructureChooser(); };
        mv::mordavex main(std::move(windows));
        main.show();
        main.AppendTranscriptLine(kTranscriptLine);
        const std::string transcript = main.transcript();
        auto* composite = dynamic_cast<mv::section::section12*>(mv::section::sectionCalculator().showCalculator(12));
        ASSERT_NE(composite, nullptr);
        composite->Text1.setText(kTypedList);

        // While the message shows, the plot is off the screen, and the window manager's resize of
        // a window opening maximised (which comes during the message on a real display) sets off
        // no second reset and no second message.
        auto whileShown = [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() != QLatin1String(c.window)) continue;
                EXPECT_FALSE(w->isVisible()) << "the plot stands behind its message";
                w->resize(w->width() - 40, w->height() - 40);
            }
        };
        c.open(main, *desk, folder.path(), [&] { desk->expectMessage(c.message, whileShown); });

        EXPECT_FALSE(desk->ended());
        EXPECT_EQ(desk->relaunches(), 0);
        EXPECT_EQ(desk->messages().back().request.text, c.message);
        const std::vector<std::string> texts = desk->messageTexts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), c.message), 1);
        EXPECT_TRUE(main.visible());
        EXPECT_EQ(main.transcript(), transcript);
        EXPECT_TRUE(composite->visible());
        EXPECT_EQ(composite->Text1.text(), kTypedList);
        // The windows on the screen: the main window and the composite section, no plot.
        std::set<std::string> shown;
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) shown.insert(w->objectName().toStdString());
        EXPECT_EQ(shown, (std::set<std::string>{"mordavex", "section12"}));
        composite->unload();
    }
}

}  // namespace
