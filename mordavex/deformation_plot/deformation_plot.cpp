#include "mordavex/deformation_plot/deformation_plot.h"

#include "mordavex/deformation_plot/drawmove.h"
#include "common/codes/result_set.h"
#include "platform/ui/form_slot.h"
#include "platform/ui/programs.h"
#include "platform/ui/saving.h"

namespace molva::mordavex {

void showDeformationPlot() {
    // A top-level window of the program's lifetime; it goes when the program ends.
    static auto* window = new ui::FormSlot<deformation::drawmove>;
    // Results a run is writing are not drawn: the window does not open meanwhile.
    if (!window->loaded() && ui::calculationUnderWay(ui::programFolder(), codes::kRunResultSet)) return;
    window->show();
}

}  // namespace molva::mordavex
