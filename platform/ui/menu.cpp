/*
 * Builds menus and their items on QMenu and QAction objects, which hold the caption, enabled,
 * visible and checked state. A Menu hangs on a form's menu bar or in another Menu, and choosing an
 * item runs its onClick through the triggered signal. Qt deletes submenus and actions with the
 * menu that owns them, so the pointers are QPointers, which then turn null.
 */
#include "platform/ui/menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/handler.h"

namespace molva::ui {

namespace {
// Captions are plain text: an ampersand is shown, not taken as a mnemonic.
QString menuText(std::string_view caption) { return toQString(caption).replace(u'&', QStringLiteral("&&")); }
// Undoes menuText: "A&B" is stored as "A&&B" and read back as "A&B".
std::string plainCaption(const QString& text) { return fromQString(QString(text).replace(QStringLiteral("&&"), QStringLiteral("&"))); }
}  // namespace

Menu::Menu(Form& form, std::string_view caption) {
    menu_ = form.menuBar()->addMenu(menuText(caption));
    form.syncMenuBar();
}
Menu::Menu(Menu& parent, std::string_view caption) { menu_ = parent.menu()->addMenu(menuText(caption)); }
// If the parent menu went first the pointer is null, and the delete does nothing.
Menu::~Menu() { delete menu_.data(); }

std::string Menu::caption() const { return plainCaption(menu_->title()); }
void Menu::setCaption(std::string_view caption) { menu_->setTitle(menuText(caption)); }
// The menu's action is its entry in the bar or parent menu, so state is kept there.
bool Menu::enabled() const { return menu_->menuAction()->isEnabled(); }
void Menu::setEnabled(bool on) { menu_->menuAction()->setEnabled(on); }
bool Menu::visible() const { return menu_->menuAction()->isVisible(); }
void Menu::setVisible(bool on) { menu_->menuAction()->setVisible(on); }

MenuItem::MenuItem(Menu& menu, std::string_view caption) {
    if (caption == "-") {
        action_ = menu.menu()->addSeparator();
    } else {
        action_ = menu.menu()->addAction(menuText(caption));
    }
    QObject::connect(action_, &QAction::triggered, action_, [this] {
        if (onClick) runFromWindowSystem([this] { onClick(); });
    });
}

MenuItem::~MenuItem() {
    if (action_) {
        // The triggered lambda holds this, so nothing may be sent during deletion.
        action_->blockSignals(true);
        delete action_.data();
    }
}

std::string MenuItem::caption() const { return plainCaption(action_->text()); }
void MenuItem::setCaption(std::string_view caption) { action_->setText(menuText(caption)); }
bool MenuItem::enabled() const { return action_->isEnabled(); }
void MenuItem::setEnabled(bool on) { action_->setEnabled(on); }
bool MenuItem::visible() const { return action_->isVisible(); }
void MenuItem::setVisible(bool on) { action_->setVisible(on); }
bool MenuItem::checked() const { return action_->isChecked(); }
void MenuItem::setChecked(bool on) {
    // Qt ignores setChecked on an action that is not checkable.
    action_->setCheckable(true);
    action_->setChecked(on);
}
void MenuItem::click() {
    if (!action_->isEnabled()) return;
    // Calls the handler directly, without triggering the action, so a check mark stays as it is.
    runHandler(onClick);
}

}  // namespace molva::ui
