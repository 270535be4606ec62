#pragma once
// The member stress plot of mordavex, as the main window's "构件应力图" opens it.
namespace molva::mordavex::stress {

// Shows the window drawstress without making it modal: created and loaded when it is not open,
// else brought forward with its state (its Load handling does not run again). On a data error
// the window shows its message and closes alone; the program goes on.
void showStressPlot();

}  // namespace molva::mordavex::stress
