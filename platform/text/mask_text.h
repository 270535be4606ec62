#pragma once
// A numeric mask applied to a text item (a file name, a standard, a flag letter written
// through "##" or "############.###") leaves the text as it is. Callers that hold a text
// where the printed format names a mask use this overload, or simply Line::text().
#include <string>
#include <string_view>

#include "platform/text/numbers.h"

namespace molva::text {

inline std::string formatMask(std::string_view text, std::string_view /*mask*/) {
    return std::string(text);
}

}  // namespace molva::text
