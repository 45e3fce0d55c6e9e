// Ellipses, circles and chords: every curved shape, from the one outline walk.
#include "render/software_canvas.h"

#include <algorithm>

#include "render/canvas_detail.h"

namespace sorika {

using namespace canvas_detail;

// GDI's Ellipse with a one-pixel pen and a brush of one colour: the box is
// normalised; an empty box or a 1 x 1 box draws nothing, a box at most 2 wide
// is painted whole, and any other box is the outline walk with each row
// filled from its leftmost to its rightmost outline pixel.
void SoftwareCanvas::FillEllipseBox(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b,
                                    Pixel pixel) {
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
    for (std::size_t i = 0; i < n; ++i)
        add(q[i].x, q[i].y, 0);
    for (std::size_t i = n; i-- > 0;)
        add(-q[i].x, q[i].y, 1);
    for (std::size_t i = 0; i < n; ++i)
        add(-q[i].x, -q[i].y, 2);
    for (std::size_t i = n; i-- > 0;)
        add(q[i].x, -q[i].y, 3);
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
void SoftwareCanvas::FillChord(int x, int y, int radius, int x1, int y1, int x2, int y2, COLORREF colour) {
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

}  // namespace sorika
