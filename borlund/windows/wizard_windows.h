#pragma once
// The input wizard that writes a pile data file: the general data window wenjian (modeless,
// opened by the main window), the pile type window wenjian1 (once per pile type), the seismic
// data window wenjian2d and the mass point window wenjian3d (once per mass point). The general
// data window's "继续" drives the later windows, each shown modally; the file takes its name
// when the last window has passed. "退出" in any of them starts the program afresh.
#include "borlund/windows/window_support.h"
#include "borlund/windows/wizard_session.h"
#include "platform/ui/buttons.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/lists.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/surface/picture_box.h"
#include "platform/ui/text_box.h"

namespace molva::borlund {

inline constexpr std::string_view kWizardDone = "数据文件建立完成，可以通过编辑数据文件进行修改！";
inline constexpr std::string_view kWizardIncomplete = "输入未完成，数据文件未建立。";
inline constexpr std::string_view kOverwriteQuestion = "文件已经存在，是否覆盖？";

// Upper limits the calculation can read; the wizard refuses larger counts.
inline constexpr int kWizardMaxPileTypes = 100;
inline constexpr int kWizardMaxMassPoints = 100;

class wenjian final : public ui::Form {
public:
    explicit wenjian(const MainWindowLink& main);
    ~wenjian() override;

    ui::Label Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10, Label11,
        Label12, Label13, Label14, Label15, Label16, Label17, Label18, Label19, Label20, Label21, Label22;
    ui::ComboBox Combo1;   // data file name (editable, no entries)
    ui::ComboBox Combo2;   // standard
    ui::ComboBox Combo3;   // pile kind
    ui::ComboBox Combo4;   // seismic flag
    ui::TextBox Text1, Text2, Text3, Text4;  // D, d, a, b
    ui::ComboBox Combo5;   // E
    ui::ComboBox Combo6;   // E fill
    ui::ComboBox Combo7;   // m
    ui::ComboBox Combo8;   // M0
    ui::ComboBox Combo9;   // C0
    ui::TextBox Text5;     // b0
    ui::ComboBox Combo10;  // p1 correction factor
    ui::TextBox Text6;     // cap embedment depth
    ui::TextBox Text7;     // cap width
    ui::TextBox Text8, Text9, Text10;  // N, M, H
    ui::TextBox Text12;    // pile type count
    ui::TextBox Text11;    // pier height
    ui::CommandButton Command1;  // 继续
    ui::CommandButton Command2;  // 退出

protected:
    void onLoad() override;

private:
    void Command1_Click();
    MainWindowLink main_;
};

class wenjian1 final : public ui::Form {
public:
    wenjian1(WizardSession& session, int pileType, const MainWindowLink& main);
    ~wenjian1() override;

    ui::Label Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8;
    ui::TextBox Text1;    // coordinate
    ui::TextBox Text2;    // slope
    ui::TextBox Text3;    // pile count
    ui::TextBox Text4;    // embedded depth
    ui::TextBox Text5;    // free length
    ui::ComboBox Combo1;  // tip width along the force
    ui::TextBox Text6;    // tip width across the force
    ui::ComboBox Combo2;  // head connection
    ui::HostedWidget Picture1;  // sketch of the sign conventions
    ui::CommandButton Command1;  // 继续
    ui::CommandButton Command2;  // 退出

    ui::PictureBox& picture() const { return *static_cast<ui::PictureBox*>(Picture1.widget()); }

protected:
    void onLoad() override;

private:
    void Command1_Click();
    WizardSession& session_;
    MainWindowLink main_;
};

class wenjian2d final : public ui::Form {
public:
    wenjian2d(WizardSession& session, const MainWindowLink& main);
    ~wenjian2d() override;

    ui::Label Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10, Label11,
        Label12, Label13, Label14, Label15, Label16;
    ui::TextBox Text1, Text2, Text3;  // weights
    ui::TextBox Text4, Text5, Text6;  // heights of the weights above the pier top
    ui::ComboBox Combo5;              // cap bottom to scour line
    ui::TextBox Text8, Text9;         // inertias of pier and cap
    ui::TextBox Text10, Text11;       // heights of pier and cap
    ui::ComboBox Combo1;              // pier modulus
    ui::TextBox Text12;               // mass point count
    ui::ComboBox Combo2;              // design seismic intensity
    ui::ComboBox Combo3;              // soil class
    ui::ComboBox Combo4;              // combined influence factor
    ui::CommandButton Command1;       // 继续
    ui::CommandButton Command2;       // 退出

protected:
    void onLoad() override;

private:
    void Command1_Click();
    WizardSession& session_;
    MainWindowLink main_;
};

class wenjian3d final : public ui::Form {
public:
    wenjian3d(WizardSession& session, int massPoint, const MainWindowLink& main);
    ~wenjian3d() override;

    ui::Label Label1, Label2;
    ui::TextBox Text1;  // weight
    ui::TextBox Text2;  // height above the ground
    ui::CommandButton Command1;  // 继续
    ui::CommandButton Command2;  // 退出

protected:
    void onLoad() override;

private:
    void Command1_Click();
    WizardSession& session_;
    MainWindowLink main_;
};

// The sketch of the pile type window: cap, two inclined piles, loads and sign conventions.
void drawPileTypeSketch(ui::PictureBox& picture);

}  // namespace molva::borlund
