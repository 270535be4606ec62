/*
 * Runs the window that calculates a cable with point loads, from opening to saved report. Opening
 * copies the cable texts from the main window; edits to them or to the load list wipe the shown
 * results. A run checks the load list, draws the frame, calculates, draws the cable and fills the
 * result boxes. It also keeps the two distances, the table and the load count in members, from
 * which a change of magnification redraws without calculating again. The report is put together
 * from the texts in the boxes.
 */
#include "fenwarik/windows/viririr.h"

#include <exception>
#include <optional>
#include <string>

#include "fenwarik/windows/cable_drawing.h"
#include "fenwarik/windows/cable_reports.h"
#include "fenwarik/windows/dravimo.h"
#include "fenwarik/windows/figures.h"
#include "fenwarik/windows/report_saving.h"
#include "platform/text/numbers.h"
#include "platform/ui/desktop.h"

namespace molva::fenwarik {

namespace {

constexpr ui::Rgb kInputBack = ui::rgb(255, 192, 128);
constexpr const char* kResultListHeader = "序号 x坐标(m)  y坐标(m)  f矢度(m)";

// The result list as it stood before the run's tables were appended.
std::string beforeTables(const std::string& list) {
    // The cut falls on the blank line before the tables' heading, so the text before it stays
    // whole; a list without that heading comes back unchanged.
    const auto at = list.find("\r\n\r\n起止点及集中力作用点参数");
    return at == std::string::npos ? list : list.substr(0, at);
}

// The one message for every failure of a run, whether thrown while drawing or calculating or
// reported by an incomplete result.
void unexpectedError() {
    ui::msgBox(kPointLoadFaultText, ui::Buttons::Ok, ui::Icon::None, kPointLoadFaultTitle);
}

}  // namespace

// The main window is held by reference and read again when this window loads, so it must still
// exist then. The two picture pointers are taken from the hosted widgets, which works because
// Picture1 and Picture2 are declared, and so built, before them. The casts rely on both widgets
// being created as PictureBox in this same list.
viririr::viririr(const dravimo& main)
    : ui::Form("viririr"),
      Label1(this, "仅适用于合理数值范围内有集中力作用索的计算"),
      Picture1(this, new ui::PictureBox),
      Label2(this, "水平距l1(m)"),
      Label3(this, "竖向距h1(m)"),
      Label4(this, "水平力H(kN)"),
      Label5(this, "索自重q(kN/m)"),
      Label6(this, "弹性模量E(GPa)"),
      Label7(this, "面积A(cm^2)"),
      Text1(this),
      Text2(this),
      Text3(this),
      Text4(this),
      Text5(this),
      Text6(this),
      Label8(this, "悬链线索长S(m)"),
      Label9(this, "伸长量⊿L(m)"),
      Label10(this, "无应力索长(m)"),
      Label11(this, "索应力(MPa)"),
      Text10(this),
      Text11(this),
      Text12(this),
      Text13(this),
      Label12(this, "集中力F(kN)"),
      Label13(this, "距A端距离x(m)"),
      Label14(this, "递增(m)"),
      Text8(this),
      Text9(this),
      Text17(this),
      Command1(this, "增加"),
      Label15(this, "序号 集中力(kN)  距A端水平距离(m)"),
      Text7(this, ui::ScrollBars::Both),
      Text16(this, ui::ScrollBars::Both),
      Label17(this, kCountLabelStart),
      Picture2(this, new ui::PictureBox),
      Combo1(this, ui::ComboStyle::DropDownList),
      Command2(this, "运算"),
      Command4(this, "保存"),
      Command3(this, "退出"),
      main_(main),
      picture1_(static_cast<ui::PictureBox*>(Picture1.widget())),
      picture2_(static_cast<ui::PictureBox*>(Picture2.widget())) {
    setCaption("有集中力作用索的计算");
    setBorderStyle(ui::BorderStyle::FixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setClientSize(11355, 6570);
    layout();

    for (ui::TextBox* box : {&Text1, &Text2, &Text3, &Text4, &Text5, &Text6}) {
        box->setBackColor(kInputBack);
        box->setToolTip("需填写,>0");
    }
    // Replaces the ">0" tip the loop has just set, since h1 may also be 0.
    Text2.setToolTip("需填写,不小于0");
    for (ui::Label* label : {&Label2, &Label4, &Label5, &Label6, &Label7}) label->setToolTip("大于0");
    Label3.setToolTip("不小于0,必要时适当处理");
    Label11.setToolTip("根据索自重推算面积，以H/cosp/推算面积估算,检算时应采用切向力/面积");

    for (ui::TextBox* box : {&Text10, &Text11, &Text12, &Text13}) {
        box->setText("0");
        box->setLocked(true);
        box->setBackColor(ui::kWindowBackground);
    }

    Text8.setText("100.000");
    Text9.setText("10.000");
    Text17.setText("10");
    Label13.setToolTip("集中力距A端水平距离应递增,xi<xj");
    Label14.setToolTip("距A端距离递增值");
    Command1.setToolTip("增加集中力");
    Text7.setToolTip("不能改变格式");
    Text16.setLocked(true);
    Text16.setBackColor(ui::kWindowBackground);
    Text16.setText(std::string(kResultListHeader) + "\r\n");

    Combo1.setToolTip("绘图时矢度放大系数");
    Command2.setBackColor(kInputBack);

    picture1_->setBorderStyle(ui::PictureBox::BorderStyle::FixedSingle);
    picture2_->setBorderStyle(ui::PictureBox::BorderStyle::FixedSingle);
    try {
        drawPointLoadFigure(*picture1_);
    } catch (const std::exception&) {
        // The figure is an illustration; a window without it still works.
    }
    // Handlers are connected last, so the starting texts set above run no checks and no reset.
    wire();
}

viririr::~viririr() = default;

void viririr::layout() {
    Label1.move(60, 120, 4300, 255);
    Picture1.move(60, 360, 3680, 2370);
    Label17.move(60, 2805, 4300, 255);  // clear of the output boxes right of it
    Picture2.move(60, 3030, 7460, 3495);

    const std::pair<ui::Label*, ui::TextBox*> left[] = {
        {&Label2, &Text1}, {&Label4, &Text3}, {&Label6, &Text5}, {&Label8, &Text10}, {&Label10, &Text12}};
    const std::pair<ui::Label*, ui::TextBox*> right[] = {
        {&Label3, &Text2}, {&Label5, &Text4}, {&Label7, &Text6}, {&Label9, &Text11}, {&Label11, &Text13}};
    const int labelTops[] = {120, 720, 1320, 1920, 2520};
    // Each row is 600 below the one before, with the box 200 under its label: row 2 has labels at
    // 1320 and boxes at 1520. The three arrays must keep five entries each to match this loop.
    for (int row = 0; row < 5; ++row) {
        left[row].first->move(4440, labelTops[row], 1500, 255);
        left[row].second->move(4440, labelTops[row] + 200, 1335, 270);
        right[row].first->move(6000, labelTops[row], 1500, 255);
        right[row].second->move(6000, labelTops[row] + 200, 1335, 270);
    }

    Label12.move(7560, 120, 1140, 255);
    Text8.move(7560, 320, 975, 270);
    Label13.move(8760, 120, 1260, 255);
    Text9.move(8760, 320, 1095, 270);
    Label14.move(10080, 120, 640, 255);
    Text17.move(10080, 320, 585, 270);
    Command1.move(10740, 300, 540, 300);
    Label15.move(7560, 660, 3735, 255);
    Text7.move(7560, 855, 3735, 2130);
    Text16.move(7560, 3030, 3735, 3135);
    Combo1.move(7560, 6210, 710, 300);
    Command2.move(8400, 6210, 735, 300);
    Command4.move(9480, 6210, 735, 300);
    Command3.move(10560, 6210, 735, 300);
}

void viririr::wire() {
    const std::pair<ui::TextBox*, CableField> inputs[] = {
        {&Text1, CableField::L1}, {&Text2, CableField::H1}, {&Text3, CableField::H},
        {&Text4, CableField::Q},  {&Text5, CableField::E},  {&Text6, CableField::A}};
    // The six inputs are checked only when the focus leaves them, so a half-typed number is not
    // refused, while any change clears results that no longer fit.
    for (const auto& [box, field] : inputs) {
        box->onChange = [this] { pointLoadReset(); };
        // The captures copy the pointer and the field, because the local array they come from is
        // gone by the time a handler runs.
        box->onLostFocus = [this, box = box, field = field] { inputCheck(*box, field); };
    }
    // The list is not checked while it is edited; the run does that as a whole.
    Text7.onChange = [this] { pointLoadReset(); };
    Text8.onChange = [this] { entryCheck(Text8, LoadEntryField::Force); };
    Text9.onChange = [this] { entryCheck(Text9, LoadEntryField::Distance); };
    Text17.onChange = [this] { entryCheck(Text17, LoadEntryField::Increment); };
    Command1.onClick = [this] { Command1_Click(); };
    Command2.onClick = [this] { Command2_Click(); };
    Command4.onClick = [this] { Command4_Click(); };
    Command3.onClick = [this] { unload(); };
    Combo1.onClick = [this] { Combo1_Click(); };
}

void viririr::onLoad() {
    try {
        // Centres this window across the main one and sets it 300 below the vertical centre: with
        // the main window at left 1000 and 15000 wide, a width of 11400 here gives left 2800. A
        // failure leaves the window where it is.
        move(main_.left() + (main_.width() - width()) / 2.0,
             main_.top() + (main_.height() - height()) / 2.0 + 300);
    } catch (const std::exception&) {
    }
    try {
        Label1.setFontBold(true);
    } catch (const std::exception&) {
    }
    // The counter restarts together with the list put into Text7 below. Adding a line uses both,
    // so resetting only one would put the numbering out of step with the list.
    lastLoadNumber_ = 1;
    // The texts are copied once, on loading; later edits here do not go back to the main window.
    const CableTexts cable = main_.cableTexts();
    Text1.setText(cable.l1);
    Text2.setText(cable.h1);
    Text3.setText(cable.H);
    Text4.setText(cable.q);
    Text5.setText(cable.E);
    Text6.setText(cable.A);
    Text7.setText(kInitialLoadList);
}

CableTexts viririr::cableTexts() const {
    return {Text1.text(), Text2.text(), Text3.text(), Text4.text(), Text5.text(), Text6.text()};
}

// ---- edits -----------------------------------------------------------------------------------

void viririr::pointLoadReset() {
    Text16.setText(kResultListHeader);
    picture().Cls();
    for (ui::TextBox* box : {&Text10, &Text11, &Text12, &Text13}) box->setText("0");
    Label17.setCaption(kCountLabelStart);
}

void viririr::inputCheck(ui::TextBox& box, CableField field) {
    // A returned text means the input was refused and is what goes back into the box. The test is
    // for presence, so an empty text would count as a refusal too.
    if (const auto putBack = checkPointLoadInput(field, box.text())) {
        ui::msgBox(kInputRefused);
        box.setText(*putBack);
        box.setFocus();
    }
}

void viririr::entryCheck(ui::TextBox& box, LoadEntryField field) {
    if (const auto putBack = checkLoadEntry(field, box.text())) {
        ui::msgBox(kInputRefused);
        box.setText(*putBack);
        box.setFocus();
    }
}

void viririr::Command1_Click() {
    // The new list, distance and number come back together and are stored only on success, so a
    // refused line leaves the boxes and the counter as they were.
    const auto added =
        addLoadLine(Text7.text(), lastLoadNumber_, Text8.text(), Text9.text(), Text17.text());
    if (!added) {
        ui::msgBox(kAddRefused);
        return;
    }
    Text9.setText(added->distanceText);
    Text7.setText(added->loadList);
    // Puts the caret at the end of the list, where the next line would be typed.
    Text7.setSelStart(Text7.textLength());
    lastLoadNumber_ = added->lastLoadNumber;
}

// ---- the run -----------------------------------------------------------------------------------

void viririr::Command2_Click() {
    if (running_) return;
    running_ = true;
    // Clears the flag on every way out, early returns and exceptions included; if it stayed set,
    // no later click could start a run.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{running_};

    picture().Cls();
    Label17.setCaption(kCountLabelStart);
    Text16.setText("");
    for (ui::TextBox* box : {&Text10, &Text11, &Text12, &Text13}) box->setText("0");

    // A load list with an item that is no number is refused whole, naming its line: the run
    // would compute with the loads before it while the report lists them all.
    if (const auto fault = loadListFault(Text7.text())) {
        ui::msgBox(*fault);
        return;
    }

    // The frame is drawn as soon as the six inputs are read; the calculation reads them again.
    const CableTexts cable = cableTexts();
    // Stays empty unless all six inputs read as numbers. The calculation is started even then, but
    // no cable is drawn.
    std::optional<FrameGeometry> frame;
    const auto l1 = readNumber(cable.l1), h1 = readNumber(cable.h1);
    if (l1 && h1 && readNumber(cable.H) && readNumber(cable.q) && readNumber(cable.E) &&
        readNumber(cable.A)) {
        l1_ = *l1;
        h1_ = *h1;
        try {
            // During a run a drawing fault is thrown and ends the run, whereas the redraw from
            // Combo1 passes over it.
            frame = drawFrame(picture(), l1_, h1_, OnFault::Throw);
        } catch (const std::exception&) {
            unexpectedError();
            return;
        }
    }
    // Lets waiting events through before the calculation, so another click can arrive here;
    // running_ turns it away.
    ui::doEvents(100);

    PointLoadInput input;
    input.cable = cable;
    input.loadList = Text7.text();
    // A bad record is said as the list is read; the unexpected error once the run's results
    // are on the window.
    const auto sink = [](const Notice& n) {
        // The notice with the fault title is held back here because unexpectedError tells it at
        // the end; otherwise the user would see it twice.
        if (n.title != kPointLoadFaultTitle) ui::msgBox(n.text, ui::Buttons::Ok, ui::Icon::None, n.title);
    };
    PointLoadRunResult r;
    try {
        r = runPointLoad(input, sink);
    } catch (const std::exception&) {
        unexpectedError();
        return;
    }

    // Only values the run delivered replace the kept ones; an absent one leaves the earlier value
    // for the redraw.
    if (r.l1) l1_ = *r.l1;
    if (r.h1) h1_ = *r.h1;
    Text13.setText(r.stress);
    if (r.verdict) showStressVerdict(Text13, *r.verdict);
    Label17.setCaption(r.countLabel);
    if (r.loadCount) loadCount_ = *r.loadCount;
    if (r.table) table_ = *r.table;

    if (r.cableDrawable && frame) {
        try {
            // Magnification 1 matches the "1.0" that fillMagnificationList selects afterwards, so
            // picture and list agree.
            drawLoadedCable(picture(), *frame, l1_, h1_, table_, loadCount_, 1, OnFault::Throw);
        } catch (const std::exception&) {
            // The run ends before its tables.
            Text16.setText(beforeTables(r.resultList));
            unexpectedError();
            return;
        }
    }
    Text16.setText(r.resultList);
    Text16.setSelStart(Text16.textLength());
    Text10.setText(r.totalLength);
    Text11.setText(r.totalElongation);
    Text12.setText(r.totalUnstressed);
    // An incomplete run still shows what it reached before the message, but the magnification list
    // is not refilled.
    if (!r.completed) {
        unexpectedError();
        return;
    }
    fillMagnificationList();
}

void viririr::fillMagnificationList() {
    Combo1.clear();
    // Item k - 1 holds magnification k, from "1.0" at index 0 to "50.0" at index 49.
    for (int k = 1; k <= 50; ++k) Combo1.addItem(text::formatMask(k, "0.0"));
    // Selecting an item runs Combo1_Click, which would draw the same picture a second time. The
    // flag must be cleared on an exception as well, or the user's own choices would be ignored
    // from then on.
    fillingList_ = true;
    try {
        Combo1.setListIndex(0);
    } catch (...) {
        fillingList_ = false;
        throw;
    }
    fillingList_ = false;
    Combo1.setFocus();
}

void viririr::Combo1_Click() {
    if (fillingList_) return;  // the run has drawn this picture already
    ui::PictureBox& p = picture();
    try {
        p.Cls();
    } catch (const std::exception&) {
    }
    // Uses the distances kept from the run, not the boxes, so that the frame fits the kept table.
    const FrameGeometry g = drawFrame(p, l1_, h1_, OnFault::PassOver);
    double m = 0;
    try {
        // The chosen text is the factor itself: "3.0" draws the sag three times as large.
        m = text::parseNumber(Combo1.text());
    } catch (const std::exception&) {
        return;  // the cable is left out, the frame stays
    }
    drawLoadedCable(p, g, l1_, h1_, table_, loadCount_, m, OnFault::PassOver);
}

// ---- the report ----------------------------------------------------------------------------------

void viririr::Command4_Click() {
    // The text is composed only after a file is chosen and any overwrite confirmed, so a cancelled
    // save reads no boxes.
    saveReport(CommonDialog1, [this] {
        PointLoadReportBoxes b;
        b.l1 = Text1.text();
        b.h1 = Text2.text();
        b.H = Text3.text();
        b.q = Text4.text();
        b.E = Text5.text();
        b.A = Text6.text();
        b.loadList = Text7.text();
        b.length = Text10.text();
        b.elongation = Text11.text();
        b.unstressed = Text12.text();
        b.resultList = Text16.text();
        return pointLoadReportText(b);
    });
}

}  // namespace molva::fenwarik
