// The windows of quenit.
#include "tools/window_gallery/window_catalogue.h"

namespace molva::gallery {

std::vector<WindowCase> quenitWindows() { return {}; }

}  // namespace molva::gallery
