// The windows of mordavex.
#include "mordavex/analysis_run/window/jisuanvb.h"
#include "mordavex/original_view/original_view.h"
#include "tools/window_gallery/window_catalogue.h"

namespace molva::gallery {

namespace mv = molva::mordavex;

std::vector<WindowCase> mordavexWindows() {
    std::vector<WindowCase> cases;
    cases.push_back({"mordavex", "jisuanvb", [](Context&, OpenWindow& w) {
                         auto& f = w.keep(std::make_unique<mv::jisuanvb>());
                         f.show();
                         w.setForm(f);
                     }});
    cases.push_back({"mordavex", "draworiginal1", [](Context&, OpenWindow& w) {
                         auto& view = w.keep(std::make_unique<mv::OriginalView>());
                         w.setForm(*view.showChooser());
                     }});
    return cases;
}

}  // namespace molva::gallery
