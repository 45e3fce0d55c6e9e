// A 32-bit image: pixels 0x00RRGGBB, rows top-down, no padding.  That is the
// memory layout of a top-down 32-bit DIB and of QImage::Format_RGB32, so a
// backend can show it without copying.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/records.h"

namespace sorika {

using Pixel = std::uint32_t;  // 0x00RRGGBB

constexpr Pixel ToPixel(COLORREF c) { return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu); }
constexpr COLORREF ToColorRef(Pixel p) { return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16); }

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;  // width * height

    Image() = default;
    Image(int w, int h, Pixel fill = 0)
        : width(w > 0 ? w : 0),
          height(h > 0 ? h : 0),
          pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

    bool empty() const { return pixels.empty(); }
    Pixel* row(int y) {
        return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    }
    const Pixel* row(int y) const {
        return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    }
    Pixel at(int x, int y) const { return row(y)[x]; }
};

// Rows of pixels in memory that someone else owns (an Image, a window
// system's buffer): width x height pixels, row y at first + y * stride.
// The rows of an Image follow each other (stride = width); a window's
// client area inside a larger buffer has a longer stride.
struct PixelRows {
    Pixel* first = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;

    bool empty() const { return first == nullptr || width <= 0 || height <= 0; }
    Pixel* row(int y) const { return first + static_cast<std::ptrdiff_t>(y) * stride; }
    Pixel at(int x, int y) const { return row(y)[x]; }
};

inline PixelRows RowsOf(Image& image) {
    return {image.empty() ? nullptr : image.pixels.data(), image.width, image.height, image.width};
}

}  // namespace sorika
