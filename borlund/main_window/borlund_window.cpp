/*
 * Builds the main window, ties its buttons, menus, scroll bars and zoom list to their actions, and
 * fits everything to the window's size. The constructor creates the controls, then three build
 * methods give them their fixed geometry, looks and handlers. LayoutAndResetDiagrams is the common
 * way back to an empty state: a resize and the refresh button both run it, and it drops the
 * results as well as moving the controls. The diagrams live on Picture1, a sheet inside the
 * viewport Picture2, which Picture2Host places on the form.
 */
#include "borlund/main_window/borlund_window.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <utility>

#include <QFontMetrics>

#include "borlund/windows/modifyfile.h"
#include "borlund/windows/yunsuan1.h"
#include "common/document_opener/document_opener.h"
#include "platform/ui/colors.h"
#include "platform/ui/desktop.h"
#include "platform/ui/programs.h"
#include "platform/ui/saving.h"

namespace molva::borlund {

namespace fs = std::filesystem;

namespace {

// Green marks the captions of the cap results, yellow those of the pile-top forces and of the
// maxima.
constexpr ui::Rgb kLightGreen = ui::rgb(192, 255, 192);
constexpr ui::Rgb kLightYellow = ui::rgb(255, 255, 192);

// A caption of the top rows: single border, centred.
void styleCaption(ui::Label& label, ui::Rgb face) {
    label.setBorder(true);
    label.setAlignment(ui::Align::Center);
    label.setBackColor(face);
}

// A locked box refuses typing, while code can still fill and empty it through setText.
void styleValueBox(ui::TextBox& box) { box.setLocked(true); }

// The zoom factors "1.0" to "10.0".
std::string zoomEntry(int tenths) { return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10); }

}  // namespace

// All seven columns are zeroed together, so no column keeps values of an earlier pile type beside
// fresh ones.
void ProfileTable::clear() {
    for (ProfileColumn* c : {&profileReducedDepth, &profileDepth, &profileDisplacement, &profileRotation,
                             &profileMoment, &profileShear, &profileSoilPressure})
        c->fill(0.0);
}

// Members are initialised in the order the class declares them, whatever the order of this list.
// Picture2Host must therefore be declared before Picture2, which is taken from its widget, and
// Picture2 before Picture1, whose lines and labels in turn need Picture1 as their parent. The
// objects made with new are held by reference, so the defaulted destructor does not delete them
// itself.
borlund::borlund()
    : ui::Form("borlund"),
      Label6(this, "数据文件名"),
      Text5(this),
      Label8(this, "桩类型总数"),
      Text7(this),
      Command1(this, "绘制图形"),
      Command3(this, "屏幕刷新"),
      Command4(this, "查阅数据"),
      Command2(this, "保存图片"),
      Label7(this, "放大比例"),
      Combo1(this, ui::ComboStyle::DropDownList),
      Command5(this, "退出"),
      Label2(this, "承台竖向位移(m)"),
      Label3(this, "承台水平位移(m)"),
      Label4(this, "承台转角(rad)"),
      Label5(this, "变形系数(/m)"),
      Text1(this),
      Text2(this),
      Text3(this),
      Text4(this),
      Label9(this, "桩顶轴向力N(111)(kN)"),
      Label10(this, "桩顶弯矩M(111)(kN.m)"),
      Label11(this, "桩顶剪力Q(111)(kN)"),
      Label12(this, "al(111)"),
      Text8(this),
      Text9(this),
      Text10(this),
      Text11(this),
      Line10(this),
      Label13(this, "最大位移"),
      Label14(this, "最大转角"),
      Label15(this, "最大弯矩"),
      Label16(this, "最大剪力"),
      Label17(this, "最大土压力"),
      Text12(this),
      Text13(this),
      Text14(this),
      Text15(this),
      Text16(this),
      Picture2Host(this, new ui::PictureBox),
      Picture2(*static_cast<ui::PictureBox*>(Picture2Host.widget())),
      Picture1(*new ui::PictureBox(&Picture2)),
      Line1(*new ui::PictureLine(&Picture1)),
      Line2(*new ui::PictureLine(&Picture1)),
      Line3(*new ui::PictureLine(&Picture1)),
      Line4(*new ui::PictureLine(&Picture1)),
      Line5(*new ui::PictureLine(&Picture1)),
      Line6(*new ui::PictureLine(&Picture1)),
      Line7(*new ui::PictureLine(&Picture1)),
      Line8(*new ui::PictureLine(&Picture1)),
      Line9(*new ui::PictureLine(&Picture1)),
      Label18(*new ui::PictureLabel(&Picture1)),
      Label19(*new ui::PictureLabel(&Picture1)),
      Label20(*new ui::PictureLabel(&Picture1)),
      Label21(*new ui::PictureLabel(&Picture1)),
      Label22(*new ui::PictureLabel(&Picture1)),
      Label23(*new ui::PictureLabel(&Picture1)),
      Label24(*new ui::PictureLabel(&Picture1)),
      Label25(*new ui::PictureLabel(&Picture1)),
      Label26(*new ui::PictureLabel(&Picture1)),
      Label27(*new ui::PictureLabel(&Picture1)),
      Label28(*new ui::PictureLabel(&Picture1)),
      Label29(*new ui::PictureLabel(&Picture1)),
      Label30(*new ui::PictureLabel(&Picture1)),
      Label31(*new ui::PictureLabel(&Picture1)),
      Label32(*new ui::PictureLabel(&Picture1)),
      Label33(*new ui::PictureLabel(&Picture1)),
      Label34(*new ui::PictureLabel(&Picture1)),
      Label1(*new ui::PictureLabel(&Picture1)),
      HScroll1(this, ui::Orientation::Horizontal),
      VScroll1(this, ui::Orientation::Vertical),
      Image1(this),
      file(*this, "文件"),
      file1(file, "退出"),
      edit(*this, "编辑"),
      edit1(edit, "建立数据文件"),
      edit2(edit, "编辑数据文件"),
      cal(*this, "运算"),
      cal1(cal, "运算"),
      cal3(cal, "查阅运算结果文件"),
      help(*this, "帮助"),
      help1(help, "阅读使用说明"),
      wordp(help, "建议在系统中安装gedit等文本编辑器，用于打开结果文件"),
      tishi1(help, "软件运行过程中Presultd.txt/Presult.doc文件将被更新"),
      wenjianWindow([this] { return std::make_unique<wenjian>(link()); }) {
    setCaption(kMainCaption);
    setBorderStyle(ui::BorderStyle::Sizable);
    setClientSize(11625, 7710);
    buildTopRows();
    buildDiagram();
    buildMenus();
}

borlund::~borlund() = default;

// Positions and sizes are in twips, so a caption height of 255 is 17 pixels at 15 twips each. Tops
// and widths set here stay as they are; the left edges of the maxima and the length of Line10 are
// set again at every layout.
void borlund::buildTopRows() {
    // Row at the top: file name, count, buttons and the zoom list.
    Label6.move(60, 0, 1135, 255);
    Text5.move(1200, 0, 2055, 270);
    Label8.move(3360, 0, 1095, 255);
    Text7.move(4440, 0, 615, 270);
    Command1.move(5160, 0, 975, 300);
    Command1.setBackColor(ui::rgb(255, 192, 128));
    Command3.move(6200, 0, 975, 300);
    Command4.move(7240, 0, 975, 300);
    Command2.move(8300, 0, 975, 300);
    Label7.move(9320, 0, 880, 300);
    Combo1.move(10200, 0, 655, 300);
    Combo1.setToolTip("图形放大比例");
    Command5.move(10920, 0, 640, 300);
    for (ui::Label* l : {&Label6, &Label8, &Label7}) styleCaption(*l, ui::kButtonFace);

    // Cap results.
    struct Pair {
        ui::Label* label;
        int labelLeft, labelWidth;
        ui::TextBox* box;
        int boxLeft, boxWidth;
    };
    // Each box starts at most 15 twips, one pixel, inside the right edge of its caption, so that
    // the borders meet: the first caption ends at 60 + 1505 = 1565 and its box begins at 1560.
    const Pair cap[] = {{&Label2, 60, 1505, &Text1, 1560, 1335},
                        {&Label3, 3000, 1455, &Text2, 4440, 1335},
                        {&Label4, 5880, 1455, &Text3, 7320, 1335},
                        {&Label5, 8760, 1455, &Text4, 10200, 1365}};
    for (const Pair& p : cap) {
        p.label->move(p.labelLeft, 360, p.labelWidth, 255);
        styleCaption(*p.label, kLightGreen);
        p.box->move(p.boxLeft, 360, p.boxWidth, 270);
    }
    // Pile-top forces of the pile type on show.
    const Pair top[] = {{&Label9, 60, 2105, &Text8, 2160, 1215},
                        {&Label10, 3480, 2055, &Text9, 5520, 1215},
                        {&Label11, 6840, 1815, &Text10, 8640, 975},
                        {&Label12, 9720, 855, &Text11, 10560, 1005}};
    for (const Pair& p : top) {
        p.label->move(p.labelLeft, 720, p.labelWidth, 255);
        styleCaption(*p.label, kLightYellow);
        p.box->move(p.boxLeft, 720, p.boxWidth, 270);
    }
    Text11.setToolTip("图形仅示a*y<4部分！");

    Line10.setBorderColor(ui::rgb(128, 64, 0));
    Line10.setBorderWidth(2);
    Line10.setPoints(0, 1015, width(), 1015);

    // Maxima: their left edges follow the window's width (LayoutAndResetDiagrams).
    const std::pair<ui::Label*, const char*> maxLabels[] = {{&Label13, "局部冲刷线以下值。单位(m)"},
                                                            {&Label14, "局部冲刷线以下值。单位(rad)"},
                                                            {&Label15, "局部冲刷线以下值。单位(kN.m)"},
                                                            {&Label16, "局部冲刷线以下值。单位(kN)"},
                                                            {&Label17, "局部冲刷线以下值。单位(kPa)"}};
    for (const auto& [label, tip] : maxLabels) {
        label->move(label->left(), 1080, 975, 255);
        styleCaption(*label, kLightYellow);
        label->setToolTip(tip);
    }
    const std::tuple<ui::TextBox*, int, const char*> maxBoxes[] = {{&Text12, 1260, "单位(m)"},
                                                                   {&Text13, 1140, "单位(rad)"},
                                                                   {&Text14, 1095, "单位(kN.m)"},
                                                                   {&Text15, 1095, "单位(kN)"},
                                                                   {&Text16, 1305, "单位(kPa)"}};
    for (const auto& [box, w, tip] : maxBoxes) {
        box->move(box->left(), 1080, w, 270);
        box->setToolTip(tip);
    }
    for (ui::TextBox* box : {&Text1, &Text2, &Text3, &Text4, &Text5, &Text7, &Text8, &Text9, &Text10, &Text11,
                             &Text12, &Text13, &Text14, &Text15, &Text16})
        styleValueBox(*box);
}

// The sheet starts out exactly as large as the viewport, which is the state of zoom 1.0.
// Horizontal places of lines and marks are left to placePanels, since they depend on the width.
void borlund::buildDiagram() {
    Picture2Host.move(60, 1440, 11285, 5980);
    Picture2.setBackColor(ui::draw::sys::WindowBackground);
    Picture1.setBounds(0, 0, 11285, 5980);
    Picture1.setBackColor(ui::draw::sys::WindowBackground);
    Picture1.setForeColor(ui::draw::sys::WindowText);
    Picture1.setTextHalo(true);  // no curve or hatch line runs through a value

    for (ui::PictureLine* l : {&Line1, &Line2, &Line3, &Line4}) {
        l->setBorderColor(ui::draw::sys::WindowText);
        l->setBorderWidth(1);
    }
    for (ui::PictureLine* l : {&Line5, &Line6, &Line7, &Line8, &Line9}) {
        l->setBorderColor(ui::draw::rgb(0, 0, 255));
        l->setBorderWidth(2);
    }
    // The marks and titles are 180 high, one line of the face the layout was drawn with; a face
    // with a taller line gets that line, so that no caption is cut at its foot.
    const auto mark = [](ui::PictureLabel& l, const char* caption, double width, double top,
                         ui::OleColour colour) {
        l.setCaption(caption);
        l.setBackStyle(ui::PictureLabel::BackStyle::Transparent);
        l.setForeColor(colour);
        // The caption is set before this, as the measurement reads the label's own text and font.
        // The huge rectangle keeps the text from being wrapped, so the height is that of the
        // unbroken caption.
        const QRect laidOut = QFontMetrics(l.font()).boundingRect(QRect(0, 0, 1 << 20, 1 << 20),
                                                                   int(l.alignment()), l.text());
        l.setBounds(0, top, width, std::max(180.0, laidOut.height() * ui::draw::kTwipsPerPixel));
    };
    ui::PictureLabel* minus[] = {&Label18, &Label20, &Label22, &Label24, &Label26};
    ui::PictureLabel* plus[] = {&Label19, &Label21, &Label23, &Label25, &Label27};
    for (int k = 0; k < 5; ++k) {
        mark(*minus[k], "-", 105, 255, ui::draw::sys::ButtonText);
        mark(*plus[k], "+", 105, 255, ui::draw::sys::ButtonText);
    }
    mark(Label30, "位移", 360, 260, ui::draw::sys::ButtonText);
    mark(Label31, "转角", 360, 240, ui::draw::sys::ButtonText);
    mark(Label32, "弯矩", 360, 260, ui::draw::sys::ButtonText);
    mark(Label33, "剪力", 360, 260, ui::draw::sys::ButtonText);
    mark(Label34, "土压力", 540, 260, ui::draw::sys::ButtonText);
    mark(Label29, kTitle, 4500, 60, ui::draw::sys::MenuText);
    // The helper puts every label at left 0, and placePanels does not move the title, so it gets
    // its left edge here.
    Label29.moveTo(120, 60);

    // Label28 is opaque so that the drawing beneath does not show through its text. It starts
    // hidden and is not among the imprinted labels.
    Label28.setTextAlignment(ui::PictureLabel::Alignment::Right);
    Label28.setBorder(true);
    Label28.setBackStyle(ui::PictureLabel::BackStyle::Opaque);
    Label28.setBackColor(ui::draw::sys::WindowBackground);
    Label28.setForeColor(ui::draw::sys::WindowText);
    Label28.setBounds(0, 0, 600, 240);
    Label28.hide();
    Label1.setCaption("欢迎使用vozozevamolva");
    Label1.setBounds(120, 2000, 3000, 240);
    Label1.hide();

    // The range is 0 to 100 with 50 as the middle. The large change exceeds the whole range, so a
    // click beside the thumb goes straight to an end: from 50 to 0 or to 100.
    for (ui::ScrollBar* bar : {&HScroll1, &VScroll1}) {
        bar->setMin(0);
        bar->setMax(100);
        bar->setSmallChange(1);
        bar->setLargeChange(32767);
        bar->setValue(50);
    }
    HScroll1.move(60, 7420, 11285, 255);
    VScroll1.move(11345, 1440, 255, 5980);
    Image1.move(11345, 7420, 240, 240);

    // The handlers are attached after the bars have received their starting value, so setting it
    // to 50 above cannot start a pan while the window is still being built.
    HScroll1.onChange = [this] { PanHorizontally(); };
    HScroll1.onScroll = [this] { PanHorizontally(); };
    VScroll1.onChange = [this] { PanVertically(); };
    VScroll1.onScroll = [this] { PanVertically(); };
    Combo1.onClick = [this] { ApplyZoom(); };
    Picture1.onMouseMove = [this](int, int, double x, double y) { ReadOutDepth(x, y); };
    // Releasing the mouse over the picture gives the keyboard back to the zoom list.
    Picture1.onMouseUp = [this](int, int, double, double) { focusZoomList(); };

    Command1.onClick = [this] { DrawNextPileType(); };
    Command2.onClick = [this] { SaveDiagramPicture(); };
    Command3.onClick = [this] { passOver([&] { RefreshMainWindow(); }); };
    Command4.onClick = [this] { OpenResultReport(); };
    Command5.onClick = [] { ui::endProgram(); };
}

void borlund::buildMenus() {
    file1.onClick = [] { ui::endProgram(); };
    // This window's slot is a member and outlives the click, unlike the two modal windows below.
    edit1.onClick = [this] { passOver([&] { wenjianWindow.show(); }); };
    edit2.onClick = [this] {
        passOver([&] {
            // The slot is local, so the editor lasts only for this click and the next one builds
            // it anew. That works because the window is modal; a modeless one would lose its slot
            // as soon as the handler returned.
            ui::FormSlot<modifyfile> editor([this] { return std::make_unique<modifyfile>(link()); });
            editor.showModal();
        });
    };
    cal1.onClick = [this] {
        passOver([&] {
            ui::FormSlot<yunsuan1> run([this] { return std::make_unique<yunsuan1>(link()); });
            run.showModal();
        });
    };
    cal3.onClick = [this] { OpenResultReport(); };
    help1.onClick = [] { common::OpenHelpDocument(); };
    // wordp and tishi1 are advice only.
}

void borlund::onLoad() {
    passOver([&] { move(50, 50); });
    pressCount_ = 0;
}

// A resize is destructive: it empties the boxes, the profile and the picture, and the user has to
// draw again.
void borlund::onResize() { LayoutAndResetDiagrams(); }

// The close is refused whatever the unload mode, which is not looked at, so leaving goes through
// endProgram just as the exit button and the exit menu do.
void borlund::onQueryUnload(bool& cancel, ui::UnloadMode) {
    // Closing the main window ends the program with every window of it.
    cancel = true;
    ui::endProgram();
}

void borlund::RefreshMainWindow() { LayoutAndResetDiagrams(); }

void borlund::focusZoomList() {
    passOver([&] { Combo1.setFocus(); });
}

// A const method can hand out pointers to changeable lines because the members are references, and
// constness does not reach through them.
std::array<ui::PictureLine*, 9> borlund::lines() const {
    return {&Line1, &Line2, &Line3, &Line4, &Line5, &Line6, &Line7, &Line8, &Line9};
}

// These are the ten signs, the title and the five diagram names. Label28 and Label1 are left out,
// so a new fixed caption has to be added here to be imprinted with the others.
std::array<ui::PictureLabel*, 16> borlund::imprintedLabels() const {
    return {&Label18, &Label19, &Label20, &Label21, &Label22, &Label23, &Label24, &Label25,
            &Label26, &Label27, &Label29, &Label30, &Label31, &Label32, &Label33, &Label34};
}

// The width is cut into five panels with whole-number steps. For 11285, f is 2257 and t is 1128:
// the separators stand at 2257, 4514, 6771 and 9028, the axes at the odd multiples 1128, 3384,
// 5640, 7896 and 10152. Truncation puts the last axis less than 5 twips from its panel's true
// middle.
void borlund::placePanels(double width, double height) {
    const double f = std::trunc(width / 5);
    const double t = std::trunc(width / 10);
    ui::PictureLine* separators[] = {&Line1, &Line2, &Line3, &Line4};
    for (int k = 0; k < 4; ++k) passOver([&] { separators[k]->setPoints(f * (k + 1), 260, f * (k + 1), height); });
    ui::PictureLine* axes[] = {&Line5, &Line6, &Line7, &Line8, &Line9};
    for (int k = 0; k < 5; ++k)
        passOver([&] { axes[k]->setPoints(t * (2 * k + 1), 520, t * (2 * k + 1), height - 260); });

    // The signs and names take their place from the axes, so the axes must be set first. Each sign
    // keeps 330 twips clear of its axis: with the axis at 1128 and a width of 105, the minus
    // starts at 693 and the plus at 1458.
    ui::PictureLabel* minus[] = {&Label18, &Label20, &Label22, &Label24, &Label26};
    ui::PictureLabel* plus[] = {&Label19, &Label21, &Label23, &Label25, &Label27};
    for (int k = 0; k < 5; ++k) {
        const double axis = axes[k]->x1();
        passOver([&] { minus[k]->moveTo(axis - minus[k]->bounds().width - 330, minus[k]->bounds().top); });
        passOver([&] { plus[k]->moveTo(axis + 330, plus[k]->bounds().top); });
    }
    ui::PictureLabel* names[] = {&Label30, &Label31, &Label32, &Label33};
    // Half the label's width is taken off to centre it on its axis: 180 of 360 here, 270 of 540
    // for the wider Label34 below.
    for (int k = 0; k < 4; ++k) passOver([&] { names[k]->moveTo(axes[k]->x1() - 180, names[k]->bounds().top); });
    passOver([&] { Label34.moveTo(Line9.x1() - 270, Label34.bounds().top); });
}

// The order matters: results are dropped first, then the frame is sized, and the scroll bars, the
// corner and the panels are derived from the frame as it really turned out.
void borlund::LayoutAndResetDiagrams() {
    ++resets_;
    // The plot file and the profile go together with the boxes that showed them, so the window
    // never displays values whose data is gone.
    plotFile_.reset();
    profile_.clear();
    for (ui::TextBox* box : {&Text1, &Text2, &Text3, &Text4, &Text5, &Text7, &Text8, &Text9, &Text10, &Text11,
                             &Text12, &Text13, &Text14, &Text15, &Text16})
        passOver([&] { box->setText(""); });
    passOver([&] {
        Combo1.clear();
        // Counting in whole tenths avoids rounding drift: 37 gives "3.7" and 100 gives "10.0". The
        // 91 entries put each factor at index tenths - 10, so index 0 is "1.0".
        for (int tenths = 10; tenths <= 100; ++tenths) Combo1.addItem(zoomEntry(tenths));
        Combo1.setListIndex(0);
    });
    focusZoomList();
    passOver([&] { Command1.setCaption("绘制图形"); });

    // The frame fills the window below the value rows; a size the window cannot give (minimised,
    // or smaller than the rows) keeps the previous one.
    passOver([&] { Picture2Host.setWidth(scaleWidth() - 340); });
    passOver([&] { Picture2Host.setHeight(scaleHeight() - 1730); });
    // The size is read back from the host, not computed again, so sheet and viewport agree even if
    // the host kept its old size. This also undoes zoom and pan.
    passOver([&] { Picture1.setBounds(0, 0, Picture2Host.width(), Picture2Host.height()); });

    passOver([&] { HScroll1.setLeft(Picture2Host.left()); });
    passOver([&] { HScroll1.setTop(Picture2Host.top() + Picture2Host.height()); });
    passOver([&] { HScroll1.setWidth(Picture2Host.width()); });
    passOver([&] { VScroll1.setLeft(Picture2Host.left() + Picture2Host.width()); });
    passOver([&] { VScroll1.setHeight(Picture2Host.height()); });
    passOver([&] { HScroll1.setLargeChange(32767); });
    // The handlers are attached by now, so a change of value here can run a pan; the sheet already
    // has its new size at this point.
    passOver([&] { HScroll1.setValue(50); });
    passOver([&] { VScroll1.setLargeChange(32767); });
    passOver([&] { VScroll1.setValue(50); });
    passOver([&] { Image1.setTop(VScroll1.top() + VScroll1.height()); });
    passOver([&] { Image1.setLeft(HScroll1.left() + HScroll1.width()); });

    const ui::draw::ControlBounds picture = Picture1.bounds();
    placePanels(picture.width, picture.height);
    passOver([&] { Line10.setPoints(0, 1015, width(), 1015); });
    passOver([&] {
        Label29.setCaption(kTitle);
        Label29.show();
    });

    // Width beyond 11740 is shared out in tenths, and the odd factors give each caption and box
    // pair one tenth on either side. At 12740, e is 100 and the captions start at 160, 2800, 5300,
    // 7750 and 10180. In a narrower window e is negative and the pairs move closer together.
    const double e = (width() - 11740) / 10.0;
    ui::Label* maxLabels[] = {&Label13, &Label14, &Label15, &Label16, &Label17};
    ui::TextBox* maxBoxes[] = {&Text12, &Text13, &Text14, &Text15, &Text16};
    const std::pair<int, int> place[] = {{1, 60}, {3, 2500}, {5, 4800}, {7, 7050}, {9, 9280}};
    for (int k = 0; k < 5; ++k) {
        passOver([&] { maxLabels[k]->setLeft(place[k].first * e + place[k].second); });
        // The box is placed from the caption's new left edge, so the caption has to move first.
        passOver([&] { maxBoxes[k]->setLeft(maxLabels[k]->left() + maxLabels[k]->width()); });
    }
    // The count goes back to 0 along with the cleared picture, so drawing starts over.
    pressCount_ = 0;
    passOver([&] { Picture1.Cls(); });
    ui::enterProgramFolder();
}

void borlund::OpenResultReport() {
    // An empty path means that no report was found; the user is then told to run the calculation
    // first.
    const fs::path report = findInProgramFolder("presult.doc");
    if (report.empty()) {
        ui::msgBox("未找到presult.doc文件，请先进行运算。", ui::Buttons::Ok, ui::Icon::Question, "提示");
        return;
    }
    passOver([&] { common::OpenDocument(report); });
    ui::enterProgramFolder();
}

// Each way out of this method ends with enterProgramFolder, so a new return needs the call too.
void borlund::SaveDiagramPicture() {
    CommonDialog1.filter = "BMP Files(*.BMP)|*.bmp";
    CommonDialog1.filterIndex = 1;
    // It starts as false, so a dialog that fails inside passOver counts as cancelled and nothing
    // is written.
    bool chosen = false;
    passOver([&] { chosen = CommonDialog1.showSave(); });
    if (!chosen) {
        ui::enterProgramFolder();
        return;
    }
    const fs::path path = CommonDialog1.fileName;
    // The question is asked only when the file exists, and any answer but Yes leaves that file
    // untouched.
    if (ui::fileExists(path) &&
        ui::msgBox("文件已经存在，是否覆盖？", ui::Buttons::YesNo, ui::Icon::None, "提示") != ui::Answer::Yes) {
        ui::enterProgramFolder();
        return;
    }
    // The sheet is saved, not the viewport, so at a higher zoom the picture includes what is
    // scrolled out of sight.
    ui::saveOrTell(path, [&] { Picture1.SavePicture(path); });
    ui::enterProgramFolder();
}

}  // namespace molva::borlund
