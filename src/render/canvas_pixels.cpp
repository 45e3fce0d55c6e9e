// The canvas's long fills and copies, and the row AND of a shrinking stretch.  Written with the compiler's
// vector extensions (GCC and Clang, also for the Windows build) and stored through memcpy, so the pixels are
// only ever written as Pixel or as bytes.  On x86 each function is built twice, for the baseline and for
// AVX2, whose 32-byte stores reach memset's speed where the baseline's 16-byte ones do not; the first call
// picks the variant for the tier this process uses (ActiveCpuTier).  Every other file calls the plain
// functions of canvas_detail.h.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "render/canvas_detail.h"
#include "render/cpu_tier.h"

// A function's body is written once, as NameBody<kBytes>, always inlined into
// each variant, so it is compiled with that variant's instruction set; kBytes
// is the width of the variant's vector registers (16 for the baseline, 32
// for AVX2).  Vectors wider than the registers are not kept in them: GCC
// moves their parts through the stack.
#define SORIKA_BODY               \
    template <std::size_t kBytes> \
    [[gnu::always_inline]] inline

#if defined(__x86_64__) || defined(__i386__)
// Name(Params) calls NameBody(Args) as built for the tier picked on its
// first call.
#define SORIKA_DISPATCHED(Name, Params, Args)                                                       \
    namespace {                                                                                     \
    void Name##Baseline Params { Name##Body<16> Args; }                                             \
    __attribute__((target("avx2"))) void Name##Avx2 Params { Name##Body<32> Args; }                 \
    }                                                                                               \
    void Name Params {                                                                              \
        static const auto variant = ActiveCpuTier() >= CpuTier::Avx2 ? Name##Avx2 : Name##Baseline; \
        variant Args;                                                                               \
    }
#else
#define SORIKA_DISPATCHED(Name, Params, Args) \
    void Name Params { Name##Body<16> Args; }
#endif

namespace sorika {
namespace canvas_detail {
namespace {

// A register of pixels.
template <std::size_t kBytes>
struct Vector {
    typedef Pixel Lanes __attribute__((vector_size(kBytes)));
};

// A register of pairs of pixels.
template <std::size_t kBytes>
struct PairVector {
    typedef std::uint64_t Lanes __attribute__((vector_size(kBytes)));
};

// Sixteen pixels: the blocks of the shuffles and of the rows' windows,
// whatever the variant's registers.
typedef Pixel PixelLanes __attribute__((vector_size(64)));

// One unaligned block at each end (n >= 64 leaves room for both), aligned
// blocks between them: a store that straddles two cache lines costs two.
// The stores go strictly forward: the last block written first would make
// every fill of a row out of the nearest caches several times slower.
SORIKA_BODY void FillLongRunBody(Pixel* p, std::size_t n, Pixel v) {
    using Lanes = typename Vector<kBytes>::Lanes;
    const Lanes lanes = v - Lanes{};  // v in every lane
    constexpr std::size_t k = sizeof(Lanes) / sizeof(Pixel);
    std::memcpy(p, &lanes, sizeof lanes);
    const std::size_t misalignment = reinterpret_cast<std::uintptr_t>(p) % sizeof(Lanes) / sizeof(Pixel);
    std::size_t i = misalignment == 0 ? k : k - misalignment;
    for (; i + k <= n; i += k)
        std::memcpy(p + i, &lanes, sizeof lanes);
    if (i < n) std::memcpy(p + n - k, &lanes, sizeof lanes);
}

// Aligned stores as in FillLongRun; the loads take whatever alignment the
// source has.
SORIKA_BODY void CopyLongRunBody(Pixel* dst, const Pixel* src, std::size_t n) {
    using Lanes = typename Vector<kBytes>::Lanes;
    constexpr std::size_t k = sizeof(Lanes) / sizeof(Pixel);
    Lanes x;
    std::memcpy(&x, src, sizeof x);
    std::memcpy(dst, &x, sizeof x);
    const std::size_t misalignment = reinterpret_cast<std::uintptr_t>(dst) % sizeof(Lanes) / sizeof(Pixel);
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

SORIKA_BODY void AndRowsBody(Pixel* out, const Pixel* a, const Pixel* b, std::size_t n) {
    using Lanes = typename Vector<kBytes>::Lanes;
    constexpr std::size_t k = sizeof(Lanes) / sizeof(Pixel);
    std::size_t i = 0;
    for (; i + k <= n; i += k) {
        Lanes x, y;
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        x &= y;
        std::memcpy(out + i, &x, sizeof x);
    }
    for (; i < n; ++i)
        out[i] = a[i] & b[i];
}

// Block i of the rows' AND: every row's block loaded in one step, ANDed in
// registers, so no row in between is written and read back.
// (Vectors go by reference: as values they would change the calling
// convention between the variants.)
template <class Lanes>
[[gnu::always_inline]] inline void AndDown(Lanes& x, const Pixel* in, std::ptrdiff_t stride,
                                           std::size_t count, std::size_t i) {
    std::memcpy(&x, in + i, sizeof x);
    for (std::size_t r = 1; r < count; ++r) {
        Lanes y;
        std::memcpy(&y, in + static_cast<std::ptrdiff_t>(r) * stride + i, sizeof y);
        x &= y;
    }
}

#if !defined(__clang__)
// v = v & the lanes q on of the 2 x 16 lanes v, w.
[[gnu::always_inline]] inline void AndAlong(PixelLanes& v, const PixelLanes& w, Pixel q) {
    const PixelLanes lanes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    v &= __builtin_shuffle(v, w, lanes + q);
}

// Lane j of v becomes the AND of lanes j .. j + window of v followed by w
// (w's last lanes are lost).
[[gnu::always_inline]] inline void AndWindowsAlong(PixelLanes& v, PixelLanes& w, std::int32_t window) {
    for (Pixel q = 1; q < static_cast<Pixel>(window); q *= 2) {
        AndAlong(v, w, q);
        AndAlong(w, w, q);
    }
}
#endif

SORIKA_BODY void AndRowsDownBody(Pixel* out, const Pixel* in, std::ptrdiff_t stride, std::size_t count,
                                 std::size_t n) {
    using Lanes = typename Vector<kBytes>::Lanes;
    constexpr std::size_t k = sizeof(Lanes) / sizeof(Pixel);
    std::size_t i = 0;
    for (; i + k <= n; i += k) {
        Lanes x;
        AndDown(x, in, stride, count, i);
        std::memcpy(out + i, &x, sizeof x);
    }
    for (; i < n; ++i) {
        Pixel x = in[i];
        for (std::size_t r = 1; r < count; ++r)
            x &= in[static_cast<std::ptrdiff_t>(r) * stride + i];
        out[i] = x;
    }
}

// The windows of a block are made in registers from it and the block after
// it, doubling as AndWindows does: the block after needs only its first
// window - 1 lanes right, and those come from its own lanes.  The last
// block takes its own lanes after it, and its windows that end in it are
// right.  Rows under two blocks wide (and builds without the shuffle) take
// the rows' AND first and make the windows in place.
SORIKA_BODY void AndRowWindowsBody(Pixel* out, const Pixel* in, std::ptrdiff_t stride, std::size_t count,
                                   std::size_t n, std::int32_t window) {
#if !defined(__clang__)
    constexpr std::size_t k = sizeof(PixelLanes) / sizeof(Pixel);
    if (n >= 2 * k) {
        PixelLanes next;
        AndDown(next, in, stride, count, 0);
        std::size_t i = 0;
        for (; i + 2 * k <= n; i += k) {
            PixelLanes v = next;
            AndDown(next, in, stride, count, i + k);
            PixelLanes w = next;
            AndWindowsAlong(v, w, window);
            std::memcpy(out + i, &v, sizeof v);
        }
        // The last block's own windows, those that end in it; when it does
        // not follow the blocks made, the two last blocks are made again.
        if (i + k != n) {
            PixelLanes v;
            AndDown(v, in, stride, count, n - 2 * k);
            AndDown(next, in, stride, count, n - k);
            PixelLanes w = next;
            AndWindowsAlong(v, w, window);
            std::memcpy(out + n - 2 * k, &v, sizeof v);
        }
        PixelLanes w = next;
        AndWindowsAlong(next, w, window);
        std::memcpy(out + n - k, &next, sizeof next);
        return;
    }
#endif
    AndRowsDownBody<kBytes>(out, in, stride, count, n);
    for (std::size_t q = 1; q < static_cast<std::size_t>(window); q *= 2) {
        for (std::size_t j = 0; j + 2 * q <= n; ++j)
            out[j] &= out[j + q];
    }
}

// Each pair of neighbouring pixels read as one 64-bit lane: its low half
// ANDed with its high half is the pair's AND, whichever pixel lies in which
// half.
SORIKA_BODY void AndPairsBody(Pixel* out, const Pixel* a, const Pixel* b, std::size_t n) {
    using PairLanes = typename PairVector<kBytes>::Lanes;
    using HalfLanes = typename Vector<kBytes / 2>::Lanes;
    constexpr std::size_t k = sizeof(PairLanes) / sizeof(std::uint64_t);
    std::size_t i = 0;
    for (; i + k <= n; i += k) {
        PairLanes x, y;
        std::memcpy(&x, a + 2 * i, sizeof x);
        std::memcpy(&y, b + 2 * i, sizeof y);
        x &= y;
        x &= x >> 32;
        const HalfLanes h = __builtin_convertvector(x, HalfLanes);
        std::memcpy(out + i, &h, sizeof h);
    }
    for (; i < n; ++i)
        out[i] = a[2 * i] & a[2 * i + 1] & b[2 * i] & b[2 * i + 1];
}

// Sixteen pixels at a time, each block one shuffle of the sixteen source
// pixels from from[b] on, stored into every row.  Clang has no shuffle by a
// mask known only at run time: it reads the same block and picks its lanes
// one by one.
SORIKA_BODY void GatherBlocksBody(Pixel* out, std::ptrdiff_t stride, std::size_t rows, const Pixel* in,
                                  const std::int32_t* from, const Pixel* lanes, std::size_t blocks) {
    for (std::size_t b = 0; b < blocks; ++b) {
#if defined(__clang__)
        Pixel v[kGatherBlock];
        for (std::size_t k = 0; k < kGatherBlock; ++k)
            v[k] = in[from[b] + lanes[b * kGatherBlock + k] % kGatherBlock];
#else
        static_assert(sizeof(PixelLanes) == kGatherBlock * sizeof(Pixel));
        PixelLanes v, m;
        std::memcpy(&v, in + from[b], sizeof v);
        std::memcpy(&m, lanes + b * kGatherBlock, sizeof m);
        v = __builtin_shuffle(v, m);
#endif
        for (std::size_t r = 0; r < rows; ++r)
            std::memcpy(out + static_cast<std::ptrdiff_t>(r) * stride + b * kGatherBlock, &v, sizeof v);
    }
}

// As GatherBlocks, from the 2 x kGatherBlock source pixels at from[i] on
// of a & b,
// each pixel the AND of two of them: a block's first kGatherBlock lanes pick
// the one, the next kGatherBlock the other.
SORIKA_BODY void AndPickBlocksBody(Pixel* out, const Pixel* a, const Pixel* b, const std::int32_t* from,
                                   const Pixel* lanes, std::size_t blocks) {
    for (std::size_t i = 0; i < blocks; ++i) {
        const Pixel* pick = lanes + 2 * i * kGatherBlock;
#if defined(__clang__)
        Pixel v[2 * kGatherBlock], w[2 * kGatherBlock];
        std::memcpy(v, a + from[i], sizeof v);
        std::memcpy(w, b + from[i], sizeof w);
        for (std::size_t k = 0; k < kGatherBlock; ++k) {
            const Pixel one = pick[k] % (2 * kGatherBlock),
                        other = pick[kGatherBlock + k] % (2 * kGatherBlock);
            out[i * kGatherBlock + k] = v[one] & w[one] & v[other] & w[other];
        }
#else
        PixelLanes lo, hi, lo2, hi2, m, n;
        std::memcpy(&lo, a + from[i], sizeof lo);
        std::memcpy(&hi, a + from[i] + kGatherBlock, sizeof hi);
        std::memcpy(&lo2, b + from[i], sizeof lo2);
        std::memcpy(&hi2, b + from[i] + kGatherBlock, sizeof hi2);
        lo &= lo2;
        hi &= hi2;
        std::memcpy(&m, pick, sizeof m);
        std::memcpy(&n, pick + kGatherBlock, sizeof n);
        const PixelLanes v = __builtin_shuffle(lo, hi, m) & __builtin_shuffle(lo, hi, n);
        std::memcpy(out + i * kGatherBlock, &v, sizeof v);
#endif
    }
}

// Each pick is made twice, from the first two and from the last two of the
// four source vectors, and the lane's bit 5 (a lane of the last two) chooses.
SORIKA_BODY void AndPickWideBlocksBody(Pixel* out, const Pixel* in, const std::int32_t* from,
                                       const Pixel* lanes, std::size_t blocks) {
    for (std::size_t b = 0; b < blocks; ++b) {
        const Pixel* pick = lanes + 2 * b * kGatherBlock;
#if defined(__clang__)
        Pixel v[4 * kGatherBlock];
        std::memcpy(v, in + from[b], sizeof v);
        for (std::size_t k = 0; k < kGatherBlock; ++k)
            out[b * kGatherBlock + k] =
                v[pick[k] % (4 * kGatherBlock)] & v[pick[kGatherBlock + k] % (4 * kGatherBlock)];
#else
        const Pixel* at = in + from[b];
        PixelLanes v0, v1, v2, v3, m, n;
        std::memcpy(&v0, at, sizeof v0);
        std::memcpy(&v1, at + kGatherBlock, sizeof v1);
        std::memcpy(&v2, at + 2 * kGatherBlock, sizeof v2);
        std::memcpy(&v3, at + 3 * kGatherBlock, sizeof v3);
        std::memcpy(&m, pick, sizeof m);
        std::memcpy(&n, pick + kGatherBlock, sizeof n);
        const PixelLanes one = (m & 32) != 0 ? __builtin_shuffle(v2, v3, m) : __builtin_shuffle(v0, v1, m);
        const PixelLanes other = (n & 32) != 0 ? __builtin_shuffle(v2, v3, n) : __builtin_shuffle(v0, v1, n);
        const PixelLanes r = one & other;
        std::memcpy(out + b * kGatherBlock, &r, sizeof r);
#endif
    }
}

}  // namespace

SORIKA_DISPATCHED(FillLongRun, (Pixel * p, std::size_t n, Pixel v), (p, n, v))
SORIKA_DISPATCHED(CopyLongRun, (Pixel * dst, const Pixel* src, std::size_t n), (dst, src, n))
SORIKA_DISPATCHED(AndRows, (Pixel * out, const Pixel* a, const Pixel* b, std::size_t n), (out, a, b, n))
SORIKA_DISPATCHED(AndRowsDown,
                  (Pixel * out, const Pixel* in, std::ptrdiff_t stride, std::size_t count, std::size_t n),
                  (out, in, stride, count, n))
SORIKA_DISPATCHED(AndRowWindows,
                  (Pixel * out, const Pixel* in, std::ptrdiff_t stride, std::size_t count, std::size_t n,
                   std::int32_t window),
                  (out, in, stride, count, n, window))
SORIKA_DISPATCHED(AndPairs, (Pixel * out, const Pixel* a, const Pixel* b, std::size_t n), (out, a, b, n))
SORIKA_DISPATCHED(GatherBlocks,
                  (Pixel * out, std::ptrdiff_t stride, std::size_t rows, const Pixel* in,
                   const std::int32_t* from, const Pixel* lanes, std::size_t blocks),
                  (out, stride, rows, in, from, lanes, blocks))
SORIKA_DISPATCHED(AndPickBlocks,
                  (Pixel * out, const Pixel* a, const Pixel* b, const std::int32_t* from, const Pixel* lanes,
                   std::size_t blocks),
                  (out, a, b, from, lanes, blocks))
SORIKA_DISPATCHED(AndPickWideBlocks,
                  (Pixel * out, const Pixel* in, const std::int32_t* from, const Pixel* lanes,
                   std::size_t blocks),
                  (out, in, from, lanes, blocks))

}  // namespace canvas_detail
}  // namespace sorika
