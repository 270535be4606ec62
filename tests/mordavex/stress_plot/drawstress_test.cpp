// The member stress plot window, offscreen, driven through its controls and handlers with the
// scripted desktop: what it draws (display list), shows and says while it steps through result
// files of real runs and small hand-made ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "mordavex/stress_plot/drawstress.h"
#include "mordavex/stress_plot/stress_plot.h"
#include "platform/text/text_file.h"
#include "platform/text/result_folder_lock.h"
#include "tests/support/gtest_support.h"
#include "tests/support/picture_texts.h"
#include "platform/ui/programs.h"

namespace fs = std::filesystem;
namespace ui = molva::ui;
namespace draw = molva::ui::draw;
using namespace molva::mordavex::stress;

namespace {

// Each run is a subfolder of this one, holding the TResults.txt and TResultf.txt that useRun
// copies. Tests work on the copies, so the stored runs are never written to.
const fs::path kData = MOLVA_TEST_DATA_DIR;
// Stage 2's colour 36000 (RGB 160, 140, 0) reads 3.4 : 1 on white; its read-outs take RGB 135,
// 118, 0, the same hue at 4.5 : 1.
constexpr std::uint32_t kSecondStageReadOut = 0x007687;

// Owns a folder of its own under the system's temporary folder, made in the constructor and
// deleted with its contents in the destructor. The two random numbers in the name keep test
// processes that run at the same time apart.
class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        path_ = fs::temp_directory_path() / ("molva-stress-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~TempFolder() {
        // The error_code overload is needed here: the throwing one would end the process if a file
        // could not be deleted, because destructors are noexcept.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A small structure of five nodes on a line, four members and two supports, with three blocks:
// stage 1 (all members, stresses at the colour boundaries, self-weight and a nodal load), stage 2
// (members 1 and 3, one support row), the envelope.
const char* const kBoundaryStress =
    "边界                                                                                                \r\n"
    " 5 \r\n0.000     0.000\r\n4.000     0.000\r\n8.000     0.000\r\n12.000    0.000\r\n16.000    0.000\r\n"
    " 4 \r\n .001002001 \r\n .002003001 \r\n .003004001 \r\n .004005001 \r\n"
    " 2 \r\n1       1.0200\r\n2       5.0201\r\n"
    "STEP=          1 \r\n"
    " 4 \r\n 1             .001002001 \r\n 2             .002003001 \r\n 3             .003004001 \r\n"
    " 4             .004005001 \r\n"
    " 4 \r\n1              1.00        2.00        3.00        4.00        5.00        6.00\r\n"
    "2              -1.50       0.00        0.00        0.00        0.00        0.00\r\n"
    "3              0.00        0.00        0.00        0.00        0.00        0.00\r\n"
    "4              0.00        0.00        0.00        0.00        0.00        7.25\r\n"
    " 4 \r\n1              170.001     0.000       0.000       0.000\r\n"
    "2              0.000       -170.000    0.000       0.000\r\n"
    "3              0.000       0.000       100.500     0.000\r\n"
    "4              0.000       0.000       0.000       -100.000\r\n"
    " 2 \r\n1.0200                12.500\r\n5.0201                -3.000\r\n"
    "STEP=          2 \r\n"
    " 2 \r\n 1             .001002001 \r\n 3             .003004001 \r\n"
    " 2 \r\n1              9.00        0.00        0.00        0.00        0.00        0.00\r\n"
    "3              0.00        0.00        0.00        0.00        0.00        0.00\r\n"
    " 2 \r\n1              10.000      -150.000    20.000      30.000\r\n"
    "3              5.000       5.000       5.000       5.000\r\n"
    " 1 \r\n1.0200                4.000\r\n"
    "END\r\n"
    " 4 \r\n1      0.001002\r\n2      0.002003\r\n3      0.003004\r\n4      0.004005\r\n"
    " 4 \r\n1                9.00        2.00        3.00        4.00        5.00        6.00\r\n"
    "2                -1.50       0.00        0.00        0.00        0.00        0.00\r\n"
    "3                0.00        0.00        0.00        0.00        0.00        0.00\r\n"
    "4                0.00        0.00        0.00        0.00        0.00        7.25\r\n"
    " 4 \r\n1      170.001     -150.000    20.000      30.000\r\n"
    "2      0.000       -170.000    0.000       0.000\r\n"
    "3      5.000       5.000       100.500     5.000\r\n"
    "4      0.000       0.000       0.000       -100.000\r\n"
    " 2 \r\n   1.0200                    12.500\r\n   5.0201                    -3.000\r\n"
    "TEND\r\n";
// A stage in the load file is a STEP line and seven groups, each a row count followed by that many
// rows. Stage 1 has two self-weight rows (12.5 on member 1, 0 on member 2) and one nodal row, then
// five empty groups; stage 2 has seven empty ones. The envelope has no load block, so END follows
// stage 2 directly.
const char* const kBoundaryLoads =
    "STEP=          1 \r\n"
    " 2 \r\n 1             1             2            12.500\r\n 2             2             3            0.000\r\n"
    " 1 \r\n 2             0             100           0 \r\n"
    " 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n"
    "STEP=          2 \r\n"
    " 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n"
    "END\r\n";

// Copies the lines out of the display list in drawing order. The result stays usable after the
// picture is cleared or repainted, which lets a test compare the drawing before and after a
// change.
std::vector<draw::LineRec> lines(const ui::PictureBox& p) {
    std::vector<draw::LineRec> out;
    for (const auto& prim : p.displayList())
        if (const auto* l = std::get_if<draw::LineRec>(&prim)) out.push_back(*l);
    return out;
}
// The same for texts: copies in drawing order, independent of later repaints.
std::vector<draw::TextRec> texts(const ui::PictureBox& p) {
    std::vector<draw::TextRec> out;
    for (const auto& prim : p.displayList())
        if (const auto* t = std::get_if<draw::TextRec>(&prim)) out.push_back(*t);
    return out;
}
// The members of a drawing: its lines of width 2.
std::vector<draw::LineRec> members(const ui::PictureBox& p) {
    // Width is enough to pick them out, because the axes glyph and the load symbols are drawn with
    // width 1. The members of the original structure also have width 2, so they are returned as
    // well when that is what is shown.
    std::vector<draw::LineRec> out;
    for (const auto& l : lines(p))
        if (l.pen.width == 2) out.push_back(l);
    return out;
}
// Keeps the order of the lines, so comparing with an expected list checks which member has which
// colour. Colours are stored with red in the low byte: 0x0000FF is red, 0x00FFFF yellow and
// 0x00FF00 green.
std::vector<std::uint32_t> colours(const std::vector<draw::LineRec>& ls) {
    std::vector<std::uint32_t> out;
    for (const auto& l : ls) out.push_back(l.pen.colour);
    return out;
}
// True if at least one text matches exactly, blanks included. Node numbers are drawn as " 1 " and
// element labels as "(1)", so the pattern has to carry the blanks or brackets.
bool hasText(const ui::PictureBox& p, const std::string& text, std::uint32_t colour) {
    for (const auto& t : texts(p))
        if (t.text == text && t.colour == colour) return true;
    return false;
}
// Ignores the colour and allows 1e-6 on each coordinate, since the places are computed in floating
// point from the scale.
bool hasTextAt(const ui::PictureBox& p, const std::string& text, double x, double y) {
    for (const auto& t : texts(p))
        if (t.text == text && std::abs(t.x - x) < 1e-6 && std::abs(t.y - y) < 1e-6) return true;
    return false;
}
std::vector<std::string> items(const ui::ComboBox& c) {
    std::vector<std::string> out;
    for (int i = 0; i < c.listCount(); ++i) out.push_back(c.item(i));
    return out;
}

// Picture position of a node, with nodes counted from 1 as in the result file. It reads the
// transform at the moment of the call, so a value taken before a zoom, resize or restart no longer
// fits the drawing afterwards.
double sx(const drawstress& w, int node) { return w.state().transform.x0 + w.state().transform.s * w.state().nodeX[node]; }
// Y is added like X, so a greater Y in the file lies lower in the picture and a node above the
// beam has a negative Y.
double sy(const drawstress& w, int node) { return w.state().transform.y0 + w.state().transform.s * w.state().nodeY[node]; }

// Gives each test an empty program folder and a scripted desktop. The order in a test is: put the
// result files into bin(), open the window, queue the answer to an expected message, then press.
// The window reads its files from the program folder, so bin() must be filled before open().
class StressPlotTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so folder_ already exists here. The current
    // folder is noted because the window and some tests change it.
    StressPlotTest() {
        startFolder_ = ui::currentFolder();
        ui::setProgramFolder(folder_.path());
    }
    ~StressPlotTest() override {
        // This body runs before folder_ is destroyed, so the process has left the temporary folder
        // by the time it is deleted. Windows refuses to delete a folder that is a process's
        // current one.
        ui::setCurrentFolder(startFolder_);
        ui::setProgramFolder(std::nullopt);
    }
    const fs::path& bin() const { return folder_.path(); }
    // Overwriting is needed because one test calls this in a loop, after each round has damaged or
    // removed the files of the round before.
    void useRun(const std::string& name) {
        for (const char* file : {"TResults.txt", "TResultf.txt"})
            fs::copy_file(kData / name / file, bin() / file, fs::copy_options::overwrite_existing);
    }
    // Writes both hand-made files in code page 936, the encoding of the real runs, so the Chinese
    // project name takes the same path through the reader.
    void useBoundaryFixture() {
        molva::text::writeFileCp936(bin() / "TResults.txt", kBoundaryStress);
        molva::text::writeFileCp936(bin() / "TResultf.txt", kBoundaryLoads);
    }
    // The caller owns the window. As a local of the test it is destroyed before the fixture, so
    // the desktop and the folder outlive it.
    std::unique_ptr<drawstress> open() {
        auto w = std::make_unique<drawstress>();
        w->show();
        return w;
    }
    // Sets a threshold pair without passing through a corrected state.
    static void thresholds(drawstress& w, const std::string& red, const std::string& yellow) {
        // With yellow at 1, a red threshold of 1 or more is not below it and needs no correction.
        // Setting red to 60 straight from 170 and 100 would pull yellow down to 60 as well. Yellow
        // must not be above red in the call, or the last step would raise red.
        w.Combo2.setText("1");
        w.Combo1.setText(red);
        w.Combo2.setText(yellow);
        // ASSERT in a helper returns from the helper alone; the test goes on after it, with the
        // failure recorded.
        ASSERT_EQ(w.Combo1.text(), red);
        ASSERT_EQ(w.Combo2.text(), yellow);
    }

    // Declared first and so destroyed last, after the desktop.
    TempFolder folder_;
    // Stands in for the user at message boxes and file dialogs. An expected message or file name
    // has to be queued before the press that brings it up; the requests can be read back
    // afterwards.
    ui::testing::ScopedDesktop desk;
    fs::path startFolder_;
};

// ---------------------------------------------------------------- window and restart

// The run writes a project named 庐山 in code page 936, bytes that are valid UTF-8 too ("®ɽ").
TEST_F(StressPlotTest, AProjectNameValidAsUtf8TooShowsAsTheRunWroteIt) {
    useRun("example");
    std::string s = molva::text::readTextFile(bin() / "TResults.txt", molva::text::FileKind::StressResults);
    // The replacement below works on bytes from the start of the file, so the old name has to be
    // found there first.
    ASSERT_EQ(s.rfind("示例", 0), 0u);
    // In code page 936 the new name is the bytes C2 AE C9 BD, which are also two complete UTF-8
    // sequences. A reader that takes any valid UTF-8 as UTF-8 would show the wrong two characters.
    molva::text::writeFileCp936(bin() / "TResults.txt", s.replace(0, std::string("示例").size(), "庐山"));
    EXPECT_EQ(open()->Text1.text(), "庐山");
}

// Checks the state that a restart must bring back too: the texts, lists and default thresholds,
// the counter, the geometry of the frame and the first drawing.
TEST_F(StressPlotTest, OpensMaximisedWithItsListsAndTheOriginalStructure) {
    useRun("example");
    auto w = open();
    EXPECT_EQ(w->caption(), "应力图");
    EXPECT_EQ(w->windowState(), ui::WindowState::Maximized);
    EXPECT_EQ(w->Text1.text(), "示例");
    EXPECT_EQ(w->Text2.text(), "2");
    EXPECT_EQ(w->Text3.text(), "1");
    EXPECT_EQ(w->Text4.text(), "3");
    EXPECT_EQ(w->Text5.text(), "Tresult.doc");
    EXPECT_EQ(w->Text6.text(), "原结构图");
    EXPECT_EQ(w->Text7.text(), "100");
    EXPECT_EQ(w->Combo1.text(), "170");
    EXPECT_EQ(w->Combo2.text(), "100");
    EXPECT_EQ(w->Command4.caption(), "开始检查");
    EXPECT_EQ(w->Combo1.listCount(), 10);
    EXPECT_EQ(w->Combo2.listCount(), 7);
    // 91 entries ending in 10.0 fit zooms from 1.0 in steps of 0.1: nine whole units of ten steps,
    // and the first.
    ASSERT_EQ(w->Combo6.listCount(), 91);
    EXPECT_EQ(w->Combo6.item(90), "10.0");
    ASSERT_EQ(w->Combo7.listCount(), 23);
    EXPECT_EQ(w->Combo7.item(22), "500");
    EXPECT_EQ(w->Combo6.text(), "1.0");
    EXPECT_EQ(w->Combo7.text(), "10");
    for (auto* box : {&w->Combo3, &w->Combo4, &w->Combo5}) {
        EXPECT_EQ(box->text(), "");
        EXPECT_EQ(box->listCount(), 0);
    }
    for (auto* box : {&w->Text12, &w->Text13, &w->Text16, &w->Text17, &w->Text18, &w->Text23}) EXPECT_EQ(box->text(), "");
    // The counter names the stage the next press will show, so it is 1 while the original
    // structure is displayed.
    EXPECT_EQ(w->state().stageCounter, 1);
    // The base colour. Each block shown adds 17000: 19000 for stage 1, 36000 for stage 2, and so
    // on.
    EXPECT_EQ(w->state().stageColour, 2000);

    // The frame follows the window; the picture is the frame's size.
    EXPECT_EQ(w->Picture2Host.left(), 1680);
    // The frame starts at 1680, so 1965 leaves 285 twips to its right, where the vertical scroll
    // bar begins.
    EXPECT_EQ(w->Picture2Host.width(), w->scaleWidth() - 1965);
    EXPECT_EQ(w->HScroll1.top(), w->Picture2Host.top() + w->Picture2Host.height());
    EXPECT_EQ(w->VScroll1.left(), w->Picture2Host.left() + w->Picture2Host.width());
    const auto b = w->Picture1.bounds();
    EXPECT_EQ(b.width, w->Picture2Host.width());
    EXPECT_EQ(b.height, w->Picture2Host.height());

    // A horizontal beam: the width limits the scale, the beam lies at mid-height.
    const auto& t = w->state().transform;
    // A margin of 500 twips on each side takes 1000 off the width, and 10.5 is the length of the
    // beam. The added 0.0001 keeps the divisor from being zero when the structure has no extent in
    // a direction; here the height gives (height - 1000) / 0.0001, far more than the width does,
    // so the smaller value from the width is used.
    EXPECT_DOUBLE_EQ(t.s, (b.width - 1000) / (10.5 + 0.0001));
    EXPECT_EQ(t.x0, 500);
    EXPECT_DOUBLE_EQ(t.y0, (b.height - 1000) / 2 + 500);

    const auto& p = w->Picture1;
    const auto ls = lines(p);
    // Six lines belong to the glyph and come first, so index 6 is the beam. The index checks below
    // rely on that order.
    ASSERT_EQ(ls.size(), 7u);  // the axes glyph and the beam
    EXPECT_EQ(ls[0].pen.colour, 0x404040u);
    EXPECT_EQ(ls[0].pen.width, 1);
    EXPECT_EQ(ls[0].x1, 120);
    EXPECT_EQ(ls[5].x2, 240);
    EXPECT_EQ(ls[6].pen.colour, 0x00C000u);
    EXPECT_EQ(ls[6].pen.width, 2);
    EXPECT_DOUBLE_EQ(ls[6].x2, sx(*w, 2));
    EXPECT_TRUE(hasTextAt(p, "X", 1320, 120));
    EXPECT_TRUE(hasTextAt(p, "Y", 240, 1080));
    EXPECT_TRUE(hasTextAt(p, "Ostrel Norvik企业版", 1680, 120));
    EXPECT_TRUE(hasText(p, " 1 ", 0x0000FF));
    EXPECT_TRUE(hasText(p, "(1)", 0x808000));
    EXPECT_TRUE(hasTextAt(p, " 2 ", sx(*w, 2) - 25, sy(*w, 2) - 15));
    // Supports 1.0100, 1.0200 and 2.0200: two-way, in black, with their glyphs.
    EXPECT_TRUE(hasTextAt(p, "x--", sx(*w, 1) - 300, sy(*w, 1) + 20));
    // A support code is the node, then two digits for the direction and two for the type. 1.0100
    // gives the x glyph at node 1, 1.0200 the y glyph at node 1, and 2.0200 the y glyph at node 2.
    EXPECT_TRUE(hasTextAt(p, "|y", sx(*w, 1) - 40, sy(*w, 1) + 100));
    EXPECT_TRUE(hasTextAt(p, "|y", sx(*w, 2) - 40, sy(*w, 2) + 100));
    EXPECT_TRUE(hasText(p, " 2 ", 0x000000));
}

TEST_F(StressPlotTest, SupportTypesColourTheOriginalStructure) {
    useRun("cable_stayed");
    auto w = open();
    const auto& p = w->Picture1;
    // 1.0202 and 5.0202: type 2 vertical; 3.0100 horizontal, 3.0300 rotation, both two-way.
    EXPECT_TRUE(hasText(p, " 1 ", 0xC0C000));
    EXPECT_TRUE(hasText(p, " 5 ", 0xC0C000));
    EXPECT_TRUE(hasTextAt(p, "m)", sx(*w, 3) - 200, sy(*w, 3) + 100));
    EXPECT_TRUE(hasTextAt(p, "x--", sx(*w, 3) - 300, sy(*w, 3) + 20));
    EXPECT_EQ(members(p).size(), 8u);
    EXPECT_TRUE(hasText(p, "(8)", 0x808000));
    // Nodes above the beam have negative Y: the fit ignores them.
    EXPECT_EQ(w->state().largestY, 0);
}

// Each case starts from a good run and spoils one thing. The window must then give one message and
// close, without ending or relaunching the program and without changing the file it could not
// read.
TEST_F(StressPlotTest, AMissingOrFaultyResultFileClosesTheWindowAlone) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> prepare;
    } cases[] = {
        {"no TResults.txt", [](const fs::path& bin) { fs::remove(bin / "TResults.txt"); }},
        {"no TResultf.txt", [](const fs::path& bin) { fs::remove(bin / "TResultf.txt"); }},
        {"1001 nodes",
         [](const fs::path& bin) {
             // The file is complete and well formed, with as many coordinate rows as it announces,
             // so the count of 1001 is the one thing that can be refused.
             std::string t = "p\r\n 1001 \r\n";
             for (int n = 0; n < 1001; ++n) t += "0 0\r\n";
             molva::text::writeFileCp936(bin / "TResults.txt", t + " 0 \r\n 0 \r\n");
         }},
        {"text for a coordinate",
         [](const fs::path& bin) { molva::text::writeFileCp936(bin / "TResults.txt", "p\r\n 1 \r\nx 0\r\n"); }},
        {"a coordinate that is no number",
         [](const fs::path& bin) { molva::text::writeFileCp936(bin / "TResults.txt", "p\r\n 1 \r\nnan 0\r\n 0 \r\n 0 \r\n"); }},
        {"header ends early",
         [](const fs::path& bin) { molva::text::writeFileCp936(bin / "TResults.txt", "p\r\n 2 \r\n0 0\r\n1 0\r\n"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A desktop per case, so that the counts of messages and relaunches start from zero. It is
        // declared before the window and so outlives it.
        ui::testing::ScopedDesktop local;
        useRun("example");
        c.prepare(bin());
        // Read after the damage is done, so the comparison at the end shows that the window left
        // the damaged file alone. It is empty when the file was removed, and the comparison is
        // then skipped.
        const auto before = fs::exists(bin() / "TResults.txt") ? molva::text::readTextFile(bin() / "TResults.txt", molva::text::FileKind::StressResults) : "";
        local->expectMessage(std::string(kDataErrorMessage));
        drawstress w;
        w.show();
        EXPECT_EQ(local->relaunches(), 0);
        EXPECT_FALSE(local->ended());
        EXPECT_FALSE(w.loaded());
        ASSERT_EQ(local->messages().size(), 1u);
        EXPECT_EQ(local->messages()[0].request.icon, ui::Icon::Question);
        EXPECT_EQ(local->messages()[0].request.title, "提示");
        EXPECT_FALSE(w.visible());
        if (!before.empty()) {
            EXPECT_EQ(molva::text::readTextFile(bin() / "TResults.txt", molva::text::FileKind::StressResults), before);
        }
    }
}

TEST_F(StressPlotTest, AResizeRestartsFromTheOriginalStructure) {
    useRun("cable_stayed");
    auto w = open();
    // Two presses take the window to stage 2, so the tables hold values that the restart has to
    // clear.
    w->Command4.press();
    w->Command4.press();
    w->setWindowState(ui::WindowState::Normal);
    w->setClientSize(11000, 9000);
    EXPECT_EQ(w->Text6.text(), "原结构图");
    EXPECT_EQ(w->Command4.caption(), "开始检查");
    EXPECT_EQ(w->state().stageCounter, 1);
    EXPECT_EQ(colours(members(w->Picture1)), std::vector<std::uint32_t>(8, 0x00C000));
    // The stage tables are zero again.
    w->Command4.press();
    EXPECT_EQ(w->Text6.text(), "工况 1");
    // Elements 1 and 2 first appear in stage 2, which was shown before the resize. Tables kept
    // over the restart would still give their old values here instead of zero.
    w->Combo3.setText("1");  // element 1 is not in stage 1
    EXPECT_EQ(w->Text12.text(), "0.000000");
    EXPECT_EQ(w->Text13.text(), "0");

    // A window too small for the frame: the picture stays at least 3700 by 3600 twips.
    w->setClientSize(4500, 4500);
    EXPECT_GE(w->Picture1.bounds().width, 3700);
    EXPECT_GE(w->Picture1.bounds().height, 3600);
    EXPECT_LT(w->Picture2Host.width(), 3700);
    // With the structure 40 wide and no height below the beam, a picture of 3700 by 3600 gives
    // 2700 / 40.0001, about 67.5, from the width and 26 million from the height. The fit follows
    // the picture, not the smaller frame.
    EXPECT_DOUBLE_EQ(w->state().transform.s,
                     std::min((w->Picture1.bounds().width - 1000) / 40.0001, (w->Picture1.bounds().height - 1000) / 0.0001));
}

TEST_F(StressPlotTest, ShowStressPlotKeepsOneWindow) {
    useRun("example");
    showStressPlot();
    auto* first = dynamic_cast<drawstress*>(ui::activeForm());
    ASSERT_NE(first, nullptr);
    // Moves the window off the original structure, so the second call can be seen to bring back
    // the same window without restarting it.
    first->Command4.press();
    showStressPlot();
    EXPECT_EQ(ui::activeForm(), first);
    EXPECT_EQ(first->Text6.text(), "工况 1");
    // The test does not own this window. It closes it through its exit button and lets the program
    // collect it, and does not use the pointer afterwards.
    first->Command3.press();
    ui::reapUnloadedForms();
}

// ---------------------------------------------------------------- stepping

TEST_F(StressPlotTest, StepsThroughTheExampleToTheEnvelopeAndAsksAgainAtTend) {
    useRun("example");
    auto w = open();
    auto& p = w->Picture1;

    w->Command4.press();
    EXPECT_EQ(w->Command4.caption(), "继续绘图");
    EXPECT_EQ(w->Text6.text(), "工况 1");
    EXPECT_EQ(w->Text6.foreColor(), 19000u);
    EXPECT_EQ(w->Text3.foreColor(), 19000u);
    // Counts on as soon as a stage is begun, so it is one ahead of the stage shown.
    EXPECT_EQ(w->state().stageCounter, 2);
    EXPECT_EQ(w->Text2.text(), "2");
    EXPECT_EQ(w->Text3.text(), "1");
    EXPECT_EQ(w->Text4.text(), "3");
    EXPECT_EQ(w->Text8.text(), "0");
    EXPECT_EQ(w->Text9.text(), "1");
    EXPECT_EQ(w->Text10.text(), "0");
    EXPECT_EQ(w->Text11.text(), "1");
    EXPECT_EQ(items(w->Combo3), (std::vector<std::string>{"1"}));
    // An item is the row number, a dash and the code without its trailing zeros, so row 1 with
    // 1.0100 becomes " 1- 1.01".
    EXPECT_EQ(items(w->Combo4), (std::vector<std::string>{" 1- 1.01", " 2- 1.02", " 3- 2.02"}));
    EXPECT_EQ(items(w->Combo5), items(w->Combo4));
    EXPECT_EQ(w->Combo3.text(), "");
    ASSERT_EQ(colours(members(p)), (std::vector<std::uint32_t>{0x00FF00}));
    EXPECT_TRUE(hasText(p, " 1 ", 0x000000));
    EXPECT_TRUE(hasText(p, "(1)", 0x000000));
    // The nodal load of 100 kN at node 2 is drawn through the load symbols, in orange.
    bool orange = false;
    for (const auto& l : lines(p)) orange = orange || (l.pen.colour == 0x0080FF && l.pen.width == 1);
    EXPECT_TRUE(orange);
    EXPECT_TRUE(hasText(p, "100", 0x0080FF));
    // The load symbols are drawn with width 1 in orange, but the step must leave the picture set
    // to width 2 and the stage colour.
    EXPECT_EQ(p.drawWidth(), 2);
    EXPECT_EQ(p.foreColor(), 19000u);
    EXPECT_EQ(w->state().loads.nodal.count, 1);
    EXPECT_EQ(w->state().loadSymbolScale, 10);

    w->Command4.press();
    EXPECT_EQ(w->Text6.text(), "绝对大值");
    EXPECT_EQ(w->Text6.foreColor(), kSecondStageReadOut);
    // The load file has reached its END line and is closed at once. The stress file goes on with
    // the envelope and is read up to TEND, which the next press meets.
    EXPECT_EQ(w->state().stageLoadHeader, "END");
    EXPECT_FALSE(w->files().loadOpen());
    ASSERT_EQ(members(p).size(), 1u);
    EXPECT_DOUBLE_EQ(members(p)[0].x2, sx(*w, 2));
    EXPECT_FALSE(hasText(p, "100", 0x0080FF));  // no loads with the envelope

    // Yes restarts from the original structure, and the presses after it go through the same
    // blocks again. The second time round the answer is No, which unloads the window and closes
    // the files.
    desk->expectMessage(std::string(kRedisplayQuestion), ui::Answer::Yes);
    w->Command4.press();
    EXPECT_EQ(desk->messages().back().request.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(desk->messages().back().request.icon, ui::Icon::None);
    EXPECT_EQ(w->Command4.caption(), "开始检查");
    EXPECT_EQ(w->Text6.text(), "原结构图");
    EXPECT_EQ(w->state().stageCounter, 1);
    EXPECT_EQ(colours(members(p)), (std::vector<std::uint32_t>{0x00C000}));

    w->Command4.press();
    EXPECT_EQ(w->Text6.text(), "工况 1");
    EXPECT_EQ(w->Text6.foreColor(), 19000u);

    w->Command4.press();
    desk->expectMessage(std::string(kRedisplayQuestion), ui::Answer::No);
    w->Command4.press();
    EXPECT_FALSE(w->loaded());
    EXPECT_FALSE(w->files().stressOpen());
}

TEST_F(StressPlotTest, TheTendPressHasClearedThePictureWhenItAsks) {
    useRun("example");
    auto w = open();
    w->Command4.press();
    w->Command4.press();
    w->Combo3.setText("1");
    // Makes sure the read-outs were filled, so that finding them empty after the press means
    // something.
    ASSERT_EQ(w->Text12.text(), "0.001002");
    desk->expectMessage(std::string(kRedisplayQuestion), ui::Answer::No);
    w->Command4.press();
    EXPECT_FALSE(w->loaded());
    // Nothing is drawn after the answer No: the picture as it was when the question came.
    EXPECT_EQ(lines(w->Picture1).size(), 6u);
    EXPECT_EQ(texts(w->Picture1).size(), 3u);
    for (auto* box : {&w->Text8, &w->Text11, &w->Text12, &w->Text17, &w->Text23}) EXPECT_EQ(box->text(), "");
    EXPECT_EQ(w->Combo3.listCount(), 0);
    EXPECT_EQ(w->Combo4.listCount(), 0);
}

TEST_F(StressPlotTest, ColoursEveryMemberOfTheCableStagesByTheThresholds) {
    useRun("cable_stayed");
    auto w = open();
    // The stresses of this run stay below the default 170 and 100, so lower limits are set to
    // bring out all three colours over the stages.
    thresholds(*w, "50", "20");
    auto& p = w->Picture1;

    w->Command4.press();
    // Stage 1: members 3 to 8, all below 20 MPa.
    EXPECT_EQ(colours(members(p)), std::vector<std::uint32_t>(6, 0x00FF00));
    EXPECT_EQ(w->Text2.text(), "7");
    EXPECT_EQ(w->Text3.text(), "6");
    EXPECT_EQ(w->Text4.text(), "7");
    // Text8 and Text9 are the greatest stress and its element, Text10 and Text11 the least and its
    // element. On equal values the element met first stays, so a later one must be strictly
    // greater to replace it.
    EXPECT_EQ(w->Text8.text(), "5.571");  // first met: element 3 before element 4
    EXPECT_EQ(w->Text9.text(), "3");
    EXPECT_EQ(w->Text10.text(), "-4.457");
    EXPECT_EQ(w->Text11.text(), "3");
    EXPECT_EQ(items(w->Combo3), (std::vector<std::string>{"3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(w->state().loads.selfWeight.count, 6);

    w->Command4.press();
    // Stage 2: cables 1 and 2 at 40.77 MPa are yellow; the rest green.
    EXPECT_EQ(colours(members(p)), (std::vector<std::uint32_t>{0x00FFFF, 0x00FFFF, 0x00FF00, 0x00FF00, 0x00FF00,
                                                              0x00FF00, 0x00FF00, 0x00FF00}));
    EXPECT_EQ(w->Text6.text(), "工况 2");
    // The read-outs of stage 2 take its colour's hue, dark enough to read on their white boxes.
    EXPECT_EQ(w->Text6.foreColor(), kSecondStageReadOut);
    EXPECT_EQ(w->Text8.foreColor(), kSecondStageReadOut);
    // No member or load line runs through a node number, element label or load value, and every
    // one reads at 4.5 : 1 on its halo.
    for (const molva::testing::TextFault& f : molva::testing::pictureTextFaults(p))
        ADD_FAILURE() << "\"" << f.text->text << "\" " << f.what;
    EXPECT_EQ(w->Text8.text(), "40.77");
    EXPECT_EQ(w->Text9.text(), "1");
    EXPECT_EQ(w->Text10.text(), "-8.558");
    EXPECT_EQ(w->Text11.text(), "4");
    EXPECT_EQ(w->state().loads.cableTension.count, 2);
    EXPECT_TRUE(hasText(p, "200C", 0x0080FF));

    w->Command4.press();
    // Stage 3: cables above 50 are red; element 4 (24.981) yellow.
    const auto m3 = members(p);
    EXPECT_EQ(colours(m3), (std::vector<std::uint32_t>{0x0000FF, 0x0000FF, 0x00FF00, 0x00FFFF, 0x00FF00, 0x00FF00,
                                                      0x00FF00, 0x00FF00}));
    // Member 1 is the cable from node 7 to node 1, drawn in the direction the file gives, so the
    // first end is node 7.
    EXPECT_DOUBLE_EQ(m3[0].x1, sx(*w, 7));
    EXPECT_DOUBLE_EQ(m3[0].y1, sy(*w, 7));
    EXPECT_DOUBLE_EQ(m3[0].x2, sx(*w, 1));
    EXPECT_EQ(w->Text8.text(), "57.444");
    EXPECT_EQ(w->Text9.text(), "1");
    EXPECT_EQ(w->Text10.text(), "-20.436");
    EXPECT_EQ(w->Text11.text(), "4");
    EXPECT_EQ(w->Text4.text(), "6");
    EXPECT_EQ(w->state().loads.temperature.count, 1);
    EXPECT_EQ(w->state().loads.distributed.count, 1);
    EXPECT_EQ(w->state().loads.cableTension.count, 0);
    // The count alone says how many rows are valid. The 200 is left over from stage 2, so code
    // that reads a group must stop at its count and not look for zero rows.
    EXPECT_EQ(w->state().loads.cableTension.at(2, 2), 200);  // an empty group keeps its rows

    w->Command4.press();
    EXPECT_EQ(w->Text6.text(), "绝对大值");
    // The envelope is the fourth block after three stages, so its colour is 2000 + 4 * 17000 =
    // 70000.
    EXPECT_EQ(w->Text6.foreColor(), 2000u + 17000u * 4);
    EXPECT_EQ(colours(members(p)), (std::vector<std::uint32_t>{0x0000FF, 0x0000FF, 0x00FF00, 0x00FFFF, 0x00FF00,
                                                              0x00FF00, 0x00FF00, 0x00FF00}));
    EXPECT_EQ(w->Text4.text(), "7");
    EXPECT_EQ(items(w->Combo4).back(), " 7- 4.02");
}

// The display list as text: every line and label with its place and colour.
std::vector<std::string> picture(const ui::PictureBox& p) {
    // std::to_string writes six decimals, so coordinates that differ by less than about 1e-6 may
    // compare as equal. A primitive that is neither line nor text is noted by its place in the
    // list alone.
    std::vector<std::string> out;
    for (const auto& prim : p.displayList()) {
        if (const auto* l = std::get_if<draw::LineRec>(&prim))
            out.push_back("L " + std::to_string(l->x1) + " " + std::to_string(l->y1) + " " + std::to_string(l->x2) + " " +
                          std::to_string(l->y2) + " " + std::to_string(l->pen.colour) + " " +
                          std::to_string(l->pen.width));
        else if (const auto* t = std::get_if<draw::TextRec>(&prim))
            out.push_back("T " + std::to_string(t->x) + " " + std::to_string(t->y) + " " + t->text + " " +
                          std::to_string(t->colour));
        else
            out.push_back("other");
    }
    return out;
}

TEST_F(StressPlotTest, TheRepaintDrawsWhatTheStageStepDrew) {
    useRun("cable_stayed");
    auto w = open();
    thresholds(*w, "50", "20");
    // Self-weight is drawn only when the box is ticked. Ticking it before the first press puts
    // those symbols into both drawings that are compared.
    w->Check1.setValue(1);
    // Three stages and the envelope; a fifth press would reach TEND and ask its question.
    for (int press = 1; press <= 4; ++press) {
        SCOPED_TRACE(press);
        w->Command4.press();
        // Taken before the repaint as a copy. The comparison fails if the repaint draws in another
        // order, leaves something out, or adds to the old list instead of replacing it.
        const auto drawn = picture(w->Picture1);
        if (press == 2) {
            EXPECT_TRUE(hasText(w->Picture1, "0.393W", 0x0080FF));
            EXPECT_TRUE(hasText(w->Picture1, "200C", 0x0080FF));
        }
        w->repaint();
        EXPECT_EQ(picture(w->Picture1), drawn);
        EXPECT_EQ(w->Picture1.foreColor(), w->state().stageRgb());
    }
    // Stage 2 drew its two self-weight rows and cable tensions; the envelope draws no loads.
    EXPECT_FALSE(hasText(w->Picture1, "0.393W", 0x0080FF));
}

TEST_F(StressPlotTest, BoundaryStressesAndSelfWeight) {
    useBoundaryFixture();
    auto w = open();
    auto& p = w->Picture1;
    w->Command4.press();
    // 170.001, 170, 100.5 and 100 against 170 and 100.
    EXPECT_EQ(colours(members(p)), (std::vector<std::uint32_t>{0x0000FF, 0x00FFFF, 0x00FFFF, 0x00FF00}));
    EXPECT_EQ(w->Text8.text(), "170.001");
    EXPECT_EQ(w->Text9.text(), "1");
    EXPECT_EQ(w->Text10.text(), "-170");
    EXPECT_EQ(w->Text11.text(), "2");
    EXPECT_FALSE(hasText(p, "12.5W", 0x0080FF));  // self-weight only when ticked

    // Ticking the box repaints with the self-weight symbol of the row with q = 12.5, none for q = 0.
    w->Check1.setValue(1);
    EXPECT_TRUE(hasText(p, "12.5W", 0x0080FF));
    EXPECT_FALSE(hasText(p, "0W", 0x0080FF));
    const double s = w->state().transform.s;
    const double k = 10;
    // The length of a load arrow is 0.15 units of the structure, brought to twips by the drawing
    // scale and multiplied by the symbol scale, 10 by default. The label stands 200 twips above
    // the arrow tails, midway along the member.
    const double h = 0.15 * s * k;
    EXPECT_TRUE(hasTextAt(p, "12.5W", (sx(*w, 1) + sx(*w, 2)) / 2, sy(*w, 1) - h - 200));
    // Counts the arrow shafts: vertical orange lines of full length that end on member 1. The
    // strokes of the arrow heads do not meet these conditions and are left out.
    int stems = 0;
    for (const auto& l : lines(p))
        if (l.pen.colour == 0x0080FF && l.pen.width == 1 && l.x1 == l.x2 && std::abs(l.y2 - sy(*w, 1)) < 1e-9 &&
            std::abs(l.y1 - (sy(*w, 1) - h)) < 1e-9 && l.x1 >= sx(*w, 1) - 1e-9 && l.x1 <= sx(*w, 2) + 1e-9)
            ++stems;
    EXPECT_EQ(stems, 6);
    // The members keep their colours through the repaint.
    EXPECT_EQ(colours(members(p)), (std::vector<std::uint32_t>{0x0000FF, 0x00FFFF, 0x00FFFF, 0x00FF00}));

    // Doubling the symbol scale raises the label by the extra arrow length only.
    w->Combo7.setText("20");
    EXPECT_TRUE(hasTextAt(p, "12.5W", (sx(*w, 1) + sx(*w, 2)) / 2, sy(*w, 1) - 2 * h - 200));
    EXPECT_EQ(w->state().loadSymbolScale, 20);

    w->Check1.setValue(0);
    EXPECT_FALSE(hasText(p, "12.5W", 0x0080FF));

    // Stage 2: STRIT 10, STRIB -150, STRJT 20, STRJB 30 give 150: yellow.
    w->Command4.press();
    // Member 1 is judged by its -150, which is over 100 but not over 170. Member 3 has 5 in all
    // four places and is green.
    EXPECT_EQ(colours(members(p)), (std::vector<std::uint32_t>{0x00FFFF, 0x00FF00}));
}

TEST_F(StressPlotTest, PressFailures) {
    useBoundaryFixture();
    auto w = open();
    const std::string message(kPressFailureMessage);
    for (const auto& [red, yellow] : std::vector<std::pair<std::string, std::string>>{{"-1", "1"}, {"5", "abc"}}) {
        SCOPED_TRACE(red + "/" + yellow);
        // Set the boxes as typing would leave them.
        w->Combo1.onChange = nullptr;
        w->Combo2.onChange = nullptr;
        w->Combo1.setText(red);
        w->Combo2.setText(yellow);
        // The thresholds have to be checked before anything is cleared: after a refused press the
        // old drawing, the counter and the button caption are as they were.
        const auto listBefore = w->Picture1.displayList().size();
        desk->expectMessage(message);
        w->Command4.press();
        EXPECT_EQ(desk->messages().back().request.icon, ui::Icon::Question);
        EXPECT_EQ(w->Picture1.displayList().size(), listBefore);
        EXPECT_EQ(w->state().stageCounter, 1);
        EXPECT_EQ(w->Command4.caption(), "开始检查");
    }
    // A threshold of 0 is accepted, and the press still shows stage 1.
    w->Combo1.setText("0");
    w->Combo2.setText("0");
    w->Command4.press();
    EXPECT_EQ(w->Text6.text(), "工况 1");
    // Each member of stage 1 has some stress above 0, so with both limits at 0 all four are red.
    EXPECT_EQ(colours(members(w->Picture1)), std::vector<std::uint32_t>(4, 0x0000FF));
}

// A stress that is no finite number colours no member: the press fails with its message.
TEST_F(StressPlotTest, AStressThatIsNoNumberIsAFailedPress) {
    std::string damaged = kBoundaryStress;
    // find gives the first occurrence, the stress row of member 1 in stage 1. The same number in
    // the envelope stays as it is.
    damaged.replace(damaged.find("170.001"), 7, "inf");
    molva::text::writeFileCp936(bin() / "TResults.txt", damaged);
    molva::text::writeFileCp936(bin() / "TResultf.txt", kBoundaryLoads);
    auto w = open();
    desk->expectMessage(std::string(kPressFailureMessage));
    w->Command4.press();
    // The loop must have nothing to go through. The original structure's members would be found
    // here too, so the old drawing must be gone as well as no stage member drawn.
    for (const auto& m : members(w->Picture1)) ADD_FAILURE() << "member drawn in colour " << m.pen.colour;
}

// While a run writes the results (its lock held as another process holds it) the window does
// not open to draw them.
TEST_F(StressPlotTest, WhileARunWritesTheResultsTheWindowDoesNotOpen) {
    useRun("example");
    // Holds the lock on the results in bin() until the end of the test, so the call below meets a
    // folder that is being written.
    molva::text::ResultFolderLock run(bin(), "TResult");
    desk->expectMessage("运算正在进行，结果文件尚未写完，请在运算结束后再打开。");
    molva::mordavex::stress::showStressPlot();
    EXPECT_EQ(desk->messages().size(), 1u);
    EXPECT_EQ(desk->relaunches(), 0);
}

TEST_F(StressPlotTest, AFileThatEndsEarlyGivesTheMessageAtEveryPressUntilTheRestart) {
    std::string cut = kBoundaryStress;
    cut = cut.substr(0, cut.find("STEP=          2"));
    // The new block announces two elements and gives one, so reading fails in the middle of stage
    // 2, after the first element has been listed.
    cut += "STEP=          2 \r\n 2 \r\n 1             .001002001 \r\n";
    molva::text::writeFileCp936(bin() / "TResults.txt", cut);
    molva::text::writeFileCp936(bin() / "TResultf.txt", kBoundaryLoads);
    auto w = open();
    w->Command4.press();
    EXPECT_EQ(w->Text6.text(), "工况 1");
    const std::string message(kPressFailureMessage);
    desk->expectMessage(message);
    w->Command4.press();
    // Stage 2 was begun: its caption, colour and the listed element stay.
    EXPECT_EQ(w->Text6.text(), "工况 2");
    EXPECT_EQ(items(w->Combo3), (std::vector<std::string>{"1"}));
    // The file has nothing more to read: the message again, before any stage is begun.
    desk->expectMessage(message);
    w->Command4.press();
    EXPECT_EQ(w->Text6.text(), "工况 2");
    // Stage 2 had already moved the counter on to 3. The second failing press stops before a stage
    // is begun and so leaves it there.
    EXPECT_EQ(w->state().stageCounter, 3);
    // The restart goes back to the start of the files, so stage 1, which is intact, can be shown
    // again.
    w->Command1.press();
    EXPECT_EQ(w->Text6.text(), "原结构图");
    w->Command4.press();
    EXPECT_EQ(w->Text6.text(), "工况 1");
    EXPECT_EQ(desk->messages().size(), 2u);
}

// ---------------------------------------------------------------- thresholds

TEST_F(StressPlotTest, ThresholdCorrections) {
    useBoundaryFixture();
    // The box changed last wins and the other one follows. Red 60 under yellow 100 lowers yellow
    // to 60; yellow 200 over red 170 raises red to 200. Green is the same as yellow, and values
    // below 1 become 1.
    struct Case {
        const char* what;
        std::function<void(drawstress&)> act;
        const char *red, *yellow, *green;
    } cases[] = {
        {"red 60 chosen", [](drawstress& w) { w.Combo1.setListIndex(6); }, "60", "60", "60"},
        {"yellow 135 chosen below red", [](drawstress& w) { w.Combo2.setListIndex(1); }, "170", "135", "135"},
        {"yellow 200 typed", [](drawstress& w) { w.Combo2.setText("200"); }, "200", "200", "200"},
        {"red typed 2 then 25",
         [](drawstress& w) {
             // Each change is corrected at once, as when typing digit by digit: the 2 pulls yellow
             // from 100 down to 2, and the 25 that follows leaves it there, since 2 is already
             // below 25.
             w.Combo1.setText("2");
             w.Combo1.setText("25");
         },
         "25", "2", "2"},
        {"0 typed into red", [](drawstress& w) { w.Combo1.setText("0"); }, "1", "1", "1"},
        {"0 typed into yellow", [](drawstress& w) { w.Combo2.setText("0"); }, "1", "1", "1"},
        {"-5 typed",
         [](drawstress& w) {
             w.Combo1.setText("-");
             // A lone minus sign is the start of a number, so nothing is corrected yet. At -5
             // there is a value below 1, and both limits become 1.
             EXPECT_EQ(w.Combo2.text(), "100");
             w.Combo1.setText("-5");
         },
         "1", "1", "1"},
        {"red emptied, then left",
         [](drawstress& w) {
             w.Combo1.setText("");
             EXPECT_EQ(w.Combo2.text(), "100");
             // An empty box is left alone while the user is still in it; the correction to 1 comes
             // when the focus leaves. The handler is called directly to stand for that.
             w.Combo1.onLostFocus();
         },
         "1", "1", "1"},
        {"red 135 chosen above yellow", [](drawstress& w) { w.Combo1.setListIndex(4); }, "135", "100", "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new window for each case, so that all of them start from 170 and 100.
        drawstress w;
        w.show();
        c.act(w);
        EXPECT_EQ(w.Combo1.text(), c.red);
        EXPECT_EQ(w.Combo2.text(), c.yellow);
        EXPECT_EQ(w.Text7.text(), c.green);
    }
    // Choosing yellow 135 while red is 100 raises red to 135.
    drawstress w;
    w.show();
    // Equal limits are allowed: red 100 with yellow 100 changes nothing, so the next choice really
    // starts from red 100.
    w.Combo1.setListIndex(5);  // "100"
    w.Combo2.setListIndex(1);  // "135"
    EXPECT_EQ(w.Combo1.text(), "135");
    EXPECT_EQ(w.Text7.text(), "135");
}

TEST_F(StressPlotTest, AThresholdChangeRepaintsTheStageShown) {
    useBoundaryFixture();
    auto w = open();
    w->Command4.press();
    const auto before = members(w->Picture1);
    w->Combo1.setText("180");  // 170.001 is yellow now
    const auto after = members(w->Picture1);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(colours(after), (std::vector<std::uint32_t>{0x00FFFF, 0x00FFFF, 0x00FFFF, 0x00FF00}));
    for (std::size_t i = 0; i < after.size(); ++i) {
        // The change affects the colours alone; the repaint must put the members where they were.
        EXPECT_EQ(after[i].x1, before[i].x1);
        EXPECT_EQ(after[i].y2, before[i].y2);
    }
    // The files stay where the press left them: the next press shows stage 2.
    w->Command4.press();
    EXPECT_EQ(w->Text6.text(), "工况 2");
}

// ---------------------------------------------------------------- queries

TEST_F(StressPlotTest, ElementQuery) {
    useBoundaryFixture();
    auto w = open();
    w->Command4.press();
    w->Command4.press();  // stage 2: elements 1 and 3

    w->Combo3.setText("1");
    // The code joins the two node numbers with three digits each: 0.001002 is the member from node
    // 1 to node 2. Text13 to Text16 hold its four stresses, and Text18 to Text23 its six force
    // values, in the order of the file.
    EXPECT_EQ(w->Text12.text(), "0.001002");
    EXPECT_EQ(w->Text13.text(), "10");
    EXPECT_EQ(w->Text14.text(), "-150");
    EXPECT_EQ(w->Text16.text(), "30");
    EXPECT_EQ(w->Text18.text(), "9");
    EXPECT_EQ(w->Text23.text(), "0");

    // Element 4 is not in stage 2: the values of stage 1 show.
    w->Combo3.setText("4");
    EXPECT_EQ(w->Text12.text(), "0.004005");
    EXPECT_EQ(w->Text16.text(), "-100");
    EXPECT_EQ(w->Text23.text(), "7.25");

    // Never shown since the restart.
    w->Combo3.setText("12");
    EXPECT_EQ(w->Text12.text(), "0.000000");
    EXPECT_EQ(w->Text13.text(), "0");
    EXPECT_EQ(w->Text21.text(), "0");

    // These texts name no possible element, so the read-outs are emptied and the typed text stays.
    // That differs from 12 above, a possible element without values, which shows zeros.
    for (const char* text : {"0", "abc", "6000", "-3"}) {
        SCOPED_TRACE(text);
        w->Combo3.setText(text);
        for (auto* box : {&w->Text12, &w->Text13, &w->Text16, &w->Text18, &w->Text23}) EXPECT_EQ(box->text(), "");
    }
    EXPECT_EQ(w->Combo3.text(), "-3");

    // Pasted at once, 2.5 is rounded to the even 2 and written back.
    w->Combo3.setText("2.5");
    // Halves go to the even neighbour, so 2.5 becomes 2 but 7.5 becomes 8. The box then shows the
    // element whose values are displayed.
    EXPECT_EQ(w->Combo3.text(), "2");
    EXPECT_EQ(w->Text14.text(), "-170");
    w->Combo3.setText("7.5");
    EXPECT_EQ(w->Combo3.text(), "8");

    // Emptying the box shows element 1.
    w->Combo3.setText("");
    EXPECT_EQ(w->Combo3.text(), "1");
    EXPECT_EQ(w->Text13.text(), "10");

    // Choosing from the list: element 3 of the stage.
    w->Combo3.setListIndex(1);
    EXPECT_EQ(w->Text13.text(), "5");
    EXPECT_EQ(w->Text12.text(), "0.003004");

    // The envelope view reads its node-pair codes.
    w->Command4.press();
    // Going on to another block empties the query, so no values of the previous stage stand beside
    // the new drawing.
    EXPECT_EQ(w->Text12.text(), "");
    w->Combo3.setText("3");
    EXPECT_EQ(w->Text12.text(), "0.003004");
    EXPECT_EQ(w->Text15.text(), "100.5");
}

TEST_F(StressPlotTest, SupportQuery) {
    useBoundaryFixture();
    auto w = open();
    w->Command4.press();
    w->Command4.press();  // stage 2: one support row
    EXPECT_EQ(items(w->Combo4), (std::vector<std::string>{" 1- 1.02"}));
    w->Combo4.setText("1");
    // Choosing a row in Combo4 puts its code into Combo5 with all four decimals and its reaction
    // into Text17.
    EXPECT_EQ(w->Combo5.text(), "1.0200");
    EXPECT_EQ(w->Text17.text(), "4");
    // Row 2 is not in stage 2: what stage 1 left.
    w->Combo4.setText("2");
    EXPECT_EQ(w->Combo5.text(), "5.0201");
    EXPECT_EQ(w->Text17.text(), "-3");
    w->Combo4.setText("3");
    // Row 3 is a possible row that no stage has filled, so it reads as zeros; the texts in the
    // loop below are no possible rows and give empty boxes.
    EXPECT_EQ(w->Combo5.text(), ".0000");
    EXPECT_EQ(w->Text17.text(), "0");
    for (const char* text : {"0", "x", "1001"}) {
        SCOPED_TRACE(text);
        w->Combo4.setText(text);
        EXPECT_EQ(w->Combo5.text(), "");
        EXPECT_EQ(w->Text17.text(), "");
    }
    w->Combo4.setText("");
    EXPECT_EQ(w->Combo4.text(), "1");
    EXPECT_EQ(w->Text17.text(), "4");
    w->Combo4.setText("5");
    w->Combo4.setListIndex(0);
    EXPECT_EQ(w->Combo5.text(), "1.0200");
    EXPECT_EQ(w->Text17.text(), "4");
    // After a choice the box holds the whole item, not the bare number, so the row number has to
    // be taken out of the text in front of the dash.
    EXPECT_EQ(w->Combo4.text(), " 1- 1.02");
}

TEST_F(StressPlotTest, SupportQueryByChoiceOfTwoAndThreeDigitRows) {
    // A stage with 123 support rows: rows 7, 12 and 123 are found from their items.
    std::string t = "p\r\n 1 \r\n0 0\r\n 0 \r\n 0 \r\nSTEP=          1 \r\n 0 \r\n 0 \r\n 0 \r\n 123 \r\n";
    // Each reaction equals its row number, so Text17 tells directly which row was looked up.
    for (int r = 1; r <= 123; ++r) t += std::to_string(r) + ".0200  " + std::to_string(r) + "\r\n";
    t += "END\r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\nTEND\r\n";
    molva::text::writeFileCp936(bin() / "TResults.txt", t);
    molva::text::writeFileCp936(bin() / "TResultf.txt", "STEP= 1\r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\nEND\r\n");
    auto w = open();
    w->Command4.press();
    ASSERT_EQ(w->Combo4.listCount(), 123);
    // Row numbers of one, two and three digits, because the number is read out of the item's text
    // and its width changes.
    for (int row : {7, 12, 123}) {
        SCOPED_TRACE(row);
        w->Combo4.setListIndex(row - 1);
        EXPECT_EQ(w->Text17.text(), std::to_string(row));
    }
}

// ---------------------------------------------------------------- zoom, scroll, hover

TEST_F(StressPlotTest, ZoomResizesCentresAndRepaints) {
    useRun("cable_stayed");
    auto w = open();
    // The designed frame: 9735 by 5655 twips.
    w->setWindowState(ui::WindowState::Normal);
    // The sums are the parts of the window outside the frame, 1965 across and 2315 down, so the
    // frame comes out at exactly the designed size.
    w->setClientSize(9735 + 1965, 5655 + 2315);
    const int W = w->Picture2Host.width();
    const int H = w->Picture2Host.height();
    ASSERT_EQ(W, 9735);
    ASSERT_EQ(H, 5655);
    const auto original = members(w->Picture1);

    w->Combo6.setText("10.0");
    // The frame's width over the hidden width plus 1, times 100: at zoom 10 this is 9735 / 87616 *
    // 100, about 11.
    EXPECT_EQ(w->HScroll1.largeChange(), 11);
    w->Combo6.setText("2.0");
    auto b = w->Picture1.bounds();
    EXPECT_EQ(b.width, 2 * W);
    // The picture is centred, so half of the extra width lies to the left. The tolerance of 15
    // twips is one pixel at 96 dpi.
    EXPECT_NEAR(b.left, -W / 2.0, 15);
    EXPECT_EQ(w->HScroll1.value(), 50);
    EXPECT_EQ(w->HScroll1.largeChange(), 100);  // 9735 / 9736 * 100
    // The original structure again, at the new scale.
    const auto zoomed = members(w->Picture1);
    ASSERT_EQ(zoomed.size(), original.size());
    EXPECT_EQ(zoomed[0].pen.colour, 0x00C000u);
    // The margins do not grow with the zoom, so the scale rises by a little more than 2: (19470 -
    // 1000) / (9735 - 1000) is about 2.11.
    EXPECT_GT(w->state().transform.s, 1.9 * (W - 1000) / 40.0001);
    EXPECT_TRUE(hasText(w->Picture1, "(1)", 0x808000));

    // Scroll: 0, 50 and 100 put the picture's left edge at 0, -W/2 and -W.
    for (const auto& [value, left] : std::vector<std::pair<int, double>>{{0, 0}, {100, W - b.width}, {50, (W - b.width) / 2}}) {
        w->HScroll1.setValue(value);
        EXPECT_NEAR(w->Picture1.bounds().left, left, 15) << value;
    }
    w->VScroll1.setValue(0);
    EXPECT_EQ(w->Picture1.bounds().top, 0);
    w->VScroll1.setValue(100);
    EXPECT_NEAR(w->Picture1.bounds().top, H - w->Picture1.bounds().height, 15);

    // Zoom 1.0: the frame's size, left and top 0, large changes 32767; the bars do not move it.
    w->Combo6.setText("1.0");
    b = w->Picture1.bounds();
    EXPECT_EQ(b.width, W);
    EXPECT_EQ(b.height, H);
    EXPECT_EQ(b.left, 0);
    // Nothing is hidden at this zoom, so the formula gives 9735 / 1 * 100 = 973500, which is held
    // to 32767, the greatest value of a 16-bit integer.
    EXPECT_EQ(w->HScroll1.largeChange(), 32767);
    EXPECT_EQ(w->VScroll1.largeChange(), 32767);
    // The left edge is the scroll share of the frame's width less the picture's width, and that
    // difference is 0 here.
    w->HScroll1.setValue(100);
    EXPECT_EQ(w->Picture1.bounds().left, 0);

    // After a stage the zoom redraws the same block.
    thresholds(*w, "50", "20");
    w->Command4.press();
    w->Command4.press();
    w->Command4.press();
    const auto stage3 = colours(members(w->Picture1));
    w->Combo6.setText("3.5");
    EXPECT_EQ(colours(members(w->Picture1)), stage3);
    // The original structure has its element labels in 0x808000 and a stage has them in black, so
    // the two checks show which of them was redrawn.
    EXPECT_FALSE(hasText(w->Picture1, "(1)", 0x808000));
    EXPECT_TRUE(hasText(w->Picture1, "(1)", 0x000000));
    EXPECT_DOUBLE_EQ(members(w->Picture1)[0].x2, sx(*w, 1));
    // "屏幕刷新" puts the zoom and symbol scale back.
    w->Combo7.setText("50");
    w->Command1.press();
    EXPECT_EQ(w->Combo6.text(), "1.0");
    EXPECT_EQ(w->Combo7.text(), "10");
    EXPECT_EQ(w->Picture1.bounds().width, W);
}

TEST_F(StressPlotTest, ASymbolScalePickOnTheOriginalStructureKeepsTheScale) {
    useRun("example");
    auto w = open();
    const double before = w->state().loadSymbolScale;
    const auto list = w->Picture1.displayList().size();
    // No loads are drawn on the original structure, so the choice must neither change the scale in
    // use nor add anything to the picture.
    w->Combo7.setText("200");
    EXPECT_EQ(w->state().loadSymbolScale, before);
    EXPECT_EQ(w->Picture1.displayList().size(), list);
}

TEST_F(StressPlotTest, HoverNamesTheLowestNodeWithinASquare) {
    useRun("cable_stayed");
    auto w = open();
    auto& label = w->Label32;
    EXPECT_FALSE(label.isVisible());
    const double x3 = sx(*w, 3), y3 = sy(*w, 3);
    // A node is hit when both distances are below 30 twips: 29 is inside and 30 is already
    // outside.
    w->hoverAt(x3 + 29, y3);
    EXPECT_TRUE(label.isVisibleTo(&w->Picture1));
    EXPECT_EQ(label.caption(), "3");
    EXPECT_NEAR(label.bounds().left, x3 + 29 - 300, 15);
    w->hoverAt(x3 + 30, y3);
    EXPECT_FALSE(label.isVisibleTo(&w->Picture1));
    EXPECT_EQ(label.caption(), "");
    w->hoverAt(x3 - 25, y3 + 25);  // 35 twips away, inside the square
    EXPECT_EQ(label.caption(), "3");
    // A node above the beam.
    w->hoverAt(sx(*w, 6), sy(*w, 6) - 10);
    EXPECT_EQ(label.caption(), "6");
}

TEST_F(StressPlotTest, HoverPrefersTheLowerNodeNumber) {
    // Nodes 1 and 3 are 0.0001 apart in a structure 100 wide, far less than a twip on the picture,
    // so both are within reach of the pointer. Both files end right after the header, as no stage
    // is needed here.
    molva::text::writeFileCp936(bin() / "TResults.txt",
                                "p\r\n 3 \r\n0 0\r\n100 0\r\n0.0001 0\r\n 0 \r\n 0 \r\nTEND\r\n");
    molva::text::writeFileCp936(bin() / "TResultf.txt", "END\r\n");
    auto w = open();
    // The pointer is exactly on node 3, yet node 1 must be named: the lowest number within reach
    // counts, not the nearest node.
    w->hoverAt(sx(*w, 3), sy(*w, 3));
    EXPECT_EQ(w->Label32.caption(), "1");
}

// ---------------------------------------------------------------- picture saving, report, exit

TEST_F(StressPlotTest, SavesThePictureAsABitmap) {
    useRun("cable_stayed");
    auto w = open();
    w->Command4.press();
    const fs::path target = bin() / "pictures" / "stage1";
    fs::create_directories(target.parent_path());
    // Set away from bin(), so the checks after saving and after cancelling show that the window
    // goes back to the program folder either way.
    ui::setCurrentFolder(target.parent_path());

    // The name has no extension, so the check below also shows that none is added to what the user
    // chose.
    desk->expectSaveFile(target.string());
    w->Command5.press();
    ASSERT_TRUE(fs::exists(target));  // written under exactly that name
    std::ifstream in(target, std::ios::binary);
    char magic[2] = {};
    in.read(magic, 2);
    // A bitmap file begins with the two letters BM, so the format is right although the name does
    // not tell it.
    EXPECT_EQ(std::string(magic, 2), "BM");
    EXPECT_EQ(ui::currentFolder(), bin());
    const auto& dialog = desk->dialogs().back();
    EXPECT_EQ(dialog.request.filter, "BMP Files(*.BMP)|*.bmp");
    EXPECT_EQ(dialog.request.filterIndex, 1);

    // An existing name: No writes nothing, Yes replaces it.
    std::ofstream(target, std::ios::binary | std::ios::trunc) << "old";
    desk->expectSaveFile(target.string());
    desk->expectMessage(std::string(kOverwriteQuestion), ui::Answer::No);
    w->Command5.press();
    EXPECT_EQ(molva::text::readTextFile(target, molva::text::FileKind::Report), "old");
    EXPECT_EQ(desk->messages().back().request.buttons, ui::Buttons::YesNo);
    desk->expectSaveFile(target.string());
    desk->expectMessage(std::string(kOverwriteQuestion), ui::Answer::Yes);
    w->Command5.press();
    EXPECT_GT(fs::file_size(target), 1000u);

    // Cancel writes nothing and says nothing.
    ui::setCurrentFolder(target.parent_path());
    // An empty answer stands for a cancelled dialog.
    desk->expectSaveFile(std::nullopt);
    const auto messages = desk->messages().size();
    w->Command5.press();
    EXPECT_EQ(desk->messages().size(), messages);
    EXPECT_EQ(ui::currentFolder(), bin());
}

TEST_F(StressPlotTest, ReportButtonOpensTheCalculationReport) {
    useRun("example");
    auto w = open();
    desk->expectMessage("未找到TResult.doc文件，请先进行运算。");
    w->Command2.press();
    // The temporary stream is closed at the end of this statement, so the report is complete on
    // disk before the second press. No message is queued for that press, because the document
    // opens instead.
    std::ofstream(bin() / "TResult.doc") << "report";
    w->Command2.press();
    ASSERT_EQ(desk->openedDocuments().size(), 1u);
    EXPECT_EQ(desk->openedDocuments()[0].filename(), "TResult.doc");
}

TEST_F(StressPlotTest, ExitClosesTheFilesAndTheWindow) {
    useRun("example");
    auto w = open();
    // One press leaves the window in the middle of the results, so the exit has to close both
    // files itself and not find them already read to the end.
    w->Command4.press();
    w->Command3.press();
    EXPECT_FALSE(w->loaded());
    EXPECT_FALSE(w->files().stressOpen());
    EXPECT_FALSE(w->files().loadOpen());
}

TEST_F(StressPlotTest, WritesNoScratchFileIntoTheCurrentFolder) {
    useRun("cable_stayed");
    const fs::path work = bin() / "work";
    fs::create_directories(work);
    // A user's file under a scratch-like name in the current folder. It must neither be
    // overwritten nor deleted while the window works.
    std::ofstream(work / "Tempmolva_tempstress") << "the user's own file";
    ui::setCurrentFolder(work);
    auto w = open();
    // Goes through all three stages and the envelope, stopping before the press that would ask the
    // question at TEND.
    for (int k = 0; k < 4; ++k) w->Command4.press();
    EXPECT_EQ(molva::text::readTextFile(work / "Tempmolva_tempstress", molva::text::FileKind::HandOver), "the user's own file");
    // One entry means the user's file is still alone: nothing was left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(work), fs::directory_iterator()), 1);
}

}  // namespace
