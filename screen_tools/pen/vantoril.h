#pragma once
// The screen pen's tool palette: the start-up window of vantorill. It holds what the drawing
// window reads (the selected tool as the one tool image without a border, the pen width as the
// width list's text, the drawing colour as the swatch's background), opens the drawing window,
// discards it on "取消绘图", starts the program afresh on "清屏" and ends the program when it
// closes.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <QImage>

#include "platform/ui/buttons.h"
#include "platform/ui/common_dialog.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/form_slot.h"
#include "platform/ui/lists.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/surface/picture_box.h"
#include "platform/ui/surface/screen_capture.h"
#include "screen_tools/pen/transcreen.h"

namespace molva::screen_pen {

// The tools, numbered as their images.
enum Tool : int {
    kFreehand = 1,
    kLine = 2,
    kSingleArrow = 3,
    kDoubleArrow = 4,
    kRectangle = 5,
    kEllipse = 6,
    kEraser = 7,
    kClear = 8,
    kCancelDrawing = 9,
};

// The web address on the palette's bottom line.
inline constexpr const char* kWebAddress = "vozozeva.test";

// What "清屏" says before the program ends when its new copy cannot be started.
inline std::string relaunchFailedText(const std::filesystem::path& program) {
    return "未能启动新的程序 " + program.string() + "，清屏未完成，程序将结束。";
}

class vantoril final : public ui::Form {
public:
    // The drawing window takes its desktop snapshot from the capture (not owned).
    explicit vantoril(ui::ScreenCapture& capture);
    ~vantoril() override;

    // Tool image k (1 to 9).
    ui::Image& toolImage(int k) const;
    // The tool whose image has no border (0 before the palette has loaded).
    int selectedTool() const;
    // The colour swatch Picture1 as a picture box.
    ui::PictureBox& swatch() const;

    // Events.
    void Image_Click(int k);
    void Picture1_Click();
    void Command1_Click();

    ui::Shape Shape1;
    ui::Image Image1, Image2, Image3, Image4, Image5, Image6, Image7, Image8, Image9;
    ui::HostedWidget Picture1;
    ui::ComboBox Combo1;
    ui::CommandButton Command1;
    ui::Label Label1;
    ui::CommonDialog CommonDialog1;
    std::vector<QImage> ImageList1;

    // The drawing window, created by the first drawing tool click after load or cancel.
    ui::FormSlot<transcreen> drawing;

protected:
    void onLoad() override;
    void onResize() override;
    void onUnload(bool& cancel) override;

private:
    void selectTool(int k);
    std::array<ui::Image*, 9> images_;
};

}  // namespace molva::screen_pen
