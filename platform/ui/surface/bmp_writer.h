#pragma once
// Windows bitmap files (24 bits per pixel, rows bottom-up) written in bands of rows, so that
// a picture far larger than memory allows is never held whole. No Qt here.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "platform/text/save_file.h"

namespace molva::ui::draw {

using SaveError = molva::text::SaveError;

// Fills `rowCount` rows of `width` pixels, from row `firstRow` (0 = top) down, as 0x..RRGGBB.
using StripSource = std::function<void(std::int64_t firstRow, std::int64_t rowCount, std::uint32_t* pixels)>;

// Rows asked of the source at a time for a picture of this width (bands of about 16 MB).
std::int64_t stripRowsFor(std::int64_t width);

// Writes the whole bitmap to the stream. Throws SaveError when the size cannot be held in a
// bitmap (empty, or a file above 4 GB) or the stream fails.
void writeBmp(std::ostream& out, std::int64_t width, std::int64_t height, const StripSource& source,
              std::int64_t stripRows = 0);

// Writes the bitmap under exactly this name as a file a user keeps (text::ReplacingFile): a
// failed save (unwritable folder or file, full disk, error while rendering) leaves any earlier
// file as it was and no partial file behind. Throws SaveError.
void saveBmpFile(const std::filesystem::path& path, std::int64_t width, std::int64_t height,
                 const StripSource& source);

}  // namespace molva::ui::draw
