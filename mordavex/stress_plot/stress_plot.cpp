#include "mordavex/stress_plot/stress_plot.h"

#include "mordavex/stress_plot/drawstress.h"
#include "common/codes/result_set.h"
#include "platform/ui/form_slot.h"
#include "platform/ui/programs.h"
#include "platform/ui/saving.h"

namespace molva::mordavex::stress {

void showStressPlot() {
    // One window for the program's lifetime; it goes when the program ends.
    static auto* window = new ui::FormSlot<drawstress>;
    // Results a run is writing are not drawn: the window does not open meanwhile.
    if (!window->loaded() && ui::calculationUnderWay(ui::programFolder(), codes::kRunResultSet)) return;
    window->show();
}

}  // namespace molva::mordavex::stress
