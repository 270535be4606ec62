#include "mordavex/deformation_plot/deformation_plot.h"

#include "mordavex/deformation_plot/drawmove.h"
#include "platform/ui/form_slot.h"

namespace molva::mordavex {

void showDeformationPlot() {
    // A top-level window of the program's lifetime; it goes when the program ends.
    static auto* window = new ui::FormSlot<deformation::drawmove>;
    window->show();
}

}  // namespace molva::mordavex
