// Regions as horizontal spans, one or none per row.  The elliptic region
// clips the face and gives the window its round shape, so the window's edge
// and the dial's edge come from the same spans.
//
// The ellipse outline walk below is the one rule behind every curved pixel:
// the elliptic region, the filled ellipse and circle, and the ring of points
// a chord is cut from.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace sorika {

struct Span {
    std::int32_t y;
    std::int32_t left;   // first pixel inside
    std::int32_t right;  // first pixel outside
};

struct Region {
    std::vector<Span> spans;  // rows in increasing y, at most one span a row
    bool empty() const { return spans.empty(); }
};

// The pixels CreateRectRgn(left, top, right, bottom) covers: the box is
// normalised, then [left, right) x [top, bottom).
Region RectRegion(int left, int top, int right, int bottom);

// The pixels CreateEllipticRgnIndirect covers for that box: the ellipse walk
// of the box shrunk by one pixel at its right and bottom.
Region EllipticRegion(int left, int top, int right, int bottom);

// Boxes wider or taller than this are not walked: no shape drawn by the
// clock comes near it, and the walk's arithmetic stays exact in 64 bits
// (its terms reach (w h)^2, about 2^62 here).
inline constexpr std::int64_t kMaxEllipseExtent = 1 << 15;

// The ellipse outline walk of a w x h box (1 <= w, h <= kMaxEllipseExtent),
// one quadrant, in doubled offsets from the box centre: pixel (x, y) of the
// box has X = 2x - (w - 1) and, measured upward, Y = (h - 1) - 2y, so the
// centre lies on a pixel for odd sizes and between pixels for even ones.
// With a = w - 1, c = h - 1 and F(X, Y) = c^2 X^2 + a^2 Y^2 - a^2 c^2, the
// walk starts at (a, c mod 2) and, while X >= a mod 2, emits (X, Y) and
// steps Y up when the diagonal is no worse than a pure X step
// (F(X-2,Y+2) + F(X-2,Y) <= 0) and X in when the diagonal is no worse than a
// pure Y step (F(X-2,Y+2) + F(X,Y+2) >= 0); both together are a diagonal.
// The walk starts at the side and stops when X runs out, so a narrow, tall
// box never reaches its top and bottom rows (they stay empty).
// visit(X, Y) returns false to stop early.
template <class Visit>
void WalkEllipseQuadrant(std::int64_t w, std::int64_t h, Visit&& visit) {
    const std::int64_t a = w - 1;
    const std::int64_t c = h - 1;
    const std::int64_t aa = a * a;
    const std::int64_t cc = c * c;
    std::int64_t x = a;
    std::int64_t y = c % 2;
    const std::int64_t xMin = a % 2;
    // F and its differences, kept incrementally (all exact in 64 bits):
    // f = F(x, y), dy = F(x, y + 2) - f, dx = F(x - 2, y) - f.
    std::int64_t f = cc * x * x + aa * y * y - aa * cc;
    std::int64_t dy = aa * (4 * y + 4);
    std::int64_t dx = cc * (4 - 4 * x);
    while (x >= xMin) {
        if (!visit(x, y)) return;
        const std::int64_t eY = f + dy;       // F(x, y + 2)
        const std::int64_t eX = f + dx;       // F(x - 2, y)
        const std::int64_t eD = f + dy + dx;  // F(x - 2, y + 2)
        const bool stepY = eD + eX <= 0;
        const bool stepX = eD + eY >= 0;
        if (stepY) {
            f += dy;
            dy += 8 * aa;
            y += 2;
        }
        if (stepX) {
            f += dx;
            dx += 8 * cc;
            x -= 2;
        }
    }
}

// The rows of the walk: for each doubled offset Y it reaches, the largest X
// emitted there (the row's outline extends from -X to X), that is the first
// point after each Y step.  Rows come from the centre outward.  visit(Y, X)
// returns false to stop early.  The same walk as above, written so that the
// one unpredictable branch (whether Y steps) also decides the visit.
template <class Visit>
void WalkEllipseRows(std::int64_t w, std::int64_t h, Visit&& visit) {
    const std::int64_t a = w - 1;
    const std::int64_t c = h - 1;
    const std::int64_t aa = a * a;
    const std::int64_t cc = c * c;
    std::int64_t x = a;
    std::int64_t y = c % 2;
    const std::int64_t xMin = a % 2;
    std::int64_t f = cc * x * x + aa * y * y - aa * cc;
    std::int64_t dy = aa * (4 * y + 4);
    std::int64_t dx = cc * (4 - 4 * x);
    if (!visit(y, x)) return;
    for (;;) {
        const std::int64_t eY = f + dy;
        const std::int64_t eX = f + dx;
        const std::int64_t eD = f + dy + dx;
        if (eD + eX <= 0) {
            f += dy;
            dy += 8 * aa;
            y += 2;
            if (eD + eY >= 0) {
                f += dx;
                dx += 8 * cc;
                x -= 2;
            }
            if (x < xMin || !visit(y, x)) return;
        } else {
            // No Y step means an X step: the walk always moves.
            f += dx;
            dx += 8 * cc;
            x -= 2;
            if (x < xMin) return;
        }
    }
}

// The spans of a filled ellipse walk on the w x h box whose top-left pixel is
// (left, top): every row holding an outline pixel, from its leftmost to its
// rightmost outline pixel.  visit(y, first, last) takes inclusive ends and
// returns false to stop.  Pixel coordinates are 64-bit, so boxes anywhere in
// the int range map without overflow.
template <class Visit>
void WalkEllipseSpans(std::int64_t left, std::int64_t top, std::int64_t w, std::int64_t h, Visit&& visit) {
    WalkEllipseRows(w, h, [&](std::int64_t y2, std::int64_t x2) {
        const std::int64_t first = left + (w - 1 - x2) / 2;
        const std::int64_t last = left + (w - 1 + x2) / 2;
        const std::int64_t upper = top + (h - 1 - y2) / 2;
        const std::int64_t lower = top + (h - 1 + y2) / 2;
        if (!visit(upper, first, last)) return false;
        if (lower != upper && !visit(lower, first, last)) return false;
        return true;
    });
}

// The elliptic region's rule, as spans: visit(y, left, right) with right
// exclusive, rows in no particular order, each row once.  Normalise the box,
// take one off its right and bottom, normalise again; a 0-wide or 0-high
// result is empty, a 1-wide or 1-high one is that rectangle, anything else is
// the walk on the shrunk box (with no exception for 2-wide boxes, unlike
// the filled ellipse).  Boxes beyond kMaxEllipseExtent give nothing.
template <class Visit>
void ForEachEllipticRegionSpan(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b,
                               Visit&& visit) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    r -= 1;
    b -= 1;
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    const std::int64_t w = r - l;
    const std::int64_t h = b - t;
    if (w == 0 || h == 0) return;
    if (w > kMaxEllipseExtent || h > kMaxEllipseExtent) return;
    if (w == 1 || h == 1) {
        for (std::int64_t y = t; y < b; ++y)
            visit(y, l, r);
        return;
    }
    WalkEllipseSpans(l, t, w, h, [&](std::int64_t y, std::int64_t first, std::int64_t last) {
        visit(y, first, last + 1);
        return true;
    });
}

}  // namespace sorika
