#pragma once
// viririr, the point-load window of fenwarik: a stay cable carrying point loads besides its own
// weight, with its load list, the run with its result list and sketch, and its report.
#include <vector>

#include "fenwarik/cable/cable_common.h"
#include "fenwarik/cable/cable_inputs.h"
#include "fenwarik/cable/point_load.h"
#include "platform/ui/buttons.h"
#include "platform/ui/common_dialog.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/lists.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/surface/picture_box.h"
#include "platform/ui/text_box.h"

namespace molva::fenwarik {

class dravimo;

class viririr final : public ui::Form {
public:
    // The main window gives the cable data and the place when this window opens.
    explicit viririr(const dravimo& main);
    ~viririr() override;

    CableTexts cableTexts() const;

    ui::PictureBox& picture() const { return *picture2_; }  // Picture2, the sketch
    ui::PictureBox& figure() const { return *picture1_; }   // Picture1, the explanatory figure

    // What the last run keeps for the redraw, and the number of the next line 增加 writes.
    double storedL1() const { return l1_; }
    double storedH1() const { return h1_; }
    int loadCount() const { return loadCount_; }
    const std::vector<PointLoadRow>& pointLoadTable() const { return table_; }
    int lastLoadNumber() const { return lastLoadNumber_; }

    ui::Label Label1;  // top note
    ui::HostedWidget Picture1;

    ui::Label Label2, Label3, Label4, Label5, Label6, Label7;
    ui::TextBox Text1, Text2, Text3, Text4, Text5, Text6;
    ui::Label Label8, Label9, Label10, Label11;
    ui::TextBox Text10, Text11, Text12, Text13;

    ui::Label Label12, Label13, Label14;
    ui::TextBox Text8, Text9, Text17;  // force, distance, increment
    ui::CommandButton Command1;         // 增加
    ui::Label Label15;                  // heading of the load list
    ui::TextBox Text7;                  // load list
    ui::TextBox Text16;                 // point-load result list

    ui::Label Label17;  // load count
    ui::HostedWidget Picture2;
    ui::ComboBox Combo1;  // sag magnification
    ui::CommandButton Command2, Command4, Command3;

    ui::CommonDialog CommonDialog1;

protected:
    void onLoad() override;

private:
    void layout();
    void wire();

    void pointLoadReset();
    void inputCheck(ui::TextBox& box, CableField field);
    void entryCheck(ui::TextBox& box, LoadEntryField field);

    void Command1_Click();  // 增加
    void Command2_Click();  // 运算
    void Command4_Click();  // 保存
    void Combo1_Click();    // redraw
    void fillMagnificationList();

    const dravimo& main_;
    ui::PictureBox* picture1_;
    ui::PictureBox* picture2_;

    int lastLoadNumber_ = 1;
    double l1_ = 0, h1_ = 0;
    int loadCount_ = 0;
    std::vector<PointLoadRow> table_{PointLoadRow{}};
    bool running_ = false;
    bool fillingList_ = false;
};

}  // namespace molva::fenwarik
