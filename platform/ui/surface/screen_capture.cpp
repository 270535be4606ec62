/*
 * Grabs the primary screen through Qt and paints it over a picture's scale rectangle; a null image
 * carries a failed grab through to a false result, before the picture is touched.
 */
#include "platform/ui/surface/screen_capture.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include "platform/ui/surface/picture_box.h"

namespace molva::ui {

QImage QtScreenCapture::grabDesktop() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    // Window id 0 means the whole screen, not one window.
    const QPixmap shot = screen->grabWindow(0);
    if (shot.isNull()) return {};
    return shot.toImage().convertToFormat(QImage::Format_RGB32);
}

bool paintDesktop(PictureBox& picture, ScreenCapture& capture) {
    const QImage shot = capture.grabDesktop();
    if (shot.isNull()) return false;
    picture.PaintPicture(shot, picture.scaleLeft(), picture.scaleTop(), picture.scaleWidth(), picture.scaleHeight());
    return true;
}

}  // namespace molva::ui
