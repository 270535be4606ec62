/*
 * Plots a structure and then its displaced shape, one calculation stage per button press. A reset,
 * run on resize or refresh, reopens both result files, reads the header, fits the drawing to the
 * picture and draws the original structure. Each stage step reads the next block forward from the
 * displacement file, with its loads, into state_ and draws from there. Redraw and zoom draw again
 * from state_ and leave the readers where they stand, unless a reported failure forces a reset.
 * The stage counter ties the two modes together: 1 means no stage has been stepped yet, so a
 * redraw shows the original structure.
 */
#include "mordavex/deformation_plot/drawmove.h"

#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

#include "common/codes/result_set.h"
#include "common/document_opener/document_opener.h"
#include "common/plot_transform/plot_transform.h"
#include "mordavex/deformation_plot/deformation_drawing.h"
#include "platform/text/numbers.h"
#include "platform/ui/classic_look.h"
#include "platform/ui/desktop.h"
#include "platform/ui/programs.h"
#include "platform/ui/saving.h"

namespace molva::mordavex::deformation {

namespace {

constexpr ui::Rgb kHeaderLabelColour = ui::rgb(255, 224, 192);
// The rows of largest and smallest values share these three tints, so X, Y and rotation can be
// told apart by column in both rows.
constexpr ui::Rgb kXLabelColour = ui::rgb(255, 192, 192);
constexpr ui::Rgb kYLabelColour = ui::rgb(192, 255, 192);
constexpr ui::Rgb kRotationLabelColour = ui::rgb(255, 192, 255);
constexpr ui::Rgb kQueryLabelColour = ui::rgb(0, 64, 0);

// A statement whose failure is passed over.
template <class Fn>
void passOver(const Fn& fn) {
    // Exceptions outside std::exception still go through to the caller. The work in fn stops at
    // its first failing statement, which is why callers wrap single statements when the following
    // ones must still run.
    try {
        fn();
    } catch (const std::exception&) {
    }
}

ui::PictureBox& newPictureBox(QWidget* parent) { return *new ui::PictureBox(parent); }

}  // namespace

// The frame, the drawing and the hover label are nested: Picture1 is created inside Picture2, and
// Label28 inside Picture1, so the label's coordinates are those of the drawing. Picture2 refers to
// the widget held by Picture2Host, so the host has to be constructed first.
drawmove::drawmove()
    : ui::Form("drawmove"),
      Label1(this, "项目名称"),
      Text1(this),
      Label7(this, "工况信息"),
      Text6(this),
      Label4(this, "放大比例"),
      Combo1(this),
      Label2(this, "节点总数"),
      Text2(this),
      Label5(this, "单元总数"),
      Text4(this),
      Label3(this, "支座总数"),
      Text3(this),
      Label6(this, " X最大位移"),
      Label13(this, "相应节点"),
      Label9(this, " Y最大位移"),
      Label15(this, "相应节点"),
      Label11(this, "最大转角"),
      Label17(this, "相应节点"),
      Text5(this),
      Text12(this),
      Text8(this),
      Text14(this),
      Text9(this),
      Text16(this),
      Label8(this, " X最小位移"),
      Label14(this, "相应节点"),
      Label10(this, " Y最小位移"),
      Label16(this, "相应节点"),
      Label12(this, "最小转角"),
      Label18(this, "相应节点"),
      Text7(this),
      Text13(this),
      Text10(this),
      Text15(this),
      Text11(this),
      Text17(this),
      Command1(this, kOverlayCaption),
      Command5(this, kPerStageCaption),
      Command4(this, "屏幕刷新"),
      Command3(this, "查阅数据"),
      Shape1(this),
      Label19(this, "位移查询"),
      Label20(this, "节点编号"),
      Combo2(this),
      Label21(this, "X坐标"),
      Label22(this, "Y坐标"),
      Label23(this, "X位移"),
      Label24(this, "Y位移"),
      Label25(this, "C转角"),
      Text18(this),
      Text19(this),
      Text20(this),
      Text21(this),
      Text22(this),
      Command6(this, "保存图片"),
      Combo3(this, ui::ComboStyle::DropDownList),
      Combo4(this, ui::ComboStyle::DropDownList),
      Command2(this, "退出"),
      Check1(this),
      Picture2Host(this, new ui::PictureBox),
      Picture2(static_cast<ui::PictureBox&>(*Picture2Host.widget())),
      Picture1(newPictureBox(&Picture2)),
      Label28(*new ui::PictureLabel(&Picture1)),
      HScroll1(this, ui::Orientation::Horizontal),
      VScroll1(this, ui::Orientation::Vertical),
      Image1(this) {
    // The properties are set before any handler is attached, so a value given in design() cannot
    // start a redraw or a file read.
    design();
    wire();
}

drawmove::~drawmove() = default;

void drawmove::design() {
    setCaption("结构变形图");
    auto place = [](ui::Control& c, double left, double top, double width, double height) {
        c.move(left, top, width, height);
    };

    // Header row at top 120.
    place(Label1, 60, 120, 1155, 285);
    place(Text1, 1275, 120, 1425, 285);
    place(Label7, 2760, 120, 900, 285);
    place(Text6, 3720, 120, 900, 285);
    place(Label4, 4680, 120, 900, 285);
    place(Combo1, 5640, 120, 1020, 300);
    place(Label2, 6720, 120, 900, 285);
    place(Text2, 7680, 120, 660, 285);
    place(Label5, 8400, 120, 900, 285);
    place(Text4, 9360, 120, 660, 285);
    place(Label3, 10080, 120, 900, 285);
    place(Text3, 11040, 120, 660, 285);
    for (ui::Label* l : {&Label1, &Label7, &Label4, &Label2, &Label5, &Label3}) l->setBackColor(kHeaderLabelColour);
    Text6.setToolTip("显示当前工况编号");
    Label4.setToolTip("选择位移放大比例，以便观察结构变形趋势");
    Combo1.setToolTip("位移值放大系数");

    // The stage extremes: largest values at top 480, smallest at 840.
    auto extremeRow = [&](double top, ui::Label& xl, ui::TextBox& xt, ui::Label& xn, ui::TextBox& xnt, ui::Label& yl,
                          ui::TextBox& yt, ui::Label& yn, ui::TextBox& ynt, ui::Label& rl, ui::TextBox& rt,
                          ui::Label& rn, ui::TextBox& rnt) {
        place(xl, 60, top, 1155, 285);
        place(xt, 1275, top, 945, 285);
        place(xn, 2280, top, 900, 285);
        place(xnt, 3240, top, 780, 285);
        place(yl, 4080, top, 1020, 285);
        place(yt, 5160, top, 1020, 285);
        place(yn, 6240, top, 900, 285);
        place(ynt, 7200, top, 780, 285);
        place(rl, 8040, top, 900, 285);
        place(rt, 9000, top, 1020, 285);
        place(rn, 10080, top, 900, 285);
        place(rnt, 11040, top, 660, 285);
        xl.setBackColor(kXLabelColour);
        xn.setBackColor(kXLabelColour);
        yl.setBackColor(kYLabelColour);
        yn.setBackColor(kYLabelColour);
        rl.setBackColor(kRotationLabelColour);
        rn.setBackColor(kRotationLabelColour);
    };
    // The order of the boxes here has to agree with showExtremes, which writes by box name. For
    // example, Text5 and Text12 are the largest X displacement and its node, and Text7 and Text13
    // the smallest.
    extremeRow(480, Label6, Text5, Label13, Text12, Label9, Text8, Label15, Text14, Label11, Text9, Label17, Text16);
    extremeRow(840, Label8, Text7, Label14, Text13, Label10, Text10, Label16, Text15, Label12, Text11, Label18, Text17);
    for (ui::Label* l : {&Label6, &Label9}) l->setToolTip("当前工况所有节点最大位移");
    for (ui::Label* l : {&Label8, &Label10}) l->setToolTip("当前工况所有节点最小位移");
    Label11.setToolTip("当前工况所有节点最大转角");
    Label12.setToolTip("当前工况所有节点最小转角");

    // Left column.
    place(Command1, 60, 1200, 1035, 495);
    place(Command5, 60, 1740, 1035, 495);
    place(Command4, 60, 2280, 1035, 375);
    place(Command3, 60, 2700, 1035, 375);
    Command1.setBackColor(ui::rgb(255, 224, 192));
    Command5.setBackColor(ui::rgb(192, 255, 192));
    Command1.setToolTip("各工况变形叠加显示");
    Command5.setToolTip("各工况变形单独显示");

    place(Shape1, 60, 3120, 1110, 3615);
    Shape1.setBorderWidth(2);
    place(Label19, 120, 3180, 975, 225);
    place(Label20, 120, 3410, 975, 225);
    place(Combo2, 120, 3640, 975, 300);
    Combo2.setToolTip("选择节点");
    ui::Label* queryLabels[] = {&Label21, &Label22, &Label23, &Label24, &Label25};
    ui::TextBox* queryBoxes[] = {&Text18, &Text19, &Text20, &Text21, &Text22};
    const double boxTops[] = {4220, 4780, 5320, 5860, 6380};
    // Each label sits 240 above its box and is 225 high, which leaves a gap of 15. The first label
    // is at 4220 - 240 = 3980, just under Combo2, which ends at 3640 + 300 = 3940.
    for (int i = 0; i < 5; ++i) {
        place(*queryLabels[i], 120, boxTops[i] - 240, 975, 225);
        place(*queryBoxes[i], 120, boxTops[i], 975, 270);
    }
    for (ui::Label* l : {&Label19, &Label20, &Label21, &Label22, &Label23, &Label24, &Label25})
        l->setForeColor(kQueryLabelColour);

    place(Command6, 60, 6780, 1035, 375);
    // The two lists share the column's width up to the picture: "10.0" and "500" read whole.
    place(Combo3, 0, 7200, 645, 300);
    Combo3.setToolTip("图形放大倍数，图形出现错误时请选用小倍数放大系数");
    place(Combo4, 645, 7200, 555, 300);
    Combo4.setToolTip("加载符号放大比例");
    place(Command2, 60, 7540, 855, 375);
    place(Check1, 940, 7600, 240, 255);
    Check1.setToolTip("选择是否显示自重荷载(kN/m)");

    // These boxes are read-outs filled by code; locking them keeps the user from typing over
    // results. The inputs are the combo boxes.
    for (ui::TextBox* t : {&Text1, &Text2, &Text3, &Text4, &Text5, &Text6, &Text7, &Text8, &Text9, &Text10, &Text11,
                           &Text12, &Text13, &Text14, &Text15, &Text16, &Text17, &Text18, &Text19, &Text20, &Text21,
                           &Text22})
        t->setLocked(true);

    // The picture: the frame, the drawing inside it, the hover label, the scroll bars.
    Picture2.setBorderStyle(ui::PictureBox::BorderStyle::FixedSingle);
    // The scroll bars below are placed against these edges: 1200 + 6495 = 7695 is the top of
    // HScroll1 and 1200 + 10215 = 11415 the left of VScroll1. layout() keeps the same adjacency
    // for other window sizes.
    Picture2.setBounds(1200, 1200, 10215, 6495);
    Picture1.setBorderStyle(ui::PictureBox::BorderStyle::None);
    Picture1.setBounds(0, 0, 10215, 6495);
    Picture1.setBackColor(0xFFFFFF);
    Picture1.setTextHalo(true);  // no member runs through a node number or a load value
    Label28.setBounds(375, 480, 300, 210);
    Label28.setCaption("999");
    Label28.setBorder(true);
    // A control on the picture, in the controls' face, its digits filling the label edge to edge.
    Label28.setFont(ui::layoutFont());
    Label28.setIndent(0);
    Label28.setTextAlignment(ui::PictureLabel::Alignment::Right);
    Label28.setBackColor(ui::draw::sys::WindowBackground);
    Label28.setForeColor(ui::draw::sys::WindowText);
    // The 0 to 100 range makes a bar's value a percentage of the picture's travel. The large
    // change is a starting value that ApplyZoom replaces when the zoom gives a usable one.
    for (ui::ScrollBar* bar : {&HScroll1, &VScroll1}) {
        bar->setMin(0);
        bar->setMax(100);
        bar->setLargeChange(32767);
    }
    place(HScroll1, 1200, 7695, 10215, 240);
    place(VScroll1, 11415, 1200, 240, 6495);
    place(Image1, 11415, 7695, 240, 240);
}

// The handlers capture this, so they may run only while the form exists. Choosing an entry redraws
// directly, while changed text in Combo1 and Combo3 is first checked and, where needed, replaced.
void drawmove::wire() {
    Command1.onClick = [this] { StepStageOverlay(); };
    Command5.onClick = [this] { StepStagePerStage(); };
    Command4.onClick = [this] { ResizeHandling(); };
    Command3.onClick = [] { common::OpenResultReport(); };
    Command2.onClick = [this] { Quit(); };
    Command6.onClick = [this] { SavePicture(); };
    Combo1.onChange = [this] { CheckFactorText(); };
    Combo1.onClick = [this] { RedrawCurrentPicture(); };
    Check1.onClick = [this] { passOver([this] { RedrawCurrentPicture(); }); };
    Combo4.onClick = [this] { passOver([this] { RedrawCurrentPicture(); }); };
    Combo3.onChange = [this] { CheckZoomText(); };
    Combo3.onClick = [this] { ApplyZoom(); };
    Combo2.onChange = [this] { QueryNodeTyped(); };
    Combo2.onClick = [this] { QueryNodeChosen(); };
    HScroll1.onChange = [this] { positionHorizontally(); };
    VScroll1.onChange = [this] { positionVertically(); };
    // The position is updated before the focus moves to Combo3, and the focus change is wrapped
    // separately, so a refused focus cannot undo the scrolling.
    HScroll1.onScroll = [this] {
        positionHorizontally();
        passOver([this] { Combo3.setFocus(); });
    };
    VScroll1.onScroll = [this] {
        positionVertically();
        passOver([this] { Combo3.setFocus(); });
    };
    Picture1.onMouseMove = [this](int, int, double x, double y) { HoverAt(x, y); };
    Picture1.onMouseUp = [this](int, int, double, double) { passOver([this] { Combo3.setFocus(); }); };
}

// ---- Loading, layout, reset ----

void drawmove::onLoad() {
    // The result files are not read here. The first picture comes through onResize, which runs the
    // full reset.
    passOver([this] { move(50, 50, 11800, 8500); });
    for (int v = 1; v <= 10; ++v) Combo1.addItem(std::to_string(v));
    for (int v = 20; v <= 100; v += 10) Combo1.addItem(std::to_string(v));
    Combo1.addItem("150");
    for (int v = 200; v <= 1000; v += 100) Combo1.addItem(std::to_string(v));
    for (int v = 1200; v <= 2000; v += 200) Combo1.addItem(std::to_string(v));
    for (int v : {3000, 4000, 5000}) Combo1.addItem(std::to_string(v));
    // Counting in whole tenths avoids accumulated floating-point error: 10 gives "1.0", 15 gives
    // "1.5" and 100 gives "10.0".
    for (int tenths = 10; tenths <= 100; ++tenths)
        Combo3.addItem(std::to_string(tenths / 10) + "." + std::to_string(tenths % 10));
    for (int v = 1; v <= 10; ++v) Combo4.addItem(std::to_string(v));
    for (int v = 20; v <= 100; v += 10) Combo4.addItem(std::to_string(v));
    for (int v = 200; v <= 500; v += 100) Combo4.addItem(std::to_string(v));
    // The counter has to be 1 before anything is drawn, because redraw() takes that value as the
    // original structure.
    state_.stageCounter = 1;
    setWindowState(ui::WindowState::Maximized);
}

// Any resize starts the plot over: the stage goes back to the first and the files are reopened,
// even if several stages had been stepped.
void drawmove::onResize() { ResizeHandling(); }

void drawmove::onUnload(bool& /*cancel*/) { closeFiles(); }

void drawmove::ResizeHandling() {
    // The layout comes first because windowReset fits the drawing to the size Picture1 has at that
    // moment.
    layout();
    windowReset();
}

void drawmove::layout() {
    // The 1495 covers the 1200 in front of the frame, the 240 of the scroll bar and a margin of
    // 55. A client width of 11800 gives a frame of 10305, and VScroll1 then ends at 1200 + 10305 +
    // 240 = 11745. Each step is wrapped alone, so one refused move does not stop the rest.
    passOver([this] { Picture2Host.setWidth(scaleWidth() - 1495); });
    passOver([this] { Picture2Host.setHeight(scaleHeight() - 1495); });
    passOver([this] {
        // The bars and the corner piece are placed from the frame's new size, so they have to
        // follow the two size changes above.
        HScroll1.move(Picture2Host.left(), Picture2Host.top() + Picture2Host.height(), Picture2Host.width(),
                      HScroll1.height());
    });
    passOver([this] {
        VScroll1.move(Picture2Host.left() + Picture2Host.width(), Picture2Host.top(), VScroll1.width(),
                      Picture2Host.height());
    });
    passOver([this] { Image1.move(VScroll1.left(), HScroll1.top()); });
    state_.clearNodes();
    passOver([this] {
        double width = Picture2Host.width();
        double height = Picture2Host.height();
        // The drawing keeps a minimum size of 3700 by 3600, even when the frame is smaller. A
        // frame 3000 wide fails the test, as 3000 - 2700 = 300 is below 1000, and the picture
        // becomes 3700 wide inside it.
        if (width - 2700 < 1000) width = 3700;
        if (height - 3100 < 500) height = 3600;
        Picture1.resizeTo(width, height);
    });
}

// Brings the window back to the original structure, ready for the first stage. A missing
// displacement file, or an exception while reading, fitting or drawing, ends in closeOnDataError,
// so the window does not stay open half filled.
void drawmove::windowReset() {
    const std::filesystem::path folder = ui::programFolder();
    if (!ui::fileExists(folder / codes::kDisplacementFile)) {
        closeOnDataError();
        return;
    }
    try {
        Combo1.setText("10");
        Text6.setText("原结构图");
        // Text1 to Text4 are left out of this list because the header values fill them further
        // down.
        for (ui::TextBox* t : {&Text5, &Text7, &Text8, &Text9, &Text10, &Text11, &Text12, &Text13, &Text14, &Text15,
                               &Text16, &Text17, &Text18, &Text19, &Text20, &Text21, &Text22})
            t->setText("");
        Command1.setCaption(kOverlayCaption);
        Command5.setCaption(kPerStageCaption);
        // The readers move forward through their files, so reopening them is what brings the
        // stepping back to the first stage.
        closeFiles();
        displacementFile_ = text::ItemReader::fromFile(folder / codes::kDisplacementFile, text::FileKind::DisplacementResults);
        loadFile_ = text::ItemReader::fromFile(folder / codes::kStageLoadFile, text::FileKind::StageLoads);

        // The header has to be taken first: it stands before the stage blocks, and it fills the
        // counts used below.
        const Header header = readHeader(*displacementFile_, state_);
        Text1.setText(header.projectName);
        Text1.setToolTip(header.projectName);  // a name longer than the box reads whole here
        Text2.setText(std::to_string(state_.nodeCount));
        Combo2.clear();
        for (int i = 1; i <= state_.nodeCount; ++i) Combo2.addItem(std::to_string(i));
        Text4.setText(std::to_string(state_.elementCount));
        Text3.setText(std::to_string(state_.supportCount));
        // The fit uses the picture's inner size and the structure's extents, so it belongs after
        // both the layout and the header, and before the first drawing call.
        state_.transform =
            plot::fitPlotTransform(Picture1.scaleWidth(), Picture1.scaleHeight(), state_.maxX, state_.maxY);
        drawOriginalStructure(Picture1, state_, Steps::strict());

        state_.stageCounter = 1;
        // stageBlock adds its colour step before drawing, so the first stage appears one step
        // beyond this colour.
        state_.stageColour = kFirstStageColour;
    } catch (const std::exception&) {
        closeOnDataError();
        return;
    }
    // These settings are outside the try above, so a refused selection or focus does not count as
    // damaged data and does not close the window.
    passOver([this] {
        Combo3.setListIndex(0);
        Combo3.setFocus();
    });
    // Index 9 is the tenth entry of the list filled in onLoad, "10".
    passOver([this] { Combo4.setListIndex(9); });
}

// The window closes alone: the program, its other windows and their unsaved work stay. It hides
// first, so that no half-reset plot stands behind the message and no resize the window manager
// makes while the message shows resets it again (a second message).
void drawmove::closeOnDataError() {
    closeFiles();
    hide();
    ui::msgBox(kDataErrorMessage, ui::Buttons::Ok, ui::Icon::Question);
    unload();
}

// The reset, both closing paths and onUnload all come through here, so it has to tolerate files
// that are already closed.
void drawmove::closeFiles() {
    displacementFile_.reset();
    loadFile_.reset();
}

void drawmove::Quit() {
    closeFiles();
    unload();
}

// ---- Stage stepping ----

void drawmove::StepStageOverlay() { stageStep(Command1, false); }
// Differs from the overlay step in clearing the picture first, so a single stage is seen at a
// time. Both buttons advance the same reader, so switching between them continues with the next
// stage and does not start again.
void drawmove::StepStagePerStage() { stageStep(Command5, true); }

void drawmove::stageStep(ui::CommandButton& pressed, bool perStage) {
    // The queried figures belong to the stage being left, so they are removed before the new one
    // is read.
    emptyQueryBoxes();
    try {
        stageBlock(pressed, perStage);
    } catch (const std::exception&) {
        ui::msgBox(kStepFailureMessage, ui::Buttons::Ok, ui::Icon::Question);
    }
}

void drawmove::stageBlock(ui::CommandButton& pressed, bool perStage) {
    const double zoom = text::parseNumber(Combo3.text());
    const double factor = text::parseNumber(Combo1.text());
    // Stored as the product of the two lists: a zoom of 2.5 with a factor of 10 gives 25.
    // drawStagePicture recomputes it the same way after either has changed.
    state_.f = zoom * factor;
    // This check and the number parsing come before the block head is read. A rejected factor
    // therefore does not use up a stage, and the next press still gets the same block.
    if (factor < 0) throw std::range_error("negative displacement factor");
    if (!displacementFile_) throw std::runtime_error("displacement result file not open");

    const std::string head = readBlockHead(*displacementFile_);
    // At the end of all blocks there is nothing left to step to. Yes runs the full reset, which
    // reopens the files at the start; No closes the window. Either way the method must return,
    // since no rows follow.
    if (isTotalEnd(head)) {
        if (ui::msgBox(kRedisplayQuestion, ui::Buttons::YesNo) == ui::Answer::Yes)
            ResizeHandling();
        else
            unload();
        return;
    }

    // In overlay mode the earlier stages stay on the picture and the new one is drawn over them.
    // Clearing also removes the axes glyph, so it is drawn again here.
    if (perStage) {
        Picture1.Cls();
        drawAxesGlyph(Picture1, Steps::strict());
    }
    pressed.setCaption(kSteppingCaption);
    // The unadjusted value is kept in state_ and only the local copy is made drawable. A later
    // redraw derives the same colour from it, and the steps add up from stage to stage.
    state_.stageColour += kStageColourStep;
    const std::uint32_t colour = drawableColour(state_.stageColour);
    Picture1.setForeColor(colour);
    // The read-outs take the stage's hue, dark enough to read on their boxes.
    for (ui::TextBox* t : {&Text6, &Text2, &Text3, &Text4, &Text5, &Text7, &Text8, &Text9, &Text10, &Text11, &Text12,
                           &Text13, &Text14, &Text15, &Text16, &Text17, &Text18, &Text19, &Text20, &Text21, &Text22})
        t->setForeColor(ui::draw::readableColour(colour, t->backColor()));
    Combo2.setForeColor(ui::draw::readableColour(colour, Combo2.backColor()));

    // The text is set before the counter moves on: the first step shows stage 1 and leaves 2
    // behind. From then on redraw() draws the stage and not the original structure.
    Text6.setText("工况" + std::to_string(state_.stageCounter));
    ++state_.stageCounter;
    // The closing block has no stage number, so its caption replaces the one just set. Its rows
    // are read and drawn like those of a stage.
    if (isEnd(head)) Text6.setText("绝对大值");

    text::ItemReader& in = *displacementFile_;
    // Elements, nodes and supports have to be read in this order, because they share one
    // forward-moving reader. Taking them in another order would read one table's items as
    // another's.
    readElementRows(in, state_, [this](int count) { Text4.setText(std::to_string(count)); });
    const StageExtremes extremes = readNodeRows(
        in, state_,
        [this](int count) {
            Text2.setText(std::to_string(count));
            Combo2.clear();  // only once the count is read: a failed read keeps the list
        },
        [this](int node) { Combo2.addItem(std::to_string(node)); });
    showExtremes(extremes);
    readSupportRows(in, state_, [this](int count) { Text3.setText(std::to_string(count)); });

    // Drawing waits until all three tables have been read, so a read failure in them leaves no
    // part of the new stage's members on the picture.
    drawStageMembers(Picture1, state_, perStage, Steps::strict());
    drawStageSupports(Picture1, state_, Steps::strict());

    // The loads: every failing statement from here is passed over.
    passOver([this] { Combo3.setFocus(); });
    // The loads are drawn in red with a thin pen over the finished stage. Width and colour are put
    // back at the end, and the next step relies on that width, as it sets a colour but no width
    // before drawing members.
    passOver([this] { Picture1.setForeColor(kRed); });
    passOver([this] { Picture1.setDrawWidth(1); });
    passOver([this] { state_.k = text::parseNumber(Combo4.text()); });
    const bool selfWeight = Check1.value() == ui::CheckBox::Checked;
    // Each record is drawn as soon as it has been read, from its group and row in state_. A null
    // pointer is passed when the load file is not open.
    readStageLoads(loadFile_ ? &*loadFile_ : nullptr, state_,
                   [&](LoadGroup group, int row) { drawLoadRecord(Picture1, state_, group, row, selfWeight); });
    passOver([this] { Picture1.setDrawWidth(2); });
    passOver([this, colour] { Picture1.setForeColor(colour); });
}

void drawmove::showExtremes(const StageExtremes& x) {
    auto number = [](double v) { return text::plainNumberText(v); };
    Text5.setText(number(x.maxDx));
    Text12.setText(std::to_string(x.maxDxNode));
    Text7.setText(number(x.minDx));
    Text13.setText(std::to_string(x.minDxNode));
    Text8.setText(number(x.maxDy));
    Text14.setText(std::to_string(x.maxDyNode));
    Text10.setText(number(x.minDy));
    Text15.setText(std::to_string(x.minDyNode));
    Text9.setText(number(x.maxRotation));
    Text16.setText(std::to_string(x.maxRotationNode));
    Text11.setText(number(x.minRotation));
    Text17.setText(std::to_string(x.minRotationNode));
}

// ---- Redraw ----

void drawmove::CheckFactorText() {
    // Text that is not a number becomes 1, and a value that is not above zero becomes 0.1: "abc"
    // gives "1", while "0" and "-3" give "0.1". The negated comparison also catches a value that
    // is not a number. The redraw follows in each case.
    const std::optional<double> value = text::tryParseNumber(Combo1.text());
    if (!value)
        Combo1.setText("1");
    else if (!(*value > 0))
        Combo1.setText("0.1");
    RedrawCurrentPicture();
}

void drawmove::RedrawCurrentPicture() { redraw(true); }

void drawmove::redraw(bool reportFailure) {
    // Reported, a failing fit or original structure ends in the message and the resize
    // handling; for the zoom it is passed over statement by statement.
    const Steps step = reportFailure ? Steps::strict() : Steps::passingOver();
    try {
        step([this] {
            plot::FitOptions options;
            options.singlePrecisionMargins = true;
            state_.transform = plot::fitPlotTransform(Picture1.scaleWidth(), Picture1.scaleHeight(), state_.maxX,
                                                      state_.maxY, options);
        });
        // Before the first step there are no stage rows to draw, so the original structure is
        // redrawn and the stage path is skipped.
        if (state_.stageCounter == 1) {
            drawOriginalStructure(Picture1, state_, step);
            return;
        }
    } catch (const std::exception&) {
        ui::msgBox(kRedrawFailureMessage, ui::Buttons::Ok, ui::Icon::None);
        // After the message the plot starts over from the files, so the stages stepped so far have
        // to be stepped again.
        ResizeHandling();
        return;
    }
    // Outside the try on purpose of control flow: the stage picture passes over its own failing
    // steps, so none of them leads to the message or the reset.
    drawStagePicture();
}

// Repeats the drawing part of stageBlock from what the last step left in state_, without advancing
// the files. The picture is cleared first and one stage is drawn, so after overlay steps a redraw
// shows the latest stage alone.
void drawmove::drawStagePicture() {
    const Steps step = Steps::passingOver();
    const std::uint32_t colour = drawableColour(state_.stageColour);
    step([&] { Picture1.Cls(); });
    drawAxesGlyph(Picture1, step);
    step([&] { Picture1.setDrawWidth(2); });
    step([&] { state_.f = text::parseNumber(Combo3.text()) * text::parseNumber(Combo1.text()); });
    step([&] { Picture1.setForeColor(colour); });
    drawStageMembers(Picture1, state_, true, step);
    drawStageSupports(Picture1, state_, step);
    step([&] { Picture1.setForeColor(kRed); });
    step([&] { Picture1.setDrawWidth(1); });
    step([&] { state_.k = text::parseNumber(Combo4.text()); });
    // When the load marker is an end marker, no load rows are drawn. Otherwise the groups are
    // walked by their number from 0, while the rows inside a table count from 1.
    if (!isEnd(state_.stageLoadMarker)) {
        const bool selfWeight = Check1.value() == ui::CheckBox::Checked;
        for (int g = 0; g < kLoadGroupCount; ++g) {
            const auto group = static_cast<LoadGroup>(g);
            const int count = loadTable(state_.loads, group).count;
            for (int row = 1; row <= count; ++row) drawLoadRecord(Picture1, state_, group, row, selfWeight);
        }
    }
    step([&] { Picture1.setDrawWidth(2); });
    step([&] { Picture1.setForeColor(colour); });
}

// ---- Zoom and scrolling ----

void drawmove::CheckZoomText() {
    // Text that is not a number becomes "1.0", the first list entry; a value not above zero
    // becomes "0.1", which the list does not hold. If the replacement is refused, ApplyZoom still
    // runs and returns quietly when the text cannot be parsed.
    const std::optional<double> value = text::tryParseNumber(Combo3.text());
    passOver([&] {
        if (!value)
            Combo3.setText("1.0");
        else if (!(*value > 0))
            Combo3.setText("0.1");
    });
    ApplyZoom();
}

void drawmove::ApplyZoom() {
    double z = 0;
    try {
        z = text::parseNumber(Combo3.text());
    } catch (const std::exception&) {
        return;
    }
    // The sizes are taken from the frame and not from the picture, so zooms do not multiply: going
    // from 2.0 to 3.0 gives three times the frame, not six.
    const double w2 = Picture2Host.width();
    const double h2 = Picture2Host.height();
    passOver([&] { Picture1.resizeTo(w2 * z, Picture1.bounds().height); });
    passOver([&] { Picture1.resizeTo(Picture1.bounds().width, h2 * z); });
    // Centres the picture behind the frame. With a frame of 10000 and a zoom of 2.0 the picture is
    // 20000 wide and its left edge goes to (10000 - 20000) / 2 = -5000.
    passOver([&] { Picture1.moveTo((w2 - Picture1.bounds().width) / 2, Picture1.bounds().top); });
    passOver([&] { Picture1.moveTo(Picture1.bounds().left, (h2 - Picture1.bounds().height) / 2); });
    passOver([&] { HScroll1.setLargeChange(32767); });
    passOver([&] { VScroll1.setLargeChange(32767); });
    // The page step is the ratio of the frame to the hidden part, scaled to the bar's range. A
    // frame of 10000 with a picture of 100000 gives 10000 / 90001 * 100, about 11.1, so 11. With
    // equal sizes the added 1 prevents a division by zero, but the result, 1000000, is above the
    // limit and the 32767 set before stays.
    auto largeChange = [](ui::ScrollBar& bar, double frame, double picture) {
        const double step = frame / (picture - frame + 1) * (bar.max() - bar.min());
        const double rounded = text::roundHalfEven(step);
        if (rounded >= 1 && rounded <= 32767) bar.setLargeChange(static_cast<int>(rounded));
    };
    passOver([&] { largeChange(HScroll1, w2, Picture1.bounds().width); });
    passOver([&] { largeChange(VScroll1, h2, Picture1.bounds().height); });
    // Half of the range matches the centred position. The two position calls below place the
    // picture even if setting a value raises no change event, for instance when the bar already
    // stands at 50.
    passOver([&] { HScroll1.setValue(50); });
    passOver([&] { VScroll1.setValue(50); });
    positionHorizontally();
    positionVertically();
    // The redraw comes last because it fits the drawing to the new picture size. Failures are
    // passed over here, so an unusable zoom brings no message and no reset.
    redraw(false);
}

void drawmove::positionHorizontally() {
    // The travel is zero or negative when the picture is at least as wide as the frame. For a
    // frame of 10000 and a picture of 20000, value 0 puts the left edge at 0, 25 at -2500 and 100
    // at -10000, where the right edges meet.
    passOver([this] {
        const float travel = static_cast<float>(Picture2Host.width()) - static_cast<float>(Picture1.bounds().width);
        const float left = travel * static_cast<float>(HScroll1.value()) /
                           static_cast<float>(HScroll1.max() - HScroll1.min());
        Picture1.moveTo(left, Picture1.bounds().top);
    });
}

void drawmove::positionVertically() {
    passOver([this] {
        const float travel = static_cast<float>(Picture2Host.height()) - static_cast<float>(Picture1.bounds().height);
        const float top = travel * static_cast<float>(VScroll1.value()) /
                          static_cast<float>(VScroll1.max() - VScroll1.min());
        Picture1.moveTo(Picture1.bounds().left, top);
    });
}

// ---- Node query, hover label, saving ----

void drawmove::emptyQueryBoxes() {
    for (ui::TextBox* t : {&Text18, &Text19, &Text20, &Text21, &Text22}) t->setText("");
}

void drawmove::fillQueryBoxes(const std::string& typed) {
    // The typed text may hold a fraction, and halves go to the even number: 2.5 asks for node 2
    // and 3.5 for node 4. The range is checked before the conversion to int, and against the
    // number of slots, not the node count.
    const double value = text::roundHalfEven(text::parseNumber(typed));
    if (value < 0 || value > kNodeSlots) throw std::out_of_range("node number out of range");
    const int n = static_cast<int>(value);
    if (n == 0) return;  // slot 0 is never set: the boxes stay empty
    Text18.setText(text::plainNumberText(slot(state_.nodeX, n)));
    Text19.setText(text::plainNumberText(slot(state_.nodeY, n)));
    Text20.setText(text::plainNumberText(slot(state_.dx, n)));
    Text21.setText(text::plainNumberText(slot(state_.dy, n)));
    Text22.setText(text::plainNumberText(slot(state_.rotation, n)));
}

void drawmove::QueryNodeTyped() {
    // Emptied first, so that text that cannot be parsed or is out of range leaves blank boxes and
    // not the figures of the previous node. The exception itself is dropped, since the user may
    // still be typing.
    emptyQueryBoxes();
    try {
        if (Combo2.text().empty()) Combo2.setText("1");
        fillQueryBoxes(Combo2.text());
    } catch (const std::exception&) {
    }
}

void drawmove::QueryNodeChosen() {
    // No emptying is needed for a list entry, because a valid node number overwrites all five
    // boxes.
    passOver([this] {
        if (Combo2.text().empty()) Combo2.setText("1");
        fillQueryBoxes(Combo2.text());
    });
}

void drawmove::HoverAt(double x, double y) {
    // Nodes are tried in ascending order and the first hit ends the search, so where two displaced
    // nodes lie close together the lower number is shown. With no nodes the label stays as it was.
    for (int n = 1; n <= state_.nodeCount; ++n) {
        const ui::draw::ControlBounds b = Label28.bounds();
        // Puts the label's lower right corner at the pointer, so the label lies up and to the left
        // of it.
        passOver([&] { Label28.moveTo(x - b.width, y - b.height); });
        bool near = false;
        passOver([&] {
            // The catch area is a square around the displaced node, in picture coordinates: an
            // offset of 29 in both directions hits, while 30 in either one misses. If the position
            // cannot be computed, near stays false.
            near = std::fabs(x - displacedX(state_, n)) < 30 && std::fabs(y - displacedY(state_, n)) < 30;
        });
        if (near) {
            Label28.setCaption(std::to_string(n));
            Label28.setVisible(true);
            return;
        }
        // Runs for each node that misses, so after a search without a hit the label ends up
        // hidden.
        Label28.setCaption("");
        Label28.setVisible(false);
    }
}

void drawmove::SavePicture() {
    try {
        CommonDialog1.filter = "BMP Files(*.BMP)|*.bmp";
        CommonDialog1.filterIndex = 1;
        if (CommonDialog1.showSave()) {
            const std::string name = CommonDialog1.fileName;
            // The question is asked just for an existing file. Answering No, like cancelling the
            // dialog, leaves without writing anything.
            if (!ui::fileExists(name) ||
                ui::msgBox(kOverwriteQuestion, ui::Buttons::YesNo) == ui::Answer::Yes) {
                ui::saveOrTell(name, [&] { Picture1.SavePicture(name); });
            }
        }
    } catch (const std::exception&) {
    }
    // Stands after the catch so that it runs for saved, cancelled and failed attempts alike.
    ui::enterProgramFolder();
}

}  // namespace molva::mordavex::deformation
