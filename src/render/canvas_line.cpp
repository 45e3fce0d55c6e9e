// Lines.
#include "render/software_canvas.h"

#include <algorithm>

#include "render/canvas_detail.h"

namespace sorika {

using namespace canvas_detail;

namespace {

// One step of the walk's error term: how the minor coordinate moves (-1, 0
// or +1) as the major one moves on by one.
inline int MinorStep(std::int64_t& rem, std::int64_t inc, std::int64_t q2) {
    rem += inc;
    if (rem >= q2) {
        rem -= q2;
        return 1;
    }
    if (rem < 0) {
        rem += q2;
        return -1;
    }
    return 0;
}

}  // namespace

// LineTo with a one-pixel pen, from (x1, y1) up to but not including
// (x2, y2): one pixel per step i = 0 .. n - 1 along the major axis, n the
// larger of |dx| and |dy| (diagonals count as x-major).  The minor
// coordinate is the exact line's rounded to nearest, exact halves going to
// the smaller coordinate whatever the direction:
//     minor = minor1 + floor((2 d i + q - 1) / (2 q)),  q = |major delta|.
// So A->B paints the pixels of B->A plus A minus B.
//
// StartLine finds the steps inside the clip's bounds and the walk's state at
// the first of them; false when none is left.
bool SoftwareCanvas::StartLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                               LineWalk& walk) const {
    const std::int64_t dx = x2 - x1;
    const std::int64_t dy = y2 - y1;
    const bool xMajor = Abs(dx) >= Abs(dy);
    const std::int64_t q = xMajor ? Abs(dx) : Abs(dy);
    if (q == 0 || ClipEmpty()) return false;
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
        if (lo >= hi) return false;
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
        if (lo >= hi) return false;
        // Walk the minor coordinate incrementally from there: num kept as
        // minor offset * 2q + rem, rem in [0, 2q).
        const std::int64_t start = offsetAt(lo);
        minor = minor0 + start;
        rem = small ? 2 * d * lo + q - 1 - start * q2
                    : static_cast<std::int64_t>(Wide{2} * d * lo + q - 1 - Wide{start} * q2);
    }
    walk.xMajor = xMajor;
    walk.steep = xMajor && q < 4 * Abs(d);
    walk.step = step;
    walk.major = major0 + step * lo;
    walk.minor = minor;
    walk.rem = rem;
    walk.inc = 2 * d;  // |inc| <= 2q
    walk.q2 = q2;
    walk.steps = hi - lo;
    return true;
}

// Pixel x of row y (at `row`) when the clip's columns of that row hold it:
// gathered as a one-pixel span, or written at once.
inline void SoftwareCanvas::PlotLinePixel(Pixel* row, std::int64_t y, std::int64_t x, Pixel pixel) {
    if (x < clipLeft_[y] || x >= clipRight_[y]) return;
    if (gathering_) {
        PutSpan(y, x, x + 1, pixel);
    } else {
        row[x] = pixel;
    }
}

// x-major and steep enough for short runs: pixel by pixel, moving a row
// pointer.  Every row reached is inside the clip's rows already.
void SoftwareCanvas::LineSteep(LineWalk w, Pixel pixel) {
    std::int64_t major = w.major, minor = w.minor, rem = w.rem;
    const std::int64_t step = w.step, inc = w.inc, q2 = w.q2;
    Pixel* row = Row(minor);
    for (std::int64_t i = 0; i < w.steps; ++i) {
        PlotLinePixel(row, minor, major, pixel);
        major += step;
        const int moved = MinorStep(rem, inc, q2);
        minor += moved;
        row += moved * rows_.stride;
    }
}

// x-major: runs of equal y become one span.
void SoftwareCanvas::LineRuns(LineWalk w, Pixel pixel) {
    std::int64_t major = w.major, minor = w.minor, rem = w.rem;
    const std::int64_t step = w.step, inc = w.inc, q2 = w.q2;
    std::int64_t runStart = major;
    std::int64_t runY = minor;
    for (std::int64_t i = 0; i < w.steps; ++i) {
        if (minor != runY) {
            const std::int64_t a = std::min(runStart, major - step);
            const std::int64_t b = std::max(runStart, major - step);
            FillSpan(runY, a, b + 1, pixel);
            runStart = major;
            runY = minor;
        }
        major += step;
        minor += MinorStep(rem, inc, q2);
    }
    const std::int64_t a = std::min(runStart, major - step);
    const std::int64_t b = std::max(runStart, major - step);
    FillSpan(runY, a, b + 1, pixel);
}

// y-major: one pixel a row; the rows are inside the clip's already.
void SoftwareCanvas::LineColumn(LineWalk w, Pixel pixel) {
    std::int64_t major = w.major, minor = w.minor, rem = w.rem;
    const std::int64_t step = w.step, inc = w.inc, q2 = w.q2;
    Pixel* row = Row(major);
    const std::ptrdiff_t stride = step * rows_.stride;
    for (std::int64_t i = 0; i < w.steps; ++i) {
        PlotLinePixel(row, major, minor, pixel);
        row += stride;
        major += step;
        minor += MinorStep(rem, inc, q2);
    }
}

void SoftwareCanvas::Line(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, Pixel pixel) {
    if (std::max(Abs(x2 - x1), Abs(y2 - y1)) == 1) {
        // One step: only the start pixel (outlines of curves are made of these).
        if (!ClipEmpty()) FillSpan(y1, x1, x1 + 1, pixel);
        return;
    }
    LineWalk walk;
    if (!StartLine(x1, y1, x2, y2, walk)) return;
    if (walk.steep) {
        LineSteep(walk, pixel);
    } else if (walk.xMajor) {
        LineRuns(walk, pixel);
    } else {
        LineColumn(walk, pixel);
    }
}

void SoftwareCanvas::DrawLine(int x1, int y1, int x2, int y2, COLORREF colour) {
    SyncSize();
    Line(x1, y1, x2, y2, BrushPixel(colour));
}

}  // namespace sorika
