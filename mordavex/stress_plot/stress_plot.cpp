#include "mordavex/stress_plot/stress_plot.h"

#include "mordavex/stress_plot/drawstress.h"
#include "platform/ui/form_slot.h"

namespace molva::mordavex::stress {

void showStressPlot() {
    // One window for the program's lifetime; it goes when the program ends.
    static auto* window = new ui::FormSlot<drawstress>;
    window->show();
}

}  // namespace molva::mordavex::stress
