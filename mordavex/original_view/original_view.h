#pragma once
// The original-structure view of mordavex: the chooser draworiginal1 and the drawing window
// draworiginal, one instance of each for the program.
//
// The main window's menu item "绘原结构图" calls showOriginalStructureChooser().
#include "mordavex/original_view/draworiginal.h"
#include "mordavex/original_view/draworiginal1.h"
#include "platform/ui/form_slot.h"

namespace molva::mordavex {

class OriginalView {
public:
    OriginalView();
    ~OriginalView();
    OriginalView(const OriginalView&) = delete;
    OriginalView& operator=(const OriginalView&) = delete;

    // Shows the chooser modeless (an open one comes to the front as it is).
    draworiginal1* showChooser();
    // Shows the drawing window modeless (an open one comes to the front and keeps its state).
    draworiginal* showView();

    draworiginal1* chooser() const { return chooser_.loaded() ? chooser_.get() : nullptr; }
    draworiginal* view() const { return view_.loaded() ? view_.get() : nullptr; }

private:
    // The drawing window first: the chooser may unload it from its own handler.
    ui::FormSlot<draworiginal> view_;
    ui::FormSlot<draworiginal1> chooser_;
};

// The program's view, made on first use and kept while the program runs.
OriginalView& originalView();
// What the main window's "绘原结构图" does: shows the chooser, modeless.
void showOriginalStructureChooser();

}  // namespace molva::mordavex
