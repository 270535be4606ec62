/*
 * Streams a picture as a 24-bit bitmap: the header first, then one padded row at a time, all
 * through a byte sink. writeBitmap does the work for both entry points; writeBmp's sink goes
 * straight to a stream, while saveBmpFile's gathers about a megabyte before each write to the
 * replacing file. The source is asked for bands from the bottom of the picture up, and an
 * exception from the source or the sink ends the write there.
 */
#include "platform/ui/surface/bmp_writer.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace molva::ui::draw {

namespace {

constexpr std::int64_t kHeaderBytes = 14 + 40;
constexpr std::int64_t kBandBytes = 16 * 1024 * 1024;
// 96 / 0.0254 is 3779.5, rounded up.
constexpr std::uint32_t kPixelsPerMetre = 3780;  // 96 dots per inch
constexpr std::size_t kWriteBytes = 1 << 20;
constexpr const char* kTooLarge = "图片太大，不能存为位图。";

void put16(unsigned char*& p, std::uint16_t v) {
    *p++ = static_cast<unsigned char>(v & 0xFF);
    *p++ = static_cast<unsigned char>(v >> 8);
}
void put32(unsigned char*& p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) *p++ = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

// Three bytes a pixel, rounded up to the multiple of four the format demands: 5 pixels take 15
// bytes and give 16.
std::int64_t rowBytes(std::int64_t width) { return (width * 3 + 3) / 4 * 4; }

void checkSize(std::int64_t width, std::int64_t height, const std::filesystem::path& path) {
    if (width <= 0 || height <= 0) throw SaveError(path, "图片是空的。");
    constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    if (width > limit || height > limit) throw SaveError(path, kTooLarge);
    const std::int64_t imageBytes = rowBytes(width) * height;  // both below 2^33: no overflow
    if (imageBytes + kHeaderBytes > std::numeric_limits<std::uint32_t>::max()) throw SaveError(path, kTooLarge);
}

// The bitmap through a byte sink; the sink throws on failure.
void writeBitmap(const std::function<void(const unsigned char*, std::size_t)>& sink, std::int64_t width,
                 std::int64_t height, const StripSource& source, std::int64_t stripRows,
                 const std::filesystem::path& path) {
    checkSize(width, height, path);
    const std::int64_t stride = rowBytes(width);
    const std::int64_t imageBytes = stride * height;

    // The puts below advance p without a bounds check, so their sizes must add up to exactly
    // kHeaderBytes: 14 for the file header, 40 for the info header.
    unsigned char header[kHeaderBytes];
    unsigned char* p = header;
    *p++ = 'B';
    *p++ = 'M';
    put32(p, static_cast<std::uint32_t>(imageBytes + kHeaderBytes));
    put16(p, 0);
    put16(p, 0);
    put32(p, static_cast<std::uint32_t>(kHeaderBytes));
    put32(p, 40);
    put32(p, static_cast<std::uint32_t>(width));
    put32(p, static_cast<std::uint32_t>(height));  // positive: rows bottom-up
    put16(p, 1);
    put16(p, 24);
    put32(p, 0);  // no compression
    put32(p, static_cast<std::uint32_t>(imageBytes));
    put32(p, kPixelsPerMetre);
    put32(p, kPixelsPerMetre);
    put32(p, 0);
    put32(p, 0);
    sink(header, sizeof header);

    if (stripRows <= 0) stripRows = stripRowsFor(width);
    stripRows = std::min(stripRows, height);
    std::vector<std::uint32_t> band(static_cast<std::size_t>(width * stripRows));
    // Zeroed once: the pixel loop fills only width * 3 bytes, so the padding at the row's end
    // stays 0.
    std::vector<unsigned char> row(static_cast<std::size_t>(stride), 0);
    // Height 10 in strips of 4 gives rows 6 to 9, 2 to 5, then 0 and 1. Each band arrives top down
    // and is written from its last row up, which makes the whole file bottom-up.
    for (std::int64_t end = height; end > 0;) {
        const std::int64_t first = std::max<std::int64_t>(0, end - stripRows);
        const std::int64_t count = end - first;
        source(first, count, band.data());
        for (std::int64_t y = count - 1; y >= 0; --y) {
            const std::uint32_t* src = band.data() + y * width;
            unsigned char* dst = row.data();
            for (std::int64_t x = 0; x < width; ++x) {
                const std::uint32_t c = src[x];
                *dst++ = static_cast<unsigned char>(c & 0xFF);          // blue
                *dst++ = static_cast<unsigned char>((c >> 8) & 0xFF);   // green
                *dst++ = static_cast<unsigned char>((c >> 16) & 0xFF);  // red
            }
            sink(row.data(), row.size());
        }
        end = first;
    }
}

}  // namespace

std::int64_t stripRowsFor(std::int64_t width) {
    if (width <= 0) return 1;
    // Width 1000 gives 16777216 / 4000 = 4194 rows. Above 4194304 pixels the quotient is 0;
    // without the floor of 1 the band loop would never advance.
    return std::max<std::int64_t>(1, kBandBytes / (width * 4));
}

void writeBmp(std::ostream& out, std::int64_t width, std::int64_t height, const StripSource& source,
              std::int64_t stripRows) {
    writeBitmap(
        [&](const unsigned char* data, std::size_t n) {
            out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(n));
            if (!out) throw SaveError({}, "写入时出错。");
        },
        width, height, source, stripRows, {});
}

void saveBmpFile(const std::filesystem::path& path, std::int64_t width, std::int64_t height,
                 const StripSource& source) {
    // Refuses an impossible size before the ReplacingFile is even constructed.
    checkSize(width, height, path);
    text::ReplacingFile file(path);
    std::string pending;
    pending.reserve(kWriteBytes + kHeaderBytes);
    writeBitmap(
        [&](const unsigned char* data, std::size_t n) {
            pending.append(reinterpret_cast<const char*>(data), n);
            if (pending.size() >= kWriteBytes) {
                file.write(pending);
                pending.clear();
            }
        },
        width, height, source, 0, path);
    // What stayed below kWriteBytes is still in pending. The commit comes last, so an exception
    // from the source or a write never reaches it.
    file.write(pending);
    file.commit();
}

}  // namespace molva::ui::draw
