/*
 * Collects the structural model step by step: nodes, elements, supports, cables, materials,
 * sections and finally the correction flags. A record window first takes the record number from
 * the hand-over index, then fills its boxes from its own defaults file. The continue button calls
 * accept, which checks the box texts and passes the result, with the record number, to the
 * session. Success unloads the window, while an exception leads to failed() instead. Count windows
 * hand their texts and limits to CountWindow, and the constructors add their notes and inputs
 * before calling arrange.
 */
#include "mordavex/main_window_and_wizard/model_step_windows.h"

#include "mordavex/main_window_and_wizard/hand_over_files.h"
#include "mordavex/main_window_and_wizard/step_pictures.h"
#include "mordavex/main_window_and_wizard/wizard_input.h"
#include "platform/text/numbers.h"

namespace molva::mordavex {

namespace {

// Passes over a failing load step, as the windows do statement by statement.
template <class Fn>
void tryStep(Fn&& fn) {
    // Swallows exceptions derived from std::exception; anything else still reaches the caller.
    // Each call should wrap one step, because the rest of fn is skipped after a throw.
    try {
        fn();
    } catch (const std::exception&) {
    }
}

// The number at position k of a defaults file as a box shows it ("" when there is none).
std::string shownNumber(const std::vector<double>& values, std::size_t k) {
    // Covers a short file as well as the empty list that numbersOf returns on failure, so those
    // boxes are cleared instead of reading past the end.
    if (k >= values.size()) return {};
    try {
        return text::plainNumberText(values[k]);
    } catch (const std::exception&) {
        return {};
    }
}

std::vector<double> numbersOf(std::string_view file) {
    // All or nothing: if reading fails part way, the numbers read so far are dropped too, and
    // every box fed from the file is left empty.
    try {
        return handover::readNumbers(file);
    } catch (const std::exception&) {
        return {};
    }
}

// The code of a list's chosen item (its first character), -1 without a choice.
int codeOf(const ui::ComboBox& list) {
    const std::string t = list.text();
    if (list.listIndex() < 0 || t.empty()) return -1;
    // An item starting with '2' gives 2. Only one character is used, so a code has to be a single
    // digit.
    return t.front() - '0';
}

// Selects the item whose code is the given value; the first item when there is none.
void selectCode(ui::ComboBox& list, double code) {
    // Without a match the selection stays as it was. The caller therefore selects item 0 first,
    // which is what makes the first item the fallback.
    for (int i = 0; i < list.listCount(); ++i) {
        // The code is compared as a double, so 2.0 finds the item starting with '2' while 1.5
        // finds none. Items must not be empty, as their first character is read unchecked.
        if (list.item(i).front() - '0' == code) {
            list.setListIndex(i);
            return;
        }
    }
}

}  // namespace

// ---------------------------------------------------------------- ModelRecordWindow

ModelRecordWindow::ModelRecordWindow(StepWindow kind, WizardSession& session, int width,
                                     int height, std::string_view designCaption)
    : StepWindowBase(kind, session, width, height),
      Command1(this, "继续"),
      Command2(this, "退出"),
      kind_(kind) {
    // A provisional title: onLoad replaces it with one that names the record.
    setCaption(designCaption);
    Command2.setToolTip(kQuitToolTip);
    Command1.onClick = [this] { Command1_Click(); };
    Command2.onClick = [this] { Command2_Click(); };
}

// Derived windows call this before they load their own defaults. It sets n_, the record number
// that their accept functions pass on.
void ModelRecordWindow::onLoad() {
    tryStep([&] { centerOnScreen(); });
    // Not wrapped in tryStep, so an error raised while the index is read is not hidden and the
    // window does not go on with a made-up record number.
    n_ = readHandedIndex();
    setCaption(recordCaption(kind_, n_));
}

// Creates a label owned by this window. The unique_ptr keeps its address fixed, so the reference
// returned here stays good when more labels are added.
ui::Label& ModelRecordWindow::inputLabel(std::string_view caption) {
    labels_.push_back(std::make_unique<ui::Label>(this, caption));
    return *labels_.back();
}

void ModelRecordWindow::addBox(ui::TextBox& box, std::string_view label,
                               std::string_view designText, std::string_view toolTip) {
    // Only a starting text: the onLoad of each record window that uses boxes replaces it with the
    // stored default, or with nothing when there is none.
    box.setText(designText);
    if (!toolTip.empty()) box.setToolTip(toolTip);
    setFont(box, 12);
    addInput(inputLabel(label), box);
}

void ModelRecordWindow::addList(ui::ComboBox& list, std::string_view label,
                                std::initializer_list<std::string_view> items,
                                std::string_view toolTip) {
    for (auto item : items) list.addItem(item);
    // Comes after the items are added, since an index can only be chosen from existing ones. It
    // gives the list a valid choice from the start.
    list.setListIndex(0);
    if (!toolTip.empty()) list.setToolTip(toolTip);
    setFont(list, 12);
    addInput(inputLabel(label), list);
}

void ModelRecordWindow::Command1_Click() {
    try {
        // The order matters: the window unloads only after the record has been accepted, so a
        // rejected entry does not move the wizard on.
        accept();
        unload();
    } catch (const std::exception&) {
        failed();
    }
}

// Each window names its own defaults file and the index file, so the shared quit routine knows
// which files belong to the step being left.
void ModelRecordWindow::Command2_Click() { quitWizard(ownFiles()); }

// ---------------------------------------------------------------- wenjianxy

wenjianxy::wenjianxy(WizardSession& session)
    : ModelRecordWindow(StepWindow::wenjianxy, session, 6930, 3195, "建立文件_步骤1_节点信息"),
      Text1(this), Text2(this), Text3(this), Text4(this) {
    note("重要提示：不能输入字母或符号");
    note("说明：");
    note("1. 设置X坐标增量和Y坐标增量是为方便连续输入大量有规律坐标而设置，例如：1节点坐标为2，"
         "2节点坐标为4，3节点坐标为6，填1节点坐标为2，增量为2，1节点坐标确认后，输入框将显示4，"
         "您只需按继续扭即可连续输入，以提高效率。");
    addBox(Text1, "请输入节点X坐标(m)", "0.0", "不小于0");
    addBox(Text2, "请输入节点Y坐标(m)", "0.0", "不小于0");
    addBox(Text3, "X坐标增量(m)", "0", "");
    addBox(Text4, "Y坐标增量(m)", "0", "");
    arrange(Command1, &Command2);
}

void wenjianxy::onLoad() {
    ModelRecordWindow::onLoad();
    const auto values = numbersOf(handover::kNodeDefaults);
    ui::TextBox* boxes[] = {&Text1, &Text2, &Text3, &Text4};
    // Pairs boxes and numbers by position: X, Y, X increment, Y increment. The file must keep this
    // order, because nothing in it names the values.
    for (std::size_t k = 0; k < 4; ++k) boxes[k]->setText(shownNumber(values, k));
}

void wenjianxy::accept() {
    // The check is an argument, so it finishes before acceptNode starts. If it throws, the session
    // is not given this node, and Command1_Click turns to failed(). The other record windows are
    // built the same way.
    acceptNode(session(), n_, checkNode(Text1.text(), Text2.text(), Text3.text(), Text4.text()));
}

std::vector<std::string_view> wenjianxy::ownFiles() const {
    return {handover::kNodeDefaults, handover::kIndex};
}

// ---------------------------------------------------------------- wenjianelement1

wenjianelement1::wenjianelement1(WizardSession& session)
    : CountWindow(session,
                  {StepWindow::wenjianelement1, 7035, 4995, "建立文件_步骤2_单元信息",
                   "请输入结构单元总数", "2", "不小于1的整数", handover::kElementCount, 1, false,
                   {"重要提示：不能输入字母或符号", "说明：",
                    "1. 结构单元总数指结构分解为多少根构件组成，包括索单元、塔单元、杆件单元总数量，"
                    "不包括支承单元。",
                    "2. 含有斜拉桥或钢梁安装吊索塔架等有索单元时，必须将索单元号编在前面，"
                    "以便判断并进行索弹性模量修正。即索单元为1，2，3，．．．然后对其他单元进行编号。"
                    "无索单元时可随意编号。"}}),
      Picture1(this, newIllustration()) {
    // The picture is handed over before arrange, so that the layout can take it into account, and
    // it is drawn afterwards.
    setPicture(Picture1);
    arrange(Command1, &Command2);
    drawElementCountPicture(picture());
}

// ---------------------------------------------------------------- wenjianelement

wenjianelement::wenjianelement(WizardSession& session)
    : ModelRecordWindow(StepWindow::wenjianelement, session, 9090, 5220, "单元编号信息"),
      Text1(this), Text2(this), Text3(this), Text4(this), Text5(this), Text6(this),
      Combo1(this, ui::ComboStyle::DropDownList), Combo2(this, ui::ComboStyle::DropDownList),
      Picture1(this, newIllustration()) {
    setPicture(Picture1);
    note("单元编号信息", 12);
    note("提示：当单元对应截面惯性矩＝0时，相当于单元两端均为铰接，对节点联结方式的定义无效。");
    note("说明：");
    note("1. 单元节点号必须以I端(小)节点编号指向J端(大)节点编号。");
    note("2. 单元对应截面编号必须与截面信息中的截面编号顺序相一致。如下图中第4单元截面编号为：003，"
         "指第4单元截面类型采用截面信息中的第3类截面。");
    note("3. 增量功能同坐标增量。");
    // Two columns: the numbers and the I-end list, then their increments and the J-end list.
    addBox(Text1, "I端节点编号", "001", "不小于1的整数");
    addBox(Text2, "J端节点编号", "0", "不小于2的整数");
    addBox(Text3, "单元采用的截面编号", "0", "不小于1的整数");
    addList(Combo1, "I端节点联结方式", {kEndConnectionItems[0], kEndConnectionItems[1]},
            "节点以铰接或固接方式联结");
    addBox(Text4, "I端节点编号增量", "0", "整数");
    addBox(Text5, "J端节点编号增量", "0", "整数");
    addBox(Text6, "截面编号增量", "0", "整数");
    addList(Combo2, "J端节点联结方式", {kEndConnectionItems[0], kEndConnectionItems[1]},
            "节点以铰接或固接方式联结");
    // Comes after every note, box and list has been added, because it places what has been
    // registered up to then.
    arrange(Command1, &Command2);
    drawElementPicture(picture());
}

void wenjianelement::onLoad() {
    ModelRecordWindow::onLoad();
    // Both lists go back to their first item before the defaults are applied. selectCode leaves
    // the selection alone when it finds no match, so this is the value that remains for a missing
    // or unknown code.
    tryStep([&] { Combo1.setListIndex(0); });
    tryStep([&] { Combo2.setListIndex(0); });
    const auto values = numbersOf(handover::kElementDefaults);
    ui::TextBox* boxes[] = {&Text1, &Text2, &Text3, &Text4, &Text5, &Text6};
    // The file holds six numbers for the boxes, in the order of this array, and then the two end
    // connection codes at positions 6 and 7.
    for (std::size_t k = 0; k < 6; ++k) boxes[k]->setText(shownNumber(values, k));
    // The size is tested first because a file may hold fewer than eight numbers; the list then
    // keeps its first item.
    if (values.size() > 6) tryStep([&] { selectCode(Combo1, values[6]); });
    if (values.size() > 7) tryStep([&] { selectCode(Combo2, values[7]); });
}

void wenjianelement::accept() {
    ElementBoxes boxes{Text1.text(), Text2.text(), Text3.text(), Text4.text(), Text5.text(), Text6.text()};
    if (elementEndsReversed(boxes)) {
        // The element runs from the smaller node number: both ends move, each with its own
        // connection, so a hinge stays at its node.
        const std::string i = Text1.text();
        Text1.setText(Text2.text());
        Text2.setText(i);
        const int codeI = Combo1.listIndex();
        Combo1.setListIndex(Combo2.listIndex());
        Combo2.setListIndex(codeI);
        // boxes holds copies made before the swap, so both node numbers have to be read again. The
        // connection codes need no such step, as they are read from the lists just below.
        boxes.i = Text1.text();
        boxes.j = Text2.text();
    }
    acceptElement(session(), n_, checkElement(boxes, codeOf(Combo1), codeOf(Combo2)));
}

std::vector<std::string_view> wenjianelement::ownFiles() const {
    return {handover::kIndex, handover::kElementDefaults};
}

// ---------------------------------------------------------------- wenjianinstall

wenjianinstall::wenjianinstall(WizardSession& session)
    : ModelRecordWindow(StepWindow::wenjianinstall, session, 7185, 5355, "单元安装拆除信息"),
      Text1(this), Text2(this), Picture1(this, newIllustration()) {
    setPicture(Picture1);
    note("说明：");
    note("1. 本程序可以对结构进行分步骤连续的加载，可以在计算的某一步骤进行单元或支座的拆除或安装。"
         "请您对计算的工况即计算的步骤作好规划，对应您的规划，填写安装工况号和拆除工况号。"
         "如果单元在计算开始就安装，整个计算过程不拆除，可以采用默认的1，1000。");
    note("2. 如下图：2，7单元在工况2安装，工况3拆除，对应2单元安装工况号填2，拆除工况号填3。");
    addBox(Text1, "单元安装工况号", "1", "不小于1，不大于1000的整数。小于拆除工况号");
    addBox(Text2, "单元拆除工况号", "1000", "不小于1，不大于1000的整数。大于安装工况号");
    arrange(Command1, &Command2);
    drawElementStagePicture(picture());
}

// Replaces the starting texts 1 and 1000 with the stored stages: position 0 is installation,
// position 1 is removal. If the file cannot be read, both boxes end up empty and do not fall back
// to 1 and 1000.
void wenjianinstall::onLoad() {
    ModelRecordWindow::onLoad();
    const auto values = numbersOf(handover::kElementStageDefaults);
    Text1.setText(shownNumber(values, 0));
    Text2.setText(shownNumber(values, 1));
}

void wenjianinstall::accept() {
    // The support stage window uses the same checkStageSpan, so a change to that rule affects
    // elements and supports alike.
    acceptElementStage(session(), n_, checkStageSpan(Text1.text(), Text2.text()));
}

std::vector<std::string_view> wenjianinstall::ownFiles() const {
    return {handover::kElementStageDefaults, handover::kIndex};
}

// ---------------------------------------------------------------- wenjiansupport2

wenjiansupport2::wenjiansupport2(WizardSession& session)
    : CountWindow(session,
                  {StepWindow::wenjiansupport2, 7875, 5820, "建立文件_步骤3_支座信息",
                   "请输入结构支座总数", "3", "不小于3的整数，以保证结构稳定。",
                   handover::kSupportCount, 3, false,
                   {"注意：不能输入字母或符号", "说明：",
                    "1. 与单元总数相同，支座总数包括水平、竖向、抗弯支座的总数量，同一节点可能包括水平和"
                    "竖向支座，那么应计为两个支座。强迫位移节点应设置与强迫位移同方向支座。",
                    "2. 程序的支座类型包括水平双向支座、水平抗拉支座、水平抗压支座、垂直双向支座、"
                    "垂直抗拉支座、垂直抗压支座、双向抗弯支座、顺时针抗弯支座、逆时针抗弯支座9种。"
                    "抗压支座如果受拉，支座反力将释放为0。支座信息填写在下一步介绍。",
                    "3. 如下图：支座总数为3。"}}),
      Picture1(this, newIllustration()) {
    setPicture(Picture1);
    arrange(Command1, &Command2);
    drawSupportCountPicture(picture());
}

// ---------------------------------------------------------------- wenjiansupport

wenjiansupport::wenjiansupport(WizardSession& session)
    : ModelRecordWindow(StepWindow::wenjiansupport, session, 8595, 5595, "支座信息"),
      Text1(this),
      Combo1(this, ui::ComboStyle::DropDownList),
      Combo2(this, ui::ComboStyle::DropDownList),
      Picture1(this, newIllustration()) {
    setPicture(Picture1);
    // The lines explain the support code: the node number, then two digits for the direction and
    // two for the type. In the example 2.0201, the support is at node 2, acts vertically (02) and
    // takes tension (01).
    for (std::string_view line :
         {"支座信息", "支座对应节点号  支座方向信息   支座类型信息",
          "    ***.             0*              0*", "说明：",
          "*.0100代表X方向双向支座抵抗正反X向对支点的作用力   ",
          "*.0101代表X方向抗拉支座抵抗正X向对支点的作用力", "*.0102代表X方向抗压支座抵抗反X向对支点的作用力",
          "*.0200代表Y方向双向支座抵抗正反Y向对支点的作用力", "*.0201代表Y方向抗拉支座抵抗反Y向对支点的作用力",
          "*.0202代表Y方向抗压支座抵抗正Y向对支点的作用力", "*.0300代表双向抗弯支座抵抗顺逆时针向对支点的作用力",
          "*.0301代表抗逆时弯支座抵抗逆时弯矩对支点的作用力", "*.0302代表抗顺时弯支座抵抗顺时弯矩对支点的作用力",
          "如：2.0201代表第2节点处垂直(02)抗拉(01)支座抵抗反Y向的作用力，当支点承受正Y向作用力时，"
          "支点释放不受力。"})
        note(line, 9);
    addBox(Text1, "支座所在节点编号", "1", "不小于1的整数");
    addList(Combo1, "支座约束方向信息",
            {kSupportDirectionItems[0], kSupportDirectionItems[1], kSupportDirectionItems[2]}, "");
    addList(Combo2, "支座类型信息", {kSupportTypeItems[0], kSupportTypeItems[1], kSupportTypeItems[2]}, "");
    arrange(Command1, &Command2);
    drawSupportPicture(picture());
}

void wenjiansupport::onLoad() {
    ModelRecordWindow::onLoad();
    std::vector<std::string> items;
    // Read as text and not as numbers, because the second and third items are put back into the
    // lists by their wording. If reading fails, items stays empty and the lines below clear the
    // box and both lists.
    tryStep([&] { items = handover::readItems(handover::kSupportDefaults); });
    Text1.setText(items.size() > 0 ? boxTextOf(items[0]) : std::string());
    // Removes the first item that the constructor selected. If the file holds no usable text for a
    // list, the list shows no choice and not a direction or type nobody picked.
    tryStep([&] { Combo1.setListIndex(-1); });
    tryStep([&] { Combo2.setListIndex(-1); });
    // Wrapped because the list may not take the stored text; it then stays without a choice while
    // the rest of the window still loads.
    if (items.size() > 1) tryStep([&] { Combo1.setText(items[1]); });
    if (items.size() > 2) tryStep([&] { Combo2.setText(items[2]); });
}

void wenjiansupport::accept() {
    // The lists are passed by their full text, unlike the element window, which passes the code in
    // front of the item.
    acceptSupport(session(), n_, checkSupport(Text1.text(), Combo1.text(), Combo2.text()));
}

std::vector<std::string_view> wenjiansupport::ownFiles() const {
    return {handover::kIndex, handover::kSupportDefaults};
}

// ---------------------------------------------------------------- wenjiansupport1

wenjiansupport1::wenjiansupport1(WizardSession& session)
    : ModelRecordWindow(StepWindow::wenjiansupport1, session, 6435, 2955, "支座安装信息"),
      Text1(this), Text2(this) {
    note("说明：");
    note("1. 本程序可以对结构进行分步骤连续的加载，可以在计算的某一步骤进行单元或支座的拆除或安装。"
         "请您对计算的工况即计算的步骤作好规划，对应您的规划，填写安装工况号和拆除工况号。"
         "如果支座在计算开始就安装，整个计算过程不拆除，可以采用默认的1，1000。",
         9);
    note("2. 请参考单元安装和拆除。");
    addBox(Text1, "支座安装工况号", "1", "不小于1，不大于1000的整数。小于拆除工况号");
    addBox(Text2, "支座拆除工况号", "1000", "不小于1，不大于1000的整数。大于安装工况号");
    arrange(Command1, &Command2);
}

void wenjiansupport1::onLoad() {
    ModelRecordWindow::onLoad();
    std::vector<std::string> items;
    // A failed read leaves items empty, as the assignment never happens, and both boxes are then
    // cleared. The stored texts go to the boxes without being turned into numbers, unlike in the
    // element stage window.
    tryStep([&] { items = handover::readItems(handover::kSupportStageDefaults); });
    Text1.setText(items.size() > 0 ? boxTextOf(items[0]) : std::string());
    Text2.setText(items.size() > 1 ? boxTextOf(items[1]) : std::string());
}

void wenjiansupport1::accept() {
    acceptSupportStage(session(), n_, checkStageSpan(Text1.text(), Text2.text()));
}

std::vector<std::string_view> wenjiansupport1::ownFiles() const {
    return {handover::kSupportStageDefaults, handover::kIndex};
}

// ---------------------------------------------------------------- cables, materials

wenjianlansuo1::wenjianlansuo1(WizardSession& session)
    : CountWindow(session,
                  {StepWindow::wenjianlansuo1, 5730, 3075, "建立文件_步骤4_缆索信息",
                   "请输入缆索单元总数", "0", "不小于0的整数", handover::kCableCount, 0, false,
                   {"说明：",
                    "1. 缆索单元应优先编号，程序根据输入的缆索单元总数对此数量及之前的单元(即缆索单元)"
                    "进行弹性模量修正，缆索应力水平越高，弹性模量越大。",
                    "2. 索塔单元为铰接时，应设置惯性矩较小的短单元且短单元两端为固接来模拟索塔铰接，"
                    "以保持拉索时索塔为稳定结构。"}}) {}

// The number after the hand-over file name agrees with the lower limit in the tool tip: 1 here, 3
// for supports, and 0 for cables, since a structure may have none.
wenjianE1::wenjianE1(WizardSession& session)
    : CountWindow(session,
                  {StepWindow::wenjianE1, 6210, 3195, "建立文件_步骤5_材料信息",
                   "请输入材料特性组合总数", "1", "不小于1，每组索单元具有1种组合。",
                   handover::kMaterialCount, 1, false,
                   {"说明：",
                    "1. 材料特性信息包括材料弹性模量、材料容重、材料温度线膨胀系数，3种数据相同的组合为"
                    "一类。由于缆索在不同应力水平下弹性模量发生变化，因此每组缆索应有相应弹性模量，"
                    "且优先填写。",
                    "2. 材料组合编号顺序被截面信息中截面特性的第5项——材料特性编号所引用，应相对应。"}}) {}

wenjianE::wenjianE(WizardSession& session)
    : ModelRecordWindow(StepWindow::wenjianE, session, 6930, 4635, "材料特性"),
      Text1(this), Text2(this), Text3(this) {
    note("说明：", 12);
    note("1. 缆索弹性模量根据缆索应力水平决定，因此每一缆索单元应填写一种弹性模量，即一组材料特性组合。"
         "钢和混凝土弹性模量不同，也应填写不同的材料组合。当进行弹性模量修正时，填最大弹性模量值，"
         "如钢索为200GPa。",
         12);
    note("2. 材料容重用于计算单元自重，以面积 *容重为均布荷载加载，当不计算自重荷载时，应填0。"
         "用于材料重量估算时，可以适当提高材料容重，反力叠加即为结构估计重量。",
         12);
    note("3. 钢的温度线膨胀系数为0.0000118，混凝土的温度线膨胀系数为0.00001。", 12);
    // The unit is 1000 MPa, so the value is in GPa: 210 means 210 GPa, and the 200 GPa named in
    // the notes is entered as 200.
    addBox(Text1, "材料弹性模量E(1000Mpa)", "210", "大于0");
    addBox(Text2, "材料容重(kN/m^3)", "78.5", "不小于0，为0时不计算单元自重。");
    addBox(Text3, "材料温度线膨胀系数", "0.0000118", "不小于0");
    arrange(Command1, &Command2);
}

void wenjianE::onLoad() {
    ModelRecordWindow::onLoad();
    const auto values = numbersOf(handover::kMaterialDefaults);
    // The file order is modulus, weight per volume, expansion coefficient. A value that is missing
    // leaves its own box empty without shifting the others.
    Text1.setText(shownNumber(values, 0));
    Text2.setText(shownNumber(values, 1));
    Text3.setText(shownNumber(values, 2));
}

void wenjianE::accept() {
    acceptMaterial(session(), n_, checkMaterial(Text1.text(), Text2.text(), Text3.text()));
}

std::vector<std::string_view> wenjianE::ownFiles() const {
    return {handover::kMaterialDefaults, handover::kIndex};
}

// ---------------------------------------------------------------- cross-sections

wenjiansection1::wenjiansection1(WizardSession& session)
    : CountWindow(session,
                  {StepWindow::wenjiansection1, 5730, 3075, "建立文件_步骤6_截面信息",
                   "请输入单元截面分类总数", "1", "不小于1的整数", handover::kSectionCount, 1, false,
                   {"说明：",
                    "1. 单元截面信息包括编号顺序、面积、惯性矩、上翼面积矩，下翼面积矩，材料特性编号。"
                    "其中编号顺序被单元信息所引用。"}}) {}

wenjiansection::wenjiansection(WizardSession& session)
    : ModelRecordWindow(StepWindow::wenjiansection, session, 7755, 5595, "截面信息"),
      Text1(this), Text2(this), Text3(this), Text4(this), Text5(this) {
    note("说明：");
    note("1. 截面面积采用毛面积计算，但进行截面强度检算时应采用净截面。");
    note("2. 按实际值填写惯性矩值。当单元定义为I端铰接＋J端铰接时，单元为二力杆，内力、变形与EA相关，"
         "惯性矩值可取默认值。");
    note("3. 计算应力时，采用弯矩除面积矩，所以面积矩不能为0，当杆件节点为铰接时建议取默认值。");
    note("4. 采用的材料特性编号应与上一步骤相对应。");
    addBox(Text1, "截面面积(cm^2)", "1.0", "大于0。最大数据为11.2格式");
    // The unit mixes cm and m: 1 cm^2·m^2 is 10000 cm^4, so a section with 50000 cm^4 is entered
    // as 5.
    addBox(Text2, "截面惯性矩(cm^2_m^2)", "1", "不小于0，为0时单元两端为铰接。最大数据为17.6格式。");
    // Here 1 cm^2·m is 100 cm^3, so 2000 cm^3 is entered as 20. Both flange values are divisors in
    // the stress calculation, which is why they may not be 0 even for hinged members.
    addBox(Text3, "截面上翼缘面积矩(cm^2_m)", "1000", "大于0。最大数据为14.4格式");
    addBox(Text4, "截面下翼缘面积矩(cm^2_m)", "1000", "大于0。最大数据为14.4格式");
    addBox(Text5, "截面采用的材料编号", "1", "不小于1的整数");
    arrange(Command1, &Command2);
}

void wenjiansection::onLoad() {
    ModelRecordWindow::onLoad();
    std::vector<std::string> lines;
    // This defaults file is read line by line, one value a line, so a comma does not split a value
    // as it would with readItems.
    tryStep([&] { lines = handover::readLines(handover::kSectionDefaults); });
    ui::TextBox* boxes[] = {&Text1, &Text2, &Text3, &Text4, &Text5};
    // Line k belongs to box k. When the file is short or unreadable, the remaining boxes are
    // cleared and do not keep their starting texts.
    for (std::size_t k = 0; k < 5; ++k) boxes[k]->setText(k < lines.size() ? boxTextOf(lines[k]) : std::string());
}

void wenjiansection::accept() {
    acceptSection(session(), n_,
                  checkSection(Text1.text(), Text2.text(), Text3.text(), Text4.text(), Text5.text()));
}

std::vector<std::string_view> wenjiansection::ownFiles() const {
    return {handover::kIndex, handover::kSectionDefaults};
}

// ---------------------------------------------------------------- wenjianwendu

wenjianwendu::wenjianwendu(WizardSession& session)
    : StepWindowBase(StepWindow::wenjianwendu, session, 6345, 4155),
      Combo1(this, ui::ComboStyle::DropDownList),
      Combo2(this, ui::ComboStyle::DropDownList),
      Command1(this, "继续") {
    // The caption is final here, because this step is done once for the whole model and has no
    // record number to show.
    setCaption("建立文件_步骤7_修正信息");
    note("说明：");
    note("1. 索单元应力越低，挠度越大，越容易变形，意味着弹性模量也越小，所以在应力改变后，"
         "应进行弹性模量修正。如果进行修正，在材料特性中应填写最大值，如200GPa。"
         "必要时可逐步加载，增加修正次数以提高精度。");
    note("2. 当结构位移较大时，可选用结构原坐标修正。坐标修正过程中杆元刚度矩阵发生变化，"
         "对有拆除单元、支承元的工况计算，不应选用坐标修正。");
    ui::Label& hint = note("提示：结构基本信息输入完成，点击“继续”输入荷载信息");
    hint.setForeColor(0xC000C0);
    // The label is stored before it is registered, so it has an owner for as long as the window
    // refers to it.
    labels_.push_back(std::make_unique<ui::Label>(this, "钢索弹性模量修正信息"));
    addInput(*labels_.back(), Combo1);
    labels_.push_back(std::make_unique<ui::Label>(this, "原结构坐标修正信息"));
    addInput(*labels_.back(), Combo2);
    Combo2.setToolTip("有拆除单元、支承元时不应进行坐标修正");
    // Only a continue button is given, so this step offers no quit button of its own.
    arrange(Command1, nullptr);
    Command1.onClick = [this] { Command1_Click(); };
}

void wenjianwendu::onLoad() {
    tryStep([&] { centerOnScreen(); });
    setFont(Combo1, 11);
    setFont(Combo2, 11);
    for (ui::ComboBox* list : {&Combo1, &Combo2}) {
        // Emptied first, so that loading the window again does not list the choices twice.
        list->clear();
        for (auto item : kCorrectionFlagItems) list->addItem(item);
        // Both flags default to "do not correct".
        list->setListIndex(1);
    }
}

void wenjianwendu::Command1_Click() {
    try {
        // A list without a choice gives -1, which the test below turns away along with every code
        // other than 1 and 2.
        const int modulus = codeOf(Combo1);
        const int coordinate = codeOf(Combo2);
        // Both flags are checked before either is stored, so the session never receives just one
        // of them. The throw is caught below, and the window then goes to failed() without
        // unloading.
        if ((modulus != 1 && modulus != 2) || (coordinate != 1 && coordinate != 2))
            throw InputRefused("no correction flag chosen");
        acceptCorrectionFlags(session(), modulus, coordinate);
        unload();
    } catch (const std::exception&) {
        failed();
    }
}

}  // namespace molva::mordavex
