#pragma once
// The member stress plot of mordavex, as the main window's "构件应力图" opens it.
namespace molva::mordavex::stress {

// Shows the window drawstress without making it modal: created and loaded when it is not open,
// else brought forward with its state (its Load handling does not run again). A relaunch on a
// data error ends the program from inside (ui::ProgramEnded in tests).
void showStressPlot();

}  // namespace molva::mordavex::stress
