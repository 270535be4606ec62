#include "mordavex/original_view/original_view.h"

namespace molva::mordavex {

OriginalView::OriginalView()
    : chooser_([this] {
          draworiginal1::View view;
          view.show = [this] { showView(); };
          view.unload = [this] { view_.unload(); };
          return std::make_unique<draworiginal1>(std::move(view));
      }) {}

// The chooser first: it refers to the drawing window's slot.
OriginalView::~OriginalView() = default;

draworiginal1* OriginalView::showChooser() { return chooser_.show(); }

draworiginal* OriginalView::showView() { return view_.show(); }

OriginalView& originalView() {
    // Its windows are top-level windows of the program's lifetime; they go when the program ends.
    static OriginalView* instance = new OriginalView;
    return *instance;
}

void showOriginalStructureChooser() { originalView().showChooser(); }

}  // namespace molva::mordavex
