#pragma once
// The member stress plot drawstress ("应力图"): the structure of the last run, then, one press of
// "开始检查"/"继续绘图" at a time, each stage block of TResults.txt with its loads from
// TResultf.txt, every member coloured by its largest end flange stress against a red and a
// yellow threshold; after the last stage the envelope block, then "重新显示？". Zoom, load
// symbol scale, self-weight and threshold changes repaint from the stored state; the element
// and support queries answer from it; the picture scrolls, names the node under the pointer
// and saves as a bitmap.
//
// The window reads its result files from the program folder and keeps them open (in memory)
// from each restart to the next; it writes nothing but the bitmaps the user saves.
#include <string>

#include "mordavex/load_symbols/load_symbols.h"
#include "mordavex/stress_plot/stress_blocks.h"
#include "mordavex/stress_plot/stress_drawing.h"
#include "mordavex/stress_plot/stress_plot_model.h"
#include "platform/ui/buttons.h"
#include "platform/ui/common_dialog.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/lists.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/surface/picture_box.h"
#include "platform/ui/surface/picture_controls.h"
#include "platform/ui/text_box.h"

namespace molva::mordavex::stress {

// The message of the press when a threshold or a block cannot be read.
inline constexpr std::string_view kPressFailureMessage = "控制应力格式错误或其他非预期错误。";
// The message before the window closes when the result files are missing or cannot be read.
inline constexpr std::string_view kDataErrorMessage = "数据文件有误、已损坏或格式不符，请运行*编辑文件*进行修改。";
inline constexpr std::string_view kRedisplayQuestion = "重新显示？";
inline constexpr std::string_view kOverwriteQuestion = "文件已经存在，是否覆盖？";

class drawstress final : public ui::Form {
public:
    drawstress();
    ~drawstress() override;

    // The handlers, callable as the window's own events run them.
    void restart();            // Resize, "屏幕刷新", Yes to "重新显示？"
    void stageStep();          // Click of Command4
    void zoomClick();          // Click of Combo6: zoom step, then repaint
    void repaint();            // Click of Combo7
    void hoverAt(double x, double y);  // MouseMove of Picture1
    void savePicture();        // Click of Command5

    const StressPlotState& state() const { return state_; }
    const ResultFiles& files() const { return files_; }

    ui::Label Label1;
    ui::TextBox Text1;
    ui::Label Label5;
    ui::TextBox Text5;
    ui::Label Label7;
    ui::ComboBox Combo1;
    ui::Label Label2;
    ui::TextBox Text2;
    ui::Label Label3;
    ui::TextBox Text3;
    ui::Label Label10;
    ui::TextBox Text8;
    ui::Label Label11;
    ui::TextBox Text9;
    ui::Label Label8;
    ui::ComboBox Combo2;
    ui::Label Label4;
    ui::TextBox Text4;
    ui::Label Label6;
    ui::TextBox Text6;
    ui::Label Label12;
    ui::TextBox Text10;
    ui::Label Label13;
    ui::TextBox Text11;
    ui::Label Label9;
    ui::TextBox Text7;

    ui::Shape Shape1;
    ui::Label Label14, Label25;
    ui::Label Label15;
    ui::ComboBox Combo3;
    ui::Label Label16;
    ui::TextBox Text12;
    ui::Label Label17, Label18, Label19, Label20;
    ui::TextBox Text13, Text14, Text15, Text16;
    ui::Label Label26, Label27, Label28, Label29, Label30, Label31;
    ui::TextBox Text18, Text19, Text20, Text21, Text22, Text23;

    ui::Shape Shape2;
    ui::Label Label21;
    ui::Label Label22;
    ui::ComboBox Combo4;
    ui::Label Label24;
    ui::ComboBox Combo5;
    ui::Label Label23;
    ui::TextBox Text17;

    ui::Label Label33;
    ui::ComboBox Combo6;
    ui::ComboBox Combo7;
    ui::CheckBox Check1;
    ui::CommandButton Command4;
    ui::CommandButton Command1;
    ui::CommandButton Command2;
    ui::CommandButton Command5;
    ui::CommandButton Command3;

    ui::HostedWidget Picture2Host;  // the frame, a picture box
    ui::PictureBox& Picture2;
    ui::PictureBox& Picture1;       // the plot, inside the frame
    ui::PictureLabel& Label32;      // node hover label
    ui::ScrollBar HScroll1;
    ui::ScrollBar VScroll1;
    ui::Image Image1;
    ui::CommonDialog CommonDialog1;

protected:
    void onLoad() override;
    void onResize() override;
    void onUnload(bool& cancel) override;

private:
    class PressDrawing;

    void design();
    void wire();
    void closeOnDataError();
    void readHeaderAndDraw();
    void pressFailed();
    void drawLoadRecord(LoadGroup group, int row);
    void drawSelfWeightRow(int row, ui::PictureBox& p, Steps step);
    load_symbols::LoadSymbolContext symbolContext() const;
    void drawStoredBlock();
    void positionHorizontally();
    void positionVertically();

    void thresholdChange(bool red);
    void thresholdClick(bool red);
    void thresholdLostFocus(bool red);
    void elementQueryChange();
    void elementQueryClick();
    void fillElementQuery(int element);
    void emptyElementQuery();
    void supportQueryChange();
    void supportQueryClick();
    void fillSupportQuery(int row);
    void closeFiles();

    StressPlotState state_;
    ResultFiles files_;
};

}  // namespace molva::mordavex::stress
