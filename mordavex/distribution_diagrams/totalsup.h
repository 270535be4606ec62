#pragma once
// "支承力分布图": the reaction of one support (kN, or kN.m for a rotation support) over all
// stages of the last run, and its value at a chosen stage. Supports are told apart by their
// support code: two supports of one code share one history. The results are read once, when
// the window opens.
#include <optional>
#include <string>
#include <vector>

#include "mordavex/distribution_diagrams/diagram_panels.h"
#include "mordavex/distribution_diagrams/stage_results.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/lists.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/surface/picture_box.h"
#include "platform/ui/text_box.h"

namespace molva::mordavex::distribution {

class totalsup final : public ui::Form {
public:
    totalsup();
    ~totalsup() override;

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
    ui::Label Label6;     // 查询支点
    ui::ComboBox Combo1;  // support labels
    ui::Label Label7;     // 查询工况
    ui::ComboBox Combo2;  // stages 1..n
    ui::Label Label8;     // 支点作用力
    ui::TextBox Text6;
    ui::HostedWidget Picture1;
    ui::Label Label9;     // 支点作用力, the value axis's title on Picture1

    ui::PictureBox& picture() const;

    // Change and Click of Combo1: the diagram of the support in Combo1.
    void DrawSupportDiagram();
    // Change (typed or set) and Click (picked) of Combo2: the reaction at the stage.
    void ShowStageReaction(bool picked);

protected:
    void onLoad() override;
    void onActivate() override;

private:
    // The support place Combo1 names, when it lies inside the table.
    std::optional<SupportPlace> chosenSupport() const;

    DiagramPanels panels_{kReactionDiagram};
    StageResults results_;
    std::vector<std::string> labels_;  // [0] empty, [i] the label of support row i
};

}  // namespace molva::mordavex::distribution
