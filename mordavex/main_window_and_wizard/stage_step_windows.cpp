/*
 * Builds the wizard windows that collect loading stages: how many stages there are, the summary
 * and nodal force count that start a stage, the totals of the other load kinds, and the individual
 * load records. Count windows only pass a description to CountWindow, naming the hand-over entry
 * for the total. Record windows pass a LoadKind to LoadRecordWindow, then add their notes and
 * register their text boxes through setBoxes. The stage start window asks for two values, so it
 * derives from StepWindowBase and has its own load, confirm and quit handlers.
 */
#include "mordavex/main_window_and_wizard/stage_step_windows.h"

#include "mordavex/main_window_and_wizard/hand_over_files.h"
#include "mordavex/main_window_and_wizard/wizard_input.h"

namespace molva::mordavex {

namespace {

// Shared by the stage start window and the load count windows; the stage count window passes its
// own larger size.
constexpr int kCountWidth = 6090;
constexpr int kCountHeight = 4275;
// Record windows with two or three boxes keep this width but pass a smaller height, and the
// seven-box distributed load window sets both dimensions itself.
constexpr int kRecordWidth = 7500;
constexpr int kRecordHeight = 5400;
constexpr std::string_view kFillAll = "以下数据应填写，无相应荷载填0";

}  // namespace

// The default text, the tool tip and the number after the hand-over name all say 1 here, while the
// load count windows say 0, because a stage may lack a given kind of load. Keep the three in step
// when changing the limit. The example in the notes counts self-weight, then added loads, then
// element removal as 3 stages.
wenjiangongkuang::wenjiangongkuang(WizardSession& session)
    : CountWindow(session,
                  {StepWindow::wenjiangongkuang, 6450, 4755, "输入计算工况总数", "请输入计算工况总数",
                   "1", "不小于1的整数", handover::kStageCount, 1, false,
                   {"说明：",
                    "1. 工况总数指您计划计算多少种加载情况。比如，第1步骤仅计算自重，第2步骤进行节点集中力、"
                    "单元集中力、温度加载，第3步骤进行单元拆除，那么计算工况总数为3。",
                    "2. 每种工况可以进行自重、节点集中力、单元集中力、单元均布荷载、强迫位移、拉索、温度加载，"
                    "但单元拆除和支座拆除建议另安排工况。",
                    "3. 单元和支座拆除后应保证结构稳定性和合理性。",
                    "4. step为新工况开始标识符。建议按顺序编写。如果第1工况为1step，第2工况您改为1astep,"
                    "1astep仍指第2工况，单元和支座拆除或安装时应注意。"}}) {}

// ---------------------------------------------------------------- wenjianjiedian1

wenjianjiedian1::wenjianjiedian1(WizardSession& session)
    : StepWindowBase(StepWindow::wenjianjiedian1, session, kCountWidth, kCountHeight),
      Label5(this, "请输入工况摘要说明(40字符)"),
      Text2(this),
      Label1(this, "请输入节点集中力总数"),
      Text1(this),
      Command1(this, "下一步"),
      Command2(this, "退出") {
    // Holds only until onLoad, which replaces it with a caption built from the stage label.
    setCaption("建立文件_步骤8_工况加载开始");
    ui::Label& hint = note("提示：开始输入工况加载数据");
    (void)hint;
    note("说明：");
    note("1. 每组节点集中力包括水平力，竖向力和弯矩。同一节点进行两次加载时应计为2组，"
         "所以节点集中力总数指集中力总组数。");
    // Loads accumulate from stage to stage: a 100 kN nodal force entered in stage 1 still acts in
    // stage 2 unless a record of -100 kN cancels it there.
    note("2. 每一工况计算时对上一工况荷载进行累加，所以需要卸除上一工况荷载时，应增加反向荷载。"
         "其他荷载相同方法处理。");
    note("3. 工况摘要说明指工况加载信息说明，便于数据阅读。省缺值为加载。不应含\",\"符。");
    Text2.setText("加载");
    Text2.setToolTip("不应含\"，\"号,小于40个字符");
    Text1.setText("0");
    Text1.setToolTip("不小于0");
    Command2.setToolTip(kQuitToolTip);
    addInput(Label5, Text2);
    addInput(Label1, Text1);
    arrange(Command1, &Command2);
    // The handlers capture a raw this, so the window must stay at the same address for as long as
    // its buttons can fire.
    Command1.onClick = [this] { Command1_Click(); };
    Command2.onClick = [this] { Command2_Click(); };
}

void wenjianjiedian1::onLoad() {
    try {
        // A failure to centre is swallowed, so the window still loads at whatever position it has.
        centerOnScreen();
    } catch (const std::exception&) {
    }
    setFont(Text1, 12);
    try {
        // Puts an empty line in the stage start entry before the user confirms anything; the real
        // values are returned only from Command1_Click. A failed write does not stop the window
        // from loading.
        handover::writeLines(handover::kStageStart, {""});
    } catch (const std::exception&) {
    }
    setCaption(stageCountCaption(StepWindow::wenjianjiedian1, readHandedStageLabel()));
}

void wenjianjiedian1::Command1_Click() {
    try {
        // Both checks come before returnStageStart, so if either throws, nothing is returned,
        // unload is skipped and the window stays open for correction.
        const int count = checkCount(Text1.text(), 0);
        const std::string summary = Text2.text();
        checkStageSummary(summary);
        // The count goes first and the summary second, the reverse of their order on screen.
        returnStageStart(count, summary);
        unload();
    } catch (const std::exception&) {
        failed();
    }
}

void wenjianjiedian1::Command2_Click() { quitWizard({handover::kStageLabel, handover::kStageStart}); }

// ---------------------------------------------------------------- load count windows

wenjiandanyuan2::wenjiandanyuan2(WizardSession& session)
    : CountWindow(session,
                  {StepWindow::wenjiandanyuan2, kCountWidth, kCountHeight, "输入单元集中力总数",
                   "请输入单元集中力总数", "0", "不小于0", handover::kMemberPointLoadCount, 0, true,
                   {"说明：",
                    "1. 单元集中力指作用在单元之间而非节点上的力。每组单元集中力包括水平力，竖向力和弯矩。"
                    "同一单元同一作用点或不同作用点进行两次加载时应计为2组，所以单元集中力总数指集中力总组数。",
                    "2. 程序只输出单元两端的内力和应力，单元其他截面内力应另计算。"}}) {}

// The total counts load groups, not loaded elements: three groups on one element count as 3.
wenjianjunbu3::wenjianjunbu3(WizardSession& session)
    : CountWindow(session,
                  {StepWindow::wenjianjunbu3, kCountWidth, kCountHeight, "输入单元均布力总数",
                   "请输入单元均布力总数", "0", "不小于0的整数", handover::kDistributedLoadCount, 0, true,
                   {"说明：",
                    "1. 单元均布力指作用在单元之间均布荷载。每组单元均布力包括水平起始点均布力，"
                    "水平终止点均布力，垂直起始点均布力和垂直终止点均布力。可以适应各方向均布力。"
                    "同一单元可以作用多组均布力，但总数应为累计组数。"}}) {}

// A forced displacement needs a support acting in the same direction within the same stage, which
// the user has to enter separately.
wenjianweiyi1::wenjianweiyi1(WizardSession& session)
    : CountWindow(session,
                  {StepWindow::wenjianweiyi1, kCountWidth, kCountHeight, "输入强迫位移总数",
                   "请输入强迫位移总数", "0", "不小于0", handover::kForcedDisplacementCount, 0, true,
                   {"说明：",
                    "1. 每组节点强迫位移包括水平位移、竖向位移和转角位移。同一节点进行两次加载时应计为2组，"
                    "所以节点强迫位移总数指强迫位移总组数。",
                    "2. 在进行节点强迫位移加载时，同工况下应设置与位移同向的支座。如：节点2施加向上位移，"
                    "则在支点2处应设置2.0200支座。"}}) {}

wenjianlansuo2::wenjianlansuo2(WizardSession& session)
    : CountWindow(session,
                  {StepWindow::wenjianlansuo2, kCountWidth, kCountHeight, "输入缆索张拉总数",
                   "请输入缆索张拉总数", "0", "不小于0的整数", handover::kCableTensionCount, 0, true,
                   {"说明",
                    "1. 缆索张拉指对指定的索单元进行张拉或放松操作。同一索单元可以进行多次张拉或放松，"
                    "但总数应为累计组数。"}}) {}

wenjianwendu1::wenjianwendu1(WizardSession& session)
    : CountWindow(session,
                  {StepWindow::wenjianwendu1, kCountWidth, kCountHeight, "输入温度作用力总数",
                   "请输入温度作用力总数", "0", "不小于0的整数", handover::kTemperatureCount, 0, true,
                   {"说明：",
                    "1. 每组温度作用力包括单元上翼缘温度变化和单元下翼缘温度变化。同一单元进行两次加载时应计为"
                    "两组，所以单元温度作用力总数指作用力总组数。"}}) {}

// ---------------------------------------------------------------- load record windows

wenjianjiedian::wenjianjiedian(WizardSession& session)
    : LoadRecordWindow(session, LoadKind::Nodal, kRecordWidth, kRecordHeight, "节点集中力"),
      Text1(this), Text2(this), Text3(this), Text4(this) {
    note(kFillAll);
    note("说明：");
    note("1. 每组集中力包括：作用节点号、水平力、竖向力、弯矩，无相应荷载时应填0。");
    note("2. 水平力、竖向力与坐标同向为正，弯矩顺时针为正。");
    // Reads as node 2 with 100 kN horizontal, 100 kN vertical and a clockwise moment of 100 kN.m;
    // the second example loads node 4 with 100 kN vertical only.
    note("3. 如下图：填：2，100，100，100");
    note("4，0，100，0");
    // The three lists run in parallel: box, label with tool tip, and default text. Adding or
    // moving a field means changing all of them at the same position, here and in the other record
    // windows.
    setBoxes({&Text1, &Text2, &Text3, &Text4},
             {{"集中力作用处节点编号", "不小于1的整数"}, {"节点水平力(kN)", ""}, {"节点竖向力(kN)", ""},
              {"节点弯矩(kN.m)", ""}},
             {"1", "0.0", "0.0", "0.0"});
}

wenjiandanyuan::wenjiandanyuan(WizardSession& session)
    : LoadRecordWindow(session, LoadKind::MemberPoint, kRecordWidth, kRecordHeight, "单元集中力"),
      Text1(this), Text2(this), Text3(this), Text4(this), Text5(this) {
    note(kFillAll);
    note("说明：");
    note("1. 每组单元集中力包括：作用单元号、作用点距单元第I节点(小节点号)的距离、水平力、竖向力、弯矩，"
         "无相应荷载时应填0。");
    note("2. 水平力、竖向力与坐标同向为正，弯矩顺时针为正。距离无方向性，为正。");
    // Element 6 is loaded 1.5 m from its node I, with 100 kN against the horizontal axis, 100 kN
    // along the vertical axis and a clockwise moment of 100 kN.m.
    note("3. 如下图：填：6,1.5,-100,100，100");
    setBoxes({&Text1, &Text2, &Text3, &Text4, &Text5},
             {{"集中力作用单元编号", "不小于1"}, {"集中力作用点距单元第I节点的距离(m)", "不小于0"},
              {"单元水平力(kN)", ""}, {"单元竖向力(kN)", ""}, {"单元弯矩(kN.m)", ""}},
             {"1", "0.0", "0.0", "0.0", "0.0"});
}

wenjianjunbu::wenjianjunbu(WizardSession& session)
    : LoadRecordWindow(session, LoadKind::Distributed, 9000, 6600, "均布荷载"),
      Text1(this), Text2(this), Text3(this), Text4(this), Text5(this), Text6(this), Text7(this) {
    note(kFillAll);
    note("说明：");
    note("1. 每组单元均布力包括：作用单元号、起始作用点距单元第I节点(小节点号)的距离、"
         "终止作用点距单元第I节点(小节点号)的距离、起始作用点水平均布力、终止作用点水平均布力、"
         "起始作用点垂直均布力、终止作用点垂直均布力。无相应荷载时应填0。");
    note("2. 水平均布力、竖向均布力与坐标同向为正。距离无方向性，为正。");
    // On element 6 the load runs from 0.5 m to 1.5 m from node I, going from 10 to 5 kN/m
    // horizontally and from 8 to 15 kN/m vertically.
    note("3. 如下图：填：6,0.5,1.5,10,5,8,15");
    setBoxes({&Text1, &Text2, &Text3, &Text4, &Text5, &Text6, &Text7},
             {{"均布力作用单元编号", "不小于1的整数"},
              {"靠近第I节点均布力作用点距单元第I节点的距离(m)", "不小于0，不大于单元长度。"},
              {"远离第I节点均布力作用点距单元第I节点的距离(m)", "不小于0，不大于单元长度"},
              {"靠近第I节点水平均布力(kN/m)", ""},
              {"远离第I节点水平均布力(kN/m)", ""},
              {"靠近第I节点垂直均布力(kN/m)", ""},
              {"远离第I节点垂直均布力(kN/m)", ""}},
             {"1", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0"});
}

wenjianweiyi::wenjianweiyi(WizardSession& session)
    : LoadRecordWindow(session, LoadKind::ForcedDisplacement, kRecordWidth, kRecordHeight, "强迫位移"),
      Text1(this), Text2(this), Text3(this), Text4(this) {
    note("说明：");
    note("1. 每组强迫位移包括：作用节点号、水平位移、垂直位移、转角位移。无相应位移时应填0。");
    note("2. 水平强迫位移、竖向强迫位移与坐标同向为正，转角顺时针为正。");
    // Node 6 moves 5 cm against the vertical axis, with no horizontal shift or rotation.
    // Displacements are entered in cm, unlike the distances in metres of the element load windows.
    note("3. 如下图：填：6,0,-5,0");
    setBoxes({&Text1, &Text2, &Text3, &Text4},
             {{"强迫位移的节点编号", "不小于1的整数"}, {"水平强迫位移(cm)", ""}, {"竖向强迫位移(cm)", ""},
              {"转角强迫位移(rad)", ""}},
             {"1", "0.0", "0.0", "0.0"});
}

wenjianlansuo::wenjianlansuo(WizardSession& session)
    : LoadRecordWindow(session, LoadKind::CableTension, kRecordWidth, 4200, "缆索信息"),
      Text1(this), Text2(this) {
    note("说明：");
    note("1. 索单元仅进行张拉或放松，每组索单元加载信息包括：索单元编号、张拉力。");
    note("2. 索单元张拉为正，放松为负。");
    // Cable element 2 is tensioned by 500 kN; -500 would slacken it by the same amount.
    note("3. 如下图：填：2,500");
    setBoxes({&Text1, &Text2}, {{"张拉索单元编号", "不小于0的整数"}, {"张拉索力(kN)", ""}}, {"1", "0.0"});
}

wenjianwenduhezai::wenjianwenduhezai(WizardSession& session)
    : LoadRecordWindow(session, LoadKind::Temperature, kRecordWidth, 4800, "温度荷载"),
      Text1(this), Text2(this), Text3(this) {
    note("说明：");
    note("1. 每组温度荷载包括：作用单元号、上翼缘温度变化值、下翼缘温度变化值。无相应温度变化时应填0。");
    note("2. 温度升温为正，降温为负。");
    // In element 1 the upper flange warms by 5 degrees and the lower one cools by 5. The values
    // are changes, not absolute temperatures.
    note("3. 如下图：填：1,5,-5");
    setBoxes({&Text1, &Text2, &Text3},
             {{"受温度作用的单元编号", "不小于1的整数"}, {"单元上翼缘温度变化值(c)", "单位为摄氏度"},
              {"单元下翼缘温度变化值(c)", "单位为摄氏度"}},
             {"1", "0.0", "0.0"});
}

}  // namespace molva::mordavex
