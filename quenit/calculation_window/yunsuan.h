#pragma once
// The calculation window of quenit: the prestressing parameters, the tendon choice, the run on
// the loss calculation core, the result text and plot, the elongation check, and saving and
// printing the result text. It reads the main window's tendon table, segment length list and
// project name and writes nothing back.
#include <array>
#include <functional>
#include <string>

#include "platform/ui/buttons.h"
#include "platform/ui/common_dialog.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/form_slot.h"
#include "platform/ui/lists.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/surface/picture_box.h"
#include "platform/ui/text_box.h"
#include "quenit/loss_calculation/loss_calculation.h"
#include "quenit/tendon_table/help1.h"
#include "quenit/tendon_table/quenit_window.h"

namespace molva::quenit {

inline constexpr const char* kResultNotice = "运算结果保存为Yresult.doc文件，运算后Yresult.doc文件将被更新";

class yunsuan final : public ui::Form {
public:
    explicit yunsuan(quenit& mainWindow);
    ~yunsuan() override;

    // The run of "运算".
    void ComputeTendonGeometry();
    // What the run reads from both windows.
    CalculationInput calculationInput() const;

    ui::Frame Frame1;
    ui::Frame Frame2;
    ui::OptionButton Option1, Option2;
    ui::Frame Frame3;
    ui::OptionButton Option3, Option4, Option5;
    ui::ComboBox Combo1;  // tendon choice
    ui::TextBox Text1, Text2, Text3, Text18;
    ui::CheckBox Check7, Check6, Check2, Check3, Check4, Check5, Check1;
    ui::TextBox Text5, Text6, Text4, Text19;
    ui::ComboBox Combo2, Combo3;  // μ, k
    // The boxes of the loss rows that are not calculated (shown disabled).
    ui::TextBox Text8, Text9, Text10, Text11, Text12, Text13, Text14, Text15, Text16, Text17;
    ui::TextBox Text7;  // result box
    ui::HostedWidget Picture1Host;
    ui::PictureBox& Picture1;  // result plot
    ui::Label Label36;         // hint label
    ui::TextBox Text20, Text21, Text22, Text23;
    ui::Label Label37;
    ui::CommandButton Command4, Command1, Command5, Command3, Command6, Command2;
    ui::CommonDialog CommonDialog1;
    // The captions beside and above the controls.
    std::vector<std::unique_ptr<ui::Label>> captions;

    ui::FormSlot<help1> help1Window;

protected:
    void onLoad() override;
    void onResize() override;

private:
    void resultReset();
    // The check of one typed value: a number, above 0 (positive) or at least 0. On failure the
    // box turns light red and the message shows; putBack, when given, is written back.
    void inputCheck(ui::Control& box, const std::string& text, bool positive,
                    const std::function<void()>& putBack = nullptr);
    void stressingMode();
    ui::Label& addCaption(ui::Parent parent, std::string_view text, double left, double top,
                       std::string_view tip = {}, bool lossRow = false);

    void errorComputation();
    void saveResult();
    void printResult();

    quenit& main_;
};

// Shows a fresh calculation window over the main window, modally.
void showCalculationWindow(quenit& mainWindow);

}  // namespace molva::quenit
