/*
 * Paints the dial's background as a run of solid fills chosen by the pattern value. Bands, cells
 * and bars take their edges from Fraction of the client size, while discs, stars and the yin-yang
 * are placed by the dial's centre and radius. Shapes overlap on purpose, so the order of the fills
 * is part of each picture. PatternColourCount restates which colours those fills use and has to
 * change along with DrawPattern.
 */
#include "render/patterns.h"

#include <cmath>

namespace sorika {

namespace {

// 2 pi times k first, divided by the count second.
double DialAngle(int k, int count) {
    // The result ends in a truncation to whole pixels, so regrouping these factors could shift a
    // corner by one pixel through a different last bit.
    return 2.0 * kShortPi * static_cast<double>(k) / static_cast<double>(count);
}

int Radius(std::uint32_t r) { return static_cast<int>(r); }

// Paints concentric discs over a ground colour. The multipliers must run from large to small,
// since each disc covers the middle of the one before. With r = 100 and div = 7, the multipliers
// 7, 5, 3, 1 give radii 100, 71, 42 and 14.
void Targets(Canvas& c, const DialGeometry& g, const COLORREF ground, const std::uint32_t* mul,
             const COLORREF* colours, int discs, std::uint32_t div) {
    c.FillRectangle(0, 0, g.client.right, g.client.bottom, ground);
    for (int i = 0; i < discs; ++i) {
        // The product in 32 bits, then an unsigned division.
        c.FillCircle(g.cx, g.cy, Radius(g.r * mul[i] / div), colours[i]);
    }
}

void Checkerboard(Canvas& c, const DialGeometry& g, const DesignRecord& d, int n) {
    const std::int32_t W = g.client.right;
    const std::int32_t H = g.client.bottom;
    for (int k = 0; k < n; ++k) {
        for (int col = 0; col < n; ++col) {
            // A cell ends where its neighbour begins because both use the same Fraction, so no gap
            // is left when n does not divide the size: a width of 10 in 4 columns has edges 0, 2,
            // 5, 7, 10. The top-left cell takes colour[0].
            c.FillRectangle(Fraction(col, W, n), Fraction(k, H, n), Fraction(col + 1, W, n),
                            Fraction(k + 1, H, n), (col + k) % 2 == 0 ? d.colour[0] : d.colour[1]);
        }
    }
}

}  // namespace

// Index 0 is 12 o'clock and the points run clockwise, since y grows downward and the cosine is
// subtracted. With the centre at (100, 100) and r = 90, index 0 gives (100, 10).
Point DialPoint(const DialGeometry& g, int k, int count) {
    const double theta = DialAngle(k, count);
    const double r = static_cast<double>(g.r);
    return {TruncateCoordinate(static_cast<double>(g.cx) + r * std::sin(theta)),
            TruncateCoordinate(static_cast<double>(g.cy) - r * std::cos(theta))};
}

void DrawPattern(Canvas& c, Pattern pattern, const DesignRecord& d, const DialGeometry& g,
                 const Image* picture) {
    const std::int32_t W = g.client.right;
    const std::int32_t H = g.client.bottom;
    const COLORREF* colour = d.colour;
    switch (pattern) {
        case Pattern::Bitmap:
            if (picture != nullptr && !picture->empty()) {
                // The whole picture is stretched to the client area, whatever its proportions.
                c.StretchImage(W, H, *picture, picture->width, picture->height);
            }
            break;
        case Pattern::MonoColor: c.FillRectangle(0, 0, W, H, colour[0]); break;
        case Pattern::Target1: {
            static constexpr std::uint32_t mul[] = {7, 5, 3, 1};
            // Listed from the outermost disc inward; the centre disc has the same colour as the
            // ground.
            const COLORREF discs[] = {colour[3], colour[2], colour[1], colour[0]};
            Targets(c, g, colour[0], mul, discs, 4, 7);
            break;
        }
        case Pattern::Target2: {
            static constexpr std::uint32_t mul[] = {9, 7, 5, 3, 1};
            const COLORREF discs[] = {colour[0], colour[1], colour[0], colour[1], colour[0]};
            Targets(c, g, colour[1], mul, discs, 5, 9);
            break;
        }
        case Pattern::Amsterdam:
            // Neighbouring bands share an edge, and the last one takes up the remainder: a height
            // of 100 splits at 33 and 66 into bands of 33, 33 and 34.
            for (int i = 0; i < 3; ++i) {
                c.FillRectangle(0, Fraction(i, H, 3), W, Fraction(i + 1, H, 3), colour[i]);
            }
            break;
        case Pattern::Normandie:
            for (int i = 0; i < 3; ++i) {
                c.FillRectangle(Fraction(i, W, 3), 0, Fraction(i + 1, W, 3), H, colour[i]);
            }
            break;
        case Pattern::Check1:
            // Each quadrant is W / 2 by H / 2, so with an odd W (H) the last
            // column (row) is left as it was.
            for (int i = 0; i < 4; ++i) {
                // i % 2 picks the column and i / 2 the row, so the colours go top-left, top-right,
                // bottom-left, bottom-right. A width of 101 puts the columns at 0 and 50, each 50
                // wide, and column 100 stays unpainted.
                const std::int32_t x = Fraction(i % 2, W, 2);
                const std::int32_t y = Fraction(i / 2, H, 2);
                c.FillRectangle(x, y, x + W / 2, y + H / 2, colour[i]);
            }
            break;
        case Pattern::Check2: Checkerboard(c, g, d, 4); break;
        case Pattern::Check3: Checkerboard(c, g, d, 8); break;
        case Pattern::Pentagon: {
            c.FillRectangle(0, 0, W, H, colour[0]);
            // Every second point: the outline crosses itself and the winding
            // rule fills the inner pentagon too.
            const Point star[5] = {DialPoint(g, 0, 5), DialPoint(g, 2, 5), DialPoint(g, 4, 5),
                                   DialPoint(g, 1, 5), DialPoint(g, 3, 5)};
            c.FillPolygon(star, 5, colour[1]);
            break;
        }
        case Pattern::David: {
            c.FillRectangle(0, 0, W, H, colour[0]);
            Point up[3];
            Point down[3];
            const double r = static_cast<double>(g.r);
            for (int k = 0; k < 3; ++k) {
                // The second triangle's y is truncated on its own, not derived from the first's.
                // With cy = 100 and r = 75, index 1 gives y = 137 here and 62 below, where
                // reflecting 137 would give 63.
                up[k] = DialPoint(g, k, 3);
                // The same x, the y mirrored about the centre line.
                down[k] = {up[k].x,
                           TruncateCoordinate(static_cast<double>(g.cy) + r * std::cos(DialAngle(k, 3)))};
            }
            c.FillPolygon(up, 3, colour[1]);
            c.FillPolygon(down, 3, colour[1]);
            break;
        }
        case Pattern::Mondrian: {
            c.FillRectangle(0, 0, W, H, colour[0]);
            c.FillRectangle(Fraction(2, W, 20), Fraction(2, H, 20), Fraction(11, W, 20), Fraction(8, H, 20),
                            colour[1]);
            c.FillRectangle(Fraction(12, W, 20), Fraction(15, H, 20), Fraction(18, W, 20),
                            Fraction(19, H, 20), colour[2]);
            // The bars come after the blocks because the second block runs to 19 twentieths of the
            // height and the bar at 18 must cover its end. In a very small window a bar can
            // vanish: with a height of 10, the one at 8 runs from 4 to 4.
            for (int k : {1, 8, 14, 18}) {
                c.FillRectangle(0, Fraction(k, H, 20), W, Fraction(k + 1, H, 20), colour[3]);
            }
            for (int k : {1, 11, 18}) {
                c.FillRectangle(Fraction(k, W, 20), 0, Fraction(k + 1, W, 20), H, colour[3]);
            }
            break;
        }
        case Pattern::YinYang: {
            const int r = Radius(g.r);
            const int h = Radius(g.r / 2);
            const int cx = g.cx;
            const int cy = g.cy;
            c.FillRectangle(0, 0, W, H, colour[2]);
            c.FillChord(cx, cy, r, cx - r, cy, cx + r, cy, colour[0]);  // lower half
            c.FillChord(cx, cy, r, cx + r, cy, cx - r, cy, colour[1]);  // upper half
            // These go over the finished halves: the left one carries colour[0] up into the upper
            // half, the right one colour[1] down into the lower. With an odd radius they are not
            // quite round: r = 51 gives h = 25, so 51 wide and 50 high.
            c.FillEllipse(cx - r, cy - h, cx, cy + h, colour[0]);
            c.FillEllipse(cx, cy - h, cx + r, cy + h, colour[1]);
            break;
        }
        default: break;  // values above 12: no background
    }
}

// Each count is the highest colour index a case of DrawPattern uses, plus one: YinYang reaches
// colour[2], hence 3. Too low a count would declare a colour unused that does show.
int PatternColourCount(Pattern pattern) {
    switch (pattern) {
        case Pattern::MonoColor: return 1;
        case Pattern::Target2:
        case Pattern::Check2:
        case Pattern::Check3:
        case Pattern::Pentagon:
        case Pattern::David: return 2;
        case Pattern::Amsterdam:
        case Pattern::Normandie:
        case Pattern::YinYang: return 3;
        case Pattern::Target1:
        case Pattern::Check1:
        case Pattern::Mondrian: return 4;
        default: return 0;  // the picture, and the values that draw nothing
    }
}

}  // namespace sorika
