/*
 * Builds a pile data file from typed values: each window checks its own fields, hands its record
 * to a shared WizardSession and closes. The session is a local of wenjian::Command1_Click, which
 * runs the later windows as modal steps; they hold only references to it, so that call has to
 * outlast them. A step that ends without adding its record shows up when the session's counter is
 * compared with the loop index, and that stops the run. The mass point windows are started by the
 * seismic window's own click, not by the first window. The whole file is saved once, after the
 * completeness check.
 */
#include "borlund/windows/wizard_windows.h"

#include <cmath>
#include <iterator>
#include <memory>
#include <optional>

#include <QWidget>

#include "borlund/windows/value_rules.h"
#include "platform/text/save_file.h"
#include "platform/ui/desktop.h"
#include "platform/ui/form_slot.h"
#include "platform/ui/programs.h"
#include "platform/ui/saving.h"
#include "platform/ui/tab_order.h"

namespace molva::borlund {

namespace fs = std::filesystem;

namespace {

// One message serves all the field checks, so it does not say which field was wrong. Callers
// return straight after it, which leaves the window open with its entries for correction.
void refuse() { ui::msgBox(kWizardRefusal, ui::Buttons::Ok, ui::Icon::Question, "提示"); }

// A failed check of a "继续" action; carries nothing, the window shows the one message.
struct Refused {};

// The limit is inclusive: with low = 0 a typed 0 passes. An empty optional, text that gave no
// number, is refused in the same way as a value that is too small.
double atLeast(std::optional<double> v, double low) {
    if (!v || *v < low) throw Refused{};
    return *v;
}
// The limit is exclusive: with low = 0 a typed 0 is refused. The negated "greater than" also
// refuses a NaN, for which the comparison is false.
double above(std::optional<double> v, double low) {
    if (!v || !(*v > low)) throw Refused{};
    return *v;
}
// For quantities that may be negative, such as the loads or a pile's coordinate: only a missing
// number is refused.
double anyNumber(std::optional<double> v) {
    if (!v) throw Refused{};
    return *v;
}

void fixedWindow(ui::Form& form) {
    form.setBorderStyle(ui::BorderStyle::FixedSingle);
    form.setMinButton(false);
    form.setMaxButton(false);
}

// Appends in the order given. The setListIndex calls depend on that order, counted from 0: index 2
// of the pile kinds is "C-摩擦桩". Inserting an entry therefore means checking the default index as
// well.
void fill(ui::ComboBox& combo, std::initializer_list<const char*> items) {
    for (const char* item : items) combo.addItem(item);
}

// A label with its input under it.
void placeInput(ui::Label& label, ui::Control& input, int left, int top, int width, int labelHeight = 240) {
    // Label and input together take labelHeight + 375. With the default 240 that is 615, which
    // fits the row step of 840; with the 480 used for two-line labels it is 855, which fits the
    // step of 960 in wenjian1.
    label.move(left, top, width, labelHeight);
    label.setWordWrap(true);
    input.move(left, top + labelHeight, width, 375);
}

// Shared by the pile and the fill modulus. Only the left 4 characters of the chosen text are read
// as the number, so "28.5-C25" gives 28.5 and "210.0-钢" gives 210. A new entry has to carry its
// value within those 4 characters.
const std::initializer_list<const char*> kModulusList = {"210.0-钢",  "23.0-C15", "26.0-C20", "28.5-C25",
                                                          "30.0-C30", "33.0-C40", "35.0-C50", "36.5-C60"};

}  // namespace

// ---------------------------------------------------------------- wenjian

wenjian::wenjian(const MainWindowLink& main)
    : ui::Form("wenjian"),
      Label1(this, "数据文件名"), Label2(this, "采用标准"), Label3(this, "桩类型"), Label4(this, "计算地震信息"),
      Label5(this, "圆桩外径(m)"), Label6(this, "圆桩内径(m)"), Label7(this, "方桩顺力方向边长(m)"),
      Label8(this, "方桩垂直力方向边长(m)"), Label9(this, "桩身弹性模量(Gpa)"), Label10(this, "填充料弹性模量(Gpa)"),
      Label11(this, "地层处M(kN/m^4)"), Label12(this, "桩尖处M0(kN/m^4)"), Label13(this, "桩尖处C0(kN/m^3)"),
      Label14(this, "单桩作用宽度(m)"), Label15(this, "p1修正系数"), Label16(this, "承台入土深度(m)"),
      Label17(this, "承台作用宽度(m)"), Label18(this, "总竖向力(kN)"), Label19(this, "总弯矩(kN.m)"),
      Label20(this, "总水平力(kN)"), Label21(this, "桩类型数"), Label22(this, "墩顶至承台底高(m)"),
      Combo1(this, ui::ComboStyle::DropDownCombo), Combo2(this, ui::ComboStyle::DropDownList),
      Combo3(this, ui::ComboStyle::DropDownList), Combo4(this, ui::ComboStyle::DropDownList),
      Text1(this), Text2(this), Text3(this), Text4(this),
      Combo5(this, ui::ComboStyle::DropDownCombo), Combo6(this, ui::ComboStyle::DropDownCombo),
      Combo7(this, ui::ComboStyle::DropDownCombo), Combo8(this, ui::ComboStyle::DropDownCombo),
      Combo9(this, ui::ComboStyle::DropDownCombo), Text5(this), Combo10(this, ui::ComboStyle::DropDownList),
      Text6(this), Text7(this), Text8(this), Text9(this), Text10(this), Text12(this), Text11(this),
      Command1(this, "继续"), Command2(this, "退出"), main_(main) {
    setCaption("建立数据文件");
    fixedWindow(*this);
    // Each column is as wide as its widest list entry in the 11-point face: the C0 hints in the
    // first, the soil hints of the m and M0 lists in the third and fourth.
    const int width[] = {2595, 2160, 2370, 2370};
    // Only the first left edge is given; the loop derives the others from the widths with a gap of
    // 240: 120, 2955, 5355, 7965. The client width then comes to 7965 + 2370 + 120 = 10455, so
    // changing a width moves everything to its right.
    int col[4] = {120};
    for (int c = 1; c < 4; ++c) col[c] = col[c - 1] + width[c - 1] + 240;
    setClientSize(col[3] + width[3] + 120, 4995);
    // Rows count from 1, so row(1) is 120 and row(6) is 4320. The last input ends at 4320 + 240 +
    // 375 = 4935, inside the client height of 4995.
    const auto row = [](int r) { return 120 + 840 * (r - 1); };
    struct Cell {
        ui::Label* label;
        ui::Control* input;
        int c, r;
    };
    // Each entry ties a label to its input and places both by column (from 0) and row (from 1).
    // The pairing is not by number: Label5 belongs to Text1, and Label21 to Text12.
    const Cell cells[] = {
        {&Label1, &Combo1, 0, 1},  {&Label2, &Combo2, 1, 1},  {&Label3, &Combo3, 2, 1},  {&Label4, &Combo4, 3, 1},
        {&Label5, &Text1, 0, 2},   {&Label6, &Text2, 1, 2},   {&Label7, &Text3, 2, 2},   {&Label8, &Text4, 3, 2},
        {&Label9, &Combo5, 0, 3},  {&Label10, &Combo6, 1, 3}, {&Label11, &Combo7, 2, 3}, {&Label12, &Combo8, 3, 3},
        {&Label13, &Combo9, 0, 4}, {&Label14, &Text5, 1, 4},  {&Label15, &Combo10, 2, 4}, {&Label16, &Text6, 3, 4},
        {&Label17, &Text7, 0, 5},  {&Label18, &Text8, 1, 5},  {&Label19, &Text9, 2, 5},  {&Label20, &Text10, 3, 5},
        {&Label21, &Text12, 0, 6}, {&Label22, &Text11, 1, 6},
    };
    for (const Cell& c : cells) {
        placeInput(*c.label, *c.input, col[c.c], row(c.r), width[c.c]);
        setFontPoints(*c.input, 11);
    }
    // The extra 240 is the label height, which puts the buttons level with the inputs of row 6
    // rather than with their labels.
    Command1.move(col[2], row(6) + 240, 1215, 375);
    Command2.move(col[3], row(6) + 240, 1215, 375);

    Combo1.setText("piletest.txt");
    Combo1.setToolTip("用于保存数据，后缀名.txt或.doc，无后缀名时自动增加后缀名.txt");
    fill(Combo2, {"G-公路标准", "T-铁路标准"});
    Combo2.setListIndex(0);
    fill(Combo3, {"A-嵌入桩", "B-支承桩", "C-摩擦桩"});
    Combo3.setListIndex(2);
    // Command1_Click keeps only the first character of the chosen entry. The second entry has a
    // blank where the first has its D, so the blank in front is part of the data and must not be
    // trimmed.
    fill(Combo4, {"D-计算地震", " -不计算地震"});
    Combo4.setListIndex(1);
    for (ui::TextBox* box : {&Text1, &Text2, &Text3, &Text4}) box->setText("0.0");
    Text1.setToolTip("当为方桩时填0");
    Text2.setToolTip("当为方桩时填0");
    Text3.setToolTip("当为圆桩时填0");
    Text4.setToolTip("当为圆桩时填0");
    fill(Combo5, kModulusList);
    Combo5.setText("28.5-C25");
    Combo5.setToolTip("取左部4个字符");
    fill(Combo6, kModulusList);
    Combo6.setText("0.0");
    Combo6.setToolTip("取左部4个字符");
    fill(Combo7, {"3000~5000-淤泥", "5000~10000-粉砂", "10000~20000-细中砂", "20000~30000-粗砂",
                  "30000~80000-卵石", "80000~120000-漂石", "换算m=(m1*h1^2", "+m2(2*h1+h2)*h2+",
                  "m3(2*h1+2*h2+h3)", "*h3)/(hm^2),类推"});
    Combo7.setText("1.0");
    Combo7.setToolTip("换算公式见说明");
    fill(Combo8, {"3000~5000-淤泥", "5000~10000-粉砂", "10000~20000-细中砂", "20000~30000-粗砂",
                  "30000~80000-卵石", "80000~120000-漂石"});
    Combo8.setText("1.0");
    fill(Combo9, {"CO=MO*H,H<10m时取10m", "R=1000kPa取300000", "R>25000kPa取15000000"});
    Combo9.setText("1.0");
    Combo9.setToolTip("对于摩擦桩将自动计算，采用默认值1。其他类型桩填实际值。");
    // This default does not pass: Command1_Click wants a width above 0 here, so the user has to
    // enter one before the wizard goes on.
    Text5.setText("0.0");
    Text5.setToolTip("计算方法见说明");
    // The factor is taken from the left 5 characters, so "0.500-钻孔摩擦桩" gives 0.500. Entries need
    // exactly this form, with three decimals before the dash.
    fill(Combo10, {"0.667-打入摩擦桩", "0.500-钻孔摩擦桩", "1.000-柱桩"});
    Combo10.setListIndex(1);
    Text6.setText("0.0");
    Text6.setToolTip("不小于0");
    Text7.setText("0.0");
    Text7.setToolTip("承台入土深度为0时填0");
    for (ui::TextBox* box : {&Text8, &Text9, &Text10}) box->setText("0.0");
    Text12.setText("1");
    Text12.setToolTip("坐标等参数不同的桩的组数");
    Text11.setText("0.0");
    Text11.setToolTip("不计算地震时填0");

    Command1.onClick = [this] { Command1_Click(); };
    Command2.onClick = [] { relaunchOnCancel(); };
}

wenjian::~wenjian() = default;

void wenjian::onLoad() { centreOverMain(*this, main_); }

// Checks the fields, starts the session, closes this window and then runs the remaining windows to
// the save. Until unload() each return leaves the window open with what was typed; after it, a
// return ends the wizard run.
void wenjian::Command1_Click() {
    GeneralData g;
    int count = 0;
    std::string name;
    try {
        g.D = atLeast(numberOf(Text1.text()), 0);
        g.d = atLeast(numberOf(Text2.text()), 0);
        g.a = atLeast(numberOf(Text3.text()), 0);
        g.b = atLeast(numberOf(Text4.text()), 0);
        // Only the left 4 characters count, as the tooltip says, so the grade after the number
        // does no harm. The pile modulus must be above 0, while the fill modulus may be 0, which
        // is its default.
        g.E = above(leadingNumber(Combo5.text(), 4), 0);
        g.Efill = atLeast(leadingNumber(Combo6.text(), 4), 0);
        g.m = above(numberOf(Combo7.text()), 0);
        g.M0 = above(numberOf(Combo8.text()), 0);
        g.C0 = above(numberOf(Combo9.text()), 0);
        g.b0 = above(numberOf(Text5.text()), 0);
        g.hn = atLeast(numberOf(Text6.text()), 0);
        g.B1 = atLeast(numberOf(Text7.text()), 0);
        g.pierHeight = atLeast(numberOf(Text11.text()), 0);
        const std::optional<int> typed = wholeCount(Text12.text());
        // The calculation reads at most 100 pile types: a larger count would only make a file
        // that cannot be computed.
        if (!typed || *typed < 1 || *typed > kWizardMaxPileTypes) throw Refused{};
        count = *typed;

        name = Combo1.text();
        // Without a name there is nothing to save to, and a name with a comma is refused here,
        // before the suffix is added and before the disk is looked at.
        if (name.empty() || hasComma(name)) throw Refused{};
    } catch (const Refused&) {
        refuse();
        return;
    }
    name = pileDataFileName(name);
    // Shows the completed name, so "pile" appears as "pile.txt". The checks and the overwrite
    // question below use this same name, and it stays in the box even if one of them sends the
    // user back.
    Combo1.setText(name);
    // A name the calculation window would not take (hidden, wildcards, a quote) makes no file.
    if (!isUsableDataFileName(fs::path(name))) {
        refuse();
        return;
    }
    // The question is asked only when the file exists, and any answer but Yes returns to the open
    // window. Yes removes nothing yet: the old file stays until session.finish() replaces it.
    if (ui::fileExists(name) &&
        ui::msgBox(kOverwriteQuestion, ui::Buttons::YesNo, ui::Icon::None, "提示") != ui::Answer::Yes)
        return;
    // The three loads are read after the overwrite question, so a missing load is refused only
    // once that has been answered. They may have either sign.
    try {
        g.N = anyNumber(numberOf(Text8.text()));
        g.M = anyNumber(numberOf(Text9.text()));
        g.H = anyNumber(numberOf(Text10.text()));
    } catch (const Refused&) {
        refuse();
        return;
    }
    // The record keeps the name as shown in the box, while the session below gets the absolute
    // path.
    g.dataFileName = name;
    g.standard = firstCharacter(Combo2.text());
    g.pileKind = firstCharacter(Combo3.text());
    g.seismicFlag = firstCharacter(Combo4.text());
    g.xi = leadingNumber(Combo10.text(), 5).value_or(0);

    // The file goes where the name says now, whatever folder is current when the wizard ends.
    WizardSession session{fs::absolute(fs::path(name))};
    // begin() runs while this window is still open, so a name that cannot be written is reported
    // before the user fills in the later windows, and another one can be typed at once.
    try {
        session.begin(g, count);
    } catch (const text::SaveError& e) {
        ui::tellSaveFailed(name, e, {kWizardRefusal, ui::Icon::Question});
        return;
    } catch (const std::exception&) {
        refuse();
        return;
    }
    // "退出" in a later window ends the program; what was entered so far is not kept.
    const MainWindowLink main = main_;
    // From here on only locals are used: session, g, count, name and main. The link is copied just
    // above because main_ belongs to the window being unloaded; keep members out of the code
    // below.
    unload();

    for (int i = 1; i <= count; ++i) {
        ui::FormSlot<wenjian1> step([&] { return std::make_unique<wenjian1>(session, i, main); });
        step.showModal();
        // Closing window i without "继续" leaves the counter at i - 1. With 3 pile types and the
        // second window closed, 1 < 2 ends the loop, the seismic step is skipped because 1 is not
        // 3, and the completeness check reports it.
        if (session.pileTypesWritten() < i) break;
    }
    // Asked only when all pile types are in, so a run already broken off does not open another
    // window.
    if (session.pileTypesWritten() == count && g.seismic()) {
        ui::FormSlot<wenjian2d> step([&] { return std::make_unique<wenjian2d>(session, main); });
        step.showModal();
    }
    if (!session.complete()) {
        // A window was closed without its values: a file without them could not be read back.
        ui::msgBox(kWizardIncomplete, ui::Buttons::Ok, ui::Icon::None, "提示");
        return;
    }
    // The only place where the file is saved. When saving fails, the return keeps the message of
    // success from being shown.
    if (!ui::saveOrTell(name, [&] { session.finish(); }, {kWizardRefusal, ui::Icon::Question})) return;
    ui::msgBox(kWizardDone, ui::Buttons::Ok, ui::Icon::None, "提示");
}

// ---------------------------------------------------------------- wenjian1

wenjian1::wenjian1(WizardSession& session, int pileType, const MainWindowLink& main)
    : ui::Form("wenjian1"),
      Label1(this, "桩的坐标(m)"), Label2(this, "桩的斜度(梯度a/b)"), Label3(this, "桩的根数"),
      Label4(this, "桩的入土深度(m)"), Label5(this, "桩的自由长度(m)"),
      Label6(this, "桩尖顺力方向作用边长(圆桩桩尖作用半径)(m)"), Label7(this, "桩尖垂直力方向作用边长(m)"),
      Label8(this, "桩顶连接信息"),
      Text1(this), Text2(this), Text3(this), Text4(this), Text5(this),
      Combo1(this, ui::ComboStyle::DropDownCombo), Text6(this), Combo2(this, ui::ComboStyle::DropDownList),
      Picture1(this, new ui::PictureBox), Command1(this, "继续"), Command2(this, "退出"),
      session_(session), main_(main) {
    // The number, counted from 1, serves the caption only. It is not handed to the session, so the
    // windows have to be shown in the order the pile types are to have.
    setCaption("建立数据文件_第" + std::to_string(pileType) + "类桩信息");
    fixedWindow(*this);
    setClientSize(9240, 4080);

    const int col[] = {120, 2760};
    const auto row = [](int r) { return 120 + 960 * (r - 1); };
    const int w = 2520;
    // Rows: coordinate | free length; slope | tip along; count | tip across; depth | head.
    placeInput(Label1, Text1, col[0], row(1), w, 480);
    placeInput(Label5, Text5, col[1], row(1), w, 480);
    placeInput(Label2, Text2, col[0], row(2), w, 480);
    placeInput(Label6, Combo1, col[1], row(2), w, 480);
    placeInput(Label3, Text3, col[0], row(3), w, 480);
    placeInput(Label7, Text6, col[1], row(3), w, 480);
    placeInput(Label4, Text4, col[0], row(4), w, 480);
    placeInput(Label8, Combo2, col[1], row(4), w, 480);
    for (ui::Control* c : std::initializer_list<ui::Control*>{&Text1, &Text2, &Text3, &Text5, &Combo1, &Text6, &Combo2})
        setFontPoints(*c, 11);
    // Has to follow the loop above, which leaves Text4 out: its default text carries a hint and is
    // far longer than the plain numbers in the other boxes.
    setFontPoints(Text4, 9);
    // drawPileTypeSketch uses fixed coordinates that reach 3480 across and 3100 down, so this size
    // and the drawing have to be changed together.
    Picture1.move(5520, 120, 3600, 3240);
    Command1.move(5520, row(4) + 480, 1215, 375);
    Command2.move(7800, row(4) + 480, 1215, 375);

    Text1.setText("0.0");
    Text5.setText("0.0");
    Text5.setToolTip("指图中的L0值");
    Text2.setText("0.0");
    Text2.setToolTip("程序中使用反正切函数语句转换为度");
    fill(Combo1, {"注：按Φ/4扩展另", "加桩宽<桩的间距", "参考Φ值：", "粗砂38~42", "中砂36~40", "细砂32~38",
                  "粉砂28~36", "亚黏土23~30", "黏土15~24"});
    Combo1.setText("0.1");
    Text3.setText("1");
    Text3.setToolTip("参数相同的桩的数量，不小于1");
    Text6.setText("0.0");
    Text6.setToolTip("当为圆桩时填0");
    Text4.setText("0(<0.5判断为无覆盖层)");
    Text4.setToolTip("指图中的h值");
    fill(Combo2, {"J-铰接", "G-固接"});
    Combo2.setListIndex(1);

    passOver([&] { drawPileTypeSketch(picture()); });
    Command1.onClick = [this] { Command1_Click(); };
    Command2.onClick = [] { relaunchOnCancel(); };
}

wenjian1::~wenjian1() = default;

void wenjian1::onLoad() { centreOverMain(*this, main_); }

// All fields are read into a local record first, so a refusal part of the way through leaves the
// session untouched and the window open.
void wenjian1::Command1_Click() {
    PileType p;
    try {
        // The lower limit applies before rounding: 0.9 is refused although it would round to 1,
        // and 2.5 passes and becomes 3.
        const double count = atLeast(numberOf(Text3.text()), 1);
        p.h = atLeast(numberOf(Text4.text()), 0);
        p.l0 = atLeast(numberOf(Text5.text()), 0);
        p.tipAlong = above(numberOf(Combo1.text()), 0);
        p.tipAcross = atLeast(numberOf(Text6.text()), 0);
        p.x = anyNumber(numberOf(Text1.text()));
        p.slope = anyNumber(numberOf(Text2.text()));
        // Written as a whole number, the way the file's mask rounds it; the calculation reads it
        // as a 16-bit count.
        const double rounded = std::round(count);
        // Tested on the rounded value: 32767.4 becomes 32767 and passes, 32767.5 becomes 32768 and
        // is refused. The test must come before the cast, since converting a double that does not
        // fit an int is undefined.
        if (rounded > 32767) throw Refused{};
        p.pileCount = static_cast<int>(rounded);
    } catch (const Refused&) {
        refuse();
        return;
    }
    p.head = firstCharacter(Combo2.text());
    // The record goes in before the window closes: the loop in wenjian::Command1_Click looks at
    // the session's counter as soon as showModal() returns and takes a missing record for a closed
    // window.
    session_.addPileType(p);
    unload();
}

// ---------------------------------------------------------------- wenjian2d

wenjian2d::wenjian2d(WizardSession& session, const MainWindowLink& main)
    : ui::Form("wenjian2d"),
      Label1(this, "左跨梁重(kN)"), Label2(this, "右跨梁重(kN)"), Label3(this, "其他重量(kN)"),
      Label4(this, "左跨梁重心至墩顶高(m)"), Label5(this, "右跨梁重心至墩顶高(m)"),
      Label6(this, "其他重量重心至墩顶高(m)"), Label7(this, "承台底至冲刷线高度(m)"),
      Label8(this, "墩顶惯性矩(m^4)"), Label9(this, "承台惯性矩(m^4)"), Label10(this, "墩身及墩帽高(m)"),
      Label11(this, "承台高(m)"), Label12(this, "墩身弹性模量(Gpa)"), Label13(this, "质点总数"),
      Label14(this, "设计地震烈度"), Label15(this, "地基土类型"), Label16(this, "综合影响系数"),
      Text1(this), Text2(this), Text3(this), Text4(this), Text5(this), Text6(this),
      Combo5(this, ui::ComboStyle::DropDownCombo), Text8(this), Text9(this), Text10(this), Text11(this),
      Combo1(this, ui::ComboStyle::DropDownCombo), Text12(this), Combo2(this, ui::ComboStyle::DropDownList),
      Combo3(this, ui::ComboStyle::DropDownList), Combo4(this, ui::ComboStyle::DropDownList),
      Command1(this, "继续"), Command2(this, "退出"), session_(session), main_(main) {
    setCaption("地震计算信息");
    fixedWindow(*this);
    setClientSize(7170, 4935);

    const int col[] = {120, 2400, 4680};
    const auto row = [](int r) { return 120 + 840 * (r - 1); };
    const int w = 2160;
    struct Cell {
        ui::Label* label;
        ui::Control* input;
        int c, r;
        const char* text;
    };
    const Cell cells[] = {
        {&Label1, &Text1, 0, 1, "0.0"},    {&Label2, &Text2, 1, 1, "0.0"},   {&Label3, &Text3, 2, 1, "0.0"},
        {&Label4, &Text4, 0, 2, "0.0"},    {&Label5, &Text5, 1, 2, "0.0"},   {&Label6, &Text6, 2, 2, "0.0"},
        {&Label7, &Combo5, 0, 3, nullptr}, {&Label8, &Text8, 1, 3, "1.0"},   {&Label9, &Text9, 2, 3, "1.0"},
        {&Label10, &Text10, 0, 4, "0.001"}, {&Label11, &Text11, 1, 4, "0.001"}, {&Label12, &Combo1, 2, 4, nullptr},
        {&Label13, &Text12, 0, 5, "0"},    {&Label14, &Combo2, 1, 5, nullptr}, {&Label15, &Combo3, 2, 5, nullptr},
        {&Label16, &Combo4, 0, 6, nullptr},
    };
    for (const Cell& c : cells) {
        placeInput(*c.label, *c.input, col[c.c], row(c.r), w);
        setFontPoints(*c.input, 11);
        // The cast is unchecked, so a default text may be given only in rows whose input is a
        // TextBox. Rows with a ComboBox keep nullptr and get their entries and selection further
        // down.
        if (c.text) static_cast<ui::TextBox*>(c.input)->setText(c.text);
    }
    // Comes after the loop, which has just given this box 11 points like the others.
    setFontPoints(Combo5, 9);
    Command1.move(3000, row(6) + 240, 1335, 300);
    Command2.move(5160, row(6) + 240, 1335, 300);

    for (ui::TextBox* box : {&Text1, &Text2, &Text3}) box->setToolTip("收集墩顶以上荷载");
    fill(Combo5, {"注：承台底位于", "冲刷线以下时取0", "以上时按实取值", "此值不小于0"});
    Combo5.setText("0.0");
    Combo5.setToolTip("承台底低于冲刷线时填0");
    // The default 0.001 is there because 0 would be refused: both heights have to be above 0.
    Text10.setToolTip("不为0");
    Text11.setToolTip("不为0");
    fill(Combo1, {"23.0-C15", "26.0-C20", "28.5-C25", "30.0-C30", "33.0-C40", "35.0-C50", "36.5-C60", "210.0-钢"});
    Combo1.setText("30.0-C30");
    Combo1.setToolTip("取左部4位数");
    fill(Combo2, {"7", "8", "9"});
    Combo2.setListIndex(0);
    fill(Combo3, {"1-岩石", "2-一般稳定土", "3-粘性土"});
    Combo3.setListIndex(1);
    fill(Combo4, {"0.20-硬质岩石", "0.25-其他地基"});
    Combo4.setListIndex(1);

    // The focus order of the design, "继续" between the intensity and the soil class.
    ui::setTabOrder({&Text1, &Text2, &Text3, &Text4, &Text5, &Text6, &Text8, &Text9, &Text10, &Text11, &Combo1,
                     &Text12, &Combo2, &Command1, &Combo3, &Combo4, &Combo5, &Command2});

    Command1.onClick = [this] { Command1_Click(); };
    Command2.onClick = [] { relaunchOnCancel(); };
}

wenjian2d::~wenjian2d() = default;

void wenjian2d::onLoad() { centreOverMain(*this, main_); }

// Stores the seismic head and then runs the mass point windows from within this click, so wenjian
// gets control back only when they are done or one was closed.
void wenjian2d::Command1_Click() {
    SeismicData s;
    int count = 0;
    try {
        s.Wl = atLeast(numberOf(Text1.text()), 0);
        s.Wr = atLeast(numberOf(Text2.text()), 0);
        s.Wo = atLeast(numberOf(Text3.text()), 0);
        s.hl = atLeast(numberOf(Text4.text()), 0);
        s.hr = atLeast(numberOf(Text5.text()), 0);
        s.ho = atLeast(numberOf(Text6.text()), 0);
        s.hs = atLeast(numberOf(Combo5.text()), 0);
        s.Ip = above(numberOf(Text8.text()), 0);
        s.Ic = above(numberOf(Text9.text()), 0);
        s.Hp = above(numberOf(Text10.text()), 0);
        s.Hc = above(numberOf(Text11.text()), 0);
        s.Ep = above(leadingNumber(Combo1.text(), 4), 0);
        const std::optional<int> typed = wholeCount(Text12.text());
        // The calculation reads at most 100 mass points.
        if (!typed || *typed < 0 || *typed > kWizardMaxMassPoints) throw Refused{};
        count = *typed;
        // The numbers come out of the list texts: "7" gives 7, "2-一般稳定土" gives 2 and "0.25-其他地基"
        // gives 0.25. Entries must therefore begin with their value, one digit for the first two
        // lists and four characters for the third.
        s.intensity = anyNumber(numberOf(firstCharacter(Combo2.text())));
        s.soilClass = anyNumber(numberOf(firstCharacter(Combo3.text())));
        s.Cz = anyNumber(leadingNumber(Combo4.text(), 4));
    } catch (const Refused&) {
        refuse();
        return;
    }
    // The count goes in together with the head, so complete() can tell how many mass points are
    // still owed if a later window is closed.
    session_.setSeismicHead(s, count);
    // Taken before unload() so that the loop does not touch this window's members afterwards. The
    // session itself belongs to wenjian::Command1_Click and outlives both.
    WizardSession& session = session_;
    const MainWindowLink main = main_;
    unload();
    for (int i = 1; i <= count; ++i) {
        ui::FormSlot<wenjian3d> step([&] { return std::make_unique<wenjian3d>(session, i, main); });
        step.showModal();
        // A window closed without values ends the series silently; the message comes from the
        // completeness check in wenjian::Command1_Click, so the user sees it once.
        if (session.massPointsWritten() < i) return;
    }
}

// ---------------------------------------------------------------- wenjian3d

wenjian3d::wenjian3d(WizardSession& session, int massPoint, const MainWindowLink& main)
    : ui::Form("wenjian3d"),
      Label1(this, "质点的重量(kN)"),
      Label2(this, "质点到地面的高度(m)"),
      Text1(this),
      Text2(this),
      Command1(this, "继续"),
      Command2(this, "退出"),
      session_(session),
      main_(main) {
    setCaption("建立数据文件_第" + std::to_string(massPoint) + "质点信息");
    fixedWindow(*this);
    setClientSize(5460, 1680);
    placeInput(Label1, Text1, 120, 120, 3960);
    placeInput(Label2, Text2, 120, 960, 3960);
    setFontPoints(Text1, 11);
    setFontPoints(Text2, 11);
    Text1.setText("0.0");
    Text2.setText("0.0");
    Command1.move(4320, 360, 975, 375);
    Command2.move(4320, 1200, 975, 375);
    Command1.onClick = [this] { Command1_Click(); };
    Command2.onClick = [] { relaunchOnCancel(); };
}

wenjian3d::~wenjian3d() = default;

void wenjian3d::onLoad() { centreOverMain(*this, main_); }

// Weight and height may be 0 but not negative. As in the pile type window, the point is added
// before unload(), because the caller's loop judges the step by the session's counter.
void wenjian3d::Command1_Click() {
    MassPoint m;
    try {
        m.weight = atLeast(numberOf(Text1.text()), 0);
        m.height = atLeast(numberOf(Text2.text()), 0);
    } catch (const Refused&) {
        refuse();
        return;
    }
    session_.addMassPoint(m);
    unload();
}

// ---------------------------------------------------------------- the sketch

void drawPileTypeSketch(ui::PictureBox& pic) {
    using ui::draw::rgb;
    pic.setBackColor(ui::draw::sys::WindowBackground);
    pic.setForeColor(rgb(0, 0, 0));
    const auto text = [&](double x, double y, const char* s) {
        pic.setCurrentX(x);
        pic.setCurrentY(y);
        pic.Print(s);
    };
    // Draws the shaft and two barbs from its end, each going 120 back and 60 to one side along the
    // unit vector. For the N arrow from (1800, 60) to (1800, 420) the barbs end at (1740, 300) and
    // (1860, 300). Start and end must differ, as the length is a divisor.
    const auto arrow = [&](double x1, double y1, double x2, double y2) {
        pic.Line(x1, y1, x2, y2);
        const double dx = x2 - x1, dy = y2 - y1;
        const double len = std::hypot(dx, dy);
        const double ux = dx / len, uy = dy / len;
        pic.Line(x2, y2, x2 - 120 * ux - 60 * uy, y2 - 120 * uy + 60 * ux);
        pic.Line(x2, y2, x2 - 120 * ux + 60 * uy, y2 - 120 * uy - 60 * ux);
    };

    // Loads on the cap.
    pic.setDrawWidth(1);
    // N ends at 420, the top edge of the cap, and H stops at 560, just short of its left edge at
    // 600. Moving the cap means moving these too.
    arrow(1800, 60, 1800, 420);
    text(1860, 60, "N");
    arrow(180, 640, 560, 640);
    text(200, 420, "H");
    // The moment is an open arc, from 0.3 to 2.8 radians or about 17 to 160 degrees, centred in
    // the middle of the cap.
    pic.Circle(1800, 660, 260, {std::nullopt, 0.3, 2.8});
    text(2120, 300, "M");

    // The cap, its bottom the origin 0, x to the right and y down.
    pic.setDrawWidth(2);
    // The cap spans 600 to 3000, so its middle is 1800; both axes start there at the bottom edge,
    // 900.
    pic.Box(600, 420, 3000, 900);
    pic.setDrawWidth(1);
    text(1700, 920, "0");
    arrow(1800, 900, 3450, 900);
    text(3360, 660, "x");
    arrow(1800, 900, 1800, 1350);
    text(1860, 1200, "y");

    // Ground line.
    pic.Line(120, 1700, 3480, 1700, rgb(128, 64, 0));

    // Two inclined piles: tip towards -x (φ<0) and towards +x (φ>0).
    pic.setDrawWidth(2);
    // The heads lie 700 to either side of the origin on the cap's bottom edge, and each tip is 400
    // further out at 3100. The grey verticals below start at the heads and give the line from
    // which the angle φ is seen.
    pic.Line(1100, 900, 700, 3100);
    pic.Line(2500, 900, 2900, 3100);
    pic.setDrawWidth(1);
    pic.Line(1100, 900, 1100, 1800, rgb(128, 128, 128));
    pic.Line(2500, 900, 2500, 1800, rgb(128, 128, 128));
    // The angle marks stand beside their piles, clear of the lines.
    text(420, 1880, "φ<0");
    text(2780, 1880, "φ>0");
    // L0 stands between the cap bottom at 900 and the ground line at 1700, h between the ground
    // line and the tips at 3100. The tooltips of Text5 and Text4 refer to these two marks, so the
    // letters have to stay the same in both places.
    text(2760, 1180, "L0");
    text(2920, 2300, "h");
    // The coordinate x of a pile head.
    pic.Line(1800, 1020, 2500, 1020);
    text(2080, 1040, "x");
}

}  // namespace molva::borlund
