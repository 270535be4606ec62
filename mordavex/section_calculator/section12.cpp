/*
 * Runs the window in which a composite section is built as a text list, computed and drawn. The
 * list in Text1 is the input of the calculation: the buttons append the count and the rows to it
 * or replace it from a file, and Command2_Click reads it back whole. values_ and numbers_ hold the
 * trapezoids and their labels for drawPreview from slot 1 on, slot 0 staying unused. A change of
 * the list clears the result and the picture, which would no longer match it. The count has to
 * enter the list before the rows, because the reader expects it right after the header.
 */
#include "mordavex/section_calculator/section12.h"

#include <span>

#include "mordavex/section_calculator/section_sketches.h"
#include "mordavex/section_calculator/trapezoid_list_file.h"
#include "platform/text/errors.h"
#include "platform/ui/desktop.h"
#include "platform/ui/programs.h"
#include "platform/ui/saving.h"

namespace molva::mordavex::section {

namespace {

constexpr ui::Rgb kMagenta = ui::rgb(192, 0, 192);
constexpr ui::Rgb kGrey = ui::rgb(224, 224, 224);
constexpr ui::draw::OleColour kGreen = ui::draw::rgb(0, 128, 0);
constexpr ui::draw::OleColour kDarkRed = ui::draw::rgb(128, 0, 0);

// For steps the window can do without, such as fonts, focus and position: a failure is dropped and
// the next step still runs. Only exceptions derived from std::exception are caught.
template <class Fn>
void passOver(Fn&& fn) {
    try {
        fn();
    } catch (const std::exception&) {
    }
}

// Drawing positions go to the picture in single precision.
double single(double v) { return static_cast<double>(static_cast<float>(v)); }

// Print starts at the picture's current point, so both coordinates must be set first.
void printAt(ui::PictureBox& p, double x, double y, std::string_view text) {
    p.setCurrentX(single(x));
    p.setCurrentY(single(y));
    p.Print(text);
}

void line(ui::PictureBox& p, double x1, double y1, double x2, double y2) {
    p.Line(single(x1), single(y1), single(x2), single(y2));
}

void refuse(std::string_view message) { ui::msgBox(message, ui::Buttons::Ok, ui::Icon::Question, "提示"); }

// Shared by saving and importing, so that both offer the same file filter; Command6_Click changes
// only its own copy.
ui::FileDialogRequest listDialog() {
    ui::FileDialogRequest request;
    request.filter = std::string(kListFilter);
    request.filterIndex = 1;
    return request;
}

}  // namespace

// Builds the controls, places them and connects the handlers. preview_ is taken from Picture2, so
// Picture2 must be declared before it in the class: members are initialised in the order of
// declaration, whatever the order written here.
section12::section12(PickerLocator picker)
    : ui::Form("section12"),
      Label1(this, "输入数据"),
      Label14(this, "(说明：先输入分解截面总数，再输入分解截面特性，修改后不能有空行，数据修改运算后将显示图形)"),
      Frame1(this),
      Label12(Frame1, "步骤1：输入分解截面总数"),
      Text9(Frame1),
      Command4(Frame1, "确认"),
      Frame2(this),
      Command5(Frame2, "数据保存"),
      Command6(Frame2, "数据导入"),
      Text1(this, ui::ScrollBars::Vertical),
      Picture2(this, new ui::PictureBox),
      Frame3(this),
      Label2(Frame3, "约定："),
      Label3(Frame3, "1. 总截面位于第I象区，即x,y值均不小于0。"),
      Label4(Frame3, "2. 总截面按梯形截面分解,三角形为某边长为0的梯形。"),
      Label13(Frame3, "3. 分解截面数量不大于100个。"),
      Picture3(Frame3, new ui::PictureBox),
      Picture1(Frame3, new ui::PictureBox),
      Frame4(this),
      Label6(Frame4, "顶边长a(cm)"),
      Label7(Frame4, "底边长b(cm)"),
      Label8(Frame4, "高度h(cm)"),
      Label9(Frame4, "顶边至Y轴距离xa(cm)"),
      Label10(Frame4, "底边至Y轴距离xb(cm)"),
      Label11(Frame4, "底边至X轴距离yh(cm)"),
      Text3(Frame4),
      Text4(Frame4),
      Text5(Frame4),
      Text6(Frame4),
      Text7(Frame4),
      Text8(Frame4),
      Label15(Frame4, "步骤2：输入分解截面特性并运算"),
      Command1(Frame4, "确定"),
      Command2(Frame4, "运算"),
      Command3(Frame4, "退出"),
      Label5(this, "结果输出"),
      Text2(this, ui::ScrollBars::None),
      picker_(std::move(picker)),
      preview_(static_cast<ui::PictureBox*>(Picture2.widget())) {
    setCaption("任意直边形截面特性");
    preview_->setTextHalo(true);  // the outlines and axes keep off the labels
    setBorderStyle(ui::BorderStyle::FixedSingle);
    setMinButton(false);
    setMaxButton(false);
    // The designed places are kept; the client area is made to hold the result box whole.
    setClientSize(11715, 7560 + 615 + 60);

    Label1.move(60, 240, 1500, 255);
    Label14.move(60, 600, 3255, 255);
    Label14.setWordWrap(true);
    Label14.setAutoSize(true);

    // Frames: their controls are placed relative to the frame's corner.
    Frame1.move(3480, 0, 1740, 1200);
    // Places inside a frame are written as the window position less the frame's corner: 3600 -
    // 3480 puts the label 120 from the frame's left edge.
    Label12.move(3600 - 3480, 150, 1560, 540);
    Label12.setWordWrap(true);
    Label12.setForeColor(kMagenta);
    Text9.move(3600 - 3480, 720, 735, 375);
    Text9.setBackColor(kGrey);
    Text9.setText("1");
    Text9.setToolTip("不小于1");
    Command4.move(4440 - 3480, 720, 615, 375);

    Frame2.move(5400, 0, 1335, 1200);
    Command5.move(5520 - 5400, 240, 1095, 375);
    Command5.setToolTip("建议对数据进行修改前进行保存");
    Command6.move(5520 - 5400, 720, 1095, 375);

    Text1.move(60, 1320, 6675, 3495);
    Text1.setBackColor(ui::rgb(255, 255, 255));
    // No length limit: a list cut short would be computed without its last rows.
    Text1.setMaxLength(0);

    Picture2.move(6840, 120, 4815, 4695);
    preview_->setBackColor(kGrey);

    Frame3.move(60, 4920, 6675, 2295);
    for (ui::Label* label : {&Label12, &Label2, &Label3, &Label4, &Label13, &Label6, &Label7, &Label8, &Label9,
                             &Label10, &Label11, &Label15})
        label->setTransparent(true);
    Label2.move(180 - 60, 5040 - 4920, 1500, 255);
    Label3.move(180 - 60, 5280 - 4920, 3660, 480);
    Label3.setWordWrap(true);
    Label4.move(180 - 60, 5760 - 4920, 1680, 840);
    Label4.setWordWrap(true);
    Label13.move(180 - 60, 6600 - 4920, 1680, 600);
    Label13.setWordWrap(true);
    Picture3.move(1920 - 60, 5760 - 4920, 1935, 1335);
    Picture1.move(3960 - 60, 5040 - 4920, 2655, 2055);
    for (ui::HostedWidget* p : {&Picture3, &Picture1}) {
        auto* box = static_cast<ui::PictureBox*>(p->widget());
        box->setBackColor(ui::draw::rgb(255, 255, 255));
    }
    drawTriangleConventionSketch(*static_cast<ui::PictureBox*>(Picture3.widget()));
    drawTrapezoidConventionSketch(*static_cast<ui::PictureBox*>(Picture1.widget()));

    Frame4.move(6840, 4920, 4815, 2295);
    // The three arrays run in step, in the order a, b, h, xa, xb, yh in which Command1_Click hands
    // the boxes to parseRowEntry.
    const std::array<ui::Label*, 6> captions{&Label6, &Label7, &Label8, &Label9, &Label10, &Label11};
    const std::array<ui::TextBox*, 6> boxes{&Text3, &Text4, &Text5, &Text6, &Text7, &Text8};
    const std::array<std::string_view, 6> tips{"不小于0", "不小于0", "大于0", "不小于0", "不小于0", "不小于0"};
    for (std::size_t i = 0; i < 6; ++i) {
        // The first three pairs fill the left column, the others the right one. For i = 4 that is
        // the right column and row 1: x = 8520 - 6840 = 1680, and the box's top is 5280 + 720 -
        // 4920 = 1080.
        const bool left = i < 3;
        const int x = (left ? 6960 : 8520) - 6840;
        const int row = static_cast<int>(i % 3);
        captions[i]->move(x, 5040 + 720 * row - 4920, left ? 1500 : 1980, 255);
        boxes[i]->move(x, 5280 + 720 * row - 4920, left ? 1455 : 1935, 375);
        boxes[i]->setToolTip(tips[i]);
        // A result on show does not belong to the measures now being typed, so it goes; the list
        // and the picture stay.
        boxes[i]->onChange = [this] { Text2.setText(""); };
    }
    Label15.move(10560 - 6840, 5040 - 4920, 975, 600);
    Label15.setWordWrap(true);
    Label15.setForeColor(kMagenta);
    Command1.move(10560 - 6840, 5760 - 4920, 975, 375);
    Command1.setToolTip("对每组数据进行确认");
    Command2.move(10560 - 6840, 6240 - 4920, 975, 375);
    Command2.setToolTip("所有数据输入完成后进行运算");
    Command3.move(10560 - 6840, 6720 - 4920, 975, 375);

    Label5.move(60, 7320, 1500, 240);
    Text2.move(60, 7560, 11595, 615);
    Text2.setBackColor(kGrey);
    Text2.setLocked(true);

    Text1.onChange = [this] { Text1_Change(); };
    Command4.onClick = [this] { Command4_Click(); };
    Command1.onClick = [this] { Command1_Click(); };
    Command5.onClick = [this] { Command5_Click(); };
    Command6.onClick = [this] { Command6_Click(); };
    Command2.onClick = [this] { Command2_Click(); };
    Command3.onClick = [this] { unload(); };
}

section12::~section12() = default;

// Each optional step has a passOver of its own, so that a font that cannot be set keeps neither
// the other fonts nor the list header from being set.
void section12::onLoad() {
    passOver([&] {
        // Without a locator, or when it finds no picker, the window keeps its place. Otherwise it
        // is centred on the picker with the tops level: a picker at 1000 that is 3000 wide puts a
        // window 2000 wide at 1500.
        if (!picker_) return;
        const auto p = picker_();
        if (!p) return;
        move(p->left + (p->width - width()) / 2.0, p->top);
    });
    passOver([&] { Text1.setFontSize(10); });
    passOver([&] { Text2.setFontSize(10); });
    for (ui::TextBox* box : {&Text3, &Text4, &Text5, &Text6, &Text7, &Text8, &Text9})
        passOver([&] { box->setFontSize(11); });
    passOver([&] { Label1.setFontBold(true); });
    // The header must be the first line, since the reader passes over the first item without
    // looking at it.
    Text1.setText(kListHeader);
    // Rows are numbered from 1, which is also the first slot of values_ in use.
    rowCounter_ = 1;
}

void section12::onActivate() {
    // The count is the first step of the input, so typing starts there.
    passOver([&] { Text9.setFocus(); });
}

// Clears only what is shown; values_ and numbers_ keep their contents until a row is entered or
// the list is computed.
void section12::Text1_Change() {
    Text2.setText("");
    preview_->Cls();
}

void section12::appendToList(std::string_view line) {
    // The line end goes before the new line, not after it, so the next append does not leave an
    // empty line, which the reader would refuse among the rows.
    Text1.setText(Text1.text() + "\r\n" + std::string(line));
    Text1.setSelStart(Text1.textLength());
}

void section12::Command4_Click() {
    int n = 0;
    try {
        n = parseCount(Text9.text());
    } catch (const SectionError&) {
        refuse(kCountMessage);
        return;
    }
    // The rounded number goes into the list, not the text as typed: 2.4 is appended as 2.
    appendToList(std::to_string(n));
}

void section12::Command1_Click() {
    const int k = rowCounter_;
    Trapezoid t;
    std::string row;
    try {
        // What can be refused is done before the list or values_ is touched, so a refusal leaves
        // both as they were. The limit comes first because k is also the index into values_.
        if (k > kMaxTrapezoids) throw SectionError("more than 100 rows");
        t = parseRowEntry({Text3.text(), Text4.text(), Text5.text(), Text6.text(), Text7.text(), Text8.text()});
        row = rowText(k, t);
    } catch (const std::exception&) {
        refuse(kRowMessage);
        return;
    }
    // The picture gets the measures as typed, the list the rounded ones: 12.34 stands in the list
    // as 12.3, and the calculation works from the list.
    values_[static_cast<std::size_t>(k)] = t;
    appendToList(row);
    try {
        // Drawn after the append, because a change notice from Text1 would wipe the picture
        // through Text1_Change. Rows entered here are numbered by their slot, so the label is the
        // slot itself.
        drawPreview(k, [](int j) { return j; });
    } catch (const std::exception&) {
        // The row stands in the list; only its picture is missing.
    }
    // Reached also when the drawing failed: the row already stands in the list, so its number is
    // used up.
    ++rowCounter_;
}

// GCC 12 takes a std::string built or inserted into here, inlined, for an overlapping copy (a
// known false positive of -Wrestrict at -O3): silenced for this function alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
PreviewFrame section12::drawPreview(int m, const std::function<int(int)>& label) {
    // Draws slots 1 to m of values_, which the caller must have filled; label turns a slot into
    // the number printed. The frame is returned so that Command2_Click can add the centroid axis
    // at the same scale.
    ui::PictureBox& p = *preview_;
    const std::span<const Trapezoid> shown(values_.data() + 1, static_cast<std::size_t>(m));
    const PreviewFrame f = previewFrame(shown);

    p.Cls();
    p.setForeColor(kGreen);
    p.setDrawWidth(1);
    // The axes cross at the section's origin, but their ends are fixed near the picture's borders,
    // whatever the section's size.
    line(p, 300, f.Y0, 4715, f.Y0);
    line(p, f.X0, 100, f.X0, 4395);
    printAt(p, 4565, f.Y0 - 50, "x");
    printAt(p, f.X0 - 150, 150, "y");
    printAt(p, f.X0, f.Y0, "0");

    p.setForeColor(kDarkRed);
    p.setDrawWidth(2);
    for (int j = 1; j <= m; ++j) {
        const PreviewOutline o = previewOutline(f, values_[static_cast<std::size_t>(j)]);
        // Bottom, top, left and right edge. With a = 0 the top shrinks to a point where both sides
        // meet, which draws a triangle.
        line(p, o.Xb1, o.Yb, o.Xb2, o.Yb);
        line(p, o.Xt1, o.Yt, o.Xt2, o.Yt);
        line(p, o.Xb1, o.Yb, o.Xt1, o.Yt);
        line(p, o.Xb2, o.Yb, o.Xt2, o.Yt);
        printAt(p, o.labelX, o.labelY, "(" + std::to_string(label(j)) + ")");
    }
    return f;
}
#pragma GCC diagnostic pop

// Computes from the text in Text1 alone, so rows edited by hand or imported count just as those
// entered through the boxes.
void section12::Command2_Click() {
    preview_->Cls();
    try {
        // The list as a file would hold it, read item by item.
        const std::vector<ListRow> rows = readTrapezoidList(Text1.text() + "\r\n");
        const int n = static_cast<int>(rows.size());
        // The reader gives 1 to 100 rows counted from 0; here they move up one slot, so the
        // hundredth row lands in slot 100.
        for (int i = 1; i <= n; ++i) {
            values_[static_cast<std::size_t>(i)] = rows[static_cast<std::size_t>(i - 1)].trapezoid;
            numbers_[static_cast<std::size_t>(i)] = rows[static_cast<std::size_t>(i - 1)].number;
        }
        // Labels come from the list, where the user may have changed the numbers. The outlines are
        // drawn before the properties are computed, so a section refused by compositeProperties
        // can still be seen behind the message.
        const PreviewFrame f = drawPreview(n, [this](int j) { return numbers_[static_cast<std::size_t>(j)]; });
        const std::span<const Trapezoid> read(values_.data() + 1, static_cast<std::size_t>(n));
        const CompositeProperties props = compositeProperties(read);
        Text2.setText(compositeResultText(props));

        const CentroidAxis axis = centroidAxis(f, read, props.yo);
        ui::PictureBox& p = *preview_;
        // drawPreview leaves the pen dark red and two wide, so the colour and width of the axes
        // are set again.
        p.setForeColor(kGreen);
        p.setDrawWidth(1);
        line(p, axis.x1, axis.y, axis.x2, axis.y);
        printAt(p, axis.x1, axis.y, "Xo");
        printAt(p, axis.rightLabelX, axis.y, "Xo");
    } catch (const std::exception&) {
        refuse(kCompositeMessage);
        // After a refusal no measures of the refused list remain for a later preview.
        for (std::size_t i = 1; i < values_.size(); ++i) values_[i] = Trapezoid{};
    }
}

void section12::Command5_Click() {
    // Taken once, before the dialog opens, so each round of the loop would write the same text.
    // Nothing here checks that the list can be computed.
    const std::string list = Text1.text();
    for (;;) {
        std::optional<ui::FileDialogResult> chosen;
        try {
            chosen = ui::desktop().chooseSaveFile(listDialog());
        } catch (const std::exception&) {
            return;
        }
        if (!chosen || chosen->fileName.empty()) return;
        const std::filesystem::path path = chosen->fileName;
        // An answer other than Yes leads back to the dialog for another name, not out of the save;
        // cancelling the dialog is the way out.
        if (ui::fileExists(path) &&
            ui::msgBox(kOverwriteQuestion, ui::Buttons::YesNo, ui::Icon::None, "提示") != ui::Answer::Yes)
            continue;
        if (!ui::saveOrTell(path, [&] { writeTrapezoidListFile(path, list); })) return;
        ui::enterProgramFolder();
        return;
    }
}

// GCC 12 takes a std::string built or inserted into here, inlined, for an overlapping copy (a
// known false positive of -Wrestrict at -O3): silenced for this function alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
void section12::Command6_Click() {
    std::filesystem::path path;
    // Goes round until a file that exists is chosen. A cancelled dialog, or an answer other than
    // Yes to choosing again, ends the import with the list untouched.
    for (;;) {
        std::optional<ui::FileDialogResult> chosen;
        try {
            // A name that does not exist comes back here, so that the window asks about it.
            ui::FileDialogRequest request = listDialog();
            request.mustExist = false;
            chosen = ui::desktop().chooseOpenFile(request);
        } catch (const std::exception&) {
            // A dialog that fails is treated like one that was cancelled.
            chosen.reset();
        }
        if (!chosen || chosen->fileName.empty()) {
            ui::enterProgramFolder();
            return;
        }
        path = chosen->fileName;
        if (ui::fileExists(path)) break;
        if (ui::msgBox(kChooseAgainQuestion, ui::Buttons::YesNo, ui::Icon::None, "提示") != ui::Answer::Yes) return;
    }

    // The button stays off until the file has been read, so that the pause cannot start a second
    // import; the list is replaced only by a file read whole.
    Command6.setEnabled(false);
    try {
        ui::doEvents(10);
        const std::string list = readTrapezoidListFile(path);
        Text1.setText("");
        Text1.setText(list);
    } catch (const std::exception& e) {
        // Both the failed and the successful way out must switch the button on again, or no
        // further import could be started from this window.
        Command6.setEnabled(true);
        // Text in neither encoding says where it stops being readable; a file refused for what it
        // is says why.
        std::string message(kImportFailed);
        // The error's own text is added only where tellsTheUser accepts it; otherwise the general
        // sentence stands alone.
        if (text::tellsTheUser(e)) message += "\n" + std::string(e.what());
        ui::msgBox(message, ui::Buttons::Ok, ui::Icon::Exclamation, "提示");
        ui::enterProgramFolder();
        return;
    }
    Command6.setEnabled(true);
    ui::enterProgramFolder();
}
#pragma GCC diagnostic pop

}  // namespace molva::mordavex::section
