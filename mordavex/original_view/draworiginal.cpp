/*
 * Shows a structure read from a data file: elements, nodes and supports are drawn on a zoomable
 * picture inside a scrolled viewport, and boxes above it answer queries by node, element, section
 * and material. A resize starts a layout, which places the controls, takes over the data file
 * path, reads the file into the tables while drawing, and ends with a redraw at factor 1.0. A zoom
 * or section query reads the geometry from the file again and uses the section and material tables
 * of the last layout. Plot transform, tables and section mark are shared by drawing, hover and
 * queries, so a layout must come before them.
 */
#include "mordavex/original_view/draworiginal.h"

#include <QImage>
#include <QPainter>

#include <stdexcept>

#include "common/codes/codes.h"
#include "platform/text/numbers.h"
#include "platform/text/text_file.h"
#include "platform/ui/classic_look.h"
#include "platform/ui/colors.h"
#include "platform/ui/desktop.h"
#include "platform/ui/handler.h"
#include "platform/ui/programs.h"
#include "platform/ui/saving.h"

namespace molva::mordavex {

namespace {

using original::DataItems;
using original::Tables;

constexpr ui::Rgb kHeadingBack = ui::rgb(255, 192, 255);    // rows 1 and 2, section query
constexpr ui::Rgb kNodeHeadingBack = ui::rgb(255, 224, 192);  // node query headings, material query
constexpr ui::Rgb kElementHeadingBack = ui::rgb(192, 255, 255);
constexpr ui::draw::OleColour kGlyphColour = ui::draw::rgb(64, 64, 64);
constexpr ui::draw::OleColour kNodeColour = ui::draw::rgb(192, 0, 0);
constexpr ui::draw::OleColour kLabelColour = ui::draw::rgb(0, 128, 128);
constexpr ui::draw::OleColour kHighlightColour = ui::draw::rgb(255, 0, 0);

// The largest drawing picture a zoom may ask for, per side. Beyond it the redraw fails as a
// factor out of range does.
constexpr double kMaxPicturePixels = 65535;

// The first message ends the reading and closes the window. The next two are shown for a single
// element, after which the reading goes on.
constexpr const char* kDataErrorMessage = "数据文件有误、已损坏或格式不符，请运行*编辑文件*进行修改。";
constexpr const char* kOrderMessage = "数据文件中单元编号顺序错误，请运行*编辑文件*进行修改。";
constexpr const char* kElementMessage = "数据文件错误，请运行*编辑文件*进行修改。";
constexpr const char* kNodeQueryMessage = "格式不符或出现非预期数据。";
constexpr const char* kZoomMessage = "格式不符或放大比例超出预期或出现非预期数据。";
constexpr const char* kOverwriteQuestion = "文件已经存在，是否覆盖？";

// One statement of a handler that passes failures over.
template <class Fn>
void passOver(Fn&& fn) {
    // Whatever fn did before it threw stays done, and the rest of fn is skipped. Statements that
    // must run independently therefore need a passOver each; statements grouped in one call stand
    // or fall together.
    try {
        fn();
    } catch (const std::exception&) {
    }
}

// One statement in a mode: passed over, or left to reach the caller.
template <class Fn>
void inMode(bool passingOver, Fn&& fn) {
    // The flag is taken by value at the call, so a later change of the caller's variable affects
    // only the calls after it. Nested calls each decide for themselves: an inner failure that is
    // passed over does not end the outer step.
    if (passingOver)
        passOver(fn);
    else
        fn();
}

void placeLabel(ui::Label& label, int left, int top, int width, int height, ui::Rgb back) {
    label.move(left, top, width, height);
    label.setBackColor(back);
}

// Draws the grip for the corner between the scroll bars: k takes 4, 8 and 12, and each diagonal
// runs from (k, 15) on the bottom edge to (15, k) on the right edge.
QImage cornerPicture() {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(QColor(212, 208, 200));
    QPainter p(&image);
    p.setPen(QColor(128, 128, 128));
    for (int k = 4; k < 16; k += 4) p.drawLine(k, 15, 15, k);
    return image;
}

}  // namespace

// Members are initialised in the order of their declaration, not of this list. The two picture
// hosts must be declared before the references Picture2 and Picture1, which are taken from the
// hosts' widgets, and Picture2's host before Picture1's, whose parent it supplies.
draworiginal::draworiginal()
    : ui::Form("draworiginal"),
      Label1(this, "项目名称"),
      Label2(this, "节点总数"),
      Label4(this, "支座总数"),
      Label7(this, "坐标   查询"),
      Label8(this, "节点编号"),
      Label9(this, "X坐标"),
      Label10(this, "Y坐标"),
      Text1(this),
      Text2(this),
      Text4(this),
      Command2(this, "保存图片"),
      Label6(this, "放大比例"),
      Label14(this, "修正信息"),
      Label3(this, "单元总数"),
      Label5(this, "显示比例"),
      Combo1(this, ui::ComboStyle::DropDownCombo),
      Text8(this),
      Text3(this),
      Text5(this),
      Combo2(this, ui::ComboStyle::DropDownCombo),
      Text6(this),
      Text7(this),
      Command1(this, "退出"),
      Label15(this, "单元查询"),
      Label16(this, "I"),
      Label17(this, "J"),
      Label18(this, "截面号"),
      Label19(this, "面积"),
      Label20(this, "惯性矩"),
      Label21(this, "上翼面积矩"),
      Label22(this, "下翼面积矩"),
      Label23(this, "材料号"),
      Label24(this, "弹性模量"),
      Label25(this, "材料容重"),
      Label26(this, "温度系数"),
      Combo3(this, ui::ComboStyle::DropDownList),
      Text9(this),
      Text10(this),
      Combo4(this, ui::ComboStyle::DropDownList),
      Text11(this),
      Text12(this),
      Text13(this),
      Text14(this),
      Combo5(this, ui::ComboStyle::DropDownList),
      Text15(this),
      Text16(this),
      Text17(this),
      picture2Host_(this, new ui::PictureBox),
      picture1Host_(ui::Parent(picture2Host_.widget()), new ui::PictureBox),
      Picture2(*static_cast<ui::PictureBox*>(picture2Host_.widget())),
      Picture1(*static_cast<ui::PictureBox*>(picture1Host_.widget())),
      Label13(*new ui::PictureLabel(&Picture1)),
      HScroll1(this, ui::Orientation::Horizontal),
      VScroll1(this, ui::Orientation::Vertical),
      Image1(this),
      tables_(std::make_unique<Tables>()) {
    setCaption("绘原结构图形");

    // Row 1
    placeLabel(Label1, 60, 120, 855, 255, kHeadingBack);
    Text1.move(940, 120, 2295, 270);
    placeLabel(Label2, 3360, 120, 855, 255, kHeadingBack);
    Text2.move(4240, 120, 935, 270);
    placeLabel(Label4, 5280, 120, 855, 255, kHeadingBack);
    Text4.move(6160, 120, 935, 270);
    // The one heading that spans both rows: 120 + 615 = 735, the same bottom edge as the second
    // row's labels at 480 + 255. It needs word wrap to fit its text into 495 of width.
    placeLabel(Label7, 7200, 120, 495, 615, kNodeHeadingBack);
    Label7.setWordWrap(true);
    placeLabel(Label8, 7800, 120, 855, 255, kNodeHeadingBack);
    placeLabel(Label9, 8760, 120, 855, 255, kNodeHeadingBack);
    placeLabel(Label10, 9720, 120, 855, 255, kNodeHeadingBack);
    Command2.move(10680, 90, 975, 325);

    // Row 2
    placeLabel(Label6, 60, 480, 855, 255, kHeadingBack);
    Combo1.move(940, 480, 810, 300);
    Combo1.setToolTip("图形放大比例");
    Combo1.setBackColor(ui::rgb(255, 255, 255));
    placeLabel(Label14, 1880, 480, 855, 255, kHeadingBack);
    Text8.move(2760, 480, 495, 270);
    Text8.setToolTip("弹性模量/坐标修正信息.Yes=1,No=2");
    placeLabel(Label3, 3360, 480, 855, 255, kHeadingBack);
    Text3.move(4240, 480, 935, 270);
    Text3.setToolTip("单元总数/索总数");
    placeLabel(Label5, 5280, 480, 855, 255, kHeadingBack);
    Text5.move(6160, 480, 935, 270);
    Combo2.move(7800, 480, 855, 300);
    Text6.move(8760, 480, 855, 270);
    Text7.move(9720, 480, 855, 270);
    Command1.move(10680, 450, 975, 325);

    // Row 3: element query headings
    placeLabel(Label15, 60, 840, 1335, 255, kElementHeadingBack);
    placeLabel(Label16, 1480, 840, 255, 255, kElementHeadingBack);
    Label16.setToolTip("I端联结方式,铰接=0,固接=1");
    placeLabel(Label17, 1750, 840, 255, 255, kElementHeadingBack);
    Label17.setToolTip("J端联结方式,铰接=0,固接=1");
    placeLabel(Label18, 2090, 840, 615, 255, kElementHeadingBack);
    Label18.setToolTip("单元对应截面编号");
    placeLabel(Label19, 2700, 840, 1095, 255, kElementHeadingBack);
    placeLabel(Label20, 3800, 840, 1625, 255, kElementHeadingBack);
    placeLabel(Label21, 5410, 840, 1335, 255, kElementHeadingBack);
    placeLabel(Label22, 6750, 840, 1335, 255, kElementHeadingBack);
    placeLabel(Label23, 8150, 840, 615, 255, kElementHeadingBack);
    Label23.setToolTip("单元对应材料编号");
    placeLabel(Label24, 8760, 840, 900, 255, kElementHeadingBack);
    placeLabel(Label25, 9660, 840, 900, 255, kElementHeadingBack);
    placeLabel(Label26, 10560, 840, 1095, 255, kElementHeadingBack);
    Label26.setToolTip("温度线膨胀系数");

    // Row 4: element query boxes
    Combo3.move(60, 1110, 1335, 300);
    Combo3.setToolTip("单元编号及节点信息,数据框背景色一致时为对应数值。");
    Combo3.setBackColor(ui::kWindowBackground);
    Text9.move(1480, 1120, 255, 270);
    Text10.move(1750, 1120, 255, 270);
    Combo4.move(2090, 1120, 615, 300);
    Combo4.setBackColor(ui::rgb(255, 255, 255));
    Text11.move(2700, 1120, 1095, 270);
    Text12.move(3800, 1120, 1625, 270);
    Text13.move(5410, 1120, 1335, 270);
    Text14.move(6750, 1120, 1335, 270);
    Combo5.move(8150, 1120, 615, 300);
    Text15.move(8760, 1120, 900, 270);
    Text16.move(9660, 1120, 900, 270);
    Text17.move(10560, 1120, 1095, 270);
    for (ui::TextBox* box : {&Text9, &Text10, &Text11, &Text12, &Text13, &Text14, &Text15, &Text16, &Text17})
        box->setToolTip("数据框背景色一致时为对应数值。");
    for (ui::TextBox* box : {&Text1, &Text2, &Text3, &Text4, &Text5, &Text6, &Text7, &Text8, &Text9, &Text10,
                             &Text11, &Text12, &Text13, &Text14, &Text15, &Text16, &Text17})
        box->setLocked(true);

    // The drawing: the viewport, the picture inside it, the hover label on the picture.
    Picture2.setBorderStyle(ui::PictureBox::BorderStyle::FixedSingle);
    // These sizes hold only until the first layout, when placeControls fits viewport and picture
    // to the window. Picture1 is a child of Picture2, so its position counts from the viewport's
    // corner.
    Picture2.setBounds(60, 1440, 11415, 6255);
    Picture1.setBorderStyle(ui::PictureBox::BorderStyle::None);
    Picture1.setBounds(0, 0, 11415, 6255);
    Picture1.setDrawWidth(2);
    Picture1.setTextHalo(true);  // no member runs through a node or element number
    Picture1.setFillStyle(ui::draw::FillStyle::Solid);
    Picture1.setForeColor(0);
    Label13.setBorder(true);
    // A control on the picture, in the controls' face, its digits filling the label edge to edge.
    Label13.setFont(ui::layoutFont());
    Label13.setIndent(0);
    Label13.setTextAlignment(ui::PictureLabel::Alignment::Right);
    Label13.setBackColor(ui::draw::sys::WindowBackground);
    Label13.setForeColor(ui::draw::sys::WindowText);
    Label13.setCaption("999");
    Label13.setBounds(375, 240, 300, 210);
    HScroll1.move(60, 7740, 11450, 255);
    VScroll1.move(11450, 1440, 255, 6300);
    for (ui::ScrollBar* bar : {&HScroll1, &VScroll1}) {
        // The bars run from 0 to 100 whatever the size of the picture. scrollPlace receives the
        // value and this range and gives the picture's offset, so the range can change without
        // touching the placing code.
        bar->setMin(0);
        bar->setMax(100);
        bar->setLargeChange(32767);
    }
    Image1.move(11450, 7740, 240, 240);
    Image1.setStretch(true);
    Image1.setPicture(cornerPicture());

    // Set before the handlers below are attached, so that this text does not start a redraw while
    // no data file has been read.
    Combo1.setText("Combo1");

    // Events
    Combo1.onChange = [this] {
        // quiet_ is set while the program itself changes a list, so that only the user's changes,
        // and those the code makes without it, start a query or redraw. The scroll bars have no
        // such guard: a value set by the program also places the picture.
        if (!quiet_) ZoomTextChanged();
    };
    Combo1.onClick = [this] {
        if (!quiet_) ZoomRedraw();
    };
    Combo2.onChange = [this] {
        if (!quiet_) NodeQueryTyped();
    };
    Combo2.onClick = [this] {
        if (!quiet_) NodeQueryChosen();
    };
    Combo3.onClick = [this] {
        if (!quiet_) ElementQuery();
    };
    Combo4.onClick = [this] {
        if (!quiet_) SectionQuery();
    };
    Combo5.onClick = [this] {
        if (!quiet_) MaterialQuery();
    };
    HScroll1.onChange = [this] { PlaceHorizontally(); };
    HScroll1.onScroll = [this] {
        PlaceHorizontally();
        // Focus returns to the zoom box after scrolling, as it does after a click on the picture.
        // A refused focus is passed over because the picture has already been placed.
        passOver([this] { Combo1.setFocus(); });
    };
    VScroll1.onChange = [this] { PlaceVertically(); };
    VScroll1.onScroll = [this] {
        PlaceVertically();
        passOver([this] { Combo1.setFocus(); });
    };
    // The picture's own mouse events come from Qt: they are error boundaries of their own.
    Picture1.onMouseMove = [this](int, int, double x, double y) {
        ui::runFromWindowSystem([&] { NodeHover(x, y); });
    };
    Picture1.onMouseUp = [this](int, int, double, double) {
        passOver([this] { Combo1.setFocus(); });
    };
    Command2.onClick = [this] { SavePictureFile(); };
    Command1.onClick = [this] { unload(); };
}

// Defaulted here because destroying the unique_ptr to the tables needs the complete Tables type,
// which this place has.
draworiginal::~draworiginal() = default;

void draworiginal::onLoad() {
    // The restored frame; the window itself opens maximised.
    passOver([this] { move(50, 50, 11840, 8500); });
    // Counts in whole tenths to keep the factors exact: 10 gives "1.0", 37 gives "3.7" and 100
    // gives "10.0", in all 91 entries.
    for (int tenths = 10; tenths <= 100; ++tenths)
        Combo1.addItem(std::to_string(tenths / 10) + "." + std::to_string(tenths % 10));
    passOver([this] { setWindowState(ui::WindowState::Maximized); });
}

void draworiginal::onResize() {
    // A resize while a layout runs (during one of its messages) is laid out once it is done.
    if (laying_) {
        relayoutPending_ = true;
        return;
    }
    Layout();
}

// ---------------------------------------------------------------- helpers

bool draworiginal::selectQuietly(ui::ComboBox& list, const std::string& text) {
    // Takes the first item whose text equals the wanted one exactly. Without a match it returns
    // false and leaves the list's present choice as it was.
    for (int i = 0; i < list.listCount(); ++i) {
        if (list.item(i) == text) {
            // The earlier value is restored rather than false, so a quiet call made inside another
            // quiet stretch does not end that stretch early. The catch does the same for a failure
            // before passing it on.
            const bool was = quiet_;
            quiet_ = true;
            try {
                list.setListIndex(i);
            } catch (...) {
                quiet_ = was;
                throw;
            }
            quiet_ = was;
            return true;
        }
    }
    return false;
}

void draworiginal::setTextQuietly(ui::ComboBox& list, const std::string& text) {
    const bool was = quiet_;
    quiet_ = true;
    try {
        list.setText(text);
    } catch (...) {
        quiet_ = was;
        throw;
    }
    quiet_ = was;
}

// ---------------------------------------------------------------- layout

void draworiginal::Layout() {
    // A layout is not entered again from inside itself (a message box of the reading, or the
    // failure path of a redraw it set off): the running one ends with the redraw at 1.0, and a
    // resize that came meanwhile gets a layout of its own afterwards.
    if (laying_) return;
    laying_ = true;
    // The destructor clears laying_ on each way out, an exception included. If the flag stayed
    // set, no later resize would be laid out and failed zooms would end without a message.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{laying_};
    // Several resizes during one pass set the same flag and so cost a single further pass. A false
    // result means that the window was closed over a data error, so a waiting resize is dropped.
    do {
        relayoutPending_ = false;
        if (!layoutPass()) return;
    } while (relayoutPending_);
}

// Returns false only after readAndDraw has closed the window. A picture too small to draw in
// counts as true, so a resize that came in the meantime still gets its pass.
bool draworiginal::layoutPass() {
    if (!placeControls()) return true;
    takeHandOver();
    passOver([this] {
        Picture1.Cls();
        drawAxesGlyph();
    });
    if (!readAndDraw()) return false;

    // The first element's query, which marks its section in a redraw.
    passOver([this] {
        if (Combo3.listCount() > 0) selectQuietly(Combo3, Combo3.item(0));
    });
    passOver([this] { ElementQuery(); });
    passOver([this] { HScroll1.setLargeChange(32760); });
    passOver([this] { VScroll1.setLargeChange(32760); });
    // ElementQuery goes through SectionQuery, which sets the mark and redraws. That redraw clears
    // the mark only when it succeeds, so it is cleared here as well; otherwise the closing redraw
    // could come out in section marking and skip the scroll reset.
    sectionHighlight_ = false;
    passOver([this] { Combo1.setText("1.0"); });
    // Called explicitly so that the closing redraw does not depend on the new text raising a
    // change event, for instance when the box already held "1.0".
    passOver([this] { ZoomRedraw(); });
    return true;
}

// Room is left for the scroll bars. With an inner width of 11700 the viewport starts at 40 and is
// 11700 - 320 = 11380 wide; the vertical bar then starts at 11420 and, being 255 wide, ends at
// 11675. Downwards, 1440 + (height - 1730) leaves 290 for the horizontal bar of 255.
bool draworiginal::placeControls() {
    const double innerWidth = scaleWidth();
    const double innerHeight = scaleHeight();
    passOver([&] { Picture2.moveTo(40, Picture2.bounds().top); });
    passOver([&] { Picture2.moveTo(Picture2.bounds().left, 1440); });
    passOver([&] { Picture2.resizeTo(innerWidth - 320, Picture2.bounds().height); });
    passOver([&] { Picture2.resizeTo(Picture2.bounds().width, innerHeight - 1730); });
    passOver([&] { Picture1.moveTo(0, 0); });
    passOver([&] { Picture1.resizeTo(Picture2.bounds().width, Picture1.bounds().height); });
    passOver([&] { Picture1.resizeTo(Picture1.bounds().width, Picture2.bounds().height); });
    // Read back after the moves, so the bars follow the bounds the viewport really has, even if
    // one of the steps above failed and was passed over.
    const ui::draw::ControlBounds p2 = Picture2.bounds();
    passOver([&] { HScroll1.setLeft(p2.left); });
    passOver([&] { HScroll1.setTop(p2.top + p2.height); });
    passOver([&] { HScroll1.setWidth(p2.width); });
    passOver([&] { VScroll1.setLeft(p2.left + p2.width); });
    passOver([&] { VScroll1.setTop(p2.top); });
    passOver([&] { VScroll1.setHeight(p2.height); });
    passOver([&] { Image1.setLeft(VScroll1.left()); });
    passOver([&] { Image1.setTop(HScroll1.top()); });

    // Too small a picture to fit a structure into: nothing is read, the hand-over file waits.
    const ui::draw::ControlBounds p1 = Picture1.bounds();
    // The picture must be at least 2000 wide and 1500 high: a width of 1999 leaves 999 after the
    // deduction of 1000 and is refused. On false layoutPass stops before takeHandOver.
    return !(p1.width - 1000 < 1000 || p1.height - 1000 < 500);
}

void draworiginal::takeHandOver() {
    // The path is the text up to the first line break, or the whole content when there is none. If
    // the reading throws or the first line is empty, dataFilePath_ keeps its earlier value, so a
    // later resize reads the same data file again.
    const std::filesystem::path file = ui::currentFolder() / original::kHandOverFile;
    try {
        const std::string content = molva::text::readTextFile(file, molva::text::FileKind::HandOver);
        const std::size_t end = content.find_first_of("\r\n");
        const std::string path = content.substr(0, end);
        if (path.empty()) return;
        // The whole first line: a folder name may hold a comma.
        dataFilePath_ = path;
        // Deleted only after the path is stored: a failed deletion is swallowed below and the new
        // path still counts.
        ui::deleteFile(file);
    } catch (const std::exception&) {
    }
}

// The window closes alone: the program, its other windows and their unsaved work stay. It hides
// first, so that no half-drawn structure stands behind the message.
void draworiginal::closeOnDataError(const std::string& explanation) {
    hide();
    // The inner parentheses make a std::string of the line break and the explanation first;
    // without them the expression would start by adding two plain character arrays, which does not
    // compile.
    ui::msgBox(explanation.empty() ? std::string(kDataErrorMessage) : kDataErrorMessage + ("\n" + explanation),
               ui::Buttons::Ok, ui::Icon::Question, "提示");
    unload();
}

// Reads the file strictly in its own order, with one heading() call before each block, so a block
// that nobody needs must still be consumed. Nodes come first because elements and supports are
// drawn as they are read and look up their node rows. Any failure closes the window and returns
// false; the texts after the try are set only when the whole reading succeeded.
bool draworiginal::readAndDraw() {
    Tables& t = *tables_;
    std::string projectName;
    int nodeCount = 0, elementCount = 0, supportCount = 0, cableCount = 0;
    try {
        DataItems in = DataItems::open(dataFilePath_);
        in.heading();
        projectName = in.text();

        in.heading();
        // The loop below indexes the table without a check of its own, so the count must stay
        // within the number of rows given here. The element, support, material and section loops
        // rest on the same rule.
        nodeCount = in.count(original::kNodeRows, "node count");
        in.heading();
        Combo2.clear();
        Text6.setText("");
        Text7.setText("");
        // The extent is measured from the origin, not from the smallest coordinate: nodes at x = 2
        // and x = 12 give maxX 12, and a structure with only negative x gives 0.
        double maxX = 0, maxY = 0;
        for (int i = 1; i <= nodeCount; ++i) {
            Combo2.addItem(std::to_string(i));
            original::NodeRow& n = t.nodes[static_cast<std::size_t>(i)];
            n.number = in.int16();
            n.x = in.number();
            n.y = in.number();
            if (n.x > maxX) maxX = n.x;
            if (n.y > maxY) maxY = n.y;
        }
        // Must follow the last node and precede the first element, because drawElement places its
        // points with this transform.
        fitTransform(maxX, maxY);
        // Set quietly and queried by a direct call: a NodeQueryChosen failure here belongs to the
        // reading and must reach the catch, whereas the change handler would show a message of its
        // own and go on.
        setTextQuietly(Combo2, Combo2.listCount() > 0 ? Combo2.item(0) : "");
        NodeQueryChosen();

        in.heading();
        elementCount = in.count(original::kElementRows, "element count");
        in.heading();
        Combo3.clear();
        // An element whose I, J or section fails its check is drawn with the value of the last
        // element that passed (node 0 and section 0 before any).
        int drawI = 0, drawJ = 0, drawS = 0;
        for (int e = 1; e <= elementCount; ++e) {
            auto& row = t.elements[static_cast<std::size_t>(e)];
            // Row e is the element's position in the file. Columns 1 to 6 are filled and column 0
            // stays unused, so the named column constants serve as indexes directly.
            for (int c = 1; c <= 6; ++c) row[static_cast<std::size_t>(c)] = in.int16();
            const original::ElementCheck check =
                original::checkElement(e, row[original::kElementNumber], row[original::kNodeI],
                                       row[original::kNodeJ], row[original::kSection]);
            t.elementKeys[static_cast<std::size_t>(e)] = check.key;
            t.elementNumbers[static_cast<std::size_t>(e)] = row[original::kElementNumber];
            // The checks are independent, so one element can raise up to four messages in turn. A
            // message box lets window events through; a resize that comes then is only noted by
            // onResize and laid out after this pass.
            if (!check.numberInOrder) ui::msgBox(kOrderMessage, ui::Buttons::Ok, ui::Icon::Question, "提示");
            if (check.iPasses)
                drawI = row[original::kNodeI];
            else
                ui::msgBox(kElementMessage, ui::Buttons::Ok, ui::Icon::Question, "提示");
            if (check.jPasses)
                drawJ = row[original::kNodeJ];
            else
                ui::msgBox(kElementMessage, ui::Buttons::Ok, ui::Icon::Question, "提示");
            if (check.sPasses)
                drawS = row[original::kSection];
            else
                ui::msgBox(kElementMessage, ui::Buttons::Ok, ui::Icon::Question, "提示");
            Combo3.addItem(original::elementListEntry(e, check.unpackedI, check.unpackedJ));
            // Needed for each element: drawElement draws the member line in the colour it finds
            // and then leaves the label colour set.
            Picture1.setForeColor(original::elementColour(drawS));
            drawElement(e, drawI, drawJ, false);
        }
        Text9.setText("");
        Text10.setText("");

        in.heading();
        for (int e = 1; e <= elementCount; ++e)
            for (auto& item : t.elementStages[static_cast<std::size_t>(e)]) item = in.int16();

        in.heading();
        supportCount = in.count(original::kSupportRows, "support count");
        in.heading();
        for (int s = 1; s <= supportCount; ++s) {
            t.supportNumbers[static_cast<std::size_t>(s)] = in.int16();
            const double node = in.number();
            const double direction = in.number();
            const double type = in.int16();
            // Node, direction and type are packed into one number, which drawSupport unpacks
            // again. The table keeps only this code and the support's number.
            const double code = codes::supportCode(node, direction, type);
            t.supportCodes[static_cast<std::size_t>(s)] = code;
            drawSupport(code, false);
        }
        in.heading();
        // Three stage values for each support, read only to move on to the next heading. None of
        // them is kept or drawn.
        for (int s = 1; s <= supportCount; ++s)
            for (int k = 0; k < 3; ++k) in.number();

        in.heading();
        // Read as a plain integer without a row limit because no table is indexed by it; it only
        // appears behind the element count in Text3.
        cableCount = in.int16();

        in.heading();
        const int materialCount = in.count(original::kMaterialRows, "material count");
        in.heading();
        Combo5.clear();
        for (int m = 1; m <= materialCount; ++m) {
            auto& row = t.materials[static_cast<std::size_t>(m)];
            // Columns 2 to 4 are the ones MaterialQuery shows. The list entry is the row's
            // position m, so a query finds its row by index without looking at column 1.
            for (int c = 1; c <= 4; ++c) row[static_cast<std::size_t>(c)] = in.number();
            Combo5.addItem(std::to_string(m));
        }
        Text15.setText("");
        Text16.setText("");
        Text17.setText("");

        in.heading();
        const int sectionCount = in.count(original::kSectionRows, "section count");
        in.heading();
        Combo4.clear();
        for (int k = 1; k <= sectionCount; ++k) {
            auto& row = t.sections[static_cast<std::size_t>(k)];
            // Columns 2 to 5 are the values SectionQuery shows, and column 6 is the material it
            // goes on to select in Combo5.
            for (int c = 1; c <= 6; ++c) row[static_cast<std::size_t>(c)] = in.number();
            Combo4.addItem(std::to_string(k));
        }
        Text11.setText("");
        Text12.setText("");
        Text13.setText("");
        Text14.setText("");

        in.heading();
        const int modulusFlag = in.int16();
        const int coordinateFlag = in.int16();
        Text8.setText(std::to_string(modulusFlag) + "/" + std::to_string(coordinateFlag));
    } catch (const original::ViewDataError& e) {
        // The window is already unloading when this returns, so the caller must not touch the
        // drawing or the queries any more; false tells it so.
        closeOnDataError(e.explanation);
        return false;
    } catch (const std::exception&) {
        closeOnDataError();
        return false;
    }

    // Both texts may be longer than their boxes: the tool tips show them whole.
    passOver([&] {
        Text1.setText(projectName);
        Text1.setToolTip(projectName);
    });
    // More than a display: NodeHover takes the number of nodes to search from this text.
    passOver([&] { Text2.setText(std::to_string(nodeCount)); });
    passOver([&] { Text3.setText(std::to_string(elementCount) + "/" + std::to_string(cableCount)); });
    passOver([&] { Text4.setText(std::to_string(supportCount)); });
    passOver([&] {
        const ui::draw::ControlBounds p1 = Picture1.bounds();
        Text5.setText(original::displayScaleText(transform_.s, p1.width, p1.height));
        Text5.setToolTip(Text5.text());
    });
    return true;
}

// ---------------------------------------------------------------- drawing

void draworiginal::fitTransform(double maxX, double maxY) {
    // The scale comes from the picture's present size, so the picture must be resized before this
    // call. This is how zoom works: at factor 2 the same extent is fitted into a picture twice as
    // wide and high.
    const ui::draw::ControlBounds p1 = Picture1.bounds();
    transform_ = molva::plot::fitPlotTransform(p1.width, p1.height, maxX, maxY, {.wholeTwipOrigin = true});
}

// Drawn at fixed positions without the plot transform, so the axes keep their size and place at
// each zoom factor. Y points down, as picture coordinates do. The pen is put back to width 2 at
// the end for the elements that follow.
void draworiginal::drawAxesGlyph() {
    Picture1.setDrawWidth(1);
    Picture1.setForeColor(kGlyphColour);
    Picture1.Line(120, 120, 1320, 120);
    Picture1.Line(960, 240, 1320, 120);
    Picture1.Line(960, 240, 1080, 120);
    Picture1.Line(120, 120, 120, 1200);
    Picture1.Line(240, 840, 120, 1200);
    Picture1.Line(120, 960, 240, 840);
    auto print = [this](double x, double y, std::string_view text) {
        Picture1.setCurrentX(x);
        Picture1.setCurrentY(y);
        Picture1.Print(text);
    };
    print(1320, 120, "X");
    print(240, 1080, "Y");
    print(1680, 120, "Ostrel Norvik企业版");
    Picture1.setDrawWidth(2);
}

// GCC 12 takes a std::string built or inserted into here, inlined, for an overlapping copy (a
// known false positive of -Wrestrict at -O3): silenced for this function alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
void draworiginal::drawElement(int row, int nodeI, int nodeJ, bool passingOver) {
    // The caller sets pen colour and width for the member line; the node circles and labels then
    // set colours of their own. Circles follow the line so that they lie on top of it. The steps
    // are wrapped one by one, so when passing over, a failed node lookup costs only the parts that
    // need that node.
    const Tables& t = *tables_;
    const molva::plot::PlotTransform& tr = transform_;
    inMode(passingOver, [&] {
        const original::NodeRow& a = t.node(nodeI);
        const original::NodeRow& b = t.node(nodeJ);
        // A coordinate becomes a picture position by scaling and then shifting: with s = 100 and
        // x0 = 500, x = 3 lands at 800. The node circles grow with the same scale, since their
        // radius is 0.025 * s.
        Picture1.Line(a.x * tr.s + tr.x0, a.y * tr.s + tr.y0, b.x * tr.s + tr.x0, b.y * tr.s + tr.y0);
    });
    inMode(passingOver, [&] { Picture1.setForeColor(kNodeColour); });
    for (const int node : {nodeI, nodeJ}) {
        inMode(passingOver, [&] {
            const original::NodeRow& n = t.node(node);
            Picture1.setFillStyle(ui::draw::FillStyle::Solid);
            Picture1.Circle(n.x * tr.s + tr.x0, n.y * tr.s + tr.y0, 0.025 * tr.s);
        });
        // A step of its own, so that when failures are passed over the fill is switched off even
        // if the circle could not be drawn.
        inMode(passingOver, [&] { Picture1.setFillStyle(ui::draw::FillStyle::Transparent); });
        inMode(passingOver, [&] {
            const original::NodeRow& n = t.node(node);
            Picture1.setCurrentX(n.x * tr.s + tr.x0 - 20);
            Picture1.setCurrentY(n.y * tr.s + tr.y0 - 20);
            Picture1.Print(original::pictureNumber(node));
        });
    }
    inMode(passingOver, [&] { Picture1.setForeColor(kLabelColour); });
    inMode(passingOver, [&] {
        const original::NodeRow& a = t.node(nodeI);
        const original::NodeRow& b = t.node(nodeJ);
        // The label sits at the middle of the member: ends at x = 2 and x = 12 put it at 7, scaled
        // and shifted like a node. It shows the element's position in the file, not the number
        // read from its first column.
        Picture1.setCurrentX((a.x + b.x) / 2 * tr.s + tr.x0 - 30);
        Picture1.setCurrentY((a.y + b.y) / 2 * tr.s + tr.y0 - 10);
        Picture1.Print("(" + std::to_string(row) + ")");
    });
}
#pragma GCC diagnostic pop

// Supports are drawn after the elements, so the node's number and circle are painted again in the
// colour of the support type. If the code cannot be unpacked while failures are passed over, mark
// keeps its default values for the steps below.
void draworiginal::drawSupport(double code, bool passingOver) {
    const Tables& t = *tables_;
    const molva::plot::PlotTransform& tr = transform_;
    original::SupportMark mark;
    inMode(passingOver, [&] { mark = original::supportMark(code); });
    auto nodeRow = [&]() -> const original::NodeRow& {
        // Tested before the conversion to int, so a node outside the table raises an error that
        // the mode handles instead of reaching the lookup. Row 0 is let through.
        if (mark.node < 0 || mark.node > original::kNodeRows) throw std::out_of_range("support node outside the node table");
        return t.node(static_cast<int>(mark.node));
    };
    inMode(passingOver, [&] { Picture1.setForeColor(original::supportColour(mark.type)); });
    inMode(passingOver, [&] {
        const original::NodeRow& n = nodeRow();
        Picture1.setCurrentX(n.x * tr.s + tr.x0 - 20);
        Picture1.setCurrentY(n.y * tr.s + tr.y0 - 20);
        Picture1.Print(original::pictureNumber(static_cast<double>(mark.node)));
    });
    inMode(passingOver, [&] {
        const original::NodeRow& n = nodeRow();
        Picture1.setFillStyle(ui::draw::FillStyle::Solid);
        Picture1.Circle(n.x * tr.s + tr.x0, n.y * tr.s + tr.y0, 0.025 * tr.s);
    });
    inMode(passingOver, [&] { Picture1.setFillStyle(ui::draw::FillStyle::Transparent); });
    inMode(passingOver, [&] {
        const std::optional<original::DirectionText> text = original::directionText(mark.direction);
        // A direction without a text of its own prints nothing; number and circle are already
        // drawn by then.
        if (!text) return;
        const original::NodeRow& n = nodeRow();
        Picture1.setCurrentX(n.x * tr.s + tr.x0 + text->dx);
        Picture1.setCurrentY(n.y * tr.s + tr.y0 + text->dy);
        Picture1.Print(text->text);
    });
}

// ---------------------------------------------------------------- zoom

void draworiginal::ZoomTextChanged() {
    // The replacement is an edit of its own: its change handling redraws at the new factor.
    if (const std::optional<std::string> replacement = original::zoomTextReplacement(Combo1.text())) {
        Combo1.setText(*replacement);
        // Without this return the drawing would be done a second time after the change handling of
        // the new text.
        return;
    }
    ZoomRedraw();
}

// Clears and resizes the picture, then reads the file again from the top and draws it at the new
// size. The lists are not refilled, and the reading stops after the supports, so sections and
// materials stay as the last layout read them.
void draworiginal::ZoomRedraw() {
    Tables& t = *tables_;
    float f = 0;
    if (const std::optional<float> factor = original::zoomFactor(Combo1.text())) f = *factor;

    // Failures count up to and including the first element: they reach the catch below and the
    // redraw is given up. From then on each step is passed over, so one bad item does not cost the
    // rest of the drawing. With no elements the strict mode also covers the supports.
    bool passingOver = false;
    try {
        Picture1.Cls();
        const ui::draw::ControlBounds viewport = Picture2.bounds();
        const double width = viewport.width * static_cast<double>(f);
        const double height = viewport.height * static_cast<double>(f);
        // Written as a negated "within limits", so that a size that is not a number fails too. The
        // test comes before resizeTo, so a refused factor leaves the picture's size alone,
        // although its content is already cleared.
        if (!(width / ui::draw::kTwipsPerPixel <= kMaxPicturePixels && height / ui::draw::kTwipsPerPixel <= kMaxPicturePixels))
            throw std::out_of_range("drawing picture larger than the surface allows");
        Picture1.resizeTo(width, height);
        drawAxesGlyph();

        DataItems in = DataItems::open(dataFilePath_);
        in.heading();
        in.text();
        in.heading();
        const int nodeCount = in.count(original::kNodeRows, "node count");
        in.heading();
        double maxX = 0, maxY = 0;
        for (int i = 1; i <= nodeCount; ++i) {
            original::NodeRow& n = t.nodes[static_cast<std::size_t>(i)];
            n.number = in.int16();
            n.x = in.number();
            n.y = in.number();
            if (n.x > maxX) maxX = n.x;
            if (n.y > maxY) maxY = n.y;
        }
        fitTransform(maxX, maxY);

        in.heading();
        // Not limited to the table size as in readAndDraw; the at() calls below raise the error
        // for a row beyond the table.
        const int elementCount = in.int16();
        in.heading();
        // Stays empty when no mark is asked for or when Combo4 holds no whole number. In the
        // second case no element matches and all of them are drawn in the thin unmarked style.
        const std::optional<int> marked = sectionHighlight_ ? original::wholeNumberOf(Combo4.text()) : std::nullopt;
        int nodeI = 0, nodeJ = 0;
        for (int e = 1; e <= elementCount; ++e) {
            inMode(passingOver, [&] {
                auto& row = t.elements.at(static_cast<std::size_t>(e));
                for (int c = 1; c <= 6; ++c) {
                    // From the second element on each item stands by itself.
                    inMode(passingOver, [&] { row[static_cast<std::size_t>(c)] = in.int16(); });
                }
                t.elementNumbers.at(static_cast<std::size_t>(e)) = row[original::kElementNumber];
                t.elementKeys.at(static_cast<std::size_t>(e)) =
                    codes::elementKey(row[original::kNodeI], row[original::kNodeJ], row[original::kSection]);
                // Declared outside the loop: if this step fails before reaching here, the element
                // is drawn between the nodes of the one before it.
                nodeI = row[original::kNodeI];
                nodeJ = row[original::kNodeJ];
            });
            passingOver = true;
            passOver([&] {
                const int section = t.elements.at(static_cast<std::size_t>(e))[original::kSection];
                // Three styles: without a mark, the section's colour at width 2; with section 4
                // marked, its elements in red at width 3 and all others in colour 0 at width 1.
                // Set for each element because drawElement changes the colour.
                if (!sectionHighlight_) {
                    Picture1.setForeColor(original::elementColour(section));
                    Picture1.setDrawWidth(2);
                } else if (marked && section == *marked) {
                    Picture1.setForeColor(kHighlightColour);
                    Picture1.setDrawWidth(3);
                } else {
                    Picture1.setForeColor(0);
                    Picture1.setDrawWidth(1);
                }
            });
            drawElement(e, nodeI, nodeJ, true);
        }

        inMode(passingOver, [&] { in.heading(); });
        for (int e = 1; e <= elementCount; ++e)
            for (int k = 0; k < 3; ++k)
                inMode(passingOver, [&] { t.elementStages.at(static_cast<std::size_t>(e))[static_cast<std::size_t>(k)] = in.int16(); });

        int supportCount = 0;
        inMode(passingOver, [&] { in.heading(); });
        inMode(passingOver, [&] { supportCount = in.int16(); });
        inMode(passingOver, [&] { in.heading(); });
        for (int s = 1; s <= supportCount; ++s) {
            // Start at 0 for each support, so an item that fails and is passed over does not take
            // over the value of the support before it.
            double node = 0, direction = 0, type = 0;
            inMode(passingOver, [&] { t.supportNumbers.at(static_cast<std::size_t>(s)) = in.int16(); });
            inMode(passingOver, [&] { node = in.number(); });
            inMode(passingOver, [&] { direction = in.number(); });
            inMode(passingOver, [&] { type = in.int16(); });
            const double code = codes::supportCode(node, direction, type);
            inMode(passingOver, [&] { t.supportCodes.at(static_cast<std::size_t>(s)) = code; });
            drawSupport(code, passingOver);
        }
    } catch (const std::exception&) {
        // The early return leaves sectionHighlight_ as it was and does not touch the scroll bars.
        zoomRedrawFailed();
        return;
    }

    // Only a plain redraw sets up scrolling anew. A section query redraws at the factor already in
    // the box, so the user keeps the part of the picture being looked at.
    if (!sectionHighlight_) {
        passOver([this] { HScroll1.setLargeChange(32767); });
        passOver([this] { VScroll1.setLargeChange(32767); });
        const ui::draw::ControlBounds viewport = Picture2.bounds();
        const ui::draw::ControlBounds picture = Picture1.bounds();
        passOver([&] {
            if (auto large = original::zoomLargeChange(picture.width, viewport.width, HScroll1.max() - HScroll1.min()))
                HScroll1.setLargeChange(*large);
        });
        passOver([&] {
            if (auto large = original::zoomLargeChange(picture.height, viewport.height, VScroll1.max() - VScroll1.min()))
                VScroll1.setLargeChange(*large);
        });
        // 50 is the middle of the range of 0 to 100. The two placing calls follow explicitly
        // because a bar already at 50 need not report a change, while the picture's size may well
        // be new.
        passOver([this] { HScroll1.setValue(50); });
        passOver([this] { VScroll1.setValue(50); });
        passOver([this] { PlaceHorizontally(); });
        passOver([this] { PlaceVertically(); });
    }
    // The mark holds for one redraw: the next zoom shows the section colours again.
    sectionHighlight_ = false;
}

void draworiginal::zoomRedrawFailed() {
    // Inside a layout the redraw at 1.0 that ends it stands for the relayout.
    if (laying_) return;
    // Layout sets the factor back to 1.0 and redraws. While it runs laying_ is set, so a further
    // failure returns above without a message, and the two methods cannot call each other
    // endlessly.
    ui::msgBox(kZoomMessage, ui::Buttons::Ok, ui::Icon::None, "提示");
    Layout();
}

// ---------------------------------------------------------------- scrolling and hover

void draworiginal::PlaceHorizontally() {
    const ui::draw::ControlBounds viewport = Picture2.bounds();
    const ui::draw::ControlBounds picture = Picture1.bounds();
    // Changes only the horizontal place and hands back the present top; PlaceVertically does the
    // reverse, so the two can run in either order.
    Picture1.moveTo(original::scrollPlace(viewport.width, picture.width, HScroll1.value(), HScroll1.max() - HScroll1.min()),
                    picture.top);
}

void draworiginal::PlaceVertically() {
    const ui::draw::ControlBounds viewport = Picture2.bounds();
    const ui::draw::ControlBounds picture = Picture1.bounds();
    Picture1.moveTo(picture.left, original::scrollPlace(viewport.height, picture.height, VScroll1.value(),
                                                        VScroll1.max() - VScroll1.min()));
}

void draworiginal::NodeHover(double x, double y) {
    // The count comes from the text box that readAndDraw fills. Before a successful reading the
    // box holds no number and the hover does nothing.
    const std::optional<double> count = molva::text::tryParseNumber(Text2.text());
    if (!count) return;
    if (*count < 1) return;
    // Limited to the table size before the conversion to int, so a large number in the box can
    // neither overflow the conversion nor lead the search past the table.
    const int rows = *count > original::kNodeRows ? original::kNodeRows : static_cast<int>(*count);
    // Keeps the label clear of the pointer: it is 300 by 210, so with the pointer at (1000, 800)
    // it starts at (670, 580) and ends at (970, 790), 30 to the left and 10 above.
    Label13.moveTo(x - 330, y - 220);
    // Uses the transform of the last drawing, so x and y must be positions on the picture itself,
    // not in the viewport. The result is a table row; 0 or less means that no node is near enough.
    const int row = original::hoverRow(*tables_, rows, x, y, transform_);
    if (row > 0) {
        Label13.setCaption(std::to_string(row));
        Label13.setVisible(true);
    } else {
        Label13.setCaption("");
        Label13.setVisible(false);
    }
}

// ---------------------------------------------------------------- queries

// GCC 12 takes a std::string built or inserted into here, inlined, for an overlapping copy (a
// known false positive of -Wrestrict at -O3): silenced for this function alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
void draworiginal::NodeQueryChosen() {
    // Throws on text that is no row of the node table and leaves the answer to the caller:
    // readAndDraw treats it as a data error, NodeQueryTyped shows a message. The number is the
    // node's position in the file, as listed in Combo2.
    std::string text = Combo2.text();
    if (text.empty()) {
        // An empty box is taken as node 1. The text is set quietly because the change handler
        // would otherwise start this same query again from inside.
        setTextQuietly(Combo2, "1");
        text = "1";
    }
    const std::optional<int> row = original::wholeNumberOf(text);
    if (!row || *row < 0 || *row > original::kNodeRows) throw std::out_of_range("node row outside the node table");
    const original::NodeRow& n = tables_->nodes[static_cast<std::size_t>(*row)];
    Text6.setText(original::generalNumber(n.x));
    Text7.setText(original::generalNumber(n.y));
}
#pragma GCC diagnostic pop

void draworiginal::NodeQueryTyped() {
    Text6.setText("");
    Text7.setText("");
    try {
        NodeQueryChosen();
    } catch (const std::exception&) {
        // Cleared again because the query may have filled the first box before it failed, which
        // would leave half an answer.
        Text6.setText("");
        Text7.setText("");
        ui::msgBox(kNodeQueryMessage, ui::Buttons::Ok, ui::Icon::Question, "提示");
    }
}

void draworiginal::ElementQuery() {
    const Tables& t = *tables_;
    // Stays 0 when the entry gives no row. Row 0 is never filled from the file, whose elements
    // start at row 1.
    int e = 0;
    passOver([&] {
        if (const std::optional<int> row = original::elementRowOfEntry(Combo3.text())) e = *row;
    });
    passOver([&] { Text9.setText(std::to_string(t.elements.at(static_cast<std::size_t>(e))[original::kEndCodeI])); });
    passOver([&] { Text10.setText(std::to_string(t.elements.at(static_cast<std::size_t>(e))[original::kEndCodeJ])); });
    // Chosen quietly, since the click handler would run SectionQuery and its redraw a second time.
    // If the list has no such section, the earlier choice stays and the query below works with
    // that one.
    passOver([&] { selectQuietly(Combo4, std::to_string(t.elements.at(static_cast<std::size_t>(e))[original::kSection])); });
    passOver([&] { SectionQuery(); });
    passOver([&] {
        // Comes after SectionQuery, which has painted these boxes in its own colour. The last
        // painter wins: boxes with Combo3's colour belong to the chosen element, and a later
        // section or material query repaints only what it has answered.
        const ui::Rgb back = Combo3.backColor();
        for (ui::TextBox* box : {&Text11, &Text12, &Text13, &Text14, &Text15, &Text16, &Text17}) box->setBackColor(back);
    });
}

void draworiginal::SectionQuery() {
    const Tables& t = *tables_;
    const std::optional<int> s = original::wholeNumberOf(Combo4.text());
    auto section = [&]() -> const std::array<double, 7>& {
        // Raised anew in each step below, so without a chosen section the boxes keep their texts
        // but still take the new colour.
        if (!s) throw std::invalid_argument("no section chosen");
        return t.sections.at(static_cast<std::size_t>(*s));
    };
    passOver([&] { Text11.setText(original::generalNumber(section()[2])); });
    passOver([&] { Text12.setText(original::generalNumber(section()[3])); });
    passOver([&] { Text13.setText(original::generalNumber(section()[4])); });
    passOver([&] { Text14.setText(original::generalNumber(section()[5])); });
    for (ui::TextBox* box : {&Text11, &Text12, &Text13, &Text14})
        passOver([&] { box->setBackColor(kHeadingBack); });
    // Column 6 holds the material as a number, while the list holds texts, so the formatted number
    // must equal an entry such as "3" exactly to be found. Quiet, because MaterialQuery is called
    // directly below.
    passOver([&] { selectQuietly(Combo5, original::generalNumber(section()[6])); });
    passOver([&] { MaterialQuery(); });
    // Repeated after MaterialQuery, which paints these three boxes in its own colour. Here they
    // belong to the section query and must match its other boxes.
    for (ui::TextBox* box : {&Text15, &Text16, &Text17})
        passOver([&] { box->setBackColor(kHeadingBack); });
    // Must be set before the redraw, which reads it together with Combo4's text to mark the
    // section's elements and clears it when it succeeds.
    sectionHighlight_ = true;
    passOver([&] { ZoomRedraw(); });
}

void draworiginal::MaterialQuery() {
    const Tables& t = *tables_;
    // Without a whole number in the box row 0 is shown, which the file never fills. A negative
    // number turns into a very large index, which at() refuses; the step is passed over and the
    // box keeps its text.
    int m = 0;
    if (const std::optional<int> row = original::wholeNumberOf(Combo5.text())) m = *row;
    passOver([&] { Text15.setText(original::generalNumber(t.materials.at(static_cast<std::size_t>(m))[2])); });
    passOver([&] { Text16.setText(original::generalNumber(t.materials.at(static_cast<std::size_t>(m))[3])); });
    passOver([&] { Text17.setText(original::generalNumber(t.materials.at(static_cast<std::size_t>(m))[4])); });
    // Only the three material boxes change colour, so after a click in Combo5 the section boxes
    // still show which query they belong to. Nothing is redrawn, since the drawing does not depend
    // on the material.
    for (ui::TextBox* box : {&Text15, &Text16, &Text17})
        passOver([&] { box->setBackColor(kNodeHeadingBack); });
}

// ---------------------------------------------------------------- bitmap

void draworiginal::SavePictureFile() {
    CommonDialog1.filter = "BMP Files(*.BMP)|*.bmp";
    CommonDialog1.filterIndex = 1;
    if (CommonDialog1.showSave()) {
        const std::string name = CommonDialog1.fileName;
        bool save = true;
        // Asks only when the file exists; any answer but Yes leaves it untouched.
        if (ui::fileExists(name))
            save = ui::msgBox(kOverwriteQuestion, ui::Buttons::YesNo, ui::Icon::None, "提示") == ui::Answer::Yes;
        if (save) {
            // Saves Picture1, the whole drawing at its present zoom, and not just the part seen
            // through the viewport.
            ui::saveOrTell(name, [&] { Picture1.SavePicture(name); });
        }
    }
    // Runs after a cancelled dialog and a declined overwrite too. takeHandOver looks for its file
    // in the current folder, so a later layout depends on which folder that is.
    ui::enterProgramFolder();
}

}  // namespace molva::mordavex
