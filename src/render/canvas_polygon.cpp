// Polygons under the winding rule.
#include "render/software_canvas.h"

#include <algorithm>

#include "render/canvas_detail.h"

namespace sorika {

using namespace canvas_detail;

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
    const auto [xMin, xMax, yMin, yMax] = BoundsOf(points, count);
    const std::int64_t rowStart = std::max(yMin, clipTop_);
    const std::int64_t rowEnd = std::min(yMax, clipBottom_);
    if (rowStart >= rowEnd || xMax <= clipMinX_ || xMin >= clipMaxX_) return;

    if (!CollectEdges(points, count, rowStart, rowEnd)) return;
    SweepEdges(rowEnd, pixel);
}

namespace {

// The crossing t rows below an edge's top (top x, slope dx / dy):
// x = topX + floor(dx t / dy) and the remainder frac, in [0, dy).
void CrossingAfter(std::int64_t topX, std::int64_t dx, std::int64_t dy, std::int64_t t, std::int64_t& x,
                   std::int64_t& frac) {
    if (t == 0) {
        x = topX;
        frac = 0;
    } else if (Abs(dx) < (std::int64_t{1} << 31) && t < (std::int64_t{1} << 31)) {
        const std::int64_t offset = dx * t;
        const std::int64_t whole = FloorDiv64(offset, dy);
        x = topX + whole;
        frac = offset - whole * dy;
    } else {
        const Wide offset = Wide{dx} * t;
        const std::int64_t whole = FloorDiv(offset, dy);
        x = topX + whole;
        frac = static_cast<std::int64_t>(offset - Wide{whole} * dy);
    }
}

}  // namespace

// The non-horizontal edges crossing rows [rowStart, rowEnd), each set at its
// first such row, sorted by that row; false when there is none.
bool SoftwareCanvas::CollectEdges(const Vertex* points, std::size_t count, std::int64_t rowStart,
                                  std::int64_t rowEnd) {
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
        CrossingAfter(top.x, dx, dy, t, e.x, e.frac);
        e.yStart = y0;
        e.yEnd = y1;
        e.stepX = FloorDiv64(dx, dy);
        e.stepFrac = dx - e.stepX * dy;
        e.dy = dy;
        e.winding = b.y > a.y ? 1 : -1;
        edges_.push_back(e);
    }
    if (edges_.empty()) return false;
    if (edges_.size() <= 32) {
        std::sort(edges_.begin(), edges_.end(),
                  [](const Edge& p, const Edge& r) { return p.yStart < r.yStart; });
    } else {
        // Many edges (a chord's arc has one per ring pixel): a counting sort
        // by first row, linear in edges plus rows.
        const std::size_t rows = static_cast<std::size_t>(rowEnd - rowStart);
        rowCounts_.assign(rows + 1, 0);
        for (const Edge& e : edges_)
            ++rowCounts_[static_cast<std::size_t>(e.yStart - rowStart) + 1];
        for (std::size_t r = 1; r <= rows; ++r)
            rowCounts_[r] += rowCounts_[r - 1];
        sortedEdges_.resize(edges_.size());
        for (const Edge& e : edges_)
            sortedEdges_[rowCounts_[static_cast<std::size_t>(e.yStart - rowStart)]++] = e;
        edges_.swap(sortedEdges_);
    }

    return true;
}

namespace {

// Run [first, end) of row y into the table, or painted when there is none;
// false when the table's row has no room.
template <class Fill>
inline bool SweptRun(const SoftwareCanvas::RowTable* table, std::int64_t y, std::int64_t first,
                     std::int64_t end, Fill&& fill) {
    if (table == nullptr) {
        fill(first, end);
        return true;
    }
    if (first >= end) return true;
    return table->rows[y - table->top].Join(static_cast<std::int32_t>(first - table->left),
                                            static_cast<std::int32_t>(end - table->left));
}

}  // namespace

// The rows from the first edge's down to rowEnd, each filled between its
// crossings under the winding rule, or its runs put into table (x within
// 32 bits of its left); false when a row of the table has no room.  The
// sweep works on raw arrays sized once: no allocation or bounds
// bookkeeping inside the row loop.
bool SoftwareCanvas::SweepEdges(std::int64_t rowEnd, Pixel pixel, const RowTable* table) {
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
        while (next < total && pending[next].yStart == y)
            active[live++] = pending[next++];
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
            if (!SweptRun(table, y, std::min(a, b), std::max(a, b),
                          [&](std::int64_t first, std::int64_t end) { FillSpan(y, first, end, pixel); }))
                return false;
        } else if (!FillWindingRow(y, active, live, crossings, pixel, table)) {
            return false;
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
    return true;
}

// A row of more than two crossings: the runs where the winding number is
// not zero, filled or put into table.  Crossings are sorted by x
// (insertion: a row holds a handful), each kept as one number: 2x, plus 1
// for a downward edge.
bool SoftwareCanvas::FillWindingRow(std::int64_t y, const Edge* active, std::size_t live,
                                    std::int64_t* crossings, Pixel pixel, const RowTable* table) {
    for (std::size_t k = 0; k < live; ++k) {
        const std::int64_t c =
            2 * (active[k].x + (active[k].frac > 0 ? 1 : 0)) + (active[k].winding > 0 ? 1 : 0);
        std::size_t m = k;
        while (m > 0 && crossings[m - 1] > c) {
            crossings[m] = crossings[m - 1];
            --m;
        }
        crossings[m] = c;
    }
    bool room = true;
    ForEachWindingRun(crossings, live, [&](std::int64_t first, std::int64_t end) {
        room = room && SweptRun(table, y, first, end,
                                [&](std::int64_t a, std::int64_t b) { FillSpan(y, a, b, pixel); });
    });
    return room;
}

// Polygon with a one-pixel pen and a brush of one colour: the winding
// interior plus LineTo along every edge, the last point joined back to the
// first.  Each edge leaves out its end pixel, which the next edge starts on.
// Degenerate outlines need no extra rule: two points paint the segment
// with both ends and no interior, equal points paint nothing.
void SoftwareCanvas::Polygon(const Vertex* points, std::size_t count, Pixel pixel) {
    if (count < 2 || ClipEmpty()) return;
    // The table of runs saves a gathered outline's span a pixel; painted
    // directly, the sweep and the line walks are faster.
    if (SmallPolygon(points, count, pixel) || ConvexPolygon(points, count, pixel) ||
        (gathering_ && TabledPolygon(points, count, pixel)))
        return;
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
    for (int i = 0; i < count; ++i)
        vertices_[i] = {points[i].x, points[i].y};
    Polygon(vertices_.data(), vertices_.size(), BrushPixel(colour));
}

}  // namespace sorika
