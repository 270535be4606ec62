#pragma once
// Command buttons, check boxes and option buttons. Setting a value by code runs Click, as a
// press or click by the user does; press() runs Click at once and to its end, also from inside a
// modal window's handler (another window's button may be pressed that way).
#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/control.h"

class QPushButton;
class QCheckBox;
class QRadioButton;

namespace molva::ui {

class CommandButton final : public Control {
public:
    explicit CommandButton(Parent parent, std::string_view caption = {});
    ~CommandButton() override;
    QPushButton* button() const;

    std::string caption() const;
    void setCaption(std::string_view caption);
    // The button that Enter presses.
    void setDefault(bool on);
    // Runs Click now, as a press set by code does (whether or not the button is enabled).
    void press();
    void copyDesignFrom(const CommandButton& other);

    std::function<void()> onClick;

protected:
    QPalette::ColorRole backRole() const override { return QPalette::Button; }
    QPalette::ColorRole foreRole() const override { return QPalette::ButtonText; }
};

class CheckBox final : public Control {
public:
    enum : int { Unchecked = 0, Checked = 1, Grayed = 2 };
    explicit CheckBox(Parent parent, std::string_view caption = {});
    ~CheckBox() override;

    std::string caption() const;
    void setCaption(std::string_view caption);
    int value() const;
    // 0, 1 or 2 (PropertyError otherwise); runs Click when the value changes.
    void setValue(int value);
    void copyDesignFrom(const CheckBox& other);

    std::function<void()> onClick;
};

// Option buttons in one container exclude each other.
class OptionButton final : public Control {
public:
    explicit OptionButton(Parent parent, std::string_view caption = {});
    ~OptionButton() override;

    std::string caption() const;
    void setCaption(std::string_view caption);
    bool value() const;
    // True selects it (the others of its container go off) and runs Click when it was off.
    void setValue(bool on);
    void copyDesignFrom(const OptionButton& other);

    std::function<void()> onClick;
};

}  // namespace molva::ui
