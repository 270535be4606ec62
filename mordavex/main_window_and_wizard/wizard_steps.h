#pragma once
// What each step window of the input wizard checks and writes, UI-free. A window reads its
// boxes, calls check* (InputRefused on the first failed condition, before any output), then
// accept* (the record into the open data file, its transcript line, the next defaults) or
// return*Count (its count file), and closes. The windows add only their controls.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mordavex/main_window_and_wizard/wizard_session.h"

namespace molva::mordavex {

// Every step window after the first, in the order the driver first shows them.
enum class StepWindow {
    wenjianxy,
    wenjianelement1,
    wenjianelement,
    wenjianinstall,
    wenjiansupport2,
    wenjiansupport,
    wenjiansupport1,
    wenjianlansuo1,
    wenjianE1,
    wenjianE,
    wenjiansection1,
    wenjiansection,
    wenjianwendu,
    wenjiangongkuang,
    wenjianjiedian1,
    wenjianjiedian,
    wenjiandanyuan2,
    wenjiandanyuan,
    wenjianjunbu3,
    wenjianjunbu,
    wenjianweiyi1,
    wenjianweiyi,
    wenjianlansuo2,
    wenjianlansuo,
    wenjianwendu1,
    wenjianwenduhezai,
};
std::string_view stepWindowName(StepWindow window);

// ---- model part: record windows ----

struct NodeValues {
    double x = 0, y = 0, dx = 0, dy = 0;
};
NodeValues checkNode(std::string_view x, std::string_view y, std::string_view dx,
                     std::string_view dy);
// Record, transcript line "n, X, Y", next defaults X + dX, Y + dY, dX, dY.
void acceptNode(WizardSession& session, int n, const NodeValues& values);

// End connection list items; the code is the item's first character.
inline constexpr std::array<std::string_view, 2> kEndConnectionItems = {"0-铰接", "1-固接"};

struct ElementBoxes {
    std::string i, j, section, di, dj, ds;
};
struct ElementValues {
    int i = 0, j = 0, section = 0, di = 0, dj = 0, ds = 0, codeI = 0, codeJ = 0;
};
// The conditions on the boxes as typed; true when I is greater than J, so that the window
// exchanges the two ends (node boxes and end connection lists) before checkElement.
bool elementEndsReversed(const ElementBoxes& boxes);
// After any exchange: I differs from J, whole increments, I, J and S at most 32767.
// codeI / codeJ: the lists' codes (-1 when a list has no choice).
ElementValues checkElement(const ElementBoxes& boxes, int codeI, int codeJ);
void acceptElement(WizardSession& session, int n, const ElementValues& values);

struct StageSpanValues {
    int install = 1, removal = 1000;
};
// Both whole numbers from 1 to 1000, install before removal.
StageSpanValues checkStageSpan(std::string_view install, std::string_view removal);
void acceptElementStage(WizardSession& session, int n, const StageSpanValues& values);
void acceptSupportStage(WizardSession& session, int n, const StageSpanValues& values);

inline constexpr std::array<std::string_view, 3> kSupportDirectionItems = {
    "1--水平支座", "2--竖向支座", "3--抗弯支座"};
inline constexpr std::array<std::string_view, 3> kSupportTypeItems = {
    "0--双向支座", "1--抗拉/逆时弯支座", "2--抗压/顺时弯支座"};

struct SupportValues {
    int node = 1;
    std::string directionItem, typeItem;
    int direction = 1, type = 0;
};
// Node a whole number of at least 1; both lists hold a choice (an empty item is refused).
SupportValues checkSupport(std::string_view node, std::string_view directionItem,
                           std::string_view typeItem);
void acceptSupport(WizardSession& session, int n, const SupportValues& values);

struct MaterialValues {
    double modulus = 0, unitWeight = 0, expansion = 0;
};
MaterialValues checkMaterial(std::string_view modulus, std::string_view unitWeight,
                             std::string_view expansion);
void acceptMaterial(WizardSession& session, int n, const MaterialValues& values);

struct SectionValues {
    double area = 0, inertia = 0, topModulus = 0, bottomModulus = 0;
    int material = 1;
};
SectionValues checkSection(std::string_view area, std::string_view inertia,
                           std::string_view topModulus, std::string_view bottomModulus,
                           std::string_view material);
void acceptSection(WizardSession& session, int n, const SectionValues& values);

inline constexpr std::array<std::string_view, 2> kCorrectionFlagItems = {"1--修正", "2--不修正"};
// Heading, flags record and the six load description lines into the file and the transcript.
void acceptCorrectionFlags(WizardSession& session, int modulusFlag, int coordinateFlag);

// ---- count windows ----

// A whole number of at least minimum (32-bit).
int checkCount(std::string_view text, int minimum);
// The count as the first line of the count file.
void returnCount(std::string_view countFile, int count);
// Stage start window: nodal load count and stage summary (two lines).
void returnStageStart(int nodalLoadCount, std::string_view summary);

// ---- stage part: load record windows ----

enum class LoadKind { Nodal, MemberPoint, Distributed, ForcedDisplacement, CableTension, Temperature };
inline constexpr std::array<LoadKind, 6> kLoadKinds = {
    LoadKind::Nodal,   LoadKind::MemberPoint,  LoadKind::Distributed,
    LoadKind::ForcedDisplacement, LoadKind::CableTension, LoadKind::Temperature};

struct LoadKindInfo {
    StepWindow countWindow;   // wenjianjiedian1 for nodal loads
    StepWindow recordWindow;
    std::string_view countFile;
    std::string_view defaultsFile;
    int fieldCount;
    int firstMinimum;                    // node or element number: 1, cable element: 0
    std::string_view countCaptionSuffix;   // after "建立文件_步骤8_第" and the stage label
    std::string_view recordCaptionSuffix;  // after "建立文件_步骤8_第" and the stage number
};
const LoadKindInfo& loadKindInfo(LoadKind kind);

// First box whole (at least the kind's minimum), the others real; distances not negative
// and a2 not below a1.
std::vector<double> checkLoad(LoadKind kind, const std::vector<std::string>& boxes);
// Next defaults, the record, the transcript line of the values joined by ",".
void acceptLoad(WizardSession& session, LoadKind kind, const std::vector<double>& values);

// ---- captions built from the record index n, the stage label or the stage number k ----
std::string recordCaption(StepWindow window, int n);         // model record windows
std::string stageCountCaption(StepWindow window, std::string_view stageLabel);
std::string loadRecordCaption(LoadKind kind, int stage);

}  // namespace molva::mordavex
