/*
 * Runs the main cable window, from checking the typed data to showing, drawing and saving the
 * results. An edit clears what it makes outdated and may put a refused text back. A run passes the
 * box texts to runCable and then fills the window in stages: the formula results, the drawing, the
 * elastic results; a run that ends early keeps the stages before its end. The sizes, sag table and
 * flags of the last run stay in members so that choosing a magnification redraws without a new
 * calculation. The report is made from the boxes' texts, not from the run's numbers.
 */
#include "fenwarik/windows/dravimo.h"

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <optional>

#include "fenwarik/windows/cable_drawing.h"
#include "fenwarik/windows/cable_reports.h"
#include "fenwarik/windows/figures.h"
#include "fenwarik/windows/report_saving.h"
#include "platform/text/numbers.h"
#include "platform/ui/desktop.h"

namespace molva::fenwarik {

namespace {

constexpr ui::Rgb kInputBack = ui::rgb(255, 192, 128);
constexpr ui::Rgb kHeadingColour = ui::rgb(192, 64, 0);

// The messages with which a run ends; every other message of a run is shown as it arises.
bool endsTheRun(const std::string& text) {
    // Compared by exact text. If the wording of one of these changes where the run issues it, this
    // list must follow, or the message appears once as it arises and again from endWith.
    for (const char* t : {"水平距数据格式错误！", "竖向距数据格式错误！", "水平力数据格式错误！",
                          "索自重数据格式错误！", "弹性模量数据格式错误！", "面积数据格式错误！",
                          kRunFaultText})
        if (text == t) return true;
    return false;
}

// An absent value leaves the box as it stands; it does not put "0" there.
void setIf(ui::TextBox& box, const std::optional<std::string>& text) {
    if (text) box.setText(*text);
}

// Box width in a row of boxes: at most 1215 twips, leaving 120 before the next one.
int boxWidth(int left, int next) { return std::min(1215, next - left - 120); }

// Lays out one row of labels with boxes under them. Each cell runs to the next left edge, the last
// one to end. Lefts of 120 and 1560 give a label 1380 wide and a box of 1215; from 4320 to 5400
// they are 1020 and 960. There must be a label for every left edge, but there may be fewer boxes.
void placeRow(std::initializer_list<ui::Label*> labels, std::initializer_list<ui::Control*> boxes,
              std::initializer_list<int> lefts, int end, int labelTop, int boxTop) {
    const std::vector<int> l(lefts);
    const std::vector<ui::Label*> ls(labels);
    const std::vector<ui::Control*> bs(boxes);
    for (std::size_t i = 0; i < l.size(); ++i) {
        const int next = i + 1 < l.size() ? l[i + 1] : end;
        ls[i]->move(l[i], labelTop, next - l[i] - 60, 255);
        if (i < bs.size()) bs[i]->move(l[i], boxTop, boxWidth(l[i], next), 270);
    }
}

}  // namespace

// The colour is set in both cases, so a verdict that is not red also removes the red of an earlier
// run.
void showStressVerdict(ui::TextBox& box, const StressVerdict& verdict) {
    box.setBackColor(verdict.red ? ui::rgb(255, 0, 0) : ui::kWindowBackground);
    box.setToolTip(verdict.toolTip);
}

// Creates the controls, then fills in texts, colours and hints, and connects the handlers last.
// The point-load window is given as a factory that receives this window. The two picture casts
// rely on Picture1 and Picture2 holding the PictureBox objects handed to them here, so those
// widgets must keep that type.
dravimo::dravimo()
    : ui::Form("dravimo"),
      Label1(this, "仅适用于合理数值范围内斜拉桥索长的计算"),
      Picture1(this, new ui::PictureBox),
      Label2(this, "方法一：悬链线精确公式"),
      Label3(this, "1.索长度(悬链线精确公式,未考虑索的弹性影响)："),
      Label4(this, "S=SQR(h1^2+4*(H/q)^2*(sh(a))^2)"),
      Label5(this, "2.索弹性伸长量(悬链线公式,一阶近似值)："),
      Label6(this, "⊿L=H/(2*E*A)*(l1+H/q*(sh(b)+(q*h1/H)^2*ch(a)/sh(a)))"),
      Label7(this, "上述公式中：a=l1*q/(2*H);b=l1*q/H"),
      Label8(this, "方法二：抛物线近似公式"),
      Label9(this, "3.索长度(抛物线近似公式,索重沿L长度分布≈q)：S=L+q^2*l1^3*cos(p)/(24*H^2)"),
      Label10(this, "水平距l1(m)"),
      Label11(this, "竖向距h1(m)"),
      Label12(this, "水平力H(kN)"),
      Label13(this, "索自重q(kN/m)"),
      Label14(this, "弹性模量E(GPa)"),
      Label15(this, "面积A(cm^2)"),
      Text1(this),
      Text2(this),
      Text3(this),
      Text4(this),
      Text8(this),
      Text9(this),
      Label16(this, "悬链线索长S(m)"),
      Label17(this, "伸长量⊿L(m)"),
      Label18(this, "无应力索长(m)"),
      Label19(this, "斜边长L(m)"),
      Label20(this, "抛物线索长S(m)"),
      Label21(this, "索应力(MPa)"),
      Text5(this),
      Text10(this),
      Text11(this),
      Text7(this),
      Text6(this),
      Text23(this),
      Line1(this),
      Line2(this),
      Label22(this, "方法三:仅适用于索的y坐标均>0.考虑索的弹性影响.计算精度受迭代精度设置影响(参考值)"),
      Label23(this, "注:1.假定水平力H为索在A端的水平分力"),
      Label24(this, "注:2.各点y必须>=0,A端为最低点即斜率ka=dy/dx大于0,竖向距h1有合理的值"),
      Label25(this, "注:3.悬链线索长S-斜边长L必须>1mm.否则数据不可使用"),
      Label26(this, "轴向拉力Na(kN)"),
      Label27(this, "轴向拉力Nb(kN)"),
      Label28(this, "A端斜率Ka"),
      Label30(this, "B端斜率Kb"),
      Label31(this, "切向拉力Ta(kN)"),
      Label32(this, "切向拉力Tb(kN)"),
      Text12(this),
      Text13(this),
      Text14(this),
      Text17(this),
      Text15(this),
      Text16(this),
      Label33(this, "索长S(m)"),
      Label34(this, "伸长量⊿L(m)"),
      Label35(this, "无应力索长(m)"),
      Label36(this, "最大矢度(m)"),
      Label37(this, "跨中矢度(m)"),
      Label38(this, "运算信息"),
      Text20(this),
      Text21(this),
      Text22(this),
      Text18(this),
      Text19(this),
      Label29(this),
      Check1(this),
      Label39(this, "计算各点矢度(需要较长时间！)"),
      Label40(this, "查找最低点过程精度设置(|a-b|<)"),
      Label41(this, "初步查找"),
      Label42(this, "精确查找"),
      Text26(this),
      Text25(this),
      Text24(this, ui::ScrollBars::Both),
      Picture2(this, new ui::PictureBox),
      Combo1(this, ui::ComboStyle::DropDownList),
      Command1(this, "运算"),
      Command4(this, "保存"),
      Command2(this, "退出"),
      Command3(this, "有集中力作用索的矢度计算"),
      pointLoadWindow([this] { return std::make_unique<viririr>(*this); }),
      picture1_(static_cast<ui::PictureBox*>(Picture1.widget())),
      picture2_(static_cast<ui::PictureBox*>(Picture2.widget())) {
    setCaption("斜拉索长度计算( vozozevaMolva 之组件)");
    setBorderStyle(ui::BorderStyle::FixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setClientSize(11580, 6930);
    layout();

    // The cable data with their defaults, hints and the colour of boxes the user fills in.
    const CableTexts defaults = defaultCableTexts();
    const std::pair<ui::TextBox*, std::string> inputs[] = {
        {&Text1, defaults.l1}, {&Text2, defaults.h1}, {&Text3, defaults.H},
        {&Text4, defaults.q},  {&Text8, defaults.E},  {&Text9, defaults.A}};
    for (const auto& [box, text] : inputs) {
        box->setText(text);
        box->setBackColor(kInputBack);
        box->setToolTip("需填写,>0");
    }
    // Replaces the hint the loop has just set: unlike the other five inputs, h1 may be 0.
    Text2.setToolTip("需填写,不小于0");
    Label10.setToolTip("大于0");
    Label11.setToolTip("不小于0,必要时适当处理");
    Label12.setToolTip("大于0");
    Label13.setToolTip("索单位长度重量,大于0");
    Label14.setToolTip("高强钢丝索弹性模量,大于0");
    Label15.setToolTip("高强钢丝索面积,大于0");

    Text26.setText("0.5");
    Text26.setToolTip("初步查找精度建议取值0.1~0.5");
    Text25.setText("0.005");
    Text25.setToolTip("精确查找精度");
    Label39.setToolTip("计算精度与拟合精度设置相关");

    // These boxes hold results only. They are locked against typing and start at "0", the same
    // text resultReset puts back.
    for (ui::TextBox* box : {&Text5, &Text10, &Text11, &Text7, &Text6, &Text23, &Text12, &Text13,
                             &Text14, &Text17, &Text15, &Text16, &Text20, &Text21, &Text22, &Text18,
                             &Text19}) {
        box->setText("0");
        box->setLocked(true);
        box->setBackColor(ui::kWindowBackground);
    }
    Text5.setToolTip("精确值");
    Text11.setToolTip("对应悬链线索长");
    Text6.setToolTip("近似值");
    Label17.setToolTip("对应悬链线索长");
    Label18.setToolTip("对应悬链线索长");
    Label21.setToolTip("根据索自重推算面积，以H/cosp/推算面积估算,检算时应采用切向力/面积");

    Text24.setLocked(true);
    Text24.setBackColor(ui::kWindowBackground);
    // The heading stands here only until the first displayReset or run, both of which empty the
    // box.
    Text24.setText(std::string(kResultBoxHeader) + "\r\n");

    for (ui::Label* heading : {&Label1, &Label2, &Label8, &Label22, &Label16, &Label18})
        heading->setForeColor(kHeadingColour);
    Label29.setBorder(true);
    Label29.setForeColor(ui::rgb(255, 0, 0));

    Combo1.setToolTip("绘图时矢度放大系数");
    Command1.setBackColor(kInputBack);
    Command3.setBackColor(kInputBack);
    Command4.setToolTip("保存并打开文件");

    picture1_->setBorderStyle(ui::PictureBox::BorderStyle::FixedSingle);
    picture2_->setBorderStyle(ui::PictureBox::BorderStyle::FixedSingle);
    try {
        drawCableFigure(*picture1_);
    } catch (const std::exception&) {
        // The figure is an illustration; a window without it still works.
    }
    // Must stay after the texts are set. With the handlers connected, the setText calls above
    // would already start the input checks and resets.
    wire();
}

dravimo::~dravimo() = default;

// Positions are in twips within the 11580 x 6930 client area. The formulas and result rows end at
// 8400; the options, result list, second picture and buttons form a column from 8520 on.
void dravimo::layout() {
    Label1.move(120, 120, 8000, 255);
    Picture1.move(120, 400, 2750, 1880);
    // Six captions in steps of 300 run from 480 to 1980, which keeps them beside Picture1, whose
    // lower edge is at 2280.
    int top = 480;
    for (ui::Label* caption : {&Label2, &Label3, &Label4, &Label5, &Label6, &Label7}) {
        caption->move(3000, top, 5400, 255);
        top += 300;
    }
    Label8.move(120, 2400, 8280, 255);
    Label9.move(120, 2675, 8280, 255);

    const std::initializer_list<int> dataLefts = {120, 1560, 2760, 4080, 5520, 7080};
    placeRow({&Label10, &Label11, &Label12, &Label13, &Label14, &Label15},
             {&Text1, &Text2, &Text3, &Text4, &Text8, &Text9}, dataLefts, 8400, 3120, 3360);
    // Box numbers do not follow the labels: Text7 holds the chord and stands before Text6, the
    // parabolic length. In the row for the end forces Text17 likewise stands before Text15.
    placeRow({&Label16, &Label17, &Label18, &Label19, &Label20, &Label21},
             {&Text5, &Text10, &Text11, &Text7, &Text6, &Text23}, dataLefts, 8400, 3840, 4080);

    Line1.setBorderColor(ui::rgb(128, 128, 128));
    Line1.setPoints(120, 4440, 8400, 4440);
    Line2.setBorderColor(ui::rgb(128, 128, 128));
    Line2.setPoints(8400, 4440, 8400, 6840);
    Label22.move(120, 4560, 8200, 255);
    Label23.move(120, 4840, 8200, 255);
    Label24.move(120, 5085, 8200, 255);
    Label25.move(120, 5330, 8200, 255);

    placeRow({&Label26, &Label27, &Label28, &Label30, &Label31, &Label32},
             {&Text12, &Text13, &Text14, &Text17, &Text15, &Text16}, {120, 1560, 3000, 4080, 5160, 6720},
             8400, 5640, 5880);
    // Five boxes for six labels: the last cell is left free for Label29, which shows the state of
    // the run and is placed there by the next call.
    placeRow({&Label33, &Label34, &Label35, &Label36, &Label37, &Label38},
             {&Text20, &Text21, &Text22, &Text18, &Text19}, {120, 1560, 3000, 4320, 5400, 6720}, 8400,
             6360, 6600);
    Label29.move(6720, 6600, 1575, 255);

    Check1.move(8520, 100, 240, 255);
    Label39.move(8760, 150, 2760, 255);
    Label40.move(8520, 480, 3000, 255);
    Label41.move(8520, 720, 720, 255);
    Text26.move(9240, 680, 675, 270);
    Label42.move(9960, 720, 720, 255);
    Text25.move(10680, 680, 780, 270);
    Text24.move(8520, 960, 3015, 3190);
    Picture2.move(8520, 4200, 3015, 1935);
    Combo1.move(8520, 6210, 735, 300);
    Command1.move(9295, 6210, 700, 300);
    Command4.move(10055, 6210, 700, 300);
    Command2.move(10810, 6210, 700, 300);
    Command3.move(8520, 6570, 3010, 300);
}

void dravimo::wire() {
    const std::pair<ui::TextBox*, CableField> inputs[] = {
        {&Text1, CableField::L1}, {&Text2, CableField::H1}, {&Text3, CableField::H},
        {&Text4, CableField::Q},  {&Text8, CableField::E},  {&Text9, CableField::A}};
    // The pointer and the field are captured by value, because the local array is gone when the
    // handlers run.
    for (const auto& [box, field] : inputs)
        box->onChange = [this, box = box, field = field] { cableBoxChange(*box, field); };
    Text26.onChange = [this] { precisionChange(Text26, false); };
    Text25.onChange = [this] { precisionChange(Text25, true); };
    Check1.onClick = [this] { displayReset(); };
    Combo1.onClick = [this] { Combo1_Click(); };
    Command1.onClick = [this] { Command1_Click(); };
    Command4.onClick = [this] { Command4_Click(); };
    Command2.onClick = [] { ui::endProgram(); };
    Command3.onClick = [this] { pointLoadWindow.showModal(); };
}

void dravimo::onLoad() {
    try {
        centerOnScreen();
    } catch (const std::exception&) {
    }
    // Kept apart from the centring, so that a failure there does not also cost the bold heading.
    try {
        Label1.setFontBold(true);
    } catch (const std::exception&) {
    }
}

void dravimo::onQueryUnload(bool& cancel, ui::UnloadMode) {
    // Closing the main window ends the program, the point-load window with it.
    cancel = true;
    // The unload itself is cancelled and the end is left to endProgram, the same way out as the
    // exit button takes.
    ui::endProgram();
}

CableTexts dravimo::cableTexts() const {
    // Matched by position: l1, h1, H, q, E, A. The jump from Text4 to Text8 is right, since Text5
    // to Text7 are results.
    return {Text1.text(), Text2.text(), Text3.text(), Text4.text(), Text8.text(), Text9.text()};
}

// ---- changes of the inputs -------------------------------------------------------------------

void dravimo::cableBoxChange(ui::TextBox& box, CableField field) {
    // Any edit outdates the results, so they are cleared before the check, even if the new text is
    // then refused.
    resultReset();
    if (field == CableField::Q && box.text() == ".") {
        // A change of its own: the nested pass checks "0." and settles the box.
        box.setText("0.");
        // Moves the caret behind "0." so that the next digit typed lands after the point.
        box.setSelStart(box.textLength());
    }
    // The text is read again here, so after the "." case this pass judges what the nested one left
    // in the box.
    if (const auto putBack = checkMainInput(field, box.text())) {
        ui::msgBox(kInputRefused);
        // Setting the text brings on another pass, so the text put back must itself be one that
        // checkMainInput accepts.
        box.setText(*putBack);
    }
}

void dravimo::precisionChange(ui::TextBox& box, bool fine) {
    // Clears only the list, drawing and magnifications; the number boxes keep their values. A
    // refused precision is replaced without a message, unlike the cable data.
    displayReset();
    const auto putBack = fine ? checkFinePrecision(box.text()) : checkCoarsePrecision(box.text());
    if (putBack) box.setText(*putBack);
}

void dravimo::resultReset() {
    for (ui::TextBox* box : {&Text5, &Text6, &Text7, &Text10, &Text11, &Text12, &Text13, &Text14,
                             &Text15, &Text16, &Text17, &Text18, &Text19, &Text20, &Text21, &Text22,
                             &Text23})
        box->setText("0");
    // The stress box also carries the verdict as colour and hint, which would otherwise outlive
    // the value they belong to.
    Text23.setToolTip("");
    Text23.setBackColor(ui::kWindowBackground);
    displayReset();
}

void dravimo::displayReset() {
    Text24.setText("");
    picture().Cls();
    // The magnifications go together with the picture, because choosing one would redraw the last
    // run's cable.
    Combo1.clear();
    Text7.setToolTip("");
}

// ---- the run -----------------------------------------------------------------------------------

void dravimo::Command1_Click() {
    // doEvents below lets waiting clicks through, so a second click could otherwise start a run
    // inside this one.
    if (running_) return;
    running_ = true;
    // The destructor clears the flag on every way out, early returns and exceptions included; a
    // flag left set would block all later runs.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{running_};

    Label29.setCaption(kBusyText);
    Text24.setText("");
    sagTable_ = SagTable{};
    // Without this, a run that fails before its sag table would leave the earlier cable available
    // for redrawing.
    sagResult_ = false;
    picture().Cls();
    Combo1.clear();
    Text7.setToolTip("");
    ui::doEvents(100);  // the busy label is painted before the work starts

    // The busy label is cleared after the message, so it still stands while the message is shown.
    const auto endWith = [this](const std::string& message) {
        ui::msgBox(message);
        Label29.setCaption("");
    };

    // Read after doEvents, so an edit that was still waiting is part of this run.
    CableRunInput input;
    input.cable = cableTexts();
    input.coarsePrecision = Text26.text();
    input.finePrecision = Text25.text();
    input.method3 = Check1.value() == ui::CheckBox::Checked;

    VertexSearchHooks hooks;
    hooks.notice = [](const Notice& n) {
        // The vertex search says where it stands as it goes; the run's last word comes once
        // its results are on the window.
        if (!endsTheRun(n.text)) ui::msgBox(n.text, ui::Buttons::Ok, ui::Icon::None, n.title);
    };
    // This sets off precisionChange and so clears the display. Nothing of this run is lost,
    // because its results are written only after runCable returns.
    hooks.finePrecisionReset = [this] { Text25.setText("0.005"); };

    CableRunResult r;
    try {
        r = runCable(input, hooks);
    } catch (const std::exception&) {
        endWith(kRunFaultText);
        return;
    }

    // Replaced only when the run could read them; otherwise the sizes of the last successful
    // reading stay for the redraw.
    if (r.l1) l1_ = *r.l1;
    if (r.h1) h1_ = *r.h1;
    setIf(Text5, r.length);
    setIf(Text6, r.parabolicLength);
    setIf(Text7, r.chord);
    if (r.stress) {
        Text23.setText(*r.stress);
        if (r.verdict) showStressVerdict(Text23, *r.verdict);
    }
    setIf(Text10, r.elongation);
    setIf(Text11, r.unstressed);
    Text7.setToolTip(r.ratioTip);
    Text24.setText(r.resultBox);
    if (r.sagResult) {
        sagTable_ = r.sagTable;
        sagResult_ = true;
    }
    if (r.vertexInserted) vertexInserted_ = *r.vertexInserted;

    // The drawing comes after the vertex search and before the elastic cable: a run that ended
    // before it draws nothing, a fault of the elastic stage comes after it.
    const bool searchDone = !input.method3 || r.sagResult ||
                            (r.vertex && r.vertex->where == VertexCase::NotFound);
    // Example: a fault with r.length set and method 3 off counts as the elastic stage, so the
    // sketch is drawn first and the message follows. With method 3 on, the same fault without a
    // sag result or a NotFound vertex belongs to the search, and nothing is drawn.
    const bool reachedDrawing = r.end == RunEnd::Normal || r.end == RunEnd::BelowZero ||
                                (r.end == RunEnd::Fault && r.length && searchDone);
    if (!reachedDrawing) {
        // The message that ended the run is the last notice. The hook held it back, so this is its
        // first showing; with no notice at all the general fault text is used.
        endWith(r.notices.empty() ? std::string(kRunFaultText) : r.notices.back().text);
        return;
    }
    try {
        runDrawing();
    } catch (const std::exception&) {
        // A drawing fault ends the run here, so the elastic boxes are not filled even if their
        // values were calculated.
        endWith(kRunFaultText);
        return;
    }
    if (r.end == RunEnd::BelowZero) {
        // This end shows no message box; the run's own label text stays visible instead, and the
        // elastic boxes are left alone.
        Label29.setCaption(r.busyLabel);
        return;
    }

    // Filled before the fault is reported, so the values reached ahead of an elastic fault remain
    // on the window.
    const ElasticBoxes& e = r.elastic.boxes;
    setIf(Text12, e.Na);
    setIf(Text13, e.Nb);
    setIf(Text14, e.Ka);
    setIf(Text15, e.Ta);
    setIf(Text16, e.Tb);
    setIf(Text17, e.Kb);
    setIf(Text18, e.fmax);
    setIf(Text19, e.fmid);
    setIf(Text20, e.S);
    setIf(Text22, e.S0);
    setIf(Text21, e.dL);
    if (r.end == RunEnd::Fault) {
        endWith(kRunFaultText);
        return;
    }
    Label29.setCaption("");
}

void dravimo::runDrawing() {
    ui::PictureBox& p = picture();
    const FrameGeometry g = drawFrame(p, l1_, h1_, OnFault::Throw);
    if (sagResult_) {
        fillMagnificationList();
        // An inserted vertex adds one point to the usual 101. Magnification 1 agrees with the
        // first entry of the list, which has just been selected.
        drawSagCable(p, g, l1_, h1_, sagTable_, vertexInserted_ == 1 ? 102 : 101, 1, OnFault::Throw);
    }
    Combo1.setFocus();
}

void dravimo::fillMagnificationList() {
    Combo1.clear();
    for (int k = 1; k <= 50; ++k) Combo1.addItem(text::formatMask(k, "0.0"));
    // Selecting the first entry sets off Combo1_Click, which would clear the picture and draw it a
    // second time; the flag makes it return at once.
    fillingList_ = true;
    try {
        Combo1.setListIndex(0);
    } catch (...) {
        // Reset before the fault goes on to the run, or Combo1 would ignore every later choice.
        fillingList_ = false;
        throw;
    }
    fillingList_ = false;
}

void dravimo::Combo1_Click() {
    if (fillingList_) return;  // the run draws the cable itself
    ui::PictureBox& p = picture();
    try {
        p.Cls();
    } catch (const std::exception&) {
    }
    // Uses the sizes kept from the last run, not the current texts. Without a sag result the frame
    // is all that is drawn.
    const FrameGeometry g = drawFrame(p, l1_, h1_, OnFault::PassOver);
    if (!sagResult_) return;
    int m = 0;
    try {
        // The entries are texts such as "3.0", which gives m = 3.
        m = text::toInt32(text::parseNumber(Combo1.text()));
    } catch (const std::exception&) {
        return;  // no magnification, no cable; the frame stays
    }
    drawSagCable(p, g, l1_, h1_, sagTable_, vertexInserted_ == 1 ? 102 : 101, m, OnFault::PassOver);
}

// ---- the report ----------------------------------------------------------------------------------

void dravimo::Command4_Click() {
    // The text is built in a callback, so the boxes are read when saveReport asks for it.
    saveReport(CommonDialog1, [this] {
        CableReportBoxes b;
        b.l1 = Text1.text();
        b.h1 = Text2.text();
        b.H = Text3.text();
        b.q = Text4.text();
        b.E = Text8.text();
        b.A = Text9.text();
        b.length = Text5.text();
        b.elongation = Text10.text();
        b.unstressed = Text11.text();
        b.chord = Text7.text();
        b.parabolicLength = Text6.text();
        b.resultBox = Text24.text();
        b.method3 = Check1.value() == ui::CheckBox::Checked;
        return cableReportText(b);
    });
}

}  // namespace molva::fenwarik
