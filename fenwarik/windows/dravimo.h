#pragma once
// dravimo, the main window of fenwarik: the data of one stay cable, the run of the cable
// calculation with its results, point table and sketch, the cable report, and the way into the
// point-load window.
#include <string>

#include "fenwarik/cable/cable_common.h"
#include "fenwarik/cable/cable_inputs.h"
#include "fenwarik/cable/main_cable.h"
#include "fenwarik/windows/viririr.h"
#include "platform/ui/buttons.h"
#include "platform/ui/common_dialog.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/form_slot.h"
#include "platform/ui/lists.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/surface/picture_box.h"
#include "platform/ui/text_box.h"

namespace molva::fenwarik {

class dravimo final : public ui::Form {
public:
    dravimo();
    ~dravimo() override;

    // The six cable inputs as their boxes hold them.
    CableTexts cableTexts() const;

    ui::PictureBox& picture() const { return *picture2_; }  // Picture2, the sketch
    ui::PictureBox& figure() const { return *picture1_; }   // Picture1, the explanatory figure

    // What the last run keeps for the redraw.
    double storedL1() const { return l1_; }
    double storedH1() const { return h1_; }
    bool sagResultFlag() const { return sagResult_; }
    int vertexInsertedFlag() const { return vertexInserted_; }
    const SagTable& sagTable() const { return sagTable_; }

    ui::Label Label1;  // top note
    ui::HostedWidget Picture1;
    ui::Label Label2, Label3, Label4, Label5, Label6, Label7;  // method 1 and its formulas
    ui::Label Label8, Label9;                                  // method 2 and its formula

    // cable data
    ui::Label Label10, Label11, Label12, Label13, Label14, Label15;
    ui::TextBox Text1, Text2, Text3, Text4, Text8, Text9;

    // results of methods 1 and 2
    ui::Label Label16, Label17, Label18, Label19, Label20, Label21;
    ui::TextBox Text5, Text10, Text11, Text7, Text6, Text23;

    ui::LineControl Line1, Line2;
    ui::Label Label22, Label23, Label24, Label25;  // method 3 heading and notes

    // elastic catenary
    ui::Label Label26, Label27, Label28, Label30, Label31, Label32;
    ui::TextBox Text12, Text13, Text14, Text17, Text15, Text16;
    ui::Label Label33, Label34, Label35, Label36, Label37, Label38;
    ui::TextBox Text20, Text21, Text22, Text18, Text19;
    ui::Label Label29;  // busy label, under Label38 "运算信息"

    // right column
    ui::CheckBox Check1;
    ui::Label Label39;  // caption of Check1
    ui::Label Label40, Label41, Label42;
    ui::TextBox Text26, Text25;  // coarse and fine precision
    ui::TextBox Text24;          // result box
    ui::HostedWidget Picture2;
    ui::ComboBox Combo1;  // sag magnification
    ui::CommandButton Command1, Command4, Command2, Command3;

    ui::CommonDialog CommonDialog1;
    ui::FormSlot<viririr> pointLoadWindow;

protected:
    void onLoad() override;
    void onQueryUnload(bool& cancel, ui::UnloadMode mode) override;

private:
    void layout();
    void wire();

    void cableBoxChange(ui::TextBox& box, CableField field);
    void precisionChange(ui::TextBox& box, bool fine);
    void resultReset();
    void displayReset();

    void Command1_Click();  // 运算
    void Command4_Click();  // 保存
    void Combo1_Click();    // redraw with the chosen magnification
    void runDrawing();
    void fillMagnificationList();

    ui::PictureBox* picture1_;
    ui::PictureBox* picture2_;

    double l1_ = 0, h1_ = 0;
    SagTable sagTable_;
    bool sagResult_ = false;
    int vertexInserted_ = 0;
    bool running_ = false;      // a click of 运算 while a run waits in a pause is passed over
    bool fillingList_ = false;  // the run's own choice of 1.0 draws nothing twice
};

// Stress verdict: background and tool tip of a stress box.
void showStressVerdict(ui::TextBox& box, const StressVerdict& verdict);

}  // namespace molva::fenwarik
