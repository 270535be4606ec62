#pragma once
// List boxes and combo boxes. An index set by code runs Click when it changes the selection, as
// a pick by the user does. An editable combo box runs Change on typing and on a text set by code
// (not on a pick); Clear empties it without Change.
#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/control.h"

class QListWidget;
class QComboBox;

namespace molva::ui {

class ListBox final : public Control {
public:
    explicit ListBox(Parent parent, bool sorted = false);
    ~ListBox() override;
    QListWidget* list() const;

    // At index (-1: the end, or the sorted place); PropertyError outside 0..listCount.
    void addItem(std::string_view text, int index = -1);
    void removeItem(int index);
    void clear();
    int listCount() const;
    std::string item(int index) const;
    void setItem(int index, std::string_view text);
    long itemData(int index) const;
    void setItemData(int index, long value);

    int listIndex() const;
    // -1 selects nothing; PropertyError outside -1..listCount-1; Click when it changes.
    void setListIndex(int index);
    std::string text() const;  // the selected item, "" when none
    int topIndex() const;
    void setTopIndex(int index);
    void copyDesignFrom(const ListBox& other);

    std::function<void()> onClick;
    std::function<void()> onDblClick;

protected:
    QPalette::ColorRole backRole() const override { return QPalette::Base; }
    QPalette::ColorRole foreRole() const override { return QPalette::Text; }

private:
    void checkIndex(int index, int last) const;
    bool sorted_;
};

enum class ComboStyle { DropDownCombo, DropDownList };

namespace detail {
class ComboWidget;
}

class ComboBox final : public Control {
public:
    explicit ComboBox(Parent parent, ComboStyle style = ComboStyle::DropDownCombo, bool sorted = false);
    ~ComboBox() override;
    QComboBox* combo() const;
    ComboStyle style() const { return style_; }

    void addItem(std::string_view text, int index = -1);
    void removeItem(int index);
    // Empties the list and the text; no Change, no Click.
    void clear();
    int listCount() const;
    std::string item(int index) const;
    long itemData(int index) const;
    void setItemData(int index, long value);

    // An editable box whose text no longer is the picked item's has index -1.
    int listIndex() const;
    // Selects an item (or none, -1) and runs Click when the index changes; no Change.
    void setListIndex(int index);
    std::string text() const;
    // Editable: sets the text and runs Change when it differs. Drop-down list: selects the item
    // of that text (Click when it changes), PropertyError when there is none.
    void setText(std::string_view text);
    bool locked() const { return locked_; }
    void setLocked(bool on);
    void copyDesignFrom(const ComboBox& other);

    std::function<void()> onChange;
    std::function<void()> onClick;
    std::function<void(int& keyAscii)> onKeyPress;
    std::function<void()> onGotFocus;
    std::function<void()> onLostFocus;

protected:
    QPalette::ColorRole backRole() const override { return QPalette::Base; }
    QPalette::ColorRole foreRole() const override { return QPalette::Text; }

private:
    friend class detail::ComboWidget;
    void checkIndex(int index, int last) const;
    ComboStyle style_;
    bool sorted_;
    bool locked_ = false;
};

}  // namespace molva::ui
