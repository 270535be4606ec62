#pragma once
// The main window of quenit: the project name and the file buttons, the tendon table (a caption
// row and ten tendon rows of 155 cells), the segment length list (1000 numbered length boxes)
// with its reset controls, the profile plot band and the calculation gate "运算".
//
// Every cell and length box is checked as its text changes, and every such change clears the
// profile plot and closes the gate; only a successful "绘制图形" opens it again.
#include <array>
#include <functional>
#include <string>

#include "platform/ui/buttons.h"
#include "platform/ui/common_dialog.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/form_slot.h"
#include "platform/ui/lists.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/surface/picture_box.h"
#include "platform/ui/surface/picture_controls.h"
#include "platform/ui/text_box.h"
#include "quenit/tendon_table/file/tendon_file.h"
#include "quenit/tendon_table/help1.h"
#include "quenit/tendon_table/table_frame.h"

namespace molva::quenit {

inline constexpr int kTableColumns = 155;
inline constexpr int kTableTendons = 10;
inline constexpr int kSegmentBoxCount = 1000;
inline constexpr ui::Rgb kErrorColor = 0xC0C0FF;
inline constexpr ui::Rgb kWhite = 0xFFFFFF;
inline constexpr const char* kFormatError = "数据格式错误!";

class quenit final : public ui::Form {
public:
    quenit();
    ~quenit() override;

    // Shows the calculation window modally (the gate "运算" calls it once tendon 1 is defined).
    std::function<void(quenit&)> showCalculationWindow;

    // --- What the plot and the calculation window read ------------------------------------------
    // Row of tendon t (1..10): Text2 .. Text11; row 0 is the caption row Text1.
    ui::ControlArray<ui::TextBox>& row(int r);
    const ui::ControlArray<ui::TextBox>& row(int r) const;
    std::string cellText(int tendon, int column) const;
    std::string segmentLengthText(int box) const;  // box 0..999
    std::string projectName() const { return Text15.text(); }
    bool plotValid() const { return plotValid_; }
    const std::string& currentFileName() const { return currentFileName_; }
    int columnPosition(int c) const { return columnLeft_[static_cast<std::size_t>(c)]; }
    int segmentPosition(int i) const { return segmentLeft_[static_cast<std::size_t>(i)]; }

    // --- Routines of the window (also run by its buttons) ---------------------------------------
    void CheckAndDrawProfiles();
    void ScrollTendonTable();
    void ScrollSegmentList();

    // --- Controls ---------------------------------------------------------------------------------
    ui::Label Label1;
    ui::TextBox Text15;  // project name
    ui::CommandButton Command3, Command4, Command2, Command1, Command7, Command6;
    ui::Label Label3;
    ui::CommandButton Command5;

    TableFrame Picture3;
    ui::ControlArray<ui::TextBox> Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Text9, Text10, Text11;
    ui::TextBox Text13;
    ui::ScrollBar HScroll1;

    ui::Label Label2;
    ui::CommandButton Command11;
    ui::TextBox Text14;  // reset length
    ui::ComboBox Combo1, Combo2;
    ui::Label Label8;
    ui::TextBox Text20;

    TableFrame Picture4;
    ui::ControlArray<ui::TextBox> Text82, Text83;
    ui::TextBox Text12;
    ui::ScrollBar HScroll2;

    ui::CommandButton Command8, Command9, Command10;
    ui::Label Label12;
    ui::ComboBox Combo4;  // zoom
    ui::Label Label4;
    ui::TextBox Text16;
    ui::Label Label6;
    ui::TextBox Text17;
    ui::Label Label5;
    ui::TextBox Text18;
    ui::Label Label7;
    ui::TextBox Text19;
    ui::CommandButton Command12;

    ui::HostedWidget Picture1Host;  // the plot frame, a picture box
    ui::PictureBox& Picture1;
    ui::PictureBox& Picture2;  // the plot picture
    ui::PictureLabel& Label9;
    ui::PictureLabel& Label10;
    ui::PictureLabel& Label11;
    std::array<ui::PictureLine*, 6> Line;  // Line1 .. Line6, the axes glyph
    ui::ScrollBar VScroll2, HScroll3;
    ui::Image Image1;
    ui::CommonDialog CommonDialog1;

    ui::FormSlot<help1> help1Window;

protected:
    void onLoad() override;
    void onResize() override;
    void onQueryUnload(bool& cancel, ui::UnloadMode mode) override;

private:
    // Cell and box handlers.
    void tendonCellChange(int tendon, int column);
    void tendonCellLeave(int tendon, int column);
    void tendonCellDoubleClick(int tendon, int column);
    void tendonCellKeyDown(int tendon, int column, int& key, int shift);
    void segmentLengthKeyDown(int box, int& key, int shift);
    void segmentLengthChange(int box);
    void segmentLengthLeave(int box);
    void resetLengthChange();
    void projectNameChange();
    void startListClick();

    // Commands.
    void newFile();
    void openFile();
    void saveFile();
    void saveFileAs();
    void printFile();
    void resetSegmentLengths();
    void calculationGate();
    void exitCommand();

    // Plot band.
    void clearPlot();  // drawing erased, zoom list and the three buttons disabled
    void zeroExtents();
    void DrawSegmentMarks();
    void ZoomPlot();
    void PanPlotHorizontally();
    void PanPlotVertically();
    std::array<std::string, 4> extentTexts() const;

    void wireRows();
    void setFileToolTips(const std::string& path);
    TendonTableTexts tableTexts() const;
    bool writeTable(const std::string& path);

    std::array<int, kTableColumns> columnLeft_{};
    std::array<int, kSegmentBoxCount> segmentLeft_{};
    std::string currentFileName_;
    bool plotValid_ = false;
    bool removingCommas_ = false;
};

}  // namespace molva::quenit
