// Polygons painted a row at a time without the sweep's edge lists: small
// ones from a bit mask, those that cross no row more than twice (every hand)
// from a table of rows.
#include "render/software_canvas.h"

#include <algorithm>
#include <bit>
#include <iterator>

#include "render/canvas_detail.h"

namespace sorika {

using namespace canvas_detail;

namespace {

// A small polygon's pixels, a bit a pixel: row k of the box holds the bits of
// x = left .. left + 31, so a run of bits never reaches the top bit.  (Past
// 32 pixels, outlines set bit by bit cost more than the sweep saves.)
constexpr std::int64_t kSmallSide = 32;
constexpr std::size_t kSmallCrossings = 8;  // crossings a row can hold

struct SmallMask {
    std::int64_t left, top, rows;
    std::uint64_t bits[kSmallSide];
    std::uint64_t outline[kSmallSide];  // pixels of the outline, beside the interior's bits
    // Row k's crossings of the interior, each 2 x + (1 for a downward edge)
    // with x counted from left.
    // (16-bit, not char: stores through char would alias everything else.)
    std::uint16_t crossings[kSmallSide][kSmallCrossings];
    std::uint16_t crossingCount[kSmallSide];
};

inline std::uint64_t BitRun(std::int64_t first, std::int64_t end) {
    return ((std::uint64_t{1} << end) - 1) ^ ((std::uint64_t{1} << first) - 1);
}

// Every pixel of LineTo from a to b, and b itself unless the line is empty:
// plot(x, y) for each, in coordinates from (left, top), which must leave
// them within 32 bits.  The union over a closed outline is the outline's
// pixels: each vertex a non-empty line ends on starts another non-empty
// line.  The minor coordinate is rounded as Line rounds it (halves to the
// smaller coordinate), stepped without branches.  False as soon as a plot
// returns false.
template <bool kXMajor, class Plot>
bool SegmentSteps(std::int32_t major, std::int32_t minor, std::int32_t step, std::int32_t inc, std::int32_t q,
                  Plot& plot) {
    const std::int32_t q2 = 2 * q;
    std::int32_t rem = q - 1;
    for (std::int32_t i = 0; i <= q; ++i) {
        if (!(kXMajor ? plot(major, minor) : plot(minor, major))) return false;
        major += step;
        rem += inc;
        const std::int32_t up = rem >= q2 ? 1 : 0;
        const std::int32_t down = rem < 0 ? 1 : 0;
        rem += (down - up) * q2;
        minor += up - down;
    }
    return true;
}

template <class Plot>
bool ForEachSegmentPixel(std::int64_t left, std::int64_t top, std::int64_t ax, std::int64_t ay,
                         std::int64_t bx, std::int64_t by, Plot&& plot) {
    const auto x = static_cast<std::int32_t>(ax - left), y = static_cast<std::int32_t>(ay - top);
    const auto dx = static_cast<std::int32_t>(bx - ax), dy = static_cast<std::int32_t>(by - ay);
    const std::int32_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    if (adx >= ady) return adx == 0 || SegmentSteps<true>(x, y, dx > 0 ? 1 : -1, 2 * dy, adx, plot);
    return SegmentSteps<false>(y, x, dy > 0 ? 1 : -1, 2 * dx, ady, plot);
}

// The pixels of LineTo from a to b and b itself along an edge that is not
// steep, as one run a row: plotRun(first, last, y) with both ends in, in
// coordinates from (left, top).  From the left end (x0, y0), dx across and
// dy (signed) down, pixel x lies in the row its exact y rounds to, halves
// to the smaller: y0 + j going down holds the u = x - x0 in
// ((2j - 1) dx / 2|dy|, (2j + 1) dx / 2|dy|], going up in [.., ..), so
// each row's run starts where the last one ended.  A point to itself has
// no pixels.  False as soon as a plotRun returns false.
template <class PlotRun>
bool ForEachShallowRun(std::int64_t left, std::int64_t top, std::int64_t ax, std::int64_t ay, std::int64_t bx,
                       std::int64_t by, PlotRun&& plotRun) {
    const bool rightward = bx >= ax;
    const auto x0 = static_cast<std::int32_t>((rightward ? ax : bx) - left);
    const auto y0 = static_cast<std::int32_t>((rightward ? ay : by) - top);
    const auto dx = static_cast<std::int32_t>(rightward ? bx - ax : ax - bx);
    const auto dy = static_cast<std::int32_t>(rightward ? by - ay : ay - by);
    if (dy == 0) return dx == 0 || plotRun(x0, x0 + dx, y0);
    const std::int32_t rows = dy < 0 ? -dy : dy, den = 2 * rows, rowStep = dy < 0 ? -1 : 1;
    // (2j - 1) dx / den as whole + frac / den, frac in [0, den).
    std::int32_t whole = -((dx + den - 1) / den), frac = -dx - whole * den;
    const std::int32_t stepWhole = 2 * dx / den, stepFrac = 2 * dx % den;
    auto boundary = [&] { return dy > 0 ? whole + 1 : whole + (frac > 0 ? 1 : 0); };
    std::int32_t start = boundary();
    for (std::int32_t j = 0; j <= rows; ++j) {
        whole += stepWhole;
        frac += stepFrac;
        const std::int32_t carry = frac >= den ? 1 : 0;
        frac -= carry * den;
        whole += carry;
        const std::int32_t next = boundary();
        if (!plotRun(x0 + std::max(start, 0), x0 + std::min(next - 1, dx), y0 + rowStep * j)) return false;
        start = next;
    }
    return true;
}

// Whether LineTo from a to b steps along y: one pixel a row.
inline bool Steep(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by) {
    return Abs(bx - ax) < Abs(by - ay);
}

// The crossings of the edge a -> b with the rows it spans, as the sweep
// finds them: visit(k, x, pixel, down) for row k counted from top, the
// ceiling x of the exact crossing and the pixel nearest to it, halves to
// the left, counted from left (all within 32 bits); false as soon as a
// visit returns false.  On a steep edge (Steep) that pixel is the one
// LineTo paints in the row, whichever way it is drawn: Line's rounding
// from either end is the exact crossing's.
template <class Visit>
bool ForEachEdgeCrossing(std::int64_t left, std::int64_t top, std::int64_t ax, std::int64_t ay,
                         std::int64_t bx, std::int64_t by, Visit&& visit) {
    if (ay == by) return true;
    const bool down = by > ay;
    const auto topX = static_cast<std::int32_t>((down ? ax : bx) - left);
    const auto topY = static_cast<std::int32_t>((down ? ay : by) - top);
    const auto dy = static_cast<std::int32_t>(down ? by - ay : ay - by);
    const auto dx = static_cast<std::int32_t>(down ? bx - ax : ax - bx);
    // dx / dy as a whole step and a remainder in [0, dy).
    std::int32_t stepX = dx / dy, stepFrac = dx % dy;
    if (stepFrac < 0) {
        --stepX;
        stepFrac += dy;
    }
    std::int32_t x = topX, frac = 0;
    for (std::int32_t k = topY; k < topY + dy; ++k) {
        if (!visit(k, x + (frac > 0 ? 1 : 0), x + (2 * frac > dy ? 1 : 0), down)) return false;
        x += stepX;
        frac += stepFrac;
        const std::int32_t carry = frac >= dy ? 1 : 0;
        frac -= carry * dy;
        x += carry;
    }
    return true;
}

// Row k's interior from its crossings: the runs where the winding number is
// not zero (two crossings, the usual row, bound one run).
void MaskInteriorRow(SmallMask& m, std::int64_t k) {
    std::uint16_t* c = m.crossings[k];
    const std::size_t n = m.crossingCount[k];
    if (n == 2) {
        const std::int64_t a = c[0] >> 1, b = c[1] >> 1;
        m.bits[k] |= BitRun(std::min(a, b), std::max(a, b));
        return;
    }
    std::sort(c, c + n);
    ForEachWindingRun(c, n, [&](std::int64_t first, std::int64_t end) { m.bits[k] |= BitRun(first, end); });
}

// The interior when no row has more than two crossings (every convex
// outline): the two of a closed outline have opposite directions and bound
// one run, the bits between them, which two masks from each crossing to the
// top bit give by exclusive or.  The outline's pixels of steep edges come
// with the crossings, all but the pixel at the bottom end.  False when a
// row has more.
template <class Vertex>
bool MaskInteriorOfPairs(SmallMask& m, const Vertex* points, std::size_t count) {
    std::fill(std::begin(m.crossingCount), std::end(m.crossingCount), 0);  // whole: a few stores
    for (std::size_t i = 0; i < count; ++i) {
        const auto& a = points[i];
        const auto& b = points[i + 1 == count ? 0 : i + 1];
        const std::uint64_t outline = Steep(a.x, a.y, b.x, b.y) ? 1 : 0;
        const bool ok = ForEachEdgeCrossing(m.left, m.top, a.x, a.y, b.x, b.y,
                                            [&](std::int32_t k, std::int32_t x, std::int32_t pixel, bool) {
                                                m.bits[k] ^= ~std::uint64_t{0} << x;
                                                m.outline[k] |= outline << pixel;
                                                return ++m.crossingCount[k] <= 2;
                                            });
        if (!ok) return false;
    }
    return true;
}

// The interior of any outline: each row's crossings listed, then the runs
// of non-zero winding; false when a row has more than the mask holds.
template <class Vertex>
bool MaskInteriorOfAnyOutline(SmallMask& m, const Vertex* points, std::size_t count) {
    std::fill(m.bits, m.bits + m.rows, 0);
    std::fill(std::begin(m.crossingCount), std::end(m.crossingCount), 0);  // whole: a few stores
    for (std::size_t i = 0; i < count; ++i) {
        const auto& a = points[i];
        const auto& b = points[i + 1 == count ? 0 : i + 1];
        const bool ok = ForEachEdgeCrossing(
            m.left, m.top, a.x, a.y, b.x, b.y, [&](std::int32_t k, std::int32_t x, std::int32_t, bool down) {
                std::uint16_t& n = m.crossingCount[k];
                if (n == kSmallCrossings) return false;
                m.crossings[k][n++] = static_cast<std::uint16_t>(2 * x + (down ? 1 : 0));
                return true;
            });
        if (!ok) return false;
    }
    for (std::int64_t k = 0; k + 1 < m.rows; ++k)
        MaskInteriorRow(m, k);
    return true;
}

}  // namespace

// A polygon within 32 x 32 pixels (the hands of a small clock): interior and
// outline set as bits of one small mask, then painted as runs, so the fixed
// cost of edge lists, sorting and clipped line walks is left out and every
// pixel is painted once.  The same rules as the sweep and Line give the same
// pixels.  False, with nothing painted, when the polygon is larger or a row
// has more crossings than the mask holds.
bool SoftwareCanvas::SmallPolygon(const Vertex* points, std::size_t count, Pixel pixel) {
    const auto [xMin, xMax, yMin, yMax] = BoundsOf(points, count);
    if (xMax - xMin >= kSmallSide || yMax - yMin >= kSmallSide) return false;
    if (yMax < clipTop_ || yMin >= clipBottom_ || xMax < clipMinX_ || xMin >= clipMaxX_) return true;
    SmallMask m;
    m.left = xMin;
    m.top = yMin;
    m.rows = yMax - yMin + 1;
    std::fill(m.bits, m.bits + m.rows, 0);  // (the whole array is a slow string store)
    std::fill(m.outline, m.outline + m.rows, 0);
    bool steepDone = false;  // the steep edges' pixels set with the crossings
    if (count >= 3) {
        steepDone = MaskInteriorOfPairs(m, points, count);
        if (!steepDone && !MaskInteriorOfAnyOutline(m, points, count)) return false;
        if (!steepDone) std::fill(m.outline, m.outline + m.rows, 0);
    }
    for (std::size_t i = 0; i < count; ++i) {
        const Vertex& a = points[i];
        const Vertex& b = points[i + 1 == count ? 0 : i + 1];
        if (steepDone && Steep(a.x, a.y, b.x, b.y)) {
            const Vertex& bottom = a.y > b.y ? a : b;
            m.outline[bottom.y - m.top] |= std::uint64_t{1} << (bottom.x - m.left);
            continue;
        }
        if (!Steep(a.x, a.y, b.x, b.y)) {
            ForEachShallowRun(m.left, m.top, a.x, a.y, b.x, b.y,
                              [&](std::int32_t from, std::int32_t to, std::int32_t y) {
                                  m.outline[y] |= BitRun(from, to + 1);
                                  return true;
                              });
            continue;
        }
        ForEachSegmentPixel(m.left, m.top, a.x, a.y, b.x, b.y, [&](std::int32_t x, std::int32_t y) {
            m.outline[y] |= std::uint64_t{1} << x;
            return true;
        });
    }
    const std::int64_t first = std::max<std::int64_t>(0, clipTop_ - m.top);
    const std::int64_t end = std::min<std::int64_t>(m.rows, clipBottom_ - m.top);
    for (std::int64_t k = first; k < end; ++k) {
        std::uint64_t bits = m.bits[k] | m.outline[k];
        while (bits != 0) {
            const int start = std::countr_zero(bits);
            const int stop = start + std::countr_one(bits >> start);
            FillSpan(m.top + k, m.left + start, m.left + stop, pixel);
            bits &= ~((std::uint64_t{1} << stop) - 1);
        }
    }
    return true;
}

namespace {

// Boxes up to this side take the row table: its coordinates stay well within
// 32 bits, and it holds a row for every row of the box.
constexpr std::int64_t kRowTableSide = std::int64_t{1} << 15;

// Whether the outline, followed round, turns between going down and going up
// at most twice (horizontal edges aside): then it goes down one chain of
// edges and up another, and each edge takes the rows [its top, its bottom)
// of its chain alone, so no row is crossed more than twice.
template <class Vertex>
bool CrossesRowsAtMostTwice(const Vertex* points, std::size_t count) {
    int turns = 0;
    int last = 0;  // the direction of the last non-horizontal edge
    int firstDirection = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t dy = points[i + 1 == count ? 0 : i + 1].y - points[i].y;
        const int direction = dy > 0 ? 1 : dy < 0 ? -1 : 0;
        if (direction == 0) continue;
        if (firstDirection == 0) firstDirection = direction;
        if (last != 0 && direction != last) ++turns;
        last = direction;
    }
    if (last != 0 && last != firstDirection) ++turns;  // round from the last edge to the first
    return turns <= 2;
}

// Joins the pixels [first, last] to the run [lo, hi) when they overlap it
// or lie beside it, or when the run is empty; false when they lie apart.
inline bool JoinRun(std::int32_t& lo, std::int32_t& hi, std::int32_t first, std::int32_t last) {
    if (lo >= hi) {
        lo = first;
        hi = last + 1;
        return true;
    }
    if (last < lo - 1 || first > hi) return false;
    lo = std::min(lo, first);
    hi = std::max(hi, last + 1);
    return true;
}

// ... to either of a row's two runs.
template <class Row>
inline bool JoinRow(Row& r, std::int32_t first, std::int32_t last) {
    return JoinRun(r.lo, r.hi, first, last) || JoinRun(r.lo2, r.hi2, first, last);
}

}  // namespace

// The rows' interiors, each between its two crossings, joined with the
// pixels of the steep edges (all but each one's bottom pixel), which lie
// beside their own crossing or on it: [lo, hi) for each row, or no more
// than those pixels where the two crossings meet.
void SoftwareCanvas::InteriorRows(const Vertex* points, std::size_t count, std::int64_t left,
                                  std::int64_t top, RowRuns* run) {
    for (std::size_t i = 0; i < count; ++i) {
        const Vertex& a = points[i];
        const Vertex& b = points[i + 1 == count ? 0 : i + 1];
        const bool steep = Steep(a.x, a.y, b.x, b.y);
        ForEachEdgeCrossing(left, top, a.x, a.y, b.x, b.y,
                            [&](std::int32_t k, std::int32_t x, std::int32_t pixel, bool) {
                                RowRuns& r = run[k];
                                r.lo = std::min(r.lo, x);
                                r.hi = std::max(r.hi, x);
                                if (steep) {
                                    r.pixelLo = std::min(r.pixelLo, pixel);
                                    r.pixelHi = std::max(r.pixelHi, pixel + 1);
                                }
                                return true;
                            });
    }
    const std::int64_t rows = static_cast<std::int64_t>(rowRuns_.size());
    for (std::int64_t k = 0; k + 1 < rows; ++k) {
        RowRuns& r = run[k];
        if (r.pixelLo >= r.pixelHi) continue;
        const bool interior = r.lo < r.hi;
        r.lo = interior ? std::min(r.lo, r.pixelLo) : r.pixelLo;
        r.hi = interior ? std::max(r.hi, r.pixelHi) : r.pixelHi;
    }
}

// A polygon whose outline crosses no row more than twice (every convex
// outline: the hands at every size), a row at a time: the interior runs
// between the row's two crossings, and the outline's pixels join it or,
// where they come apart from it first (at a row without interior the
// outline's pieces arrive in any order), a second run of the row.  The
// same rules as the sweep and Line give the same pixels, each painted
// once.  False, with nothing painted, when the outline may cross a row more
// often or a row has more than two runs, when the box is too large, or
// when most of its rows lie outside the clip (the sweep visits only the
// clip's rows).
bool SoftwareCanvas::ConvexPolygon(const Vertex* points, std::size_t count, Pixel pixel) {
    const auto [xMin, xMax, yMin, yMax] = BoundsOf(points, count);
    if (xMax - xMin >= kRowTableSide || yMax - yMin >= kRowTableSide ||
        !CrossesRowsAtMostTwice(points, count))
        return false;
    const std::int64_t first = std::max(yMin, clipTop_), end = std::min(yMax + 1, clipBottom_);
    if (first >= end || xMax < clipMinX_ || xMin >= clipMaxX_) return true;
    const std::int64_t rows = yMax - yMin + 1;
    if (2 * (end - first) < rows) return false;
    rowRuns_.assign(static_cast<std::size_t>(rows),
                    {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN});
    RowRuns* const run = rowRuns_.data();
    if (count >= 3) InteriorRows(points, count, xMin, yMin, run);
    for (std::size_t i = 0; i < count; ++i) {
        const Vertex& a = points[i];
        const Vertex& b = points[i + 1 == count ? 0 : i + 1];
        if (count >= 3 && Steep(a.x, a.y, b.x, b.y)) {  // all but its bottom pixel set with the interior
            const Vertex& bottom = a.y > b.y ? a : b;
            const auto x = static_cast<std::int32_t>(bottom.x - xMin);
            if (!JoinRow(run[bottom.y - yMin], x, x)) return false;
            continue;
        }
        const bool ok =
            Steep(a.x, a.y, b.x, b.y)
                ? ForEachSegmentPixel(xMin, yMin, a.x, a.y, b.x, b.y,
                                      [&](std::int32_t x, std::int32_t k) { return JoinRow(run[k], x, x); })
                : ForEachShallowRun(xMin, yMin, a.x, a.y, b.x, b.y,
                                    [&](std::int32_t from, std::int32_t to, std::int32_t k) {
                                        return JoinRow(run[k], from, to);
                                    });
        if (!ok) return false;
    }
    for (std::int64_t y = first; y < end; ++y) {
        const RowRuns& r = run[y - yMin];
        if (r.lo < r.hi) FillSpan(y, xMin + r.lo, xMin + r.hi, pixel);
        if (r.lo2 < r.hi2) FillSpan(y, xMin + r.lo2, xMin + r.hi2, pixel);
    }
    return true;
}

namespace {

// The row's runs sorted from the left, and those that overlap or touch
// joined: paint(first, end) for each, from the left.
template <class Paint>
void ForEachTableRun(SoftwareCanvas::TableRow r, Paint&& paint) {
    for (std::int32_t i = 1; i < r.n; ++i) {
        const std::int32_t lo = r.lo[i], hi = r.hi[i];
        std::int32_t j = i;
        for (; j > 0 && r.lo[j - 1] > lo; --j) {
            r.lo[j] = r.lo[j - 1];
            r.hi[j] = r.hi[j - 1];
        }
        r.lo[j] = lo;
        r.hi[j] = hi;
    }
    for (std::int32_t i = 0; i < r.n;) {
        const std::int32_t lo = r.lo[i];
        std::int32_t hi = r.hi[i];
        for (++i; i < r.n && r.lo[i] <= hi; ++i)
            hi = std::max(hi, r.hi[i]);
        paint(lo, hi);
    }
}

}  // namespace

// A polygon of any outline whose rows each hold a few runs of its pixels
// (a star), a row at a time: the sweep's interior runs and the outline's
// pixels (one run a row for each edge, as the convex rows take them)
// joined in a table of rows, and each row's runs then painted once from
// the left.  So an outline is not painted, nor gathered, a pixel at a
// time.  The same rules as the sweep and Line give the same pixels.  False,
// with nothing painted, when a row holds more runs than the table, when
// the box is too large, or when most of its rows lie outside the clip.
bool SoftwareCanvas::TabledPolygon(const Vertex* points, std::size_t count, Pixel pixel) {
    if (count < 3) return false;
    const auto [xMin, xMax, yMin, yMax] = BoundsOf(points, count);
    if (xMax - xMin >= kRowTableSide || yMax - yMin >= kRowTableSide) return false;
    const std::int64_t first = std::max(yMin, clipTop_), end = std::min(yMax + 1, clipBottom_);
    if (first >= end || xMax < clipMinX_ || xMin >= clipMaxX_) return true;
    const std::int64_t rows = yMax - yMin + 1;
    if (2 * (end - first) < rows) return false;
    tableRows_.assign(static_cast<std::size_t>(rows), TableRow{});
    TableRow* const row = tableRows_.data();
    const RowTable table{row, xMin, yMin};
    const std::int64_t sweepEnd = std::min(yMax, clipBottom_);
    if (first < sweepEnd && CollectEdges(points, count, first, sweepEnd) &&
        !SweepEdges(sweepEnd, pixel, &table))
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        const Vertex& a = points[i];
        const Vertex& b = points[i + 1 == count ? 0 : i + 1];
        const bool ok =
            Steep(a.x, a.y, b.x, b.y)
                ? ForEachSegmentPixel(xMin, yMin, a.x, a.y, b.x, b.y,
                                      [&](std::int32_t x, std::int32_t k) { return row[k].Join(x, x + 1); })
                : ForEachShallowRun(xMin, yMin, a.x, a.y, b.x, b.y,
                                    [&](std::int32_t from, std::int32_t to, std::int32_t k) {
                                        return row[k].Join(from, to + 1);
                                    });
        if (!ok) return false;
    }
    const std::int64_t left = xMin;
    for (std::int64_t y = first; y < end; ++y)
        ForEachTableRun(row[y - yMin],
                        [&](std::int32_t lo, std::int32_t hi) { FillSpan(y, left + lo, left + hi, pixel); });
    return true;
}

}  // namespace sorika
