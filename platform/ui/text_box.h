#pragma once
// Text box: a QLineEdit, or a QPlainTextEdit when multi-line. Change runs on every change of the
// text, typed or set by code, and not when code sets the text the box already holds. Lengths and
// positions count characters (not bytes); a multi-line box reads its line ends as CR LF, each
// counting two, as the transcript files hold them.
#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/control.h"

class QLineEdit;
class QPlainTextEdit;
class QKeyEvent;
class QFocusEvent;

namespace molva::ui {

enum class ScrollBars { None, Horizontal, Vertical, Both };

namespace detail {
class LineEditWidget;
class PlainTextWidget;
}  // namespace detail

class TextBox final : public Control {
public:
    explicit TextBox(Parent parent);                  // single line
    TextBox(Parent parent, ScrollBars scrollBars);    // multi-line
    ~TextBox() override;

    bool multiLine() const { return area_ != nullptr; }
    QLineEdit* lineEdit() const { return line_; }        // nullptr when multi-line
    QPlainTextEdit* textArea() const { return area_; }  // nullptr when single line

    std::string text() const;
    // Runs Change when the text (cut to the maximum length) differs from what the box holds.
    // The caret goes to the start.
    void setText(std::string_view text);
    int textLength() const;

    // 0: no limit of the box's own. A longer text set by code is cut to the limit.
    int maxLength() const { return maxLength_; }
    void setMaxLength(int characters);
    bool locked() const;
    void setLocked(bool on);
    // "" for none, else the one character shown for each typed one (single line only).
    std::string passwordChar() const { return passwordChar_; }
    void setPasswordChar(std::string_view ch);
    Align alignment() const { return align_; }
    void setAlignment(Align align);
    bool border() const { return border_; }
    void setBorder(bool on);

    int selStart() const;
    void setSelStart(int position);   // beyond the end: the end
    int selLength() const;
    void setSelLength(int length);    // beyond the end: to the end
    std::string selText() const;
    void setSelText(std::string_view text);  // replaces the selection; runs Change

    void copyDesignFrom(const TextBox& other);

    std::function<void()> onChange;
    // The character typed (13 Enter, 8 Backspace, 27 Escape); set it to 0 to swallow the key,
    // or to another character to type that one instead.
    std::function<void(int& keyAscii)> onKeyPress;
    // A key pressed, as a key code (37 to 40 the arrows Left, Up, Right, Down, 13 Enter, 36 Home,
    // 35 End, 33 and 34 Page Up and Down, 46 Delete, 27 Escape, 8 Backspace; letters and digits
    // as their upper-case character) with the shift state (1 Shift, 2 Ctrl, 4 Alt), before the
    // box handles it; set the code to 0 to swallow the key. Tab never comes here.
    std::function<void(int& keyCode, int shift)> onKeyDown;
    std::function<void()> onGotFocus;
    std::function<void()> onLostFocus;
    std::function<void()> onClick;
    std::function<void()> onDblClick;

protected:
    QPalette::ColorRole backRole() const override { return QPalette::Base; }
    QPalette::ColorRole foreRole() const override { return QPalette::Text; }

private:
    friend class detail::LineEditWidget;
    friend class detail::PlainTextWidget;
    TextBox(Parent parent, bool multi, ScrollBars bars);
    QString qtext() const;                 // as the box holds it (multi-line: LF)
    QString fitted(QString text) const;    // cut to the maximum length
    int toQtPosition(int position) const;  // CR LF positions -> box positions
    int fromQtPosition(int position) const;
    bool keyPress(QKeyEvent* e);           // false: swallowed
    bool keyDown(QKeyEvent* e);            // false: swallowed by onKeyDown
    void typed();                          // the box's text changed by the user
    void focusChanged(bool in, QFocusEvent* e);

    QLineEdit* line_ = nullptr;
    QPlainTextEdit* area_ = nullptr;
    int maxLength_ = 0;
    std::string passwordChar_;
    Align align_ = Align::Left;
    bool border_ = true;
    bool settingByCode_ = false;
    QString lastText_;  // multi-line: the text Change last saw
};

}  // namespace molva::ui
