/*
 * Sends real Tab and Shift+Tab key events through a window and collects each press whose focus
 * ends elsewhere than the Tab order predicts. The order is read once, before the walk, and both
 * the expected and the reached control come from that list. Each press first puts the focus on its
 * own starting control, so one wrong landing does not spoil the presses after it.
 */
#include "platform/ui/tab_order_check.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/ui/form.h"
#include "platform/ui/tab_order.h"
#include "platform/ui/twips.h"

namespace molva::ui {

namespace {

// A control as the test report names it: its Qt class, its place in twips and its text.
std::string named(const QWidget* w) {
    if (!w) return "nothing";
    QString text;
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
    else if (auto* e = qobject_cast<const QLineEdit*>(w)) text = e->text();
    else if (auto* c = qobject_cast<const QComboBox*>(w)) text = c->currentText();
    text = text.simplified().left(16);
    std::string name = std::string(w->metaObject()->className()) + "(" + std::to_string(toTwips(w->x())) + "," +
                       std::to_string(toTwips(w->y())) + ")";
    if (!text.isEmpty()) name += " \"" + text.toStdString() + "\"";
    return name;
}

// Presses the key where the focus is, as the keyboard does; the control of the order it lands on.
QWidget* press(QWidget* window, const std::vector<QWidget*>& order, QWidget* from, bool back) {
    from->setFocus(Qt::OtherFocusReason);
    // The focus may sit on an inner part of the control, so the event goes to the widget that
    // really holds it.
    QWidget* target = window->focusWidget() ? window->focusWidget() : from;
    QKeyEvent key(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    QApplication::sendEvent(target, &key);
    return tabStopOf(order, window->focusWidget());
}

}  // namespace

std::vector<std::string> checkTabOrder(const Form& form) {
    QWidget* window = form.window();
    const std::vector<QWidget*> order = tabOrder(window);
    std::vector<std::string> problems;
    const std::size_t n = order.size();
    if (n < 2) return problems;
    for (std::size_t k = 0; k < n; ++k) {
        for (const bool back : {false, true}) {
            // The order is a ring: with n = 3, Shift+Tab from k = 0 expects (0 + 3 - 1) % 3 = 2.
            // Adding n first keeps the unsigned index from wrapping below zero.
            QWidget* expected = order[back ? (k + n - 1) % n : (k + 1) % n];
            QWidget* landed = press(window, order, order[k], back);
            if (landed != expected)
                problems.push_back(form.name() + ": " + (back ? "Shift+Tab" : "Tab") + " from " + named(order[k]) +
                                   " goes to " + named(landed) + ", not to " + named(expected));
        }
    }
    return problems;
}

}  // namespace molva::ui
