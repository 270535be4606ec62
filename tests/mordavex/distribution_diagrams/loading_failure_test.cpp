// Every distribution window refuses results it cannot read with one message and does not
// appear; the menu's functions open one instance of each window.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/text/result_folder_lock.h"
#include "platform/ui/saving.h"
#include "window_test_support.h"

using namespace distribution_test;
namespace dd = molva::mordavex::distribution;

namespace {

// One row per window. `name` is used twice: as the form name the opened window must report, and as
// the first half of the generated test name.
struct Window {
    const char* name;
    std::function<ui::Form*(dd::DistributionWindows&)> show;
};

const Window kWindows[] = {
    {"totalmovement", [](dd::DistributionWindows& w) -> ui::Form* { return w.showDisplacements(); }},
    {"totalforc", [](dd::DistributionWindows& w) -> ui::Form* { return w.showForces(); }},
    {"totalstres", [](dd::DistributionWindows& w) -> ui::Form* { return w.showStresses(); }},
    {"totalsup", [](dd::DistributionWindows& w) -> ui::Form* { return w.showSupports(); }},
};

// `make` receives the test's result folder and leaves it in the state the window has to refuse. It
// must run before the window is shown.
struct Fault {
    const char* name;
    std::function<void(ResultFolder&)> make;
};

// Except for the first entry, which leaves the folder as it is, each fault starts from a complete
// run and spoils a single file, so a refusal has one cause. Every entry is paired with all four
// windows, so it must be a fault that stops each of them.
const Fault kFaults[] = {
    {"no run yet", [](ResultFolder&) {}},
    {"no displacement copy", [](ResultFolder& f) { f.withCableStayedRun().remove("TResultc.txt"); }},
    {"no stage count file", [](ResultFolder& f) { f.withCableStayedRun().remove("TResultist.txt"); }},
    {"no stage table", [](ResultFolder& f) { f.withCableStayedRun().remove("TResultt.txt"); }},
    {"stage count not a number", [](ResultFolder& f) { f.withCableStayedRun().write("TResultist.txt", "STEP\n"); }},
    // A value that is no finite number is a damaged file, never a point drawn.
    {"stage count nan", [](ResultFolder& f) { f.withCableStayedRun().write("TResultist.txt", " nan \n"); }},
    {"element key inf",
     [](ResultFolder& f) {
         // The searched text is 12 characters long, blanks included. The replacement keeps a blank
         // on both sides so that it stays a separate field. Were the key absent from the sample,
         // `replace` would throw on the failed find and the case could not pass unnoticed.
         std::string t = f.withCableStayedRun().read("TResultt.txt");
         t.replace(t.find(" .007001001 "), 12, " inf ");
         f.writeAsIs("TResultt.txt", t);
     }},
    {"stage table cut within its blocks",
     [](ResultFolder& f) {
         const std::string t = f.withCableStayedRun().read("TResultt.txt");
         // Keeps the text up to the heading of stage 3, while the stage count file still gives the
         // full number of stages.
         f.writeAsIs("TResultt.txt", t.substr(0, t.find("STEP=          3")));
     }},
};

class LoadingFailure : public WindowTest, public ::testing::WithParamInterface<std::tuple<Window, Fault>> {};

TEST_P(LoadingFailure, SaysSoAndDoesNotAppear) {
    const auto& [window, fault] = GetParam();
    fault.make(folder);
    // Announced before the show, because the message comes up within the call to `show`.
    desk->expectMessage("未找到数据文件，请先进行*运算*。");
    EXPECT_EQ(window.show(windows), nullptr);
    ASSERT_EQ(desk->messages().size(), 1u);
    const auto& m = desk->messages()[0].request;
    EXPECT_EQ(m.title, "提示");
    EXPECT_EQ(m.icon, ui::Icon::Question);
    EXPECT_EQ(m.buttons, ui::Buttons::Ok);
    // The refused form is cleared away before the same window is asked for again.
    ui::reapUnloadedForms();
    // Once the run has been made the window opens.
    folder.withCableStayedRun();
    ui::Form* opened = window.show(windows);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->name(), window.name);
    EXPECT_TRUE(opened->visible());
}

// 4 windows by 8 faults give 32 cases.
INSTANTIATE_TEST_SUITE_P(Windows, LoadingFailure, ::testing::Combine(::testing::ValuesIn(kWindows), ::testing::ValuesIn(kFaults)),
                         [](const auto& info) {
                             std::string n = std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                             // GoogleTest takes only letters, digits and underscores in a
                             // parameter name, so "totalsup_no run yet" becomes
                             // "totalsup_no_run_yet".
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

TEST_F(WindowTest, AWindowRefusesWhatOnlyItReads) {
    // Node 9 in a stage block of a 7-node run: only the displacement window keeps node rows.
    folder.withCableStayedRun();
    std::string t = folder.read("TResultt.txt");
    // Six characters replace six, so the columns of the row keep their places and only the node
    // number changes.
    t.replace(t.find("     7    0.000     0.015"), 6, "     9");
    folder.writeAsIs("TResultt.txt", t);
    desk->expectMessage("未找到数据文件，请先进行*运算*。");
    EXPECT_EQ(windows.showDisplacements(), nullptr);
    EXPECT_NE(windows.showForces(), nullptr);
    EXPECT_NE(windows.showStresses(), nullptr);
    EXPECT_NE(windows.showSupports(), nullptr);
}

// While a run writes the results (its lock held as another process holds it) no window opens to
// draw half-written files; one that is open stays as it is.
TEST_F(WindowTest, WhileARunWritesTheResultsNoWindowOpens) {
    folder.withCableStayedRun();
    dd::totalsup* open = windows.showSupports();
    ASSERT_NE(open, nullptr);
    {
        // The lock is held to the end of this block; the loop after it shows that all four windows
        // open once it is released.
        molva::text::ResultFolderLock run(folder.path(), "TResult");
        for (const Window& window : kWindows) {
            SCOPED_TRACE(window.name);
            if (std::string(window.name) == "totalsup") {
                // The open window is handed back without a message, so none is announced for it.
                EXPECT_EQ(window.show(windows), open);
                continue;
            }
            desk->expectMessage(std::string(ui::kCalculationUnderWayText));
            EXPECT_EQ(window.show(windows), nullptr);
            // Messages add up over the loop, so the last one belongs to this window.
            EXPECT_EQ(desk->messages().back().request.title, "提示");
        }
    }
    for (const Window& window : kWindows) EXPECT_NE(window.show(windows), nullptr) << window.name;
}

TEST_F(WindowTest, TheMenuFunctionsOpenOneWindowEach) {
    folder.withCableStayedRun();
    dd::totalmovement* m = dd::showDisplacementDistribution();
    ASSERT_NE(m, nullptr);
    // A mark on the window: a new or reloaded one would not be expected to keep this text.
    m->Combo1.setText("2");
    EXPECT_EQ(dd::showDisplacementDistribution(), m);  // brought to the front as it is
    EXPECT_EQ(m->Combo1.text(), "2");
    dd::totalforc* f = dd::showForceDistribution();
    dd::totalstres* s = dd::showStressDistribution();
    dd::totalsup* p = dd::showSupportDistribution();
    ASSERT_TRUE(f && s && p);
    EXPECT_TRUE(m->visible() && f->visible() && s->visible() && p->visible());
    for (ui::Form* w : std::initializer_list<ui::Form*>{m, f, s, p}) EXPECT_TRUE(w->closeBox());
    ui::reapUnloadedForms();
    EXPECT_EQ(dd::distributionWindows().displacements(), nullptr);
}

}  // namespace
