/*
 * Breaks captions into lines with QTextLayout, to size them, draw them or find the pixels they
 * ink. Each of these prepares the text with shown() and places its lines with layOut(), starting
 * at height 0; drawing and ink measuring then add the same shift from topOf(), so they agree on
 * where the text lands. Ink is found by drawing into a scratch image, and the results are kept for
 * the life of the process. The rectangle for a QLabel is worked out apart, from the label's own
 * settings.
 */
#include "platform/ui/caption_layout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>

namespace molva::ui {

namespace {

// A pixel is ink when the glyphs cover at least a quarter of it.
constexpr int kInkGrey = 255 - 64;

// A caption as shown with Qt::TextShowMnemonic: "&&" is "&", a lone "&" underlines the next
// character and is not shown.
QString withoutMnemonics(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Steps onto the character after the "&" and copies it untested, so "&Save && exit" gives
        // "Save & exit". An "&" at the very end has nothing to mark and stays.
        if (text[i] == u'&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

// The caption's lines laid out at the top of a room `width` wide, each placed across by the
// alignment; the height of all lines.
qreal layOut(QTextLayout& layout, int width, int flags, int lineGap) {
    const bool wrap = flags & (Qt::TextWordWrap | Qt::TextWrapAnywhere);
    QTextOption option;
    option.setWrapMode(!wrap ? QTextOption::ManualWrap
                             : (flags & Qt::TextWrapAnywhere) ? QTextOption::WrapAnywhere
                                                              : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const qreal leading = QFontMetricsF(layout.font()).leading() + lineGap;
    qreal height = -leading;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // Without wrapping the line gets a width no caption reaches, so only line separators break
        // it.
        line.setLineWidth(wrap ? std::max(0, width) : 0x01000000);
        // Rounded up so that each line starts on a whole pixel.
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        const qreal advance = line.horizontalAdvance();
        // A line wider than the room gets a negative x: an advance of 60 in a room of 40 starts at
        // -10 when centred, at -20 when aligned right.
        qreal x = 0;
        if (flags & Qt::AlignRight) x = width - advance;
        else if (flags & Qt::AlignHCenter) x = (width - advance) / 2;
        line.setPosition(QPointF(x, line.position().y()));
    }
    return std::max<qreal>(height, 0);
}

QString shown(QString text, int flags) {
    if (flags & Qt::TextShowMnemonic) text = withoutMnemonics(text);
    // "\r\n" goes first, or its "\r" would stay in the text. QTextLayout breaks lines at the
    // separator character, not at "\n".
    text.replace(QLatin1String("\r\n"), QStringLiteral("\n"));
    text.replace(u'\n', QChar::LineSeparator);
    return text;
}

// The vertical place of the lines in a room of the given height.
qreal topOf(int roomHeight, qreal height, int flags) {
    // Negative when the lines are higher than the room: 33 in a room of 20 gives -13 at the
    // bottom, -6.5 centred.
    if (flags & Qt::AlignBottom) return roomHeight - height;
    if (flags & Qt::AlignVCenter) return (roomHeight - height) / 2;
    return 0;
}

QRect measureInk(const QFont& font, const QSize& room, int flags, int lineGap, const QString& text) {
    QTextLayout layout(shown(text, flags), font);
    const qreal height = layOut(layout, room.width(), flags, lineGap);
    qreal width = 0;
    for (int i = 0; i < layout.lineCount(); ++i) width = std::max(width, layout.lineAt(i).horizontalAdvance());
    // Drawn on white with room around the rectangle for text that runs out of it.
    const int padX = static_cast<int>(std::ceil(width)) + 8;
    const int padY = static_cast<int>(std::ceil(height)) + 8;
    // The padding exceeds the text's own size, so overflow on either side stays in the image. A
    // room of 100 by 20 with text 60 by 33 has pads of 68 and 41 and an image of 236 by 102.
    QImage image(room.width() + 2 * padX, room.height() + 2 * padY, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        layout.draw(&painter, QPointF(padX, padY + topOf(room.height(), height, flags)));
    }
    // The bounds start inside out, so the first inked pixel sets all four, and right stays -1 when
    // there is none.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int row = 0; row < image.height(); ++row) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        for (int col = 0; col < image.width(); ++col)
            if (qGray(pixels[col]) <= kInkGrey) {
                left = std::min(left, col);
                right = std::max(right, col);
                top = std::min(top, row);
                bottom = std::max(bottom, row);
            }
    }
    if (right < 0) return {};
    // Back to the room's coordinates: columns 88 to 127 with a pad of 68 become 20 to 59. Ink left
    // of or above the room comes out negative.
    return QRect(QPoint(left - padX, top - padY), QPoint(right - padX, bottom - padY));
}

}  // namespace

QSize captionSize(const QFont& font, int width, int flags, int lineGap, const QString& text) {
    QTextLayout layout(shown(text, flags), font);
    const qreal height = layOut(layout, width, flags, lineGap);
    qreal natural = 0;
    // The widest line counts, not the room: 97.3 gives a width of 98.
    for (int i = 0; i < layout.lineCount(); ++i) natural = std::max(natural, layout.lineAt(i).naturalTextWidth());
    return QSize(static_cast<int>(std::ceil(natural)), static_cast<int>(std::ceil(height)));
}

void drawCaption(QPainter& painter, const QFont& font, const QRect& rect, int flags, int lineGap, const QString& text) {
    QTextLayout layout(shown(text, flags), font);
    const qreal height = layOut(layout, rect.width(), flags, lineGap);
    // Nothing is clipped here; a caption too large for the rectangle runs out of it.
    layout.draw(&painter, QPointF(rect.x(), rect.y() + topOf(rect.height(), height, flags)));
}

QRect captionInk(const QFont& font, const QRect& rect, int flags, int lineGap, const QString& text) {
    // Windows measure the same captions again and again: once per font, room and text.
    static std::map<std::tuple<QString, int, int, int, int, QString>, QRect> cache;
    // The key holds the room's size but not its place, so one measurement serves the same caption
    // anywhere. The map has no lock: calls must come from one thread.
    const auto key = std::make_tuple(font.key(), rect.width(), rect.height(), flags, lineGap, text);
    auto [it, fresh] = cache.try_emplace(key);
    if (fresh) it->second = measureInk(font, rect.size(), flags, lineGap, text);
    return it->second.isNull() ? QRect() : it->second.translated(rect.topLeft());
}

QRect labelCaptionRect(const QLabel& l) {
    const int margin = l.margin();
    QRect room = l.contentsRect().adjusted(margin, margin, -margin, -margin);
    int indent = l.indent();
    // An "x" 7 wide and a margin of 1 give 3 - 1 = 2; a margin of 4 gives -1, which the next test
    // drops.
    if (indent < 0 && l.frameWidth() > 0) indent = QFontMetrics(l.font()).horizontalAdvance(u'x') / 2 - margin;
    if (indent > 0) {
        const Qt::Alignment a = l.alignment();
        if (a & Qt::AlignLeft) room.setLeft(room.left() + indent);
        if (a & Qt::AlignRight) room.setRight(room.right() - indent);
        if (a & Qt::AlignTop) room.setTop(room.top() + indent);
        if (a & Qt::AlignBottom) room.setBottom(room.bottom() - indent);
    }
    return room;
}

}  // namespace molva::ui
