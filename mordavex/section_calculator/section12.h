#pragma once
// The composite section calculator: the user gives a trapezoid count ("确认") and one trapezoid
// after another ("确定"), each appended as a row of the editable trapezoid list and drawn in the
// preview; the list can be saved and imported; "运算" reads the list, draws it with its
// centroidal axis and shows area, inertia, moduli, centroid distance and radius of gyration.
#include <array>
#include <cstdint>
#include <functional>

#include "mordavex/section_calculator/composite_section.h"
#include "mordavex/section_calculator/section_windows.h"
#include "platform/ui/buttons.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/surface/picture_box.h"
#include "platform/ui/text_box.h"

namespace molva::mordavex::section {

inline constexpr std::string_view kListFilter = "TXT Files(*.TXT)|*.txt|All Files(*.*)|*.*";
inline constexpr std::string_view kOverwriteQuestion = "文件已经存在,要覆盖该文件吗?";
inline constexpr std::string_view kChooseAgainQuestion = "文件不存在,要重新选择文件吗?";
// A list that cannot be read is said, and nothing is lost.
inline constexpr std::string_view kImportFailed = "文件不能读取，数据未导入。";

class section12 final : public ui::Form {
public:
    explicit section12(PickerLocator picker = {});
    ~section12() override;

    ui::Label Label1;   // 输入数据
    ui::Label Label14;  // the note on the list
    ui::Frame Frame1;   // step 1
    ui::Label Label12;
    ui::TextBox Text9;  // trapezoid count
    ui::CommandButton Command4;  // 确认
    ui::Frame Frame2;
    ui::CommandButton Command5;  // 数据保存
    ui::CommandButton Command6;  // 数据导入
    ui::TextBox Text1;           // the trapezoid list
    ui::HostedWidget Picture2;   // the section preview
    ui::Frame Frame3;            // the conventions
    ui::Label Label2, Label3, Label4, Label13;
    ui::HostedWidget Picture3, Picture1;
    ui::Frame Frame4;            // step 2
    ui::Label Label6, Label7, Label8, Label9, Label10, Label11;
    ui::TextBox Text3, Text4, Text5, Text6, Text7, Text8;  // a, b, h, xa, xb, yh
    ui::Label Label15;
    ui::CommandButton Command1;  // 确定
    ui::CommandButton Command2;  // 运算
    ui::CommandButton Command3;  // 退出
    ui::Label Label5;            // 结果输出
    ui::TextBox Text2;           // result

    ui::PictureBox& preview() const { return *preview_; }
    // The position the next accepted row takes (1 when the window loads).
    int rowCounter() const { return rowCounter_; }
    const Trapezoid& valueTable(int position) const { return values_.at(static_cast<std::size_t>(position)); }
    std::int16_t rowNumber(int position) const { return numbers_.at(static_cast<std::size_t>(position)); }

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void Command4_Click();  // count entry
    void Command1_Click();  // row entry
    void Command5_Click();  // save
    void Command6_Click();  // import
    void Command2_Click();  // calculation
    void Text1_Change();

    void appendToList(std::string_view line);
    // Draws positions 1 to m of the value tables, position j labelled label(j).
    PreviewFrame drawPreview(int m, const std::function<int(int)>& label);

    PickerLocator picker_;
    ui::PictureBox* preview_;
    int rowCounter_ = 1;
    std::array<Trapezoid, kMaxTrapezoids + 1> values_{};
    std::array<std::int16_t, kMaxTrapezoids + 1> numbers_{};
};

}  // namespace molva::mordavex::section
