#pragma once
// The main window of borlund: the menus into the pile data file and calculation windows, the
// report and help commands, and the result diagram of one pile type at a time from the plot data
// file Presultd.txt: five panels side by side (displacement, rotation, moment, shear, soil
// pressure) along the embedded length, with zoom, panning, depth read-out and picture saving.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "borlund/main_window/plot_data_reader.h"
#include "borlund/windows/window_support.h"
#include "borlund/windows/wizard_windows.h"
#include "platform/ui/buttons.h"
#include "platform/ui/common_dialog.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/form_slot.h"
#include "platform/ui/lists.h"
#include "platform/ui/menu.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/surface/picture_box.h"
#include "platform/ui/surface/picture_controls.h"
#include "platform/ui/text_box.h"

namespace molva::borlund {

inline constexpr const char* kMainCaption = "桩基础计算程序(Norvik企业版)";
inline constexpr const char* kTitle = "Ostrel Norvik企业版";
inline constexpr int kProfileRows = 31;  // rows 0 to 30; a pile type fills 0 to 20

// One column of the profile table: an entry holds a number, or nothing when the file's item was
// not a number; an emptied entry holds 0.
using ProfileColumn = std::array<std::optional<double>, kProfileRows>;

struct ProfileTable {
    ProfileColumn profileReducedDepth, profileDepth, profileDisplacement, profileRotation, profileMoment,
        profileShear, profileSoilPressure;
    void clear();
};

class borlund final : public ui::Form {
public:
    borlund();
    ~borlund() override;

    // --- Routines of the window (run by its events and by the calculation's presses) ---------
    void LayoutAndResetDiagrams();
    void RefreshMainWindow();
    void DrawNextPileType();
    void DrawDiagramCurves();
    void ImprintPanels();
    void ImprintTitle();
    void ApplyZoom();
    void PanHorizontally();
    void PanVertically();
    void ReadOutDepth(double x, double y);
    void OpenResultReport();
    void SaveDiagramPicture();

    int pressCount() const { return pressCount_; }
    bool plotFileOpen() const { return plotFile_ != nullptr; }
    const ProfileTable& profile() const { return profile_; }
    MainWindowLink link() { return {this, &Command3, &Command1}; }

    // --- Controls: top row ---------------------------------------------------------------------
    ui::Label Label6;
    ui::TextBox Text5;   // data file name
    ui::Label Label8;
    ui::TextBox Text7;   // pile type count
    ui::CommandButton Command1;  // 绘制图形
    ui::CommandButton Command3;  // 屏幕刷新
    ui::CommandButton Command4;  // 查阅数据
    ui::CommandButton Command2;  // 保存图片
    ui::Label Label7;
    ui::ComboBox Combo1;         // zoom
    ui::CommandButton Command5;  // 退出
    // Cap results.
    ui::Label Label2, Label3, Label4, Label5;
    ui::TextBox Text1, Text2, Text3, Text4;
    // Pile-top forces and al of the pile type on show.
    ui::Label Label9, Label10, Label11, Label12;
    ui::TextBox Text8, Text9, Text10, Text11;
    ui::LineControl Line10;
    // Maxima along the pile.
    ui::Label Label13, Label14, Label15, Label16, Label17;
    ui::TextBox Text12, Text13, Text14, Text15, Text16;

    // --- The diagram ---------------------------------------------------------------------------
    ui::HostedWidget Picture2Host;  // the frame, a picture box that clips the picture
    ui::PictureBox& Picture2;
    ui::PictureBox& Picture1;       // the result picture
    ui::PictureLine &Line1, &Line2, &Line3, &Line4;          // panel separators
    ui::PictureLine &Line5, &Line6, &Line7, &Line8, &Line9;  // panel axes
    ui::PictureLabel &Label18, &Label19, &Label20, &Label21, &Label22, &Label23, &Label24, &Label25, &Label26,
        &Label27;                       // "-" and "+" beside each axis
    ui::PictureLabel& Label28;          // depth read-out
    ui::PictureLabel& Label29;          // title
    ui::PictureLabel &Label30, &Label31, &Label32, &Label33, &Label34;  // panel names
    ui::PictureLabel& Label1;           // welcome text, never shown
    ui::ScrollBar HScroll1, VScroll1;
    ui::Image Image1;
    ui::CommonDialog CommonDialog1;

    // --- Menus ---------------------------------------------------------------------------------
    ui::Menu file;
    ui::MenuItem file1;
    ui::Menu edit;
    ui::MenuItem edit1, edit2;
    ui::Menu cal;
    ui::MenuItem cal1, cal3;
    ui::Menu help;
    ui::MenuItem help1, wordp, tishi1;

    // The modeless wizard window (one at a time).
    ui::FormSlot<wenjian> wenjianWindow;

    std::array<ui::PictureLine*, 9> lines() const;
    std::array<ui::PictureLabel*, 16> imprintedLabels() const;

protected:
    void onLoad() override;
    void onResize() override;
    void onQueryUnload(bool& cancel, ui::UnloadMode mode) override;

private:
    void buildTopRows();
    void buildDiagram();
    void buildMenus();
    void readPileTypeBlock();
    void endStepping();
    // A number item of the file that is no number ("nan", "inf", a torn line): the file is
    // damaged, said so, and nothing of it is drawn.
    void damagedPlotFile(const std::string& item);
    void setPileTypeCaptions(const std::string& n);
    void placePanels(double width, double height);
    double panelScale(int panel, const ProfileColumn& values) const;
    void focusZoomList();

    int pressCount_ = 0;
    // Shared so that a press keeps its reader while a notice is open, even if a resize resets
    // the window meanwhile; `resets_` tells the press that it happened.
    std::shared_ptr<PlotDataReader> plotFile_;
    int resets_ = 0;
    ProfileTable profile_;
};

}  // namespace molva::borlund
