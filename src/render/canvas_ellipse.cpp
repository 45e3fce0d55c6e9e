// Ellipses, circles and chords: every curved shape, from the one outline walk.
#include "render/software_canvas.h"

#include <algorithm>

#include "render/canvas_detail.h"

namespace sorika {

using namespace canvas_detail;

namespace {

// Discs of this many rows or more are gathered as one band (tick dots,
// fewer rows, stay spans, which the rows' quicker resolves take).
constexpr std::int64_t kEllipseBandRows = 64;

// The rows of the box l, t, w x h from its ellipse walk (EllipseRows' (Y, X)
// pairs), from the centre outward: row(y, first, end) for the upper row of
// each pair and, where it differs, the lower one.  Once both lie outside
// [top, bottom), no later pair can reach it, and the walk stops.
template <class Row>
void ForEachEllipseRow(const std::vector<std::int32_t>& rows, std::int64_t l, std::int64_t t, std::int64_t w,
                       std::int64_t h, std::int64_t top, std::int64_t bottom, Row&& row) {
    for (std::size_t i = 0; i < rows.size(); i += 2) {
        const std::int64_t y2 = rows[i], x2 = rows[i + 1];
        const std::int64_t upper = t + (h - 1 - y2) / 2;
        const std::int64_t lower = t + (h - 1 + y2) / 2;
        if (upper < top && lower >= bottom) return;
        const std::int64_t first = l + (w - 1 - x2) / 2;
        const std::int64_t end = l + (w - 1 + x2) / 2 + 1;
        row(upper, first, end);
        if (lower != upper) row(lower, first, end);
    }
}

}  // namespace

// GDI's Ellipse with a one-pixel pen and a brush of one colour: the box is
// normalised; an empty box or a 1 x 1 box draws nothing, a box at most 2 wide
// is painted whole, and any other box is the outline walk with each row
// filled from its leftmost to its rightmost outline pixel.
void SoftwareCanvas::FillEllipseBox(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b, Pixel pixel,
                                    bool disc) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    const std::int64_t w = r - l;
    const std::int64_t h = b - t;
    if (w == 0 || h == 0 || (w == 1 && h == 1)) return;
    if (ClipEmpty() || r <= clipMinX_ || l >= clipMaxX_ || b <= clipTop_ || t >= clipBottom_) return;
    if (w <= 2) {
        const std::int64_t y0 = std::max(t, clipTop_);
        const std::int64_t y1 = std::min(b, clipBottom_);
        for (std::int64_t y = y0; y < y1; ++y)
            FillSpan(y, l, r, pixel);
        return;
    }
    if (w > kMaxEllipseExtent || h > kMaxEllipseExtent) return;
    const std::vector<std::int32_t>& rows = EllipseRows(w, h);
    if (disc && gathering_ && h >= kEllipseBandRows) {
        GatherEllipse(l, t, w, h, rows, pixel);
        return;
    }
    ForEachEllipseRow(rows, l, t, w, h, clipTop_, clipBottom_,
                      [&](std::int64_t y, std::int64_t first, std::int64_t end) { FillSpan(y, first, end, pixel); });
}

// A gathered disc of kEllipseBandRows rows or more is one band whose rows
// each keep their own span (cut to the clip), so its rows are written once
// here instead of gathered one by one.  A row the walk does not reach, or
// the clip takes, is left empty.  (Other ellipses stay spans: the halves of
// a disc join the spans of their colour under them, and their rows nest.)
void SoftwareCanvas::GatherEllipse(std::int64_t l, std::int64_t t, std::int64_t w, std::int64_t h,
                                   const std::vector<std::int32_t>& rows, Pixel pixel) {
    const std::int64_t top = std::max(t, clipTop_);
    const std::int64_t bottom = std::min(t + h, clipBottom_);
    const std::size_t base = shapeRows_.size();
    shapeRows_.resize(base + 2 * static_cast<std::size_t>(bottom - top), 0);
    std::int32_t* ends = shapeRows_.data() + base;
    auto put = [&](std::int64_t y, std::int64_t first, std::int64_t end) {
        if (y < top || y >= bottom) return;
        first = std::max<std::int64_t>(first, clipLeft_[y]);
        end = std::min<std::int64_t>(end, clipRight_[y]);
        if (first >= end) return;
        ends[2 * (y - top)] = static_cast<std::int32_t>(first);
        ends[2 * (y - top) + 1] = static_cast<std::int32_t>(end);
    };
    ForEachEllipseRow(rows, l, t, w, h, top, bottom, put);
    GatherBand(top, bottom, 0, 0, pixel, false);
    bands_.back().rows = static_cast<std::int64_t>(base);
}

// The walk's rows of a w x h box, kept for the boxes of the last few sizes.
const std::vector<std::int32_t>& SoftwareCanvas::EllipseRows(std::int64_t w, std::int64_t h) {
    for (const EllipseWalk& walk : ellipseWalks_) {
        if (walk.w == w && walk.h == h) return walk.rows;
    }
    EllipseWalk& walk = ellipseWalks_[nextEllipseWalk_];
    nextEllipseWalk_ = (nextEllipseWalk_ + 1) % kEllipseWalks;
    walk.w = w;
    walk.h = h;
    walk.rows.clear();
    WalkEllipseRows(w, h, [&](std::int64_t y2, std::int64_t x2) {
        walk.rows.push_back(static_cast<std::int32_t>(y2));
        walk.rows.push_back(static_cast<std::int32_t>(x2));
        return true;
    });
    return walk.rows;
}

void SoftwareCanvas::FillEllipse(int left, int top, int right, int bottom, COLORREF colour) {
    SyncSize();
    FillEllipseBox(left, top, right, bottom, BrushPixel(colour));
}

namespace {

// The rows of the small circles tick dots are (radius 1 to kTableRadius),
// from the same walk as every ellipse, taken once: row cy +- d spans
// cx +- halfWidth[radius][d].
constexpr std::int64_t kTableRadius = 8;

struct SmallCircles {
    std::int64_t halfWidth[kTableRadius + 1][kTableRadius + 1];
};

const SmallCircles& SmallCircleRows() {
    static const SmallCircles table = [] {
        SmallCircles t;
        for (auto& row : t.halfWidth) {
            for (std::int64_t& w : row)
                w = -1;  // a row the walk does not reach paints nothing
        }
        for (std::int64_t r = 1; r <= kTableRadius; ++r) {
            // (2r + 1)-pixel boxes: the doubled offsets are even, twice the pixel offsets.
            WalkEllipseRows(2 * r + 1, 2 * r + 1, [&](std::int64_t y2, std::int64_t x2) {
                t.halfWidth[r][y2 / 2] = x2 / 2;
                return true;
            });
        }
        return t;
    }();
    return table;
}

}  // namespace

// The (2 radius + 1)-pixel box centred on pixel (x, y).
void SoftwareCanvas::FillCircle(int x, int y, int radius, COLORREF colour) {
    SyncSize();
    const std::int64_t cx = x, cy = y, r = radius;
    if (r < 1 || r > kTableRadius) {
        FillEllipseBox(cx - r, cy - r, cx + r + 1, cy + r + 1, BrushPixel(colour), true);
        return;
    }
    if (ClipEmpty() || cx + r < clipMinX_ || cx - r >= clipMaxX_ || cy + r < clipTop_ || cy - r >= clipBottom_)
        return;
    const Pixel pixel = BrushPixel(colour);
    const std::int64_t* halfWidth = SmallCircleRows().halfWidth[r];
    FillSpan(cy, cx - halfWidth[0], cx + halfWidth[0] + 1, pixel);
    for (std::int64_t d = 1; d <= r; ++d) {
        FillSpan(cy - d, cx - halfWidth[d], cx + halfWidth[d] + 1, pixel);
        FillSpan(cy + d, cx - halfWidth[d], cx + halfWidth[d] + 1, pixel);
    }
}

// A chord is the polygon through the pixels of a stretch of the circle's
// outline ring, closed by the chord line.  The ring is the outline walk as a
// closed list in counter-clockwise screen order: quadrant 0 (right side up
// to the top), 1 (top to the left side), 2 (left side down to the bottom),
// 3 (bottom to the right side), from the rightmost pixel just above the
// horizontal centre line; on the chord's even box no pixel repeats, so
// quadrant q holds the n walk points as ring indices [q n, (q + 1) n), in
// walk order in quadrants 0 and 2 and reversed in 1 and 3.  The chord is
// painted row by row from the walk's rows: each row's selected ring pixels,
// the polygon's interior between the row's crossings, then the chord line.

// Ring index j's walk point, as doubled offsets with their signs.
SoftwareCanvas::Vertex SoftwareCanvas::ChordRing::Offsets(std::int64_t j) const {
    const std::int64_t q = j / n, i = j % n;
    const Vertex& p = walk[static_cast<std::size_t>(q % 2 == 0 ? i : n - 1 - i)];
    return {q == 0 || q == 3 ? p.x : -p.x, q < 2 ? p.y : -p.y};
}

// Ring index j's pixel.
SoftwareCanvas::Vertex SoftwareCanvas::ChordRing::PixelOf(std::int64_t j) const {
    const Vertex v = Offsets(j);
    return {cx + (v.x - 1) / 2, cy - (v.y + 1) / 2};  // exact: both are odd
}

// Where a radial (rx, ry), y up, enters the ring: the first ring point in a
// later quadrant than the radial's, or in the same quadrant and not
// clockwise of it (exactly on it counts in quadrants 0 and 1 only); the ring
// length when there is none.  A radial's quadrant takes each axis with the
// quadrant counter-clockwise of it, except that straight down is quadrant 3.
// Each point is compared by its vector from the centre to its corner nearest
// the centre (the doubled offsets halved toward zero).  Within a quadrant
// those turn counter-clockwise along the ring, so the first point not
// clockwise of the radial is found by bisection.
std::int64_t SoftwareCanvas::ChordRing::Position(std::int64_t rx, std::int64_t ry) const {
    const int quadrant = ry >= 0 ? (rx >= 0 ? 0 : 1) : (rx < 0 ? 2 : 3);
    return FirstTrue(quadrant * n, (quadrant + 1) * n, [&](std::int64_t j) {
        const Vertex v = Offsets(j);
        const std::int64_t cross = rx * (v.y / 2) - ry * (v.x / 2);
        return quadrant < 2 ? cross >= 0 : cross > 0;
    });
}

// The walk of the chord's circle, with its rows: walk row k (doubled Y =
// 2k + 1) holds the walk points [start, start + count), X from hi down to lo.
void SoftwareCanvas::WalkChordRing(std::int64_t cx, std::int64_t cy, std::int64_t radius) {
    walk_.clear();
    chordRows_.clear();
    WalkEllipseQuadrant(2 * radius, 2 * radius, [&](std::int64_t x, std::int64_t y) {
        const std::int64_t k = (y - 1) / 2;
        if (static_cast<std::int64_t>(chordRows_.size()) == k) {
            chordRows_.push_back({x, x, static_cast<std::int64_t>(walk_.size()), 0});
        }
        ChordRow& row = chordRows_.back();
        row.lo = x;
        ++row.count;
        walk_.push_back({x, y});
        return true;
    });
    ring_ = {cx, cy, static_cast<std::int64_t>(walk_.size()), walk_.data()};
}

namespace {

struct Interval {
    std::int64_t first, end;  // [first, end)
};

// Sorts the handful of items of a row by key.
template <class T, class Key>
void SortSmall(T* items, std::size_t n, Key key) {
    for (std::size_t i = 1; i < n; ++i) {
        const T item = items[i];
        std::size_t m = i;
        for (; m > 0 && key(items[m - 1]) > key(item); --m)
            items[m] = items[m - 1];
        items[m] = item;
    }
}

// Adds the non-empty runs of a row where the winding number of its
// crossings (at most three) is not zero; a pixel x is right of a crossing
// when x >= its ceiling.
void AddWindingRuns(const SoftwareCanvas::RowCrossing* c, std::size_t n, Interval* out, std::size_t& count) {
    std::int64_t codes[3];
    for (std::size_t i = 0; i < n; ++i)
        codes[i] = 2 * c[i].x + (c[i].winding > 0 ? 1 : 0);
    SortSmall(codes, n, [](std::int64_t code) { return code; });
    ForEachWindingRun(codes, n, [&](std::int64_t first, std::int64_t end) {
        if (first < end) out[count++] = {first, end};
    });
}

}  // namespace

// Row k of the walk on row y of the chord, when it is the whole ellipse row
// or nothing: both its ring runs and the ring edges to the next row
// selected, or none of them, and no chord line crossing it.  Each side is
// one range of ring indices, the run with the edge leaving it (whose first
// index is the run's neighbour or its own last).  False for other rows.
bool SoftwareCanvas::ChordRowAtOnce(std::int64_t y, std::int64_t k, const ChordSelection& sel, Pixel pixel) {
    const ChordRow& row = chordRows_[static_cast<std::size_t>(k)];
    const std::int64_t n = ring_.n, total = sel.total;
    const bool upper = y < ring_.cy;
    if (!upper && k + 1 == static_cast<std::int64_t>(chordRows_.size())) return false;  // no next row
    const std::int64_t right = upper ? (row.start == 0 ? total : row.start) - 1 : total - 1 - row.start - row.count;
    const std::int64_t left = upper ? 2 * n - row.start - row.count : 2 * n + row.start;
    const std::int64_t len = row.count + 1;
    if (sel.All(right, len) && sel.All(left, len)) {
        FillSpan(y, ring_.cx - 1 - (row.hi - 1) / 2, ring_.cx + (row.hi - 1) / 2 + 1, pixel);
        return true;
    }
    return sel.None(right, len) && sel.None(left, len);
}

// Row y of the chord in general: the selected pixels of its ring runs and
// its interior runs between its crossings (the ring edges to the next row
// that are the polygon's, and the chord line's), merged and painted.  (The
// chord line's own pixels are drawn after the rows.)
void SoftwareCanvas::ChordRowSpans(std::int64_t y, std::int64_t k, const ChordSelection& sel,
                                   const RowCrossing* line, Pixel pixel) {
    const ChordRow& row = chordRows_[static_cast<std::size_t>(k)];
    const std::int64_t n = ring_.n, total = sel.total, cx = ring_.cx;
    Interval runs[8];
    std::size_t count = 0;
    // A ring run: indices [j, j + row.count) whose pixels go from x on in
    // steps of dir; its selected part in up to two pieces.
    auto addRun = [&](std::int64_t j, std::int64_t x, std::int64_t dir) {
        const std::int64_t pieces[2][2] = {{sel.start, std::min(sel.start + sel.count, total)},
                                           {0, sel.start + sel.count - total}};
        for (const auto& piece : pieces) {
            const std::int64_t a = std::max(j, piece[0]), b = std::min(j + row.count, piece[1]);
            if (a >= b) continue;
            const std::int64_t xa = x + dir * (a - j), xb = x + dir * (b - 1 - j);
            runs[count++] = {std::min(xa, xb), std::max(xa, xb) + 1};
        }
    };
    const std::int64_t outer = (row.hi - 1) / 2, inner = (row.lo - 1) / 2;
    RowCrossing crossings[3];
    std::size_t crossingCount = 0;
    if (y < ring_.cy) {
        addRun(row.start, cx + outer, -1);                          // quadrant 0
        addRun(2 * n - row.start - row.count, cx - 1 - inner, -1);  // quadrant 1
        // The ring edges from this row to the one below cross it at their
        // pixel in this row; on the centre line the edges join quadrants.
        if (sel.EdgeIn(k == 0 ? total - 1 : row.start - 1)) crossings[crossingCount++] = {cx + outer, -1};
        if (sel.EdgeIn(2 * n - 1 - row.start)) crossings[crossingCount++] = {cx - 1 - outer, +1};
    } else {
        addRun(2 * n + row.start, cx - 1 - outer, +1);              // quadrant 2
        addRun(total - row.start - row.count, cx + inner, +1);      // quadrant 3
        if (k + 1 < static_cast<std::int64_t>(chordRows_.size())) {
            const std::int64_t next = chordRows_[static_cast<std::size_t>(k + 1)].start;
            if (sel.EdgeIn(2 * n + next - 1)) crossings[crossingCount++] = {cx - 1 - inner, +1};
            if (sel.EdgeIn(total - 1 - next)) crossings[crossingCount++] = {cx + inner, -1};
        }
    }
    if (line != nullptr) crossings[crossingCount++] = *line;
    AddWindingRuns(crossings, crossingCount, runs, count);
    SortSmall(runs, count, [](const Interval& a) { return a.first; });
    for (std::size_t i = 0; i < count;) {
        Interval span = runs[i++];
        while (i < count && runs[i].first <= span.end)
            span.end = std::max(span.end, runs[i++].end);
        FillSpan(y, span.first, span.end, pixel);
    }
}

// Chord on the box (x - radius, y - radius, x + radius, y + radius): the ring
// points from the start radial's position counter-clockwise up to the end
// radial's (the whole ring when the two positions coincide), filled as a
// polygon whose closing edge is the chord line.  A radial through the centre
// acts as one pointing right.
void SoftwareCanvas::FillChord(int x, int y, int radius, int x1, int y1, int x2, int y2, COLORREF colour) {
    SyncSize();
    if (ClipEmpty()) return;
    const std::int64_t cx = x, cy = y, rad = Abs(radius);
    const std::int64_t l = cx - rad, r = cx + rad, t = cy - rad, b = cy + rad;
    if (rad == 0 || 2 * rad > kMaxEllipseExtent) return;
    if (r < clipMinX_ || l >= clipMaxX_ || b < clipTop_ || t >= clipBottom_) return;
    WalkChordRing(cx, cy, rad);
    const std::int64_t total = 4 * ring_.n;
    const std::int64_t i0 = ring_.Position(std::int64_t{x1} - cx, cy - std::int64_t{y1});
    const std::int64_t i1 = ring_.Position(std::int64_t{x2} - cx, cy - std::int64_t{y2});
    ChordSelection sel;
    sel.total = total;
    sel.start = i0 % total;
    sel.count = i0 == i1 ? total : (i1 > i0 ? i1 - i0 : i1 + total - i0);
    if (sel.count < 2) return;  // a polygon of one point draws nothing
    const Pixel pixel = BrushPixel(colour);
    // The chord line: from the last selected pixel to the first.
    const Vertex last = ring_.PixelOf((sel.start + sel.count - 1) % total);
    const Vertex first = ring_.PixelOf(sel.start);
    const Vertex& top = last.y < first.y ? last : first;
    const Vertex& bottom = last.y < first.y ? first : last;
    const std::int64_t dy = bottom.y - top.y, dx = bottom.x - top.x;
    const int winding = first.y > last.y ? 1 : -1;
    const std::int64_t y0 = std::max(t, clipTop_), y1End = std::min(b, clipBottom_);
    for (std::int64_t row = y0; row < y1End; ++row) {
        const std::int64_t k = row < cy ? cy - 1 - row : row - cy;
        if (row < top.y || row >= bottom.y) {
            if (!ChordRowAtOnce(row, k, sel, pixel)) ChordRowSpans(row, k, sel, nullptr, pixel);
            continue;
        }
        const RowCrossing line{top.x - FloorDiv64(-dx * (row - top.y), dy), winding};
        ChordRowSpans(row, k, sel, &line, pixel);
    }
    Line(last.x, last.y, first.x, first.y, pixel);
}

}  // namespace sorika
