// The windows of screen_tools.
#include "tools/window_gallery/window_catalogue.h"

namespace molva::gallery {

std::vector<WindowCase> screenToolWindows() { return {}; }

}  // namespace molva::gallery
