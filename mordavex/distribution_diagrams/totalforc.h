#pragma once
// "内力分布图": the six end forces of one element (NI, MI, QI at the end with the smaller node
// number, NJ, MJ, QJ at the other) over all stages of the last run, one diagram each, and the
// element's six forces at a chosen stage. The results are read once, when the window opens.
#include <array>

#include "mordavex/distribution_diagrams/diagram_panels.h"
#include "mordavex/distribution_diagrams/stage_results.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/lists.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/surface/picture_box.h"
#include "platform/ui/text_box.h"

namespace molva::mordavex::distribution {

class totalforc final : public ui::Form {
public:
    totalforc();
    ~totalforc() override;

    ui::Label Label2;     // 查询单元
    ui::ComboBox Combo1;  // element labels
    ui::Label Label1;     // 项目名称
    ui::TextBox Text1;
    ui::Label Label3;     // 节点总数
    ui::TextBox Text2;
    ui::Label Label4;     // 单元总数
    ui::TextBox Text3;
    ui::Label Label5;     // 支点总数
    ui::TextBox Text4;
    ui::Label Label6;     // 工况总数
    ui::TextBox Text5;
    ui::Label Label13;    // 查询工况
    ui::ComboBox Combo2;  // stages 1..n
    ui::Label Label14;    // NI
    ui::TextBox Text6;
    ui::Label Label15;    // MI
    ui::TextBox Text7;
    ui::Label Label16;    // QI
    ui::TextBox Text8;
    ui::Label Label17;    // NJ
    ui::TextBox Text9;
    ui::Label Label18;    // MJ
    ui::TextBox Text10;
    ui::Label Label19;    // QJ
    ui::TextBox Text11;
    ui::HostedWidget Picture1;  // NI
    ui::HostedWidget Picture2;  // MI
    ui::HostedWidget Picture3;  // QI
    ui::HostedWidget Picture4;  // NJ
    ui::HostedWidget Picture6;  // MJ
    ui::HostedWidget Picture7;  // QJ
    ui::Label Label7, Label8, Label9, Label10, Label11, Label12;  // the pictures' captions

    // Picture n (1, 2, 3, 4, 6 or 7) as a drawing surface.
    ui::PictureBox& picture(int n) const;

    // Change (typed number) and Click (picked label) of Combo1: the six diagrams.
    void DrawElementDiagrams(bool picked);
    // Change (typed or set) and Click (picked) of Combo2: the six forces at the stage.
    void ShowStageForces(bool picked);

protected:
    void onLoad() override;
    void onActivate() override;

private:
    std::array<ui::TextBox*, 6> valueBoxes();

    DiagramPanels panels_{kEndForceDiagram};
    StageResults results_;
    bool emptyingStages_ = false;  // the window itself empties Combo2: no stage choice
};

}  // namespace molva::mordavex::distribution
