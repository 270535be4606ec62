/*
 * Lets focus enter a list that has no current row without choosing one, and has paintEvent draw
 * the focus frame that focusInEvent's repaint asks for.
 */
#include "platform/ui/list_widget.h"

#include <QFocusEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace molva::ui::detail {

void ListWidget::focusInEvent(QFocusEvent* e) {
    if (currentIndex().isValid()) {
        QListWidget::focusInEvent(e);
        return;
    }
    // The item view's own focus-in would make the first row current; the scroll area's does not.
    QAbstractScrollArea::focusInEvent(e);
    // Without this repaint the frame could be missing until something else redraws the list.
    viewport()->update();
}

void ListWidget::paintEvent(QPaintEvent* e) {
    QListWidget::paintEvent(e);
    if (!hasFocus() || currentIndex().isValid()) return;
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // Some styles draw the frame only when focus is marked as moved by keyboard.
    focus.state |= QStyle::State_KeyboardFocusChange;
    focus.backgroundColor = palette().color(QPalette::Base);
    focus.rect = count() > 0 ? visualItemRect(item(0)) : viewport()->rect();
    focus.rect.setLeft(0);
    focus.rect.setRight(viewport()->width() - 1);
    QPainter painter(viewport());
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

}  // namespace molva::ui::detail
