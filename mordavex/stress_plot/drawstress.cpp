/*
 * Shows a calculated structure in a window, first undeformed and unloaded, then one block of
 * results at a time, members coloured by their end stresses and loads drawn as symbols. A restart
 * lays out the window, reopens the result files, reads the header and draws the original
 * structure; a press of the step button then reads the next block through PressDrawing, which
 * draws while the reader fills state_. Zoom, threshold and symbol changes read no file: they
 * redraw from state_, the option boxes and the element list. The files therefore have to stay open
 * between presses, and the header has to be read before a block. A failure while restarting closes
 * the window, whereas a failed press only shows a message.
 */
#include "mordavex/stress_plot/drawstress.h"

#include <cmath>
#include <exception>
#include <initializer_list>
#include <optional>
#include <string>

#include "common/codes/result_set.h"
#include "common/document_opener/document_opener.h"
#include "common/plot_transform/plot_transform.h"
#include "mordavex/stress_plot/stress_drawing.h"
#include "platform/text/numbers.h"
#include "platform/ui/classic_look.h"
#include "platform/ui/desktop.h"
#include "platform/ui/programs.h"
#include "platform/ui/saving.h"

namespace molva::mordavex::stress {

namespace {

// Runs one statement of a stretch that passes over failures.
template <class Fn>
void passOver(const Fn& fn) {
    // The first std::exception abandons the rest of fn, but what fn did before it stays done.
    // Callers that need independent steps therefore wrap each one separately.
    try {
        fn();
    } catch (const std::exception&) {
    }
}

void placeLabel(ui::Label& label, int left, int top, int width, std::string_view caption) {
    label.move(left, top, width, 255);
    label.setCaption(caption);
}

// The lock is against typing only: the code goes on writing these boxes through setText.
void placeReadOut(ui::TextBox& box, int left, int top, int width, std::string_view text) {
    box.move(left, top, width, 270);
    box.setText(text);
    box.setLocked(true);
}

// Both the label and its box carry the tool tip.
void tip(ui::Control& box, ui::Label& label, std::string_view text) {
    box.setToolTip(text);
    label.setToolTip(text);
}

// These lists only offer values. Both threshold boxes also take typed numbers, so readers of their
// text have to cope with half-typed or unreadable input.
constexpr const char* kRedThresholds[] = {"230", "210", "200", "170", "135", "100", "60", "50", "40", "30"};
constexpr const char* kYellowThresholds[] = {"170", "135", "100", "60", "50", "40", "30"};

}  // namespace

// ---------------------------------------------------------------- construction

drawstress::drawstress()
    : ui::Form("drawstress"),
      Label1(this), Text1(this), Label5(this), Text5(this), Label7(this), Combo1(this),
      Label2(this), Text2(this), Label3(this), Text3(this), Label10(this), Text8(this),
      Label11(this), Text9(this), Label8(this), Combo2(this), Label4(this), Text4(this),
      Label6(this), Text6(this), Label12(this), Text10(this), Label13(this), Text11(this),
      Label9(this), Text7(this),
      Shape1(this), Label14(this), Label25(this), Label15(this), Combo3(this), Label16(this), Text12(this),
      Label17(this), Label18(this), Label19(this), Label20(this),
      Text13(this), Text14(this), Text15(this), Text16(this),
      Label26(this), Label27(this), Label28(this), Label29(this), Label30(this), Label31(this),
      Text18(this), Text19(this), Text20(this), Text21(this), Text22(this), Text23(this),
      Shape2(this), Label21(this), Label22(this), Combo4(this), Label24(this), Combo5(this),
      Label23(this), Text17(this),
      Label33(this), Combo6(this, ui::ComboStyle::DropDownList), Combo7(this, ui::ComboStyle::DropDownList),
      Check1(this), Command4(this), Command1(this), Command2(this), Command5(this), Command3(this),
      Picture2Host(this, new ui::PictureBox),
      Picture2(*static_cast<ui::PictureBox*>(Picture2Host.widget())),
      Picture1(*new ui::PictureBox(&Picture2)),
      Label32(*new ui::PictureLabel(&Picture1)),
      HScroll1(this, ui::Orientation::Horizontal),
      VScroll1(this, ui::Orientation::Vertical),
      Image1(this) {
    // The order matters: design() sets the texts of boxes whose Change handlers redraw or run
    // queries, and before wire() no handler is attached to react to them.
    design();
    wire();
}

drawstress::~drawstress() = default;

// The rows of labels and boxes keep these positions for good. The frame, the picture, the scroll
// bars and the corner get only a starting place here, and restart() fits them to the window.
void drawstress::design() {
    setCaption("应力图");
    setBorderStyle(ui::BorderStyle::Sizable);

    // First row: project, file name, red threshold.
    placeLabel(Label1, 60, 120, 975, "项目名称");
    placeReadOut(Text1, 1080, 120, 5295, "");
    placeLabel(Label5, 6600, 120, 1155, "默认文件名");
    placeReadOut(Text5, 7800, 120, 1095, "Tresult.doc");
    tip(Text5, Label5, "运算结果文件名，保存所有运算成果");
    placeLabel(Label7, 9120, 120, 1515, "大于控制应力(1)");
    Combo1.move(10680, 120, 855, 300);
    Combo1.setText("170");
    // Colour numbers carry red in the lowest byte: 0x0000FF is red, 0x00FFFF yellow, 0x00C000
    // green.
    Combo1.setBackColor(0x0000FF);
    Combo1.setToolTip("杆端应力绝对值超过选择值时，杆件显示红色，大于0");
    Label7.setToolTip("杆端应力超过选择值时，杆件显示红色");

    // Second row: counts, stage maximum, yellow threshold.
    placeLabel(Label2, 60, 480, 975, "节点总数");
    placeReadOut(Text2, 1080, 480, 975, "");
    placeLabel(Label3, 2280, 480, 915, "单元总数");
    placeReadOut(Text3, 3240, 480, 975, "");
    placeLabel(Label10, 4440, 480, 915, "最大应力");
    placeReadOut(Text8, 5400, 480, 975, "");
    tip(Text8, Label10, "当前工况所有单元杆端最大应力");
    placeLabel(Label11, 6600, 480, 1755, "最大应力相应单元");
    placeReadOut(Text9, 8400, 480, 495, "");
    placeLabel(Label8, 9120, 480, 1515, "大于控制应力(2)");
    Combo2.move(10680, 480, 855, 300);
    Combo2.setText("100");
    Combo2.setBackColor(0x00FFFF);
    Combo2.setToolTip("杆端应力绝对值超过选择值时，杆件显示黄色，大于0");
    Label8.setToolTip("杆端应力超过选择值时，杆件显示黄色");

    // Third row: support count, what is shown, stage minimum, green band.
    placeLabel(Label4, 60, 840, 975, "支座总数");
    placeReadOut(Text4, 1080, 840, 975, "");
    placeLabel(Label6, 2280, 840, 915, "工况信息");
    placeReadOut(Text6, 3240, 840, 975, kOriginalCaption);
    placeLabel(Label12, 4440, 840, 915, "最小应力");
    placeReadOut(Text10, 5400, 840, 975, "");
    tip(Text10, Label12, "当前工况所有单元杆端最小应力");
    placeLabel(Label13, 6600, 840, 1755, "最小应力相应单元");
    placeReadOut(Text11, 8400, 840, 495, "");
    placeLabel(Label9, 9120, 840, 1515, "小于控制应力(2)");
    // Repeats the yellow threshold, so it starts with the same 100 as Combo2. The threshold
    // handlers copy Combo2 here whenever it changes.
    placeReadOut(Text7, 10680, 840, 855, "100");
    Text7.setBackColor(0x00C000);
    Text7.setToolTip("杆端应力绝对值小于选择值时，杆件显示绿色，大于0");
    Label9.setToolTip("杆端应力小于选择值时，杆件显示绿色");

    // Element query.
    Shape1.move(60, 1180, 11475, 815);
    placeLabel(Label14, 120, 1300, 915, "应力查询");
    placeLabel(Label25, 120, 1660, 915, "内力查询");
    placeLabel(Label15, 1080, 1280, 915, "单元编号");
    Combo3.move(2040, 1280, 735, 300);
    Combo3.setText("1");
    tip(Combo3, Label15, "选择单元");
    placeLabel(Label16, 2880, 1280, 915, "单元信息");
    placeReadOut(Text12, 3840, 1280, 855, "0.001002");
    tip(Text12, Label16, "单元两端节点号");
    {
        // The arrays run in step, and their order is that of the stored stresses: fillElementQuery
        // writes stresses 0 to 3 into Text13 to Text16. Reordering the captions alone would
        // mislabel the values.
        ui::Label* labels[] = {&Label17, &Label18, &Label19, &Label20};
        ui::TextBox* boxes[] = {&Text13, &Text14, &Text15, &Text16};
        const int labelLeft[] = {4800, 6480, 8160, 9840};
        const int boxLeft[] = {5400, 7080, 8760, 10440};
        const char* captions[] = {"ITop.", "IBot.", "JTop.", "JBot."};
        const char* tips[] = {"单元小节点号端上翼缘应力", "单元小节点号端下翼缘应力", "单元大节点号端上翼缘应力",
                              "单元大节点号端下翼缘应力"};
        for (int k = 0; k < 4; ++k) {
            placeLabel(*labels[k], labelLeft[k], 1280, 555, captions[k]);
            placeReadOut(*boxes[k], boxLeft[k], 1280, 975, k == 3 ? "0   " : "0");
            tip(*boxes[k], *labels[k], tips[k]);
        }
    }
    {
        // Same order as the six stored end forces that fillElementQuery writes into these boxes,
        // first the three of end I, then the three of end J.
        ui::Label* labels[] = {&Label26, &Label27, &Label28, &Label29, &Label30, &Label31};
        ui::TextBox* boxes[] = {&Text18, &Text19, &Text20, &Text21, &Text22, &Text23};
        const int labelLeft[] = {1080, 2880, 4800, 6480, 8160, 9840};
        const int boxLeft[] = {1440, 3240, 5160, 6840, 8520, 10200};
        const int boxWidth[] = {1335, 1455, 1215, 1215, 1215, 1215};
        const char* captions[] = {"NI", "MI", "QI", "NJ", "MJ", "QJ"};
        const char* tips[] = {"单元小节点号端轴向力", "单元小节点号端弯矩", "单元小节点号端剪力",
                              "单元大节点号端轴向力", "单元大节点号端弯矩", "单元大节点号端剪力"};
        for (int k = 0; k < 6; ++k) {
            placeLabel(*labels[k], labelLeft[k], 1640, 315, captions[k]);
            placeReadOut(*boxes[k], boxLeft[k], 1640, boxWidth[k], "0");
            tip(*boxes[k], *labels[k], tips[k]);
        }
    }

    // Support query.
    Shape2.move(60, 2070, 1575, 2625);
    placeLabel(Label21, 180, 2130, 1335, "反力查询");
    placeLabel(Label22, 180, 2400, 1335, "支座编号");
    // Wider than their labels, so that a support's code (" 11- 27.0202") reads whole.
    Combo4.move(180, 2760, 1425, 300);
    Combo4.setText("1");
    tip(Combo4, Label22, "选择支座，不小于1");
    placeLabel(Label24, 180, 3240, 1335, "支座信息");
    Combo5.move(180, 3600, 1425, 300);
    // Locked because it only shows the code that belongs to the support chosen in Combo4.
    Combo5.setText("111-111.0000");
    Combo5.setLocked(true);
    placeLabel(Label23, 180, 3960, 1335, "支座反力");
    placeReadOut(Text17, 180, 4320, 1335, "0");

    // Zoom, symbol scale, self-weight and the buttons.
    placeLabel(Label33, 60, 4920, 1575, "放大及加载选项");
    Combo6.move(60, 5160, 645, 300);  // "10.0" whole
    Combo6.setToolTip("图形放大倍数，图形出现错误时请选用小倍数放大系数");
    Combo7.move(720, 5160, 615, 300);
    Combo7.setToolTip("加载符号放大比例");
    Check1.move(1400, 5160, 255, 255);
    Check1.setToolTip("选择是否显示自重荷载(kN/m)");
    Command4.move(60, 5520, 1575, 375);
    Command4.setCaption("开始检查");
    Command4.setBackColor(0x0080FF);
    Command1.move(60, 6000, 1575, 375);
    Command1.setCaption("屏幕刷新");
    Command2.move(60, 6480, 1575, 375);
    Command2.setCaption("查阅数据");
    Command5.move(60, 6960, 1575, 375);
    Command5.setCaption("保存图片");
    Command3.move(60, 7440, 1575, 375);
    Command3.setCaption("退出");

    // The picture in its frame, the scroll bars and the corner.
    Picture2Host.move(1680, 2040, 9735, 5655);
    // Coordinates are relative to the frame, since Picture1 is a child of Picture2. At zoom 1.0
    // the two coincide; at larger zooms the frame shows a part and the picture is moved behind it.
    Picture1.setBounds(0, 0, 9735, 5655);
    Picture1.setDrawWidth(2);
    Picture1.setTextHalo(true);  // no member runs through a node number or a load value
    Label32.setBounds(0, 0, 300, 210);
    Label32.setCaption("999");
    Label32.setBorder(true);
    // A control on the picture, in the controls' face, its digits filling the label edge to edge.
    Label32.setFont(ui::layoutFont());
    Label32.setIndent(0);
    Label32.setTextAlignment(ui::PictureLabel::Alignment::Right);
    Label32.setForeColor(0x000000);
    Label32.setBackColor(ui::draw::sys::WindowBackground);
    // Stays hidden until hoverAt finds a node under the pointer.
    Label32.setVisible(false);
    HScroll1.move(1680, 7680, 9735, 255);
    // Both bars run from 0 to 100 at every zoom: their value is the percentage of the overhanging
    // picture that has been scrolled past.
    HScroll1.setMin(0);
    HScroll1.setMax(100);
    HScroll1.setSmallChange(1);
    HScroll1.setLargeChange(32767);
    VScroll1.move(11400, 2040, 255, 5655);
    VScroll1.setMin(0);
    VScroll1.setMax(100);
    VScroll1.setSmallChange(1);
    VScroll1.setLargeChange(32767);
    Image1.move(11400, 7680, 240, 240);
}

void drawstress::wire() {
    // The flag tells the shared handlers which box was touched, true for red and false for yellow,
    // because that box wins when the two thresholds conflict.
    Combo1.onChange = [this] { thresholdChange(true); };
    Combo2.onChange = [this] { thresholdChange(false); };
    Combo1.onClick = [this] { thresholdClick(true); };
    Combo2.onClick = [this] { thresholdClick(false); };
    Combo1.onLostFocus = [this] { thresholdLostFocus(true); };
    Combo2.onLostFocus = [this] { thresholdLostFocus(false); };
    Check1.onClick = [this] { repaint(); };
    Combo3.onChange = [this] { elementQueryChange(); };
    Combo3.onClick = [this] { elementQueryClick(); };
    Combo4.onChange = [this] { supportQueryChange(); };
    Combo4.onClick = [this] { supportQueryClick(); };
    Combo6.onClick = [this] { zoomClick(); };
    Combo7.onClick = [this] { repaint(); };
    Command4.onClick = [this] { stageStep(); };
    Command1.onClick = [this] { restart(); };
    Command2.onClick = [] { common::OpenResultReport(); };
    Command5.onClick = [this] { savePicture(); };
    // The files are closed before the window is asked to go, so they are released even if unload()
    // fails.
    Command3.onClick = [this] {
        closeFiles();
        passOver([&] { unload(); });
    };
    HScroll1.onChange = [this] { positionHorizontally(); };
    HScroll1.onScroll = [this] { positionHorizontally(); };
    VScroll1.onChange = [this] { positionVertically(); };
    VScroll1.onScroll = [this] { positionVertically(); };
    Picture1.onMouseMove = [this](int, int, double x, double y) { hoverAt(x, y); };
    Picture1.onMouseUp = [this](int, int, double, double) { passOver([&] { Combo6.setFocus(); }); };
}

// ---------------------------------------------------------------- load, close

void drawstress::onLoad() {
    passOver([&] { move(50, 50, 11700, 8500); });
    for (const char* t : kRedThresholds) Combo1.addItem(t);
    for (const char* t : kYellowThresholds) Combo2.addItem(t);
    // Counts in whole tenths, so that no rounding error builds up over the 91 entries: z = 10
    // gives "1.0", z = 100 gives "10.0". restart() relies on "1.0" being the first.
    for (int z = 10; z <= 100; ++z) Combo6.addItem(text::formatMask(z / 10.0, "0.0"));
    // The entries 1 to 10 come first, so that "10" stands at index 9, the index restart() selects.
    for (int k = 1; k <= 10; ++k) Combo7.addItem(std::to_string(k));
    for (int k = 20; k <= 100; k += 10) Combo7.addItem(std::to_string(k));
    for (int k = 200; k <= 500; k += 100) Combo7.addItem(std::to_string(k));
    // The counter is 0 until a header has been read, 1 while the original structure is shown, and
    // one higher after each block begun.
    state_.stageCounter = 0;
    // Opens maximised. The layer's maximise of a hidden window takes the screen's size at once,
    // so that the first restart lays out against it, but on some platforms that resize drops the
    // state again; a second call, with the size already taken, keeps it.
    passOver([&] { setWindowState(ui::WindowState::Maximized); });
    passOver([&] { setWindowState(ui::WindowState::Maximized); });
}

void drawstress::onUnload(bool&) { closeFiles(); }

// Has to bear being called with nothing open: restart() calls it before the first opening, and the
// error path may call it again after a close.
void drawstress::closeFiles() { files_.close(); }

// ---------------------------------------------------------------- restart

void drawstress::onResize() { restart(); }

// Brings the window back to the original structure. It runs on a resize as well, so changing the
// window's size gives up the stage reached and starts again from the header.
void drawstress::restart() {
    // Layout: the frame follows the window; the scroll bars and the corner follow the frame.
    passOver([&] { Picture2Host.setWidth(scaleWidth() - 1965); });
    // The 2315 kept back are the frame's top at 2040, the 255 of the horizontal bar and 20 to
    // spare. The width above keeps back 1965 in the same way: 1680 on the left, 255 for the
    // vertical bar and 30.
    passOver([&] { Picture2Host.setHeight(scaleHeight() - 2315); });
    passOver([&] { HScroll1.setLeft(Picture2Host.left()); });
    passOver([&] { HScroll1.setTop(Picture2Host.top() + Picture2Host.height()); });
    passOver([&] { HScroll1.setWidth(Picture2Host.width()); });
    passOver([&] { VScroll1.setLeft(Picture2Host.left() + Picture2Host.width()); });
    passOver([&] { VScroll1.setTop(Picture2Host.top()); });
    passOver([&] { VScroll1.setHeight(Picture2Host.height()); });
    passOver([&] { Image1.setLeft(VScroll1.left()); });
    passOver([&] { Image1.setTop(HScroll1.top()); });

    // Zoom "1.0" and symbol scale "10"; a change of the choice runs their Click handling, whose
    // drawing the clearing below wipes.
    passOver([&] { Combo6.setListIndex(0); });
    passOver([&] { Combo7.setListIndex(9); });

    // Has to come before the query boxes are emptied below, because their handlers put "1" back
    // and look up slot 1 in these tables.
    state_.resetStageTables();

    // Height and width are set one after the other, each call passing the present value of the
    // other, so that a failure in one leaves the other still fitted to the frame.
    passOver([&] { Picture1.resizeTo(Picture1.bounds().width, Picture2Host.height()); });
    passOver([&] { Picture1.resizeTo(Picture2Host.width(), Picture1.bounds().height); });
    passOver([&] {
        // In a small window the picture stops shrinking at 3700 by 3600 and becomes larger than
        // its frame, and the scroll bars reach the rest.
        if (Picture1.bounds().width < 3700) Picture1.resizeTo(3700, Picture1.bounds().height);
    });
    passOver([&] {
        if (Picture1.bounds().height < 3600) Picture1.resizeTo(Picture1.bounds().width, 3600);
    });

    // Without a stress file there is nothing to show, so the window closes here, before the
    // read-outs are emptied and the files reopened.
    if (!ui::fileExists(ui::programFolder() / codes::kStressFile)) {
        closeOnDataError();
        return;
    }

    passOver([&] { Text6.setText(kOriginalCaption); });
    for (ui::TextBox* box : {&Text8, &Text9, &Text10, &Text11}) passOver([&] { box->setText(""); });
    // Emptying a query box runs its query, which puts "1" back; the emptying that follows wipes it.
    for (ui::ComboBox* box : {&Combo3, &Combo4, &Combo5}) passOver([&] { box->setText(""); });
    for (ui::TextBox* box : {&Text12, &Text13, &Text14, &Text15, &Text16, &Text17, &Text18, &Text19, &Text20,
                             &Text21, &Text22, &Text23})
        passOver([&] { box->setText(""); });
    passOver([&] { Command4.setCaption("开始检查"); });
    for (ui::ComboBox* box : {&Combo3, &Combo4, &Combo5}) passOver([&] { box->clear(); });

    passOver([&] { Picture1.Cls(); });
    drawAxesGlyph(Picture1, Steps::passingOver());

    // Reading begins at the header again, so files left open in the middle of a block are given up
    // first.
    closeFiles();
    try {
        readHeaderAndDraw();
    } catch (const std::exception&) {
        closeOnDataError();
    }
}

// The order is fixed: the header supplies the counts and the largest coordinates, the transform
// needs these and the final picture size, and the drawing needs the transform. An exception from
// any step reaches restart(), which closes the window.
void drawstress::readHeaderAndDraw() {
    files_.open(ui::programFolder());
    const HeaderRead header = readStructureHeader(files_.stress(), state_);
    Text1.setText(header.projectName);
    Text2.setText(plainText(state_.nodeCount));
    const ui::draw::ControlBounds picture = Picture1.bounds();
    // The transform holds for one picture size only. drawStoredBlock computes it again after a
    // zoom has resized the picture.
    state_.transform = plot::fitPlotTransform(picture.width, picture.height, state_.largestX, state_.largestY);
    Text3.setText(plainText(state_.elementCount));
    Text4.setText(plainText(state_.supportCount));
    drawOriginalStructure(Picture1, state_, Steps::strict());
    // Set after the drawing has succeeded; drawStoredBlock takes the value 1 to mean that the
    // original structure is on show.
    state_.stageCounter = 1;
    // stageStep adds its step before using the colour, so the first block is drawn in the colour
    // one step after this one.
    state_.stageColour = kFirstStageColour;
}

// The window closes alone: the program, its other windows and their unsaved work stay. It hides
// first, so that no half-drawn plot stands behind the message and no resize while it shows
// restarts the window (a second message).
void drawstress::closeOnDataError() {
    // Closed before the message, because the window can stay around for as long as the message is
    // up.
    closeFiles();
    hide();
    ui::msgBox(kDataErrorMessage, ui::Buttons::Ok, ui::Icon::Question);
    unload();
}

// ---------------------------------------------------------------- stage step

// Draws and shows a block of TResults.txt as it is read.
class drawstress::PressDrawing final : public StageBlockEvents, public StageLoadEvents {
public:
    // Lives for one press and borrows the window. Its methods run in the middle of reading, so an
    // exception thrown by a drawing call also ends the reading and comes out in stageStep.
    explicit PressDrawing(drawstress& w) : w_(w) {}

    void elementCountRead(std::int16_t count) override { w_.Text3.setText(plainText(count)); }
    // The list is more than a choice for the user: drawStoredBlock reads it back by position to
    // learn the order of the block's elements. Sorting it or leaving out an entry would pair rows
    // with the wrong elements.
    void elementNumberRead(int element) override { w_.Combo3.addItem(plainText(element)); }
    // Node numbers are printed for each element, so a node shared by several elements is printed
    // several times at the same place. Black is for the labels only, and the stage colour is put
    // back afterwards.
    void elementListed(int element, MemberEnds ends) override {
        const Steps strict = Steps::strict();
        w_.Picture1.setForeColor(kBlack);
        printNodeNumber(w_.Picture1, w_.state_, ends.i, strict);
        printNodeNumber(w_.Picture1, w_.state_, ends.j, strict);
        printElementLabel(w_.Picture1, w_.state_, element, ends, strict);
        w_.Picture1.setForeColor(w_.state_.stageRgb());
    }
    void elementListDone() override { w_.Picture1.setForeColor(w_.state_.stageRgb()); }
    void nodeCountKnown(int count) override { w_.Text2.setText(plainText(count)); }
    // The reader has already chosen the colour from the two thresholds passed to it. The pen
    // colour is left changed, so whoever draws next has to set its own.
    void memberColoured(int, MemberEnds ends, std::uint32_t colour) override {
        const StressPlotState& s = w_.state_;
        w_.Picture1.setForeColor(colour);
        w_.Picture1.setDrawWidth(2);
        w_.Picture1.Line(nodeScreenX(s, ends.i), nodeScreenY(s, ends.i), nodeScreenX(s, ends.j),
                         nodeScreenY(s, ends.j));
    }
    // A stage may have no element to name for an extreme; the element box is then left blank while
    // the value is still shown.
    void extremesKnown(const StageExtremes& x) override {
        w_.Text8.setText(plainText(x.maximum));
        w_.Text9.setText(x.maximumElement ? plainText(*x.maximumElement) : "");
        w_.Text10.setText(plainText(x.minimum));
        w_.Text11.setText(x.minimumElement ? plainText(*x.minimumElement) : "");
    }
    void supportCountRead(std::int16_t count) override { w_.Text4.setText(plainText(count)); }
    // The same item goes into both lists. supportQueryClick later gets the row number back out of
    // the item's text, so the text must keep the form that supportRowOfItem reads.
    void supportRowRead(int, const std::string& item, double node, std::int16_t direction) override {
        w_.Combo4.addItem(item);
        w_.Combo5.addItem(item);
        w_.Picture1.setForeColor(kBlack);
        printSupport(w_.Picture1, w_.state_, node, direction, Steps::strict());
    }
    void supportRowsDone() override { w_.Picture1.setForeColor(w_.state_.stageRgb()); }

    // The drawing routines receive only the row number and look the record up in state_.loads, so
    // the reader must have stored the record before it raises this event.
    void recordRead(LoadGroup group, int row) override {
        if (group == LoadGroup::SelfWeight)
            w_.drawSelfWeightRow(row, w_.Picture1, Steps::strict());
        else
            w_.drawLoadRecord(group, row);
    }

private:
    drawstress& w_;
};

// Only tells the user. Unlike closeOnDataError it leaves the window and the files open.
void drawstress::pressFailed() {
    ui::msgBox(kPressFailureMessage, ui::Buttons::Ok, ui::Icon::Question);
}

// One press takes one marker and one block from the stress file, then the loads that go with it.
// The position in the files is the only record of which block comes next.
void drawstress::stageStep() {
    try {
        const auto red = singleValue(Combo1.text());
        const auto yellow = singleValue(Combo2.text());
        // Tested before anything is cleared or read, so a bad threshold costs no block: the
        // picture stays and the next press reads the same one. Zero passes here, a negative or
        // unreadable value does not.
        if (!red || !yellow || *red < 0 || *yellow < 0) {
            pressFailed();
            return;
        }

        Picture1.Cls();
        drawAxesGlyph(Picture1, Steps::strict());

        Combo3.clear();
        Combo4.clear();
        Combo5.clear();
        for (ui::TextBox* box : {&Text8, &Text9, &Text10, &Text11}) box->setText("");
        for (ui::ComboBox* box : {&Combo3, &Combo4, &Combo5}) box->setText("");
        // Has to follow the emptying of the query boxes, whose handlers can fill these read-outs
        // once more from the previous block's tables.
        for (ui::TextBox* box : {&Text12, &Text13, &Text14, &Text15, &Text16, &Text17, &Text18, &Text19, &Text20,
                                 &Text21, &Text22, &Text23})
            box->setText("");

        const std::string marker = files_.stress().text();
        // "TEND" means that no block is left: the user either starts again from the original
        // structure or closes the window. "END" is still followed by a block, which is read like a
        // stage and only captioned differently.
        if (marker == "TEND") {
            if (ui::msgBox(kRedisplayQuestion, ui::Buttons::YesNo, ui::Icon::None) == ui::Answer::Yes)
                restart();
            else
                unload();
            return;
        }

        Command4.setCaption("继续绘图");
        state_.stageColour += kStageColourStep;
        const std::uint32_t colour = state_.stageRgb();
        Picture1.setForeColor(colour);
        // The read-outs take the stage's hue, dark enough to read on their boxes.
        Text6.setForeColor(ui::draw::readableColour(colour, Text6.backColor()));
        Text6.setText(stageCaption(state_.stageCounter));
        // The caption uses the old value, so the first press shows stage 1 and leaves the counter
        // at 2. From here on it is no longer 1, which tells drawStoredBlock to draw a block and
        // not the original structure.
        ++state_.stageCounter;
        if (marker == "END") Text6.setText(kEnvelopeCaption);
        for (ui::Control* box : std::initializer_list<ui::Control*>{
                 &Text2, &Text3, &Text4, &Text8, &Text9, &Text10, &Text11, &Combo3, &Combo4, &Combo5, &Text12,
                 &Text13, &Text14, &Text15, &Text16, &Text17, &Text18, &Text19, &Text20, &Text21, &Text22, &Text23})
            box->setForeColor(ui::draw::readableColour(colour, box->backColor()));

        PressDrawing drawing(*this);
        // Fills state_ and draws in the same pass through the events. The thresholds are the
        // values checked above, so the whole block is coloured by one pair.
        readStageBlock(files_.stress(), state_, *red, *yellow, drawing);
        Combo6.setFocus();

        Picture1.setForeColor(kLoadOrange);
        Picture1.setDrawWidth(1);
        // Has to be set before the loads are read, because each symbol is drawn during the reading
        // and takes its scale from state_.
        state_.loadSymbolScale = text::parseNumber(Combo7.text());
        // A false result closes the load file alone; the stress file stays open for the next
        // press.
        if (!readStageLoads(files_.loads(), state_, drawing)) files_.closeLoadFile();
    } catch (const std::exception&) {
        pressFailed();
        return;
    }
    passOver([&] { Picture1.setDrawWidth(2); });
    passOver([&] { Picture1.setForeColor(state_.stageRgb()); });
}

// ---------------------------------------------------------------- load symbols

load_symbols::LoadSymbolContext drawstress::symbolContext() const {
    // Built anew for each record, so that it carries the transform and symbol scale of the moment.
    // It points into the window's picture and load tables and must not outlive the drawing call.
    load_symbols::LoadSymbolContext c;
    c.picture = &Picture1;
    c.loads = &state_.loads;
    c.nodeX = state_.nodeX;
    c.nodeY = state_.nodeY;
    c.elementKeys = state_.elementKeys;
    c.transform = state_.transform;
    c.k = state_.loadSymbolScale;
    return c;
}

void drawstress::drawLoadRecord(LoadGroup group, int row) {
    const load_symbols::LoadSymbolContext c = symbolContext();
    switch (group) {
    case LoadGroup::Nodal: load_symbols::DrawNodalLoad(c, row); break;
    case LoadGroup::MemberPoint: load_symbols::DrawMemberPointLoad(c, row); break;
    case LoadGroup::Distributed: load_symbols::DrawDistributedLoad(c, row); break;
    case LoadGroup::ForcedDisplacement: load_symbols::DrawForcedDisplacement(c, row); break;
    case LoadGroup::CableTension: load_symbols::DrawCableTension(c, row); break;
    case LoadGroup::Temperature: load_symbols::DrawTemperatureLoad(c, row); break;
    case LoadGroup::SelfWeight: break;  // drawn by the window itself
    }
}

void drawstress::drawSelfWeightRow(int row, ui::PictureBox& p, Steps step) {
    // The row stays in the table when the box is unticked, so ticking it later brings the symbols
    // back by a repaint, without reading a file.
    if (Check1.value() != ui::CheckBox::Checked) return;
    const load_symbols::LoadTable& t = state_.loads.selfWeight;
    const double q = t.at(row, 4);
    // Written as a negated test so that a value that is not a number is left out along with zero
    // and negative loads.
    if (!(q > 0)) return;
    const double i = t.at(row, 2);
    const double j = t.at(row, 3);
    drawSelfWeightSymbol(p, nodeScreenX(state_, i), nodeScreenY(state_, i), nodeScreenX(state_, j),
                         nodeScreenY(state_, j), state_.transform.s, state_.loadSymbolScale, q, step);
}

// ---------------------------------------------------------------- repaint and zoom

void drawstress::repaint() {
    // The picture keeps its size and scroll position here; only zoomClick changes them.
    passOver([&] { Picture1.Cls(); });
    drawAxesGlyph(Picture1, Steps::passingOver());
    drawStoredBlock();
}

void drawstress::zoomClick() {
    const auto z = singleValue(Combo6.text());
    if (!z) return;
    passOver([&] { Picture1.Cls(); });
    passOver([&] {
        // Zoom scales the picture, not the frame: with a frame 9735 wide, zoom 2.0 gives a picture
        // 19470 wide.
        Picture1.resizeTo(static_cast<float>(static_cast<float>(Picture2Host.width()) * *z), Picture1.bounds().height);
    });
    passOver([&] {
        Picture1.resizeTo(Picture1.bounds().width, static_cast<float>(static_cast<float>(Picture2Host.height()) * *z));
    });
    // Centres the picture on the frame. In the example of 9735 and 19470 the left edge lands at
    // about -4867, with as much hidden on the right.
    passOver([&] { Picture1.moveTo((Picture2Host.width() - Picture1.bounds().width) / 2, Picture1.bounds().top); });
    passOver([&] { Picture1.moveTo(Picture1.bounds().left, (Picture2Host.height() - Picture1.bounds().height) / 2); });
    // Set first because the computed values below may not fit and are then dropped; without this
    // the bars would keep the step of the previous zoom.
    passOver([&] { HScroll1.setLargeChange(32767); });
    passOver([&] { VScroll1.setLargeChange(32767); });
    // A large change that leaves 16 bits (zoom 1.0, where the picture is the frame) keeps 32767.
    passOver([&] {
        const double frame = Picture2Host.width();
        // The step is the visible width relative to the hidden width, in percent of the bar: at
        // zoom 3.0 it is 9735 / (19470 + 1) * 100, about 50, so two steps cross the picture. The +
        // 1 keeps the divisor from being zero at zoom 1.0.
        HScroll1.setLargeChange(text::toInt16(frame / (Picture1.bounds().width - frame + 1) *
                                              (HScroll1.max() - HScroll1.min())));
    });
    passOver([&] {
        const double frame = Picture2Host.height();
        VScroll1.setLargeChange(text::toInt16(frame / (Picture1.bounds().height - frame + 1) *
                                              (VScroll1.max() - VScroll1.min())));
    });
    // The middle of the range matches the centring above. The two direct calls that follow are
    // still needed, since a bar already at 50 has no change to report.
    passOver([&] { HScroll1.setValue(50); });
    passOver([&] { VScroll1.setValue(50); });
    positionHorizontally();
    positionVertically();
    drawAxesGlyph(Picture1, Steps::passingOver());
    drawStoredBlock();
}

// The picture of the block last read (or the original structure) from the stored state, at the
// picture's present size. Every statement passes over its failure.
void drawstress::drawStoredBlock() {
    const Steps step = Steps::passingOver();
    StressPlotState& s = state_;
    step([&] {
        const ui::draw::ControlBounds b = Picture1.bounds();
        // Computed again because the picture may have been resized since the last drawing; nodes,
        // symbols and the hover test all use this transform.
        s.transform = plot::fitPlotTransform(b.width, b.height, s.largestX, s.largestY);
    });
    if (s.stageCounter == 1) {
        drawOriginalStructure(Picture1, s, step);
        return;
    }

    // The element numbers of the block in list order: the element query's list.
    auto listedElement = [&](int i) -> std::optional<int> {
        // The list counts from 0 and the rows from 1. The range test guards the unchecked
        // subscripts below, and an item that is missing or unreadable leaves out its own row while
        // the others are still drawn.
        try {
            const auto n = wholeValue(Combo3.item(i - 1));
            if (n && *n >= 0 && *n <= kElementSlots) return *n;
        } catch (const std::exception&) {
        }
        return std::nullopt;
    };
    for (int i = 1; i <= s.stageElementCount; ++i) {
        const auto e = listedElement(i);
        if (!e) continue;
        const MemberEnds ends = codeEnds(s.stageElements[static_cast<std::size_t>(*e)]);
        step([&] { Picture1.setForeColor(kBlack); });
        printNodeNumber(Picture1, s, ends.i, step);
        printNodeNumber(Picture1, s, ends.j, step);
        printElementLabel(Picture1, s, *e, ends, step);
    }
    for (int i = 1; i <= s.stageForceRowCount; ++i) {
        const auto e = listedElement(i);
        if (!e) continue;
        const MemberEnds ends = codeEnds(s.stageElements[static_cast<std::size_t>(*e)]);
        // The thresholds are taken from the boxes as they stand now, which is how a changed
        // threshold recolours the block without reading the file again.
        const auto red = singleValue(Combo1.text());
        const auto yellow = singleValue(Combo2.text());
        if (!red || !yellow) continue;  // no colour can be told: the member is left out
        const double m = largestMagnitude(s.stageStresses[static_cast<std::size_t>(*e)]);
        step([&] { Picture1.setForeColor(memberColour(m, *red, *yellow)); });
        step([&] {
            Picture1.Line(nodeScreenX(s, ends.i), nodeScreenY(s, ends.i), nodeScreenX(s, ends.j),
                          nodeScreenY(s, ends.j));
        });
    }
    for (int i = 1; i <= s.stageSupportCount; ++i) {
        step([&] {
            const double code = s.stageSupports.at(static_cast<std::size_t>(i))[0];
            const double node = std::trunc(code);
            // The two digits after the decimal point of the code are the direction: 27.0202 gives
            // node 27, and 2702.02 - 2700 = 2.02 becomes direction 2.
            const std::int16_t direction = text::toInt16(code * 100 - node * 100);
            Picture1.setForeColor(kBlack);
            printSupport(Picture1, s, node, direction, step);
        });
    }

    step([&] { Picture1.setForeColor(kLoadOrange); });
    step([&] { Picture1.setDrawWidth(1); });
    // Read again from the box, so that a new choice of symbol scale takes effect on a plain
    // repaint.
    step([&] { s.loadSymbolScale = text::parseNumber(Combo7.text()); });
    if (s.stageLoadHeader != "END") {
        for (int r = 1; r <= s.loads.selfWeight.count; ++r)
            step([&] { drawSelfWeightRow(r, Picture1, step); });
        // Starts at 1 because self-weight has its own loop above, with its own check box and
        // drawing routine.
        for (int g = 1; g < kLoadGroupCount; ++g) {
            const auto group = static_cast<LoadGroup>(g);
            const int count = loadTable(s.loads, group).count;
            for (int r = 1; r <= count; ++r) step([&] { drawLoadRecord(group, r); });
        }
    }
    // The member lines above set no width of their own, so the next redraw depends on the 2 put
    // back here.
    step([&] { Picture1.setDrawWidth(2); });
    step([&] { Picture1.setForeColor(s.stageRgb()); });
}

// ---------------------------------------------------------------- scrolling and hover

void drawstress::positionHorizontally() {
    passOver([&] {
        const int range = static_cast<std::int16_t>(HScroll1.max() - HScroll1.min());
        // At value 0 the left edges of picture and frame meet, at 100 the right edges do. With a
        // picture of 19470 in a frame of 9735, value 25 gives -9735 * 25 / 100, about -2434. A
        // range of zero would divide by zero, so the picture then stays; the return leaves only
        // the lambda and the focus still moves.
        if (range == 0) return;
        const float left = static_cast<float>(Picture2Host.width() - Picture1.bounds().width) *
                           static_cast<float>(HScroll1.value()) / static_cast<float>(range);
        Picture1.moveTo(left, Picture1.bounds().top);
    });
    passOver([&] { Combo6.setFocus(); });
}

void drawstress::positionVertically() {
    passOver([&] {
        // Same rule as for the horizontal bar, applied to the heights; the left edge is passed
        // through unchanged.
        const int range = static_cast<std::int16_t>(VScroll1.max() - VScroll1.min());
        if (range == 0) return;
        const float top = static_cast<float>(Picture2Host.height() - Picture1.bounds().height) *
                          static_cast<float>(VScroll1.value()) / static_cast<float>(range);
        Picture1.moveTo(Picture1.bounds().left, top);
    });
    passOver([&] { Combo6.setFocus(); });
}

void drawstress::hoverAt(double x, double y) {
    const StressPlotState& s = state_;
    if (s.nodeCount < 1) return;
    passOver([&] {
        const ui::draw::ControlBounds b = Label32.bounds();
        // Puts the lower right corner of the label at the pointer, so that the number stands above
        // and to the left of it. This happens on each move, whether or not a node is near.
        Label32.moveTo(x - b.width, y - b.height);
    });
    for (int i = 1; i <= s.nodeCount; ++i) {
        const double nx = s.transform.x0 + s.transform.s * s.nodeX[static_cast<std::size_t>(i)];
        const double ny = s.transform.y0 + s.transform.s * s.nodeY[static_cast<std::size_t>(i)];
        // A node counts as hit inside a square reaching just under 30 to each side of it. Where
        // nodes lie closer together than that, the lowest number wins because the search stops at
        // the first hit.
        if (std::fabs(x - nx) < 30 && std::fabs(y - ny) < 30) {
            Label32.setCaption(plainText(i));
            Label32.setVisible(true);
            return;
        }
    }
    Label32.setCaption("");
    Label32.setVisible(false);
}

// ---------------------------------------------------------------- picture saving

void drawstress::savePicture() {
    try {
        CommonDialog1.filter = "BMP Files(*.BMP)|*.bmp";
        CommonDialog1.filterIndex = 1;
        if (CommonDialog1.showSave()) {
            const std::string name = CommonDialog1.fileName;
            bool write = true;
            // Only an existing file raises the question; a new name is written directly, and any
            // answer but yes leaves the old file alone.
            if (ui::fileExists(name))
                write = ui::msgBox(kOverwriteQuestion, ui::Buttons::YesNo, ui::Icon::None, "提示", 0) ==
                        ui::Answer::Yes;
            if (write) ui::saveOrTell(name, [&] { Picture1.SavePicture(name); });
        }
    } catch (const std::exception&) {
        // A dialog that cannot be shown or a name that cannot be looked up: as a cancel.
    }
    // Reached after a save, a cancel and a failure alike, since a file dialog can leave the
    // program in another current folder.
    ui::enterProgramFolder();
}

// ---------------------------------------------------------------- thresholds

void drawstress::thresholdChange(bool red) {
    // Keeps red at or above yellow by letting the edited box win: with 170 and 100, typing 60 into
    // red brings yellow down to 60. The copy raises the other box's own Change, which finds the
    // two equal and copies nothing further.
    try {
        const auto r = singleValue(Combo1.text());
        const auto y = singleValue(Combo2.text());
        if (!r || !y) return;  // half typed: nothing to correct yet
        // One value at or below zero resets both boxes to 1. r and y keep their old values, but
        // the comparison below copies box texts, so at most it copies a 1 onto a 1.
        if (*r <= 0 || *y <= 0) {
            Combo1.setText("1");
            Combo2.setText("1");
        }
        // When a change of red moves yellow, this line is reached through the Change of Combo2, so
        // the green read-out follows in that case too.
        if (!red) Text7.setText(Combo2.text());
        if (*r < *y) {
            if (red)
                Combo2.setText(Combo1.text());
            else
                Combo1.setText(Combo2.text());
        }
    } catch (const std::exception&) {
        return;
    }
    repaint();
}

void drawstress::thresholdClick(bool red) {
    auto yellowAboveRed = [&] {
        const auto r = singleValue(Combo1.text());
        const auto y = singleValue(Combo2.text());
        // A threshold that cannot be read fails the test, and the copy is made all the same.
        return !r || !y || *y > *r;
    };
    // A pick from the list follows the rule of typing: the box picked from stays and the other is
    // moved to it if yellow would exceed red.
    if (red) {
        if (yellowAboveRed()) passOver([&] { Combo2.setText(Combo1.text()); });
    } else {
        passOver([&] { Text7.setText(Combo2.text()); });
        if (yellowAboveRed()) passOver([&] { Combo1.setText(Combo2.text()); });
    }
    repaint();
}

void drawstress::thresholdLostFocus(bool red) {
    ui::ComboBox& box = red ? Combo1 : Combo2;
    // An unreadable text counts as 0, so empty, unreadable, zero and negative entries all become
    // "1". thresholdChange lets half-typed text stand, and leaving the box is where it gets
    // settled.
    const float v = singleValue(box.text()).value_or(0.0f);
    if (v <= 0) passOver([&] { box.setText("1"); });
}

// ---------------------------------------------------------------- queries

void drawstress::emptyElementQuery() {
    // Text17 is not in this list because it belongs to the support query.
    for (ui::TextBox* box : {&Text12, &Text13, &Text14, &Text15, &Text16, &Text18, &Text19, &Text20, &Text21,
                             &Text22, &Text23})
        passOver([&] { box->setText(""); });
}

void drawstress::fillElementQuery(int n) {
    // Slots go by element number, not by place in the list. A number outside the table raises an
    // exception, which both callers swallow.
    const std::size_t slot = static_cast<std::size_t>(slotIndex(n, kElementSlots));
    const MemberEnds ends = codeEnds(state_.stageElements.at(slot));
    Text12.setText(nodePairText(ends.i, ends.j));
    const auto& stresses = state_.stageStresses.at(slot);
    Text13.setText(plainText(stresses[0]));
    Text14.setText(plainText(stresses[1]));
    Text15.setText(plainText(stresses[2]));
    Text16.setText(plainText(stresses[3]));
    const auto& forces = state_.stageForces.at(slot);
    ui::TextBox* boxes[] = {&Text18, &Text19, &Text20, &Text21, &Text22, &Text23};
    for (std::size_t k = 0; k < 6; ++k) boxes[k]->setText(plainText(forces[k]));
}

// The read-outs are emptied first, so that a number that cannot be used shows blanks and not the
// values of the element asked for before.
void drawstress::elementQueryChange() {
    emptyElementQuery();
    try {
        if (Combo3.text().empty()) Combo3.setText("1");
        const auto n = wholeValue(Combo3.text());
        if (!n || *n < 1) return;
        // Written back before the upper limit is tested: a number beyond kElementSlots stays
        // visible in the box while its read-outs stay blank.
        Combo3.setText(plainText(*n));
        if (*n > kElementSlots) return;
        fillElementQuery(*n);
    } catch (const std::exception&) {
    }
}

// Takes the number from the chosen list entry, not from the box text. An index below 0 means
// nothing is chosen. No emptying is needed, as a successful fill overwrites all eleven boxes.
void drawstress::elementQueryClick() {
    try {
        const int index = Combo3.listIndex();
        if (index < 0) return;
        const auto n = wholeValue(Combo3.item(index));
        if (n) fillElementQuery(*n);
    } catch (const std::exception&) {
    }
}

void drawstress::fillSupportQuery(int row) {
    // The row is the support's place in the block, counted from 1, not its node number. Entry 0 of
    // the row is the support code and entry 1 the reaction.
    const auto& r = state_.stageSupports.at(static_cast<std::size_t>(slotIndex(row, kSupportSlots)));
    Combo5.setText(supportCodeText(r[0]));
    Text17.setText(plainText(r[1]));
}

// Works like elementQueryChange, except that the typed number is a row of the support table:
// typing 3 asks for the block's third support, whatever its node.
void drawstress::supportQueryChange() {
    passOver([&] { Combo5.setText(""); });
    passOver([&] { Text17.setText(""); });
    try {
        if (Combo4.text().empty()) Combo4.setText("1");
        const auto n = wholeValue(Combo4.text());
        if (!n || *n < 1) return;
        Combo4.setText(plainText(*n));
        if (*n > kSupportSlots) return;
        fillSupportQuery(*n);
    } catch (const std::exception&) {
    }
}

void drawstress::supportQueryClick() {
    try {
        const int index = Combo4.listIndex();
        if (index < 0) return;
        // The items are support codes and not plain numbers, so the row is taken out of the item's
        // text; an item without a readable row changes nothing.
        const auto row = supportRowOfItem(Combo4.item(index));
        if (row) fillSupportQuery(*row);
    } catch (const std::exception&) {
    }
}

}  // namespace molva::mordavex::stress
