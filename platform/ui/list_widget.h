#pragma once
// The Qt list behind the list controls (ListBox, DirListBox, FileListBox). Qt makes the first
// row current when the focus comes into a list that has none, and a list control takes a new
// current row for the user's choice (a file list hands its name to the name box): Tab would
// choose. Here only a click, the arrow keys or typing choose a row; the focus coming in leaves
// the list as it was, and a list without a current row shows the focus around its first row
// (or its whole inside when it is empty).
#include <QListWidget>

namespace molva::ui::detail {

class ListWidget : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    void focusInEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};

}  // namespace molva::ui::detail
