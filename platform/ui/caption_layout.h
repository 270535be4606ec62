#pragma once
// How a caption is laid out in a rectangle, the way QPainter::drawText(rect, flags, text) lays
// it out (lines broken at word boundaries, a word too long for a line broken anywhere, each line
// placed by the alignment), with `lineGap` pixels of leading between lines. The labels draw and
// size themselves with it and the layout check measures what they and the other controls show.
#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QPainter;

namespace molva::ui {

// The size of the laid-out caption's line boxes in a room of the given width (the width only
// matters when the flags wrap).
QSize captionSize(const QFont& font, int width, int flags, int lineGap, const QString& text);

// Draws the caption into the rectangle with the painter's pen.
void drawCaption(QPainter& painter, const QFont& font, const QRect& rect, int flags, int lineGap, const QString& text);

// The box of the pixels the caption inks when drawn so (the pixels its glyphs cover by a quarter
// or more), in the rectangle's coordinates; a null box when nothing is inked.
QRect captionInk(const QFont& font, const QRect& rect, int flags, int lineGap, const QString& text);

// Where QLabel puts its text: inside its frame, contents margins and margin, and, for a framed
// label without an indent of its own, half an "x" in from the sides and the edge it is aligned to.
QRect labelCaptionRect(const QLabel& label);

}  // namespace molva::ui
