// The canvas's long fills and copies, and the row AND of a shrinking stretch.  Written with the compiler's
// vector extensions (GCC and Clang, also for the Windows build) and stored through memcpy, so the pixels are
// only ever written as Pixel or as bytes.  Where the system can pick a function's variant at load time, the
// widest vector stores the processor has are used: they reach memset's speed, which the baseline's 16-byte
// stores do not.
#include <cstdint>
#include <cstring>

#include "render/canvas_detail.h"

#if defined(__x86_64__) && defined(__ELF__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#define SORIKA_WIDEST_VECTORS __attribute__((target_clones("avx512f", "avx2", "default")))
#endif
#endif
#ifndef SORIKA_WIDEST_VECTORS
#define SORIKA_WIDEST_VECTORS
#endif

namespace sorika {
namespace canvas_detail {

typedef Pixel PixelLanes __attribute__((vector_size(64)));

// One unaligned block at each end (n >= 64 leaves room for both), aligned
// blocks between them: a store that straddles two cache lines costs two.
// The stores go strictly forward: the last block written first would make
// every fill of a row out of the nearest caches several times slower.
SORIKA_WIDEST_VECTORS void FillLongRun(Pixel* p, std::size_t n, Pixel v) {
    const PixelLanes lanes = v - PixelLanes{};  // v in every lane
    constexpr std::size_t k = sizeof(PixelLanes) / sizeof(Pixel);
    std::memcpy(p, &lanes, sizeof lanes);
    const std::size_t misalignment = reinterpret_cast<std::uintptr_t>(p) % sizeof(PixelLanes) / sizeof(Pixel);
    std::size_t i = misalignment == 0 ? k : k - misalignment;
    for (; i + k <= n; i += k)
        std::memcpy(p + i, &lanes, sizeof lanes);
    if (i < n) std::memcpy(p + n - k, &lanes, sizeof lanes);
}

SORIKA_WIDEST_VECTORS void CopyLongRun(Pixel* dst, const Pixel* src, std::size_t n) {
    constexpr std::size_t k = sizeof(PixelLanes) / sizeof(Pixel);
    std::size_t i = 0;
    for (; i + k <= n; i += k) {
        PixelLanes x;
        std::memcpy(&x, src + i, sizeof x);
        std::memcpy(dst + i, &x, sizeof x);
    }
    if (i < n) {  // n >= k: the last block overlaps what is copied already
        PixelLanes x;
        std::memcpy(&x, src + n - k, sizeof x);
        std::memcpy(dst + n - k, &x, sizeof x);
    }
}

SORIKA_WIDEST_VECTORS void AndRows(Pixel* out, const Pixel* a, const Pixel* b, std::size_t n) {
    constexpr std::size_t k = sizeof(PixelLanes) / sizeof(Pixel);
    std::size_t i = 0;
    for (; i + k <= n; i += k) {
        PixelLanes x, y;
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        x &= y;
        std::memcpy(out + i, &x, sizeof x);
    }
    for (; i < n; ++i)
        out[i] = a[i] & b[i];
}

}  // namespace canvas_detail
}  // namespace sorika
