// The original-structure window driven offscreen through its controls and the scripted desktop:
// what it reads, draws (display list), shows in its boxes and says.
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/codes/codes.h"
#include "mordavex/original_view/draworiginal.h"
#include "mordavex/structure_file/structure_file.h"
#include "platform/text/cp936.h"
#include "tests/support/gtest_support.h"
#include "tests/support/picture_texts.h"
#include "platform/ui/saving.h"
#include "tests/mordavex/original_view/view_fixture.h"

namespace fs = std::filesystem;
namespace ui = molva::ui;
using molva::mordavex::draworiginal;
using namespace view_test;

namespace {

// The message after which the window closes. The three below it leave the window open, apart from
// a zoom whose fallback layout fails too.
constexpr const char* kDataErrorMessage = "数据文件有误、已损坏或格式不符，请运行*编辑文件*进行修改。";
// Given when an element's own number differs from its row.
constexpr const char* kOrderMessage = "数据文件中单元编号顺序错误，请运行*编辑文件*进行修改。";
constexpr const char* kElementMessage = "数据文件错误，请运行*编辑文件*进行修改。";
constexpr const char* kNodeQueryMessage = "格式不符或出现非预期数据。";
constexpr const char* kZoomMessage = "格式不符或放大比例超出预期或出现非预期数据。";
// A bare name, resolved against the current folder. The tests here write it into folders.home.
constexpr const char* kHandOver = "Tempmolva_tempfilename";
// Back colour of the section and material boxes after a query from the section list.
constexpr ui::Rgb kPink = ui::rgb(255, 192, 255);
// Back colour of the three material boxes after a query from the material list.
constexpr ui::Rgb kPeach = ui::rgb(255, 224, 192);

// Picture size W by H, scale s from model units to picture units, and the place x0, y0 of the
// model's origin.
struct Fit {
    double W, H, s, x0, y0;
};

// The fit written out from its definition, for a picture of the window's size.
Fit expectedFit(double W, double H, double maxX, double maxY) {
    // A margin of 500 on both sides takes 1000 off the size. The 0.0001 keeps the division finite
    // for a flat structure: with maxY 0 the vertical scale becomes huge, and the horizontal one is
    // then chosen below.
    const double sx = (W - 1000) / (maxX + 0.0001), sy = (H - 1000) / (maxY + 0.0001);
    // The smaller scale wins and the other direction is centred. With W 11000, H 9000 and a model
    // of 100 by 30, sx is about 100 and sy about 267, so sx is used. The drawing is 3000 high, and
    // y0 is (8000 - 3000) / 2 + 500 = 3000.
    if (sx > sy) return {W, H, sy, roundHalfEven((W - 1000 - sy * maxX) / 2 + 500), 500};
    return {W, H, sx, 500, roundHalfEven((H - 1000 - sx * maxY) / 2 + 500)};
}

// The picture the Parts describe for a structure read by the structure file reader: glyph,
// elements (line, both end marks, label), then supports (number, circle, direction text).
std::vector<std::string> expectedPicture(const molva::mordavex::ModelPart& m, const Fit& f) {
    std::vector<std::string> out = glyph();
    // Node numbers count from 1 and the table from 0. A number of 0 would reach outside the table,
    // so this helper suits sound files only.
    auto X = [&](int node) { return m.nodes[static_cast<std::size_t>(node - 1)].x * f.s + f.x0; };
    auto Y = [&](int node) { return m.nodes[static_cast<std::size_t>(node - 1)].y * f.s + f.y0; };
    const std::string r = fixed(0.025 * f.s);
    for (std::size_t e = 0; e < m.elements.size(); ++e) {
        const auto& el = m.elements[e];
        // Section 1 gives 130000 and section 2 gives 160000. The value is not wrapped at 16777216
        // here, so the helper holds for sections up to 555.
        const std::string colour = std::to_string(100000 + 30000 * el.section);
        out.push_back("line " + fixed(X(el.nodeI)) + " " + fixed(Y(el.nodeI)) + " " + fixed(X(el.nodeJ)) + " " +
                      fixed(Y(el.nodeJ)) + " c" + colour + " w2");
        // A node is marked once for every element end that meets it, so shared nodes appear
        // several times in the list.
        for (int n : {el.nodeI, el.nodeJ}) {
            out.push_back("circle " + fixed(X(n)) + " " + fixed(Y(n)) + " r" + r + " c192 w2 solid");
            out.push_back("text ' " + std::to_string(n) + " ' " + fixed(X(n) - 20) + " " + fixed(Y(n) - 20) + " c192");
        }
        // The midpoint is taken in model units and scaled afterwards. The fixed offsets of 30 and
        // 10 are in picture units and do not grow with the zoom.
        const auto& a = m.nodes[static_cast<std::size_t>(el.nodeI - 1)];
        const auto& b = m.nodes[static_cast<std::size_t>(el.nodeJ - 1)];
        // The label is the element's row, not the number written in the file.
        out.push_back("text '(" + std::to_string(e + 1) + ")' " + fixed((a.x + b.x) / 2 * f.s + f.x0 - 30) + " " +
                      fixed((a.y + b.y) / 2 * f.s + f.y0 - 10) + " c8421376");
    }
    for (const auto& s : m.supports) {
        const std::string c = s.type == 1 ? "16711935" : s.type == 2 ? "12632064" : "0";
        const double x = X(s.node), y = Y(s.node);
        // For supports the number comes before the circle, the reverse of the element ends. The
        // lists are compared in order, so the sequence matters.
        out.push_back("text ' " + std::to_string(s.node) + " ' " + fixed(x - 20) + " " + fixed(y - 20) + " c" + c);
        out.push_back("circle " + fixed(x) + " " + fixed(y) + " r" + r + " c" + c + " w2 solid");
        // A direction other than 1, 2 or 3 adds no text, and the support then has two entries
        // instead of three.
        if (s.direction == 1) out.push_back("text 'x--' " + fixed(x - 300) + " " + fixed(y + 20) + " c" + c);
        if (s.direction == 2) out.push_back("text '|y' " + fixed(x - 40) + " " + fixed(y + 100) + " c" + c);
        if (s.direction == 3) out.push_back("text 'm)' " + fixed(x - 200) + " " + fixed(y + 100) + " c" + c);
    }
    return out;
}

// Holds one drawing window over temporary folders and a scripted desktop. The window is declared
// last so that it is destroyed first, while the desktop and folders still exist.
class ViewTest : public ::testing::Test {
protected:
    // Hands the file over and shows the window with a client area of the given size.
    void open(const fs::path& file, double width = 12000, double height = 9000) {
        // The hand-over must be in place before the first layout, which takes the path from it.
        // Messages that the reading will give must be queued before open() is called.
        handOver(file);
        w = std::make_unique<draworiginal>();
        w->load();
        w->setWindowState(ui::WindowState::Normal);
        w->setClientSize(width, height);
        w->show();
    }
    void handOver(const fs::path& file) {
        // One line with the full path, ended by CR LF, in the same form as the chooser writes it.
        molva::text::writeFileCp936(folders.home / kHandOver, file.string() + "\r\n");
    }
    Fit fitNow(double maxX, double maxY) const {
        // Uses the picture's bounds at the time of the call, so after a zoom this gives the fit of
        // the zoomed picture.
        const auto p1 = w->Picture1.bounds();
        return expectedFit(p1.width, p1.height, maxX, maxY);
    }
    std::vector<std::string> picture() const { return describe(w->Picture1.displayList()); }
    // Lines of the elements (after the six of the glyph).
    std::vector<std::string> elementLines() const {
        std::vector<std::string> lines;
        for (const std::string& p : picture())
            if (p.rfind("line ", 0) == 0) lines.push_back(p);
        // The glyph must be in the picture: with fewer than six lines the start of this range
        // would lie beyond its end.
        return std::vector<std::string>(lines.begin() + 6, lines.end());
    }
    fs::path truss() { return folders.sample("功能测试trussNew.doc", folders.home); }

    Folders folders;
    ui::testing::ScopedDesktop desk;
    // Created by open(), or by the test itself where something has to happen between load() and
    // show().
    std::unique_ptr<draworiginal> w;
};

TEST_F(ViewTest, DrawsTheExampleFileAsEntered) {
    open(folders.sample("示例.txt", folders.home));
    EXPECT_EQ(w->caption(), "绘原结构图形");
    EXPECT_FALSE(fs::exists(folders.home / kHandOver));
    EXPECT_EQ(w->Text1.text(), "示例");
    EXPECT_EQ(w->Text2.text(), "2");
    EXPECT_EQ(w->Text3.text(), "1/0");
    EXPECT_EQ(w->Text4.text(), "3");
    EXPECT_EQ(w->Text8.text(), "2/2");
    EXPECT_EQ(w->Combo1.text(), "1.0");

    // The largest x is 10.5 and every y is 0, so the horizontal scale decides and the beam lies
    // halfway down the picture.
    const Fit f = fitNow(10.5, 0);
    EXPECT_EQ(w->Picture1.bounds().width, w->Picture2.bounds().width);
    EXPECT_EQ(w->Picture1.bounds().height, w->Picture2.bounds().height);
    EXPECT_DOUBLE_EQ(w->transform().s, f.s);
    EXPECT_EQ(w->transform().x0, 500);
    EXPECT_EQ(w->transform().y0, f.y0);
    // The rounded scale, then the drawing width and height without their margins.
    EXPECT_EQ(w->Text5.text(), std::to_string(static_cast<long>(roundHalfEven(f.s))) + "_" +
                                   std::to_string(static_cast<long>(f.W - 1000)) + "/x," +
                                   std::to_string(static_cast<long>(f.H - 1000)) + "/y");

    const double x1 = 500, x2 = 10.5 * f.s + 500, y = f.y0;
    const std::string r = fixed(0.025 * f.s);
    std::vector<std::string> want = glyph();
    // One element and three supports. Node 1 is held in x and in y by two separate records, so its
    // number and circle come twice after the element's own marks.
    const std::vector<std::string> rest = {
        "line " + fixed(x1) + " " + fixed(y) + " " + fixed(x2) + " " + fixed(y) + " c130000 w2",
        "circle " + fixed(x1) + " " + fixed(y) + " r" + r + " c192 w2 solid",
        "text ' 1 ' " + fixed(x1 - 20) + " " + fixed(y - 20) + " c192",
        "circle " + fixed(x2) + " " + fixed(y) + " r" + r + " c192 w2 solid",
        "text ' 2 ' " + fixed(x2 - 20) + " " + fixed(y - 20) + " c192",
        "text '(1)' " + fixed(10.5 / 2 * f.s + 500 - 30) + " " + fixed(y - 10) + " c8421376",
        "text ' 1 ' " + fixed(x1 - 20) + " " + fixed(y - 20) + " c0",
        "circle " + fixed(x1) + " " + fixed(y) + " r" + r + " c0 w2 solid",
        "text 'x--' " + fixed(x1 - 300) + " " + fixed(y + 20) + " c0",
        "text ' 1 ' " + fixed(x1 - 20) + " " + fixed(y - 20) + " c0",
        "circle " + fixed(x1) + " " + fixed(y) + " r" + r + " c0 w2 solid",
        "text '|y' " + fixed(x1 - 40) + " " + fixed(y + 100) + " c0",
        "text ' 2 ' " + fixed(x2 - 20) + " " + fixed(y - 20) + " c0",
        "circle " + fixed(x2) + " " + fixed(y) + " r" + r + " c0 w2 solid",
        "text '|y' " + fixed(x2 - 40) + " " + fixed(y + 100) + " c0",
    };
    want.insert(want.end(), rest.begin(), rest.end());
    EXPECT_EQ(picture(), want);
    EXPECT_TRUE(desk->messages().empty());
}

TEST_F(ViewTest, DrawsTheSampleTrussWithListsAndFirstQueries) {
    const fs::path file = truss();
    open(file);
    // The expected picture comes from a second reading of the same file through the structure file
    // reader, not from the window's own tables.
    const molva::mordavex::StructureModel model = molva::mordavex::readStructureFile(file);
    EXPECT_EQ(w->dataFilePath(), file.string());
    EXPECT_EQ(w->Text1.text(), "功能测试-斜拉主梁施工阶段分析");
    EXPECT_EQ(w->Text2.text(), "29");
    EXPECT_EQ(w->Text3.text(), "36/8");
    EXPECT_EQ(w->Text4.text(), "12");
    EXPECT_EQ(w->Text8.text(), "1/2");
    EXPECT_EQ(picture(), expectedPicture(model.model, fitNow(100, 30)));
    // No member runs through a node or element number, and every one reads on its halo.
    for (const molva::testing::TextFault& f : molva::testing::pictureTextFaults(w->Picture1))
        ADD_FAILURE() << "\"" << f.text->text << "\" " << f.what;

    ASSERT_EQ(w->Combo2.listCount(), 29);
    EXPECT_EQ(w->Combo2.item(28), "29");
    ASSERT_EQ(w->Combo3.listCount(), 36);
    // Row, a dash and the packed end nodes, I / 1000 + J / 1000000: 0.002025 stands for nodes 2
    // and 25.
    EXPECT_EQ(w->Combo3.item(0), "1-0.002025");
    EXPECT_EQ(w->Combo3.item(35), "36-0.006027");
    EXPECT_EQ(w->Combo4.listCount(), 5);
    EXPECT_EQ(w->Combo5.listCount(), 10);

    // After a layout: node 1, element row 1, its section 1 and that section's material 1.
    EXPECT_EQ(w->Combo2.text(), "1");
    EXPECT_EQ(w->Text6.text(), "0");
    EXPECT_EQ(w->Text7.text(), "20");
    EXPECT_EQ(w->Combo3.text(), "1-0.002025");
    EXPECT_EQ(w->Text9.text(), "0");
    EXPECT_EQ(w->Text10.text(), "0");
    EXPECT_EQ(w->Combo4.text(), "1");
    EXPECT_EQ(w->Text11.text(), "60");
    EXPECT_EQ(w->Text12.text(), "0.0003");
    EXPECT_EQ(w->Text13.text(), "1");
    EXPECT_EQ(w->Text14.text(), "1");
    EXPECT_EQ(w->Combo5.text(), "1");
    EXPECT_EQ(w->Text15.text(), "195");
    EXPECT_EQ(w->Text16.text(), "78.5");
    EXPECT_EQ(w->Text17.text(), "1.2E-05");
    // The element query ran the section and material queries in turn, so their boxes take the
    // colour of the element list. A query begun in the section or material list gives them another
    // colour.
    for (ui::TextBox* box : {&w->Text11, &w->Text12, &w->Text13, &w->Text14, &w->Text15, &w->Text16, &w->Text17})
        EXPECT_EQ(box->backColor(), w->Combo3.backColor());
    // The element query has run, yet the standing picture has the plain section colours compared
    // above, and the flag is not left set.
    EXPECT_FALSE(w->sectionHighlight());
    // The value the bars have while the picture is no larger than the viewport. With something to
    // scroll it becomes 100.
    EXPECT_EQ(w->HScroll1.largeChange(), 32767);
    EXPECT_EQ(w->Picture1.bounds().left, 0);
    EXPECT_EQ(w->Picture1.bounds().top, 0);
    EXPECT_TRUE(desk->messages().empty());
}

TEST_F(ViewTest, ZoomTwoRedrawsOnADoublePictureCentredInTheViewport) {
    const fs::path file = truss();
    open(file);
    const std::string scaleBefore = w->Text5.text();
    // Changing the text is enough to redraw; no button is pressed.
    w->Combo1.setText("2.0");

    const auto p2 = w->Picture2.bounds();
    const auto p1 = w->Picture1.bounds();
    EXPECT_NEAR(p1.width, 2 * p2.width, 15);
    EXPECT_NEAR(p1.height, 2 * p2.height, 15);
    EXPECT_EQ(w->HScroll1.largeChange(), 100);
    EXPECT_EQ(w->VScroll1.largeChange(), 100);
    // A zoom change puts the bars in the middle, which centres the picture.
    EXPECT_EQ(w->HScroll1.value(), 50);
    // Negative here, as the picture is wider than the viewport: at twice the width, half a
    // viewport is hidden on the left.
    EXPECT_NEAR(p1.left, (p2.width - p1.width) / 2, 15);
    EXPECT_NEAR(p1.top, (p2.height - p1.height) / 2, 15);

    // The fit is worked out anew for the larger picture, not doubled. The margins stay at 500, so
    // a width of 11000 that gave a scale of 100 for x up to 100 gives 210 at 22000.
    const Fit f = expectedFit(p1.width, p1.height, 100, 30);
    EXPECT_DOUBLE_EQ(w->transform().s, f.s);
    EXPECT_EQ(w->transform().y0, f.y0);
    EXPECT_EQ(picture(), expectedPicture(molva::mordavex::readStructureFile(file).model, f));
    EXPECT_EQ(w->Text5.text(), scaleBefore);  // the display scale is the layout's

    // Scrolled to the right end the picture's right edge meets the viewport's.
    w->HScroll1.setValue(100);
    // The bar runs from 0 to 100 over the hidden part: 0 puts the left edges together, 50 centres,
    // and 100 shifts the picture by the full difference in width.
    EXPECT_NEAR(w->Picture1.bounds().left, p2.width - p1.width, 15);
    w->VScroll1.setValue(0);
    EXPECT_EQ(w->Picture1.bounds().top, 0);

    // The hover follows the zoomed transform: node 2 stands at (5, 20).
    const double x = 5 * f.s + f.x0, y = 20 * f.s + f.y0;
    // The reach is under 30 along x and along y separately. At 29 in both, the straight distance
    // is about 41 and the node is still found.
    w->NodeHover(x + 29, y - 29);
    EXPECT_EQ(w->Label13.caption(), "2");
    EXPECT_FALSE(w->Label13.isHidden());
    // The label is placed relative to the pointer, not to the node.
    EXPECT_NEAR(w->Label13.bounds().left, x + 29 - 330, 15);
    // Exactly 30 is out of reach, which empties the label and hides it.
    w->NodeHover(x + 30, y);
    EXPECT_EQ(w->Label13.caption(), "");
    EXPECT_TRUE(w->Label13.isHidden());
}

TEST_F(ViewTest, ZoomTextIsKeptANumberAboveZero) {
    open(truss());
    const auto p2 = w->Picture2.bounds();
    // Zero and negative factors are raised to 0.1, while text that is no number, or none at all,
    // becomes 1.0. A usable factor stays as typed, so 3 is not rewritten as 3.0.
    const struct {
        const char* typed;
        const char* shown;
        double factor;
    } cases[] = {{"0", "0.1", 0.1}, {"-3", "0.1", 0.1}, {"abc", "1.0", 1}, {"", "1.0", 1}, {"3", "3", 3}};
    for (const auto& c : cases) {
        w->Combo1.setText(c.typed);
        EXPECT_EQ(w->Combo1.text(), c.shown) << c.typed;
        EXPECT_NEAR(w->Picture1.bounds().width, p2.width * c.factor, 15) << c.typed;
        // The bars have nothing to scroll at 0.1 and 1. The factor 3 is left out because its bars
        // work in hundredths.
        if (c.factor < 2) {
            EXPECT_EQ(w->HScroll1.largeChange(), 32767) << c.typed;
            EXPECT_EQ(w->VScroll1.largeChange(), 32767) << c.typed;
        }
    }
    // A tenth of the viewport, centred in it.
    w->Combo1.setText("0.1");
    // The same centring as for an enlarged picture, but now the difference is positive and leaves
    // a border around it.
    EXPECT_NEAR(w->Picture1.bounds().left, (p2.width - w->Picture1.bounds().width) / 2, 15);
    EXPECT_TRUE(desk->messages().empty());
}

TEST_F(ViewTest, AFactorBeyondThePictureLimitFallsBackToTheLayout) {
    open(truss());
    const auto p2 = w->Picture2.bounds();
    desk->expectMessage(kZoomMessage);
    w->Combo1.setText("100000");
    ASSERT_EQ(desk->messages().size(), 1u);
    EXPECT_EQ(desk->messages()[0].request.icon, ui::Icon::None);
    // The fallback is a whole new layout: the factor returns to 1.0, the picture to the viewport's
    // size, and the structure is drawn again.
    EXPECT_EQ(w->Combo1.text(), "1.0");
    EXPECT_EQ(w->Picture1.bounds().width, p2.width);
    EXPECT_EQ(elementLines().size(), 36u);
}

TEST_F(ViewTest, NodeQueryOnTypedRows) {
    open(truss());
    // The typed value is rounded to a row, so 2.5 reads row 2 and 2.6 reads row 3. Row 0 is
    // accepted too and answers 0, 0, although no node of the file stands there.
    const struct {
        const char* typed;
        const char* x;
        const char* y;
    } cases[] = {{"12", "55", "20"}, {"2.5", "5", "20"}, {"2.6", "10", "20"}, {"22", "50", "15"}, {"0", "0", "0"}};
    for (const auto& c : cases) {
        w->Combo2.setText(c.typed);
        EXPECT_EQ(w->Text6.text(), c.x) << c.typed;
        EXPECT_EQ(w->Text7.text(), c.y) << c.typed;
    }
    // Above the table, below it and no number at all: each gives the message and empties both
    // coordinate boxes, so no old values remain beside a wrong row.
    for (const char* bad : {"1001", "-1", "a"}) {
        desk->expectMessage(kNodeQueryMessage);
        w->Combo2.setText(bad);
        EXPECT_EQ(w->Text6.text(), "") << bad;
        EXPECT_EQ(w->Text7.text(), "") << bad;
        EXPECT_EQ(desk->messages().back().request.icon, ui::Icon::Question);
    }
    // An emptied box is no error: it falls back to row 1 and is queried at once.
    w->Combo2.setText("");
    EXPECT_EQ(w->Combo2.text(), "1");
    EXPECT_EQ(w->Text6.text(), "0");
    EXPECT_EQ(w->Text7.text(), "20");
}

TEST_F(ViewTest, ElementQueryMarksItsSectionWithoutMovingThePicture) {
    open(truss());
    w->Combo1.setText("2.0");
    // Moved away from 50, the value a zoom change sets, so that a redraw that reset the bars would
    // show.
    w->HScroll1.setValue(80);
    const auto placeBefore = w->Picture1.bounds();

    // The index counts from 0, so 11 is row 12. The query runs on from the element to its section
    // 2 and from there to material 9.
    w->Combo3.setListIndex(11);  // element row 12: nodes 4-5, section 2, both ends fixed
    EXPECT_EQ(w->Text9.text(), "1");
    EXPECT_EQ(w->Text10.text(), "1");
    EXPECT_EQ(w->Combo4.text(), "2");
    EXPECT_EQ(w->Text11.text(), "80000");
    EXPECT_EQ(w->Text12.text(), "5000");
    EXPECT_EQ(w->Text13.text(), "8333.3333");
    EXPECT_EQ(w->Text14.text(), "5555.5556");
    EXPECT_EQ(w->Combo5.text(), "9");
    EXPECT_EQ(w->Text15.text(), "34.5");
    EXPECT_EQ(w->Text16.text(), "26");
    EXPECT_EQ(w->Text17.text(), "1E-05");
    for (ui::TextBox* box : {&w->Text11, &w->Text12, &w->Text13, &w->Text14, &w->Text15, &w->Text16, &w->Text17})
        EXPECT_EQ(box->backColor(), w->Combo3.backColor());

    const std::vector<std::string> lines = elementLines();
    ASSERT_EQ(lines.size(), 36u);
    for (std::size_t e = 0; e < lines.size(); ++e) {
        const bool marked = e >= 8 && e <= 27;  // elements 9 to 28 are of section 2
        // The queried section is drawn in colour 255 with width 3, and the other elements in
        // colour 0 with width 1 in place of their section colours.
        EXPECT_NE(lines[e].find(marked ? " c255 w3" : " c0 w1"), std::string::npos) << lines[e];
    }
    EXPECT_EQ(w->Picture1.bounds().left, placeBefore.left);
    EXPECT_EQ(w->Picture1.bounds().width, placeBefore.width);
    EXPECT_EQ(w->HScroll1.value(), 80);
    // False although the marks stand in the picture, so the flag does not tell whether marks are
    // showing.
    EXPECT_FALSE(w->sectionHighlight());

    // The next zoom change draws the section colours again.
    w->Combo1.setText("1.0");
    EXPECT_NE(elementLines()[0].find(" c130000 w2"), std::string::npos);
}

TEST_F(ViewTest, SectionAndMaterialQueriesColourTheirBoxes) {
    open(truss());
    w->Combo4.setListIndex(2);  // section 3
    EXPECT_EQ(w->Text11.text(), "40000");
    EXPECT_EQ(w->Text12.text(), "20000");
    EXPECT_EQ(w->Combo5.text(), "9");
    // All seven boxes turn pink, the material's three included, because the section query goes on
    // to material 9.
    for (ui::TextBox* box : {&w->Text11, &w->Text12, &w->Text13, &w->Text14, &w->Text15, &w->Text16, &w->Text17})
        EXPECT_EQ(box->backColor(), kPink);
    const std::vector<std::string> lines = elementLines();
    for (std::size_t e = 0; e < lines.size(); ++e) {
        const bool marked = e >= 28 && e <= 32;  // elements 29 to 33
        EXPECT_NE(lines[e].find(marked ? " c255 w3" : " c0 w1"), std::string::npos) << lines[e];
    }

    // Noted before the material query: drawing again on top would add entries to the list.
    const std::size_t drawn = w->Picture1.displayList().size();
    w->Combo5.setListIndex(9);  // material 10
    EXPECT_EQ(w->Text15.text(), "206");
    EXPECT_EQ(w->Text16.text(), "78.5");
    EXPECT_EQ(w->Text17.text(), "1.2E-05");
    for (ui::TextBox* box : {&w->Text15, &w->Text16, &w->Text17}) EXPECT_EQ(box->backColor(), kPeach);
    // A material query touches its own three boxes. The section's four keep both colour and values
    // from the query before.
    for (ui::TextBox* box : {&w->Text11, &w->Text12, &w->Text13, &w->Text14}) EXPECT_EQ(box->backColor(), kPink);
    EXPECT_EQ(w->Text11.text(), "40000");
    EXPECT_EQ(w->Picture1.displayList().size(), drawn);  // no redraw
}

TEST_F(ViewTest, HoverOnTheFirstRowWithinReach) {
    Model m;
    m.nodes = {{0, 0}, {0.02, 0}, {10, 5}};  // nodes 1 and 2 about 20 twips apart
    m.elements = {{1, 1, 3, 1, 1, 1}, {2, 2, 3, 1, 1, 1}};
    m.write(folders.home / "hover.txt");
    open(folders.home / "hover.txt");
    // The caption the label has until a first hover changes it.
    EXPECT_EQ(w->Label13.caption(), "999");
    const auto& t = w->transform();
    const double x2 = 0.02 * t.s + t.x0, y = t.y0;
    // A precondition: unless the two nodes are less than 30 apart, the next hover would not be
    // within reach of both.
    ASSERT_LT(x2 - t.x0, 30);
    // The rows are searched in order and the first within reach is taken, so node 1 wins at about
    // 25 over node 2 at 5.
    w->NodeHover(x2 + 5, y);  // nearer node 2, within reach of both
    EXPECT_EQ(w->Label13.caption(), "1");
    // About 49 from node 1 and 29 from node 2, so node 2 is the first row in reach.
    w->NodeHover(x2 + 29, y + 29);
    EXPECT_EQ(w->Label13.caption(), "2");
    w->NodeHover(x2, y + 30);
    EXPECT_EQ(w->Label13.caption(), "");
    EXPECT_TRUE(w->Label13.isHidden());
    w->NodeHover(10 * t.s + t.x0, 5 * t.s + t.y0);
    EXPECT_EQ(w->Label13.caption(), "3");
}

TEST_F(ViewTest, ElementChecksWarnAndDrawWithTheLastGoodValues) {
    Model m;
    m.nodes = {{0, 0}, {10, 0}, {20, 0}};
    // The first two rows carry each other's numbers. Row 3 has J node 1000 and row 4 has section
    // 1000, one more than the packed key can hold in three digits.
    m.elements = {{2, 1, 2, 1, 1, 1}, {1, 2, 3, 1, 1, 1}, {3, 3, 1000, 1, 1, 1}, {4, 1, 3, 1000, 0, 1}};
    m.sections = {{1, 12.5, 1, 100, 100, 1}, {2, 1, 1, 1, 1, 1}};
    m.write(folders.home / "checks.txt");
    // Messages are answered in the order they are queued: the two for the numbering come before
    // the four for the values.
    for (const char* text : {kOrderMessage, kOrderMessage, kElementMessage, kElementMessage, kElementMessage,
                             kElementMessage})
        desk->expectMessage(text);
    open(folders.home / "checks.txt");
    ASSERT_EQ(desk->messages().size(), 6u);
    for (const auto& r : desk->messages()) EXPECT_EQ(r.request.icon, ui::Icon::Question);
    EXPECT_EQ(w->Combo3.item(2), "3-0.004");  // J 1000 carried into I
    // The section is packed below J in the same way: 0.001 + 0.000003 + 1000 / 1000000000 gives
    // 0.001004, so J 3 looks like 4.
    EXPECT_EQ(w->Combo3.item(3), "4-0.001004");

    // The picture that stands after a layout is the zoom redraw: every element with its own
    // record, the J node 1000 at node row 1000 (never filled: the origin).
    const Fit f = fitNow(20, 0);
    auto X = [&](double x) { return fixed(x * f.s + f.x0); };
    const std::vector<std::string> lines = elementLines();
    ASSERT_EQ(lines.size(), 4u);
    // From node 3 at x = 20 to the unfilled row 1000, which counts as x = 0, y = 0.
    EXPECT_EQ(lines[2], "line " + X(20) + " " + fixed(f.y0) + " " + X(0) + " " + fixed(f.y0) + " c130000 w2");
    // Colours wrap at 16777216: section 1000 gives 30100000, which leaves 13322784.
    EXPECT_EQ(lines[3].substr(lines[3].find(" c")), " c" + std::to_string((100000 + 30000 * 1000) % 16777216) + " w2");
}

TEST_F(ViewTest, NegativeNodesAndSectionsAreRefusedNotDrawn) {
    // A key of negative numbers only unpacks to the same numbers: each one must still be refused,
    // and the element drawn with the last good values instead of reaching for node -1.
    Model m;
    m.nodes = {{0, 0}, {10, 0}};
    m.elements = {{1, 1, 2, 1, 1, 1}, {2, -1, -1, -1, 0, 0}};
    m.write(folders.home / "negative.txt");
    for (int k = 0; k < 3; ++k) desk->expectMessage(kElementMessage);
    open(folders.home / "negative.txt");
    EXPECT_EQ(desk->relaunches(), 0);
    EXPECT_EQ(desk->messages().size(), 3u);
    EXPECT_EQ(w->Text2.text(), "2");
    // The refused element still has its row in the list, though it is missing from the picture.
    EXPECT_EQ(w->Combo3.listCount(), 2);
    // The picture standing after the layout is the zoom redraw's: the element of node -1 is left out.
    EXPECT_EQ(elementLines().size(), 1u);
}

// The scripted desktop, which also resizes a window while a message box is up (as a window
// manager may, when it maximises the window during the first layout's messages).
class ResizingDesktop : public ui::ScriptedDesktop {
public:
    // Set by the test and run inside the next message box, while the window is still in the middle
    // of its reading.
    std::function<void()> duringMessage;
    ui::Answer messageBox(const ui::MessageRequest& request) override {
        // The action is taken out before it runs, so it happens once even if it leads to another
        // message box. It runs before the answer is given.
        if (auto action = std::exchange(duringMessage, nullptr)) action();
        return ScriptedDesktop::messageBox(request);
    }
};

TEST_F(ViewTest, AResizeDuringTheReadingsMessagesIsLaidOutAfterIt) {
    Model m = beam();
    m.elements = {{2, 1, 2, 1, 1, 1}};  // out of order: one message in every reading
    m.write(folders.home / "order.txt");
    ResizingDesktop resizing;
    // This desktop is installed by hand, so its failures have to be passed on to the test here.
    resizing.setFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
    // The fixture's desktop is kept, to be put back before the local one goes out of scope. The
    // window lives longer than this function's locals and must not be left with a dangling
    // desktop.
    ui::Desktop* previous = ui::installDesktop(&resizing);
    // One for the reading that the resize interrupts and one for the layout that follows it.
    resizing.expectMessage(kOrderMessage).expectMessage(kOrderMessage);

    handOver(folders.home / "order.txt");
    w = std::make_unique<draworiginal>();
    w->load();
    w->setWindowState(ui::WindowState::Normal);
    w->setClientSize(12000, 9000);
    // Set after the first sizing, so that the resize falls into the message that show() brings.
    resizing.duringMessage = [&] { w->setClientSize(15000, 10500); };
    w->show();
    // The picture fits the window as it is now, not as it was when the reading began.
    EXPECT_NEAR(w->Picture2.bounds().width, w->scaleWidth() - 320, 15);
    EXPECT_EQ(w->Picture1.bounds().width, w->Picture2.bounds().width);
    EXPECT_NEAR(w->Picture2.bounds().height, w->scaleHeight() - 1730, 15);
    EXPECT_EQ(resizing.messages().size(), 2u);
    // Fails the test if a queued message was not used.
    resizing.verify();
    ui::installDesktop(previous);
}

TEST_F(ViewTest, AnINodeOf1000PassesAndIsDrawnAtThatRow) {
    Model m;
    m.nodes = {{0, 0}, {10, 0}};
    m.elements = {{1, 1000, 2, 1, 1, 1}};
    m.write(folders.home / "i1000.txt");
    open(folders.home / "i1000.txt");
    EXPECT_TRUE(desk->messages().empty());
    EXPECT_EQ(w->Combo3.item(0), "1-1.000002");
    // Row 1000 was not filled by the file, and the line is drawn all the same.
    EXPECT_EQ(elementLines().size(), 1u);
}

TEST_F(ViewTest, TheNodeListHoldsRowsNotNumbers) {
    Model m = beam();
    m.nodes.push_back({20, 0});
    std::string text = m.text();
    // The spacing must match what Model writes. Otherwise find() gives npos, and the assertion
    // stops the test before replace() can throw.
    for (const char* from : {"1,     0,", "2,     10,", "3,     20,"}) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos);
        // Replaces the single digit of the number, so nodes 1, 2 and 3 become 10, 20 and 30 while
        // their coordinates stay.
        text.replace(at, 1, from[0] == '1' ? "10" : from[0] == '2' ? "20" : "30");
    }
    molva::text::writeFileCp936(folders.home / "numbers.txt", text);
    open(folders.home / "numbers.txt");
    ASSERT_EQ(w->Combo2.listCount(), 3);
    EXPECT_EQ(w->Combo2.item(0), "1");
    EXPECT_EQ(w->Combo2.item(2), "3");
}

TEST_F(ViewTest, ATooSmallWindowReadsNothingAndKeepsTheHandOver) {
    const fs::path file = truss();
    // Too small for a layout, so neither the hand-over nor the structure file is read and the
    // controls keep their starting texts.
    open(file, 2000, 2500);
    EXPECT_TRUE(fs::exists(folders.home / kHandOver));
    EXPECT_EQ(w->Text1.text(), "");
    EXPECT_EQ(w->Combo1.text(), "Combo1");
    EXPECT_TRUE(w->Picture1.displayList().empty());

    // The first layout with enough room catches up: it reads the waiting hand-over, deletes it and
    // loads the structure.
    w->setClientSize(12000, 9000);
    EXPECT_FALSE(fs::exists(folders.home / kHandOver));
    EXPECT_EQ(w->Text2.text(), "29");

    // A later layout finds no hand-over and reads the same file again.
    w->setClientSize(11000, 8000);
    EXPECT_EQ(w->dataFilePath(), file.string());
    EXPECT_EQ(elementLines().size(), 36u);
}

TEST_F(ViewTest, MinimisingKeepsThePictureSizeAndDrawsAgain) {
    open(truss());
    const auto before = w->Picture1.bounds();
    w->setWindowState(ui::WindowState::Minimized);
    // No layout for the minimised size takes place, which would have shrunk the picture. The
    // drawing is repeated at the old size.
    EXPECT_EQ(w->Picture1.bounds().width, before.width);
    EXPECT_EQ(w->Picture1.bounds().height, before.height);
    EXPECT_EQ(elementLines().size(), 36u);
    EXPECT_EQ(w->Text2.text(), "29");
    EXPECT_TRUE(desk->messages().empty());
}

TEST_F(ViewTest, AFileWithoutElementsQueriesRowZero) {
    Model m;
    m.nodes = {{0, 0}, {10, 5}};
    // Support 1 at node 2 with direction 3 and type 1, which gives the 'm)' text and the colour
    // expected below.
    m.supports = {{1, 2, 3, 1}};
    m.write(folders.home / "bare.txt");
    open(folders.home / "bare.txt");
    EXPECT_EQ(w->Text3.text(), "0/0");
    EXPECT_EQ(w->Combo3.listCount(), 0);
    // With no element to choose, the query reads row 0, whose values are zero.
    EXPECT_EQ(w->Text9.text(), "0");
    EXPECT_EQ(w->Text10.text(), "0");
    EXPECT_EQ(w->Text11.text(), "");  // the section query has no number: its boxes stay
    EXPECT_EQ(w->Text15.text(), "0");  // the material query reads row 0
    const Fit f = fitNow(10, 5);
    const std::vector<std::string> drawn = picture();
    // The glyph is followed by the single support's number, circle and direction text.
    ASSERT_EQ(drawn.size(), glyph().size() + 3);
    EXPECT_EQ(drawn.back(), "text 'm)' " + fixed(10 * f.s + f.x0 - 200) + " " + fixed(5 * f.s + f.y0 + 100) + " c16711935");
}

TEST_F(ViewTest, ANodeCountOfZeroLeavesTheHoverLabel) {
    Model m;
    m.write(folders.home / "empty.txt");
    open(folders.home / "empty.txt");
    EXPECT_EQ(w->Text2.text(), "0");
    w->NodeHover(500, 500);
    // With no nodes the hover changes nothing: it neither finds a node nor clears and hides the
    // label as a miss would.
    EXPECT_EQ(w->Label13.caption(), "999");
    EXPECT_FALSE(w->Label13.isHidden());
}

TEST_F(ViewTest, AFileGoneBeforeAZoomEndsInTheLayoutAndTheWindowCloses) {
    const fs::path file = folders.sample("示例.txt", folders.home);
    open(file);
    // A zoom reads the file again instead of drawing from memory, so its absence shows at the next
    // change.
    fs::remove(file);
    // The zoom fails first and falls back to the layout. The layout has to read the same file,
    // fails as well, and closes the window.
    desk->expectMessage(kZoomMessage).expectMessage(kDataErrorMessage);
    w->Combo1.setText("2.0");
    EXPECT_EQ(desk->relaunches(), 0);
    EXPECT_FALSE(w->loaded());
    EXPECT_FALSE(w->visible());
}

// Commas separate the values in structure files, but the hand-over line must be taken as one
// piece.
TEST_F(ViewTest, APathWithACommaIsHandedOverWhole) {
    fs::create_directories(folders.root() / "bridge, 2");
    const fs::path file = folders.sample("示例.txt", folders.root() / "bridge, 2");
    open(file);
    EXPECT_EQ(w->dataFilePath(), file.string());
    EXPECT_EQ(w->Text1.text(), "示例");
}

TEST_F(ViewTest, ThousandNodesAndThreeThousandHundredElementsAreRead) {
    Model m;
    // The nodes form a grid of 50 columns and 20 rows: i = 0 is (0, 0) and i = 999 is (49, 19).
    for (int i = 0; i < 1000; ++i) m.nodes.push_back({static_cast<double>(i % 50), static_cast<double>(i / 50)});
    // The remainder keeps both ends within 1 to 999, so no J node reaches 1000. Element 998 runs
    // from 999 back to 1, and element 999 from 1 to 2.
    for (int e = 1; e <= 3100; ++e) m.elements.push_back({e, (e % 999) + 1, ((e + 1) % 999) + 1, 1, 1, 1});
    m.write(folders.home / "big.txt");
    open(folders.home / "big.txt");
    EXPECT_EQ(w->Text2.text(), "1000");
    EXPECT_EQ(w->Combo3.listCount(), 3100);
    EXPECT_EQ(elementLines().size(), 3100u);
}

// A bad file: the message, and the window closes alone; the program goes on.
class DataErrorTest : public ViewTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DataErrorTest, ABadFileClosesTheWindowAlone) {
    const std::string kind = GetParam();
    const fs::path file = folders.home / "bad.txt";
    // Each kind spoils one thing in an otherwise good beam, so the message can have no other
    // cause.
    Model m = beam();
    if (kind == "flags missing") m.withFlags = false;
    if (kind == "1001 nodes")
        for (int i = 0; i < 999; ++i) m.nodes.push_back({1, 1});
    // Just the stated count is raised; the element records stay as they are.
    if (kind == "3101 elements") m.elementCountText = "3101";
    if (kind == "short node table") m.nodeCountText = "5";
    if (kind == "support at node 1001") m.supports.push_back({4, 1001, 2, 0});
    if (kind == "node beyond the table") m.elements.push_back({2, 1001, 2, 1, 1, 1});
    if (kind == "count of 40000") m.nodeCountText = "40000";
    std::string text = m.text();
    // Turns 10, into 1x, and keeps the comma, so the number of fields is unchanged and just one
    // value is unreadable.
    if (kind == "letter in a record") text.replace(text.find("10,"), 2, "1x");
    std::string message = kDataErrorMessage;
    // These kinds need bytes that the CP936 writer would not produce from the model, so they write
    // their files further down. For "missing" no file is written at all.
    const bool ownBytes = kind == "neither encoding" || kind == "no code page 936 form" || kind == "1 GB";
    if (kind != "missing" && !ownBytes) molva::text::writeFileCp936(file, text);
    // A file that cannot be read as text says where, or why, as the run window does.
    if (kind == "neither encoding") {
        std::ofstream(file, std::ios::binary) << "name\r\n" << molva::text::utf8ToCp936("桥") << "\r\n2,\x81\r\n";
        message += "\n第3行第3列的文字无法识别：文件应为UTF-8或GBK（代码页936）编码";
    }
    if (kind == "no code page 936 form") {
        // Valid UTF-8, so it can be read, but ² has no place in the code page. It is the 11th
        // character of its line: four Chinese ones and 10kN/m come before it.
        std::ofstream(file, std::ios::binary) << "项目名称\r\n桥面铺装10kN/m²\r\n";
        message += "\n第2行第11列的字符“²”（U+00B2）不在GBK（代码页936）字符集中，程序无法写出：请改用其他字符";
    }
    if (kind == "1 GB") {
        std::ofstream(file, std::ios::binary).close();
        // Sets the length without writing contents; the size alone is enough for the refusal.
        fs::resize_file(file, 1'000'000'000);
        message += "\n无法读取文件 " + file.string() + "：文件大于800 MB，不是有效的结构数据文件。";
    }

    handOver(file);
    w = std::make_unique<draworiginal>();
    w->load();
    w->setWindowState(ui::WindowState::Normal);
    w->setClientSize(12000, 9000);
    // Queued just before show(), after loading and sizing, since that is where the reading is due.
    desk->expectMessage(message);
    w->show();
    EXPECT_EQ(desk->relaunches(), 0);
    // The program is neither restarted nor ended; the window alone is gone.
    EXPECT_FALSE(desk->ended());
    EXPECT_FALSE(w->loaded());
    ASSERT_EQ(desk->messages().size(), 1u);
    EXPECT_EQ(desk->messages()[0].request.icon, ui::Icon::Question);
    EXPECT_EQ(desk->messages()[0].request.title, "提示");
    EXPECT_FALSE(w->visible());
}

INSTANTIATE_TEST_SUITE_P(Files, DataErrorTest,
                         ::testing::Values("missing", "flags missing", "1001 nodes", "3101 elements", "short node table",
                                           "support at node 1001", "node beyond the table", "count of 40000",
                                           "letter in a record", "neither encoding", "no code page 936 form",
                                           "1 GB"));

TEST_F(ViewTest, ExitClosesOnlyTheWindow) {
    open(truss());
    w->Command1.press();
    EXPECT_FALSE(w->loaded());
    EXPECT_FALSE(w->visible());
}

// ---------------------------------------------------------------- bitmap saving

class SaveTest : public ViewTest {
protected:
    // Every saving test starts with the truss drawn at factor 1.
    void SetUp() override { open(truss()); }
};

TEST_F(SaveTest, SavesTheWholeZoomedPictureAndReturnsToTheProgramFolder) {
    // The picture is now larger than the viewport, so saving just the visible part would give a
    // smaller bitmap.
    w->Combo1.setText("3");
    const fs::path target = folders.root() / "pictures";
    fs::create_directories(target);
    desk->expectSaveFile((target / "truss.bmp").string());
    w->Command2.press();
    ASSERT_EQ(desk->dialogs().size(), 1u);
    EXPECT_EQ(desk->dialogs()[0].kind, ui::ScriptedDesktop::DialogKind::Save);
    EXPECT_EQ(desk->dialogs()[0].request.filter, "BMP Files(*.BMP)|*.bmp");
    EXPECT_EQ(desk->dialogs()[0].request.filterIndex, 1);
    EXPECT_EQ(desk->dialogs()[0].request.fileName, "");
    const std::string bmp = bytesOf(target / "truss.bmp");
    // A bitmap has 54 bytes of headers before its pixels, so a longer file holds some image and
    // the fields read below exist.
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(le32(bmp, 18), w->Picture1.width());
    // A bitmap's height is stored as a negative number when its rows run from top to bottom, hence
    // the absolute value.
    EXPECT_EQ(std::abs(le32(bmp, 22)), w->Picture1.height());
    EXPECT_NEAR(le32(bmp, 18), 3 * w->Picture2.width(), 1);
    EXPECT_EQ(ui::currentFolder(), folders.bin);
    EXPECT_TRUE(desk->messages().empty());
}

TEST_F(SaveTest, AnExistingFileIsReplacedOnlyAfterYes) {
    const fs::path target = folders.root() / "old.bmp";
    molva::text::writeFileCp936(target, "old");
    desk->expectSaveFile(target.string()).expectMessage("文件已经存在，是否覆盖？", ui::Answer::No);
    // Answered with No, the press must leave the old bytes untouched and still end in the program
    // folder.
    w->Command2.press();
    EXPECT_EQ(bytesOf(target), "old");
    EXPECT_EQ(desk->messages()[0].request.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(desk->messages()[0].request.icon, ui::Icon::None);
    EXPECT_EQ(ui::currentFolder(), folders.bin);

    desk->expectSaveFile(target.string()).expectMessage("文件已经存在，是否覆盖？", ui::Answer::Yes);
    w->Command2.press();
    EXPECT_EQ(bytesOf(target).substr(0, 2), "BM");
    // One question for each press and no further message after the overwrite.
    EXPECT_EQ(desk->messages().size(), 2u);
}

TEST_F(SaveTest, CancelSavesNothingAndANameWithoutExtensionIsKept) {
    // Starts away from the program folder, so the check below shows that a cancelled dialog
    // returns there too.
    fs::current_path(folders.home);
    // No path stands for a cancelled dialog.
    desk->expectSaveFile(std::nullopt);
    w->Command2.press();
    EXPECT_TRUE(desk->messages().empty());
    EXPECT_EQ(ui::currentFolder(), folders.bin);

    desk->expectSaveFile((folders.root() / "plain").string());
    w->Command2.press();
    EXPECT_EQ(bytesOf(folders.root() / "plain").substr(0, 2), "BM");
    EXPECT_FALSE(fs::exists(folders.root() / "plain.bmp"));
}

TEST_F(SaveTest, AFailedSaveIsSaid) {
    // The dialog hands back a path whose folder does not exist. The save reports that and does not
    // create the folder.
    desk->expectSaveFile((folders.root() / "no such folder" / "x.bmp").string())
        .expectMessage(ui::saveFailedText(folders.root() / "no such folder" / "x.bmp", "文件夹不存在。"));
    w->Command2.press();
    EXPECT_FALSE(fs::exists(folders.root() / "no such folder"));
    EXPECT_EQ(ui::currentFolder(), folders.bin);
}

}  // namespace
