#pragma once
// The deformation plot of mordavex: the main window's menu item "结构变形图" calls
// showDeformationPlot(), which shows the window drawmove modeless (one instance; a second call
// brings the open one forward). When the result files are missing or damaged the window answers
// with its message and closes alone; the program and its other windows stay.
namespace molva::mordavex {

void showDeformationPlot();

}  // namespace molva::mordavex
