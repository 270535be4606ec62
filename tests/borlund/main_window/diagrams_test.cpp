// The result diagrams of the main window: stepping through the pile types of a plot data file,
// the curves and the imprint in the picture's display list, zoom, panning and depth read-out.
#include <cmath>

#include <QFontMetrics>
#include <QRect>

#include "borlund/main_window/borlund_window.h"
#include "borlund/main_window/plot_data_reader.h"
#include "platform/text/numbers.h"
#include "platform/text/result_folder_lock.h"
#include "tests/support/gtest_support.h"
#include "tests/support/picture_texts.h"
#include "tests/borlund/main_window/borlund_test_support.h"

namespace {

using namespace borlund_ui_test;
using molva::borlund::borlund;
namespace ui = molva::ui;

constexpr std::uint32_t kBlue = draw::rgb(0, 0, 255);

class DiagramTest : public ::testing::Test {
protected:
    DiagramTest() {
        fs::copy_file(fs::path(MOLVA_TEST_DATA_DIR) / "three_types_Presultd.txt", folder.bin() / "Presultd.txt");
        w.show();
    }

    // The curve segments (blue, 2 pixels) drawn before the imprint of the frame (its last 25
    // figures, among them the blue axes).
    static std::vector<draw::LineRec> curveSegments(const borlund& w) {
        std::vector<draw::LineRec> out;
        const auto& list = w.Picture1.displayList();
        for (std::size_t k = 0; k + 25 < list.size(); ++k)
            if (const auto* l = std::get_if<draw::LineRec>(&list[k]); l && l->pen.colour == kBlue && l->pen.width == 2)
                out.push_back(*l);
        return out;
    }

    WorkFolder folder;
    ui::testing::ScopedDesktop desk;
    borlund w;
};

TEST(PlotDataReaderTest, ReadsNumbersAndTextItemsAcrossLines) {
    molva::borlund::PlotDataReader in("three.txt\r\n 3 \r\n.497765        .005206\r\n无覆盖层嵌入桩！\r\n1, -2\r\n");
    EXPECT_EQ(in.text(), "three.txt");
    EXPECT_EQ(in.text(), "3");
    EXPECT_EQ(in.number(), ".497765");
    EXPECT_EQ(in.number(), ".005206");
    EXPECT_EQ(in.text(), "无覆盖层嵌入桩！");
    EXPECT_EQ(in.number(), "1");
    EXPECT_EQ(in.number(), "-2");
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(in.number(), std::nullopt);
    EXPECT_EQ(in.text(), std::nullopt);
}

TEST_F(DiagramTest, MissingPlotDataFileOnlySaysSo) {
    fs::remove(folder.bin() / "Presultd.txt");
    desk->expectMessage("未找到计算结果文件presultd.txt，请先进行计算！");
    w.Command1.press();
    EXPECT_EQ(w.pressCount(), 0);
    EXPECT_EQ(w.Command1.caption(), "绘制图形");
    EXPECT_EQ(desk->messages()[0].request.title, "提示");
}

// A plot data file larger than any the calculation writes is refused unread, saying why, and the
// window starts afresh as for a damaged file.
TEST_F(DiagramTest, APlotDataFileFarTooLargeIsRefusedUnread) {
    const fs::path file = folder.bin() / "Presultd.txt";
    fs::resize_file(file, 1'000'000'000);
    desk->expectMessage("无法读取文件 " + file.string() + "：文件大于1 MB，不是有效的桩基绘图数据文件。");
    w.Command1.press();
    EXPECT_EQ(w.Text5.text(), "");
    EXPECT_EQ(w.Text7.text(), "");
    EXPECT_EQ(w.pressCount(), 0);
    EXPECT_EQ(w.Command1.caption(), "绘制图形");
}

TEST_F(DiagramTest, FirstPileTypeFillsTheBoxesAndCaptions) {
    w.Command1.press();
    EXPECT_EQ(w.pressCount(), 1);
    EXPECT_EQ(w.Command1.caption(), "继续绘图");
    EXPECT_EQ(w.Text5.text(), "three.txt");
    EXPECT_EQ(w.Text7.text(), "3");
    EXPECT_EQ(w.Text4.text(), ".497765");
    EXPECT_EQ(w.Text1.text(), ".005206");
    EXPECT_EQ(w.Text2.text(), ".000737");
    EXPECT_EQ(w.Text3.text(), ".000088");
    EXPECT_EQ(w.Text8.text(), "1545.500");
    EXPECT_EQ(w.Text9.text(), "-68.200");
    EXPECT_EQ(w.Text10.text(), "30.800");
    EXPECT_EQ(w.Text11.text(), "9.95500");
    const std::vector<std::string> maxima = {w.Text12.text(), w.Text13.text(), w.Text14.text(), w.Text15.text(),
                                             w.Text16.text()};
    EXPECT_EQ(maxima, (std::vector<std::string>{".000470", ".000150", "42.901", "30.800", "7.924"}));
    EXPECT_EQ(w.Label9.caption(), "桩顶轴向力N(1)(kN)");
    EXPECT_EQ(w.Label10.caption(), "桩顶弯矩M(1)(kN.m)");
    EXPECT_EQ(w.Label11.caption(), "桩顶剪力Q(1)(kN)");
    EXPECT_EQ(w.Label12.caption(), "al(1)");
    EXPECT_EQ(w.Label29.caption(), "Ostrel Norvik企业版    第1类桩");
    EXPECT_TRUE(w.Label29.isHidden());
    EXPECT_DOUBLE_EQ(*w.profile().profileDepth[3], 1.205);
    EXPECT_DOUBLE_EQ(*w.profile().profileSoilPressure[20], -2.993);
    EXPECT_TRUE(desk->messages().empty());
}

TEST_F(DiagramTest, CurvesRunAlongTheAxesAtTheScaleOfTheMaxima) {
    w.Command1.press();
    const auto segments = curveSegments(w);
    EXPECT_EQ(segments.size(), 100u);  // 20 segments in each of the five panels

    // The moment panel: axis Line7, half-width to Line3 less 200, scale from "42.901".
    const double axis = w.Line7.x1();
    const double halfWidth = w.Line3.x1() - axis - 200;
    const double s = halfWidth / 42.901;
    const auto level = [&](int j) { return w.Line7.y1() + j * (w.Line7.y2() - w.Line7.y1()) / 20.0; };
    const double m3 = 26.439, m4 = 33.944;
    const auto it = std::find_if(segments.begin(), segments.end(), [&](const draw::LineRec& l) {
        return std::abs(l.y1 - level(3)) < 0.01 && std::abs(l.x1 - (axis + s * m3)) < 0.01;
    });
    ASSERT_NE(it, segments.end());
    EXPECT_NEAR(it->x2, axis + s * m4, 0.01);
    EXPECT_NEAR(it->y2, level(4), 0.01);
    // The largest moment (row 7, 42.902, above the truncated maximum) reaches the half-width.
    const auto peak = std::find_if(segments.begin(), segments.end(),
                                   [&](const draw::LineRec& l) { return std::abs(l.y1 - level(7)) < 0.01 && l.x1 > axis; });
    ASSERT_NE(peak, segments.end());
    EXPECT_NEAR(peak->x1 - axis, halfWidth * 42.902 / 42.901, 0.01);

    // Hatch lines end on the axis at their row's level; row 20's is drawn in every row step.
    int hatchToMomentAxis = 0, lastRowHatches = 0;
    for (const auto& l : linesOf(w.Picture1)) {
        if (l.pen.colour != 0 || l.pen.width != 1 || l.x2 != axis) continue;
        ++hatchToMomentAxis;
        EXPECT_EQ(l.y1, l.y2);
        if (std::abs(l.y1 - level(20)) < 0.01) ++lastRowHatches;
    }
    EXPECT_EQ(hatchToMomentAxis, 40);
    EXPECT_EQ(lastRowHatches, 20);
}

TEST_F(DiagramTest, RowValuesStandBesideTheAxesAndDepthsAtTheLeftEdge) {
    w.Command1.press();
    const auto texts = textsOf(w.Picture1);
    const auto printedAt = [&](double x, double y, const std::string& text) {
        return std::any_of(texts.begin(), texts.end(), [&](const draw::TextRec& t) {
            return t.x == x && std::abs(t.y - y) < 0.01 && t.text == text && t.colour == kBlue;
        });
    };
    const auto level = [&](int j) { return w.Line5.y1() + j * (w.Line5.y2() - w.Line5.y1()) / 20.0; };
    EXPECT_TRUE(printedAt(w.Line7.x1(), level(3), " 26.439"));   // moment of row 3
    EXPECT_TRUE(printedAt(w.Line5.x1(), level(0), " .00048"));   // displacement of row 0
    EXPECT_TRUE(printedAt(w.Line9.x1(), level(20), "-2.993"));   // soil pressure of row 20
    EXPECT_TRUE(printedAt(20, level(3), " 1.205"));              // depth of row 3
    EXPECT_TRUE(printedAt(20, level(20), " 8.036"));
}

// No curve, hatch line or axis runs through a row value, depth or caption, and every one reads
// at 4.5 : 1 on its halo, at zoom 1.0 as the window opens.
TEST_F(DiagramTest, NoLineRunsThroughAValue) {
    w.Command1.press();
    for (const molva::testing::TextFault& f : molva::testing::pictureTextFaults(w.Picture1))
        ADD_FAILURE() << "\"" << f.text->text << "\" " << f.what;
}

// In a window so low that the rows stand closer than a line of text, the row values and depths
// move apart as little as they must: every one is printed, nearer its own row than any other,
// a value right of its axis, inside the picture; one that covers another stands where the
// diagram puts it (it found no free place).
TEST_F(DiagramTest, RowValuesOfALowPictureMoveApartNearTheirRows) {
    w.setHeight(4800);
    w.Command1.press();
    const double rowSpacing = (w.Line5.y2() - w.Line5.y1()) / 20.0;
    ASSERT_LT(rowSpacing, w.Picture1.TextHeight("0"));
    const auto level = [&](int j) { return w.Line5.y1() + j * rowSpacing; };
    const auto& pr = w.profile();
    const molva::borlund::ProfileColumn* columns[] = {&pr.profileDisplacement, &pr.profileRotation, &pr.profileMoment,
                                                      &pr.profileShear, &pr.profileSoilPressure};
    const ui::PictureLine* axes[] = {&w.Line5, &w.Line6, &w.Line7, &w.Line8, &w.Line9};

    struct Seen {
        draw::TextRec t;
        QRect area;
        bool atItsPoint;
    };
    std::vector<Seen> seen;
    const auto& list = w.Picture1.displayList();
    for (std::size_t k = 0; k + 16 < list.size(); ++k) {  // before the imprinted captions
        const auto* t = std::get_if<draw::TextRec>(&list[k]);
        if (!t) continue;
        // Its row: one whose value prints as this text; it stands within half a row of it.
        // Its panel: the axis nearest on its left (a text keeps nearer its axis than the next).
        const bool depth = t->x < axes[0]->x1();
        const int panel = depth ? -1 : static_cast<int>(std::upper_bound(axes, axes + 5, t->x, [](double x, const ui::PictureLine* a) {
                                                            return x < a->x1();
                                                        }) - axes) - 1;
        const molva::borlund::ProfileColumn& column = depth ? pr.profileDepth : *columns[panel];
        const double left = depth ? 20 : axes[panel]->x1();
        bool nearItsRow = false, atItsPoint = false;
        for (int r = 0; r <= 20; ++r) {
            const auto& v = column[static_cast<std::size_t>(r)];
            if (!v || molva::text::numberText(*v) != t->text) continue;
            nearItsRow = nearItsRow || std::abs(t->y - level(r)) < rowSpacing / 2;
            atItsPoint = atItsPoint || (std::abs(t->x - left) < 0.01 && std::abs(t->y - level(r)) < 0.01);
        }
        EXPECT_TRUE(nearItsRow) << t->text << " at " << t->x << "," << t->y;
        EXPECT_GE(t->x, left - 0.01) << t->text;
        const QString text = QString::fromStdString(t->text);
        const QString shown = text.trimmed();
        const QFontMetrics fm(t->qfont);
        const QRect area(static_cast<int>(t->at.x) + fm.horizontalAdvance(text.left(text.indexOf(shown))),
                         static_cast<int>(t->at.y), fm.horizontalAdvance(shown), fm.height());
        const bool repeat = std::any_of(seen.begin(), seen.end(), [&](const Seen& s) { return s.t.text == t->text && s.area == area; });
        if (!repeat) seen.push_back({*t, area, atItsPoint});
    }
    EXPECT_EQ(seen.size(), 5u * 21 + 21);  // every row of the five panels and every depth
    const QRect inside(0, 0, w.Picture1.clientWidthPx(), w.Picture1.clientHeightPx());
    int moved = 0;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (!seen[i].atItsPoint) ++moved;
        for (std::size_t j = 0; j < i; ++j) {
            if (seen[i].area.intersects(seen[j].area)) {
                EXPECT_TRUE(seen[i].atItsPoint) << seen[i].t.text << " moved onto " << seen[j].t.text;
            }
        }
        if (!seen[i].atItsPoint) {
            EXPECT_TRUE(inside.contains(seen[i].area)) << seen[i].t.text;
        }
    }
    EXPECT_GT(moved, 20);
}

TEST_F(DiagramTest, ImprintDrawsTheFrameAndCaptionsLastExceptReadOutAndWelcome) {
    w.Command1.press();
    const auto& list = w.Picture1.displayList();
    ASSERT_GE(list.size(), 25u);
    // The last 25 figures: Line1..Line9, then the 16 captions.
    const auto lines = w.lines();
    for (int k = 0; k < 9; ++k) {
        const auto& l = std::get<draw::LineRec>(list[list.size() - 25 + k]);
        EXPECT_EQ(l.x1, lines[k]->x1());
        EXPECT_EQ(l.y1, lines[k]->y1());
        EXPECT_EQ(l.x2, lines[k]->x2());
        EXPECT_EQ(l.y2, lines[k]->y2());
        EXPECT_EQ(l.pen.colour, lines[k]->borderColor());
        EXPECT_EQ(l.pen.width, k < 4 ? 1 : 2);
    }
    const auto labels = w.imprintedLabels();
    std::vector<std::string> captions;
    for (int k = 0; k < 16; ++k) {
        const auto& t = std::get<draw::TextRec>(list[list.size() - 16 + k]);
        EXPECT_EQ(t.x, labels[k]->bounds().left);
        EXPECT_EQ(t.y, labels[k]->bounds().top);
        EXPECT_EQ(t.colour, labels[k]->foreColor());
        captions.push_back(t.text);
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"-", "+", "-", "+", "-", "+", "-", "+", "-", "+",
                                                  "Ostrel Norvik企业版    第1类桩", "位移", "转角", "弯矩",
                                                  "剪力", "土压力"}));
    EXPECT_EQ(std::get<draw::TextRec>(list[list.size() - 6]).x, 120);
    EXPECT_EQ(std::get<draw::TextRec>(list[list.size() - 6]).y, 60);
    for (const auto& t : textsOf(w.Picture1)) EXPECT_EQ(t.text.find("欢迎"), std::string::npos);
}

TEST_F(DiagramTest, StepsThroughNoCoverAndRigidPileTypesThenEndsAndStartsAgain) {
    w.Command1.press();

    desk->expectMessage("无覆盖层嵌入桩,无图形显示！");
    w.Command1.press();
    EXPECT_EQ(w.pressCount(), 2);
    EXPECT_EQ(w.Label9.caption(), "桩顶轴向力N(2)(kN)");
    EXPECT_EQ(w.Text11.text(), ".00000");
    EXPECT_EQ(w.Text14.text(), "47.599");
    EXPECT_EQ(w.Text15.text(), "11.899");
    // The picture holds the title alone; the profile is empty.
    const auto& list = w.Picture1.displayList();
    ASSERT_EQ(list.size(), 1u);
    const auto& title = std::get<draw::TextRec>(list[0]);
    EXPECT_EQ(title.text, "Ostrel Norvik企业版    第2类桩");
    EXPECT_EQ(title.x, 120);
    EXPECT_EQ(title.y, 60);
    EXPECT_EQ(title.colour, ui::draw::sys::MenuText);
    for (const auto& v : w.profile().profileDepth) EXPECT_EQ(v, 0.0);

    // Pile type 3 starts right after the note line; al 1.991 is a rigid pile; its last
    // computed row is 10, so each curve has 10 segments and the zero rows still print.
    desk->expectMessage("刚性桩！");
    w.Command1.press();
    EXPECT_EQ(w.Label12.caption(), "al(3)");
    EXPECT_EQ(w.Text8.text(), "1992.900");
    EXPECT_EQ(w.Text16.text(), "9.510");
    EXPECT_EQ(curveSegments(w).size(), 50u);
    EXPECT_DOUBLE_EQ(*w.profile().profileDepth[10], 4.018);
    EXPECT_EQ(*w.profile().profileDepth[11], 0.0);

    desk->expectMessage("图形显示结束！");
    w.Command1.press();
    EXPECT_EQ(w.pressCount(), 0);
    EXPECT_FALSE(w.plotFileOpen());
    EXPECT_EQ(w.Command1.caption(), "绘制图形");
    EXPECT_EQ(w.Text5.text(), "");
    EXPECT_EQ(w.Label29.caption(), "Ostrel Norvik企业版");
    EXPECT_FALSE(w.Label29.isHidden());
    EXPECT_TRUE(w.Picture1.displayList().empty());

    w.Command1.press();
    EXPECT_EQ(w.pressCount(), 1);
    EXPECT_EQ(w.Text5.text(), "three.txt");
    EXPECT_EQ(w.Label9.caption(), "桩顶轴向力N(1)(kN)");
}

TEST_F(DiagramTest, AResizeStartsAgainWithTheFirstPileType) {
    w.Command1.press();
    desk->expectMessage("无覆盖层嵌入桩,无图形显示！");
    w.Command1.press();
    w.setWidth(w.width() + 1500);
    EXPECT_EQ(w.pressCount(), 0);
    EXPECT_FALSE(w.plotFileOpen());
    w.Command1.press();
    EXPECT_EQ(w.Label12.caption(), "al(1)");
}

TEST_F(DiagramTest, ACountThatIsNoNumberEndsTheStepping) {
    w.Command1.press();
    w.Text7.setText("abc");
    desk->expectMessage("图形显示结束！");
    w.Command1.press();
    EXPECT_EQ(w.pressCount(), 0);
}

TEST_F(DiagramTest, FewerBlocksThanTheCountReadAsNoCoverPileTypes) {
    writeCp936Lines(folder.bin() / "Presultd.txt", {"short.txt", " 2 ", ".5        .001        .002        .003"});
    // No block at all: the pile type number reads 0 and the empty al counts as 0.
    desk->expectMessage("无覆盖层嵌入桩,无图形显示！");
    w.Command1.press();
    EXPECT_EQ(w.Label9.caption(), "桩顶轴向力N(0)(kN)");
    EXPECT_EQ(w.Text8.text(), "");
    EXPECT_EQ(w.Text4.text(), ".5");
    desk->expectMessage("无覆盖层嵌入桩,无图形显示！");
    w.Command1.press();
    desk->expectMessage("图形显示结束！");
    w.Command1.press();
    EXPECT_EQ(w.pressCount(), 0);
}

// A value of the file that is no finite number (as a damaged or foreign file holds it) is never
// drawn as a missing point: the press says the file is damaged and the window starts afresh.
TEST_F(DiagramTest, AValueThatIsNoNumberIsADamagedFileAndNothingIsDrawn) {
    const std::string good = bytesOf(folder.bin() / "Presultd.txt");
    struct Case {
        const char* name;
        const char* value;  // replaced
        const char* by;
        int goodPresses;  // presses that show pile types before the damaged one
    };
    const Case cases[] = {
        {"a profile value", ".000419", "nan", 0},
        {"the al value", "9.95500", "inf", 0},
        {"a header value", ".005206", "NaN", 0},
        {"a maximum of the second pile type", "47.599", "-inf", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string damaged = good;
        ASSERT_NE(damaged.find(c.value), std::string::npos);
        damaged.replace(damaged.find(c.value), std::string(c.value).size(), c.by);
        writeBytes(folder.bin() / "Presultd.txt", damaged);
        for (int i = 0; i < c.goodPresses; ++i) w.Command1.press();
        if (c.goodPresses == 1) desk->expectMessage("无覆盖层嵌入桩,无图形显示！");
        desk->expectMessage(std::string("计算结果文件presultd.txt已损坏（“") + c.by + "”不是数字），请重新进行计算！");
        w.Command1.press();
        EXPECT_EQ(desk->messages().back().request.title, "提示");
        EXPECT_EQ(w.pressCount(), 0);
        EXPECT_FALSE(w.plotFileOpen());
        EXPECT_EQ(w.Command1.caption(), "绘制图形");
        EXPECT_TRUE(w.Picture1.displayList().empty());
        EXPECT_EQ(w.Text8.text(), "");
    }
}

// While a calculation writes the plot data file, a press reads none of it.
TEST_F(DiagramTest, WhileACalculationWritesTheFileNothingIsRead) {
    {
        molva::text::ResultFolderLock calculation(folder.bin(), "Presult");
        desk->expectMessage("运算正在进行，结果文件尚未写完，请在运算结束后再打开。");
        w.Command1.press();
        EXPECT_EQ(w.pressCount(), 0);
        EXPECT_EQ(w.Text5.text(), "");
    }
    w.Command1.press();
    EXPECT_EQ(w.Text5.text(), "three.txt");
}

TEST_F(DiagramTest, ZoomEnlargesCentresAndRedrawsFromTheProfileTable) {
    w.Command1.press();
    const auto before = curveSegments(w);
    fs::remove(folder.bin() / "Presultd.txt");  // the zoom never reads the file

    w.Combo1.setListIndex(10);  // 2.0
    const double w2 = w.Picture2Host.width(), h2 = w.Picture2Host.height();
    const auto b = w.Picture1.bounds();
    EXPECT_EQ(b.width, quantised(w2 * 2));
    EXPECT_EQ(b.height, quantised(h2 * 2));
    // Centred, to the pixel.
    EXPECT_NEAR(b.left, (w2 - b.width) / 2, 8);
    EXPECT_NEAR(b.top, (h2 - b.height) / 2, 8);
    EXPECT_EQ(w.HScroll1.largeChange(), static_cast<int>(molva::text::roundHalfEven(w2 / (b.width - w2 + 1) * 100)));
    EXPECT_EQ(w.HScroll1.largeChange(), 100);
    EXPECT_EQ(w.VScroll1.largeChange(), 100);
    EXPECT_EQ(w.HScroll1.value(), 50);
    EXPECT_EQ(w.Line4.x1(), std::trunc(b.width / 5) * 4);
    EXPECT_EQ(w.Line9.x1(), std::trunc(b.width / 10) * 9);
    EXPECT_EQ(w.Line9.y2(), b.height - 260);
    EXPECT_EQ(w.Label34.bounds().left, quantised(w.Line9.x1() - 270));

    // Redrawn along the new axes: same number of segments, rows spaced (H - 780) / 20.
    const auto after = curveSegments(w);
    ASSERT_EQ(after.size(), before.size());
    const auto& first = after.front();
    EXPECT_NEAR(first.y2 - first.y1, (b.height - 780) / 20.0, 0.01);
    EXPECT_EQ(w.pressCount(), 1);
    EXPECT_TRUE(desk->messages().empty());

    // Factor 1.0: the plain layout again, large changes that do not fit keep 32767.
    w.Combo1.setListIndex(0);
    EXPECT_EQ(w.Picture1.bounds().width, w2);
    EXPECT_EQ(w.Picture1.bounds().left, 0);
    EXPECT_EQ(w.HScroll1.largeChange(), 32767);
}

TEST_F(DiagramTest, ZoomWithNothingOnShowOnlyLaysOut) {
    w.Combo1.setListIndex(20);  // 3.0
    EXPECT_EQ(w.Picture1.bounds().width, quantised(w.Picture2Host.width() * 3.0));
    EXPECT_EQ(w.HScroll1.largeChange(), 50);
    EXPECT_TRUE(w.Picture1.displayList().empty());

    w.Combo1.setListIndex(0);
    w.Command1.press();
    desk->expectMessage("无覆盖层嵌入桩,无图形显示！");
    w.Command1.press();
    w.Combo1.setListIndex(10);
    // The no-cover title stays alone, where the last drawing printed it.
    ASSERT_EQ(w.Picture1.displayList().size(), 1u);
    EXPECT_EQ(std::get<draw::TextRec>(w.Picture1.displayList()[0]).x, 120);
}

TEST_F(DiagramTest, PanBarsMoveTheEnlargedPictureWithinItsFrame) {
    w.Combo1.setListIndex(10);  // 2.0
    const double spareWidth = w.Picture2Host.width() - w.Picture1.bounds().width;
    const double spareHeight = w.Picture2Host.height() - w.Picture1.bounds().height;
    for (int value : {0, 50, 100}) {
        w.HScroll1.setValue(value);
        EXPECT_NEAR(w.Picture1.bounds().left, spareWidth * value / 100, 8) << value;
        w.VScroll1.setValue(value);
        EXPECT_NEAR(w.Picture1.bounds().top, spareHeight * value / 100, 8) << value;
    }
    w.Combo1.setListIndex(0);
    w.HScroll1.setValue(0);
    w.VScroll1.setValue(100);
    EXPECT_EQ(w.Picture1.bounds().left, 0);
    EXPECT_EQ(w.Picture1.bounds().top, 0);
}

TEST_F(DiagramTest, DepthReadOutNamesTheRowNearAnAxisPoint) {
    w.Command1.press();
    const double axis = w.Line7.x1();
    const double level3 = static_cast<float>(w.Line7.y1() + 3 * (w.Line7.y2() - w.Line7.y1()) / 20.0);
    w.Picture1.onMouseMove(0, 0, axis + 49, level3);
    EXPECT_FALSE(w.Label28.isHidden());
    EXPECT_EQ(w.Label28.caption(), " 1.205m");
    const auto b = w.Label28.bounds();
    EXPECT_NEAR(b.left + b.width, axis - 20, 15);
    EXPECT_NEAR(b.top, level3, 15);
    w.Picture1.onMouseMove(0, 0, axis + 50, level3);
    EXPECT_TRUE(w.Label28.isHidden());
    // Half-way between two rows, on the axis: nothing.
    const double between = w.Line7.y1() + 3.5 * (w.Line7.y2() - w.Line7.y1()) / 20.0;
    w.Picture1.onMouseMove(0, 0, axis, between);
    EXPECT_TRUE(w.Label28.isHidden());
    // The read-out label never reaches the image, also when the zoom redraws while it shows.
    w.Picture1.onMouseMove(0, 0, axis, level3);
    w.Combo1.setListIndex(5);
    for (const auto& t : textsOf(w.Picture1)) EXPECT_NE(t.text, " 1.205m");
}

TEST_F(DiagramTest, ZeroMaximumScalesTheCurveByItsOwnValues) {
    // A displacement column whose values lie below the file's last decimal: its maximum reads 0.
    std::vector<std::string> lines = {"tiny.txt", " 1 ", ".5        .001        .002        .003", "1",
                                      "100.000           10.000              5.000               5.00000",
                                      ".000000        .000000         10.000          5.000           2.000"};
    for (int j = 0; j <= 20; ++j) {
        const double y = j <= 10 ? 0.000004 * (10 - j) : 0;
        lines.push_back(molva::text::formatMask(0.2 * j, "#.0") + "  " + molva::text::formatMask(j <= 10 ? j * 0.4 : 0, "###.000") +
                        "  " + molva::text::formatMask(y, "##.000000") + "  .000000  1.000  1.000  1.000");
    }
    lines.push_back("结束!");
    writeCp936Lines(folder.bin() / "Presultd.txt", lines);
    w.Command1.press();
    const double halfWidth = w.Line1.x1() - w.Line5.x1() - 200;
    double widest = 0;
    for (const auto& l : curveSegments(w))
        if (l.x1 < w.Line1.x1()) widest = std::max(widest, l.x1 - w.Line5.x1());
    EXPECT_NEAR(widest, halfWidth, 0.01);
}

}  // namespace
