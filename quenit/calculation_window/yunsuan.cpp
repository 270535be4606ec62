/*
 * Builds the calculation window and carries its input through a run to text, plot and file. The
 * constructor lays out the controls and wires their handlers, which clear an outdated result and
 * check typed values. A run gathers the raw texts of this window and the main one, hands them to
 * runCalculation, and spreads the outcome over the result box, the hint, the elongation check and
 * the plot. Text7 is the shared state: running, saving and printing write its text to disk. A run
 * and a print take the result folder lock before they write Yresult.doc, and go on without it
 * where the folder takes no lock file.
 */
#include "quenit/calculation_window/yunsuan.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

#include <QComboBox>
#include <QLineEdit>

#include "common/document_opener/document_opener.h"
#include "platform/text/errors.h"
#include "platform/text/numbers.h"
#include "platform/text/result_folder_lock.h"
#include "platform/text/save_file.h"
#include "platform/ui/classic_look.h"
#include "platform/ui/desktop.h"
#include "platform/ui/programs.h"
#include "platform/ui/saving.h"
#include "quenit/calculation_window/result_plot.h"
#include "quenit/profile_plot/profile_check.h"

namespace molva::quenit {

namespace fs = std::filesystem;

namespace {

constexpr ui::Rgb kLossRowColor = 0x0040C0;
constexpr const char* kCheckMessage = "数据格式错误";
// Tip of the ticked loss rows. They cannot be unticked, so such a loss is left out by typing 0,
// which their boxes accept.
constexpr const char* kAlwaysOn = "必选,可取0值";

// For steps whose failure must not stop the caller, such as centring, focus or clearing the plot.
// It swallows what derives from std::exception; anything else still passes through, and what the
// step did before failing stays done.
template <class Fn>
void passOver(const Fn& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

// Adds the owner's write permission so that a read-only file can be overwritten. A path that is no
// regular file, such as a new name, is left alone. Errors land in ec and are ignored, because the
// write that follows reports its own failure.
void makeNormal(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return;
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
}

}  // namespace

// Members are built in the order the class declares them, so a frame must be declared before the
// controls placed in it, and Picture1Host before Picture1, which is a reference to the widget the
// host holds. mainWindow is kept by reference, here and in the help window's factory, and must
// outlive this form.
yunsuan::yunsuan(quenit& mainWindow)
    : ui::Form("yunsuan"),
      Frame1(this, "参数设置(注：按铁路规范计算)"),
      Frame2(Frame1, "预应力体系"),
      Option1(Frame2),
      Option2(Frame2),
      Frame3(Frame1, "张拉方式"),
      Option3(Frame3),
      Option4(Frame3),
      Option5(Frame3),
      Combo1(Frame1, ui::ComboStyle::DropDownList),
      Text1(Frame1),
      Text2(Frame1),
      Text3(Frame1),
      Text18(Frame1),
      Check7(Frame1),
      Check6(Frame1),
      Check2(Frame1),
      Check3(Frame1),
      Check4(Frame1),
      Check5(Frame1),
      Check1(Frame1),
      Text5(Frame1),
      Text6(Frame1),
      Text4(Frame1),
      Text19(Frame1),
      Combo2(Frame1, ui::ComboStyle::DropDownCombo),
      Combo3(Frame1, ui::ComboStyle::DropDownCombo),
      Text8(Frame1),
      Text9(Frame1),
      Text10(Frame1),
      Text11(Frame1),
      Text12(Frame1),
      Text13(Frame1),
      Text14(Frame1),
      Text15(Frame1),
      Text16(Frame1),
      Text17(Frame1),
      Text7(this, ui::ScrollBars::Both),
      Picture1Host(this, new ui::PictureBox),
      Picture1(*static_cast<ui::PictureBox*>(Picture1Host.widget())),
      Label36(this, "提示："),
      Text20(this),
      Text21(this),
      Text22(this),
      Text23(this),
      Label37(this, "伸长量误差计算(长度单位mm)"),
      Command4(this, "GO"),
      Command1(this, "运算"),
      Command5(this, "保存"),
      Command3(this, "退出"),
      Command6(this, "打印"),
      Command2(this, "帮助"),
      help1Window([&mainWindow] { return std::make_unique<help1>(mainWindow); }),
      main_(mainWindow) {
    setCaption("运算");
    setBorderStyle(ui::BorderStyle::FixedSingle);
    // 180 twips wider than designed, for the error box's longest value.
    passOver([&] { setClientSize(11400, 7320); });
    window()->setFont(ui::layoutFont());

    // --- parameter frame ---------------------------------------------------------------------------
    Frame1.move(60, 120, 11120, 2200);
    Frame2.move(120, 240, 1755, 520);
    Option1.move(40, 200, 200, 240);
    addCaption(Frame2, "后张法", 260, 230);
    Option2.move(860, 200, 200, 240);
    addCaption(Frame2, "先张法", 1080, 230);
    Option1.setValue(true);
    // Leaves Option1 as the one choice of this frame; calculationInput does not read either
    // option.
    Option2.setEnabled(false);
    Frame3.move(1920, 240, 3480, 520);
    Option3.move(80, 200, 200, 240);
    addCaption(Frame3, "两端张拉", 300, 230);
    Option4.move(1080, 200, 200, 240);
    addCaption(Frame3, "I单端张拉", 1300, 230);
    Option5.move(2280, 200, 200, 240);
    addCaption(Frame3, "J单端张拉", 2500, 230);
    // Set before stressingMode is wired. Both ends are stressed at the start, which matches the
    // boxes of the two ends being left enabled.
    Option3.setValue(true);

    addCaption(Frame1, "钢筋编号", 5500, 240);
    Combo1.move(5500, 460, 700, 300);
    addCaption(Frame1, "弹性模量(GPa)", 6300, 240);
    Text1.move(6300, 480, 1160, 270);
    addCaption(Frame1, "面积(mm^2)", 7560, 240);
    Text2.move(7560, 480, 855, 270);
    addCaption(Frame1, "I端张拉力(kN)", 8520, 240);
    Text3.move(8520, 480, 1215, 270);
    addCaption(Frame1, "J端张拉力(kN)", 9780, 240);
    Text18.move(9780, 480, 1215, 270);

    // The loss rows; only σs3, σs4 and the anchor and trumpet row take part in the calculation.
    const auto disabledBox = [](ui::TextBox& box, double left, double top, double width, const char* text) {
        box.move(left, top, width, 270);
        box.setText(text);
        box.setAlignment(ui::Align::Right);
        box.setEnabled(false);
    };
    // A row that takes part is ticked and enabled, and its click handler ticks it again; a row
    // that does not is unticked and disabled. Neither can be changed by the user.
    const auto checkBox = [](ui::CheckBox& box, double left, double top, bool on) {
        box.move(left, top, 220, 240);
        box.setValue(on ? ui::CheckBox::Checked : ui::CheckBox::Unchecked);
        box.setEnabled(on);
        if (on) box.setToolTip(kAlwaysOn);
    };
    checkBox(Check7, 120, 900, false);
    addCaption(Frame1, "混凝土的收缩和徐变σs1:", 360, 930, "σs1(终极值)=0.8*(ε*Eg+0.8*n*φ*σh)", true);
    addCaption(Frame1, "ε值", 2640, 930, "混凝土收缩应变终极值");
    disabledBox(Text8, 3060, 900, 500, "150");
    addCaption(Frame1, "φ值", 3570, 930, "混凝土徐变系数的终极值");
    disabledBox(Text9, 3960, 900, 500, "1.4");
    addCaption(Frame1, "n值", 4560, 930, "钢筋弹性模量与混凝土弹性模量之比");
    disabledBox(Text10, 4860, 900, 600, "5.571");
    addCaption(Frame1, "σh值(Mpa,各断面不同)", 5580, 930, "预应力钢筋重心处由于预加应力和自重产生的混凝土正应力");
    disabledBox(Text11, 7620, 900, 500, "15");
    addCaption(Frame1, "时间d值(天)", 8280, 930, "建立预应力后的时间");
    disabledBox(Text12, 9420, 900, 500, "60");

    checkBox(Check6, 120, 1260, false);
    addCaption(Frame1, "预应力钢筋的应力松弛σs2:", 360, 1290, "σs2(终极值)=k*σy(锚固时预应力钢筋应力)", true);
    addCaption(Frame1, "松弛率(%)", 2760, 1290);
    disabledBox(Text13, 3660, 1260, 500, "2.5");
    addCaption(Frame1, "时间d值(天)", 4260, 1290);
    disabledBox(Text14, 5280, 1260, 500, "60");

    checkBox(Check2, 6000, 1260, true);
    addCaption(Frame1, "张拉端锚具变形和钢筋回缩σs3:", 6240, 1290, "σs3=(ΔL/L)*Eg", true);
    addCaption(Frame1, "I端(mm)", 8940, 1290);
    Text5.move(9630, 1260, 320, 270);
    addCaption(Frame1, "J端(mm)", 10000, 1290);
    Text6.move(10680, 1260, 320, 270);

    checkBox(Check3, 120, 1560, true);
    addCaption(Frame1, "预应力钢筋与孔道壁之间摩擦σs4:", 360, 1590, "σs4= (1-e^(-(μ*θ+k*x)))* σk(钢筋张拉端控制应力)", true);
    addCaption(Frame1, "μ值", 3260, 1590, "孔道摩阻系数");
    Combo2.move(3620, 1560, 820, 300);
    addCaption(Frame1, "k值", 4500, 1590, "孔道偏差系数");
    Combo3.move(4840, 1560, 930, 300);

    checkBox(Check4, 6000, 1560, false);
    addCaption(Frame1, "预应力钢筋与台座的温度差σs5:", 6240, 1590, "σs5=2*Δt(先张法中混凝土最高温度-钢筋张拉时温度)", true);
    addCaption(Frame1, "温度差(℃)", 8940, 1590);
    disabledBox(Text15, 9960, 1560, 500, "30");

    checkBox(Check5, 120, 1860, false);
    addCaption(Frame1, "混凝土的弹性压缩σs6:", 360, 1890, "σs6=n*Δσh*Z(后张法)  σs6=n*σh(先张法)", true);
    addCaption(Frame1, "n值", 2340, 1890, "钢筋弹性模量与混凝土弹性模量之比");
    disabledBox(Text16, 2640, 1860, 600, "5.571");
    addCaption(Frame1, "ΣΔσh*Z(或σh)值(Mpa)", 3300, 1890,
            "后张:预应力钢筋重心处由于后张拉钢筋产生的混凝土正应力*后张拉钢筋根数(或先张:预加应力产生的混凝土正应力)");
    disabledBox(Text17, 5580, 1860, 400, "15");

    checkBox(Check1, 6000, 1860, true);
    addCaption(Frame1, "锚口及喇叭口摩阻损失:", 6225, 1890, {}, true);
    addCaption(Frame1, "锚口值(%)", 8130, 1890);
    Text4.move(8960, 1860, 460, 270);
    addCaption(Frame1, "喇叭口值(%)", 9540, 1890);
    Text19.move(10530, 1860, 460, 270);

    // Defaults (set before the handlers are wired).
    Text1.setText("195");
    Text2.setText("2641");
    Text3.setText("3100.000");
    Text18.setText("3100.000");
    Combo2.setText("0.250");
    Combo3.setText("0.0025");
    Text5.setText("6");
    Text6.setText("6");
    Text4.setText("2.50");
    Text19.setText("3.0");

    // --- result side -------------------------------------------------------------------------------
    Text7.move(60, 2360, 8535, 4935);
    Text7.setLocked(true);
    Text7.setMaxLength(0);
    Picture1Host.move(8640, 2360, 2535, 2055);
    Picture1.setBorderStyle(ui::PictureBox::BorderStyle::FixedSingle);
    Picture1.setDrawWidth(2);
    Picture1.setToolTip(QString::fromUtf8("计算结果对应的预应力钢筋图"));
    Label36.move(8640, 4560, 2535, 660);
    Label36.setWordWrap(true);
    addCaption(this, "每一反向曲线修正值(%)", 8640, 5280, "从张拉端计,钢筋每反向弯曲一次的修正经验值,与管道形式及形态有关,建议为3~6%");
    Text20.move(10560, 5240, 580, 270);
    Text20.setText("5");
    Label37.move(8640, 5640);
    Label37.setAutoSize(true);
    Label37.setTransparent(true);
    // The three boxes of the elongation check hold their longest values whole: the elongations
    // of up to 7 characters ("457.271"), the error of up to 8 ("-100.000", nothing measured).
    addCaption(this, "实际值", 8640, 5850, "实际伸长量(mm)");
    Text21.move(8640, 6060, 705, 270);
    Text21.setText("0.000");
    Text21.setToolTip("实际伸长量(mm)");
    addCaption(this, "理论值", 9390, 5850, "理论伸长量(修正后,mm)");
    Text22.move(9390, 6060, 705, 270);
    Text22.setText("1.000");
    Text22.setToolTip("理论伸长量(修正后,mm)");
    addCaption(this, "误差(%)", 10140, 5850, "(实际值-理论值)/理论值");
    Text23.move(10140, 6060, 810, 270);
    Text23.setText("0");
    Text23.setLocked(true);
    Text23.setToolTip("(实际值-理论值)/理论值");
    // As high as the boxes beside it: at 255 its caption loses a pixel row.
    Command4.move(10995, 6060, 345, 270);
    Command4.setToolTip("运算");
    Command1.move(8640, 6500, 855, 350);
    Command1.setBackColor(0x80C0FF);
    Command1.setToolTip("指定索数据计算");
    Command5.move(9720, 6500, 855, 350);
    Command5.setToolTip("保存并打开计算结果文件(默认保存文件为Yresult.doc)");
    Command3.move(10800, 6500, 375, 775);
    Command6.move(8640, 6930, 855, 350);
    Command6.setToolTip("打开/打印计算结果");
    Command2.move(9720, 6930, 855, 350);
    Command2.setToolTip("打开帮助文件");

    // --- events --------------------------------------------------------------------------------------
    const auto resetThenCheck = [this](ui::TextBox& box, bool positive) {
        // The old result goes first, so it is no longer on show beside a changed input while the
        // check's message is up. The captured box is a member of this form and lives as long as
        // the handler.
        box.onChange = [this, &box, positive] {
            resultReset();
            inputCheck(box, box.text(), positive);
        };
    };
    // Modulus and area must be above 0; forces, loss percentages and anchor set may be 0.
    resetThenCheck(Text1, true);
    resetThenCheck(Text2, true);
    resetThenCheck(Text3, false);
    resetThenCheck(Text18, false);
    resetThenCheck(Text4, false);
    resetThenCheck(Text19, false);
    resetThenCheck(Text5, false);
    resetThenCheck(Text6, false);
    // Typed text is reset and checked, while a pick from the list just resets the result: the
    // listed values are the fixed ones added in onLoad.
    for (ui::ComboBox* combo : {&Combo2, &Combo3}) {
        combo->onChange = [this, combo] {
            resultReset();
            inputCheck(*combo, combo->text(), false);
        };
        combo->onClick = [this] { resultReset(); };
    }
    // The three boxes below the plot put a valid default back after a bad entry, unlike the
    // parameter boxes, which keep the text and stay coloured. Text22 returns to 1.000 and not 0
    // because it is the divisor of the error.
    Text20.onChange = [this] { inputCheck(Text20, Text20.text(), false, [this] { Text20.setText("0"); }); };
    Text21.onChange = [this] {
        // The shown error belongs to the previous pair of values, so it is blanked before the new
        // one is checked.
        Text23.setText("");
        inputCheck(Text21, Text21.text(), false, [this] { Text21.setText("0.000"); });
    };
    Text22.onChange = [this] {
        Text23.setText("");
        inputCheck(Text22, Text22.text(), true, [this] { Text22.setText("1.000"); });
    };
    Combo1.onClick = [this] { resultReset(); };
    for (ui::OptionButton* option : {&Option3, &Option4, &Option5}) option->onClick = [this] { stressingMode(); };
    for (ui::CheckBox* box : {&Check1, &Check2, &Check3}) box->onClick = [box] { box->setValue(ui::CheckBox::Checked); };
    // Takes the error colour off, which a failed check or a far-end notice may have set; the value
    // stays.
    Text18.onDblClick = [this] { Text18.setBackColor(kWhite); };

    Command1.onClick = [this] { ComputeTendonGeometry(); };
    Command4.onClick = [this] { errorComputation(); };
    Command5.onClick = [this] { saveResult(); };
    Command6.onClick = [this] { printResult(); };
    Command2.onClick = [this] { help1Window.showModal(); };
    Command3.onClick = [this] { unload(); };
}

yunsuan::~yunsuan() = default;

// The form owns the label through captions; the returned reference stays valid when the vector
// grows, since the labels live on the heap. captions is declared after the frames and is therefore
// destroyed before them, so no label outlives its parent.
ui::Label& yunsuan::addCaption(ui::Parent parent, std::string_view text, double left, double top, std::string_view tip,
                            bool lossRow) {
    auto label = std::make_unique<ui::Label>(parent, text);
    label->move(left, top);
    label->setAutoSize(true);
    if (!tip.empty()) label->setToolTip(tip);
    if (lossRow) label->setForeColor(kLossRowColor);
    captions.push_back(std::move(label));
    return *captions.back();
}

void yunsuan::onLoad() {
    passOver([&] { centerOnScreen(); });
    resultReset();
    for (const char* mu : {"0.250", "0.350", "0.550"}) Combo2.addItem(mu);
    for (const char* k : {"0.0025", "0.0030", "0.0015"}) Combo3.addItem(k);
    // The narrow boxes show their values from the first digit.
    for (ui::ComboBox* combo : {&Combo2, &Combo3}) {
        if (QLineEdit* edit = combo->combo()->lineEdit()) edit->setCursorPosition(0);
    }
    // Tendon k is row k of the main window's table, and the first row that ends the list ends the
    // choice too: with rows 1 to 3 defined and row 4 ending it, the box offers 1, 2 and 3.
    for (int k = 1; k <= plot::kTendons; ++k) {
        if (plot::endsDefinedTendons(main_.cellText(k, 1))) break;
        Combo1.addItem(std::to_string(k));
    }
    // With no tendon defined the list is empty and there is no 1 to choose; a failure here is
    // ignored, and a later run reports the missing choice.
    passOver([&] { Combo1.setText("1"); });
}

void yunsuan::onResize() {
    // Text7 keeps its top and follows the lower edge with a gap of 40: a height of 7320 with the
    // top at 2360 gives 4920. A window too low for that may yield a height the box refuses, which
    // is passed over.
    passOver([&] { Text7.setHeight(scaleHeight() - Text7.top() - 40); });
}

// Brings text, hint and plot back to the state before a run, so that they do not show a result for
// other inputs. The elongation check boxes are not touched.
void yunsuan::resultReset() {
    Text7.setText(kResultNotice);
    Label36.setCaption("提示：");
    passOver([&] { Picture1.Cls(); });
}

void yunsuan::inputCheck(ui::Control& box, const std::string& text, bool positive,
                         const std::function<void()>& putBack) {
    // An empty optional means the text is no number. Zero passes when positive is false and fails
    // when it is true; NaN fails both comparisons.
    const std::optional<double> v = plot::cellNumber(text);
    const bool ok = v && (positive ? *v > 0 : *v >= 0);
    if (ok) {
        box.setBackColor(kWhite);
        return;
    }
    box.setBackColor(kErrorColor);
    ui::msgBox(kCheckMessage);
    // Runs after the message, so the user sees the rejected text while reading it. The value
    // written back must itself pass the check, or a change event from writing it would bring the
    // message up again.
    if (putBack) putBack();
}

void yunsuan::stressingMode() {
    resultReset();
    // An end is active unless the other end alone is stressed. With Option4 chosen, Text3 and
    // Text5 stay enabled while Text18 and Text6 are disabled; they keep their texts, and
    // calculationInput still reads them.
    const bool iEnd = !Option5.value();
    const bool jEnd = !Option4.value();
    Text3.setEnabled(iEnd);
    Text5.setEnabled(iEnd);
    Text18.setEnabled(jEnd);
    Text6.setEnabled(jEnd);
}

// Takes a snapshot of both windows as text. Apart from the tendon choice nothing is parsed here,
// so a malformed parameter is left for the calculation to find. Throws when the choice is
// unusable.
CalculationInput yunsuan::calculationInput() const {
    CalculationInput in;
    in.tendonChoice = text::toInt32(text::parseNumber(Combo1.text()));
    // Checked before use, because the number is the table row read just below.
    if (in.tendonChoice < 1 || in.tendonChoice > plot::kTendons) throw text::RangeError("no such tendon");
    in.cells.reserve(kTableColumns);
    for (int c = 0; c < kTableColumns; ++c) in.cells.push_back(main_.cellText(in.tendonChoice, c));
    in.segmentLengths.reserve(kSegmentBoxCount);
    // Each box is copied, whatever it holds, so index i in the list stays box i of the main
    // window.
    for (int i = 0; i < kSegmentBoxCount; ++i) in.segmentLengths.push_back(main_.segmentLengthText(i));
    in.projectName = main_.projectName();
    CalculationParameters& p = in.parameters;
    // Neither single-end option set means both ends.
    p.mode = Option4.value() ? StressingMode::IEnd : Option5.value() ? StressingMode::JEnd : StressingMode::BothEnds;
    p.modulus = Text1.text();
    p.area = Text2.text();
    p.forceI = Text3.text();
    p.forceJ = Text18.text();
    p.mu = Combo2.text();
    p.wobble = Combo3.text();
    p.setI = Text5.text();
    p.setJ = Text6.text();
    p.anchorLoss = Text4.text();
    p.trumpetLoss = Text19.text();
    p.reverseCurve = Text20.text();
    return in;
}

namespace {

// One calculation at a time writes Yresult.doc into the program folder, across processes: the
// lock, or nothing after a message when another calculation holds it. A folder that takes no
// lock file takes no Yresult.doc either, and the write says so.
std::optional<text::ResultFolderLock> lockResultFile(bool& refused) {
    // The caller needs refused to tell two empty returns apart: true means another calculation
    // holds the folder and the caller must stop; false means no lock file could be made and the
    // work goes on unlocked.
    refused = false;
    try {
        return text::ResultFolderLock(ui::programFolder(), kResultSet);
    } catch (const text::ResultFolderBusy& e) {
        ui::msgBox(e.what());
        refused = true;
    } catch (const text::FileError&) {
    }
    return std::nullopt;
}

void tellResultFileFailed(const std::exception& e) {
    // Unlike the original, the user hears of it: a stale Yresult.doc must not pass for this run.
    ui::msgBox("运算结果文件 " + (ui::programFolder() / "Yresult.doc").string() + " 写入失败：" +
               text::saveFailureReason(e));
}

}  // namespace

// The lock is a local of the whole method, so it is held through the calculation, the messages,
// the file write and the plot. It is taken before anything is cleared: a refused run leaves the
// previous result on show.
void yunsuan::ComputeTendonGeometry() {
    bool refused = false;
    const std::optional<text::ResultFolderLock> lock = lockResultFile(refused);
    if (refused) return;
    Text7.setText("");
    Label36.setCaption("提示：");
    passOver([&] { Picture1.Cls(); });
    // Lets the emptied window be painted before the calculation occupies this thread.
    ui::doEvents(50);

    CalculationResult result;
    try {
        // Collecting the input and calculating share one handler, so a bad tendon choice and a
        // failure that escapes the run give the same message. The result box then stays empty and
        // the file is not written.
        result = runCalculation(calculationInput());
    } catch (const std::exception&) {
        ui::msgBox(kDataFormatError);
        return;
    }

    // Shown before completion is tested, so a stopped run still displays the report up to the
    // point where it stopped.
    Text7.setText(result.text);
    Label36.setCaption(result.hint);
    // The far-end notices come while the force is carried along the tendon; either answer goes on.
    for (const FarEndWarning& w : result.warnings) {
        ui::msgBox(w.text, w.yesNo ? ui::Buttons::YesNo : ui::Buttons::Ok);
        (w.box == FarEndWarning::Box::Text18 ? Text18 : Text3).setBackColor(kErrorColor);
    }
    // A stopped run ends here: its partial text stays on screen, but Yresult.doc, the theoretical
    // elongation and the plot are not updated.
    if (!result.completed()) {
        ui::msgBox(result.stopMessage);
        return;
    }

    // Hands the theoretical elongation to the check, where errorComputation compares it with the
    // measured value.
    Text22.setText(result.theoreticalText);
    passOver([&] {
        Text7.setSelStart(Text7.textLength());
        Text7.setFocus();
    });
    try {
        // A failed write is reported and the plot is still drawn, since it depends on the sections
        // and not on the file.
        writeResultFile(ui::programFolder(), Text7.text());
    } catch (const std::exception& e) {
        tellResultFileFailed(e);
    }
    // Stays 0 if the choice cannot be read, and DrawResultPlot then keeps the picture's present
    // colour.
    int tendon = 0;
    passOver([&] { tendon = text::toInt32(text::parseNumber(Combo1.text())); });
    DrawResultPlot(Picture1, result.sections, tendon);
}

// Error in percent of the theoretical value: 102 measured against 100 gives 2.000, and 0 measured
// gives -100.000. A theoretical value of 0 returns early and leaves Text23 as it is.
void yunsuan::errorComputation() {
    try {
        const double measured = text::parseNumber(Text21.text());
        const double theoretical = text::parseNumber(Text22.text());
        if (theoretical == 0) return;
        const double error = (measured - theoretical) / theoretical * 100;
        Text23.setText(text::formatMask(error, "0.000"));
    } catch (const std::exception&) {
        // A text that is no number leaves the error as it was.
    }
}

// Saves the result text under a name the user picks, then opens the file. A cancelled dialog ends
// it without touching the disk.
void yunsuan::saveResult() {
    CommonDialog1.filter = "TXT Files(*.txt)|*.txt|DOC Files(*.doc)|*.doc";
    CommonDialog1.filterIndex = 1;
    CommonDialog1.fileName = "Yresult.doc";
    if (!CommonDialog1.showSave()) return;
    const fs::path path = CommonDialog1.fileName;

    makeNormal(path);
    ui::enterProgramFolder();
    bool write = true;
    if (ui::fileExists(path))
        write = ui::msgBox("文件 " + path.string() + " 已经存在，是否覆盖?", ui::Buttons::YesNo) == ui::Answer::Yes;
    // Answering No skips the write but not the opening, so the existing file is shown as it is. A
    // failed save returns here, and nothing is opened.
    if (write && !ui::saveOrTell(path, [&] { text::saveFileCp936(path, Text7.text() + "\r\n"); })) return;
    ui::doEvents(100);
    try {
        // The text is already on disk, so a failure to open it is passed over.
        common::OpenDocument(path);
    } catch (const std::exception&) {
    }
    ui::enterProgramFolder();
}

// Writes the text now in the result box to Yresult.doc and opens that file; printing is left to
// the program that shows it. If the folder is locked or the write fails, nothing is opened.
void yunsuan::printResult() {
    fs::path written;
    {
        // The inner block releases the lock before the document is opened, so a calculation
        // elsewhere is not refused on account of the opening.
        bool refused = false;
        const std::optional<text::ResultFolderLock> lock = lockResultFile(refused);
        if (refused) return;
        try {
            written = writeResultFile(ui::programFolder(), Text7.text());
        } catch (const std::exception& e) {
            tellResultFileFailed(e);
            return;
        }
    }
    try {
        common::OpenDocument(written);
    } catch (const std::exception&) {
    }
}

void showCalculationWindow(quenit& mainWindow) {
    // The slot is local to this call, so values typed in an earlier window do not carry over.
    ui::FormSlot<yunsuan> window([&mainWindow] { return std::make_unique<yunsuan>(mainWindow); });
    window.showModal();
}

}  // namespace molva::quenit
