#pragma once
// The order Tab takes through a window's input controls, as on the classic platform: reading
// order, rows from top to bottom and left to right within a row, so that a person typing a row of
// values with Tab fills that row; a window whose description fixes another order sets it with
// setTabOrder. Forms follow it on every Tab and Shift+Tab, whatever the controls' creation order,
// and a window opens with the focus on the first control of it unless its code chose another.
#include <initializer_list>
#include <vector>

class QWidget;

namespace molva::ui {

class Control;

// The controls given come first, in this order; any other control of the window follows them in
// reading order.
void setTabOrder(std::initializer_list<const Control*> order);

// The controls of a container (a table of cells) are one Tab stop: Tab coming in lands on the
// control of it that had the focus last, at first on `entry` (or the first in reading order), and
// the next Tab leaves the container. Inside, the window moves the focus by other keys.
void setTabGroup(QWidget* container, const Control* entry = nullptr);

// The controls Tab visits in a window now (visible, enabled, taking focus by Tab), in order.
// Reading order is decided per container: the controls of a frame or picture box are read
// together, where the container stands among its neighbours. A control shares the row of the
// first control whose top is level with its own (apart by no more than half the smaller height),
// so a tall list or frame belongs to the row it starts in.
std::vector<QWidget*> tabOrder(QWidget* window);

// The control of the order that holds `w` (w itself, the control a focused inner part belongs to,
// or the stop of the Tab group w lies in); nullptr when none does.
QWidget* tabStopOf(const std::vector<QWidget*>& order, QWidget* w);

}  // namespace molva::ui
