#pragma once
// Menus of a form's menu bar. An item without a handler is inert; the caption "-" makes a
// separator.
#include <functional>
#include <string>
#include <string_view>

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace molva::ui {

class Form;

class Menu {
public:
    Menu(Form& form, std::string_view caption);  // on the form's menu bar
    Menu(Menu& parent, std::string_view caption);  // a submenu
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    QMenu* menu() const { return menu_; }
    std::string caption() const;
    void setCaption(std::string_view caption);
    bool enabled() const;
    void setEnabled(bool on);
    bool visible() const;
    void setVisible(bool on);

private:
    QPointer<QMenu> menu_;
};

class MenuItem {
public:
    MenuItem(Menu& menu, std::string_view caption);
    ~MenuItem();
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    QAction* action() const { return action_; }
    std::string caption() const;
    void setCaption(std::string_view caption);
    bool enabled() const;
    void setEnabled(bool on);
    bool visible() const;
    void setVisible(bool on);
    bool checked() const;
    void setChecked(bool on);
    // Runs Click as choosing the item does (a disabled item does nothing).
    void click();

    std::function<void()> onClick;

private:
    QPointer<QAction> action_;
};

}  // namespace molva::ui
