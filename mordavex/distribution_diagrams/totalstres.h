#pragma once
// "应力分布图": the four flange stresses of one element (STRIT, STRIB at the end with the smaller
// node number, STRJT, STRJB at the other; MPa) over all stages of the last run, one diagram
// each, and the element's four stresses at a chosen stage. The results are read once, when the
// window opens.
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

class totalstres final : public ui::Form {
public:
    totalstres();
    ~totalstres() override;

    ui::Label Label1;     // 项目名称
    ui::TextBox Text1;
    ui::Label Label2;     // 节点总数
    ui::TextBox Text2;
    ui::Label Label3;     // 单元总数
    ui::TextBox Text3;
    ui::Label Label4;     // 支点总数
    ui::TextBox Text4;
    ui::Label Label5;     // 工况总数
    ui::TextBox Text5;
    ui::Label Label6;     // 查询单元
    ui::ComboBox Combo1;  // element labels
    ui::Label Label7;     // 查询工况
    ui::ComboBox Combo2;  // stages 1..n
    ui::Label Label8;     // STRIT.
    ui::TextBox Text6;
    ui::Label Label9;     // STRIB.
    ui::TextBox Text7;
    ui::Label Label10;    // STRJT.
    ui::TextBox Text8;
    ui::Label Label11;    // STRJB.
    ui::TextBox Text9;
    ui::HostedWidget Picture1;  // STRIT
    ui::HostedWidget Picture2;  // STRIB
    ui::HostedWidget Picture3;  // STRJT
    ui::HostedWidget Picture4;  // STRJB
    ui::Label Label12, Label13, Label14, Label15;  // the pictures' captions

    // Picture n (1 to 4) as a drawing surface.
    ui::PictureBox& picture(int n) const;

    // Change (typed number) and Click (picked label) of Combo1: the four diagrams.
    void DrawElementDiagrams(bool picked);
    // Change (typed or set) and Click (picked) of Combo2: the four stresses at the stage.
    void ShowStageStresses(bool picked);

protected:
    void onLoad() override;
    void onActivate() override;

private:
    std::array<ui::TextBox*, 4> valueBoxes();

    DiagramPanels panels_{kFlangeStressDiagram};
    StageResults results_;
};

}  // namespace molva::mordavex::distribution
