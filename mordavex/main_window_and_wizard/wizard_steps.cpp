/*
 * Checks what the step windows' boxes hold and stores the accepted records. The check functions
 * turn box texts into values or throw InputRefused; the accept functions rely on those checks and
 * do not repeat the range tests. A record goes through four steps in order: defaults file, data
 * file line, session count, transcript, so a throw leaves the later steps undone. Counts travel
 * back through hand-over files, and the load kinds share one table that drives their checks, files
 * and captions.
 */
#include "mordavex/main_window_and_wizard/wizard_steps.h"

#include "mordavex/main_window_and_wizard/hand_over_files.h"
#include "mordavex/main_window_and_wizard/wizard_input.h"
#include "mordavex/structure_file/structure_lines.h"
#include "platform/text/line.h"
#include "platform/text/numbers.h"
#include "platform/text/text_file.h"

namespace molva::mordavex {

// Every accept* writes the next defaults first and the record last but one: a defaults file
// that cannot be written refuses the press with nothing in the data file, so a second press
// never repeats a record.

namespace {

constexpr std::int32_t kInt16Max = 32767;

[[noreturn]] void refuse(const char* why) { throw InputRefused(why); }

// The code of a list item is its first character; -1 when the item is not one of the list's.
template <std::size_t N>
int listCode(std::string_view item, const std::array<std::string_view, N>& items) {
    // The whole text must match, but the code comes from its first character alone: an item
    // starting with '2' gives 2. List items therefore need a single leading digit as their code.
    for (auto candidate : items)
        if (candidate == item) return candidate.front() - '0';
    return -1;
}

// Puts one number on each line, the form used for the section and load defaults.
void writeNumberLines(std::string_view file, const std::vector<double>& values) {
    std::vector<std::string> lines;
    lines.reserve(values.size());
    for (double v : values) lines.push_back(text::numberText(v));
    handover::writeLines(file, lines);
}

}  // namespace

std::string_view stepWindowName(StepWindow window) {
    // There is no default case, so a compiler that checks switches can point out a window added to
    // the enum without a name. The caption functions fall back on these names.
    switch (window) {
        case StepWindow::wenjianxy: return "wenjianxy";
        case StepWindow::wenjianelement1: return "wenjianelement1";
        case StepWindow::wenjianelement: return "wenjianelement";
        case StepWindow::wenjianinstall: return "wenjianinstall";
        case StepWindow::wenjiansupport2: return "wenjiansupport2";
        case StepWindow::wenjiansupport: return "wenjiansupport";
        case StepWindow::wenjiansupport1: return "wenjiansupport1";
        case StepWindow::wenjianlansuo1: return "wenjianlansuo1";
        case StepWindow::wenjianE1: return "wenjianE1";
        case StepWindow::wenjianE: return "wenjianE";
        case StepWindow::wenjiansection1: return "wenjiansection1";
        case StepWindow::wenjiansection: return "wenjiansection";
        case StepWindow::wenjianwendu: return "wenjianwendu";
        case StepWindow::wenjiangongkuang: return "wenjiangongkuang";
        case StepWindow::wenjianjiedian1: return "wenjianjiedian1";
        case StepWindow::wenjianjiedian: return "wenjianjiedian";
        case StepWindow::wenjiandanyuan2: return "wenjiandanyuan2";
        case StepWindow::wenjiandanyuan: return "wenjiandanyuan";
        case StepWindow::wenjianjunbu3: return "wenjianjunbu3";
        case StepWindow::wenjianjunbu: return "wenjianjunbu";
        case StepWindow::wenjianweiyi1: return "wenjianweiyi1";
        case StepWindow::wenjianweiyi: return "wenjianweiyi";
        case StepWindow::wenjianlansuo2: return "wenjianlansuo2";
        case StepWindow::wenjianlansuo: return "wenjianlansuo";
        case StepWindow::wenjianwendu1: return "wenjianwendu1";
        case StepWindow::wenjianwenduhezai: return "wenjianwenduhezai";
    }
    return "";
}

// ---------------------------------------------------------------- nodes

NodeValues checkNode(std::string_view x, std::string_view y, std::string_view dx,
                     std::string_view dy) {
    NodeValues v;
    // Coordinates may be zero but not negative. The increments may have either sign, so a
    // suggested next coordinate can turn negative and is then refused here if left unchanged.
    v.x = realBoxAtLeast(x, 0);
    v.y = realBoxAtLeast(y, 0);
    v.dx = realBox(dx);
    v.dy = realBox(dy);
    return v;
}

void acceptNode(WizardSession& session, int n, const NodeValues& v) {
    // The next node starts one increment further on: x 3 with dx 1.5 leaves 4.5 as the new
    // default, and the increments are carried over unchanged.
    text::writeHandOver(handover::pathOf(handover::kNodeDefaults),
                        {{v.x + v.dx, v.y + v.dy, v.dx, v.dy}});
    session.writeLine(nodeLine(n, v.x, v.y));
    session.noteRecordWritten();
    session.transcript().appendTranscriptLine(numberedTranscriptLine(n, {v.x, v.y}));
}

// ---------------------------------------------------------------- elements

bool elementEndsReversed(const ElementBoxes& b) {
    // checkElement refuses i above j, so reversed ends have to be exchanged before it is called.
    // Ends 5 and 3 give true; 3 and 5, or two equal ends, give false. The increments are only
    // tested for commas here and are read as numbers in checkElement.
    const int i = wholeBox(b.i, 1);
    const int j = wholeBox(b.j, 2);
    wholeBox(b.section, 1);
    if (hasComma(b.di) || hasComma(b.dj) || hasComma(b.ds)) refuse("a comma in an increment");
    return i > j;
}

ElementValues checkElement(const ElementBoxes& b, int codeI, int codeJ) {
    ElementValues v;
    v.i = wholeBox(b.i, 1);
    v.j = wholeBox(b.j, 2);
    v.section = wholeBox(b.section, 1);
    // Past these two tests i < j holds, as in 3 and 5.
    if (v.i == v.j) refuse("an element from a node to itself");
    if (v.i > v.j) refuse("element ends not exchanged");
    // Increments may be zero or negative, hence the lowest int32 as the minimum.
    v.di = wholeBox(b.di, INT32_MIN);
    v.dj = wholeBox(b.dj, INT32_MIN);
    v.ds = wholeBox(b.ds, INT32_MIN);
    // wholeBox let these through up to INT32_MAX, so the tighter limit is applied here: 32767
    // passes, 32768 is refused.
    if (v.i > kInt16Max || v.j > kInt16Max || v.section > kInt16Max) refuse("number above 32767");
    if ((codeI != 0 && codeI != 1) || (codeJ != 0 && codeJ != 1)) refuse("no end connection chosen");
    v.codeI = codeI;
    v.codeJ = codeJ;
    return v;
}

void acceptElement(WizardSession& session, int n, const ElementValues& v) {
    // Widened to double before the increments are added, because 32767 plus an increment near
    // INT32_MAX would overflow an int.
    const double i = v.i, j = v.j, s = v.section;
    text::writeHandOver(handover::pathOf(handover::kElementDefaults),
                        {{i + v.di, j + v.dj, s + v.ds, double(v.di), double(v.dj), double(v.ds),
                          double(v.codeI), double(v.codeJ)}});
    session.writeLine(elementLine(n, v.i, v.j, v.section, v.codeI, v.codeJ));
    session.noteRecordWritten();
    session.transcript().appendTranscriptLine(
        numberedTranscriptLine(n, {double(v.i), double(v.j), double(v.section), double(v.codeI),
                                   double(v.codeJ)}));
}

// ---------------------------------------------------------------- stage spans

StageSpanValues checkStageSpan(std::string_view install, std::string_view removal) {
    StageSpanValues v;
    // Both stages lie within 1 to 1000 and removal must be strictly later: 3 and 4 pass, 3 and 3
    // are refused, and an accepted install stage is at most 999.
    v.install = wholeBox(install, 1, 1000);
    v.removal = wholeBox(removal, 1, 1000);
    if (!(v.install < v.removal)) refuse("removal stage not after the install stage");
    return v;
}

void acceptElementStage(WizardSession& session, int n, const StageSpanValues& v) {
    text::writeHandOver(handover::pathOf(handover::kElementStageDefaults),
                        {{double(v.install), double(v.removal)}});
    session.writeLine(elementStageLine(n, v.install, v.removal));
    session.noteRecordWritten();
    session.transcript().appendTranscriptLine(
        numberedTranscriptLine(n, {double(v.install), double(v.removal)}));
}

void acceptSupportStage(WizardSession& session, int n, const StageSpanValues& v) {
    // The stages are handed over as digit strings, whereas acceptElementStage passes doubles.
    text::writeHandOver(handover::pathOf(handover::kSupportStageDefaults),
                        {{std::to_string(v.install), std::to_string(v.removal)}});
    session.writeLine(supportStageLine(n, v.install, v.removal));
    session.noteRecordWritten();
    session.transcript().appendTranscriptLine(
        numberedTranscriptLine(n, {double(v.install), double(v.removal)}));
}

// ---------------------------------------------------------------- supports

SupportValues checkSupport(std::string_view node, std::string_view directionItem,
                           std::string_view typeItem) {
    SupportValues v;
    v.node = wholeBox(node, 1);
    v.direction = listCode(directionItem, kSupportDirectionItems);
    v.type = listCode(typeItem, kSupportTypeItems);
    // listCode gives -1 for text outside its list, so both boxes need an exact list item before a
    // record can be written.
    if (v.direction < 0 || v.type < 0) refuse("no support direction or type chosen");
    v.directionItem = directionItem;
    v.typeItem = typeItem;
    return v;
}

void acceptSupport(WizardSession& session, int n, const SupportValues& v) {
    // Three rows of one field: the node number and the two full item texts. The record itself
    // takes the codes, so texts and codes must come from the same checkSupport result.
    text::writeHandOver(handover::pathOf(handover::kSupportDefaults),
                        {{double(v.node)}, {v.directionItem}, {v.typeItem}});
    session.writeLine(supportLine(n, v.node, v.direction, v.type));
    session.noteRecordWritten();
    session.transcript().appendTranscriptLine(
        numberedTranscriptLine(n, {double(v.node), double(v.direction), double(v.type)}));
}

// ---------------------------------------------------------------- materials, sections

MaterialValues checkMaterial(std::string_view modulus, std::string_view unitWeight,
                             std::string_view expansion) {
    MaterialValues v;
    // The modulus must be above zero, while unit weight and expansion may be zero.
    v.modulus = realBoxAbove(modulus, 0);
    v.unitWeight = realBoxAtLeast(unitWeight, 0);
    v.expansion = realBoxAtLeast(expansion, 0);
    return v;
}

void acceptMaterial(WizardSession& session, int n, const MaterialValues& v) {
    // The three values in print zones: the defaults reader takes blanks as separators.
    text::Line defaults;
    defaults.text(text::numberText(v.modulus));
    defaults.zone().text(text::numberText(v.unitWeight));
    defaults.zone().text(text::numberText(v.expansion));
    handover::writeLines(handover::kMaterialDefaults, {defaults.str()});
    session.writeLine(materialLine(n, v.modulus, v.unitWeight, v.expansion));
    session.noteRecordWritten();
    session.transcript().appendTranscriptLine(
        numberedTranscriptLine(n, {v.modulus, v.unitWeight, v.expansion}));
}

SectionValues checkSection(std::string_view area, std::string_view inertia,
                           std::string_view topModulus, std::string_view bottomModulus,
                           std::string_view material) {
    SectionValues v;
    v.area = realBoxAbove(area, 0);
    // Zero is allowed for the inertia but not for the area or the two section moduli.
    v.inertia = realBoxAtLeast(inertia, 0);
    v.topModulus = realBoxAbove(topModulus, 0);
    v.bottomModulus = realBoxAbove(bottomModulus, 0);
    v.material = wholeBox(material, 1);
    return v;
}

void acceptSection(WizardSession& session, int n, const SectionValues& v) {
    writeNumberLines(handover::kSectionDefaults,
                     {v.area, v.inertia, v.topModulus, v.bottomModulus, double(v.material)});
    session.writeLine(
        sectionLine(n, v.area, v.inertia, v.topModulus, v.bottomModulus, double(v.material)));
    session.noteRecordWritten();
    session.transcript().appendTranscriptLine(numberedTranscriptLine(
        n, {v.area, v.inertia, v.topModulus, v.bottomModulus, double(v.material)}));
}

void acceptCorrectionFlags(WizardSession& session, int modulusFlag, int coordinateFlag) {
    // Takes no record number and adds nothing to the record count. The flags are noted only after
    // all lines are in the data file, so a failed write leaves both that mark and the transcript
    // untouched.
    session.writeLine(correctionFlagsHeaderLine());
    session.writeLine(correctionFlagsLine(modulusFlag, coordinateFlag));
    for (auto line : loadDescriptionLines()) session.writeLine(line);
    session.noteFlagsWritten();
    auto& transcript = session.transcript();
    transcript.appendTranscriptLine(correctionFlagsHeaderLine());
    transcript.appendTranscriptLine(std::to_string(modulusFlag) + "," + std::to_string(coordinateFlag));
    for (auto line : loadDescriptionLines()) transcript.appendTranscriptLine(line);
}

// ---------------------------------------------------------------- counts

int checkCount(std::string_view text, int minimum) { return wholeBox(text, minimum); }

void returnCount(std::string_view countFile, int count) {
    handover::writeLines(countFile, {text::numberText(count)});
}

void returnStageStart(int nodalLoadCount, std::string_view summary) {
    // The count goes on the first line and the summary on the second. loadKindInfo names this same
    // file as the count file of the nodal loads, so both uses depend on this layout.
    handover::writeLines(handover::kStageStart,
                         {text::numberText(nodalLoadCount), std::string(summary)});
}

// ---------------------------------------------------------------- loads

const LoadKindInfo& loadKindInfo(LoadKind kind) {
    // Rows are picked by the numeric value of LoadKind, so they must stand in the enum's order
    // with none left out. A row holds the count window, the record window, the count and defaults
    // files, the number of boxes, the smallest first value and the two caption endings. Only cable
    // tension accepts 0 as its first value.
    static const LoadKindInfo infos[] = {
        {StepWindow::wenjianjiedian1, StepWindow::wenjianjiedian, handover::kStageStart,
         handover::kNodalLoadDefaults, 4, 1, "加载工况开始_节点集中力", "_节点集中力"},
        {StepWindow::wenjiandanyuan2, StepWindow::wenjiandanyuan, handover::kMemberPointLoadCount,
         handover::kMemberPointLoadDefaults, 5, 1, "加载工况_单元集中力", "_单元集中力"},
        {StepWindow::wenjianjunbu3, StepWindow::wenjianjunbu, handover::kDistributedLoadCount,
         handover::kDistributedLoadDefaults, 7, 1, "加载工况_单元均布力", "_均布荷载"},
        {StepWindow::wenjianweiyi1, StepWindow::wenjianweiyi, handover::kForcedDisplacementCount,
         handover::kForcedDisplacementDefaults, 4, 1, "加载工况_强迫位移", "_强迫位移"},
        {StepWindow::wenjianlansuo2, StepWindow::wenjianlansuo, handover::kCableTensionCount,
         handover::kCableTensionDefaults, 2, 0, "加载工况_缆索张拉", "_缆索张拉"},
        {StepWindow::wenjianwendu1, StepWindow::wenjianwenduhezai, handover::kTemperatureCount,
         handover::kTemperatureDefaults, 3, 1, "加载工况_温度加载", "_温度作用"},
    };
    return infos[static_cast<int>(kind)];
}

std::vector<double> checkLoad(LoadKind kind, const std::vector<std::string>& boxes) {
    const auto& info = loadKindInfo(kind);
    // Guards the fixed indexes used below, up to values[2] for distributed loads.
    if (static_cast<int>(boxes.size()) != info.fieldCount) refuse("wrong number of boxes");
    std::vector<double> values;
    // The first box is a whole number kept as a double; a double holds any int32 exactly, so
    // acceptLoad can cast it back without loss.
    values.push_back(wholeBox(boxes[0], info.firstMinimum));
    for (std::size_t k = 1; k < boxes.size(); ++k) {
        // Boxes that hold distances and so cannot be negative: box 1 of a member point load, boxes
        // 1 and 2 of a distributed load. The remaining boxes may have either sign.
        const bool distance = (kind == LoadKind::MemberPoint && k == 1) ||
                              (kind == LoadKind::Distributed && (k == 1 || k == 2));
        values.push_back(distance ? realBoxAtLeast(boxes[k], 0) : realBox(boxes[k]));
    }
    // Equal distances pass: 2 and 2 are accepted, 2 followed by 1.5 is refused.
    if (kind == LoadKind::Distributed && values[2] < values[1]) refuse("a2 below a1");
    return values;
}

void acceptLoad(WizardSession& session, LoadKind kind, const std::vector<double>& v) {
    const auto& info = loadKindInfo(kind);
    // The values arrive as a plain vector, and the cases below read as far as v[6], so the length
    // is tested before any element is used.
    if (static_cast<int>(v.size()) != info.fieldCount) throw InputRefused("wrong number of values");
    const int first = static_cast<int>(v[0]);
    std::string line;
    // The line is built before anything is written, so an error while forming it leaves the
    // defaults and the data file alone.
    switch (kind) {
        case LoadKind::Nodal: line = nodalLoadLine(first, v[1], v[2], v[3]); break;
        case LoadKind::MemberPoint: line = memberPointLoadLine(first, v[1], v[2], v[3], v[4]); break;
        case LoadKind::Distributed:
            line = distributedLoadLine(first, v[1], v[2], v[3], v[4], v[5], v[6]);
            break;
        case LoadKind::ForcedDisplacement:
            line = forcedDisplacementLine(first, v[1], v[2], v[3]);
            break;
        case LoadKind::CableTension: line = cableTensionLine(first, v[1]); break;
        case LoadKind::Temperature: line = temperatureLoadLine(first, v[1], v[2]); break;
    }
    // The accepted values themselves become the next defaults; loads have no increments to add.
    writeNumberLines(info.defaultsFile, v);
    session.writeLine(line);
    session.noteRecordWritten();
    session.transcript().appendTranscriptLine(joinedTranscriptLine(v));
}

// ---------------------------------------------------------------- captions

std::string recordCaption(StepWindow window, int n) {
    const std::string number = std::to_string(n);
    // The record number stands in the middle of the caption: wenjianxy with n = 2 gives
    // "建立文件_步骤1_节点信息2坐标信息". A window without a case here shows its bare name.
    switch (window) {
        case StepWindow::wenjianxy: return "建立文件_步骤1_节点信息" + number + "坐标信息";
        case StepWindow::wenjianelement: return "建立文件_步骤2_单元信息" + number + "单元信息";
        case StepWindow::wenjianinstall: return "建立文件_步骤2_单元信息" + number + "安装信息";
        case StepWindow::wenjiansupport: return "建立文件_步骤3_支座信息" + number + "支座信息";
        case StepWindow::wenjiansupport1: return "建立文件_步骤3_支座信息" + number + "安装信息";
        case StepWindow::wenjianE: return "建立文件_步骤6_材料信息" + number + "材料特性";
        case StepWindow::wenjiansection: return "建立文件_步骤6_截面信息" + number + "截面信息";
        default: return std::string(stepWindowName(window));
    }
}

std::string stageCountCaption(StepWindow window, std::string_view stageLabel) {
    // Finds the load kind by its count window: wenjianjiedian1 with label "3" gives
    // "建立文件_步骤8_第3加载工况开始_节点集中力". A window that opens no load kind falls through to its bare name.
    for (auto kind : kLoadKinds) {
        const auto& info = loadKindInfo(kind);
        if (info.countWindow == window)
            return "建立文件_步骤8_第" + std::string(stageLabel) + std::string(info.countCaptionSuffix);
    }
    return std::string(stepWindowName(window));
}

std::string loadRecordCaption(LoadKind kind, int stage) {
    // Uses the record ending of the table row, so stage 3 of the nodal loads gives
    // "建立文件_步骤8_第3_节点集中力".
    return "建立文件_步骤8_第" + std::to_string(stage) +
           std::string(loadKindInfo(kind).recordCaptionSuffix);
}

}  // namespace molva::mordavex
