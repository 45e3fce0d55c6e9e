#include "render/software_canvas.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "render/wide_int.h"

namespace sorika {

namespace {

// Products of two coordinate differences can exceed 64 bits when a shape
// spans most of the int range; the few places that form them use this.
using Wide = Int128;

// floor(num / den) for den > 0.
std::int64_t FloorDiv(Wide num, std::int64_t den) { return num.FloorDiv(den); }

std::int64_t FloorDiv64(std::int64_t num, std::int64_t den) {
    std::int64_t q = num / den;
    if (num % den != 0 && num < 0) --q;
    return q;
}

std::int64_t Abs(std::int64_t v) { return v < 0 ? -v : v; }

// The first i in [lo, hi) with pred(i) true, for pred false then true; hi
// when there is none.
template <class Pred>
std::int64_t FirstTrue(std::int64_t lo, std::int64_t hi, Pred pred) {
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
void FillRectAxis(std::int64_t a, std::int64_t b, std::int64_t& first, std::int64_t& end) {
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
Pixel BrushPixel(COLORREF colour) {
    static constexpr Pixel kDefaultPalette[20] = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080,
        0xC0C0C0, 0xC0DCC0, 0xA6CAF0, 0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000,
        0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    if ((colour >> 16) == 0x10FFu) return 0;
    if (colour & 0x01000000u) {
        const COLORREF index = colour & 0xFFFFu;
        return index < 20 ? kDefaultPalette[index] : 0;
    }
    return ToPixel(colour);
}

// Fills n pixels.  Blocks of a fixed eight let every compiler turn the inner
// loop into vector stores (GCC leaves a plain std::fill of 32-bit values
// scalar at -O2, at half the memory bandwidth).
// Short spans (most spans of small shapes) end with overlapping four-pixel
// stores instead of a loop of single ones.  Long spans go to the C library's
// wmemset where wchar_t is 32 bits: it is tuned per processor (wide stores,
// fast string instructions) and reaches memset's speed, which a portable
// loop does not.  The library call is opaque, so the pixels are only ever
// seen as Pixel by this code.
inline void FillPixels(Pixel* p, std::size_t n, Pixel v) {
    if constexpr (sizeof(wchar_t) == sizeof(Pixel)) {
        if (n >= 64) {
            std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(v), n);
            return;
        }
    }
    if (n < 4) {
        for (std::size_t i = 0; i < n; ++i) p[i] = v;
        return;
    }
    const Pixel quad[4] = {v, v, v, v};
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        for (std::size_t k = 0; k < 8; ++k) p[i + k] = v;
    }
    if (n - i >= 4) {
        std::memcpy(p + i, quad, sizeof quad);
        i += 4;
    }
    if (i < n) std::memcpy(p + n - 4, quad, sizeof quad);
}

// Copies n pixels between images.  A plain vector loop: for rows of a few
// kilobytes the C library's memcpy uses "rep movsb", which crawls when source
// and destination sit at nearly the same offset within a page (two images
// of one size usually do).
inline void CopyPixels(Pixel* dst, const Pixel* src, std::size_t n) {
    if (dst == src) return;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) std::memcpy(dst + i, src + i, 8 * sizeof(Pixel));  // inlined moves
    for (; i < n; ++i) dst[i] = src[i];
}

}  // namespace

SoftwareCanvas::SoftwareCanvas(Image& image) : image_(image) {
    seenWidth_ = -1;
    SyncSize();
}

void SoftwareCanvas::SyncSize() {
    if (image_.width == seenWidth_ && image_.height == seenHeight_) return;
    seenWidth_ = image_.width;
    seenHeight_ = image_.height;
    // An image without pixels has nothing to draw on, however large it claims to be.
    const bool empty = image_.pixels.empty();
    width_ = empty ? 0 : image_.width;
    height_ = empty ? 0 : image_.height;
    clipLeft_.assign(static_cast<std::size_t>(height_), 0);
    clipRight_.assign(static_cast<std::size_t>(height_), 0);
    ClearClip();
}

void SoftwareCanvas::FinishClip() {
    clipMinX_ = width_;
    clipMaxX_ = 0;
    clipFullWidth_ = true;
    for (std::int64_t y = clipTop_; y < clipBottom_; ++y) {
        clipFullWidth_ = clipFullWidth_ && clipLeft_[y] == 0 && clipRight_[y] == width_;
        if (clipLeft_[y] >= clipRight_[y]) continue;
        clipMinX_ = std::min<std::int64_t>(clipMinX_, clipLeft_[y]);
        clipMaxX_ = std::max<std::int64_t>(clipMaxX_, clipRight_[y]);
    }
    if (clipMinX_ >= clipMaxX_) clipTop_ = clipBottom_ = 0;
}

void SoftwareCanvas::ClearClip() {
    if (seenWidth_ != image_.width || seenHeight_ != image_.height) {
        SyncSize();
        return;
    }
    std::fill(clipLeft_.begin(), clipLeft_.end(), 0);
    std::fill(clipRight_.begin(), clipRight_.end(), width_);
    clipTop_ = 0;
    clipBottom_ = height_;
    FinishClip();
}

// CreateRectRgn normalises its box (swapping, unlike FillRect) and allows
// [left, right) x [top, bottom); an empty box clips everything away.
void SoftwareCanvas::SetClipRectangle(int left, int top, int right, int bottom) {
    SyncSize();
    std::int64_t l = left, t = top, r = right, b = bottom;
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    l = std::max<std::int64_t>(l, 0);
    r = std::min<std::int64_t>(r, width_);
    clipTop_ = std::max<std::int64_t>(t, 0);
    clipBottom_ = std::min<std::int64_t>(b, height_);
    if (l >= r || clipTop_ >= clipBottom_) {
        clipTop_ = clipBottom_ = 0;
        FinishClip();
        return;
    }
    for (std::int64_t y = clipTop_; y < clipBottom_; ++y) {
        clipLeft_[y] = static_cast<std::int32_t>(l);
        clipRight_[y] = static_cast<std::int32_t>(r);
    }
    FinishClip();
}

// The clip is the elliptic region of the box, seen through the image.
void SoftwareCanvas::SetClipEllipse(int left, int top, int right, int bottom) {
    SyncSize();
    // The region's rows are contiguous, so every row between the first and
    // the last one seen here is set, and no other row is ever consulted.
    // Locals and raw pointers: the row stores could otherwise alias the
    // members read on every row.
    const std::int64_t width = width_, height = height_;
    std::int32_t* lefts = clipLeft_.data();
    std::int32_t* rights = clipRight_.data();
    std::int64_t rowMin = height;
    std::int64_t rowMax = -1;
    std::int64_t xMin = width;
    std::int64_t xMax = 0;
    ForEachEllipticRegionSpan(left, top, right, bottom,
                              [&](std::int64_t y, std::int64_t l, std::int64_t r) {
                                  if (y < 0 || y >= height) return;
                                  l = std::max<std::int64_t>(l, 0);
                                  r = std::min<std::int64_t>(r, width);
                                  if (l >= r) l = r = 0;
                                  lefts[y] = static_cast<std::int32_t>(l);
                                  rights[y] = static_cast<std::int32_t>(r);
                                  rowMin = std::min(rowMin, y);
                                  rowMax = std::max(rowMax, y);
                                  if (l < r) {
                                      xMin = std::min(xMin, l);
                                      xMax = std::max(xMax, r);
                                  }
                              });
    clipTop_ = rowMin;
    clipBottom_ = rowMax + 1;
    clipMinX_ = xMin;
    clipMaxX_ = xMax;
    clipFullWidth_ = false;  // an ellipse's rows differ (a box this wide may not, but that is rare)
    if (clipTop_ >= clipBottom_ || clipMinX_ >= clipMaxX_) clipTop_ = clipBottom_ = 0;
}

inline void SoftwareCanvas::FillSpan(std::int64_t y, std::int64_t left, std::int64_t right,
                                     Pixel pixel) {
    if (y < clipTop_ || y >= clipBottom_) return;
    left = std::max<std::int64_t>(left, clipLeft_[y]);
    right = std::min<std::int64_t>(right, clipRight_[y]);
    if (left >= right) return;
    FillPixels(image_.row(static_cast<int>(y)) + left, static_cast<std::size_t>(right - left), pixel);
}

void SoftwareCanvas::FillRectangle(int left, int top, int right, int bottom, COLORREF colour) {
    SyncSize();
    std::int64_t x0, x1, y0, y1;
    FillRectAxis(left, right, x0, x1);
    FillRectAxis(top, bottom, y0, y1);
    y0 = std::max(y0, clipTop_);
    y1 = std::min(y1, clipBottom_);
    if (x0 >= x1 || y0 >= y1 || x1 <= clipMinX_ || x0 >= clipMaxX_) return;
    const Pixel pixel = BrushPixel(colour);
    if (x0 <= 0 && x1 >= width_ && clipFullWidth_) {
        // Whole rows of an unclipped image: one contiguous block.
        FillPixels(image_.row(static_cast<int>(y0)), static_cast<std::size_t>((y1 - y0) * width_), pixel);
        return;
    }
    for (std::int64_t y = y0; y < y1; ++y) FillSpan(y, x0, x1, pixel);
}

// GDI's Ellipse with a one-pixel pen and a brush of one colour: the box is
// normalised; an empty box or a 1 x 1 box draws nothing, a box at most 2 wide
// is painted whole, and any other box is the outline walk with each row
// filled from its leftmost to its rightmost outline pixel.
void SoftwareCanvas::FillEllipseBox(std::int64_t l, std::int64_t t, std::int64_t r,
                                    std::int64_t b, Pixel pixel) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    const std::int64_t w = r - l;
    const std::int64_t h = b - t;
    if (w == 0 || h == 0 || (w == 1 && h == 1)) return;
    if (ClipEmpty() || r <= clipMinX_ || l >= clipMaxX_ || b <= clipTop_ || t >= clipBottom_) return;
    if (w <= 2) {
        const std::int64_t y0 = std::max(t, clipTop_);
        const std::int64_t y1 = std::min(b, clipBottom_);
        for (std::int64_t y = y0; y < y1; ++y) FillSpan(y, l, r, pixel);
        return;
    }
    if (w > kMaxEllipseExtent || h > kMaxEllipseExtent) return;
    WalkEllipseRows(w, h, [&](std::int64_t y2, std::int64_t x2) {
        const std::int64_t upper = t + (h - 1 - y2) / 2;
        const std::int64_t lower = t + (h - 1 + y2) / 2;
        // Rows move outward from the centre: once both are past the clip,
        // nothing further can show.
        if (upper < clipTop_ && lower >= clipBottom_) return false;
        const std::int64_t first = l + (w - 1 - x2) / 2;
        const std::int64_t end = l + (w - 1 + x2) / 2 + 1;
        FillSpan(upper, first, end, pixel);
        if (lower != upper) FillSpan(lower, first, end, pixel);
        return true;
    });
}

void SoftwareCanvas::FillEllipse(int left, int top, int right, int bottom, COLORREF colour) {
    SyncSize();
    FillEllipseBox(left, top, right, bottom, BrushPixel(colour));
}

// The (2 radius + 1)-pixel box centred on pixel (x, y).
void SoftwareCanvas::FillCircle(int x, int y, int radius, COLORREF colour) {
    SyncSize();
    const std::int64_t cx = x, cy = y, r = radius;
    FillEllipseBox(cx - r, cy - r, cx + r + 1, cy + r + 1, BrushPixel(colour));
}

void SoftwareCanvas::FillEllipticRegion(int left, int top, int right, int bottom,
                                        COLORREF colour) {
    SyncSize();
    if (ClipEmpty()) return;
    const Pixel pixel = BrushPixel(colour);
    ForEachEllipticRegionSpan(left, top, right, bottom,
                              [&](std::int64_t y, std::int64_t l, std::int64_t r) {
                                  FillSpan(y, l, r, pixel);
                              });
}

void SoftwareCanvas::FillRegion(const Region& region, COLORREF colour) {
    SyncSize();
    if (ClipEmpty()) return;
    const Pixel pixel = BrushPixel(colour);
    for (const Span& span : region.spans) FillSpan(span.y, span.left, span.right, pixel);
}

// LineTo with a one-pixel pen, from (x1, y1) up to but not including
// (x2, y2): one pixel per step i = 0 .. n - 1 along the major axis, n the
// larger of |dx| and |dy| (diagonals count as x-major).  The minor
// coordinate is the exact line's rounded to nearest, exact halves going to
// the smaller coordinate whatever the direction:
//     minor = minor1 + floor((2 d i + q - 1) / (2 q)),  q = |major delta|.
// So A->B paints the pixels of B->A plus A minus B.
void SoftwareCanvas::Line(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                          Pixel pixel) {
    const std::int64_t dx = x2 - x1;
    const std::int64_t dy = y2 - y1;
    const bool xMajor = Abs(dx) >= Abs(dy);
    const std::int64_t q = xMajor ? Abs(dx) : Abs(dy);
    if (q == 0 || ClipEmpty()) return;
    if (q == 1) {  // one step: only the start pixel (outlines of curves are made of these)
        FillSpan(y1, x1, x1 + 1, pixel);
        return;
    }
    const std::int64_t major0 = xMajor ? x1 : y1;
    const std::int64_t minor0 = xMajor ? y1 : x1;
    const std::int64_t step = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const std::int64_t d = xMajor ? dy : dx;
    const std::int64_t majorLo = xMajor ? clipMinX_ : clipTop_;  // clip bounds, [lo, hi)
    const std::int64_t majorHi = xMajor ? clipMaxX_ : clipBottom_;
    const std::int64_t minorLo = xMajor ? clipTop_ : clipMinX_;
    const std::int64_t minorHi = xMajor ? clipBottom_ : clipMaxX_;

    const std::int64_t q2 = 2 * q;
    std::int64_t lo = 0;
    std::int64_t hi = q;
    std::int64_t minor = minor0;
    std::int64_t rem = q - 1;  // num = 2 d i + q - 1 at i = 0, and its offset 0
    const bool within = x1 >= clipMinX_ && x1 < clipMaxX_ && x2 >= clipMinX_ && x2 < clipMaxX_ &&
                        y1 >= clipTop_ && y1 < clipBottom_ && y2 >= clipTop_ && y2 < clipBottom_;
    if (!within) {
        // Steps whose major coordinate lies inside the clip's bounds.
        if (step > 0) {
            lo = std::max(lo, majorLo - major0);
            hi = std::min(hi, majorHi - major0);
        } else {
            lo = std::max(lo, major0 - majorHi + 1);
            hi = std::min(hi, major0 - majorLo + 1);
        }
        if (lo >= hi) return;
        // 2 d i + q - 1 needs more than 64 bits only for lines longer than 2^30.
        const bool small = q <= (std::int64_t{1} << 30);
        auto offsetAt = [&](std::int64_t i) {
            return small ? FloorDiv64(2 * d * i + q - 1, q2) : FloorDiv(Wide{2} * d * i + q - 1, q2);
        };
        auto minorAt = [&](std::int64_t i) { return minor0 + offsetAt(i); };
        // The minor coordinate is monotonic in i: narrow to the clip's bounds.
        if (d >= 0) {
            lo = FirstTrue(lo, hi, [&](std::int64_t i) { return minorAt(i) >= minorLo; });
            hi = FirstTrue(lo, hi, [&](std::int64_t i) { return minorAt(i) >= minorHi; });
        } else {
            lo = FirstTrue(lo, hi, [&](std::int64_t i) { return minorAt(i) < minorHi; });
            hi = FirstTrue(lo, hi, [&](std::int64_t i) { return minorAt(i) < minorLo; });
        }
        if (lo >= hi) return;
        // Walk the minor coordinate incrementally from there: num kept as
        // minor offset * 2q + rem, rem in [0, 2q).
        const std::int64_t start = offsetAt(lo);
        minor = minor0 + start;
        rem = small ? 2 * d * lo + q - 1 - start * q2
                    : static_cast<std::int64_t>(Wide{2} * d * lo + q - 1 - Wide{start} * q2);
    }
    const std::int64_t inc = 2 * d;  // |inc| <= 2q
    std::int64_t major = major0 + step * lo;
    if (xMajor && q < 4 * Abs(d)) {
        // Steep enough for short runs: pixel by pixel, moving a row pointer.
        // Every row reached is inside the clip's rows already.
        Pixel* row = image_.row(static_cast<int>(minor));
        for (std::int64_t i = lo; i < hi; ++i) {
            if (major >= clipLeft_[minor] && major < clipRight_[minor]) row[major] = pixel;
            major += step;
            rem += inc;
            if (rem >= q2) {
                rem -= q2;
                ++minor;
                row += width_;
            } else if (rem < 0) {
                rem += q2;
                --minor;
                row -= width_;
            }
        }
    } else if (xMajor) {
        // Runs of equal y become one span.
        std::int64_t runStart = major;
        std::int64_t runY = minor;
        for (std::int64_t i = lo; i < hi; ++i) {
            if (minor != runY) {
                const std::int64_t a = std::min(runStart, major - step);
                const std::int64_t b = std::max(runStart, major - step);
                FillSpan(runY, a, b + 1, pixel);
                runStart = major;
                runY = minor;
            }
            major += step;
            rem += inc;
            if (rem >= q2) {
                rem -= q2;
                ++minor;
            } else if (rem < 0) {
                rem += q2;
                --minor;
            }
        }
        const std::int64_t a = std::min(runStart, major - step);
        const std::int64_t b = std::max(runStart, major - step);
        FillSpan(runY, a, b + 1, pixel);
    } else {
        // One pixel a row; the rows are inside the clip's already.
        Pixel* row = image_.row(static_cast<int>(major));
        const std::ptrdiff_t stride = step * width_;
        for (std::int64_t i = lo; i < hi; ++i) {
            if (minor >= clipLeft_[major] && minor < clipRight_[major]) row[minor] = pixel;
            row += stride;
            major += step;
            rem += inc;
            if (rem >= q2) {
                rem -= q2;
                ++minor;
            } else if (rem < 0) {
                rem += q2;
                --minor;
            }
        }
    }
}

void SoftwareCanvas::DrawLine(int x1, int y1, int x2, int y2, COLORREF colour) {
    SyncSize();
    Line(x1, y1, x2, y2, BrushPixel(colour));
}

// Polygon's interior under the winding rule.  A pixel is sampled at its own
// integer point, so vertices sit on pixel centres.  In row y every
// non-horizontal edge with ymin <= y < ymax crosses at the exact
// x0 + (x1 - x0)(y - y0)/(y1 - y0); between neighbouring crossings the run is
// inside when the winding number to its left is non-zero (+1 for each
// downward edge, -1 for each upward one), and an inside run paints the x
// with ceil(xa) <= x < ceil(xb): left and top edges in, right and bottom out.
// Crossings are sorted by their ceilings: crossings with equal ceilings
// bound only empty runs, so their order changes no pixel.
void SoftwareCanvas::PolygonInterior(const Vertex* points, std::size_t count, Pixel pixel) {
    std::int64_t yMin = points[0].y, yMax = points[0].y;
    std::int64_t xMin = points[0].x, xMax = points[0].x;
    for (std::size_t i = 1; i < count; ++i) {
        yMin = std::min(yMin, points[i].y);
        yMax = std::max(yMax, points[i].y);
        xMin = std::min(xMin, points[i].x);
        xMax = std::max(xMax, points[i].x);
    }
    const std::int64_t rowStart = std::max(yMin, clipTop_);
    const std::int64_t rowEnd = std::min(yMax, clipBottom_);
    if (rowStart >= rowEnd || xMax <= clipMinX_ || xMin >= clipMaxX_) return;

    edges_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const Vertex& a = points[i];
        const Vertex& b = points[i + 1 == count ? 0 : i + 1];
        if (a.y == b.y) continue;
        const Vertex& top = a.y < b.y ? a : b;
        const Vertex& bottom = a.y < b.y ? b : a;
        const std::int64_t y0 = std::max(top.y, rowStart);
        const std::int64_t y1 = std::min(bottom.y, rowEnd);
        if (y0 >= y1) continue;
        const std::int64_t dy = bottom.y - top.y;
        const std::int64_t dx = bottom.x - top.x;
        const std::int64_t t = y0 - top.y;
        Edge e;
        if (t == 0) {
            e.x = top.x;
            e.frac = 0;
        } else if (Abs(dx) < (std::int64_t{1} << 31) && t < (std::int64_t{1} << 31)) {
            const std::int64_t offset = dx * t;
            const std::int64_t whole = FloorDiv64(offset, dy);
            e.x = top.x + whole;
            e.frac = offset - whole * dy;
        } else {
            const Wide offset = Wide{dx} * t;
            const std::int64_t whole = FloorDiv(offset, dy);
            e.x = top.x + whole;
            e.frac = static_cast<std::int64_t>(offset - Wide{whole} * dy);
        }
        e.yStart = y0;
        e.yEnd = y1;
        e.stepX = FloorDiv64(dx, dy);
        e.stepFrac = dx - e.stepX * dy;
        e.dy = dy;
        e.winding = b.y > a.y ? 1 : -1;
        edges_.push_back(e);
    }
    if (edges_.empty()) return;
    if (edges_.size() <= 32) {
        std::sort(edges_.begin(), edges_.end(),
                  [](const Edge& p, const Edge& r) { return p.yStart < r.yStart; });
    } else {
        // Many edges (a chord's arc has one per ring pixel): a counting sort
        // by first row, linear in edges plus rows.
        const std::size_t rows = static_cast<std::size_t>(rowEnd - rowStart);
        rowCounts_.assign(rows + 1, 0);
        for (const Edge& e : edges_) ++rowCounts_[static_cast<std::size_t>(e.yStart - rowStart) + 1];
        for (std::size_t r = 1; r <= rows; ++r) rowCounts_[r] += rowCounts_[r - 1];
        sortedEdges_.resize(edges_.size());
        for (const Edge& e : edges_) sortedEdges_[rowCounts_[static_cast<std::size_t>(e.yStart - rowStart)]++] = e;
        edges_.swap(sortedEdges_);
    }

    // The sweep works on raw arrays sized once: no allocation or bounds
    // bookkeeping inside the row loop.
    const std::size_t total = edges_.size();
    active_.resize(total);
    crossings_.resize(total);
    Edge* active = active_.data();
    std::int64_t* crossings = crossings_.data();
    const Edge* pending = edges_.data();
    std::size_t next = 0;
    std::size_t live = 0;
    std::int64_t y = pending[0].yStart;
    while (y < rowEnd) {
        while (next < total && pending[next].yStart == y) active[live++] = pending[next++];
        if (live == 0) {
            if (next == total) break;
            y = pending[next].yStart;
            continue;
        }
        if (live == 2) {
            // The usual row of a simple outline: crossing edges of a closed
            // polygon come in pairs of opposite direction, so the run
            // between the two is inside.
            const std::int64_t a = active[0].x + (active[0].frac > 0 ? 1 : 0);
            const std::int64_t b = active[1].x + (active[1].frac > 0 ? 1 : 0);
            FillSpan(y, std::min(a, b), std::max(a, b), pixel);
        } else {
            // Crossings sorted by x (insertion: a row holds a handful), each
            // kept as one number: 2x, plus 1 for a downward edge.
            for (std::size_t k = 0; k < live; ++k) {
                const std::int64_t c = 2 * (active[k].x + (active[k].frac > 0 ? 1 : 0)) +
                                       (active[k].winding > 0 ? 1 : 0);
                std::size_t m = k;
                while (m > 0 && crossings[m - 1] > c) {
                    crossings[m] = crossings[m - 1];
                    --m;
                }
                crossings[m] = c;
            }
            int winding = 0;
            std::int64_t runStart = 0;
            for (std::size_t k = 0; k < live; ++k) {
                const int before = winding;
                winding += (crossings[k] & 1) ? 1 : -1;
                const std::int64_t x = crossings[k] >> 1;  // the low bit is the flag
                if (before == 0 && winding != 0) {
                    runStart = x;
                } else if (before != 0 && winding == 0) {
                    FillSpan(y, runStart, x, pixel);
                }
            }
        }
        ++y;
        bool ended = false;
        for (std::size_t k = 0; k < live; ++k) {
            Edge& e = active[k];
            ended = ended || e.yEnd <= y;
            e.x += e.stepX;
            e.frac += e.stepFrac;
            if (e.frac >= e.dy) {
                e.frac -= e.dy;
                ++e.x;
            }
        }
        if (!ended) continue;
        std::size_t kept = 0;
        for (std::size_t k = 0; k < live; ++k) {
            if (active[k].yEnd > y) active[kept++] = active[k];
        }
        live = kept;
    }
}

// Polygon with a one-pixel pen and a brush of one colour: the winding
// interior plus LineTo along every edge, the last point joined back to the
// first.  Each edge leaves out its end pixel, which the next edge starts on.
// Degenerate outlines need no extra rule: two points paint the segment
// with both ends and no interior, equal points paint nothing.
void SoftwareCanvas::Polygon(const Vertex* points, std::size_t count, Pixel pixel) {
    if (count < 2 || ClipEmpty()) return;
    if (count >= 3) PolygonInterior(points, count, pixel);
    for (std::size_t i = 0; i < count; ++i) {
        const Vertex& a = points[i];
        const Vertex& b = points[i + 1 == count ? 0 : i + 1];
        Line(a.x, a.y, b.x, b.y, pixel);
    }
}

void SoftwareCanvas::FillPolygon(const Point* points, int count, COLORREF colour) {
    SyncSize();
    if (points == nullptr || count < 2) return;
    vertices_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) vertices_[i] = {points[i].x, points[i].y};
    Polygon(vertices_.data(), vertices_.size(), BrushPixel(colour));
}

// The ellipse outline of the w x h box at (l, t) as a closed ring in
// counter-clockwise screen order: quadrant 0 (right side up to the top),
// 1 (top to the left side), 2 (left side down to the bottom), 3 (bottom to
// the right side), starting at the rightmost pixel just above the horizontal
// centre line.  A pixel repeated where two quadrants meet is kept once.
// Each point also carries the vector, y up, from the centre to the pixel's
// corner nearest the centre: its doubled offsets halved toward zero.
void SoftwareCanvas::BuildRing(std::int64_t l, std::int64_t t, std::int64_t w, std::int64_t h) {
    walk_.clear();
    WalkEllipseQuadrant(w, h, [&](std::int64_t x, std::int64_t y) {
        walk_.push_back({x, y});
        return true;
    });
    const std::size_t n = walk_.size();
    ring_.resize(4 * n);
    RingPoint* out = ring_.data();
    std::size_t size = 0;
    // Doubled offsets X in [-(w-1), w-1] and Y in [-(h-1), h-1] of the same
    // parity as w-1 and h-1, so the pixel divisions below are exact.
    auto add = [&](std::int64_t x2, std::int64_t y2, int quadrant) {
        const std::int64_t px = l + ((x2 + w - 1) >> 1);
        const std::int64_t py = t + ((h - 1 - y2) >> 1);
        if (size > 0 && out[size - 1].x == px && out[size - 1].y == py) return;
        out[size++] = {px, py, x2 / 2, y2 / 2, quadrant};
    };
    const Vertex* q = walk_.data();
    for (std::size_t i = 0; i < n; ++i) add(q[i].x, q[i].y, 0);
    for (std::size_t i = n; i-- > 0;) add(-q[i].x, q[i].y, 1);
    for (std::size_t i = 0; i < n; ++i) add(-q[i].x, -q[i].y, 2);
    for (std::size_t i = n; i-- > 0;) add(q[i].x, -q[i].y, 3);
    if (size > 1 && out[size - 1].x == out[0].x && out[size - 1].y == out[0].y) --size;
    ring_.resize(size);
}

// Where a radial (rx, ry), y up, enters the ring: the first ring point in a
// later quadrant than the radial's, or in the same quadrant and not
// clockwise of it (exactly on it counts in quadrants 0 and 1 only); the ring
// length when there is none.  A radial's quadrant takes each axis with the
// quadrant counter-clockwise of it, except that straight down is quadrant 3.
std::size_t SoftwareCanvas::RingPosition(std::int64_t rx, std::int64_t ry) const {
    const int quadrant = ry >= 0 ? (rx >= 0 ? 0 : 1) : (rx < 0 ? 2 : 3);
    for (std::size_t i = 0; i < ring_.size(); ++i) {
        const RingPoint& p = ring_[i];
        if (p.quadrant < quadrant) continue;
        if (p.quadrant > quadrant) return i;
        const std::int64_t cross = rx * p.vy - ry * p.vx;
        if (quadrant < 2 ? cross >= 0 : cross > 0) return i;
    }
    return ring_.size();
}

// Chord on the box (x - radius, y - radius, x + radius, y + radius): the ring
// points from the start radial's position counter-clockwise up to the end
// radial's (the whole ring when the two positions coincide), filled as a
// polygon whose closing edge is the chord line.  A radial through the centre
// acts as one pointing right.
void SoftwareCanvas::FillChord(int x, int y, int radius, int x1, int y1, int x2, int y2,
                               COLORREF colour) {
    SyncSize();
    if (ClipEmpty()) return;
    const std::int64_t cx = x, cy = y;
    std::int64_t l = cx - radius, r = cx + radius, t = cy - radius, b = cy + radius;
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    const std::int64_t w = r - l;
    const std::int64_t h = b - t;
    if (w == 0 || h == 0 || w > kMaxEllipseExtent || h > kMaxEllipseExtent) return;
    if (r < clipMinX_ || l >= clipMaxX_ || b < clipTop_ || t >= clipBottom_) return;
    BuildRing(l, t, w, h);
    const std::size_t n = ring_.size();
    const std::int64_t mx = (l + r) / 2, my = (t + b) / 2;
    const std::size_t i0 = RingPosition(std::int64_t{x1} - mx, my - std::int64_t{y1});
    const std::size_t i1 = RingPosition(std::int64_t{x2} - mx, my - std::int64_t{y2});
    const std::size_t selected = i0 == i1 ? n : (i1 > i0 ? i1 - i0 : i1 + n - i0);
    vertices_.resize(selected);
    for (std::size_t k = 0; k < selected; ++k) {
        const RingPoint& p = ring_[(i0 + k) % n];
        vertices_[k] = {p.x, p.y};
    }
    Polygon(vertices_.data(), selected, BrushPixel(colour));
}

// StretchBlt (SRCCOPY) in the default mode of a fresh memory DC,
// BLACKONWHITE, one axis at a time, source length s onto destination length
// d.  Enlarging (d >= s), destination i takes source ((2i + 1) s - 1) / (2d),
// the pixel under its centre with exact halves going down.  Shrinking, source
// j goes to destination ((2j + 1) d - 1) / (2s) and each destination pixel is
// the AND of the sources that go to it, except that onto a length of 1 the
// last source pixel is left out (none is when mirrored).  The mapping is fixed by the whole
// destination; clipping only hides pixels.
namespace {

struct Run {
    std::int64_t first;
    std::int64_t last;  // exclusive
};

Run StretchSources(std::int64_t i, std::int64_t s, std::int64_t d, bool mirrored) {
    if (d >= s) {
        const std::int64_t j = ((2 * i + 1) * s - 1) / (2 * d);
        return {j, j + 1};
    }
    if (d == 1) return mirrored ? Run{0, s} : Run{0, s - 1};
    // The first source j of destination i is the smallest j with
    // ((2j + 1) d - 1) / (2s) >= i, that is j >= (2 s i - d + 1) / (2d).
    auto first = [&](std::int64_t k) {
        const std::int64_t num = 2 * s * k - d + 1;
        return num <= 0 ? 0 : (num + 2 * d - 1) / (2 * d);
    };
    return {first(i), first(i + 1)};
}

}  // namespace

void SoftwareCanvas::StretchImage(int width, int height, const Image& image, int imageWidth,
                                  int imageHeight) {
    SyncSize();
    if (width == 0 || height == 0 || imageWidth <= 0 || imageHeight <= 0) return;
    if (imageWidth > image.width || imageHeight > image.height || ClipEmpty()) return;
    // A negative width or height mirrors: the destination then covers
    // width + 1 .. 0 and its pixel x is pixel -x of the unmirrored mapping,
    // so only column (row) 0 can show.
    const std::int64_t dw = Abs(width), dh = Abs(height);
    const std::int64_t x0 = std::max<std::int64_t>(0, clipMinX_);
    const std::int64_t x1 = std::min<std::int64_t>(width > 0 ? width : 1, clipMaxX_);
    const std::int64_t y0 = std::max<std::int64_t>(0, clipTop_);
    const std::int64_t y1 = std::min<std::int64_t>(height > 0 ? height : 1, clipBottom_);
    if (x0 >= x1 || y0 >= y1) return;

    const std::size_t cols = static_cast<std::size_t>(x1 - x0);
    columns_.resize(cols);
    bool single = true;
    std::int64_t srcFirst = imageWidth;
    std::int64_t srcLast = 0;
    for (std::size_t k = 0; k < cols; ++k) {
        const std::int64_t x = x0 + static_cast<std::int64_t>(k);
        const Run run = StretchSources(width > 0 ? x : -x, imageWidth, dw, width < 0);
        columns_[k] = {static_cast<std::int32_t>(run.first), static_cast<std::int32_t>(run.last)};
        single = single && run.last == run.first + 1;
        srcFirst = std::min(srcFirst, run.first);
        srcLast = std::max(srcLast, run.last);
    }
    rowBuffer_.resize(cols);
    andBuffer_.resize(static_cast<std::size_t>(srcLast - srcFirst));

    Run cached{-1, -1};
    for (std::int64_t y = y0; y < y1; ++y) {
        const std::int64_t left = std::max<std::int64_t>(clipLeft_[y], x0);
        const std::int64_t right = std::min<std::int64_t>(clipRight_[y], x1);
        if (left >= right) continue;
        const Run rows = StretchSources(height > 0 ? y : -y, imageHeight, dh, height < 0);
        if (rows.first != cached.first || rows.last != cached.last) {
            cached = rows;
            // Raw pointers: the pixel stores must not make the compiler
            // reload the column table on every step.
            const SourceRun* runs = columns_.data();
            Pixel* out = rowBuffer_.data();
            const Pixel* src = image.row(static_cast<int>(rows.first));
            if (rows.last - rows.first == 1 && single) {
                for (std::size_t k = 0; k < cols; ++k) out[k] = src[runs[k].first];
            } else if (rows.last - rows.first <= 2) {
                const Pixel* src2 = image.row(static_cast<int>(rows.last - 1));
                for (std::size_t k = 0; k < cols; ++k) {
                    Pixel v = ~Pixel{0};
                    for (std::int32_t j = runs[k].first; j < runs[k].last; ++j) v &= src[j] & src2[j];
                    out[k] = v;
                }
            } else {
                // Many rows: AND them into one row first, then the columns.
                Pixel* acc = andBuffer_.data();
                const std::size_t n = andBuffer_.size();
                std::memcpy(acc, src + srcFirst, n * sizeof(Pixel));
                for (std::int64_t r = rows.first + 1; r < rows.last; ++r) {
                    const Pixel* more = image.row(static_cast<int>(r)) + srcFirst;
                    for (std::size_t k = 0; k < n; ++k) acc[k] &= more[k];
                }
                for (std::size_t k = 0; k < cols; ++k) {
                    Pixel v = ~Pixel{0};
                    for (std::int32_t j = runs[k].first; j < runs[k].last; ++j) v &= acc[j - srcFirst];
                    out[k] = v;
                }
            }
        }
        std::memcpy(image_.row(static_cast<int>(y)) + left, rowBuffer_.data() + (left - x0),
                    static_cast<std::size_t>(right - left) * sizeof(Pixel));
    }
}

// BitBlt (SRCCOPY) of the image's (0, 0, width, height) to (0, 0), pixel for
// pixel.  Pixels whose source lies outside the image stay as they were; a
// negative width or height covers width + 1 .. 0, like FillRect.
void SoftwareCanvas::CopyImage(int width, int height, const Image& image) {
    SyncSize();
    if (ClipEmpty() || width == 0 || height == 0) return;
    std::int64_t x0 = width > 0 ? 0 : std::int64_t{width} + 1;
    std::int64_t x1 = width > 0 ? width : 1;
    std::int64_t y0 = height > 0 ? 0 : std::int64_t{height} + 1;
    std::int64_t y1 = height > 0 ? height : 1;
    x0 = std::max<std::int64_t>(x0, 0);
    y0 = std::max({y0, std::int64_t{0}, clipTop_});
    x1 = std::min<std::int64_t>(x1, image.width);
    y1 = std::min<std::int64_t>({y1, image.height, clipBottom_});
    for (std::int64_t y = y0; y < y1; ++y) {
        const std::int64_t left = std::max<std::int64_t>(x0, clipLeft_[y]);
        const std::int64_t right = std::min<std::int64_t>(x1, clipRight_[y]);
        if (left >= right) continue;
        CopyPixels(image_.row(static_cast<int>(y)) + left, image.row(static_cast<int>(y)) + left,
                   static_cast<std::size_t>(right - left));
    }
}

}  // namespace sorika
