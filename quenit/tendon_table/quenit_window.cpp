/*
 * Builds the main window, fills it with defaults, and handles its layout, scrolling, key moves and
 * input checks. The text boxes themselves hold the data: a tendon is a row of boxes, a segment is
 * a label with a length below it, and both are read back as text. The constructor places the first
 * box of each row and attaches the events, then onLoad loads the other boxes and computes the
 * unscrolled left edges that onResize and the scroll handlers need. Editing a tendon cell or a
 * segment length clears the plot and disables the calculation until the profiles have been checked
 * and drawn again.
 */
#include "quenit/tendon_table/quenit_window.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <exception>

#include "platform/text/numbers.h"
#include "platform/ui/classic_look.h"
#include "platform/ui/desktop.h"
#include "platform/ui/tab_order.h"
#include "quenit/profile_plot/profile_check.h"

namespace molva::quenit {

namespace {

// A step of a handler whose failure is passed over (the next step runs).
template <class Fn>
void passOver(const Fn& step) {
    // Only std::exception is caught. A throw abandons the rest of the same lambda, so steps
    // grouped in one call stand or fall together.
    try {
        step();
    } catch (const std::exception&) {
    }
}

// An empty result is how the checks below learn that a text is no number; they test it before they
// use the value.
std::optional<double> numberIn(std::string_view text) { return plot::cellNumber(text); }

// A tendon number cell in its tendon's colour, its number in black or white, whichever reads
// better on that colour (at least 4.5 : 1 on each of the ten), drawn in whole pixels: the face's
// one-pixel strokes, smoothed, take only half their colour and fade into the darker tendon
// colours.
void showTendonColour(ui::TextBox& number, int tendon) {
    // Tendons count from 1 and the colours from 0, so tendon 1 takes colour 0; a tendon of 0 would
    // index outside the table.
    const ui::Rgb colour = plot::kTendonColours[static_cast<std::size_t>(tendon - 1)];
    number.setBackColor(colour);
    number.setForeColor(ui::readableTextOn(colour));
    QFont face = number.widget()->font();
    face.setStyleStrategy(QFont::NoAntialias);
    number.widget()->setFont(face);
}

// The sheets of the two frames reach the right edge of the end filler behind the last column or
// box (cells 975 and boxes 615 wide, 15 of each overlapping the next; the filler 1095 wide).
constexpr double kTableSheetWidth = (kTableColumns - 1) * 960.0 + 975 + 1095;
// Box i starts at 600 * i, so the last one ends at (count - 1) * 600 + 615, where the filler
// begins. The 600 is the step that onLoad gets from a width of 615 less the overlap of 15.
constexpr double kListSheetWidth = (kSegmentBoxCount - 1) * 600.0 + 615 + 1095;

// The corner picture between the two pan bars.
QImage cornerPicture() {
    // Two parallel strokes from lower left to upper right on grey; the constructor lets Image1
    // stretch the picture to its own size.
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter p(&image);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawLine(3, 12, 12, 3);
    p.drawLine(7, 12, 12, 7);
    return image;
}

}  // namespace

// Members are initialised in the order the class declares them, and later ones take earlier ones
// as parents: the rows need the sheet of Picture3, Picture1 is taken out of Picture1Host, Picture2
// lies in Picture1 and the plot labels lie in Picture2. A container must therefore stay declared
// before its contents. help1Window gets a function that makes the help window, not a finished
// window.
quenit::quenit()
    : ui::Form("quenit"),
      Label1(this, "项目名称"),
      Text15(this),
      Command3(this, "打开文件"),
      Command4(this, "保存文件"),
      Command2(this, "新建文件"),
      Command1(this, "另存文件"),
      Command7(this, "打印文件"),
      Command6(this, "帮助"),
      Label3(this, "(单位：m)"),
      Command5(this, "退出"),
      Picture3(this, kTableSheetWidth),
      Text1(Picture3.sheet()),
      Text2(Picture3.sheet()),
      Text3(Picture3.sheet()),
      Text4(Picture3.sheet()),
      Text5(Picture3.sheet()),
      Text6(Picture3.sheet()),
      Text7(Picture3.sheet()),
      Text8(Picture3.sheet()),
      Text9(Picture3.sheet()),
      Text10(Picture3.sheet()),
      Text11(Picture3.sheet()),
      Text13(Picture3.sheet()),
      HScroll1(Picture3, ui::Orientation::Horizontal),
      Label2(this, "分段长度(应与计算模型中单元分段长度及坐标相对应,以便加载)"),
      Command11(this, "重置分段长度"),
      Text14(this),
      Combo1(this, ui::ComboStyle::DropDownList),
      Combo2(this, ui::ComboStyle::DropDownList),
      Label8(this, "当前显示的列"),
      Text20(this),
      Picture4(this, kListSheetWidth),
      Text82(Picture4.sheet()),
      Text83(Picture4.sheet()),
      Text12(Picture4.sheet()),
      HScroll2(Picture4, ui::Orientation::Horizontal),
      Command8(this, "绘制图形"),
      Command9(this, "显示分段"),
      Command10(this, "隐藏分段"),
      Label12(this, "缩放比例"),
      Combo4(this, ui::ComboStyle::DropDownList),
      Label4(this, "X值区间"),
      Text16(this),
      Label6(this, "--"),
      Text17(this),
      Label5(this, "Y值区间"),
      Text18(this),
      Label7(this, "--"),
      Text19(this),
      Command12(this, "运算"),
      Picture1Host(this, new ui::PictureBox),
      Picture1(*static_cast<ui::PictureBox*>(Picture1Host.widget())),
      Picture2(*new ui::PictureBox(&Picture1)),
      Label9(*new ui::PictureLabel(&Picture2)),
      Label10(*new ui::PictureLabel(&Picture2)),
      Label11(*new ui::PictureLabel(&Picture2)),
      Line{},
      VScroll2(this, ui::Orientation::Vertical),
      HScroll3(this, ui::Orientation::Horizontal),
      Image1(this),
      help1Window([this] { return std::make_unique<help1>(*this); }) {
    setCaption("预应力损失及伸长量计算(纵横向索)( vozozevaMolva 之组件)");
    setBorderStyle(ui::BorderStyle::Sizable);
    passOver([&] {
        setClientSize(11055, 7500);
    });
    window()->setFont(ui::layoutFont());

    // --- top row -------------------------------------------------------------------------------
    Label1.move(60, 180);
    Label1.setAutoSize(true);
    Text15.move(840, 120, 2175, 300);
    Text15.setText("项目名称");
    Text15.setToolTip("不含逗号");
    Command3.move(3120, 120, 975, 300);
    Command4.move(4200, 120, 975, 300);
    Command2.move(5280, 120, 975, 300);
    Command1.move(6360, 120, 975, 300);
    Command7.move(7440, 120, 975, 300);
    Command6.move(8520, 120, 735, 300);
    Label3.move(9240, 195);
    Label3.setAutoSize(true);
    // Its first pixel column lies on "帮助"; a label lies beneath the buttons.
    Label3.sendToBack();
    Command5.move(10200, 120, 735, 300);

    // --- tendon table ----------------------------------------------------------------------------
    Picture3.move(60, 480, 10935, 3135);
    // Only box 0 of the caption row and of each tendon row is set up here. The boxes of columns 1
    // on come from load in onLoad and start with the looks given to these.
    Text1[0].move(0, 0, 975, 270);
    Text1[0].setAlignment(ui::Align::Center);
    Text1[0].setLocked(true);
    Text1[0].setBackColor(0xC0E0FF);
    for (int t = 1; t <= kTableTendons; ++t) {
        ui::TextBox& number = row(t)[0];
        // The step of 255 is the height of 270 less 15, so neighbouring rows share a border:
        // tendon 1 covers 255 to 525 and tendon 2 starts at 510.
        number.move(0, 255 * t, 975, 270);
        number.setAlignment(ui::Align::Right);
        number.setLocked(true);
        showTendonColour(number, t);
    }
    Text13.move(9600, 0, 1095, 2775);
    Text13.setBorder(false);
    HScroll1.move(0, 2760, 10455, 255);
    HScroll1.setMin(0);
    // The bar's value is the column wanted at the left edge. It may run past the last useful one,
    // because ScrollTendonTable caps it by the number of columns that fit.
    HScroll1.setMax(155);

    // --- segment length list ---------------------------------------------------------------------
    Label2.move(60, 3720);
    Label2.setAutoSize(true);
    Label2.setToolTip("总长度范围内的各分段长度");
    Command11.move(5460, 3640, 1335, 300);
    Text14.move(6840, 3640, 615, 300);
    Text14.setAlignment(ui::Align::Right);
    Text14.setToolTip("重置分段长度");
    Text14.setText("1.000");
    Combo1.move(7520, 3640, 735, 300);
    Combo1.setToolTip("重置起始段");
    Combo2.move(8320, 3640, 735, 300);
    Combo2.setToolTip("重置终止段");
    Label8.move(9300, 3720);
    Label8.setAutoSize(true);
    Text20.move(10390, 3640, 615, 300);
    Text20.setLocked(true);
    Text20.setToolTip("当前显示的列");
    Text20.setText("0");

    Picture4.move(60, 3960, 10935, 855);
    // The list starts the same way, with one label and one length; onLoad loads the others and
    // copies position and size from these two.
    Text82[0].move(0, 0, 615, 270);
    Text82[0].setAlignment(ui::Align::Center);
    Text82[0].setLocked(true);
    Text83[0].move(0, 255, 615, 270);
    Text83[0].setAlignment(ui::Align::Right);
    Text12.move(9600, 0, 1095, 495);
    Text12.setBorder(false);
    Text12.setLocked(true);
    passOver([&] { Text12.setForeColor(ui::kMenuText); });
    HScroll2.move(0, 480, 10815, 255);
    HScroll2.setMin(0);
    // As with the table, ScrollSegmentList caps a value that lies beyond the last useful box.
    HScroll2.setMax(1000);

    // --- plot band ---------------------------------------------------------------------------------
    Command8.move(60, 4920, 975, 300);
    Command8.setBackColor(0x80C0FF);
    Command8.setToolTip("绘制图形后方可运算");
    Command9.move(1140, 4920, 975, 300);
    Command10.move(2220, 4920, 975, 300);
    Label12.move(3360, 4965);
    Label12.setAutoSize(true);
    Combo4.move(4080, 4920, 645, 300);
    Label4.move(4920, 4965);
    Label4.setAutoSize(true);
    Label6.move(6420, 4965, 255, 255);
    Label5.move(7560, 4965);
    Label5.setAutoSize(true);
    Label7.move(9060, 4965, 255, 255);
    // Boxes and tool tips are matched by index, in the order x min, x max, y min, y max that
    // extentTexts also uses.
    const std::pair<ui::TextBox*, int> extents[] = {{&Text16, 5550}, {&Text17, 6600}, {&Text18, 8190}, {&Text19, 9240}};
    const char* const tips[] = {"X最小值", "X最大值", "Y最小值", "Y最大值"};
    for (int k = 0; k < 4; ++k) {
        ui::TextBox& box = *extents[k].first;
        box.move(extents[k].second, 4920, 855, 270);
        box.setBackColor(0xC0E0FF);
        box.setAlignment(ui::Align::Right);
        box.setLocked(true);
        box.setToolTip(tips[k]);
        box.setText("1.000");
    }
    Command12.move(10260, 4920, 735, 300);
    Command12.setBackColor(0x80C0FF);
    Command12.setToolTip("绘制图形后方可运算");

    Picture1Host.move(60, 5280, 10335, 1815);
    Picture1.setBorderStyle(ui::PictureBox::BorderStyle::FixedSingle);
    Picture2.setBounds(0, 0, 7335, 1695);
    Picture2.setBackColor(ui::draw::sys::WindowBackground);
    Picture2.setForeColor(0x000000);
    Label9.setCaption("绘制图形后方可运算");
    Label9.setBackStyle(ui::PictureLabel::BackStyle::Transparent);
    Label9.setBounds(1200, 120, 3615, 255);
    Label10.setCaption("X");
    Label10.setBackStyle(ui::PictureLabel::BackStyle::Transparent);
    Label10.setBounds(1080, 120, 255, 255);
    Label11.setCaption("Y");
    Label11.setBackStyle(ui::PictureLabel::BackStyle::Transparent);
    Label11.setBounds(120, 600, 255, 255);
    const double glyph[6][4] = {{120, 120, 1080, 120}, {120, 600, 120, 120}, {1080, 120, 960, 40},
                                {1080, 120, 960, 200}, {40, 480, 120, 600},  {120, 600, 200, 480}};
    for (std::size_t k = 0; k < Line.size(); ++k) {
        Line[k] = new ui::PictureLine(&Picture2);
        Line[k]->setPoints(glyph[k][0], glyph[k][1], glyph[k][2], glyph[k][3]);
    }
    // Both bars start in the middle of their range, the position that stands for a centred
    // picture.
    for (ui::ScrollBar* bar : {&VScroll2, &HScroll3}) {
        bar->setMin(0);
        bar->setMax(100);
        bar->setLargeChange(32760);
        bar->setValue(50);
    }
    VScroll2.move(10680, 5280, 255, 1935);
    HScroll3.move(120, 7200, 10575, 255);
    Image1.move(10680, 7200, 255, 255);
    Image1.setStretch(true);
    Image1.setPicture(cornerPicture());

    // --- events ------------------------------------------------------------------------------------
    wireRows();
    // The handlers are attached after the boxes and bars got their first values, so those
    // assignments start no check, message or scroll.
    Text15.onChange = [this] { projectNameChange(); };
    Text14.onChange = [this] { resetLengthChange(); };
    Combo1.onClick = [this] { startListClick(); };
    // Change and scroll events share a handler. It reads the bar's present value and places the
    // boxes from that alone, so running twice for one movement does no harm.
    HScroll1.onChange = [this] { ScrollTendonTable(); };
    HScroll1.onScroll = [this] { ScrollTendonTable(); };
    HScroll2.onChange = [this] { ScrollSegmentList(); };
    HScroll2.onScroll = [this] { ScrollSegmentList(); };
    Command2.onClick = [this] { newFile(); };
    Command3.onClick = [this] { openFile(); };
    Command4.onClick = [this] { saveFile(); };
    Command1.onClick = [this] { saveFileAs(); };
    Command7.onClick = [this] { printFile(); };
    Command6.onClick = [this] { help1Window.showModal(); };
    Command5.onClick = [this] { exitCommand(); };
    Command11.onClick = [this] { resetSegmentLengths(); };
    Command12.onClick = [this] { calculationGate(); };
    Command8.onClick = [this] { CheckAndDrawProfiles(); };
    Command9.onClick = [this] { DrawSegmentMarks(); };
    // Hiding the segment marks is a redraw of the profiles: the picture is erased and the marks
    // are not drawn again.
    Command10.onClick = [this] { CheckAndDrawProfiles(); };
    Combo4.onClick = [this] { ZoomPlot(); };
    HScroll3.onChange = [this] { PanPlotHorizontally(); };
    HScroll3.onScroll = [this] { PanPlotHorizontally(); };
    VScroll2.onChange = [this] { PanPlotVertically(); };
    VScroll2.onScroll = [this] { PanPlotVertically(); };
    // The list is disabled while there is no plot, and a focus that cannot be given is passed
    // over.
    Picture2.onClick = [this] { passOver([&] { Combo4.setFocus(); }); };
}

quenit::~quenit() = default;

// The lookup lives in the const version alone. Casting the const away is allowed here because this
// version is called on a window that is not const.
ui::ControlArray<ui::TextBox>& quenit::row(int r) {
    return const_cast<ui::ControlArray<ui::TextBox>&>(std::as_const(*this).row(r));
}

// Row 0 is the caption row and row t belongs to tendon t, so row(3) is Text4. The list must hold
// kTableTendons + 1 arrays in this order, and the range is tested before it is indexed.
const ui::ControlArray<ui::TextBox>& quenit::row(int r) const {
    const ui::ControlArray<ui::TextBox>* rows[] = {&Text1, &Text2, &Text3, &Text4, &Text5, &Text6,
                                                   &Text7, &Text8, &Text9, &Text10, &Text11};
    if (r < 0 || r > kTableTendons) throw ui::PropertyError("控件数组不存在");
    return *rows[r];
}

// A column without a box reads as empty text and raises no error, so the check, the drawing and
// the saving can ask for any column of a valid tendon. The tendon itself must be in range, or row
// throws.
std::string quenit::cellText(int tendon, int column) const {
    const auto& cells = row(tendon);
    return cells.exists(column) ? cells[column].text() : std::string();
}

// The box index counts from 0, so segment 1 is box 0; a box that does not exist reads as empty.
std::string quenit::segmentLengthText(int box) const {
    return Text83.exists(box) ? Text83[box].text() : std::string();
}

void quenit::wireRows() {
    // The wiring is a function of the box and its index, because the constructor runs this before
    // onLoad has loaded columns 1 on. Tendon and column are captured by value and stay right for
    // each box after the loop has ended. The caption row gets no handlers.
    for (int t = 1; t <= kTableTendons; ++t) {
        row(t).setWiring([this, t](ui::TextBox& box, int c) {
            box.onChange = [this, t, c] { tendonCellChange(t, c); };
            box.onLostFocus = [this, t, c] { tendonCellLeave(t, c); };
            box.onDblClick = [this, t, c] { tendonCellDoubleClick(t, c); };
            // The key is passed by reference so that the handler can set it to 0 once it has used
            // it.
            box.onKeyDown = [this, t, c](int& key, int shift) { tendonCellKeyDown(t, c, key, shift); };
        });
    }
    Text83.setWiring([this](ui::TextBox& box, int i) {
        box.onChange = [this, i] { segmentLengthChange(i); };
        box.onLostFocus = [this, i] { segmentLengthLeave(i); };
        box.onKeyDown = [this, i](int& key, int shift) { segmentLengthKeyDown(i, key, shift); };
    });
}

// --- load ------------------------------------------------------------------------------------------

// GCC 12 takes a std::string built or inserted into here, inlined, for an overlapping copy (a
// known false positive of -Wrestrict at -O3): silenced for this function alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
void quenit::onLoad() {
    // The order below matters: boxes are loaded before they are captioned, sized or filled, and
    // the left edges are summed up from column to column. A failing step is passed over so that
    // the rest of the window still gets its content.
    passOver([&] { centerOnScreen(); });

    for (const char* z : {"0.5", "0.6", "0.7", "0.8", "0.9"}) Combo4.addItem(z);
    // Adds 41 scales from 1.0 to 5.0 after the five below 1. The small error that builds up by
    // adding 0.1 disappears in the one-decimal format, so the "1.0" selected below is in the list.
    double v = 1;
    for (int k = 0; k < 41; ++k, v += 0.1) Combo4.addItem(text::formatMask(v, "0.0"));
    // The flag goes down before the selection, so that the zoom handling leaves the plot alone.
    plotValid_ = false;
    Combo4.setText("1.0");

    for (int k = 1; k <= kSegmentBoxCount; ++k) Combo1.addItem(std::to_string(k));
    Combo1.setListIndex(0);
    // Should the selection in Combo1 have run startListClick, Combo2 is already filled. Clearing
    // it keeps the numbers from appearing twice, and the last segment is then chosen, so the reset
    // covers the whole list at first.
    Combo2.clear();
    for (int k = 1; k <= kSegmentBoxCount; ++k) Combo2.addItem(std::to_string(k));
    Combo2.setListIndex(kSegmentBoxCount - 1);

    // Cells of columns 1 on, hidden until the layout shows them; data cells can be edited. A
    // loaded cell takes on its number cell's white or black number and unsmoothed face, which
    // belong to the tendon colour only: white text on a white data cell is not there at all.
    for (int c = 1; c < kTableColumns; ++c) {
        for (int r = 0; r <= kTableTendons; ++r) {
            passOver([&] {
                ui::TextBox& cell = row(r).load(c);
                // This leaves the lambda, not the loop: a caption box stays locked and keeps its
                // caption colour.
                if (r == 0) return;
                cell.setLocked(false);
                cell.setBackColor(r == 1 ? kWhite : ui::kWindowBackground);
                cell.setForeColor(ui::kWindowText);
                QFont face = cell.widget()->font();
                face.setStyleStrategy(QFont::PreferDefault);
                cell.widget()->setFont(face);
            });
        }
    }

    // Captions and tool tips of the caption row.
    const auto caption = [&](int c, const std::string& text, const std::string& tip) {
        passOver([&] {
            Text1[c].setText(text);
            Text1[c].setToolTip(tip);
        });
    };
    caption(0, "钢筋编号", "按照自定义顺序填写钢筋类型编号");
    caption(1, "钢筋数量", "同类型钢筋数量,不小于0,为0时停止计算");
    caption(2, "分段数量", "同类型钢筋分段数量,不小于0,不超过50个分段");
    caption(3, "X(0)坐标", "钢筋起始X坐标,不小于0");
    caption(4, "Y(0)坐标", "钢筋起始Y坐标,不小于0");
    // Columns 0 to 4 are fixed, then each segment takes three: segment k has its end X in column
    // 3k + 2, its end Y in 3k + 3 and its radius in 3k + 4. Segment 1 uses columns 5, 6 and 7,
    // segment 50 uses 152, 153 and 154.
    for (int k = 1; k <= 50; ++k) {
        const std::string n = std::to_string(k);
        caption(3 * k + 2, "X(" + n + ")坐标", "第" + n + "分段结束X坐标,不小于0");
        caption(3 * k + 3, "Y(" + n + ")坐标", "第" + n + "分段结束Y坐标,不小于0");
        caption(3 * k + 4, "R(" + n + ")半径", "第" + n + "分段半径R,当R=0时定义为直线段");
    }

    // Column 0: tendon numbers, locked, in the tendon colours.
    passOver([&] { Text1[0].move(0, 0, 975, 270); });
    columnLeft_[0] = Text1[0].left();
    for (int t = 1; t <= kTableTendons; ++t) {
        passOver([&] {
            ui::TextBox& number = row(t)[0];
            number.setText(std::to_string(t));
            number.setLocked(true);
            // Each number cell hangs on the one above it, so the rows must be placed from the top
            // down. Tendon 1 hangs on the caption box: 0 + 270 - 15 = 255.
            const ui::TextBox& above = row(t - 1)[0];
            number.move(Text1[0].left(), above.top() + above.height() - 15, Text1[0].width(), Text1[0].height());
            showTendonColour(number, t);
        });
    }
    for (int c = 1; c < kTableColumns; ++c) {
        for (int r = 0; r <= kTableTendons; ++r) {
            passOver([&] {
                // Row height, top and width come from the row's box 0, which has to be in place by
                // now. The left edge is not set here but kept in columnLeft_ for the layout and
                // the scrolling.
                const ui::TextBox& first = row(r)[0];
                ui::TextBox& cell = row(r)[c];
                cell.setTop(first.top());
                cell.setHeight(first.height());
                cell.setWidth(first.width());
            });
        }
        // The step is 975 - 15 = 960, so column 2 stands at 1920. ScrollTendonTable subtracts the
        // same 960 for each column scrolled away, and the two must agree.
        columnLeft_[static_cast<std::size_t>(c)] = columnLeft_[static_cast<std::size_t>(c) - 1] + Text1[0].width() - 15;
        for (int t = 1; t <= kTableTendons; ++t) passOver([&] { row(t)[c].setText(""); });
    }

    // Defaults: no tendon defined, R(k) 0.000 for odd k and 1.000 for even k.
    for (int t = 1; t <= kTableTendons; ++t) {
        passOver([&] {
            // A count of "0" means that the tendon is not defined; for tendon 1 calculationGate
            // looks for exactly this text.
            row(t)[1].setText("0");
            row(t)[2].setText("0");
        });
    }
    // Column 7 is R(1) and column 10 is R(2). Steps of 6 therefore meet the odd segments, up to
    // R(49) in column 151, and c + 3 the even ones, up to R(50) in column 154.
    for (int c = 7; c <= 151; c += 6) {
        for (int t = 1; t <= kTableTendons; ++t) {
            passOver([&] {
                row(t)[c].setText("0.000");
                row(t)[c + 3].setText("1.000");
            });
        }
    }

    // The segment length list.
    passOver([&] {
        Text82[0].setText("1");
        Text82[0].move(0, 0, 615, 270);
    });
    segmentLeft_[0] = Text82[0].left();
    passOver([&] {
        Text83[0].setText("0.500");
        Text83[0].move(Text82[0].left(), Text82[0].top() + Text82[0].height() - 15, Text82[0].width(), 270);
    });
    for (int i = 1; i < kSegmentBoxCount; ++i) {
        passOver([&] {
            ui::TextBox& label = Text82.load(i);
            // Box i stands for segment i + 1.
            label.setText(" " + std::to_string(i + 1));
            label.setTop(Text82[0].top());
            label.setHeight(Text82[0].height());
            label.setWidth(Text82[0].width());
        });
        // The step is 615 - 15 = 600, the same number that ScrollSegmentList subtracts for each
        // box scrolled away. A label and its length share this left edge.
        segmentLeft_[static_cast<std::size_t>(i)] = segmentLeft_[static_cast<std::size_t>(i) - 1] + Text82[0].width() - 15;
        passOver([&] {
            ui::TextBox& length = Text83.load(i);
            length.setText("0.500");
            length.setTop(Text83[0].top());
            length.setHeight(Text83[0].height());
            length.setWidth(Text82[0].width());
        });
    }

    // An empty name means that no file is open: saveFile then asks for a name, and openFile skips
    // its question about unsaved data.
    currentFileName_.clear();

    // The table and the segment list are each one stop of Tab, entered at tendon 1's count and at
    // the first length; the keys of tendonCellKeyDown and segmentLengthKeyDown move inside them.
    passOver([&] { ui::setTabGroup(Picture3.sheet(), &row(1)[1]); });
    passOver([&] { ui::setTabGroup(Picture4.sheet(), &Text83[0]); });
}
#pragma GCC diagnostic pop

// --- layout ----------------------------------------------------------------------------------------

void quenit::onResize() {
    const int w = scaleWidth();
    const int h = scaleHeight();

    passOver([&] { Picture3.setWidth(w - Picture3.left() - 40); });
    passOver([&] { HScroll1.setTop(Picture3.height() - HScroll1.height() - 45); });
    passOver([&] { HScroll1.setWidth(Picture3.width() - 45); });
    passOver([&] { Command5.setLeft(w - Command5.width() - 40); });
    passOver([&] { Command5.bringToFront(); });
    // The number of whole columns that fit: a frame 10935 wide gives 10935 / 975, so 11.
    const int n = Picture3.width() / Text1[0].width();
    // One column beyond the whole ones is shown as well, for the part of a column at the right
    // edge. Columns of this first view become visible here, others when they are first scrolled
    // to.
    for (int i = 1; i <= n + 1 && i < kTableColumns; ++i) {
        for (int r = 0; r <= kTableTendons; ++r) passOver([&] { row(r)[i].setLeft(columnLeft_[static_cast<std::size_t>(i)]); });
        for (int r = 0; r <= kTableTendons; ++r) passOver([&] { row(r)[i].setVisible(true); });
    }
    // The table goes back to its first column. The direct call after it places the columns even if
    // the bar stood at 0 already and has no change to report.
    passOver([&] { HScroll1.setValue(0); });
    ScrollTendonTable();

    passOver([&] { Picture4.setWidth(Picture3.width()); });
    // Two rows of 270, the bar of 255 and 45 for the frame make 840.
    passOver([&] { Picture4.setHeight(Text82[0].height() + Text83[0].height() + HScroll2.height() + 45); });
    passOver([&] { HScroll2.setTop(Text82[0].height() + Text83[0].height()); });
    passOver([&] { HScroll2.setWidth(Picture4.width() - 45); });
    // The same count for the list: 10935 / 615 gives 17 whole boxes.
    const int m = Picture4.width() / Text82[0].width();
    for (int i = 1; i <= m + 1 && i < kSegmentBoxCount; ++i) {
        passOver([&] {
            Text82[i].setLeft(segmentLeft_[static_cast<std::size_t>(i)]);
            Text83[i].setLeft(segmentLeft_[static_cast<std::size_t>(i)]);
            Text82[i].setVisible(true);
            Text83[i].setVisible(true);
        });
    }
    passOver([&] { HScroll2.setValue(0); });
    ScrollSegmentList();

    // The plot band: a window too small for it (as when minimised) leaves the plot as it was.
    try {
        // One try holds the whole band because the positions build on each other: the vertical bar
        // stands at the right edge of the frame, the horizontal one below it, and the corner
        // picture takes its place from both.
        Picture1Host.setWidth(Picture3.width() - VScroll2.width());
        Picture1Host.setHeight(h - Picture1Host.top() - 40 - HScroll3.height());
        VScroll2.setTop(Picture1Host.top());
        VScroll2.setLeft(Picture1Host.left() + Picture1Host.width());
        VScroll2.setHeight(Picture1Host.height());
        HScroll3.setTop(Picture1Host.top() + Picture1Host.height());
        HScroll3.setLeft(Picture1Host.left());
        HScroll3.setWidth(Picture1Host.width());
        // The picture fills the frame again, which is zoom 1 with both bars in the middle.
        Picture2.setBounds(0, 0, Picture1Host.width(), Picture1Host.height());
        HScroll3.setLargeChange(32767);
        VScroll2.setLargeChange(32767);
        HScroll3.setValue(50);
        VScroll2.setValue(50);
        Image1.setLeft(VScroll2.left());
        Image1.setTop(HScroll3.top());
        // The flag must be down before the selection, or ZoomPlot would draw in the middle of the
        // layout. A resize thus drops the plot: it is erased, its extents become 0.000, and the
        // profiles have to be drawn again.
        plotValid_ = false;
        Combo4.setText("1.0");
        clearPlot();
        zeroExtents();
    } catch (const std::exception&) {
    }
}

void quenit::onQueryUnload(bool& cancel, ui::UnloadMode) {
    // Every close goes through the exit question; the window closes only by ending the program.
    cancel = true;
    exitCommand();
}

// --- scrolling -------------------------------------------------------------------------------------

void quenit::ScrollTendonTable() {
    // Columns scrolled out of view are not hidden. The columns in view are moved into place and
    // brought to the front, which covers whatever is left at old positions.
    const int value = HScroll1.value();
    // The column shown counts from 1, the bar from 0. ScrollSegmentList writes the same box, so it
    // follows whichever bar moved last.
    passOver([&] { Text20.setText(std::to_string(value + 1)); });
    const int n = Picture3.width() / Text1[0].width();
    // The cap lets the last n columns fill the frame, so the table does not scroll away to the
    // left. In a frame wide enough for more columns than there are, this is negative, and the loop
    // skips the indexes below 0.
    const int first = std::min(value, kTableColumns - n);
    for (int i = first; i <= first + n + 1; ++i) {
        if (i < 0 || i >= kTableColumns) {
            passOver([&] { Text13.setVisible(false); });
            continue;
        }
        // Moves the view so that column `first` stands at the left edge: for first = 20, column 20
        // goes to 19200 - 19200 = 0 and column 21 to 960.
        const int left = columnLeft_[static_cast<std::size_t>(i)] - 960 * first;
        for (int r = 0; r <= kTableTendons; ++r) passOver([&] { row(r)[i].setLeft(left); });
        for (int r = 0; r <= kTableTendons; ++r) {
            passOver([&] {
                row(r)[i].setVisible(true);
                row(r)[i].bringToFront();
            });
        }
        // Behind the last column the filler covers older columns that still lie there. With 11
        // columns in a frame 10935 wide the last one ends at 10 * 960 + 975 = 10575, and the
        // filler of 1095 reaches past the edge.
        if (i == kTableColumns - 1) {
            passOver([&] {
                Text13.setLeft(Text1[i].left() + Text1[i].width());
                Text13.setHeight(HScroll1.top() - 15);
                Text13.setVisible(true);
                Text13.bringToFront();
            });
            // Leaving here keeps the filler visible; the end of the loop body would hide it.
            return;
        }
        passOver([&] { Text13.setVisible(false); });
    }
}

// Works like ScrollTendonTable with a step of 600, moving each label together with its length. The
// cap matters more here, as the bar runs to 1000 whatever the number of boxes.
void quenit::ScrollSegmentList() {
    const int value = HScroll2.value();
    passOver([&] { Text20.setText(std::to_string(value + 1)); });
    const int n = Picture4.width() / Text82[0].width();
    const int first = std::min(value, kSegmentBoxCount - n);
    for (int i = first; i <= first + n + 1; ++i) {
        if (i < 0 || i >= kSegmentBoxCount) {
            passOver([&] { Text12.setVisible(false); });
            continue;
        }
        const int left = segmentLeft_[static_cast<std::size_t>(i)] - 600 * first;
        passOver([&] {
            Text82[i].setLeft(left);
            Text83[i].setLeft(left);
        });
        passOver([&] {
            Text82[i].setVisible(true);
            Text82[i].bringToFront();
            Text83[i].setVisible(true);
            Text83[i].bringToFront();
        });
        // The last box brings its own filler, Text12, and ends the loop before the filler could be
        // hidden again.
        if (i == kSegmentBoxCount - 1) {
            passOver([&] {
                Text12.setLeft(Text82[i].left() + Text82[i].width());
                Text12.setHeight(HScroll2.top() - 15);
                Text12.setVisible(true);
                Text12.bringToFront();
            });
            return;
        }
        passOver([&] { Text12.setVisible(false); });
    }
}

// --- moving inside the table and the segment list -----------------------------------------------------

namespace {

// Where a key moves the focus from a cell of a sheet of cells: Up and Down a row, Left and Right
// a column once the caret stands at the start or the end of the text, Enter to the next column.
// false for keys that do not move.
bool stepFrom(const ui::TextBox& cell, int key, int& row, int& column) {
    // The numbers are the virtual key codes: 37 Left, 38 Up, 39 Right, 40 Down, 13 Enter. Row and
    // column change only when the result is true and may then lie outside the sheet; the callers
    // test that.
    switch (key) {
    case 38: --row; return true;
    case 40: ++row; return true;
    case 37:
        // While text is selected or the caret is not at the start, Left belongs to the text box. A
        // cell just entered has its text selected, so the first Left stays inside it; an empty
        // cell is left at once.
        if (cell.selLength() > 0 || cell.selStart() > 0) return false;
        --column;
        return true;
    case 39:
        // The mirror case for Right: the caret must be at the end with nothing selected.
        if (cell.selLength() > 0 || cell.selStart() < cell.textLength()) return false;
        ++column;
        return true;
    case 13: ++column; return true;
    default: return false;
    }
}

// The cell moved to takes the focus with its text selected, as Tab leaves a box.
void enter(ui::TextBox& cell) {
    // With everything selected, the next character typed replaces the old text.
    cell.setFocus();
    cell.setSelStart(0);
    cell.setSelLength(cell.textLength());
}

// The bar's value that shows `index` whole among `count` boxes of which `shown` fit, moving as
// little as it must from `value`.
int scrolledTo(int index, int value, int shown, int count) {
    // `first` is the capped position the scroll handlers use. With 100 boxes, 10 shown and the bar
    // at 20, boxes 20 to 29 are in view: index 30 gives 21, index 15 gives 15, and index 25 leaves
    // the bar at 20.
    const int first = std::min(value, count - shown);
    if (index < first) return index;
    if (index > first + shown - 1) return index - shown + 1;
    return value;
}

}  // namespace

// The table answers the keys of a sheet of cells (stepFrom) among the tendon rows; Enter after the
// last column goes on at the first data cell of the next tendon. The cell moved to is scrolled in.
void quenit::tendonCellKeyDown(int tendon, int column, int& key, int shift) {
    int t = tendon;
    int c = column;
    // With Shift or another modifier down the key stays with the text box, so selecting text by
    // keyboard still works.
    if (shift != 0 || !stepFrom(row(tendon)[column], key, t, c)) return;
    // Enter has stepped one past the last column here. Column 1 is the first data cell, since
    // column 0 holds the tendon number.
    if (key == 13 && c == kTableColumns) {
        c = 1;
        ++t;
    }
    // The key counts as used even if the target lies outside the table, so at an edge nothing
    // moves and the box does not act on it either. Column 0 is a valid target: Left from column 1
    // reaches the number cell.
    key = 0;
    if (t < 1 || t > kTableTendons || c < 0 || c >= kTableColumns) return;
    const int n = Picture3.width() / Text1[0].width();
    // Scrolling comes before the focus, because a column that was not in view before is still
    // hidden until the scroll handler shows it.
    passOver([&] { HScroll1.setValue(scrolledTo(c, HScroll1.value(), n, kTableColumns)); });
    passOver([&] { enter(row(t)[c]); });
}

// The segment lengths are one row of the same kind: Left, Right and Enter move along it.
void quenit::segmentLengthKeyDown(int box, int& key, int shift) {
    // The row is only there to satisfy stepFrom; Up and Down are refused beforehand and stay with
    // the text box. Enter in the last box goes nowhere, as there is no next row to continue in.
    int r = 0;
    int i = box;
    if (shift != 0 || key == 38 || key == 40 || !stepFrom(Text83[box], key, r, i)) return;
    key = 0;
    if (i < 0 || i >= kSegmentBoxCount) return;
    const int m = Picture4.width() / Text82[0].width();
    passOver([&] { HScroll2.setValue(scrolledTo(i, HScroll2.value(), m, kSegmentBoxCount)); });
    passOver([&] { enter(Text83[i]); });
}

// --- cell and box checks -----------------------------------------------------------------------------

void quenit::tendonCellChange(int tendon, int column) {
    // Number cells have the same wiring as data cells but hold no data to check.
    if (column == 0) return;
    // Even an edit that turns out wrong makes the drawn profiles stale, so the plot goes first;
    // this also disables the calculation.
    clearPlot();
    zeroExtents();
    ui::TextBox& cell = row(tendon)[column];
    const std::string text = cell.text();
    // An emptied cell is taken as one about to be filled: no message, and its colour stays.
    if (text.empty()) return;

    bool ok = false;
    if (const std::optional<double> v = numberIn(text)) {
        ok = true;
        if (column == 1 || column == 2) {
            // Counts are kept as plain whole numbers while they are typed.
            const double whole = text::roundHalfEven(*v);
            // A count has to fit a signed 32-bit integer. The test also comes before the
            // conversion below, which has no defined result for a double far out of range.
            if (std::abs(whole) > 2147483647.0) {
                ok = false;
            } else {
                // The sign is dropped and halves go to the even number: "-3" becomes 3, "2.5"
                // becomes 2 and "3.5" becomes 4. The rewrite may start this handler again, but a
                // plain whole number is rewritten to itself, so it settles.
                cell.setText(std::to_string(static_cast<long long>(std::abs(whole))));
                // The caret goes back to the end, so that typing continues behind the digits.
                cell.setSelStart(cell.textLength());
                cell.setSelLength(0);
            }
        }
    }
    if (ok) {
        cell.setBackColor(kWhite);
        return;
    }
    // The wrong text stays in the cell for correction, marked by the error colour until a valid
    // number is typed or the cell is double-clicked.
    ui::msgBox(kFormatError);
    cell.setBackColor(kErrorColor);
}

void quenit::tendonCellLeave(int tendon, int column) {
    if (column == 0) return;
    ui::TextBox& cell = row(tendon)[column];
    const std::string text = cell.text();
    // Coordinates and radii may stay empty, and a number among them is put into the form of mask3.
    // A text that is no number stays as typed.
    if (column >= 3) {
        if (text.empty()) return;
        if (const std::optional<double> v = numberIn(text)) cell.setText(plot::mask3(*v));
        return;
    }
    // A count is not left empty: it becomes "0", the text calculationGate looks for in tendon 1.
    if (text.empty()) cell.setText("0");
}

// Takes the error mark away without looking at the text; the next change or the next check of the
// profiles can set it again.
void quenit::tendonCellDoubleClick(int tendon, int column) {
    if (column == 0) return;
    row(tendon)[column].setBackColor(kWhite);
}

void quenit::segmentLengthChange(int box) {
    clearPlot();
    ui::TextBox& length = Text83[box];
    const std::string text = length.text();
    if (text.empty()) return;
    const std::optional<double> v = numberIn(text);
    // A segment length must be greater than zero, while a coordinate or radius has only to be a
    // number at this stage. The test for a value comes first, since *v may not be read without
    // one.
    if (!v || *v <= 0) {
        ui::msgBox(kFormatError);
        length.setBackColor(kErrorColor);
        return;
    }
    length.setBackColor(kWhite);
}

// An empty length stays empty here; unlike a count it gets no default.
void quenit::segmentLengthLeave(int box) {
    ui::TextBox& length = Text83[box];
    const std::string text = length.text();
    if (text.empty()) return;
    if (const std::optional<double> v = numberIn(text)) length.setText(plot::mask3(*v));
}

// This box is only the source for resetSegmentLengths, so a change leaves the plot alone. An empty
// text gets no exemption here, unlike in the length boxes.
void quenit::resetLengthChange() {
    const std::optional<double> v = numberIn(Text14.text());
    if (!v || *v <= 0) {
        ui::msgBox(kFormatError);
        Text14.setBackColor(kErrorColor);
        return;
    }
    Text14.setBackColor(kWhite);
}

void quenit::projectNameChange() {
    // The removal of a comma changes the text again; that nested change finds this loop running
    // and leaves the next comma to it, so a text with many commas costs no stack.
    if (removingCommas_) return;
    // The flag is set before the first look at the text and stays up during the pauses, when
    // further typing can arrive.
    removingCommas_ = true;
    try {
        for (;;) {
            // The search runs on a QString because positions count characters there: the
            // full-width comma 0xFF0C is one character but several bytes in UTF-8, and setSelStart
            // needs the character position.
            const QString before = ui::toQString(Text15.text());
            if (before.indexOf(QLatin1Char(',')) < 0 && before.indexOf(QChar(0xFF0C)) < 0) break;
            ui::doEvents(100);
            // The text may have changed during the pause: remove a comma of the text as it is now.
            const QString now = ui::toQString(Text15.text());
            int at = now.indexOf(QLatin1Char(','));
            const int wide = now.indexOf(QChar(0xFF0C));
            // Picks whichever comma comes first: with the ordinary one at 3 and the wide one at 1
            // it takes 1. If there is no ordinary comma it takes the wide one's position, which is
            // -1 when both are absent.
            if (at < 0 || (wide >= 0 && wide < at)) at = wide;
            if (at < 0) break;
            // Replacing a selection of one character removes just the comma and leaves the text
            // around it untouched.
            Text15.setSelStart(at);
            Text15.setSelLength(1);
            Text15.setSelText("");
        }
    } catch (...) {
        // Without this reset, a failure would leave the flag up and later commas would stay in the
        // name.
        removingCommas_ = false;
        throw;
    }
    removingCommas_ = false;
}

void quenit::startListClick() {
    // Segment 1 is the start if the text cannot be parsed.
    int start = 1;
    passOver([&] { start = text::toInt32(text::parseNumber(Combo1.text())); });
    Combo2.clear();
    // The end list offers nothing before the start, so the range cannot run backwards: start 5
    // gives 5 up to the last segment, with 5 itself selected.
    for (int k = start; k <= kSegmentBoxCount; ++k) Combo2.addItem(std::to_string(k));
    passOver([&] { Combo2.setListIndex(0); });
}

// --- commands ----------------------------------------------------------------------------------------

void quenit::resetSegmentLengths() {
    const std::string question =
        "是否重置 " + Combo1.text() + "-" + Combo2.text() + " 分段长度为 " + Text14.text();
    if (ui::msgBox(question, ui::Buttons::YesNo) != ui::Answer::Yes) return;
    clearPlot();
    const std::optional<double> v = numberIn(Text14.text());
    if (!v) return;  // a reset length that is no number writes nothing
    // These values make an empty range. If either number cannot be parsed, `last` stays -1 and the
    // loop writes nothing.
    int first = 0, last = -1;
    passOver([&] {
        first = text::toInt32(text::parseNumber(Combo1.text()));
        last = text::toInt32(text::parseNumber(Combo2.text()));
    });
    const std::string length = plot::mask3(*v);
    for (int k = first; k <= last; ++k) {
        // Segment k is box k - 1, so a range of 3-5 writes boxes 2, 3 and 4.
        if (Text83.exists(k - 1)) Text83[k - 1].setText(length);
    }
}

void quenit::calculationGate() {
    try {
        // Text2[1] is the count of tendon 1, the only one looked at here. Comparing text is enough
        // because the cell handlers keep counts as plain whole numbers: "00" has become "0", and
        // an empty count became "0" when the cell was left.
        if (trimBlanks(Text2[1].text()) == "0") {
            ui::msgBox("没有定义可计算的预应力钢筋!");
            return;
        }
        // The calculation window is opened through a function set from outside; while none is set,
        // the command does nothing.
        if (showCalculationWindow) showCalculationWindow(*this);
    } catch (const std::exception&) {
        // The gate passes over anything but its own refusal.
    }
}

// Serves both the exit button and the closing of the window. Any answer but Yes just returns, and
// the window stays open because onQueryUnload has already cancelled the close.
void quenit::exitCommand() {
    if (ui::msgBox("退出前请确认已保存数据，确认退出?", ui::Buttons::YesNo, ui::Icon::None, "提示", 0) ==
        ui::Answer::Yes)
        ui::endProgram();
}

}  // namespace molva::quenit
