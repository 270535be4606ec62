// Controls on a picture: over the drawing on screen, never in its image.
#include <QApplication>

#include <gtest/gtest.h>

#include "platform/ui/surface/picture_box.h"
#include "platform/ui/surface/picture_controls.h"
#include "support.h"

namespace molva::ui {
namespace {

using test::makePicture;
using test::px;

TEST(PictureControls, LineControlShowsOnScreenButNotInTheImage) {
    // Declared before the picture, so it is destroyed after it: the child leaves its parent first
    // and isn't deleted twice.
    QWidget window;
    window.resize(120, 80);
    auto pic = makePicture(120, 80, &window);
    auto* line = new PictureLine(pic.get());
    // At 15 units per pixel this is row 20 from x = 10 to 100, so pixel (50, 20) lies on it.
    line->setPoints(150, 300, 1500, 300);
    line->setBorderColor(0xFF0000);
    line->setBorderWidth(1);
    window.show();
    const QImage shown = pic->grab().toImage();
    // Control colours are 0xBBGGRR while px gives 0xRRGGBB, so 0xFF0000 reads back as 0x0000FF,
    // blue.
    EXPECT_EQ(px(shown, 50, 20), 0x0000FFu);
    EXPECT_EQ(px(pic->renderImage(), 50, 20), test::kWhite);
    // The same pixel in units: 50 * 15 = 750, 20 * 15 = 300.
    EXPECT_EQ(pic->Point(750, 300), 0xFFFFFF);
    EXPECT_TRUE(pic->displayList().empty());

    line->setVisible(false);
    EXPECT_EQ(px(pic->grab().toImage(), 50, 20), test::kWhite);
    EXPECT_THROW(line->setBorderColor(0x7FFFFFFF), std::invalid_argument);
}

TEST(PictureControls, LabelKeepsItsCaptionColoursAndPlace) {
    QWidget window;
    auto pic = makePicture(200, 150, &window);
    pic->Scale(0, 0, 100, 75);  // 2 pixels per unit
    auto* label = new PictureLabel(pic.get());
    label->setBounds(10, 20, 15, 7);
    // Units times 2: 10, 20, 15, 7 become 20, 40, 30, 14; bounds() still answers in units.
    EXPECT_EQ(label->geometry(), QRect(20, 40, 30, 14));
    EXPECT_EQ(label->bounds().left, 10);
    EXPECT_EQ(label->bounds().height, 7);
    label->setCaption("位移");
    label->setForeColor(draw::rgb(192, 0, 0));
    label->setTextAlignment(PictureLabel::Alignment::Right);
    label->setBorder(true);
    EXPECT_EQ(label->text(), QString("位移"));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(192, 0, 0));
    EXPECT_TRUE(label->alignment() & Qt::AlignRight);
    // One past 0xFFFFFF, the largest plain 24-bit colour.
    EXPECT_THROW(label->setForeColor(0x1000000), std::invalid_argument);

    // Drawn over, cleared: the label is still there with its caption.
    pic->BoxFilled(0, 0, 100, 75, 0);
    pic->Cls();
    EXPECT_EQ(label->caption(), "位移");
    // The window is never shown, so isVisible() would be false here; isHidden() tells only whether
    // the label itself was hidden.
    EXPECT_FALSE(label->isHidden());
}

TEST(PictureControls, ImageControlShowsItsPicture) {
    QWidget window;
    auto pic = makePicture(100, 100, &window);
    auto* image = new PictureImage(pic.get());
    QImage content(8, 6, QImage::Format_RGB32);
    content.fill(QColor(10, 20, 30));
    image->setBounds(150, 150, 600, 600);
    image->setPicture(content);
    // 150 / 15 = 10 gives the place; the 600 / 15 = 40 asked for is ignored without stretch.
    EXPECT_EQ(image->geometry(), QRect(10, 10, 8, 6));  // natural size
    image->setStretch(true);
    // Set again, so the check doesn't depend on setStretch restoring the earlier 40 x 40.
    image->setBounds(150, 150, 600, 600);
    EXPECT_EQ(image->geometry(), QRect(10, 10, 40, 40));
    EXPECT_TRUE(pic->displayList().empty());
}

}  // namespace
}  // namespace molva::ui
