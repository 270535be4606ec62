/*
 * Builds a chain of read-only windows over one loaded PileDataFile. reviewPileData shows
 * outwenjian modally; its continue handler closes it and runs one outwenjian1 per pile type, then
 * outwenjian2d when the seismic flag is "D", whose own handler runs one outwenjian3d per mass
 * point. The constructors lay out the boxes and fill them through showValue. The windows refer to
 * the caller's data without copying it, so it must outlive the whole chain.
 */
#include "borlund/windows/review_windows.h"

#include <memory>

#include "borlund/windows/value_rules.h"
#include "platform/ui/desktop.h"
#include "platform/ui/form_slot.h"

namespace molva::borlund {

namespace {

// A value that is not finite comes back as an empty text, so its box stays blank.
std::string shown(double value) { return shownNumber(value); }

}  // namespace

// Keeps the data as a reference and copies the main window link. Both buttons get default handlers
// here: outwenjian1 and outwenjian3d keep them, while outwenjian and outwenjian2d replace the one
// on Command1 in their own constructors.
ReviewWindow::ReviewWindow(std::string name, const PileDataFile& data, const MainWindowLink& main)
    : ui::Form(std::move(name)), Command1(this, "继续"), Command2(this, "退出"), data_(data), main_(main) {
    setBorderStyle(ui::BorderStyle::FixedSingle);
    setMinButton(false);
    setMaxButton(false);
    Command1.onClick = [this] { unload(); };
    // relaunchOnCancel does not return, so no unload has to follow it.
    Command2.onClick = [] { relaunchOnCancel(); };
}

void ReviewWindow::onLoad() { centreOverMain(*this, main_); }

// Places a label and its box as one unit: the label takes the box's width and fills the height
// between the two tops. With labelTop 120 and boxTop 360 the label is 240 high and the box covers
// 360 to 735. The box is locked against typing; its text is still set from code afterwards.
void ReviewWindow::showValue(ui::TextBox& box, ui::Label& label, int left, int labelTop, int boxTop, int width,
                             const std::string& text) {
    label.move(left, labelTop, width, boxTop - labelTop);
    box.move(left, boxTop, width, 375);
    box.setLocked(true);
    setFontPoints(box, 11);
    box.setText(text);
}

// The same steps for a combo box. Only the text is set and no list entries are added, so the
// file's value appears as it stands. A change to the common look has to be made in both overloads.
void ReviewWindow::showValue(ui::ComboBox& box, ui::Label& label, int left, int labelTop, int boxTop, int width,
                             const std::string& text) {
    label.move(left, labelTop, width, boxTop - labelTop);
    box.move(left, boxTop, width, 375);
    box.setLocked(true);
    setFontPoints(box, 11);
    box.setText(text);
}

// ---------------------------------------------------------------- outwenjian

outwenjian::outwenjian(const PileDataFile& data, const MainWindowLink& main)
    : ReviewWindow("outwenjian", data, main),
      Combo1(this), Combo2(this), Combo3(this), Combo4(this), Combo5(this), Combo6(this), Combo7(this),
      Combo8(this), Combo9(this), Combo10(this),
      Text1(this), Text2(this), Text3(this), Text4(this), Text5(this), Text6(this), Text7(this), Text8(this),
      Text9(this), Text10(this), Text11(this), Text12(this),
      Label1(this, "数据文件名"), Label2(this, "采用标准"), Label3(this, "桩类型"), Label4(this, "计算地震信息"),
      Label5(this, "圆桩外径(m)"), Label6(this, "圆桩内径(m)"), Label7(this, "方桩顺力方向边长(m)"),
      Label8(this, "方桩垂直力方向边长(m)"), Label9(this, "桩弹性模量(Gpa)"), Label10(this, "填充料弹模(Gpa)"),
      Label11(this, "地层处M(kN/m^4)"), Label12(this, "桩尖处M0(kN/m^4)"), Label13(this, "桩尖处C0(kN/m^3)"),
      Label14(this, "单桩作用宽度(m)"), Label15(this, "p1修正系数"), Label16(this, "承台入土深度(m)"),
      Label17(this, "承台作用宽度(m)"), Label18(this, "总竖向力(kN)"), Label19(this, "总弯矩(kN.m)"),
      Label20(this, "总水平力(kN)"), Label21(this, "桩类型数"), Label22(this, "墩顶至承台底高(m)") {
    setCaption("复核数据文件");
    setClientSize(9450, 4995);
    const GeneralData& g = data.general;
    const int col[] = {120, 2520, 4920, 7320};
    // Rows count from 1 and lie 840 apart: row(1) is 120, row(2) is 960 and row(6) is 4320. A
    // label takes the first 240 of its row and the box the next 375, so the sixth row ends at
    // 4935, inside the client height of 4995.
    const auto row = [](int r) { return 120 + 840 * (r - 1); };
    // The fourth column ends as far inside the right edge as the first starts from the left.
    const int w = 9450 - 120 - col[3];
    // The values go in as loaded, without any conversion; the captions carry the units.
    showValue(Combo1, Label1, col[0], row(1), row(1) + 240, w, g.dataFileName);
    showValue(Combo2, Label2, col[1], row(1), row(1) + 240, w, g.standard);
    showValue(Combo3, Label3, col[2], row(1), row(1) + 240, w, g.pileKind);
    showValue(Combo4, Label4, col[3], row(1), row(1) + 240, w, g.seismicFlag);
    showValue(Text1, Label5, col[0], row(2), row(2) + 240, w, shown(g.D));
    showValue(Text2, Label6, col[1], row(2), row(2) + 240, w, shown(g.d));
    showValue(Text3, Label7, col[2], row(2), row(2) + 240, w, shown(g.a));
    showValue(Text4, Label8, col[3], row(2), row(2) + 240, w, shown(g.b));
    showValue(Combo5, Label9, col[0], row(3), row(3) + 240, w, shown(g.E));
    showValue(Combo6, Label10, col[1], row(3), row(3) + 240, w, shown(g.Efill));
    showValue(Combo7, Label11, col[2], row(3), row(3) + 240, w, shown(g.m));
    showValue(Combo8, Label12, col[3], row(3), row(3) + 240, w, shown(g.M0));
    showValue(Combo9, Label13, col[0], row(4), row(4) + 240, w, shown(g.C0));
    showValue(Text5, Label14, col[1], row(4), row(4) + 240, w, shown(g.b0));
    showValue(Combo10, Label15, col[2], row(4), row(4) + 240, w, shown(g.xi));
    showValue(Text6, Label16, col[3], row(4), row(4) + 240, w, shown(g.hn));
    showValue(Text7, Label17, col[0], row(5), row(5) + 240, w, shown(g.B1));
    showValue(Text8, Label18, col[1], row(5), row(5) + 240, w, shown(g.N));
    showValue(Text9, Label19, col[2], row(5), row(5) + 240, w, shown(g.M));
    showValue(Text10, Label20, col[3], row(5), row(5) + 240, w, shown(g.H));
    // The count is the number of pile types held in the data, which is also the number of windows
    // Command1_Click steps through. The numbering crosses in this row: Text12 goes with Label21
    // and Text11 with Label22.
    showValue(Text12, Label21, col[0], row(6), row(6) + 240, w, std::to_string(data.pileTypes.size()));
    showValue(Text11, Label22, col[1], row(6), row(6) + 240, w, shown(g.pierHeight));
    Command1.move(5760, row(6) + 240, 1215, 375);
    Command2.move(7800, row(6) + 240, 1215, 375);
    // Replaces the plain unload set by ReviewWindow, because this window has to open the rest of
    // the chain.
    Command1.onClick = [this] { Command1_Click(); };
}

outwenjian::~outwenjian() = default;

void outwenjian::onLoad() {
    // The base class centres the window; without this call the override would drop that step.
    ReviewWindow::onLoad();
    ui::doEvents(100);
}

// Closes this window, then shows the following ones one at a time. The click arrives while
// showModal in reviewPileData is still running, so that call cannot return before this handler has
// finished.
void outwenjian::Command1_Click() {
    unload();
    // From here on the work goes through locals, and the lambdas capture those instead of this
    // window. The members are still read after unload(), so the object itself must survive that
    // call.
    const PileDataFile& data = data_;
    const MainWindowLink main = main_;
    // With no pile types the loop shows nothing and the seismic test follows at once.
    for (int i = 1; i <= static_cast<int>(data.pileTypes.size()); ++i) {
        // The lambda captures i by reference, which holds because the slot is used and dropped
        // within the same pass.
        ui::FormSlot<outwenjian1> next([&] { return std::make_unique<outwenjian1>(data, i, main); });
        next.showModal();
    }
    // The flag must be exactly "D"; with any other text the seismic windows are skipped.
    if (data.general.seismicFlag == "D") {
        ui::FormSlot<outwenjian2d> seismic([&] { return std::make_unique<outwenjian2d>(data, main); });
        seismic.showModal();
    }
}

// ---------------------------------------------------------------- outwenjian1

outwenjian1::outwenjian1(const PileDataFile& data, int pileType, const MainWindowLink& main)
    : ReviewWindow("outwenjian1", data, main),
      Text1(this), Text2(this), Text3(this), Text4(this), Text5(this), Text6(this), Text7(this), Combo1(this),
      Label1(this, "桩的坐标(m)"), Label2(this, "桩的斜度(梯度)"), Label3(this, "桩的根数"),
      Label4(this, "桩的入土深度(m)"), Label5(this, "桩的自由长度(m)"),
      Label6(this, "桩尖顺力方向作用边长(圆桩桩尖作用半径)(m)"), Label7(this, "桩尖垂直力方向作用边长(m)"),
      Label8(this, "桩顶连接信息") {
    setCaption("复核数据文件_第" + std::to_string(pileType) + "类桩信息");
    setClientSize(7410, 2715);
    // pileType counts from 1 as in the caption, so type 1 reads element 0. A number outside the
    // list makes at() throw; 0 does too, since 0 - 1 turns into a huge unsigned index.
    const PileType& p = data.pileTypes.at(static_cast<std::size_t>(pileType - 1));
    const int col[] = {120, 2640, 5160};
    // These are the tops of the boxes, not of the rows; the labels are placed upward from them. A
    // two-line label starts 480 above its box: for the second row that is 840, still below the
    // first row's boxes, which end at 735.
    const int top[] = {360, 1320, 2280};
    const int w = 2160;
    showValue(Text1, Label1, col[0], top[0] - 240, top[0], w, shown(p.x));
    showValue(Text2, Label2, col[1], top[0] - 240, top[0], w, shown(p.slope));
    showValue(Text3, Label3, col[2], top[0] - 240, top[0], w, std::to_string(p.pileCount));
    showValue(Text4, Label4, col[0], top[1] - 240, top[1], w, shown(p.h));
    showValue(Text5, Label5, col[1], top[1] - 240, top[1], w, shown(p.l0));
    // The two long captions take two lines.
    showValue(Text6, Label6, col[2], top[1] - 480, top[1], w, shown(p.tipAlong));
    passOver([&] { Label6.setWordWrap(true); });
    showValue(Text7, Label7, col[0], top[2] - 480, top[2], w, shown(p.tipAcross));
    passOver([&] { Label7.setWordWrap(true); });
    showValue(Combo1, Label8, col[1], top[2] - 240, top[2], w, p.head);
    Command1.move(5400, top[2], 975, 300);
    Command2.move(6600, top[2], 615, 300);
}

outwenjian1::~outwenjian1() = default;

// ---------------------------------------------------------------- outwenjian2d

outwenjian2d::outwenjian2d(const PileDataFile& data, const MainWindowLink& main)
    : ReviewWindow("outwenjian2d", data, main),
      Text1(this), Text2(this), Text3(this), Text4(this), Text5(this), Text6(this), Text7(this), Text8(this),
      Text9(this), Text10(this), Text11(this), Text12(this), Text13(this), Combo1(this), Combo2(this), Combo3(this),
      Label1(this, "左跨梁重(kN)"), Label2(this, "右跨梁重(kN)"), Label3(this, "其他重量(kN)"),
      Label4(this, "左跨梁重心至墩顶高(m)"), Label5(this, "右跨梁重心至墩顶高(m)"),
      Label6(this, "其他重量重心至墩顶高(m)"), Label7(this, "承台底至冲刷线高度(m)"),
      Label8(this, "墩顶惯性矩(m^4)"), Label9(this, "承台惯性矩(m^4)"), Label10(this, "墩身及墩帽高(m)"),
      Label11(this, "承台高(m)"), Label12(this, "墩身弹性模量(Gpa)"), Label13(this, "质点总数"),
      Label14(this, "设计地震烈度"), Label15(this, "地基土类型"), Label16(this, "综合影响系数") {
    setCaption("复核地震计算信息");
    setClientSize(7530, 5520);
    const SeismicData& s = data.seismic;
    const int col[] = {120, 2520, 5040};
    // Here the numbers are label tops, with the boxes 240 below. The last step is 840 instead of
    // 960, so the sixth row's box ends at 5415 within the height of 5520.
    const int row[] = {120, 1080, 2040, 3000, 3960, 4800};
    const int w = 2280;
    showValue(Text1, Label1, col[0], row[0], row[0] + 240, w, shown(s.Wl));
    showValue(Text2, Label2, col[1], row[0], row[0] + 240, w, shown(s.Wr));
    showValue(Text3, Label3, col[2], row[0], row[0] + 240, w, shown(s.Wo));
    showValue(Text4, Label4, col[0], row[1], row[1] + 240, w, shown(s.hl));
    showValue(Text5, Label5, col[1], row[1], row[1] + 240, w, shown(s.hr));
    showValue(Text6, Label6, col[2], row[1], row[1] + 240, w, shown(s.ho));
    showValue(Text7, Label7, col[0], row[2], row[2] + 240, w, shown(s.hs));
    showValue(Text8, Label8, col[1], row[2], row[2] + 240, w, shown(s.Ip));
    showValue(Text9, Label9, col[2], row[2], row[2] + 240, w, shown(s.Ic));
    showValue(Text10, Label10, col[0], row[3], row[3] + 240, w, shown(s.Hp));
    showValue(Text11, Label11, col[1], row[3], row[3] + 240, w, shown(s.Hc));
    showValue(Combo1, Label12, col[2], row[3], row[3] + 240, w, shown(s.Ep));
    // The number of mass points held in the data, the same number that Command1_Click loops over.
    showValue(Text12, Label13, col[0], row[4], row[4] + 240, w, std::to_string(s.massPoints.size()));
    showValue(Combo2, Label14, col[1], row[4], row[4] + 240, w, shown(s.intensity));
    showValue(Combo3, Label15, col[2], row[4], row[4] + 240, w, shown(s.soilClass));
    showValue(Text13, Label16, col[0], row[5], row[5] + 240, w, shown(s.Cz));
    Command1.move(3480, row[5] + 240, 1095, 375);
    Command2.move(5160, row[5] + 240, 855, 375);
    // Takes the place of the base class handler so that the mass point windows follow this one.
    Command1.onClick = [this] { Command1_Click(); };
}

outwenjian2d::~outwenjian2d() = default;

// Works like the handler of outwenjian: close first, then show one modal window per mass point,
// each waiting for the one before. It runs inside the showModal call made there, so the chain ends
// only when the last mass point window is closed.
void outwenjian2d::Command1_Click() {
    unload();
    const PileDataFile& data = data_;
    const MainWindowLink main = main_;
    for (int i = 1; i <= static_cast<int>(data.seismic.massPoints.size()); ++i) {
        ui::FormSlot<outwenjian3d> next([&] { return std::make_unique<outwenjian3d>(data, i, main); });
        next.showModal();
    }
}

// ---------------------------------------------------------------- outwenjian3d

outwenjian3d::outwenjian3d(const PileDataFile& data, int massPoint, const MainWindowLink& main)
    : ReviewWindow("outwenjian3d", data, main),
      Text1(this),
      Text2(this),
      Label1(this, "质点的重量(kN)"),
      Label2(this, "质点到地面的高度(m)") {
    setCaption("复核数据文件_第" + std::to_string(massPoint) + "质点信息");
    setClientSize(5460, 1695);
    // Mass points are numbered from 1 as well: number 3 reads element 2, and at() throws for a
    // number outside the list.
    const MassPoint& m = data.seismic.massPoints.at(static_cast<std::size_t>(massPoint - 1));
    showValue(Text1, Label1, 120, 120, 360, 3960, shown(m.weight));
    showValue(Text2, Label2, 120, 960, 1200, 3960, shown(m.height));
    Command1.move(4320, 360, 975, 375);
    // The button tops 360 and 1200 match the tops of the two boxes, so each button stands beside
    // one.
    Command2.move(4320, 1200, 975, 375);
}

outwenjian3d::~outwenjian3d() = default;

// Only the first window is opened here; the later ones are opened from its continue handler. The
// slot and the caller's data stay alive until showModal returns.
void reviewPileData(const PileDataFile& data, const MainWindowLink& main) {
    ui::FormSlot<outwenjian> first([&] { return std::make_unique<outwenjian>(data, main); });
    first.showModal();
}

}  // namespace molva::borlund
