// Pixels at the start of a page of their own, for the benchmarks' copy
// floors: two images of one size from the allocator often start 16 bytes
// apart modulo 4096, where the C library's memcpy crawls (about 15 times
// slower at 256 x 256), which would flatter every ratio to such a floor.
#pragma once

#include <algorithm>
#include <cstddef>
#include <new>

#include "render/image.h"

struct PagePixels {
    static constexpr std::align_val_t kPage{4096};
    PagePixels(std::size_t n, sorika::Pixel v)
        : pixels(static_cast<sorika::Pixel*>(::operator new(n * sizeof(sorika::Pixel), kPage))) {
        std::fill(pixels, pixels + n, v);
    }
    ~PagePixels() { ::operator delete(pixels, kPage); }
    PagePixels(const PagePixels&) = delete;
    PagePixels& operator=(const PagePixels&) = delete;
    sorika::Pixel* pixels;
};
