/*
 * Builds a fixed-size window that sets a column of theory formulas above a grid of twelve
 * clickable section sketches. The constructor does the layout and drawing once, and pictures_ maps
 * picture numbers 1 to 13 to their hosts so that loops can address them by number. A click runs
 * from the picture's onClick through clickPicture to the callback in open_, which receives the
 * picture number less one.
 */
#include "mordavex/section_calculator/sectioncal1.h"

#include <QCursor>

#include "mordavex/section_calculator/section_formulas.h"
#include "mordavex/section_calculator/section_sketches.h"
#include "platform/ui/handler.h"

namespace molva::mordavex::section {

sectioncal1::sectioncal1(std::function<void(int)> openCalculator)
    : ui::Form("sectioncal1"),
      Frame1(this, "理论知识回顾"),
      Picture1(Frame1, new ui::PictureBox),
      Label1(Frame1, "面积：A=∫x*dy"),
      Label2(Frame1, "惯性矩：Ix=∫y^2*dA"),
      Label3(Frame1, "面积抵抗矩：Wxt=Ixo/yt;  Wxb=Ixo/yb"),
      Label4(Frame1, "平行轴惯性矩间的关系：Ix=Ixo+yo^2*A"),
      Label5(Frame1, "组合截面惯性矩：Ix=Ix1+Ix2+...+Ixn"),
      Label6(Frame1, "惯性积：Ixy=∫x*y*dA"),
      Label7(Frame1, "两轴旋转a角后惯性矩的关系："),
      Label8(Frame1, "Ix1=Ix*(cosa)^2+Iy*(sina)^2-Ixy*sin2a;Iy1=Iy*(cosa)^2+Ix*(sina)^2+Ixy*sin2a"),
      Frame2(this, "截面特性计算(请单击选择)"),
      Picture2(Frame2, new ui::PictureBox),
      Picture3(Frame2, new ui::PictureBox),
      Picture4(Frame2, new ui::PictureBox),
      Picture5(Frame2, new ui::PictureBox),
      Picture6(Frame2, new ui::PictureBox),
      Picture7(Frame2, new ui::PictureBox),
      Picture8(Frame2, new ui::PictureBox),
      Picture9(Frame2, new ui::PictureBox),
      Picture10(Frame2, new ui::PictureBox),
      Picture11(Frame2, new ui::PictureBox),
      Picture12(Frame2, new ui::PictureBox),
      Label9(Frame2, "任意截面特性计算"),
      Picture13(Frame2, new ui::PictureBox),
      pictures_{&Picture1, &Picture2, &Picture3, &Picture4, &Picture5, &Picture6, &Picture7,
                &Picture8, &Picture9, &Picture10, &Picture11, &Picture12, &Picture13},
      open_(std::move(openCalculator)) {
    setCaption("截面特性计算");
    setBorderStyle(ui::BorderStyle::FixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setClientSize(11835, 7860);

    Frame1.move(120, 60, 11505, 3120);
    Picture1.move(120, 300, 3000, 2700);
    picture(1).setBackColor(ui::draw::rgb(255, 255, 255));
    drawTheorySketch(picture(1));
    int y = 300;
    for (ui::Label* label : {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7, &Label8}) {
        label->move(3360, y, 8025, 255);
        label->setTransparent(true);
        label->setWordWrap(true);
        label->setAutoSize(true);
        // The height is read after word wrap and auto size are set, so a formula that wraps can
        // push the labels below it down.
        y += label->height() + 75;
    }

    Frame2.move(120, 3300, 11505, 4140);
    for (int n = 2; n <= 13; ++n) {
        const int index = n - 2;  // 0..11
        const int column = index % 6;
        const int row = index / 6;
        // Six pictures to a row: picture 13 has index 11, so column 5 and row 1, which gives left
        // 120 + 5 * 1890 = 9570 and top 300 + 1905 = 2205.
        const int left = 120 + column * (1815 + 75);
        const int top = 300 + row * (1815 + 90);
        ui::HostedWidget& host = *pictures_[static_cast<std::size_t>(n - 1)];
        if (n == 13) {
            // The caption and picture share one cell: 240 + 1575 = 1815, so it ends level with its
            // neighbours.
            Label9.move(left, top, 1815, 240);
            Label9.setTransparent(true);
            host.move(left, top + 240, 1815, 1575);
        } else {
            host.move(left, top, 1815, 1815);
        }
        ui::PictureBox& p = picture(n);
        p.setBorderStyle(ui::PictureBox::BorderStyle::FixedSingle);
        p.setBackColor(ui::draw::rgb(255, 255, 255));
        p.setCursor(Qt::PointingHandCursor);
        if (n == 13) {
            drawCompositeSketch(p);
            host.setToolTip("任意直边形截面特性");
        } else {
            const auto shape = static_cast<Shape>(n - 1);
            drawShapeSketch(p, shape);
            host.setToolTip(shapeSpec(shape).caption);
        }
        // n is captured by value because the handler runs after the loop variable is gone.
        p.onClick = [this, n] { ui::runFromWindowSystem([this, n] { clickPicture(n); }); };
    }
}

sectioncal1::~sectioncal1() = default;

ui::PictureBox& sectioncal1::picture(int n) const {
    // The check must precede the subtraction: n = 0 would become a huge unsigned index. The cast
    // below is unchecked and relies on the constructor giving every host a PictureBox.
    if (n < 1 || n > 13) throw std::out_of_range("no such picture");
    return *static_cast<ui::PictureBox*>(pictures_[static_cast<std::size_t>(n - 1)]->widget());
}

void sectioncal1::clickPicture(int n) {
    // Picture 1 has no calculator. An empty open_, the constructor's default, is stopped here
    // because calling it would throw std::bad_function_call.
    if (n < 2 || n > 13 || !open_) return;
    open_(n - 1);
}

void sectioncal1::onLoad() {
    try {
        move(50, 50);
    } catch (const std::exception&) {
    }
}

}  // namespace molva::mordavex::section
