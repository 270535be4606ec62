#pragma once
// The review windows of a calculation run: the pile data file block by block in read-only
// windows, before the run computes. outwenjian shows the general data, outwenjian1 one pile
// type, outwenjian2d the head of the seismic block and outwenjian3d one mass point. "继续" steps
// on; "退出" abandons the run and starts the program afresh.
#include "borlund/pile_calculation/pile_data_file.h"
#include "borlund/windows/window_support.h"
#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/lists.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/text_box.h"

namespace molva::borlund {

// Common look: fixed border, close box only, locked 11-point boxes under their labels.
class ReviewWindow : public ui::Form {
public:
    ui::CommandButton Command1;  // 继续
    ui::CommandButton Command2;  // 退出

protected:
    ReviewWindow(std::string name, const PileDataFile& data, const MainWindowLink& main);
    void onLoad() override;
    void showValue(ui::TextBox& box, ui::Label& label, int left, int labelTop, int boxTop, int width,
                   const std::string& text);
    void showValue(ui::ComboBox& box, ui::Label& label, int left, int labelTop, int boxTop, int width,
                   const std::string& text);
    const PileDataFile& data_;
    MainWindowLink main_;
};

class outwenjian final : public ReviewWindow {
public:
    outwenjian(const PileDataFile& data, const MainWindowLink& main);
    ~outwenjian() override;

    ui::ComboBox Combo1, Combo2, Combo3, Combo4, Combo5, Combo6, Combo7, Combo8, Combo9, Combo10;
    ui::TextBox Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Text9, Text10, Text11, Text12;
    ui::Label Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10, Label11,
        Label12, Label13, Label14, Label15, Label16, Label17, Label18, Label19, Label20, Label21, Label22;

protected:
    void onLoad() override;

private:
    void Command1_Click();
};

class outwenjian1 final : public ReviewWindow {
public:
    outwenjian1(const PileDataFile& data, int pileType, const MainWindowLink& main);
    ~outwenjian1() override;

    ui::TextBox Text1, Text2, Text3, Text4, Text5, Text6, Text7;
    ui::ComboBox Combo1;
    ui::Label Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8;
};

class outwenjian2d final : public ReviewWindow {
public:
    outwenjian2d(const PileDataFile& data, const MainWindowLink& main);
    ~outwenjian2d() override;

    ui::TextBox Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Text9, Text10, Text11, Text12, Text13;
    ui::ComboBox Combo1, Combo2, Combo3;
    ui::Label Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10, Label11,
        Label12, Label13, Label14, Label15, Label16;

private:
    void Command1_Click();
};

class outwenjian3d final : public ReviewWindow {
public:
    outwenjian3d(const PileDataFile& data, int massPoint, const MainWindowLink& main);
    ~outwenjian3d() override;

    ui::TextBox Text1, Text2;
    ui::Label Label1, Label2;
};

// The review chain of one run: outwenjian, then its "继续" opens the rest; returns when the chain
// has ended (or, on "退出", does not return: the program starts afresh).
void reviewPileData(const PileDataFile& data, const MainWindowLink& main);

}  // namespace molva::borlund
