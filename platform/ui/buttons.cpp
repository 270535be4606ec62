/*
 * Wraps three Qt button widgets so that a Click handler runs for both the user and the code. A
 * click by the user arrives as the widget's clicked signal and goes through runFromWindowSystem; a
 * press or a new value set by code goes through runHandler. Values live in the widgets alone, and
 * the setters block widget signals while they write them.
 */
#include "platform/ui/buttons.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "platform/ui/handler.h"

namespace molva::ui {

// --- CommandButton ------------------------------------------------------------------------------

namespace {

// Return and keypad Enter click a button that has the focus, as Space does; Qt leaves them to the
// window's default button unless the button is a dialog's.
class PushButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    // Keypad Enter carries KeypadModifier, so that bit is masked out; Ctrl+Return still goes to
    // Qt. A key held down clicks once, and its repeats are accepted so that they go no further.
    void keyPressEvent(QKeyEvent* e) override {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (!e->isAutoRepeat()) click();
            e->accept();
            return;
        }
        QPushButton::keyPressEvent(e);
    }
};

}  // namespace

CommandButton::CommandButton(Parent parent, std::string_view caption)
    : Control(new PushButton(toQString(caption), parent.widget()), true) {
    // In a dialog Qt would let a focused button take over as the default; with this off,
    // setDefault decides.
    button()->setAutoDefault(false);
    QObject::connect(button(), &QPushButton::clicked, button(), [this] {
        if (onClick) runFromWindowSystem([this] { onClick(); });
    });
}

// Called here, while onClick still exists, because the widget's connection reads it through this.
CommandButton::~CommandButton() { destroyWidget(); }

QPushButton* CommandButton::button() const { return static_cast<QPushButton*>(widget()); }
std::string CommandButton::caption() const { return fromQString(button()->text()); }
void CommandButton::setCaption(std::string_view caption) { button()->setText(toQString(caption)); }
void CommandButton::setDefault(bool on) { button()->setDefault(on); }
// Goes past QPushButton::click(), which does nothing on a disabled button.
void CommandButton::press() { runHandler(onClick); }

void CommandButton::copyDesignFrom(const CommandButton& other) {
    Control::copyDesignFrom(other);
    button()->setText(other.button()->text());
}

// --- CheckBox -----------------------------------------------------------------------------------

namespace {
// Unchecked casts: box() is only for a CheckBox's widget, radio() only for an OptionButton's.
QCheckBox* box(const Control& c) { return static_cast<QCheckBox*>(c.widget()); }
QRadioButton* radio(const Control& c) { return static_cast<QRadioButton*>(c.widget()); }
}  // namespace

CheckBox::CheckBox(Parent parent, std::string_view caption)
    : Control(new QCheckBox(toQString(caption), parent.widget()), true) {
    widget()->setAutoFillBackground(true);
    // setCheckState does not emit clicked, so a change by code runs Click once, from setValue.
    QObject::connect(box(*this), &QCheckBox::clicked, widget(), [this] {
        if (onClick) runFromWindowSystem([this] { onClick(); });
    });
}

CheckBox::~CheckBox() { destroyWidget(); }

std::string CheckBox::caption() const { return fromQString(box(*this)->text()); }
void CheckBox::setCaption(std::string_view caption) { box(*this)->setText(toQString(caption)); }

// Mapped by name because the numbers differ: Qt has PartiallyChecked as 1 and Checked as 2, here
// Checked is 1 and Grayed 2.
int CheckBox::value() const {
    switch (box(*this)->checkState()) {
    case Qt::Unchecked: return Unchecked;
    case Qt::Checked: return Checked;
    case Qt::PartiallyChecked: return Grayed;
    }
    return Unchecked;
}

void CheckBox::setValue(int value) {
    if (value < 0 || value > 2) throw PropertyError("无效的属性值");
    if (value == this->value()) return;
    {
        // The block ends before the handler runs, so changes the handler makes to this widget send
        // their signals as usual.
        QSignalBlocker block(widget());
        if (value == Grayed) box(*this)->setTristate(true);
        box(*this)->setCheckState(value == Checked ? Qt::Checked : value == Grayed ? Qt::PartiallyChecked : Qt::Unchecked);
    }
    runHandler(onClick);
}

void CheckBox::copyDesignFrom(const CheckBox& other) {
    Control::copyDesignFrom(other);
    // Written straight to the widget rather than through setValue, so copying runs no Click.
    QSignalBlocker block(widget());
    box(*this)->setText(box(other)->text());
    box(*this)->setTristate(box(other)->isTristate());
    box(*this)->setCheckState(box(other)->checkState());
}

// --- OptionButton -------------------------------------------------------------------------------

OptionButton::OptionButton(Parent parent, std::string_view caption)
    : Control(new QRadioButton(toQString(caption), parent.widget()), true) {
    widget()->setAutoFillBackground(true);
    // The user's click on a button already selected runs Click too, while setValue(true) on it
    // returns early.
    QObject::connect(radio(*this), &QRadioButton::clicked, widget(), [this] {
        if (onClick) runFromWindowSystem([this] { onClick(); });
    });
}

OptionButton::~OptionButton() { destroyWidget(); }

std::string OptionButton::caption() const { return fromQString(radio(*this)->text()); }
void OptionButton::setCaption(std::string_view caption) { radio(*this)->setText(toQString(caption)); }
bool OptionButton::value() const { return radio(*this)->isChecked(); }

void OptionButton::setValue(bool on) {
    if (on == value()) return;
    {
        QSignalBlocker block(widget());
        if (on) {
            radio(*this)->setChecked(true);
        } else {
            // An exclusive button cannot be switched off by itself; code may.
            radio(*this)->setAutoExclusive(false);
            radio(*this)->setChecked(false);
            radio(*this)->setAutoExclusive(true);
        }
    }
    // Switching off runs nothing, neither here nor for the buttons that go off because this one
    // was selected.
    if (on) runHandler(onClick);
}

void OptionButton::copyDesignFrom(const OptionButton& other) {
    Control::copyDesignFrom(other);
    // The selected state is not copied here; in one container, selecting the copy would switch the
    // other off.
    radio(*this)->setText(radio(other)->text());
}

}  // namespace molva::ui
