#pragma once
// The part of a table frame that holds the cells: wider than any window, clipped by the frame.
// A class of its own, so that a look over a window's controls can tell it from the frame.
#include <QWidget>

namespace molva::quenit {

class TableSheet : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

}  // namespace molva::quenit
