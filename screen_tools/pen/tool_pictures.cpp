/*
 * Draws the palette's pictures and its window icon with a painter instead of loading them. Each
 * tool picture is a small function handed to a shared helper, which prepares a fresh white square
 * and a dark round pen, then lets the function draw. Since every picture has its own painter, a
 * pen, brush or rotation set for one cannot reach the next.
 */
#include "screen_tools/pen/tool_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace molva::screen_pen {

namespace {

constexpr int kSide = 25;  // pixels: the images are 375 twips square

QImage blank() {
    QImage im(kSide, kSide, QImage::Format_ARGB32);
    im.fill(Qt::white);
    return im;
}

// The line starts at the tip, and changing its length or angle keeps that start, so both barbs
// spring from the tip. For tip (20, 5) and from (5, 20) the shaft's angle is 225 degrees, and the
// barbs lie at 253 and 197.
void arrowHeadAt(QPainter& p, QPointF tip, QPointF from) {
    const QLineF shaft(tip, from);
    QLineF barb = shaft;
    barb.setLength(6);
    barb.setAngle(shaft.angle() + 28);
    p.drawLine(barb);
    barb.setAngle(shaft.angle() - 28);
    p.drawLine(barb);
}

template <class Paint>
QImage picture(Paint paint) {
    QImage im = blank();
    QPainter p(&im);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 20, 20), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    paint(p);
    return im;
}

}  // namespace

// The pictures carry no names, so a caller can tell them apart only by position; keep the order.
std::vector<QImage> toolPictures() {
    std::vector<QImage> list;
    list.push_back(picture([](QPainter& p) {  // freehand
        QPainterPath path(QPointF(4, 17));
        path.cubicTo(8, 4, 12, 22, 15, 11);
        path.cubicTo(17, 5, 20, 8, 21, 6);
        p.drawPath(path);
    }));
    list.push_back(picture([](QPainter& p) { p.drawLine(QPointF(5, 20), QPointF(20, 5)); }));  // line
    list.push_back(picture([](QPainter& p) {  // single arrow
        p.drawLine(QPointF(5, 20), QPointF(20, 5));
        arrowHeadAt(p, {20, 5}, {5, 20});
    }));
    list.push_back(picture([](QPainter& p) {  // double arrow
        p.drawLine(QPointF(5, 20), QPointF(20, 5));
        arrowHeadAt(p, {20, 5}, {5, 20});
        arrowHeadAt(p, {5, 20}, {20, 5});
    }));
    // Half-pixel edges centre the stroke on a pixel row or column.
    list.push_back(picture([](QPainter& p) { p.drawRect(QRectF(4.5, 7.5, 16, 11)); }));     // rectangle
    list.push_back(picture([](QPainter& p) { p.drawEllipse(QRectF(3.5, 6.5, 18, 12)); }));  // ellipse
    list.push_back(picture([](QPainter& p) {  // eraser
        // The origin moves to the middle of the 25-pixel square first, so the eraser turns about
        // its own centre.
        p.translate(12.5, 12.5);
        p.rotate(-35);
        p.setBrush(QColor(235, 120, 120));
        p.drawRect(QRectF(-9, -4.5, 9, 9));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0, -4.5, 9, 9));
    }));
    list.push_back(picture([](QPainter& p) {  // clear: start again
        p.setPen(QPen(QColor(20, 110, 40), 2, Qt::SolidLine, Qt::RoundCap));
        // Angles are in sixteenths of a degree: from 60 counter-clockwise through 280 to 340,
        // leaving an 80-degree gap on the right, with the head at the 60-degree end.
        p.drawArc(QRectF(5, 5, 15, 15), 60 * 16, 280 * 16);
        arrowHeadAt(p, {16.5, 6.2}, {11.5, 4.0});
    }));
    list.push_back(picture([](QPainter& p) {  // cancel drawing
        p.setPen(QPen(QColor(200, 30, 30), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 6), QPointF(19, 19));
        p.drawLine(QPointF(19, 6), QPointF(6, 19));
    }));
    return list;
}

QIcon paletteIcon() {
    QImage im(32, 32, QImage::Format_ARGB32);
    im.fill(Qt::transparent);
    QPainter p(&im);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(QColor(230, 40, 40));
    // A pen lying from the top right to its nib at the bottom left.
    QPolygonF body;
    body << QPointF(27, 3) << QPointF(30, 6) << QPointF(10, 26) << QPointF(4, 28) << QPointF(6, 22);
    p.drawPolygon(body);
    p.setPen(QPen(QColor(230, 40, 40), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3, 30), QPointF(14, 30));
    // Painting must be finished before the image is converted.
    p.end();
    return QIcon(QPixmap::fromImage(im));
}

}  // namespace molva::screen_pen
