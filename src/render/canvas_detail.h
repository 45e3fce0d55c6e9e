// Helpers shared by the software canvas's primitives (one file each):
// exact integer arithmetic, the brush colour, and the row operations every
// primitive paints with.  Only the canvas's own files include this.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "render/software_canvas.h"
#include "render/wide_int.h"

namespace sorika {
namespace canvas_detail {

// Products of two coordinate differences can exceed 64 bits when a shape
// spans most of the int range; the few places that form them use this.
using Wide = Int128;

// floor(num / den) for den > 0.
inline std::int64_t FloorDiv(Wide num, std::int64_t den) { return num.FloorDiv(den); }

inline std::int64_t FloorDiv64(std::int64_t num, std::int64_t den) {
    std::int64_t q = num / den;
    if (num % den != 0 && num < 0) --q;
    return q;
}

inline std::int64_t Abs(std::int64_t v) { return v < 0 ? -v : v; }

// The first i in [lo, hi) with pred(i) true, for pred false then true; hi
// when there is none.
template <class Pred>
inline std::int64_t FirstTrue(std::int64_t lo, std::int64_t hi, Pred pred) {
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (pred(mid)) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return lo;
}

// FillRect's extent along one axis: [a, b) when a <= b, but an inverted pair
// covers (b, a], one pixel further on than [b, a) would.
inline void FillRectAxis(std::int64_t a, std::int64_t b, std::int64_t& first, std::int64_t& end) {
    if (a <= b) {
        first = a;
        end = b;
    } else {
        first = b + 1;
        end = a + 1;
    }
}

// The colour a GDI brush or pen of this COLORREF paints into a 32-bit DIB.
// 0x10FFnnnn (DIBINDEX) indexes a colour table such a DIB does not have:
// black.  Bit 24 set (PALETTEINDEX) takes entry LOWORD of the default
// 20-colour palette, black past its end.  Anything else, PALETTERGB and
// stray high bits included, is the RGB of the low three bytes.
inline Pixel BrushPixel(COLORREF colour) {
    static constexpr Pixel kDefaultPalette[20] = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0,
        0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    if ((colour >> 16) == 0x10FFu) return 0;
    if (colour & 0x01000000u) {
        const COLORREF index = colour & 0xFFFFu;
        return index < 20 ? kDefaultPalette[index] : 0;
    }
    return ToPixel(colour);
}

// Fills n >= 64 pixels with the widest vector stores of the tier this process
// uses (canvas_pixels.cpp).
void FillLongRun(Pixel* p, std::size_t n, Pixel v);

// out[k] = a[k] & b[k] for k < n, in vector blocks; out may be a.
void AndRows(Pixel* out, const Pixel* a, const Pixel* b, std::size_t n);

// out[k] is the AND of in[r stride + k] over the count >= 1 rows r < count,
// for k < n, in vector blocks; out must not lie in those rows.
void AndRowsDown(Pixel* out, const Pixel* in, std::ptrdiff_t stride, std::size_t count, std::size_t n);

// As AndRowsDown, then element j of out (j <= n - window) is the AND of
// elements j .. j + window of that row, window a power of two up to
// kWindowLanes.
constexpr std::int32_t kWindowLanes = 16;
void AndRowWindows(Pixel* out, const Pixel* in, std::ptrdiff_t stride, std::size_t count, std::size_t n,
                   std::int32_t window);

// AndPairs and AndPickBlocks read two rows, a and b (which may be the
// same), as one row in: their AND pixel by pixel, never written out.

// out[k] = in[2k] & in[2k + 1] for k < n, in vector blocks.
void AndPairs(Pixel* out, const Pixel* a, const Pixel* b, std::size_t n);

// Block b of kGatherBlock pixels of out takes pixel lanes[k] of the
// kGatherBlock pixels of in from from[b] on, for each of its pixels k; the
// same in each of the rows rows of out, stride pixels apart.
constexpr std::size_t kGatherBlock = 16;
void GatherBlocks(Pixel* out, std::ptrdiff_t stride, std::size_t rows, const Pixel* in, const std::int32_t* from,
                  const Pixel* lanes, std::size_t blocks);

// Block b of kGatherBlock pixels of out: pixel k is the AND of pixels
// lanes[2b kGatherBlock + k] and lanes[(2b + 1) kGatherBlock + k] of the
// 2 kGatherBlock pixels of in from from[b] on.
void AndPickBlocks(Pixel* out, const Pixel* a, const Pixel* b, const std::int32_t* from, const Pixel* lanes,
                   std::size_t blocks);

// As AndPickBlocks, the lanes picking from the 4 kGatherBlock pixels of in
// from from[b] on.
void AndPickWideBlocks(Pixel* out, const Pixel* in, const std::int32_t* from, const Pixel* lanes,
                       std::size_t blocks);

// Fills n pixels.  Short spans (most spans of small shapes) are written
// inline, ending with overlapping four-pixel stores instead of a loop of
// single ones; long ones go to FillLongRun.
inline void FillPixels(Pixel* p, std::size_t n, Pixel v) {
    if (n >= 64) {
        FillLongRun(p, n, v);
        return;
    }
    if (n < 4) {
        for (std::size_t i = 0; i < n; ++i)
            p[i] = v;
        return;
    }
    const Pixel quad[4] = {v, v, v, v};
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        for (std::size_t k = 0; k < 8; ++k)
            p[i + k] = v;
    }
    if (n - i >= 4) {
        std::memcpy(p + i, quad, sizeof quad);
        i += 4;
    }
    if (i < n) std::memcpy(p + n - 4, quad, sizeof quad);
}

// Copies n >= 64 pixels in vector blocks as wide as the tier this process uses
// allows (canvas_pixels.cpp); the two must not overlap.
void CopyLongRun(Pixel* dst, const Pixel* src, std::size_t n);

// Copies n pixels between images.  A plain vector loop: for rows of a few
// kilobytes the C library's memcpy uses "rep movsb", which crawls when source
// and destination sit at nearly the same offset within a page (two images
// of one size usually do).
inline void CopyPixels(Pixel* dst, const Pixel* src, std::size_t n) {
    if (dst == src) return;
    if (n >= 64) {
        CopyLongRun(dst, src, n);
        return;
    }
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
        std::memcpy(dst + i, src + i, 8 * sizeof(Pixel));  // inlined moves
    for (; i < n; ++i)
        dst[i] = src[i];
}

// The runs of a row where the winding number is not zero, from its
// crossings sorted by x, each kept as one number: 2x, plus 1 for a downward
// edge (winding +1).  run(first, end) for each run [first, end); crossings
// with equal x may bound an empty one.
template <class Code, class Run>
inline void ForEachWindingRun(const Code* crossings, std::size_t n, Run run) {
    int winding = 0;
    std::int64_t runStart = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int before = winding;
        winding += (crossings[i] & 1) != 0 ? 1 : -1;
        const std::int64_t x = static_cast<std::int64_t>(crossings[i] >> 1);  // the low bit is the flag
        if (before == 0 && winding != 0) {
            runStart = x;
        } else if (before != 0 && winding == 0) {
            run(runStart, x);
        }
    }
}

// The least and greatest x and y of a polygon's points.
struct PointBounds {
    std::int64_t xMin, xMax, yMin, yMax;
};
template <class Vertex>
inline PointBounds BoundsOf(const Vertex* points, std::size_t count) {
    PointBounds b{points[0].x, points[0].x, points[0].y, points[0].y};
    for (std::size_t i = 1; i < count; ++i) {
        b.xMin = std::min(b.xMin, points[i].x);
        b.xMax = std::max(b.xMax, points[i].x);
        b.yMin = std::min(b.yMin, points[i].y);
        b.yMax = std::max(b.yMax, points[i].y);
    }
    return b;
}

}  // namespace canvas_detail

// Joins [first, end) to the first run it overlaps or touches, else adds it
// as a run of its own; false when the row has no room left.  A run grown so
// may come to touch another: the row's runs are merged when painted.
inline bool SoftwareCanvas::TableRow::Join(std::int32_t first, std::int32_t end) {
    for (std::int32_t i = 0; i < n; ++i) {
        if (end < lo[i] || first > hi[i]) continue;
        lo[i] = std::min(lo[i], first);
        hi[i] = std::max(hi[i], end);
        return true;
    }
    if (n == static_cast<std::int32_t>(kTableRuns)) return false;
    lo[n] = first;
    hi[n++] = end;
    return true;
}

inline void SoftwareCanvas::FillSpan(std::int64_t y, std::int64_t left, std::int64_t right, Pixel pixel) {
    if (y < clipTop_ || y >= clipBottom_) return;
    left = std::max<std::int64_t>(left, clipLeft_[y]);
    right = std::min<std::int64_t>(right, clipRight_[y]);
    if (left >= right) return;
    PutSpan(y, left, right, pixel);
}

inline void SoftwareCanvas::PutSpan(std::int64_t y, std::int64_t left, std::int64_t right, Pixel pixel) {
    if (gathering_) [[unlikely]] {
        Gather(y, left, right, pixel);
        return;
    }
    canvas_detail::FillPixels(Row(y) + left, static_cast<std::size_t>(right - left),
                              pixel);
}

}  // namespace sorika
