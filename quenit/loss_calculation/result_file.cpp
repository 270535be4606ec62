// Yresult.doc: the result text as the result box holds it, written in one piece.
#include <string>

#include "platform/text/cp936.h"
#include "platform/text/text_file.h"
#include "quenit/loss_calculation/loss_calculation.h"

namespace molva::quenit {

std::filesystem::path writeResultFile(const std::filesystem::path& folder, std::string_view text) {
    std::string whole(text);
    whole += "\r\n";
    // A text the code page cannot hold is refused before the old file is touched.
    (void)molva::text::utf8ToCp936(whole);
    const std::filesystem::path path = folder / "Yresult.doc";
    molva::text::writeFileCp936(path, whole);
    return path;
}

}  // namespace molva::quenit
