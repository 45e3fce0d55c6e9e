// Pictures for the developer tools and tests: the GDI oracle's generated
// test image and the binary PPM (P6) every tool writes.
#pragma once

#include <cstdint>
#include <string>

#include "render/image.h"

namespace sorika {

// Pixel (x, y) of the oracle's "testimage W H": 0xRRGGBB with
// RR = x * 255 / W, GG = y * 255 / H and BB = (x ^ y) & 255.
constexpr Pixel TestImagePixel(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height) {
    return (static_cast<Pixel>(x * 255 / width) << 16) | (static_cast<Pixel>(y * 255 / height) << 8) |
           static_cast<Pixel>((x ^ y) & 255);
}

Image MakeTestImage(int width, int height);
bool IsTestImage(const Image& image);

// Appends the PPM header for width x height, then the image's pixels as
// RGB bytes (none when the image is empty, as for a canvas too large to make).
void AppendPpm(std::string& out, long width, long height, const Image& image);

}  // namespace sorika
