#pragma once
// The shape picker: a short summary of section theory and twelve shape pictures, each of which
// opens its calculator window.
#include <array>
#include <functional>

#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/surface/picture_box.h"

namespace molva::mordavex::section {

class sectioncal1 final : public ui::Form {
public:
    // openCalculator(n) shows calculator n (1 to 12) for a click on picture n + 1.
    explicit sectioncal1(std::function<void(int)> openCalculator = {});
    ~sectioncal1() override;

    ui::Frame Frame1;   // 理论知识回顾
    ui::HostedWidget Picture1;
    ui::Label Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8;
    ui::Frame Frame2;   // 截面特性计算(请单击选择)
    ui::HostedWidget Picture2, Picture3, Picture4, Picture5, Picture6, Picture7, Picture8, Picture9,
        Picture10, Picture11, Picture12;
    ui::Label Label9;   // 任意截面特性计算
    ui::HostedWidget Picture13;

    // Picture n (1 to 13) as a drawing surface.
    ui::PictureBox& picture(int n) const;
    // What a click on picture n (2 to 13) does.
    void clickPicture(int n);

protected:
    void onLoad() override;

private:
    std::array<ui::HostedWidget*, 13> pictures_;
    std::function<void(int)> open_;
};

}  // namespace molva::mordavex::section
