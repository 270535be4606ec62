#include "screen_tools/pen/vantoril.h"

#include <exception>
#include <memory>

#include "platform/ui/desktop.h"
#include "platform/ui/handler.h"
#include "platform/ui/programs.h"
#include "screen_tools/pen/tool_pictures.h"

namespace molva::screen_pen {

namespace {

// A load step that fails is passed over; the next one runs.
template <class Fn>
void passOver(Fn&& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

constexpr const char* kToolTips[9] = {"任意线", "直线", "单箭头", "双箭头", "矩形",
                                      "椭圆形", "橡皮擦", "清屏", "取消绘图"};
constexpr int kToolPlaces[9][2] = {{120, 180}, {480, 180}, {840, 180}, {120, 540}, {480, 540},
                                   {840, 540}, {0, 840},   {480, 900}, {840, 900}};
constexpr double kAddressCentre = 30 + 1275 / 2.0;
constexpr const char* kWidths[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "12", "14", "16", "18", "20"};

}  // namespace

vantoril::vantoril(ui::ScreenCapture& capture)
    : ui::Form("vantoril"),
      Shape1(this),
      Image1(this),
      Image2(this),
      Image3(this),
      Image4(this),
      Image5(this),
      Image6(this),
      Image7(this),
      Image8(this),
      Image9(this),
      Picture1(this, new ui::PictureBox()),
      Combo1(this, ui::ComboStyle::DropDownList),
      Command1(this, "退出"),
      Label1(this),
      drawing([this, snapshot = &capture] { return std::make_unique<transcreen>(*this, *snapshot); }),
      images_{&Image1, &Image2, &Image3, &Image4, &Image5, &Image6, &Image7, &Image8, &Image9} {
    setCaption("Vonli");
    setBorderStyle(ui::BorderStyle::FixedSingle);
    setClientSize(1335, 1740);
    window()->setWindowIcon(paletteIcon());
    ImageList1 = toolPictures();

    Shape1.move(120, 120, 1120, 1500);
    Shape1.setBorderColor(ui::rgb(192, 192, 192));
    Shape1.setBorderWidth(2);

    for (int k = 1; k <= 9; ++k) {
        ui::Image& image = toolImage(k);
        image.move(kToolPlaces[k - 1][0], kToolPlaces[k - 1][1], 375, 375);
        image.setStretch(true);
        image.setBorderStyle(1);
        image.setToolTip(kToolTips[k - 1]);
        // The eraser is never offered: its image stays hidden and has no click.
        if (k != kEraser) image.onClick = [this, k] { Image_Click(k); };
    }
    Image7.setVisible(false);

    Picture1.move(120, 900, 375, 375);
    Picture1.setToolTip("线条颜色");
    swatch().setBorderStyle(ui::PictureBox::BorderStyle::FixedSingle);
    swatch().setBackColor(ui::draw::rgb(255, 0, 0));
    swatch().onClick = [this] { ui::runFromWindowSystem([this] { Picture1_Click(); }); };

    // The height a list of the 9-point face takes.
    Combo1.move(120, 1280, 550, 300);

    Command1.move(680, 1280, 540, 300);
    Command1.setToolTip("关闭程序");
    Command1.onClick = [this] { Command1_Click(); };

    Label1.move(30, 1560, 1275, 180);
    Label1.setForeColor(ui::rgb(255, 0, 0));
    Label1.setAlignment(ui::Align::Center);
    Label1.setToolTip("vozozeva之组件");
    Label1.setCaption(kWebAddress);
    Label1.setAutoSize(true);
    // The label's top row lies on the width list and "退出": the label and the frame lie beneath
    // the other controls.
    Label1.sendToBack();
    Shape1.sendToBack();
}

vantoril::~vantoril() = default;

ui::Image& vantoril::toolImage(int k) const {
    if (k < 1 || k > 9) throw ui::PropertyError("控件数组元素不存在");
    return *images_[static_cast<std::size_t>(k - 1)];
}

int vantoril::selectedTool() const {
    for (int k = 1; k <= 9; ++k)
        if (toolImage(k).borderStyle() == 0) return k;
    return 0;
}

ui::PictureBox& vantoril::swatch() const { return *static_cast<ui::PictureBox*>(Picture1.widget()); }

void vantoril::onLoad() {
    // The palette's right edge on the screen's right edge, its bottom 700 twips above the
    // screen's bottom, by its outer size.
    passOver([this] { move(ui::screenWidth() - width(), ui::screenHeight() - height() - 700); });
    for (int k = 1; k <= 9; ++k)
        passOver([this, k] { toolImage(k).setPicture(ImageList1.at(static_cast<std::size_t>(k - 1))); });
    for (const char* w : kWidths)
        passOver([this, w] { Combo1.addItem(w); });
    passOver([this] { Combo1.setText("3"); });
    passOver([this] { Label1.setFontSize(9); });
    // A centred label sized to its text keeps its centre.
    passOver([this] { Label1.setLeft(kAddressCentre - Label1.width() / 2.0); });
    // Freehand, exactly as a click: the drawing window opens while the program starts.
    passOver([this] { Image_Click(kFreehand); });
}

// The palette has no minimise box: a window manager that minimises it all the same (from its
// own menu, or a program asking) has it back at once, since nothing else would bring it back
// over the full-screen drawing window.
void vantoril::onResize() {
    if (windowState() == ui::WindowState::Minimized) passOver([this] { setWindowState(ui::WindowState::Normal); });
}

void vantoril::selectTool(int k) {
    for (int i = 1; i <= 9; ++i) toolImage(i).setBorderStyle(i == k ? 0 : 1);
}

void vantoril::Image_Click(int k) {
    switch (k) {
    case kFreehand:
    case kLine:
    case kSingleArrow:
    case kDoubleArrow:
    case kRectangle:
    case kEllipse:
        // The snapshot is taken when the drawing window loads: the palette must be off the
        // screen, and the screen repainted, before it is shown.
        hide();
        ui::doEvents(100);
        selectTool(k);
        drawing.show();
        break;
    case kClear:
        // A fresh copy of the program, with a fresh snapshot and the default settings.
        selectTool(k);
        hide();
        if (!ui::tryRelaunchAndEnd()) {
            // The drawing goes either way; the user learns why nothing came back.
            ui::msgBox(relaunchFailedText(ui::ownExecutable()), ui::Buttons::Ok, ui::Icon::Critical, "提示");
            ui::endProgram();
        }
        break;
    case kCancelDrawing:
        selectTool(k);
        drawing.unload();
        break;
    default:
        break;
    }
}

void vantoril::Picture1_Click() {
    try {
        if (CommonDialog1.showColor()) swatch().setBackColor(CommonDialog1.color);
    } catch (const std::exception&) {
        // A colour dialog that fails leaves the drawing colour as it was.
    }
}

void vantoril::Command1_Click() { ui::endProgram(); }

void vantoril::onUnload(bool&) {
    // Closing the palette ends the program with the drawing window; nothing is kept.
    ui::endProgram();
}

}  // namespace molva::screen_pen
