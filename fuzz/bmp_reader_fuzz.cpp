// Fuzzes the BMP decoder over arbitrary bytes.  Besides the sanitizers'
// checks, a picture that is accepted must be whole: a positive size within
// the limits, one pixel for each position, no byte above the 24 colour bits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "files/bmp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Smaller limits than the clock's keep each run short; the checks are
    // the same code whatever the limits are.
    sorika::BitmapLimits limits;
    limits.maxSide = 1024;
    limits.maxBytes = std::uint64_t{1} << 20;
    const sorika::BitmapResult result = sorika::DecodeBitmap(data, size, limits);
    const sorika::Image& image = result.image;
    if (!result.ok()) {
        if (!image.empty() || sorika::BitmapErrorText(result.error) == nullptr) std::abort();
        return 0;
    }
    if (image.width <= 0 || image.height <= 0 || image.width > limits.maxSide || image.height > limits.maxSide)
        std::abort();
    if (image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        std::abort();
    if (image.pixels.size() * sizeof(sorika::Pixel) > limits.maxBytes) std::abort();
    for (sorika::Pixel p : image.pixels)
        if (p > 0xFFFFFFu) std::abort();
    return 0;
}
