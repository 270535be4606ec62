// The calculation window offscreen: a run on the sample pile data file through the review and
// intermediate result windows to the core's result files and the first pile type drawn, the
// missing data file, a file the calculation refuses, and "退出" on the way.
#include "borlund/main_window/borlund_window.h"
#include "borlund/pile_calculation/cap.h"
#include "borlund/pile_calculation/pile_data_file.h"
#include "borlund/windows/intermediate_windows.h"
#include "borlund/windows/review_windows.h"
#include "borlund/windows/value_rules.h"
#include "borlund/windows/yunsuan1.h"
#include "platform/text/result_folder_lock.h"
#include "tests/support/gtest_support.h"
#include "tests/borlund/main_window/borlund_test_support.h"

namespace {

using namespace borlund_ui_test;
using namespace molva::borlund;
namespace ui = molva::ui;

// The calculation window offers this name by default. Inside, the file still calls itself
// piletest.txt, and that inner name is what the review and the main window show, so the tests
// expect both.
constexpr const char* kSampleName = "功能测试pile.doc";

// The windows are modal, so a test first queues a handler for each window it expects and then
// clicks cal1, which runs them. Handlers are matched by window type: yunsuan1 may be queued last
// though it is shown first. Handlers of one type run in the order they were queued, which is how
// the first outwenjian1 handler meets pile type 1 and the second pile type 2.
class CalculationTest : public ::testing::Test {
protected:
    // The sample has to lie in the program folder, where the calculation window starts, so that
    // "运算" finds it without a folder being chosen.
    CalculationTest() {
        fs::copy_file(coreData("piletest.txt"), folder.bin() / kSampleName);
        main.show();
    }

    // The user picks a file in the window and presses "运算".
    void run(const std::string& folderPath, const std::string& name) {
        desk->expectModal<yunsuan1>([=](yunsuan1& c) {
            c.Dir1.setPath(folderPath);
            c.Text1.setText(name);
            c.Command1.press();
            // A run that went through has closed the window already. After a refusal it is still
            // open and has to be closed here for the modal show to end.
            if (c.visible()) c.Command2.press();
        });
        main.cal1.click();
    }

    // Review windows that only step on.
    void stepThroughReview(int pileTypes, int massPoints) {
        // Queues the handlers in the order a run opens the windows: (2, 2) gives 1 + 2 + 1 + 2 = 6
        // of them, (1, -1) only 1 + 1 = 2.
        desk->expectModal<outwenjian>([](outwenjian& r) { r.Command1.press(); });
        for (int i = 0; i < pileTypes; ++i) desk->expectModal<outwenjian1>([](outwenjian1& r) { r.Command1.press(); });
        // A negative count stands for data without the seismic part, which has no outwenjian2d
        // either. Zero would still expect that window, with no mass point windows after it.
        if (massPoints < 0) return;
        desk->expectModal<outwenjian2d>([](outwenjian2d& r) { r.Command1.press(); });
        for (int i = 0; i < massPoints; ++i) desk->expectModal<outwenjian3d>([](outwenjian3d& r) { r.Command1.press(); });
    }

    // Members are destroyed in reverse order: the main window goes first, then the desktop it was
    // shown on, and the folder with the files last. Keep this order when adding members.
    WorkFolder folder;
    ui::testing::ScopedDesktop desk;
    borlund main;
};

// Text that is not a number becomes -1e300, far from any expected value, so the EXPECT_NEAR around
// it fails instead of the test reading an empty optional.
double shownValue(const ui::TextBox& box) { return numberOf(box.text()).value_or(-1e300); }

TEST_F(CalculationTest, SampleRunShowsEveryWindowInOrderWritesTheFilesAndDrawsTheFirstPileType) {
    // Gathers what the review windows show, in the order they open, and is compared as one list
    // after the run. The handlers may hold it by reference because they run inside cal1.click(),
    // while it is still alive.
    std::vector<std::string> review;
    desk->expectModal<yunsuan1>([&](yunsuan1& c) {
        EXPECT_EQ(c.caption(), "输入数据文件名");
        EXPECT_EQ(c.Text1.text(), kSampleName);
        EXPECT_EQ(c.Text2.text(), "Presult.doc");
        EXPECT_EQ(c.Text3.text(), "等待运行");
        EXPECT_EQ(c.Dir1.path(), folder.bin().string());  // the program folder is current
        c.Command1.press();
    });
    desk->expectModal<outwenjian>([&](outwenjian& r) {
        EXPECT_EQ(r.caption(), "复核数据文件");
        for (const ui::ComboBox* b : {&r.Combo1, &r.Combo2, &r.Combo3, &r.Combo4, &r.Combo10}) review.push_back(b->text());
        for (const ui::TextBox* b : {&r.Text8, &r.Text9, &r.Text12, &r.Text11}) review.push_back(b->text());
        r.Command1.press();
    });
    desk->expectModal<outwenjian1>([&](outwenjian1& r) {
        EXPECT_EQ(r.caption(), "复核数据文件_第1类桩信息");
        for (const ui::TextBox* b : {&r.Text1, &r.Text2, &r.Text3, &r.Text4}) review.push_back(b->text());
        review.push_back(r.Combo1.text());
        r.Command1.press();
    });
    desk->expectModal<outwenjian1>([&](outwenjian1& r) {
        EXPECT_EQ(r.caption(), "复核数据文件_第2类桩信息");
        review.push_back(r.Text2.text());
        r.Command1.press();
    });
    desk->expectModal<outwenjian2d>([&](outwenjian2d& r) {
        EXPECT_EQ(r.caption(), "复核地震计算信息");
        for (const ui::TextBox* b : {&r.Text1, &r.Text12, &r.Text13}) review.push_back(b->text());
        review.push_back(r.Combo2.text());
        r.Command1.press();
    });
    // The first mass point is only stepped past; the second one's values, 900 and 4, go into the
    // list and show that the window moved on to the next row.
    desk->expectModal<outwenjian3d>([&](outwenjian3d& r) { r.Command1.press(); });
    desk->expectModal<outwenjian3d>([&](outwenjian3d& r) {
        EXPECT_EQ(r.caption(), "复核数据文件_第2质点信息");
        review.push_back(r.Text1.text());
        review.push_back(r.Text2.text());
        r.Command1.press();
    });
    desk->expectModal<yunsuandi>([&](yunsuandi& d) {
        EXPECT_EQ(d.caption(), "输出地震计算结果");
        EXPECT_EQ(d.Command1.caption(), "地震力叠加后计算继续");
        EXPECT_EQ(d.Text1.text(), "5.9E-05");  // 0.000059 in the general number form
        EXPECT_NEAR(shownValue(d.Text2), 0.4975, 1e-9);
        // Text8 is expected to exceed Text4 by exactly 600 (1518.121 - 918.121), the H of the
        // sample data: the seismic share and the sum with the given load.
        EXPECT_NEAR(shownValue(d.Text4), 918.121, 0.0011);
        EXPECT_NEAR(shownValue(d.Text7), 7710.524, 0.0011);
        EXPECT_NEAR(shownValue(d.Text8), 1518.121, 0.0011);
        d.Command1.press();
    });
    // Both pile types expect the same figures, since in the sample they differ only in the signs
    // of their first two values. The handler runs after the loop has ended, so i must be captured
    // by value; a reference would dangle.
    for (int i = 1; i <= 2; ++i) {
        desk->expectModal<yunsuanp>([i](yunsuanp& p) {
            EXPECT_EQ(p.caption(), "输出第" + std::to_string(i) + "类桩单位变形产生的力或弯矩");
            // Cut, not rounded, to three decimals: within a thousandth below the report's value.
            EXPECT_NEAR(shownValue(p.Text1), 295713.217, 0.0011);
            EXPECT_NEAR(shownValue(p.Text4), 1029297.925, 0.0011);
            EXPECT_EQ(p.Text1.text().find('e'), std::string::npos);
            p.Command1.press();
        });
    }
    desk->expectModal<yunsuanp1>([&](yunsuanp1& c) {
        EXPECT_EQ(c.caption(), "输出承台位移");
        EXPECT_EQ(c.Text7.text(), "0.4");
        EXPECT_EQ(c.Text8.text(), "0.00684");
        // The expected figure has one decimal, so the band is wider than above: 0.06 covers a
        // rounding of 0.05 either way.
        EXPECT_NEAR(shownValue(c.Text1), 607076.0, 0.06);
        EXPECT_EQ(c.Text5.text(), "0");
        c.Command1.press();
    });
    main.cal1.click();

    // The queue fixes the order only among windows of one type, so the order across the types is
    // checked here.
    EXPECT_EQ(desk->modalShows(),
              (std::vector<std::string>{"yunsuan1", "outwenjian", "outwenjian1", "outwenjian1", "outwenjian2d",
                                        "outwenjian3d", "outwenjian3d", "yunsuandi", "yunsuanp", "yunsuanp",
                                        "yunsuanp1"}));
    // Nine values come from the general window, five from pile type 1, one from type 2, four from
    // the seismic window and two from the second mass point. A value added to a handler above has
    // to be added here at the same place.
    EXPECT_EQ(review, (std::vector<std::string>{"piletest.txt", "G", "C", "D", "0.5", "12000", "-3500", "2", "8",
                                                "-2.5", "-0.125", "3", "25", "G", "0.125", "4200", "2", "0.3", "8",
                                                "900", "4"}));
    // Compared as bytes, so the encoding and the line ends must match the stored samples as well
    // as the figures.
    EXPECT_EQ(bytesOf(folder.bin() / "Presult.doc"), bytesOf(coreData("sample_Presult.doc")));
    EXPECT_EQ(bytesOf(folder.bin() / "Presultd.txt"), bytesOf(coreData("sample_Presultd.txt")));
    // The lock file stays in the folder after the run. The exact list also proves that no
    // temporary file is left behind.
    EXPECT_EQ(WorkFolder::names(folder.bin()),
              (std::vector<std::string>{".Presult.lock", "Presult.doc", "Presultd.txt", kSampleName}));

    // The main window shows pile type 1 of the new plot data file.
    EXPECT_EQ(main.pressCount(), 1);
    EXPECT_EQ(main.Text5.text(), "piletest.txt");
    EXPECT_EQ(main.Text7.text(), "2");
    EXPECT_EQ(main.Text8.text(), "1451.300");
    EXPECT_EQ(main.Label9.caption(), "桩顶轴向力N(1)(kN)");
    EXPECT_FALSE(main.Picture1.displayList().empty());
    EXPECT_TRUE(desk->messages().empty());
}

TEST_F(CalculationTest, ARunStartsByRefreshingTheMainWindowAndItsPlotFileIsRewritten) {
    // A pile type of an earlier run on show: the run lets go of it and shows the new one.
    fs::copy_file(fs::path(MOLVA_SOURCE_DIR) / "tests/borlund/main_window/data/three_types_Presultd.txt",
                  folder.bin() / "Presultd.txt");
    // Loads the earlier plot file into the main window. The check below makes sure that it really
    // is on show, or the change to piletest.txt after the run would prove nothing.
    main.Command1.press();
    EXPECT_EQ(main.Text5.text(), "three.txt");
    stepThroughReview(2, 2);
    desk->expectModal<yunsuandi>([](yunsuandi& d) { d.Command1.press(); });
    // The close box lets the run go on as "继续" does.
    desk->expectModal<yunsuanp>([](yunsuanp& p) { p.closeBox(); });
    desk->expectModal<yunsuanp>([](yunsuanp& p) { p.Command1.press(); });
    desk->expectModal<yunsuanp1>([](yunsuanp1& c) { c.closeBox(); });
    run(folder.bin().string(), kSampleName);
    EXPECT_EQ(main.Text5.text(), "piletest.txt");
    // One and not two: the press before the run no longer counts, because the refresh at the start
    // of the run set the count back.
    EXPECT_EQ(main.pressCount(), 1);
    // The earlier, different content is gone entirely; the run replaces the plot file and does not
    // append to it.
    EXPECT_EQ(bytesOf(folder.bin() / "Presultd.txt"), bytesOf(coreData("sample_Presultd.txt")));
}

TEST_F(CalculationTest, MissingDataFileIsReportedAndNothingIsWritten) {
    writeBytes(folder.bin() / "Presult.doc", "old report");
    fs::create_directories(folder.path() / "afolder.txt");
    writeBytes(folder.path() / ".hidden.txt", bytesOf(coreData("piletest.txt")));
    writeBytes(folder.path() / "*.txt", bytesOf(coreData("piletest.txt")));
    // Only "nofile.txt" has nothing behind it. An empty name leaves just the folder, "*.txt" and
    // ".hidden.txt" are real files with valid data, and "afolder.txt" is a folder, so a bare test
    // for existence would not refuse these four.
    for (const std::string name : {"nofile.txt", "", "*.txt", ".hidden.txt", "afolder.txt"}) {
        desk->expectModal<yunsuan1>([&](yunsuan1& c) {
            c.Dir1.setPath(folder.path().string());
            c.Text1.setText(name);
            c.Command1.press();
            // The window stays open and idle for another choice.
            EXPECT_TRUE(c.visible()) << name;
            EXPECT_EQ(c.Text3.text(), "等待运行");
            EXPECT_TRUE(c.Command1.enabled());
            c.Command2.press();
        });
        desk->expectMessage("未找到数据文件！");
        main.cal1.click();
    }
    EXPECT_EQ(bytesOf(folder.bin() / "Presult.doc"), "old report");
    EXPECT_FALSE(fs::exists(folder.bin() / "Presultd.txt"));
    // Dir1 was pointed at another folder in every round, yet the program folder is the current one
    // afterwards.
    EXPECT_EQ(ui::currentFolder(), folder.bin());
}

TEST_F(CalculationTest, AFileTheCalculationCannotReadIsRefusedWithItsReasonBeforeAnyWindow) {
    // The general data block alone: the pile type rows are missing.
    const std::string whole = bytesOf(coreData("piletest.txt"));
    std::size_t cut = 0;
    for (int line = 0; line < 13; ++line) cut = whole.find("\r\n", cut) + 2;
    writeBytes(folder.path() / "short.txt", whole.substr(0, cut));
    std::string reason;
    // Takes the expected text from the reader itself, so the test ties the window's message to the
    // exception and not to a fixed wording.
    try {
        readPileDataFile(folder.path() / "short.txt");
    } catch (const PileDataError& e) {
        reason = e.what();
    }
    // An empty reason would mean that the reader accepted the short file, and the rest of the test
    // would have no message to wait for.
    ASSERT_FALSE(reason.empty());
    desk->expectMessage(reason);
    desk->expectModal<yunsuan1>([&](yunsuan1& c) {
        c.Dir1.setPath(folder.path().string());
        c.Text1.setText("short.txt");
        c.Command1.press();
        EXPECT_TRUE(c.visible());
        EXPECT_EQ(c.Text3.text(), "等待运行");
        c.Command2.press();
    });
    main.cal1.click();
    EXPECT_EQ(desk->modalShows(), std::vector<std::string>{"yunsuan1"});
    EXPECT_FALSE(fs::exists(folder.bin() / "Presult.doc"));
}

TEST_F(CalculationTest, ExitInAnIntermediateWindowRelaunchesAndKeepsThePreviousResults) {
    writeBytes(folder.bin() / "Presult.doc", "old report");
    writeBytes(folder.bin() / "Presultd.txt", "old plot");
    stepThroughReview(2, 2);
    desk->expectModal<yunsuandi>([](yunsuandi& d) { d.Command1.press(); });
    desk->expectModal<yunsuanp>([](yunsuanp& p) { p.Command1.press(); });
    // "退出" at the second pile type ends the run, so no yunsuanp1 handler is queued: that window
    // must not open.
    desk->expectModal<yunsuanp>([](yunsuanp& p) { p.Command2.press(); });
    // Under the test desktop the end of the program is an exception that leaves through the
    // handler and run(), which lets the test go on and look at the files.
    EXPECT_THROW(run(folder.bin().string(), kSampleName), ui::ProgramEnded);
    EXPECT_EQ(desk->relaunches(), 1);
    // The run was already past the seismic results and the first pile type, so the old files
    // survive only because they are not replaced before the intermediate windows are done.
    EXPECT_EQ(bytesOf(folder.bin() / "Presult.doc"), "old report");
    EXPECT_EQ(bytesOf(folder.bin() / "Presultd.txt"), "old plot");
    EXPECT_EQ(WorkFolder::names(folder.bin()),
              (std::vector<std::string>{".Presult.lock", "Presult.doc", "Presultd.txt", kSampleName}));
}

TEST_F(CalculationTest, ExitInAReviewWindowRelaunchesBeforeAnyCalculation) {
    desk->expectModal<outwenjian>([](outwenjian& r) { r.Command1.press(); });
    desk->expectModal<outwenjian1>([](outwenjian1& r) { r.Command1.press(); });
    desk->expectModal<outwenjian1>([](outwenjian1& r) { r.Command2.press(); });
    EXPECT_THROW(run(folder.bin().string(), kSampleName), ui::ProgramEnded);
    EXPECT_EQ(desk->relaunches(), 1);
    EXPECT_FALSE(fs::exists(folder.bin() / "Presult.doc"));
}

TEST_F(CalculationTest, OnePassRunWithoutSeismicData) {
    PileDataFile data = readPileDataFile(coreData("piletest.txt"));
    // A blank flag turns the seismic part off: neither outwenjian2d and outwenjian3d nor yunsuandi
    // may open. The review shows the blank as an empty text.
    data.general.seismicFlag = " ";
    data.general.dataFileName = "plain.txt";
    writePileDataFile(folder.path() / "plain.txt", data);
    // Closing the general review window by its close box skips the rest of the review.
    desk->expectModal<outwenjian>([](outwenjian& r) {
        EXPECT_EQ(r.Combo4.text(), "");
        r.closeBox();
    });
    desk->expectModal<yunsuanp>([](yunsuanp& p) { p.Command1.press(); });
    desk->expectModal<yunsuanp>([](yunsuanp& p) {
        EXPECT_EQ(p.caption(), "输出第2类桩单位变形产生的力或弯矩");
        p.Command1.press();
    });
    desk->expectModal<yunsuanp1>([](yunsuanp1& c) { c.Command1.press(); });
    run(folder.path().string(), "plain.txt");
    EXPECT_EQ(desk->modalShows(),
              (std::vector<std::string>{"yunsuan1", "outwenjian", "yunsuanp", "yunsuanp", "yunsuanp1"}));
    EXPECT_EQ(main.Text5.text(), "plain.txt");
    // The data came from the chosen folder, but the report goes to the program folder.
    EXPECT_TRUE(fs::exists(folder.bin() / "Presult.doc"));
}

TEST_F(CalculationTest, ACalculationThatStopsIsReportedAndKeepsThePreviousResults) {
    // One row of hinged piles under a cap without soil: the cap equations are singular.
    PileDataFile data = readPileDataFile(coreData("piletest.txt"));
    data.general.hn = 0;
    data.general.seismicFlag = " ";
    data.pileTypes = {{0, 0, 4, 25, 1.5, 0.6, 0, "J"}};
    writePileDataFile(folder.path() / "singular.txt", data);
    writeBytes(folder.bin() / "Presultd.txt", "old plot");
    // One pile type, and -1 because the blank flag leaves out the seismic windows.
    stepThroughReview(1, -1);
    // The pile's own figures can still be worked out and are shown. The run stops after that, at
    // the cap equations, so yunsuanp1 is not expected.
    desk->expectModal<yunsuanp>([](yunsuanp& p) { p.Command1.press(); });
    desk->expectMessage(kSingularCapMessage);
    desk->expectModal<yunsuan1>([&](yunsuan1& c) {
        c.Dir1.setPath(folder.path().string());
        c.Text1.setText("singular.txt");
        // The review, the pile window and the message all come up within this press, so the checks
        // below see the window after the calculation has stopped.
        c.Command1.press();
        // The window stays open, idle, for another file; the main window draws nothing.
        EXPECT_TRUE(c.visible());
        EXPECT_EQ(c.Text3.text(), "等待运行");
        EXPECT_EQ(c.Text3.foreColor(), ui::rgb(0, 0, 0));
        EXPECT_TRUE(c.Command1.enabled());
        c.Command2.press();
    });
    main.cal1.click();
    EXPECT_EQ(main.pressCount(), 0);
    EXPECT_EQ(bytesOf(folder.bin() / "Presultd.txt"), "old plot");
    // Presult.doc is absent from the list: a run that stops leaves no partial report.
    EXPECT_EQ(WorkFolder::names(folder.bin()), (std::vector<std::string>{".Presult.lock", "Presultd.txt", kSampleName}));
}

// Another calculation writing the program folder's result files (its lock held as another process
// holds it): "运算" is refused before the review windows, and the earlier results stay.
TEST_F(CalculationTest, WhileAnotherCalculationWritesTheResultsTheRunIsRefused) {
    fs::copy_file(fs::path(MOLVA_SOURCE_DIR) / "tests/borlund/main_window/data/three_types_Presultd.txt",
                  folder.bin() / "Presultd.txt");
    main.Command1.press();  // the earlier results on show
    // Held until the end of the test by its scope, so it covers the click and the checks after it.
    // The name has to be "Presult", the one the run itself locks, or the two would not meet.
    molva::text::ResultFolderLock other(folder.bin(), "Presult");
    desk->expectMessage("另一运算正在向文件夹 " + folder.bin().string() + " 写入结果文件，请在该运算结束后再运行。");
    desk->expectModal<yunsuan1>([&](yunsuan1& c) {
        // Folder and file name are left at their defaults, which name the valid sample, so the
        // lock is the only reason for a refusal.
        c.Command1.press();
        EXPECT_TRUE(c.visible());
        EXPECT_EQ(c.Text3.text(), "等待运行");
        EXPECT_TRUE(c.Command1.enabled());
        c.Command2.press();
    });
    main.cal1.click();
    EXPECT_EQ(desk->modalShows(), std::vector<std::string>{"yunsuan1"});
    EXPECT_EQ(bytesOf(folder.bin() / "Presultd.txt"),
              bytesOf(fs::path(MOLVA_SOURCE_DIR) / "tests/borlund/main_window/data/three_types_Presultd.txt"));
    EXPECT_FALSE(fs::exists(folder.bin() / "Presult.doc"));
    // An accepted run clears the main window as it starts, so this also shows that the lock is
    // tried before that refresh.
    EXPECT_EQ(main.Text5.text(), "three.txt") << "the earlier results stay on show";
}

TEST_F(CalculationTest, FileListClickNamesTheFile) {
    desk->expectModal<yunsuan1>([&](yunsuan1& c) {
        ASSERT_GT(c.File1.listCount(), 0);
        EXPECT_EQ(c.File1.pattern(), "*.txt;*.doc");
        // The sample's name is also the default text, so another name is typed first; otherwise
        // the check after the click would pass even if the click did nothing.
        c.Text1.setText("typed.txt");
        // The sample is the only file the fixture puts in the program folder, so index 0 is known
        // to be it.
        c.File1.setListIndex(0);
        EXPECT_EQ(c.Text1.text(), kSampleName);
        c.Command2.press();
    });
    main.cal1.click();
    EXPECT_EQ(main.pressCount(), 0);
}

}  // namespace
