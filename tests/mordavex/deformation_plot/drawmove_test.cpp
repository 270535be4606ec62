/*
 * Drives the deformation plot window through its own controls and checks the figures it records,
 * rather than comparing screenshots. A fixture gives the tests a temporary folder as program
 * folder and a scripted desktop that answers message boxes and file dialogs. A test puts the two
 * result files there first, because the window reads its header and original structure while
 * opening, then presses a stepping button to read one stage block after another. The expected
 * positions come from the window's own state, through the same transform that places its nodes, or
 * from constants worked out by hand. Later tests cover redraw, zoom, node queries, saving and
 * unreadable data.
 */
#include "mordavex/deformation_plot/drawmove.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "mordavex/deformation_plot/deformation_plot.h"
#include "platform/text/text_file.h"
#include "platform/text/result_folder_lock.h"
#include "tests/support/gtest_support.h"
#include "tests/support/picture_texts.h"
#include "platform/ui/programs.h"
#include "platform/ui/saving.h"
#include "platform/ui/surface/bmp_writer.h"
#include "tests/mordavex/load_symbols/figures.h"

namespace molva::mordavex::deformation {
namespace {

namespace fs = std::filesystem;
using test::expectFigures;
using test::Fig;
using test::figures;

// Reference results are copied out of the source tree before use, so a test that overwrites or
// damages a result file changes just its own copy.
const fs::path kResultDir = fs::path(MOLVA_SOURCE_DIR) / "tests/mordavex/analysis_run/core/data";

// The colour expected for members of the original structure. Stage members take other colours, so
// filtering by this one tells whether the original is still in the picture.
constexpr std::uint32_t kMenuText = ui::draw::sys::MenuText;

// Owns a unique directory for the length of one test and deletes it with everything in it,
// including files the window saved there.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp replaces the six X characters in place, so it needs a writable, terminated
        // buffer; tmpl.data() supplies one and the call returns that same buffer.
        std::string tmpl = (fs::temp_directory_path() / "molva_drawmove_XXXXXX").string();
        path_ = fs::path(mkdtemp(tmpl.data()));
    }
    ~TempFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Binary mode matters on platforms that translate line ends, since the bitmap tests compare the
// file byte for byte.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Common ground for the tests. The constructor only points the program at the empty folder; no
// window exists until open() is called, so a test can prepare or spoil the result files first.
class DrawMove : public ::testing::Test {
protected:
    DrawMove() {
        // Both folders start out the same. The save test moves the current folder elsewhere and
        // expects it to be the program folder again afterwards.
        ui::setProgramFolder(folder.path());
        ui::setCurrentFolder(folder.path());
    }
    ~DrawMove() override {
        // The window goes first, while the program folder it was opened with is still set and the
        // scripted desktop is still there.
        window.reset();
        ui::setProgramFolder(std::nullopt);
    }

    // Copies one run's displacement and load files into the program folder. Overwriting is
    // allowed, so it also works after a test has put its own files there.
    void useResults(const std::string& run) {
        for (const char* name : {"TResultm.txt", "TResultf.txt"})
            fs::copy_file(kResultDir / run / name, folder.path() / name, fs::copy_options::overwrite_existing);
    }
    // Takes UTF-8 and stores it in code page 936, the encoding in which the window expects its
    // result files.
    void writeResult(const char* name, const std::string& utf8) { text::writeFileCp936(folder.path() / name, utf8); }

    // The window as the menu shows it, then restored to a client area whose frame is
    // 10215 x 6495 twips.
    drawmove& open() {
        // Replaces the window of an earlier call, if there was one. The reference returned is
        // valid until then or until the fixture is torn down.
        window = std::make_unique<drawmove>();
        window->show();
        // The state goes back to normal before the size is set, because the fixed client size is
        // what makes the expected coordinates constant. The frame is 1500 twips smaller each way:
        // 11715 - 1500 = 10215 and 7995 - 1500 = 6495.
        window->setWindowState(ui::WindowState::Normal);
        window->setClientSize(11715, 7995);
        return *window;
    }

    // A fresh snapshot of the figures on each call. A test that draws again has to call it again,
    // as a vector taken earlier does not follow the window.
    std::vector<Fig> picture() const { return figures(window->Picture1); }
    // Keeps the drawing order, so an index into the result means the first, second or later figure
    // of that colour. Kind 'L' is a line and 'T' a text; colours hold red in the low byte, so
    // 0x0000FF is pure red.
    static std::vector<Fig> withColour(const std::vector<Fig>& all, std::uint32_t colour, char kind) {
        std::vector<Fig> out;
        for (const Fig& f : all)
            if (f.colour == colour && f.kind == kind) out.push_back(f);
        return out;
    }
    static std::vector<std::string> texts(const std::vector<Fig>& all) {
        std::vector<std::string> out;
        for (const Fig& f : all)
            if (f.kind == 'T') out.push_back(f.text);
        return out;
    }
    // Position of node n as built, in picture twips. It reads the live transform, so after a zoom
    // the same call gives the new place.
    double nodeX(int n) const { return window->state().transform.x(window->state().nodeX[n]); }
    double nodeY(int n) const { return window->state().transform.y(window->state().nodeY[n]); }
    // Position of node n displaced by the stage read last, enlarged by the factor f. With f or the
    // displacement at zero it should fall on nodeX(n).
    double shownX(int n) const {
        const auto& s = window->state();
        return s.transform.x(s.nodeX[n], s.dx[n], s.f);
    }
    double shownY(int n) const {
        const auto& s = window->state();
        return s.transform.y(s.nodeY[n], s.dy[n], s.f);
    }

    // Members are destroyed in reverse order, so the desktop outlives the folder and the window.
    // Moving it below the window would leave a closing window without the desktop it was created
    // under.
    ui::testing::ScopedDesktop desk;
    TempFolder folder;
    std::unique_ptr<drawmove> window;
};

// ---------------------------------------------------------------- opening, header, original

// The run writes a project named 庐山 in code page 936, bytes that are valid UTF-8 too ("®ɽ").
TEST_F(DrawMove, AProjectNameValidAsUtf8TooShowsAsTheRunWroteIt) {
    useResults("example");
    // Reads the copied file back as text, to change the name alone and leave the rest of the run's
    // output as it was.
    std::string m = text::readTextFile(folder.path() / "TResultm.txt", text::FileKind::DisplacementResults);
    // The replacement below works from position 0, so the test stops here if the sample file no
    // longer begins with this name.
    ASSERT_EQ(m.rfind("示例", 0), 0u);
    writeResult("TResultm.txt", m.replace(0, std::string("示例").size(), "庐山"));
    EXPECT_EQ(open().Text1.text(), "庐山");
}

TEST_F(DrawMove, OpensWithTheOriginalStructureOfTheExample) {
    useResults("example");
    drawmove& w = open();
    EXPECT_EQ(w.caption(), "结构变形图");
    EXPECT_EQ(w.Text1.text(), "示例");
    EXPECT_EQ(w.Text2.text(), "2");
    EXPECT_EQ(w.Text4.text(), "1");
    EXPECT_EQ(w.Text3.text(), "3");
    EXPECT_EQ(w.Text6.text(), "原结构图");
    EXPECT_EQ(w.Combo1.text(), "10");
    EXPECT_EQ(w.Combo3.text(), "1.0");
    EXPECT_EQ(w.Combo4.text(), "10");
    EXPECT_EQ(w.Combo1.listCount(), 37);
    EXPECT_EQ(w.Combo3.listCount(), 91);
    EXPECT_EQ(w.Combo4.listCount(), 23);
    EXPECT_EQ(w.Combo2.listCount(), 2);
    EXPECT_EQ(w.Command1.caption(), "开始全显方式绘图");
    EXPECT_EQ(w.Command5.caption(), "开始工况方式绘图");
    EXPECT_EQ(w.Picture2Host.width(), 10215);
    EXPECT_EQ(w.Picture2Host.height(), 6495);

    // A horizontal beam: s from the width, centred up and down.
    const double s = 9215 / 10.5001;
    EXPECT_NEAR(w.state().transform.s, s, 1e-9);
    EXPECT_EQ(w.state().transform.x0, 500);
    EXPECT_EQ(w.state().transform.y0, 3247.5);
    // The right end comes to about 500 + 9214.91 = 9714.91, just short of the 500 margin because
    // of the 0.0001 in the divisor.
    const double x2 = 500 + 10.5 * s;
    // Order counts as well as position. Figures 0 to 8 are the axes glyph with its three labels, 9
    // is the beam, 10 and 11 are the node numbers, and each support then adds a number and a
    // symbol. Node numbers sit 25 left of and 15 above their node, so node 1 at (500, 3247.5) has
    // its label at (475, 3232.5).
    expectFigures(picture(), {
                                 Fig::line(120, 120, 1320, 120), Fig::line(960, 240, 1320, 120),
                                 Fig::line(960, 240, 1080, 120), Fig::line(120, 120, 120, 1200),
                                 Fig::line(240, 840, 120, 1200), Fig::line(120, 960, 240, 840),
                                 Fig::label(1320, 120, "X"), Fig::label(240, 1080, "Y"),
                                 Fig::label(1680, 120, "Ostrel Norvik企业版"),
                                 Fig::line(500, 3247.5, x2, 3247.5),
                                 Fig::label(475, 3232.5, "1"), Fig::label(x2 - 25, 3232.5, "2"),
                                 // supports 1.0100, 1.0200, 2.0200
                                 Fig::label(475, 3232.5, "1"), Fig::label(200, 3267.5, "x--"),
                                 Fig::label(475, 3232.5, "1"), Fig::label(460, 3347.5, "|y"),
                                 Fig::label(x2 - 25, 3232.5, "2"), Fig::label(x2 - 40, 3347.5, "|y"),
                             });
    const auto figs = picture();
    EXPECT_EQ(figs[0].colour, 0x404040u);
    EXPECT_EQ(figs[9].colour, kMenuText);
    EXPECT_EQ(figs[9].width, 2);
    EXPECT_EQ(figs[10].colour, 0x0000C0u);
    EXPECT_EQ(figs[12].colour, 0u);  // two-way supports in black
}

// In a support code the whole part is the node, the first two decimals the direction and the last
// two the type: 1.0202 is node 1, direction 2, type 2. Each support gives two texts, its node
// number and its symbol, both in the colour of the type.
TEST_F(DrawMove, SupportColoursFollowTheirType) {
    useResults("cable_stayed");
    open();
    const auto figs = picture();
    // 1.0202 and 5.0202: compression-only (type 2); 3.0100: two-way.
    const auto type2 = texts(withColour(figs, 0xC0C000, 'T'));
    EXPECT_EQ(type2, (std::vector<std::string>{"1", "|y", "5", "|y", "2", "|y"}));
    const auto type0 = texts(withColour(figs, 0x000000, 'T'));
    EXPECT_EQ(type0, (std::vector<std::string>{"3", "x--", "3", "|y", "3", "m)", "4", "|y"}));
}

// ---------------------------------------------------------------- stage stepping

TEST_F(DrawMove, OverlaySteppingThroughThreeStages) {
    useResults("cable_stayed");
    drawmove& w = open();
    // Taken before the first press, as the baseline for what the presses add and for the picture
    // expected after starting over.
    const std::size_t original = picture().size();

    w.Command1.press();
    EXPECT_EQ(w.Text6.text(), "工况1");
    EXPECT_EQ(w.Command1.caption(), "继续绘图");
    EXPECT_EQ(w.Command5.caption(), "开始工况方式绘图");
    EXPECT_EQ(w.Text4.text(), "6");
    EXPECT_EQ(w.Text2.text(), "7");
    EXPECT_EQ(w.Text3.text(), "7");
    // The read-outs come in pairs, an extreme value and the node where it occurs: 0.015 at node 7
    // here, and the smallest rotation, -0.003, at node 5 below. Where all values are equal, the
    // first node is named.
    EXPECT_EQ(w.Text8.text(), "0.015");  // largest dy
    EXPECT_EQ(w.Text14.text(), "7");
    EXPECT_EQ(w.Text9.text(), "0.003");  // largest rotation
    EXPECT_EQ(w.Text16.text(), "1");
    EXPECT_EQ(w.Text11.text(), "-0.003");
    EXPECT_EQ(w.Text17.text(), "5");
    EXPECT_EQ(w.Text5.text(), "0");  // all dx 0: the first node both ways
    EXPECT_EQ(w.Text12.text(), "1");
    EXPECT_EQ(w.Text13.text(), "1");
    // Step colours rise by 17000 for each block read: 19000, 36000, 53000, 70000. The envelope
    // takes the next one in line, so its colour depends on how many stages came before it.
    EXPECT_EQ(w.Text6.foreColor(), 19000u);
    EXPECT_EQ(w.Text22.foreColor(), 19000u);
    EXPECT_EQ(w.Combo2.foreColor(), 19000u);
    // The node list now holds the seven nodes of the stage, one entry each.
    EXPECT_EQ(w.Combo2.listCount(), 7);
    EXPECT_EQ(w.state().f, 10);
    EXPECT_EQ(w.state().k, 10);

    auto figs = picture();
    // Six member lines and fourteen other figures come on top of the earlier count, which shows
    // that an overlay press clears nothing.
    EXPECT_EQ(figs.size(), original + 6 + 2 * 7);  // drawn over the original structure
    const auto stage1 = withColour(figs, 19000, 'L');
    ASSERT_EQ(stage1.size(), 6u);
    // element 3 (.001002003): node 1 to node 2 displaced
    expectFigures({stage1[0]}, {Fig::line(shownX(1), shownY(1), shownX(2), shownY(2))}, 0.01);
    EXPECT_EQ(stage1[0].width, 2);
    EXPECT_TRUE(withColour(figs, 0x0000FF, 'L').empty());  // self-weight off: no load symbol

    w.Command1.press();
    EXPECT_EQ(w.Text6.text(), "工况2");
    figs = picture();
    EXPECT_EQ(withColour(figs, 36000, 'L').size(), 8u);
    // This stage brings eight members, two of them cables, whose tension labels are the first red
    // texts in the picture.
    EXPECT_EQ(texts(withColour(figs, 0x0000FF, 'T')), (std::vector<std::string>{"200C", "200C"}));

    w.Command1.press();
    EXPECT_EQ(w.Text6.text(), "工况3");
    figs = picture();
    EXPECT_EQ(withColour(figs, 19000, 'L').size(), 6u);  // earlier stages stay in overlay mode
    EXPECT_EQ(withColour(figs, 53000, 'L').size(), 8u);
    const auto red = texts(withColour(figs, 0x0000FF, 'T'));
    // The list is cumulative: the first two entries are left from stage 2 and the other six belong
    // to stage 3.
    EXPECT_EQ(red, (std::vector<std::string>{"200C", "200C", "200", "50", "5", "5", "20T", "-5T"}));
    // The nodal load (Fy = 200 at node 3) at the displaced node, label 200 above its tail.
    const double sk = w.state().transform.s * 10;
    // Index 2 skips the two tension labels of stage 2 and picks the first red text of stage 3.
    const auto redTexts = withColour(figs, 0x0000FF, 'T');
    expectFigures({redTexts[2]}, {Fig::label(shownX(3) - 200, shownY(3) - 0.15 * sk - 200, "200")}, 0.01);
    // Pen width and colour stay set to the stage's own after the loads are drawn in red, so later
    // drawing with the current pen still matches the stage.
    EXPECT_EQ(w.Picture1.drawWidth(), 2);
    EXPECT_EQ(w.Picture1.foreColor(), 53000u);
    // Stage 3's green (RGB 8, 207, 0) reads 2.1 : 1 on white: the read-outs take RGB 5, 138, 0,
    // the same hue at 4.5 : 1, while the members keep the stage's colour.
    EXPECT_EQ(w.Text5.foreColor(), 0x008A05u);
    EXPECT_EQ(w.Combo2.foreColor(), 0x008A05u);
    // No member, arrow or load line runs through a text of the three stages drawn over each
    // other, and every text reads at 4.5 : 1 on its halo.
    for (const molva::testing::TextFault& f : molva::testing::pictureTextFaults(w.Picture1))
        ADD_FAILURE() << "\"" << f.text->text << "\" " << f.what;

    // Marks where the envelope's own figures begin, since the red loads of the earlier stages are
    // still in the picture. From there on no red is expected: an envelope has no loads of its own.
    const std::size_t beforeEnvelope = picture().size();
    w.Command1.press();
    EXPECT_EQ(w.Text6.text(), "绝对大值");
    figs = picture();
    EXPECT_EQ(withColour(figs, 70000, 'L').size(), 8u);  // every element of the envelope block
    for (std::size_t i = beforeEnvelope; i < figs.size(); ++i) EXPECT_NE(figs[i].colour, 0x0000FFu);

    // The answer has to be scripted before the press that raises the question.
    desk->expectMessage("重新显示？", ui::Answer::Yes);
    w.Command1.press();
    EXPECT_EQ(w.Text6.text(), "原结构图");
    EXPECT_EQ(w.Command1.caption(), "开始全显方式绘图");
    // Starting over clears the overlay completely; the same number of figures is left as when the
    // window opened.
    EXPECT_EQ(picture().size(), original);

    w.Command5.press();  // the stepping starts again at stage 1
    EXPECT_EQ(w.Text6.text(), "工况1");
    EXPECT_EQ(withColour(picture(), 19000, 'L').size(), 6u);
}

// The example run has a single stage, so the first press shows it, the second the envelope, and
// the third asks whether to start over.
TEST_F(DrawMove, NoToRedisplayClosesTheWindow) {
    useResults("example");
    drawmove& w = open();
    w.Command1.press();
    w.Command1.press();
    EXPECT_EQ(w.Text6.text(), "绝对大值");
    // A marker typed into a read-out, to show that the boxes are emptied even when the answer is
    // to close.
    w.Text18.setText("x");
    desk->expectMessage("重新显示？", ui::Answer::No);
    w.Command1.press();
    EXPECT_EQ(w.Text18.text(), "");
    EXPECT_FALSE(w.loaded());
    EXPECT_FALSE(w.filesOpen());
}

TEST_F(DrawMove, PerStageModeShowsOneStageOverItsMembersAsBuilt) {
    useResults("cable_stayed");
    drawmove& w = open();
    // Two presses, so that stage 1 has been drawn and must be gone again by the time stage 2 is
    // checked.
    w.Command5.press();
    w.Command5.press();
    EXPECT_EQ(w.Text6.text(), "工况2");
    EXPECT_EQ(w.Command5.caption(), "继续绘图");
    EXPECT_EQ(w.Command1.caption(), "开始全显方式绘图");
    const auto figs = picture();
    ASSERT_GE(figs.size(), 9u);
    EXPECT_EQ(figs[0].kind, 'L');  // cleared, then the axes glyph
    EXPECT_EQ(figs[8].text, "Ostrel Norvik企业版");
    EXPECT_TRUE(withColour(figs, 19000, 'L').empty());
    EXPECT_TRUE(withColour(figs, kMenuText, 'L').empty());
    EXPECT_TRUE(withColour(figs, 0xC0C000, 'T').empty());  // no supports as built
    const auto built = withColour(figs, 0x000000, 'L');
    // Each of the eight members appears twice: deformed in the stage colour with width 2, and as
    // built in black with width 1.
    ASSERT_EQ(built.size(), 8u);
    EXPECT_EQ(built[0].width, 1);
    // element 1 (.007001001): node 7 to node 1 as built, after its deformed line
    expectFigures({built[0]}, {Fig::line(nodeX(7), nodeY(7), nodeX(1), nodeY(1))}, 0.01);
    // Starting right after the nine figures of the axes glyph, each member brings its deformed
    // line, its line as built and then its two node numbers.
    expectFigures({figs[9], figs[10], figs[11], figs[12]},
                  {Fig::line(shownX(7), shownY(7), shownX(1), shownY(1)), Fig::line(nodeX(7), nodeY(7), nodeX(1), nodeY(1)),
                   Fig::label(nodeX(7) - 25, nodeY(7) - 15, "7"), Fig::label(nodeX(1) - 25, nodeY(1) - 15, "1")},
                  0.01);
    EXPECT_EQ(figs[9].colour, 36000u);
    EXPECT_EQ(figs[11].colour, 0u);

    // An overlay press after it continues with stage 3 over this picture.
    w.Command1.press();
    EXPECT_EQ(w.Text6.text(), "工况3");
    EXPECT_EQ(withColour(picture(), 36000, 'L').size(), 8u);
    EXPECT_EQ(withColour(picture(), 53000, 'L').size(), 8u);
}

TEST_F(DrawMove, EnvelopeNodePairCodesJoinTheirNodes) {
    useResults("example");
    drawmove& w = open();
    w.Command5.press();
    w.Command5.press();
    EXPECT_EQ(w.Text6.text(), "绝对大值");
    // Envelope codes have six decimals, the two nodes without an element number: 0.001002 is node
    // 1 to node 2.
    EXPECT_EQ(w.state().stageElements[1], 0.001002);
    const auto env = withColour(picture(), 36000, 'L');
    ASSERT_EQ(env.size(), 1u);
    expectFigures(env, {Fig::line(nodeX(1), nodeY(1), nodeX(2), nodeY(2))}, 0.01);
}

TEST_F(DrawMove, DamagedStageBlockEndsThePressAndTheNextReadsOn) {
    // Stage 1 names node 1500 in its element code: the press fails while drawing its members.
    writeResult("TResultm.txt",
                "p\r\n 2 \r\n0.000     0.000\r\n10.000    0.000\r\n 1 \r\n .001002001 \r\n 0 \r\n"
                "STEP=          1 \r\n 1 \r\n 1             1.500002001 \r\n 2 \r\n"
                "     1    0.000     0.000     0.000\r\n     2    0.000     0.500     0.000\r\n 0 \r\n"
                "STEP=          2 \r\n 1 \r\n 1             .001002001 \r\n 2 \r\n"
                "     1    0.000     0.000     0.000\r\n     2    0.000     1.000     0.000\r\n 0 \r\n"
                "END\r\n");
    writeResult("TResultf.txt", "STEP=          1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n");
    drawmove& w = open();
    // Just one message is scripted, so the second press has to go through without any.
    desk->expectMessage("放大比例格式不符或出现非预期负值。");
    w.Command1.press();
    EXPECT_EQ(desk->messages().back().request.icon, ui::Icon::Question);
    EXPECT_EQ(w.Text6.text(), "工况1");
    // Node 2 moves by 0.5 in the damaged stage and by 1 in the next. The two values tell which
    // block a result came from.
    EXPECT_EQ(w.Text8.text(), "0.5");  // what was read before the failure stays shown
    EXPECT_EQ(w.Text14.text(), "2");
    EXPECT_TRUE(withColour(picture(), 19000, 'L').empty());
    w.Command1.press();  // no rewind: the next block follows
    // Reading resumes after the damaged block, so one bad stage does not cost the user the
    // remaining ones.
    EXPECT_EQ(w.Text6.text(), "工况2");
    EXPECT_EQ(w.state().dy[2], 1);
    EXPECT_EQ(withColour(picture(), 36000, 'L').size(), 1u);
}

TEST_F(DrawMove, ADisplacementThatIsNoNumberEndsThePressWithoutDrawingIt) {
    // The text inf can parse as a floating-point value, yet a position computed from it cannot be
    // drawn. It must therefore end the press like any other malformed number.
    writeResult("TResultm.txt",
                "p\r\n 2 \r\n0.000     0.000\r\n10.000    0.000\r\n 1 \r\n .001002001 \r\n 0 \r\n"
                "STEP=          1 \r\n 1 \r\n 1             .001002001 \r\n 2 \r\n"
                "     1    0.000     0.000     0.000\r\n     2    0.000     inf       0.000\r\n 0 \r\n");
    writeResult("TResultf.txt", "END\r\n");
    drawmove& w = open();
    desk->expectMessage("放大比例格式不符或出现非预期负值。");
    w.Command1.press();
    EXPECT_TRUE(withColour(picture(), 19000, 'L').empty());
}

// While a run writes the results (its lock held as another process holds it) the window does
// not open to draw them.
TEST_F(DrawMove, WhileARunWritesTheResultsTheWindowDoesNotOpen) {
    useResults("example");
    // Holds the lock for the rest of the test. The result files are complete and readable, so the
    // lock alone is the reason for the refusal.
    molva::text::ResultFolderLock run(folder.path(), "TResult");
    desk->expectMessage("运算正在进行，结果文件尚未写完，请在运算结束后再打开。");
    showDeformationPlot();
    EXPECT_EQ(desk->messages().size(), 1u);
    EXPECT_EQ(desk->relaunches(), 0);
}

TEST_F(DrawMove, UnreadableNodeCountKeepsTheNodeList) {
    // The block ends with x where the number of nodes belongs. The element count before it is
    // good, so Text4 shows 1, while nothing that depends on the node count may change.
    writeResult("TResultm.txt",
                "p\r\n 2 \r\n0.000     0.000\r\n10.000    0.000\r\n 1 \r\n .001002001 \r\n 0 \r\n"
                "STEP=          1 \r\n 1 \r\n 1             .001002001 \r\n x \r\n");
    writeResult("TResultf.txt", "END\r\n");
    drawmove& w = open();
    desk->expectMessage("放大比例格式不符或出现非预期负值。");
    w.Command1.press();
    EXPECT_EQ(w.Text4.text(), "1");
    EXPECT_EQ(w.Combo2.listCount(), 2);  // the list is emptied only once a count is read
}

TEST_F(DrawMove, StagesBeyondTheLoadFileDrawWithoutLoads) {
    useResults("cable_stayed");
    // The load file covers stage 1 alone, while the displacement file goes on to stage 3. Its one
    // nodal load, 200 at node 3, gives the single red label.
    writeResult("TResultf.txt", "STEP=          1 \r\n 0 \r\n 1 \r\n 3 0 200 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\nEND\r\n");
    drawmove& w = open();
    w.Command1.press();
    EXPECT_EQ(texts(withColour(picture(), 0x0000FF, 'T')), (std::vector<std::string>{"200"}));
    w.Command1.press();
    // The second press meets the end marker in the load file and keeps it. The third press must
    // then draw its members without treating the marker as a stage or an error.
    EXPECT_EQ(w.state().stageLoadMarker, "END");
    w.Command1.press();
    EXPECT_EQ(w.Text6.text(), "工况3");
    // Still the one label from stage 1, kept by the overlay; stages 2 and 3 have added none.
    EXPECT_EQ(texts(withColour(picture(), 0x0000FF, 'T')), (std::vector<std::string>{"200"}));
}

// ---------------------------------------------------------------- redraw

TEST_F(DrawMove, RedrawShowsTheStageReadLastAlone) {
    useResults("cable_stayed");
    drawmove& w = open();
    for (int i = 0; i < 3; ++i) w.Command1.press();
    // Setting the text is enough to redraw, with no button press. The redraw works on the stage
    // already in memory and clears the picture first, so the earlier overlays disappear.
    w.Combo4.setText("20");  // a load symbol scale picked: the redraw
    EXPECT_EQ(w.state().k, 20);
    const auto figs = picture();
    EXPECT_TRUE(withColour(figs, 19000, 'L').empty());
    EXPECT_TRUE(withColour(figs, 36000, 'L').empty());
    EXPECT_TRUE(withColour(figs, kMenuText, 'L').empty());
    EXPECT_EQ(withColour(figs, 53000, 'L').size(), 8u);
    EXPECT_EQ(withColour(figs, 0, 'L').size(), 8u);  // members as built
    // The nodal load arrow at node 3 is twice as long.
    const double sk = w.state().transform.s * 20;
    const auto red = withColour(figs, 0x0000FF, 'L');
    ASSERT_FALSE(red.empty());
    expectFigures({red[0]}, {Fig::line(shownX(3), shownY(3), shownX(3), shownY(3) - 0.15 * sk)}, 0.01);
    EXPECT_EQ(red[0].width, 1);
    EXPECT_EQ(w.Picture1.foreColor(), 53000u);
    EXPECT_EQ(w.Picture1.drawWidth(), 2);
}

TEST_F(DrawMove, SelfWeightSymbolsFollowTheCheckBox) {
    useResults("cable_stayed");
    drawmove& w = open();
    // Ticking the box redraws at once, but until a stage has been read there is no self-weight to
    // show.
    w.Check1.setValue(ui::CheckBox::Checked);  // before any step: the original structure alone
    EXPECT_TRUE(withColour(picture(), 0x0000FF, 'T').empty());
    w.Command5.press();
    w.Command5.press();
    // stage 2: the two cable records of its self-weight group and their tensions
    EXPECT_EQ(texts(withColour(picture(), 0x0000FF, 'T')),
              (std::vector<std::string>{"0.393W", "0.393W", "200C", "200C"}));
    // Self-weight symbols use the same length rule as nodal loads, but stand at the middle of the
    // displaced member. Their label is 200 above the tail with no shift to the side.
    const double h = 0.15 * w.state().transform.s * 10;
    const auto red = withColour(picture(), 0x0000FF, 'T');
    expectFigures({red[0]}, {Fig::label((shownX(7) + shownX(1)) / 2, (shownY(7) + shownY(1)) / 2 - h - 200, "0.393W")},
                  0.01);
    w.Check1.setValue(ui::CheckBox::Unchecked);
    EXPECT_EQ(texts(withColour(picture(), 0x0000FF, 'T')), (std::vector<std::string>{"200C", "200C"}));
}

TEST_F(DrawMove, FactorTextIsCorrectedAndScalesTheDisplacements) {
    useResults("cable_stayed");
    drawmove& w = open();
    w.Command1.press();
    w.Command1.press();
    // Taken at factor 10. The offset is proportional to the factor, so 20 must double it exactly.
    const double offset10 = shownY(1) - nodeY(1);
    w.Combo1.setText("20");
    EXPECT_EQ(w.state().f, 20);
    EXPECT_NEAR(shownY(1) - nodeY(1), 2 * offset10, 1e-9);
    // Numbers that are too small are raised to 0.1, while text that is no number, or empty,
    // becomes 1. The corrected value is written back into the box and no message appears.
    w.Combo1.setText("0");
    EXPECT_EQ(w.Combo1.text(), "0.1");
    EXPECT_NEAR(w.state().f, 0.1, 1e-12);
    w.Combo1.setText("-5");
    EXPECT_EQ(w.Combo1.text(), "0.1");
    w.Combo1.setText("abc");
    EXPECT_EQ(w.Combo1.text(), "1");
    w.Combo1.setText("");
    EXPECT_EQ(w.Combo1.text(), "1");
    EXPECT_EQ(w.state().f, 1);
    EXPECT_TRUE(desk->messages().empty());
}

TEST_F(DrawMove, RedrawBeforeAnyStepDrawsTheOriginalStructure) {
    useResults("example");
    drawmove& w = open();
    const auto before = picture();
    w.Combo4.setText("50");
    w.Combo1.setText("100");
    // Changing either scale redraws the same original structure, because both act on stage data
    // that has not been read yet.
    expectFigures(picture(), before);
    EXPECT_EQ(w.state().f, 0);  // f and k are set only by a step
}

// ---------------------------------------------------------------- zoom and scrolling

TEST_F(DrawMove, ZoomEnlargesAndCentresThePicture) {
    useResults("cable_stayed");
    drawmove& w = open();
    // With the whole picture in view there is nothing to scroll. Enlarged, the expected page size
    // follows 100 / (zoom - 1): 100 at zoom 2.0 and 11 at zoom 10.0.
    EXPECT_EQ(w.HScroll1.largeChange(), 32767);
    w.Combo3.setText("2.0");
    const auto b = w.Picture1.bounds();
    EXPECT_EQ(b.width, 20430);
    EXPECT_EQ(b.height, 12990);
    // At scroll value 50 the picture is centred: (10215 - 20430) / 2 = -5107.5. The tolerance of
    // 15 twips is one pixel, since the bounds may be rounded to whole pixels.
    EXPECT_NEAR(b.left, -5107.5, 15);
    EXPECT_NEAR(b.top, -3247.5, 15);
    EXPECT_EQ(w.HScroll1.largeChange(), 100);
    EXPECT_EQ(w.VScroll1.largeChange(), 100);
    EXPECT_EQ(w.HScroll1.value(), 50);
    EXPECT_EQ(w.VScroll1.value(), 50);
    // The margin does not grow with the zoom: 20430 - 1000 = 19430. The numerator is a float here,
    // hence the wider tolerance than in the opening test.
    EXPECT_NEAR(w.state().transform.s, 19430.0f / 40.0001, 1e-6);

    w.HScroll1.setValue(25);
    // The scroll value is a percentage of the hidden width: 25 of 100 on 20430 - 10215 = 10215
    // gives 2553.75, and 100 brings the right edge into view.
    EXPECT_NEAR(w.Picture1.bounds().left, -2553.75, 15);
    w.HScroll1.setValue(100);
    EXPECT_NEAR(w.Picture1.bounds().left, -10215, 15);

    w.Combo3.setText("10.0");
    EXPECT_EQ(w.Picture1.bounds().width, 102150);
    EXPECT_EQ(w.HScroll1.largeChange(), 11);
    EXPECT_EQ(w.VScroll1.largeChange(), 11);

    w.Command4.press();  // "屏幕刷新": back to the frame's size
    const auto r = w.Picture1.bounds();
    EXPECT_EQ(r.width, 10215);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(w.Combo3.text(), "1.0");
    EXPECT_EQ(w.HScroll1.value(), 50);
    EXPECT_EQ(w.VScroll1.value(), 50);
}

TEST_F(DrawMove, ZoomBetweenStepsNeitherSkipsNorRepeatsAStage) {
    useResults("cable_stayed");
    drawmove& w = open();
    w.Command1.press();
    w.Combo3.setText("3.0");
    // The factor in the state includes the zoom: 10 in the box times 3.0 gives 30. The box itself
    // keeps the user's number.
    EXPECT_EQ(w.state().f, 30);
    EXPECT_EQ(withColour(picture(), 19000, 'L').size(), 6u);  // the stage redrawn at the new size
    w.Command1.press();
    // The zoom redraws from memory and leaves the reading position alone, so the next press goes
    // on to stage 2.
    EXPECT_EQ(w.Text6.text(), "工况2");
    EXPECT_EQ(w.state().f, 30);
    const auto stage2 = withColour(picture(), 36000, 'L');
    ASSERT_EQ(stage2.size(), 8u);
    expectFigures({stage2[0]}, {Fig::line(shownX(7), shownY(7), shownX(1), shownY(1))}, 0.01);
    EXPECT_GT(w.state().transform.s, 3 * 200.0);
}

TEST_F(DrawMove, ZoomPassesOverWhatItCannotDrawWithoutMessageOrReset) {
    // Node 3 lies so far left that at zoom 10.0 its member leaves the drawable range, while at
    // zoom 1.0 it does not: the zoom skips that member alone and keeps its size.
    writeResult("TResultm.txt",
                "p\r\n 3 \r\n0.000     0.000\r\n0.000     10.000\r\n-5000000.000 0.000\r\n"
                " 2 \r\n .001002001 \r\n .001003001 \r\n 0 \r\nEND\r\n");
    writeResult("TResultf.txt", "END\r\n");
    drawmove& w = open();
    // Both members are drawn at zoom 1.0. Without this check, the single member found later could
    // mean that the far one was never drawable.
    ASSERT_EQ(withColour(picture(), kMenuText, 'L').size(), 2u);
    w.Combo3.setText("10.0");  // an unexpected message box fails the test
    EXPECT_TRUE(desk->messages().empty());
    EXPECT_EQ(w.Combo3.text(), "10.0");
    EXPECT_EQ(w.Picture1.bounds().width, 102150);
    EXPECT_EQ(w.Text6.text(), "原结构图");
    const auto members = withColour(picture(), kMenuText, 'L');
    ASSERT_EQ(members.size(), 1u);
    expectFigures(members, {Fig::line(nodeX(1), nodeY(1), nodeX(2), nodeY(2))}, 0.01);
    // Statement by statement: the far member's node 1 is still numbered, its node 3 is not.
    EXPECT_EQ(texts(withColour(picture(), 0x0000C0, 'T')), (std::vector<std::string>{"1", "2", "1"}));
}

// ---------------------------------------------------------------- node query and hover label

TEST_F(DrawMove, NodeQueryTyped) {
    useResults("cable_stayed");
    drawmove& w = open();
    // Gathers the five answers to a node query: two coordinates, then two displacements and the
    // rotation.
    auto boxes = [&] {
        return std::vector<std::string>{w.Text18.text(), w.Text19.text(), w.Text20.text(), w.Text21.text(),
                                        w.Text22.text()};
    };
    w.Combo2.setText("6");
    EXPECT_EQ(boxes(), (std::vector<std::string>{"20", "-10", "0", "0", "0"}));  // before any step
    w.Command1.press();
    w.Command1.press();
    EXPECT_EQ(boxes(), (std::vector<std::string>{"", "", "", "", ""}));  // a step empties them
    w.Combo2.setText("1");
    // Real displacements are shown, without the plot's factor of 10.
    EXPECT_EQ(boxes(), (std::vector<std::string>{"0", "0", "0.01", "-18.295", "0.026"}));
    // Halves are rounded to the even neighbour: 2.5 asks for node 2 and 3.5 for node 4. Plain
    // rounding up would give node 3 for the first.
    w.Combo2.setText("2.5");
    EXPECT_EQ(w.Text20.text(), "0.005");  // node 2
    w.Combo2.setText("3.5");
    EXPECT_EQ(w.Text20.text(), "-0.005");  // node 4
    // A number inside the table range but without a node gives zeros, whereas numbers outside 1 to
    // 1000 and text that is no number leave the boxes empty.
    w.Combo2.setText("999");
    EXPECT_EQ(boxes(), (std::vector<std::string>{"0", "0", "0", "0", "0"}));
    for (const char* bad : {"0", "1001", "-1", "abc"}) {
        w.Combo2.setText(bad);
        EXPECT_EQ(boxes(), (std::vector<std::string>{"", "", "", "", ""})) << bad;
    }
    // Emptying the box is corrected to node 1, and the query is then answered for that node.
    w.Combo2.setText("");
    EXPECT_EQ(w.Combo2.text(), "1");
    EXPECT_EQ(w.Text21.text(), "-18.295");
    EXPECT_TRUE(desk->messages().empty());
}

TEST_F(DrawMove, NodeQueryChosenFromTheList) {
    useResults("cable_stayed");
    drawmove& w = open();
    w.Command1.press();
    // List positions count from 0, so index 4 is the fifth entry, node 5.
    w.Combo2.setListIndex(4);  // node 5
    EXPECT_EQ(w.Text18.text(), "40");
    EXPECT_EQ(w.Text22.text(), "-0.003");
}

TEST_F(DrawMove, HoverLabelNamesTheNodeUnderThePointer) {
    useResults("example");
    drawmove& w = open();
    EXPECT_EQ(w.Label28.caption(), "999");
    const double x = nodeX(2), y = nodeY(2);
    // A node is hit when the pointer is less than 30 twips away in each direction, so 29 finds it
    // and 30 does not. The label's lower right corner is put at the pointer.
    w.HoverAt(x + 29, y - 29);
    EXPECT_EQ(w.Label28.caption(), "2");
    EXPECT_FALSE(w.Label28.isHidden());
    const auto b = w.Label28.bounds();
    EXPECT_NEAR(b.left + b.width, x + 29, 15);
    EXPECT_NEAR(b.top + b.height, y - 29, 15);
    w.HoverAt(x + 30, y);
    EXPECT_EQ(w.Label28.caption(), "");
    EXPECT_TRUE(w.Label28.isHidden());
    w.HoverAt(nodeX(1), nodeY(1));
    EXPECT_EQ(w.Label28.caption(), "1");
}

// ---------------------------------------------------------------- saving the picture

TEST_F(DrawMove, SavesTheWholeZoomedPictureAsABitmap) {
    useResults("cable_stayed");
    drawmove& w = open();
    w.Combo3.setText("3.0");
    const fs::path bmp = folder.path() / "sub" / "plot.bmp";
    fs::create_directories(bmp.parent_path());
    // The current folder is moved away on purpose, so that the last check can see saving put it
    // back to the program folder.
    ui::setCurrentFolder(bmp.parent_path());
    desk->expectSaveFile(bmp.string());
    w.Command6.press();
    const std::string bytes = readBytes(bmp);
    // A bitmap's file header and info header take 14 + 40 = 54 bytes. With fewer, the reads at
    // offsets 18 and 22 could run past the end.
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    // Puts a little-endian number together byte by byte. The cast to unsigned char comes first,
    // because a byte of 0x80 or more in a signed char would otherwise spread its sign over the
    // upper bits.
    const auto le32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
    };
    // One pixel is 15 twips, so the frame of 10215 x 6495 is 681 x 433 pixels.
    EXPECT_EQ(le32(18), 3u * 681);  // three times the frame, also the part out of view
    EXPECT_EQ(le32(22), 3u * 433);
    // Byte for byte the bitmap of the persistent image.
    const QImage image = w.Picture1.renderImage();
    std::ostringstream expected;
    ui::draw::writeBmp(expected, image.width(), image.height(),
                       [&](std::int64_t first, std::int64_t rows, std::uint32_t* pixels) {
                           for (std::int64_t y = 0; y < rows; ++y) {
                               const auto* line = reinterpret_cast<const std::uint32_t*>(
                                   image.constScanLine(static_cast<int>(first + y)));
                               // The mask drops the top byte of each 32-bit pixel and keeps the
                               // three colour bytes.
                               for (int x = 0; x < image.width(); ++x) pixels[y * image.width() + x] = line[x] & 0xFFFFFF;
                           }
                       });
    // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of binary data.
    EXPECT_TRUE(bytes == expected.str());
    EXPECT_TRUE(desk->messages().empty());
    const auto& dialog = desk->dialogs().back();
    EXPECT_EQ(dialog.request.filter, "BMP Files(*.BMP)|*.bmp");
    EXPECT_EQ(ui::currentFolder(), folder.path());
}

TEST_F(DrawMove, SavingOverAnExistingFileAsksFirst) {
    useResults("example");
    drawmove& w = open();
    const fs::path existing = folder.path() / "old.bmp";
    text::writeFileCp936(existing, "old");
    desk->expectSaveFile(existing.string());
    desk->expectMessage("文件已经存在，是否覆盖？", ui::Answer::No);
    w.Command6.press();
    // Refusing to overwrite must leave the old content whole, so the question has to come before
    // the file is opened for writing.
    EXPECT_EQ(readBytes(existing), "old");

    desk->expectSaveFile(existing.string());
    desk->expectMessage("文件已经存在，是否覆盖？", ui::Answer::Yes);
    w.Command6.press();
    EXPECT_EQ(readBytes(existing).substr(0, 2), "BM");

    // The name is used exactly as the dialog returned it; no extension is added.
    desk->expectSaveFile((folder.path() / "noext").string());
    w.Command6.press();
    EXPECT_TRUE(fs::exists(folder.path() / "noext"));
    EXPECT_FALSE(fs::exists(folder.path() / "noext.bmp"));

    // Cancelling scripts no message, so nothing more may be shown after the dialog closes.
    desk->expectSaveFile(std::nullopt);  // cancelled
    w.Command6.press();
    // A failed save says so, once.
    const fs::path unwritable = folder.path() / "no_such_folder" / "x.bmp";
    desk->expectSaveFile(unwritable.string());
    desk->expectMessage(ui::saveFailedText(unwritable, "文件夹不存在。"));
    w.Command6.press();
    // Two questions about overwriting and one failure; the save without an extension and the
    // cancelled one were silent.
    EXPECT_EQ(desk->messages().size(), 3u);
    EXPECT_EQ(ui::currentFolder(), folder.path());
}

// ---------------------------------------------------------------- data errors, report, quit

TEST_F(DrawMove, MissingOrDamagedResultFilesCloseTheWindowAlone) {
    // One way in which the result files can be unusable. The flags say which sample files to copy,
    // header replaces the displacement file's text, and plant makes a last change that text cannot
    // express.
    struct Case {
        const char* name;
        bool displacement;
        bool loads;
        const char* header;  // TResultm.txt text when not copied
        // Returns void because the ASSERT macros can be used only in functions that do. A failed
        // one leaves this function alone, not the whole test.
        void (*plant)(const fs::path& folder) = nullptr;
    };
    const Case cases[] = {
        {"no TResultm.txt", false, true, nullptr},
        {"no TResultf.txt", true, false, nullptr},
        {"header beyond the tables", false, true, "p\r\n 1001 \r\n"},
        {"header that ends early", false, true, "p\r\n 2 \r\n0.000     0.000\r\n"},
        {"a coordinate that is no number", false, true,
         "p\r\n 2 \r\nnan       0.000\r\n10.000    0.000\r\n 1 \r\n .001002001 \r\n 0 \r\n"},
        // Refused before a byte is read: a pipe would wait for a writer, 1 GB would fill the memory.
        {"a pipe for TResultf.txt", true, false, nullptr,
         [](const fs::path& f) { ASSERT_EQ(::mkfifo((f / "TResultf.txt").c_str(), 0600), 0); }},
        {"a TResultm.txt of 1 GB", true, true, nullptr,
         [](const fs::path& f) { fs::resize_file(f / "TResultm.txt", 1'000'000'000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so a pipe or huge file from one case cannot
        // affect the next.
        for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove_all(entry.path());
        if (c.displacement) fs::copy_file(kResultDir / "example/TResultm.txt", folder.path() / "TResultm.txt");
        if (c.loads) fs::copy_file(kResultDir / "example/TResultf.txt", folder.path() / "TResultf.txt");
        if (c.header) writeResult("TResultm.txt", c.header);
        // Runs after the copies: resizing needs the displacement file to be there, and mkfifo
        // fails if the name is already taken.
        if (c.plant) c.plant(folder.path());

        // A nested desktop gives each case its own message list. It is declared before the window,
        // so the window is destroyed first.
        ui::testing::ScopedDesktop scoped;
        scoped->expectMessage("未找到数据文件或数据文件已破坏，请先进行*运算*。");
        auto w = std::make_unique<drawmove>();
        // Loading fails inside show(), which has to return normally with the window unloaded and
        // the program still running.
        w->show();
        EXPECT_EQ(scoped->relaunches(), 0);
        EXPECT_FALSE(scoped->ended());
        EXPECT_EQ(scoped->messages().front().request.icon, ui::Icon::Question);
        EXPECT_EQ(scoped->messages().front().request.title, "提示");
        EXPECT_FALSE(w->visible());
        EXPECT_FALSE(w->loaded());
    }
}

TEST_F(DrawMove, MenuEntryWithoutAResultSaysSoAndTheNextOpensAfresh) {
    desk->expectMessage("未找到数据文件或数据文件已破坏，请先进行*运算*。");
    showDeformationPlot();
    EXPECT_EQ(desk->relaunches(), 0);
    EXPECT_EQ(ui::activeForm(), nullptr);
    // Once the run has written its results the plot opens from the same menu entry.
    useResults("example");
    // The same entry point is used twice in one session, to show that a failed opening leaves
    // nothing behind that blocks the next.
    showDeformationPlot();
    auto* shown = dynamic_cast<drawmove*>(ui::activeForm());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->visible());
    // The count still covers only the first attempt; the second opening showed no message.
    EXPECT_EQ(desk->messages().size(), 1u);
    // This window was created by the menu entry and is not held by the fixture, so the test closes
    // it itself before the folder is deleted.
    shown->unload();
}

TEST_F(DrawMove, LookUpDataOpensTheReport) {
    useResults("example");
    drawmove& w = open();
    // A missing report gives a message and leaves the window open, so the same button works as
    // soon as the file exists.
    desk->expectMessage("未找到TResult.doc文件，请先进行运算。");
    w.Command3.press();
    fs::copy_file(kResultDir / "example/TResult.doc", folder.path() / "TResult.doc");
    w.Command3.press();
    ASSERT_EQ(desk->openedDocuments().size(), 1u);
    EXPECT_EQ(desk->openedDocuments()[0], folder.path() / "TResult.doc");
    // Opening the report does not advance the stepping.
    EXPECT_EQ(w.Text6.text(), "原结构图");
}

TEST_F(DrawMove, RefreshStartsTheSteppingOver) {
    useResults("cable_stayed");
    drawmove& w = open();
    // The reference picture at zoom 1.0 with no stage read. After the refresh the figures must
    // match it one for one.
    const auto original = picture();
    w.Check1.setValue(ui::CheckBox::Checked);
    w.Combo3.setText("2.0");
    w.Command1.press();
    w.Command1.press();
    w.Command4.press();
    EXPECT_EQ(w.Text6.text(), "原结构图");
    EXPECT_EQ(w.Text5.text(), "");
    EXPECT_EQ(w.Combo3.text(), "1.0");
    EXPECT_EQ(w.Check1.value(), ui::CheckBox::Checked);  // kept while the window stays loaded
    expectFigures(picture(), original);
    // The stage number and the colour sequence both begin again, so this press gives stage 1 in
    // 19000 and not a third stage in 53000.
    w.Command1.press();
    EXPECT_EQ(w.Text6.text(), "工况1");
    EXPECT_EQ(w.Picture1.foreColor(), 19000u);
}

TEST_F(DrawMove, QuitClosesWithoutAsking) {
    useResults("example");
    drawmove& w = open();
    // Unlike the end of the stepping, quitting closes without a question, and both result files
    // must be closed with the window.
    w.Command2.press();
    EXPECT_FALSE(w.loaded());
    EXPECT_FALSE(w.filesOpen());
    EXPECT_TRUE(desk->messages().empty());
}

}  // namespace
}  // namespace molva::mordavex::deformation
