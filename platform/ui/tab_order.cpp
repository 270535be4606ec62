#include "platform/ui/tab_order.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include <QApplication>
#include <QPointer>
#include <QRadioButton>
#include <QVariant>
#include <QWidget>

#include "platform/ui/control.h"

namespace molva::ui {

namespace {

constexpr const char* kTabIndex = "molvaTabIndex";
constexpr const char* kTabGroupName = "molvaTabGroup";

// Kept by a Tab group's container: where the focus was last inside it, and where Tab enters at
// first.
class TabGroup : public QObject {
public:
    TabGroup(QWidget* container, QWidget* entry) : QObject(container), entry(entry) {
        setObjectName(QString::fromLatin1(kTabGroupName));
        QObject::connect(qApp, &QApplication::focusChanged, this, [this, container](QWidget*, QWidget* now) {
            if (now && container->isAncestorOf(now)) last = now;
        });
    }
    QPointer<QWidget> entry;
    QPointer<QWidget> last;
};

TabGroup* groupOf(const QWidget* container) {
    // Found by name: a class without its own meta-object cannot be told apart by a cast.
    return static_cast<TabGroup*>(
        container->findChild<QObject*>(QString::fromLatin1(kTabGroupName), Qt::FindDirectChildrenOnly));
}

// The one stop of a group among its controls that Tab can reach now.
QWidget* groupStop(const TabGroup& group, const std::vector<QWidget*>& inside) {
    for (QWidget* w : {group.last.data(), group.entry.data()})
        if (w && std::find(inside.begin(), inside.end(), w) != inside.end()) return w;
    return inside.front();
}

bool isTabStop(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy();
}

struct Unit {
    QWidget* widget;
    QRect place;                     // in its container
    std::vector<QWidget*> inside;    // a container's stops in order; empty for a stop itself
    QRadioButton* option = nullptr;  // an option button of a group
};

// Rows from top to bottom, left to right within a row.
void readingOrder(std::vector<Unit>& units) {
    std::stable_sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) {
        return a.place.top() != b.place.top() ? a.place.top() < b.place.top() : a.place.left() < b.place.left();
    });
    struct Row {
        QRect anchor;
        std::vector<Unit> units;
    };
    std::vector<Row> rows;
    for (Unit& u : units) {
        Row* row = nullptr;
        for (Row& r : rows) {
            const int smaller = std::min(r.anchor.height(), u.place.height());
            if (2 * std::abs(r.anchor.top() - u.place.top()) <= smaller) {
                row = &r;
                break;
            }
        }
        if (!row) row = &rows.emplace_back(Row{u.place, {}});
        row->units.push_back(std::move(u));
    }
    units.clear();
    for (Row& r : rows) {
        std::stable_sort(r.units.begin(), r.units.end(),
                         [](const Unit& a, const Unit& b) { return a.place.left() < b.place.left(); });
        for (Unit& u : r.units) units.push_back(std::move(u));
    }
}

// The stops of a container that Tab can reach now, in order.
std::vector<QWidget*> collect(const QWidget* container) {
    std::vector<Unit> units;
    for (QObject* o : container->children()) {
        if (!o->isWidgetType()) continue;
        auto* w = static_cast<QWidget*>(o);
        if (w->isWindow() || w->isHidden() || !w->isEnabled()) continue;
        if (isTabStop(w)) {
            auto* option = qobject_cast<QRadioButton*>(w);
            units.push_back({w, w->geometry(), {}, option && option->autoExclusive() ? option : nullptr});
        } else if (auto inside = collect(w); !inside.empty()) {
            if (const TabGroup* group = groupOf(w)) inside = {groupStop(*group, inside)};
            units.push_back({w, w->geometry(), std::move(inside)});
        }
    }
    readingOrder(units);
    // Option buttons of one container are one stop, as on the classic platform: the one that is
    // on, else the first; the arrow keys move among them. The group stands where its first
    // button stands.
    QRadioButton* groupStop = nullptr;
    for (const Unit& u : units)
        if (u.option && (!groupStop || (u.option->isChecked() && !groupStop->isChecked()))) groupStop = u.option;
    std::vector<QWidget*> out;
    bool groupPlaced = false;
    for (const Unit& u : units) {
        if (!u.inside.empty()) {
            out.insert(out.end(), u.inside.begin(), u.inside.end());
        } else if (u.option) {
            if (!groupPlaced) out.push_back(groupStop);
            groupPlaced = true;
        } else {
            out.push_back(u.widget);
        }
    }
    return out;
}

}  // namespace

void setTabGroup(QWidget* container, const Control* entry) {
    if (TabGroup* group = groupOf(container)) {
        group->entry = entry ? entry->widget() : nullptr;
        return;
    }
    new TabGroup(container, entry ? entry->widget() : nullptr);
}

void setTabOrder(std::initializer_list<const Control*> order) {
    int index = 0;
    const Control* previous = nullptr;
    for (const Control* c : order) {
        c->widget()->setProperty(kTabIndex, index++);
        // Qt's own chain too, for whatever walks it.
        if (previous) QWidget::setTabOrder(previous->widget(), c->widget());
        previous = c;
    }
}

std::vector<QWidget*> tabOrder(QWidget* window) {
    std::vector<QWidget*> order = collect(window);
    // The order a window fixes comes first.
    std::vector<std::pair<int, QWidget*>> fixed;
    std::vector<QWidget*> rest;
    for (QWidget* w : order) {
        const QVariant index = w->property(kTabIndex);
        if (index.isValid())
            fixed.emplace_back(index.toInt(), w);
        else
            rest.push_back(w);
    }
    if (fixed.empty()) return order;
    std::stable_sort(fixed.begin(), fixed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    order.clear();
    for (const auto& f : fixed) order.push_back(f.second);
    order.insert(order.end(), rest.begin(), rest.end());
    return order;
}

QWidget* tabStopOf(const std::vector<QWidget*>& order, QWidget* w) {
    for (; w; w = w->parentWidget()) {
        if (std::find(order.begin(), order.end(), w) != order.end()) return w;
        if (groupOf(w))
            for (QWidget* stop : order)
                if (w->isAncestorOf(stop)) return stop;
    }
    return nullptr;
}

}  // namespace molva::ui
