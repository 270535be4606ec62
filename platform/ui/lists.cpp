/*
 * Puts index checks, sorted insertion and event hooks around a Qt list and a Qt combo box. The Qt
 * widgets hold the rows, their texts and their item data; the controls add little more than the
 * sorted, style and locked settings. What the user does reaches the hooks through Qt signals or
 * overridden events. Code that inserts, removes or selects blocks the widget's signals first and,
 * where a hook is due, runs it itself afterwards.
 */
#include "platform/ui/lists.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

#include "platform/ui/handler.h"
#include "platform/ui/list_widget.h"

namespace molva::ui {

namespace {

// The place of a new item in a sorted list: after the items that compare lower or equal,
// letter case ignored.
template <class TextAt>
int sortedPlace(int count, const QString& text, TextAt textAt) {
    // Binary search in [lo, hi) for the first greater item. Adding "b" to b, B, c: mid 1 compares
    // equal, so lo becomes 2; mid 2 is greater, so hi becomes 2, and the new item goes to 2,
    // behind its equals. The items must already be in this order.
    int lo = 0;
    int hi = count;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (QString::compare(textAt(mid), text, Qt::CaseInsensitive) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

}  // namespace

// --- ListBox ------------------------------------------------------------------------------------

ListBox::ListBox(Parent parent, bool sorted) : Control(new detail::ListWidget(parent.widget()), true), sorted_(sorted) {
    list()->setSelectionMode(QAbstractItemView::SingleSelection);
    // Fires for the user's moves only, as setListIndex and the row changes block the list's
    // signals.
    QObject::connect(list(), &QListWidget::currentRowChanged, list(), [this] {
        if (onClick) runFromWindowSystem([this] { onClick(); });
    });
    QObject::connect(list(), &QListWidget::itemDoubleClicked, list(), [this] {
        if (onDblClick) runFromWindowSystem([this] { onDblClick(); });
    });
}

// The widget goes here, while onClick and onDblClick still exist, because the connected lambdas
// reach them through this.
ListBox::~ListBox() { destroyWidget(); }

QListWidget* ListBox::list() const { return static_cast<QListWidget*>(widget()); }

// Callers pass listCount() - 1 for an existing row and listCount() for an insertion. In an empty
// list the former is -1, so every index throws.
void ListBox::checkIndex(int index, int last) const {
    if (index < 0 || index > last) throw PropertyError("无效的列表索引");
}

void ListBox::addItem(std::string_view text, int index) {
    const QString q = toQString(text);
    const int count = listCount();
    int at = index;
    // Any negative index means the end or the sorted place. An explicit index is used as given,
    // even in a sorted list.
    if (index < 0) {
        at = sorted_ ? sortedPlace(count, q, [this](int i) { return list()->item(i)->text(); }) : count;
    } else {
        checkIndex(index, count);
    }
    QSignalBlocker block(list());
    list()->insertItem(at, q);
}

void ListBox::removeItem(int index) {
    checkIndex(index, listCount() - 1);
    // Taking the current row makes Qt move to another one; blocked, that move runs no Click.
    QSignalBlocker block(list());
    // takeItem hands over ownership, so the item must be deleted here.
    delete list()->takeItem(index);
}

void ListBox::clear() {
    QSignalBlocker block(list());
    list()->clear();
}

int ListBox::listCount() const { return list()->count(); }

std::string ListBox::item(int index) const {
    checkIndex(index, listCount() - 1);
    return fromQString(list()->item(index)->text());
}

void ListBox::setItem(int index, std::string_view text) {
    checkIndex(index, listCount() - 1);
    list()->item(index)->setText(toQString(text));
}

long ListBox::itemData(int index) const {
    checkIndex(index, listCount() - 1);
    // A row whose data was never set gives 0.
    return static_cast<long>(list()->item(index)->data(Qt::UserRole).toLongLong());
}

void ListBox::setItemData(int index, long value) {
    checkIndex(index, listCount() - 1);
    list()->item(index)->setData(Qt::UserRole, static_cast<qlonglong>(value));
}

int ListBox::listIndex() const { return list()->currentRow(); }

void ListBox::setListIndex(int index) {
    if (index != -1) checkIndex(index, listCount() - 1);
    if (index == listIndex()) return;
    {
        // Blocked so that the connected lambda does not run Click as well. The block ends before
        // runHandler, so the handler runs once and with the list's signals working again.
        QSignalBlocker block(list());
        list()->setCurrentRow(index);
        // Qt keeps the current row and the selection apart, and -1 has to end both.
        if (index < 0) list()->clearSelection();
    }
    runHandler(onClick);
}

std::string ListBox::text() const {
    const int i = listIndex();
    return i < 0 ? std::string() : fromQString(list()->item(i)->text());
}

int ListBox::topIndex() const {
    // The point just inside the top left corner lies on the first row in view; an empty list has
    // none there and gives 0.
    const QModelIndex top = list()->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

void ListBox::setTopIndex(int index) {
    checkIndex(index, listCount() - 1);
    list()->scrollToItem(list()->item(index), QAbstractItemView::PositionAtTop);
}

void ListBox::copyDesignFrom(const ListBox& other) {
    Control::copyDesignFrom(other);
    sorted_ = other.sorted_;
    QSignalBlocker block(list());
    // Appends the texts in the other list's order; item data and the current row are not copied.
    for (int i = 0; i < other.listCount(); ++i) list()->addItem(other.list()->item(i)->text());
}

// --- ComboBox -----------------------------------------------------------------------------------

namespace detail {

// The Qt combo box behind ComboBox: it offers keys and focus changes to the hooks and refuses
// input while the box is locked. box_ is not owned and is null once detach has run, so every use
// tests it.
class ComboWidget : public QComboBox {
public:
    ComboWidget(QWidget* parent, ComboBox* box) : QComboBox(parent), box_(box) {}
    void detach() { box_ = nullptr; }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (box_ && box_->locked_) {
            // Accepted, so that the key does not travel on to the parent widget.
            e->accept();
            return;
        }
        // Keys without text, such as the arrows, skip the hook and go straight to Qt.
        if (box_ && box_->onKeyPress && !e->text().isEmpty()) {
            // Return and keypad Enter both count as 13; other keys give their first UTF-16 unit.
            // For "a" the hook gets 97: left alone the key goes on as it came, set to 65 it
            // arrives as "A", set to 0 it is dropped.
            const int code = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter ? 13 : e->text().at(0).unicode();
            int key = code;
            ComboBox* b = box_;
            runFromWindowSystem([&] { b->onKeyPress(key); });
            if (key == 0) {
                e->accept();
                return;
            }
            if (key != code) {
                QKeyEvent replaced(e->type(), key == 13 ? Qt::Key_Return : Qt::Key_unknown, e->modifiers(),
                                   QString(QChar(static_cast<char16_t>(key))));
                QComboBox::keyPressEvent(&replaced);
                return;
            }
        }
        QComboBox::keyPressEvent(e);
    }
    void showPopup() override {
        if (box_ && box_->locked_) return;
        QComboBox::showPopup();
    }
    void wheelEvent(QWheelEvent* e) override {
        // The wheel changes the item even with the list closed, so locking has to stop it too.
        if (box_ && box_->locked_) return;
        QComboBox::wheelEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override {
        QComboBox::focusInEvent(e);
        report(true, e);
    }
    void focusOutEvent(QFocusEvent* e) override {
        QComboBox::focusOutEvent(e);
        report(false, e);
    }

private:
    void report(bool in, QFocusEvent* e) {
        if (!box_) return;
        const auto r = e->reason();
        // With these reasons focus has not moved to another control: the window was switched, or a
        // popup or the menu bar opened. Opening the box's own list therefore runs no onLostFocus.
        if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason || r == Qt::MenuBarFocusReason) return;
        const auto& hook = in ? box_->onGotFocus : box_->onLostFocus;
        if (hook) runFromWindowSystem([&hook] { hook(); });
    }
    ComboBox* box_;
};

}  // namespace detail

// The widget gets this before the members below are built, which works because its constructor
// only stores the pointer.
ComboBox::ComboBox(Parent parent, ComboStyle style, bool sorted)
    : Control(new detail::ComboWidget(parent.widget(), this), true), style_(style), sorted_(sorted) {
    QComboBox* c = combo();
    c->setMaxVisibleItems(8);
    if (style == ComboStyle::DropDownCombo) {
        c->setEditable(true);
        // Otherwise Return would add the typed text to the list.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr);
        // Typing only: a pick or a text set by code changes the edit text without textEdited.
        QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c, [this] {
            if (onChange) runFromWindowSystem([this] { onChange(); });
        });
    }
    // Qt sends activated for the user's picks only, also when the same item is picked again.
    QObject::connect(c, &QComboBox::activated, c, [this] {
        if (onClick) runFromWindowSystem([this] { onClick(); });
    });
}

ComboBox::~ComboBox() {
    // Must come before destroyWidget: an event sent while the widget goes, such as a focus-out,
    // then finds no box to report to.
    static_cast<detail::ComboWidget*>(combo())->detach();
    destroyWidget();
}

QComboBox* ComboBox::combo() const { return static_cast<QComboBox*>(widget()); }

void ComboBox::checkIndex(int index, int last) const {
    if (index < 0 || index > last) throw PropertyError("无效的列表索引");
}

void ComboBox::addItem(std::string_view text, int index) {
    const QString q = toQString(text);
    const int count = listCount();
    int at = index;
    if (index < 0) {
        at = sorted_ ? sortedPlace(count, q, [this](int i) { return combo()->itemText(i); }) : count;
    } else {
        checkIndex(index, count);
    }
    QSignalBlocker block(combo());
    const QString edit = style_ == ComboStyle::DropDownCombo ? combo()->currentText() : QString();
    const int current = combo()->currentIndex();
    combo()->insertItem(at, q);
    // The first item of a list does not select itself, nor does it replace the typed text.
    if (current < 0) combo()->setCurrentIndex(-1);
    if (style_ == ComboStyle::DropDownCombo) combo()->setEditText(edit);
}

void ComboBox::removeItem(int index) {
    checkIndex(index, listCount() - 1);
    QSignalBlocker block(combo());
    // Removing the current item makes Qt take a neighbour and show its text. With a, b, c and b
    // current, removing b makes c current in Qt, but the edit text is put back to b, so listIndex
    // gives -1.
    const QString edit = style_ == ComboStyle::DropDownCombo ? combo()->currentText() : QString();
    combo()->removeItem(index);
    if (style_ == ComboStyle::DropDownCombo) combo()->setEditText(edit);
}

void ComboBox::clear() {
    QSignalBlocker block(combo());
    combo()->clear();
    if (style_ == ComboStyle::DropDownCombo) combo()->clearEditText();
}

int ComboBox::listCount() const { return combo()->count(); }

std::string ComboBox::item(int index) const {
    checkIndex(index, listCount() - 1);
    return fromQString(combo()->itemText(index));
}

long ComboBox::itemData(int index) const {
    checkIndex(index, listCount() - 1);
    return static_cast<long>(combo()->itemData(index).toLongLong());
}

void ComboBox::setItemData(int index, long value) {
    checkIndex(index, listCount() - 1);
    combo()->setItemData(index, static_cast<qlonglong>(value));
}

int ComboBox::listIndex() const {
    const int i = combo()->currentIndex();
    if (i < 0) return -1;
    // Qt keeps its index while the user types. After picking "b" at 1 and typing "bx", Qt still
    // says 1, but the texts differ and the result is -1.
    if (style_ == ComboStyle::DropDownCombo && combo()->currentText() != combo()->itemText(i)) return -1;
    return i;
}

void ComboBox::setListIndex(int index) {
    if (index != -1) checkIndex(index, listCount() - 1);
    // Compares with listIndex, not Qt's own index: -1 on a box whose typed text is not the current
    // item's returns here and leaves that text alone.
    if (index == listIndex()) return;
    {
        QSignalBlocker block(combo());
        combo()->setCurrentIndex(index);
    }
    runHandler(onClick);
}

std::string ComboBox::text() const { return fromQString(combo()->currentText()); }

void ComboBox::setText(std::string_view text) {
    const QString q = toQString(text);
    if (style_ == ComboStyle::DropDownList) {
        // With duplicates the first match is selected.
        const int i = combo()->findText(q, Qt::MatchExactly);
        if (i < 0) throw PropertyError("列表中没有该项");
        setListIndex(i);
        return;
    }
    if (q == combo()->currentText()) return;
    {
        QSignalBlocker block(combo());
        combo()->setEditText(q);
    }
    // setEditText does not send textEdited, so Change has to be run here.
    runHandler(onChange);
}

void ComboBox::setLocked(bool on) {
    locked_ = on;
    // A drop-down list has no line edit. In an editable box read-only also stops edits that do not
    // come through keyPressEvent, such as a paste from the context menu.
    if (combo()->lineEdit()) combo()->lineEdit()->setReadOnly(on);
}

void ComboBox::copyDesignFrom(const ComboBox& other) {
    Control::copyDesignFrom(other);
    sorted_ = other.sorted_;
    QSignalBlocker block(combo());
    for (int i = 0; i < other.listCount(); ++i) combo()->addItem(other.combo()->itemText(i));
    combo()->setCurrentIndex(other.combo()->currentIndex());
    // Has to follow setCurrentIndex, which puts the item's text into the edit field.
    if (style_ == ComboStyle::DropDownCombo) combo()->setEditText(other.combo()->currentText());
    // Goes through setLocked so that the line edit becomes read-only too.
    setLocked(other.locked_);
}

}  // namespace molva::ui
