// The plot and diagram windows of mordavex, drawn from the sample's results.
#include "tools/window_gallery/window_catalogue.h"

namespace molva::gallery {

std::vector<WindowCase> mordavexPlotWindows() { return {}; }

}  // namespace molva::gallery
