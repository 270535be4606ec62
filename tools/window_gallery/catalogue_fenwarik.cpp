// The windows of fenwarik, after a calculation of their default cable, with their drawings.
#include "fenwarik/windows/dravimo.h"
#include "fenwarik/windows/viririr.h"
#include "tools/window_gallery/window_catalogue.h"

namespace molva::gallery {

namespace fw = molva::fenwarik;

std::vector<WindowCase> fenwarikWindows() {
    std::vector<WindowCase> cases;
    // Method 3 ticked, so that the point table, the drawing and its magnification list are filled.
    cases.push_back({"fenwarik", "dravimo", [](Context& c, OpenWindow& w) {
                         auto& main = w.keep(std::make_unique<fw::dravimo>());
                         main.show();
                         main.Check1.setValue(1);
                         c.desktop.expectMessage("在a点之外100000m范围内找到最低点x0值");
                         main.Command1.press();
                         w.setForm(main);
                     }, {}});
    // Over the main window with its default cable, two loads added with 增加 and computed.
    cases.push_back({"fenwarik", "viririr", [](Context&, OpenWindow& w) {
                         auto& main = w.keep(std::make_unique<fw::dravimo>());
                         main.show();
                         auto& loads = w.keep(std::make_unique<fw::viririr>(main));
                         loads.show();
                         loads.Command1.press();
                         loads.Command1.press();
                         loads.Command2.press();
                         w.setForm(loads);
                     }, {}});
    return cases;
}

}  // namespace molva::gallery
