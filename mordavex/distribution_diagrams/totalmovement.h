#pragma once
// "位移分布图": the X displacement, Y displacement and rotation of one node over all stages of
// the last run, one diagram each, and the node's three values at a chosen stage. The results
// are read once, when the window opens; a later run shows after the window is opened again.
#include "mordavex/distribution_diagrams/diagram_panels.h"
#include "mordavex/distribution_diagrams/stage_results.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/lists.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/surface/picture_box.h"
#include "platform/ui/text_box.h"

namespace molva::mordavex::distribution {

class totalmovement final : public ui::Form {
public:
    totalmovement();
    ~totalmovement() override;

    ui::Label Label1;   // 项目名称
    ui::TextBox Text1;  // project name
    ui::Label Label2;   // 节点总数
    ui::TextBox Text2;
    ui::Label Label3;   // 单元总数
    ui::TextBox Text3;
    ui::Label Label4;   // 支点总数
    ui::TextBox Text4;
    ui::Label Label5;   // 工况总数
    ui::TextBox Text5;
    ui::Label Label6;   // 查询节点
    ui::ComboBox Combo1;  // node list 1..N
    ui::Label Label7;   // 查询工况
    ui::ComboBox Combo2;  // stage list 1..n
    ui::Label Label8;   // X坐标
    ui::TextBox Text6;
    ui::Label Label9;   // Y坐标
    ui::TextBox Text7;
    ui::Label Label10;  // C转角
    ui::TextBox Text8;
    ui::HostedWidget Picture1;  // X displacement
    ui::HostedWidget Picture2;  // Y displacement
    ui::HostedWidget Picture3;  // rotation
    ui::Label Label11;  // X位移, on Picture1
    ui::Label Label12;  // Y位移, on Picture2
    ui::Label Label13;  // C转角, on Picture3

    // Picture n (1 to 3) as a drawing surface.
    ui::PictureBox& picture(int n) const;

    // Change and Click of Combo1: the three diagrams of the node in Combo1.
    void DrawNodeDiagrams();
    // Change and Click of Combo2: the node's values at the stage in Combo2.
    void ShowStageValues();

protected:
    void onLoad() override;
    void onActivate() override;

private:
    DiagramPanels panels_{kDisplacementDiagram};
    StageResults results_;
    bool emptyingStages_ = false;  // the window itself empties Combo2: no stage choice
};

}  // namespace molva::mordavex::distribution
