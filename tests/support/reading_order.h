#pragma once
// Reading order as a person checks it, written apart from the code that computes the Tab order:
// the window's Tab walk is made with key presses, and every two stops of it must keep two plain
// rules of a page. A control wholly above another comes first; of two controls whose tops are
// level, the one on the left comes first. Controls of a frame or picture box are compared by
// where their container stands among the other's neighbours. Pairs the rules do not decide (rows
// that overlap, controls side by side at different heights) are left alone; an option group's
// stop is left out (the group stands where its first button does), and so is every window that
// fixes its own order.
#include <QApplication>
#include <QKeyEvent>
#include <QRadioButton>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace molva::testing {

// The stops Tab visits from `start`, by key presses, until the focus comes back (at most `most`).
inline std::vector<QWidget*> tabWalk(QWidget* window, QWidget* start, int most = 400) {
    std::vector<QWidget*> walk;
    start->setFocus(Qt::OtherFocusReason);
    QWidget* at = window->focusWidget();
    for (int i = 0; at && i < most; ++i) {
        walk.push_back(at);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(at, &key);
        at = window->focusWidget();
        if (at == walk.front()) break;
    }
    return walk;
}

// Whether the rules put `a` before `b` (false where they do not decide).
inline bool readsBefore(const QWidget* a, const QWidget* b) {
    // The two controls, or the containers that hold them, as children of one parent.
    const QWidget* ua = a;
    for (; ua; ua = ua->parentWidget()) {
        const QWidget* ub = b;
        while (ub && ub->parentWidget() != ua->parentWidget()) ub = ub->parentWidget();
        if (!ub) continue;
        if (ua == ub) return false;  // one holds the other
        const QRect pa = ua->geometry(), pb = ub->geometry();
        if (pa.y() + pa.height() <= pb.y()) return true;
        return pa.y() == pb.y() && pa.x() + pa.width() <= pb.x();
    }
    return false;
}

// One line per pair of the window's Tab walk that reads out of order.
inline std::vector<std::string> readingOrderProblems(QWidget* window, QWidget* start) {
    std::vector<std::string> problems;
    const auto fixed = window->findChildren<QWidget*>();
    for (const QWidget* w : fixed)
        if (w->property("molvaTabIndex").isValid()) return problems;
    std::vector<QWidget*> walk = tabWalk(window, start);
    std::erase_if(walk, [](QWidget* w) { return qobject_cast<QRadioButton*>(w) != nullptr; });
    // The walk is a round: it begins where the rules put a stop after the one before it.
    std::size_t turns = 0, first = 0;
    for (std::size_t i = 0; i < walk.size(); ++i) {
        QWidget* const next = walk[(i + 1) % walk.size()];
        if (readsBefore(next, walk[i])) {
            ++turns;
            first = (i + 1) % walk.size();
        }
    }
    std::rotate(walk.begin(), walk.begin() + static_cast<std::ptrdiff_t>(first), walk.end());
    const auto name = [](const QWidget* w) {
        return std::string(w->metaObject()->className()) + "(" + std::to_string(w->x()) + "," +
               std::to_string(w->y()) + ")";
    };
    for (std::size_t i = 0; i < walk.size(); ++i)
        for (std::size_t j = i + 1; j < walk.size(); ++j)
            if (readsBefore(walk[j], walk[i]))
                problems.push_back("Tab reaches " + name(walk[i]) + " before " + name(walk[j]) +
                                   ", which reads before it");
    if (turns > 1 && problems.empty()) problems.push_back("the Tab walk turns back more than once");
    return problems;
}

}  // namespace molva::testing
