#pragma once
// The deformation plot drawmove ("结构变形图"): the structure of the last run as built, then,
// one press of "开始全显方式绘图" (stages drawn over each other) or "开始工况方式绘图" (one stage
// over its members as built) at a time, each stage block of TResultm.txt with its loads from
// TResultf.txt; after the last stage the envelope block ("绝对大值"), then "重新显示？". The
// displacement factor, self-weight switch and load symbol scale repaint the block read last;
// the zoom enlarges the picture inside its frame; the node query, the hover label, scrolling
// and "保存图片" serve the picture.
//
// The two result files are read from the program folder at every window reset and kept (in
// memory) until the next reset; each press reads on where the last one stopped.
#include <optional>
#include <string>
#include <string_view>

#include "mordavex/deformation_plot/deformation_model.h"
#include "platform/text/text_file.h"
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

namespace molva::mordavex::deformation {

inline constexpr std::string_view kDataErrorMessage = "未找到数据文件或数据文件已破坏，请先进行*运算*。";
inline constexpr std::string_view kStepFailureMessage = "放大比例格式不符或出现非预期负值。";
inline constexpr std::string_view kRedrawFailureMessage = "格式不符或放大比例超出预期或出现非预期数据。";
inline constexpr std::string_view kRedisplayQuestion = "重新显示？";
inline constexpr std::string_view kOverwriteQuestion = "文件已经存在，是否覆盖？";
inline constexpr std::string_view kOverlayCaption = "开始全显方式绘图";
inline constexpr std::string_view kPerStageCaption = "开始工况方式绘图";
inline constexpr std::string_view kSteppingCaption = "继续绘图";

class drawmove final : public ui::Form {
public:
    drawmove();
    ~drawmove() override;

    // The handlers, callable as the window's events run them.
    void ResizeHandling();        // Resize, "屏幕刷新", Yes to "重新显示？", the redraw's error path
    void StepStageOverlay();      // Click of Command1
    void StepStagePerStage();     // Click of Command5
    void RedrawCurrentPicture();  // Click of Combo1, Check1, Combo4
    void CheckFactorText();       // Change of Combo1
    void ApplyZoom();             // Click of Combo3
    void CheckZoomText();         // Change of Combo3
    void QueryNodeTyped();        // Change of Combo2
    void QueryNodeChosen();       // Click of Combo2
    void HoverAt(double x, double y);  // MouseMove of Picture1
    void SavePicture();           // Click of Command6
    void Quit();                  // Click of Command2

    const DeformationPlotState& state() const { return state_; }
    bool filesOpen() const { return displacementFile_.has_value() && loadFile_.has_value(); }

    // Header row
    ui::Label Label1;
    ui::TextBox Text1;
    ui::Label Label7;
    ui::TextBox Text6;
    ui::Label Label4;
    ui::ComboBox Combo1;
    ui::Label Label2;
    ui::TextBox Text2;
    ui::Label Label5;
    ui::TextBox Text4;
    ui::Label Label3;
    ui::TextBox Text3;
    // Stage extremes: largest row, smallest row
    ui::Label Label6, Label13, Label9, Label15, Label11, Label17;
    ui::TextBox Text5, Text12, Text8, Text14, Text9, Text16;
    ui::Label Label8, Label14, Label10, Label16, Label12, Label18;
    ui::TextBox Text7, Text13, Text10, Text15, Text11, Text17;
    // Left column
    ui::CommandButton Command1;
    ui::CommandButton Command5;
    ui::CommandButton Command4;
    ui::CommandButton Command3;
    ui::Shape Shape1;
    ui::Label Label19, Label20;
    ui::ComboBox Combo2;
    ui::Label Label21, Label22, Label23, Label24, Label25;
    ui::TextBox Text18, Text19, Text20, Text21, Text22;
    ui::CommandButton Command6;
    ui::ComboBox Combo3;
    ui::ComboBox Combo4;
    ui::CommandButton Command2;
    ui::CheckBox Check1;
    // The picture
    ui::HostedWidget Picture2Host;
    ui::PictureBox& Picture2;
    ui::PictureBox& Picture1;
    ui::PictureLabel& Label28;
    ui::ScrollBar HScroll1;
    ui::ScrollBar VScroll1;
    ui::Image Image1;
    ui::CommonDialog CommonDialog1;

protected:
    void onLoad() override;
    void onResize() override;
    void onUnload(bool& cancel) override;

private:
    void design();
    void wire();
    void layout();
    void windowReset();
    void closeOnDataError();
    void stageStep(ui::CommandButton& pressed, bool perStage);
    void stageBlock(ui::CommandButton& pressed, bool perStage);
    void showExtremes(const StageExtremes& x);
    void drawStagePicture();
    // The repaint of RedrawCurrentPicture; without reportFailure (the zoom) a failing fit or
    // original structure is passed over instead of the message and the resize handling.
    void redraw(bool reportFailure);
    void positionHorizontally();
    void positionVertically();
    void emptyQueryBoxes();
    void fillQueryBoxes(const std::string& text);
    void closeFiles();

    DeformationPlotState state_;
    std::optional<text::ItemReader> displacementFile_;
    std::optional<text::ItemReader> loadFile_;
};

}  // namespace molva::mordavex::deformation
