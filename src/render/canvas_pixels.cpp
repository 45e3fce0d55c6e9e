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

// Aligned stores as in FillLongRun; the loads take whatever alignment the
// source has.
SORIKA_WIDEST_VECTORS void CopyLongRun(Pixel* dst, const Pixel* src, std::size_t n) {
    constexpr std::size_t k = sizeof(PixelLanes) / sizeof(Pixel);
    PixelLanes x;
    std::memcpy(&x, src, sizeof x);
    std::memcpy(dst, &x, sizeof x);
    const std::size_t misalignment =
        reinterpret_cast<std::uintptr_t>(dst) % sizeof(PixelLanes) / sizeof(Pixel);
    std::size_t i = misalignment == 0 ? k : k - misalignment;
    for (; i + k <= n; i += k) {
        std::memcpy(&x, src + i, sizeof x);
        std::memcpy(dst + i, &x, sizeof x);
    }
    if (i < n) {  // the last block overlaps what is copied already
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

// Each pair of neighbouring pixels read as one 64-bit lane: its low half
// ANDed with its high half is the pair's AND, whichever pixel lies in which
// half.
SORIKA_WIDEST_VECTORS void AndPairs(Pixel* out, const Pixel* in, std::size_t n) {
    typedef std::uint64_t PairLanes __attribute__((vector_size(64)));
    typedef Pixel HalfLanes __attribute__((vector_size(32)));
    constexpr std::size_t k = sizeof(PairLanes) / sizeof(std::uint64_t);
    std::size_t i = 0;
    for (; i + k <= n; i += k) {
        PairLanes x;
        std::memcpy(&x, in + 2 * i, sizeof x);
        x &= x >> 32;
        const HalfLanes y = __builtin_convertvector(x, HalfLanes);
        std::memcpy(out + i, &y, sizeof y);
    }
    for (; i < n; ++i)
        out[i] = in[2 * i] & in[2 * i + 1];
}

// Sixteen pixels at a time, each block one shuffle of the sixteen source
// pixels from from[b] on.  Clang has no shuffle by a mask known only at run
// time: it reads the same block and picks its lanes one by one.
SORIKA_WIDEST_VECTORS void GatherBlocks(Pixel* out, const Pixel* in, const std::int32_t* from,
                                        const Pixel* lanes, std::size_t blocks) {
    for (std::size_t b = 0; b < blocks; ++b) {
#if defined(__clang__)
        Pixel v[kGatherBlock];
        std::memcpy(v, in + from[b], sizeof v);
        for (std::size_t k = 0; k < kGatherBlock; ++k)
            out[b * kGatherBlock + k] = v[lanes[b * kGatherBlock + k] % kGatherBlock];
#else
        static_assert(sizeof(PixelLanes) == kGatherBlock * sizeof(Pixel));
        PixelLanes v, m;
        std::memcpy(&v, in + from[b], sizeof v);
        std::memcpy(&m, lanes + b * kGatherBlock, sizeof m);
        v = __builtin_shuffle(v, m);
        std::memcpy(out + b * kGatherBlock, &v, sizeof v);
#endif
    }
}

// As GatherBlocks, from the 2 x kGatherBlock source pixels at from[b] on,
// each pixel the AND of two of them: a block's first kGatherBlock lanes pick
// the one, the next kGatherBlock the other.
SORIKA_WIDEST_VECTORS void AndPickBlocks(Pixel* out, const Pixel* in, const std::int32_t* from,
                                         const Pixel* lanes, std::size_t blocks) {
    for (std::size_t b = 0; b < blocks; ++b) {
        const Pixel* pick = lanes + 2 * b * kGatherBlock;
#if defined(__clang__)
        Pixel v[2 * kGatherBlock];
        std::memcpy(v, in + from[b], sizeof v);
        for (std::size_t k = 0; k < kGatherBlock; ++k)
            out[b * kGatherBlock + k] =
                v[pick[k] % (2 * kGatherBlock)] & v[pick[kGatherBlock + k] % (2 * kGatherBlock)];
#else
        PixelLanes lo, hi, m, n;
        std::memcpy(&lo, in + from[b], sizeof lo);
        std::memcpy(&hi, in + from[b] + kGatherBlock, sizeof hi);
        std::memcpy(&m, pick, sizeof m);
        std::memcpy(&n, pick + kGatherBlock, sizeof n);
        const PixelLanes v = __builtin_shuffle(lo, hi, m) & __builtin_shuffle(lo, hi, n);
        std::memcpy(out + b * kGatherBlock, &v, sizeof v);
#endif
    }
}

}  // namespace canvas_detail
}  // namespace sorika
