#pragma once
// Renders display-list records into pixel rows: the one path behind the screen, Point and
// the saved bitmap.
#include <QRect>

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/ui/surface/display_list.h"
#include "platform/ui/surface/raster.h"

namespace molva::ui::draw {

// Pixels a record can touch (conservative), used to skip records outside a band of rows.
PixelRect recordBounds(const Primitive& p);

// Draws the records over the canvas in order, the texts on a halo after all the others (in
// their order); bounds[i] belongs to list[i]. The canvas has `ratio` device pixels per picture
// pixel each way (a high-density screen); at 1 it holds the records' own pixels.
void renderRecords(const DisplayList& list, const std::vector<PixelRect>& bounds, Canvas& canvas,
                   double ratio = 1.0);

// Brings a canvas that holds the rendering of records [0, from) up to the whole list: draws the
// records from `from` on, then the texts on a halo (`halos` lists them all, in order) again where
// the new records drew, so that the canvas ends as renderRecords would leave it.
void renderAppended(const DisplayList& list, const std::vector<PixelRect>& bounds,
                    const std::vector<std::size_t>& halos, std::size_t from, Canvas& canvas, double ratio = 1.0);

// A record as it is drawn at `ratio` device pixels per picture pixel: the device pixels that
// cover its picture pixels, pen widths and font pixel size times the ratio, so that figures
// are drawn sharp at the device's resolution instead of enlarged.
Primitive scaledRecord(const Primitive& p, double ratio);
// Device pixels over the picture pixels of `r` (edges times the ratio, rounded).
PixelRect scaledRect(const PixelRect& r, double ratio);

// Glyph layout and extents of one line of text in a font (pixels). Layouts are kept and shared:
// the plot windows print the same few numbers thousands of times.
struct TextMetrics {
    std::shared_ptr<const QStaticText> layout;
    int advance = 0;  // width to the next text
    int height = 0;   // line height
    QRect ink;        // relative to the top-left corner
};
TextMetrics textMetrics(const FontSpec& spec, const QFont& font, std::string_view utf8);

// The pixels the text's glyphs cover, relative to its top-left corner, as they are drawn (an
// empty rectangle for a text with no ink).
QRect textInk(const FontSpec& spec, const QFont& font, std::string_view utf8);

// Font used for text: the named face, or the CJK default where the machine lacks it; pixel
// size from points at 96 dots per inch (15 twips per pixel); no antialiasing.
QFont resolveFont(const FontSpec& spec);

}  // namespace molva::ui::draw
