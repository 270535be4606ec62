// The windows of fenwarik.
#include "tools/window_gallery/window_catalogue.h"

namespace molva::gallery {

std::vector<WindowCase> fenwarikWindows() { return {}; }

}  // namespace molva::gallery
