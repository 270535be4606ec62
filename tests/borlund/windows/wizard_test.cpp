// The input wizard offscreen: the general data, pile type, seismic data and mass point windows
// driven through their controls, what they write and what they say.
#include <QWidget>
#include <iterator>

#include "borlund/main_window/borlund_window.h"
#include "borlund/pile_calculation/pile_data_file.h"
#include "borlund/windows/wizard_windows.h"
#include "platform/text/text_file.h"
#include "tests/support/gtest_support.h"
#include "tests/borlund/main_window/borlund_test_support.h"

namespace {

using namespace borlund_ui_test;
using namespace molva::borlund;
namespace ui = molva::ui;

const std::string kRefusal(kWizardRefusal);

// Values are kept as typed text so that a test can also enter what the window must refuse. Rows
// are filled by position, so the field order matters.
struct PileRow {
    std::string x, slope, count, h, l0, along, across;
    int head = 1;  // "G-固接"
};

class WizardTest : public ::testing::Test {
protected:
    WizardTest() { main.show(); }

    // The general data window, opened from the menu, with the sample's values.
    wenjian& sampleGeneralData(const std::string& name, const std::string& count, bool seismic) {
        main.edit1.click();
        wenjian& w = *main.wenjianWindow.get();
        w.Combo1.setText(name);
        w.Combo3.setListIndex(2);
        // Entry 0 asks for the seismic calculation, which brings up the seismic data and mass
        // point windows after the pile types; entry 1 leaves them out.
        w.Combo4.setListIndex(seismic ? 0 : 1);
        w.Text1.setText("1.2");
        w.Combo7.setText("10000");
        w.Combo8.setText("10000");
        w.Combo9.setText("300000");
        w.Text5.setText("1.98");
        w.Text6.setText("2");
        w.Text7.setText("6.5");
        w.Text8.setText("12000");
        w.Text9.setText("-3500");
        w.Text10.setText("600");
        w.Text12.setText(count);
        w.Text11.setText("8");
        return w;
    }

    // The continue button is not pressed here, so a test can first change single boxes or expect a
    // refusal.
    static void fillPileType(wenjian1& p, const PileRow& r) {
        p.Text1.setText(r.x);
        p.Text2.setText(r.slope);
        p.Text3.setText(r.count);
        p.Text4.setText(r.h);
        p.Text5.setText(r.l0);
        p.Combo1.setText(r.along);
        p.Text6.setText(r.across);
        p.Combo2.setListIndex(r.head);
    }

    // Nothing is shown yet: this queues a handler for the next wenjian1 window, so it has to be
    // called before the press that starts the chain, once for each pile type.
    void pileType(const PileRow& r, std::vector<std::string>* captions = nullptr) {
        // The row is captured by copy because the handler runs after this call has returned. Only
        // the pointer to captions is copied, so that vector must outlive the press.
        desk->expectModal<wenjian1>([=](wenjian1& p) {
            if (captions) captions->push_back(p.caption());
            fillPileType(p, r);
            p.Command1.press();
        });
    }

    // The count typed here decides how many mass point windows follow, so a test queues that many
    // massPoint handlers with it.
    void sampleSeismic(const std::string& count = "2") {
        desk->expectModal<wenjian2d>([=](wenjian2d& s) {
            EXPECT_EQ(s.caption(), "地震计算信息");
            s.Text1.setText("4200");
            s.Text2.setText("4200");
            s.Text3.setText("800");
            s.Text4.setText("1.2");
            s.Text5.setText("1.2");
            s.Text6.setText("2");
            s.Text8.setText("2.5");
            s.Text9.setText("60");
            s.Text10.setText("9.5");
            s.Text11.setText("2");
            s.Text12.setText(count);
            s.Combo2.setListIndex(1);  // 8
            s.Command1.press();
        });
    }

    // Like pileType, this queues a handler for one window, and the captions are collected in the
    // order in which the windows appear.
    void massPoint(const std::string& weight, const std::string& height, std::vector<std::string>* captions = nullptr) {
        desk->expectModal<wenjian3d>([=](wenjian3d& m) {
            if (captions) captions->push_back(m.caption());
            m.Text1.setText(weight);
            m.Text2.setText(height);
            m.Command1.press();
        });
    }

    // Members are created in this order and destroyed in reverse: the work folder and the scripted
    // desktop exist before the main window does, and outlive it.
    WorkFolder folder;
    ui::testing::ScopedDesktop desk;
    borlund main;
};

// The two rows mirror each other, with opposite signs for position and slope. The width across may
// be 0, while the one along the force may not.
const PileRow kLeft{"-2.5", "-0.125", "3", "25", "1.5", "0.6", "0"};
const PileRow kRight{"2.5", "0.125", "3", "25", "1.5", "0.6", "0"};

// Handlers are queued in the order the wizard opens its windows: pile types, seismic data, mass
// points, then the closing message. The single press at the end runs the whole chain before it
// returns.
TEST_F(WizardTest, WritesTheSamplePileDataFileByteForByte) {
    std::vector<std::string> captions;
    pileType(kLeft, &captions);
    pileType(kRight, &captions);
    sampleSeismic();
    massPoint("1500", "8", &captions);
    massPoint("900", "4", &captions);
    desk->expectMessage(std::string(kWizardDone));
    wenjian& w = sampleGeneralData("piletest.txt", "2", true);
    EXPECT_EQ(w.caption(), "建立数据文件");
    w.Command1.press();

    EXPECT_EQ(bytesOf(folder.bin() / "piletest.txt"), bytesOf(fs::path(MOLVA_TEST_DATA_DIR) / "wizard_piletest.txt"));
    EXPECT_EQ(captions, (std::vector<std::string>{"建立数据文件_第1类桩信息", "建立数据文件_第2类桩信息",
                                                  "建立数据文件_第1质点信息", "建立数据文件_第2质点信息"}));
    // The named file alone remains, so no working file is left behind.
    EXPECT_EQ(WorkFolder::names(folder.bin()), std::vector<std::string>{"piletest.txt"});
    EXPECT_FALSE(main.wenjianWindow.loaded());
    EXPECT_EQ(desk->messages().back().request.title, "提示");
}

// No sample values are filled in, so this covers what the windows hold when they open and which of
// those values must be replaced before the wizard goes on.
TEST_F(WizardTest, TheInitialValuesNeedAPileWidthAndAnEmbeddedDepth) {
    main.edit1.click();
    wenjian& w = *main.wenjianWindow.get();
    desk->expectMessage(kRefusal);
    w.Command1.press();  // b0 is 0
    EXPECT_TRUE(w.visible());
    EXPECT_EQ(desk->messages()[0].request.icon, ui::Icon::Question);

    // Capturing by reference is fine here because the handler runs inside the press below, while
    // the locals still exist.
    desk->expectModal<wenjian1>([&](wenjian1& p) {
        desk->expectMessage(kRefusal);
        p.Command1.press();  // the depth box holds its hint
        EXPECT_TRUE(p.visible());
        p.Text4.setText("10");
        p.Command1.press();
        // Queued after the accepting press and still in time, since the closing message comes only
        // once this window's modal show has ended.
        desk->expectMessage(std::string(kWizardDone));
    });
    w.Text5.setText("1.0");
    w.Command1.press();

    const PileDataFile data = readPileDataFile(folder.bin() / "piletest.txt");
    EXPECT_EQ(data.general.dataFileName, "piletest.txt");
    EXPECT_EQ(data.general.standard, "G");
    EXPECT_EQ(data.general.pileKind, "C");
    EXPECT_EQ(data.general.seismicFlag, "");  // a single blank
    EXPECT_EQ(data.general.E, 28.5);
    EXPECT_EQ(data.general.xi, 0.5);
    ASSERT_EQ(data.pileTypes.size(), 1u);
    const PileType& p = data.pileTypes[0];
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.pileCount, 1);
    EXPECT_EQ(p.h, 10);
    EXPECT_EQ(p.tipAlong, 0.1);
    EXPECT_EQ(p.head, "G");
    // Reading the file back turns the blank flag into an empty string, so the padding after the
    // pile kind is checked in the raw text. The first 200 characters are enough to reach that
    // line.
    const std::string line2 = molva::text::readTextFile(folder.bin() / "piletest.txt", molva::text::FileKind::PileData).substr(0, 200);
    EXPECT_NE(line2.find("C,                    \r\n"), std::string::npos);
}

// A name ending in .txt or .doc, in either letter case, is kept; otherwise .txt is appended, so
// pile4.dat becomes pile4.dat.txt.
TEST_F(WizardTest, NameRulesAndRefusedNames) {
    struct Case {
        std::string typed, created;
    };
    for (const Case& c : {Case{"pile1", "pile1.txt"}, Case{"PILE2.TXT", "PILE2.TXT"}, Case{"pile3.Doc", "pile3.Doc"},
                          Case{"pile4.dat", "pile4.dat.txt"}}) {
        pileType(kLeft);
        desk->expectMessage(std::string(kWizardDone));
        wenjian& w = sampleGeneralData(c.typed, "1", false);
        w.Command1.press();
        EXPECT_TRUE(fs::exists(folder.bin() / c.created)) << c.typed;
        // The file records the name it was created under, not the one typed.
        EXPECT_EQ(readPileDataFile(folder.bin() / c.created).general.dataFileName, c.created);
    }
    // Besides commas: names the calculation window would not take (hidden, wildcards, a quote).
    for (const std::string typed : {"", "a,b", "桩，1", "a*.txt", "b?", "\"c.txt", ".hidden.txt"}) {
        desk->expectMessage(kRefusal);
        wenjian& w = sampleGeneralData(typed, "1", false);
        w.Command1.press();
        EXPECT_TRUE(w.visible()) << typed;
        // A refused press leaves the window open, so it is unloaded to let the next name start
        // from a new one.
        main.wenjianWindow.unload();
    }
}

TEST_F(WizardTest, PileTypeCountsRoundHalfToEvenAndStayWithinWhatTheCalculationReads) {
    // Both texts round to 2, since 2.5 goes down to the even neighbour, so two pile type windows
    // are expected each time.
    const std::pair<std::string, int> accepted[] = {{"1.5", 2}, {"2.5", 2}};
    for (const auto& [typed, windows] : accepted) {
        // The second round meets the file of the first, and the overwrite question comes before
        // the pile type windows.
        if (fs::exists(folder.bin() / "count.txt")) desk->expectMessage("文件已经存在，是否覆盖？", ui::Answer::Yes);
        for (int k = 0; k < windows; ++k) pileType(kLeft);
        desk->expectMessage(std::string(kWizardDone));
        sampleGeneralData("count.txt", typed, false).Command1.press();
        EXPECT_EQ(readPileDataFile(folder.bin() / "count.txt").pileTypes.size(), static_cast<std::size_t>(windows));
    }
    // 0 and -1 are too few, 40000 does not fit sixteen bits, and 101 fits but is more than the
    // calculation reads. No pile type window is queued, because the refusal comes first.
    for (const std::string typed : {"0", "-1", "40000", "101", "two"}) {
        desk->expectMessage(kRefusal);
        wenjian& w = sampleGeneralData("refused.txt", typed, false);
        w.Command1.press();
        main.wenjianWindow.unload();
    }
    EXPECT_FALSE(fs::exists(folder.bin() / "refused.txt"));
}

TEST_F(WizardTest, ListEntriesAreReadByTheirLeadingCharacters) {
    pileType(kLeft);
    desk->expectMessage(std::string(kWizardDone));
    wenjian& w = sampleGeneralData("moduli.txt", "1", false);
    // Only the first four characters count, so this typed value is stored as 31.2.
    w.Combo5.setText("31.25");
    w.Combo6.setListIndex(0);  // 210.0-钢
    w.Combo10.setListIndex(0);
    w.Command1.press();
    const PileDataFile data = readPileDataFile(folder.bin() / "moduli.txt");
    EXPECT_EQ(data.general.E, 31.2);
    EXPECT_EQ(data.general.Efill, 210);
    // Four characters would have given 0.66, so this entry is read to five.
    EXPECT_EQ(data.general.xi, 0.667);

    // A hint picked from the m list is no number.
    desk->expectMessage(kRefusal);
    wenjian& again = sampleGeneralData("hint.txt", "1", false);
    again.Combo7.setListIndex(0);
    again.Command1.press();
    EXPECT_FALSE(fs::exists(folder.bin() / "hint.txt"));
}

// After No the press simply returns: no pile type handler is queued because no later window may
// open.
TEST_F(WizardTest, NoToOverwritingKeepsTheFileAndTheWindowOpen) {
    writeBytes(folder.bin() / "piletest.txt", "keep");
    desk->expectMessage("文件已经存在，是否覆盖？", ui::Answer::No);
    wenjian& w = sampleGeneralData("piletest.txt", "1", false);
    w.Command1.press();
    EXPECT_EQ(bytesOf(folder.bin() / "piletest.txt"), "keep");
    EXPECT_TRUE(w.visible());
}

// Agreeing to overwrite does not touch the old file yet. It would be replaced only when the wizard
// completes, so leaving at the second of three pile types keeps its content.
TEST_F(WizardTest, ExitInALaterWindowRelaunchesAndLeavesNoPartialFile) {
    writeBytes(folder.bin() / "piletest.txt", "keep");
    desk->expectMessage("文件已经存在，是否覆盖？", ui::Answer::Yes);
    pileType(kLeft);
    desk->expectModal<wenjian1>([](wenjian1& p) { p.Command2.press(); });
    wenjian& w = sampleGeneralData("piletest.txt", "3", false);
    // The exit is raised inside the nested second window and passes through the modal show to this
    // outer press.
    EXPECT_THROW(w.Command1.press(), ui::ProgramEnded);
    EXPECT_EQ(desk->relaunches(), 1);
    EXPECT_EQ(bytesOf(folder.bin() / "piletest.txt"), "keep");
    EXPECT_EQ(WorkFolder::names(folder.bin()), std::vector<std::string>{"piletest.txt"});
}

TEST_F(WizardTest, ExitInTheFirstWindowRelaunches) {
    main.edit1.click();
    EXPECT_THROW(main.wenjianWindow->Command2.press(), ui::ProgramEnded);
    EXPECT_EQ(desk->relaunches(), 1);
}

// Closing a window by its close box ends the chain with a message instead of a relaunch, and
// nothing is written.
TEST_F(WizardTest, AWindowClosedWithoutItsValuesLeavesNoFile) {
    pileType(kLeft);
    desk->expectModal<wenjian1>([](wenjian1& p) { p.closeBox(); });
    desk->expectMessage(std::string(kWizardIncomplete));
    sampleGeneralData("closed.txt", "3", false).Command1.press();
    EXPECT_FALSE(fs::exists(folder.bin() / "closed.txt"));
    // Three pile types were announced, but the third window is not shown once the second has been
    // closed.
    EXPECT_EQ(desk->modalShows(), (std::vector<std::string>{"wenjian1", "wenjian1"}));

    // The seismic data window closed by its close box: no file with the flag but no block.
    pileType(kLeft);
    desk->expectModal<wenjian2d>([](wenjian2d& s) { s.closeBox(); });
    desk->expectMessage(std::string(kWizardIncomplete));
    // All pile types are given this time, so it is the lacking seismic block alone that stops the
    // file. No mass point window is queued, as none may follow.
    sampleGeneralData("closed.txt", "1", true).Command1.press();
    EXPECT_FALSE(fs::exists(folder.bin() / "closed.txt"));
    EXPECT_TRUE(WorkFolder::names(folder.bin()).empty());
}

// The window stays open after each refusal, so one handler can correct the values and press again
// until they are accepted.
TEST_F(WizardTest, PileTypeWindowChecksAndRoundsTheCount) {
    desk->expectModal<wenjian1>([&](wenjian1& p) {
        // The count 2.6 is acceptable and becomes 3. The width across is also 0 and stays so,
        // which shows that only the width along the force causes the refusal.
        fillPileType(p, {"1", "0", "2.6", "0.3", "2", "0", "0"});
        desk->expectMessage(kRefusal);  // tip width along the force 0
        p.Command1.press();
        p.Combo1.setListIndex(3);       // a reference value, no number
        desk->expectMessage(kRefusal);
        p.Command1.press();
        p.Combo1.setText("0.5");
        p.Combo2.setListIndex(0);       // J-铰接
        p.Command1.press();
        desk->expectMessage(std::string(kWizardDone));
    });
    sampleGeneralData("rows.txt", "1", false).Command1.press();
    const PileDataFile data = readPileDataFile(folder.bin() / "rows.txt");
    EXPECT_EQ(data.pileTypes.at(0).pileCount, 3);
    EXPECT_EQ(data.pileTypes.at(0).h, 0.3);
    EXPECT_EQ(data.pileTypes.at(0).head, "J");
}

// Faults are introduced and corrected one at a time, so each refusal has a single cause.
TEST_F(WizardTest, SeismicWindowChecksItsValuesAndCounts) {
    pileType(kLeft);
    desk->expectModal<wenjian2d>([&](wenjian2d& s) {
        // 2.5 rounds to the even 2, which is why two mass point handlers are queued below.
        s.Text12.setText("2.5");
        s.Combo1.setText("C30");
        desk->expectMessage(kRefusal);
        s.Command1.press();
        // Read to four characters, so 28.5 is stored; C30 before it had no leading number at all.
        s.Combo1.setText("28.55");
        s.Text8.setText("0");
        desk->expectMessage(kRefusal);
        s.Command1.press();
        s.Text8.setText("1");
        s.Combo5.setListIndex(1);  // a note, no number
        desk->expectMessage(kRefusal);
        s.Command1.press();
        s.Combo5.setText("0");
        s.Command1.press();
        desk->expectMessage(std::string(kWizardDone));
    });
    massPoint("10", "1");
    massPoint("20", "2");
    sampleGeneralData("quake.txt", "1", true).Command1.press();
    const PileDataFile data = readPileDataFile(folder.bin() / "quake.txt");
    EXPECT_EQ(data.seismic.Ep, 28.5);
    EXPECT_EQ(data.seismic.Hp, 0.001);
    // The handler leaves Combo2 alone, so this is the intensity the window opens with; the sample
    // picks 8 instead.
    EXPECT_EQ(data.seismic.intensity, 7);
    EXPECT_EQ(data.seismic.soilClass, 2);
    EXPECT_EQ(data.seismic.Cz, 0.25);
    ASSERT_EQ(data.seismic.massPoints.size(), 2u);
    EXPECT_EQ(data.seismic.massPoints[1].weight, 20);
}

// The widget Tab reaches after `from`: the next one in the focus chain outside it.
QWidget* nextTabStop(const ui::Control& from) {
    // Qt's focus chain is a ring that also holds the inner widgets of a composite control, so
    // these are skipped. If nothing lies outside the control, the walk ends back at the control
    // itself.
    QWidget* w = from.widget()->nextInFocusChain();
    while (w != from.widget() && from.widget()->isAncestorOf(w)) w = w->nextInFocusChain();
    return w;
}

TEST_F(WizardTest, SeismicWindowKeepsItsFocusOrder) {
    pileType(kLeft);
    desk->expectModal<wenjian2d>([&](wenjian2d& s) {
        // The continue button comes before the last three lists, so this order has to be kept as
        // listed and not tidied by control name.
        const ui::Control* order[] = {&s.Text1,  &s.Text2,  &s.Text3,  &s.Text4,  &s.Text5,    &s.Text6,
                                      &s.Text8,  &s.Text9,  &s.Text10, &s.Text11, &s.Combo1,   &s.Text12,
                                      &s.Combo2, &s.Command1, &s.Combo3, &s.Combo4, &s.Combo5, &s.Command2};
        // Neighbours are compared in pairs, 17 for the 18 controls, so the step from the last back
        // to the first is not checked.
        for (std::size_t k = 0; k + 1 < std::size(order); ++k) {
            QWidget* next = nextTabStop(*order[k]);
            // Focus may land on a widget inside the next control, such as the edit field of a list
            // box, so an inner widget counts as well.
            EXPECT_TRUE(next == order[k + 1]->widget() || order[k + 1]->widget()->isAncestorOf(next)) << k;
        }
        // Closing the window ends its modal show and lets the outer press return, at the price of
        // the message about incomplete input.
        s.closeBox();
    });
    desk->expectMessage(std::string(kWizardIncomplete));
    sampleGeneralData("order.txt", "1", true).Command1.press();
}

// Unlike the pile type count, a mass point count of 0 is accepted: no mass point window opens, and
// the file ends with the header line of the empty table.
TEST_F(WizardTest, NoMassPointsEndTheFileWithTheirHeader) {
    pileType(kLeft);
    sampleSeismic("0");
    desk->expectMessage(std::string(kWizardDone));
    sampleGeneralData("none.txt", "1", true).Command1.press();
    const std::string text = molva::text::readTextFile(folder.bin() / "none.txt", molva::text::FileKind::PileData);
    // The fixed layout is part of the check: the factor 0.25 is written as .250, without a leading
    // zero, and lines end in CR LF.
    const std::string tail = "质点总数\r\n 0 \r\n设计地震烈度 地基土类型    综合影响系数\r\n8,           2,           .250\r\n"
                             "质点的重量   质点到地面的高度\r\n";
    // With a text shorter than the tail, the unsigned subtraction below would wrap round and
    // substr would throw, so the length is asserted first.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_EQ(desk->modalShows(), (std::vector<std::string>{"wenjian1", "wenjian2d"}));
}

}  // namespace
