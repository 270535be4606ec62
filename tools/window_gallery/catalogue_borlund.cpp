// The windows of borlund.
#include "tools/window_gallery/window_catalogue.h"

namespace molva::gallery {

std::vector<WindowCase> borlundWindows() { return {}; }

}  // namespace molva::gallery
