#!/usr/bin/env python3
"""Random sweep of the software canvas against real GDI (the gdi-oracle under
Wine).  Not part of the test suite: it needs Wine and takes a while.

    python3 tools/canvas-sweep.py [--cases N] [--seed S] [--kinds a,b] [--rows] \
        [--canvas-ops build/tools/canvas-ops] [--oracle PATH] [--keep DIR]

With --rows the software canvas gathers its spans and paints them row by
row (canvas-ops --rows, the path large faces take).  The 'layers' kind
stacks shapes over a whole-canvas ground with clips set, reset and set
again; sizes include one- and two-pixel canvases, odd widths and widths
around the 64-pixel switch of the long fills.  The 'nested' kind stacks
discs on discs on canvases up to 701 pixels wide.

Each case is a small canvas, a few operations of one kind (sometimes behind
a rectangular or elliptic clip) and a 'mask' (or 'hex' for images).  The two
outputs are compared case by case.  GDI under Wine paints stray pixels into
the unreached top and bottom rows of narrow, tall ellipses and elliptic
regions (they vary from run to run); a mismatch confined to such rows is
counted as tip noise.  Wine also overflows 32 bits on chord radials whose
point lies so far off that |radial| * radius passes 2^31, on polygons
spanning 2^30 or more, and on lines whose major delta reaches 2^29
(counted as ovfl).
Any other mismatch is a failure.  Failing cases are
written to --keep for a closer look.  The canvas runs once at each vector
tier this processor has (canvas-ops --tiers, SORIKA_CPU), with a table each.
"""
import argparse
import math
import os
import random
import subprocess
import sys
from collections import defaultdict

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SHARED = os.path.join(os.path.dirname(ROOT), "shared")


def reached_rows_ellipse(l, t, r, b):
    """Rows of the box that Ellipse's outline walk reaches (all rows for the
    boxes it paints whole)."""
    l, r = min(l, r), max(l, r)
    t, b = min(t, b), max(t, b)
    w, h = r - l, b - t
    if w <= 2 or h <= 0:
        return None
    return {y for _, y in gdiref.ellipse_outline(l, t, r, b)}


def tip_rows(l, t, r, b, region):
    """Rows of the (shrunk, for a region) box the walk never reaches."""
    l, r = min(l, r), max(l, r)
    t, b = min(t, b), max(t, b)
    if region:
        l, t, r, b = min(l, r - 1), min(t, b - 1), max(l, r - 1), max(t, b - 1)
        if r - l < 2 or b - t < 2:
            return set()
        got = {y for _, y in gdiref.walk_outline(l, t, r - l, b - t)}
    else:
        if r - l <= 2 or b - t <= 0:
            return set()
        got = {y for _, y in gdiref.ellipse_outline(l, t, r, b)}
    return set(range(t, b)) - got


def radial_overflow(ops):
    """Wine forms the chord's radial cross products in 32 bits, so a radial
    point so far off that |radial| * radius passes 2^31 turns the arc
    around; it doubles polygon edge lengths in 32 bits, so an edge spanning
    2^30 or more fills wrongly; and a line (or polygon edge) whose major
    delta reaches 2^29 can be drawn in the wrong place.  The canvas keeps
    the exact geometry in all three."""
    for op in ops:
        f = op.split()
        if f[0] == "chord":
            x, y, rad, x1, y1, x2, y2 = map(int, f[1:8])
            far = max(abs(x1 - x), abs(y1 - y), abs(x2 - x), abs(y2 - y))
            if far * (abs(rad) + 1) >= 2**31:
                return True
        elif f[0] == "poly":
            pts = list(map(int, f[3:3 + 2 * int(f[2])]))
            xs, ys = pts[0::2], pts[1::2]
            if xs and max(max(xs) - min(xs), max(ys) - min(ys)) >= 2**29:
                return True
        elif f[0] == "line":
            x1, y1, x2, y2 = map(int, f[1:5])
            if max(abs(x2 - x1), abs(y2 - y1)) >= 2**29:
                return True
    return False


def case_tip_rows(ops):
    rows = set()
    for op in ops:
        f = op.split()
        if f[0] == "ellipse":
            rows |= tip_rows(*map(int, f[1:5]), region=False)
        elif f[0] == "circle":
            x, y, rad = map(int, f[1:4])
            rows |= tip_rows(x - rad, y - rad, x + rad + 1, y + rad + 1, region=False)
        elif f[0] in ("region", "clipellipse"):
            rows |= tip_rows(*map(int, f[1:5]), region=True)
    return rows


# ------------------------------------------------------------- generators --

def coord(rng, size):
    """A coordinate mostly on or near the canvas, sometimes far off it."""
    p = rng.random()
    if p < 0.75:
        return rng.randint(-4, size + 4)
    if p < 0.9:
        return rng.randint(-40, size + 40)
    if p < 0.97:
        return rng.choice([-1, 1]) * rng.randint(2000, 4000)
    return rng.choice([-1, 1]) * rng.randint(10**6, 2 * 10**9)


def small_box(rng, size, max_extent=40):
    """A box of a random small size, odd or even, sometimes inverted or
    empty, anywhere around the canvas."""
    w = rng.randint(0, max_extent)
    h = rng.randint(0, max_extent)
    l = rng.randint(-w - 4, size + 4)
    t = rng.randint(-h - 4, size + 4)
    r, b = l + w, t + h
    if rng.random() < 0.2:
        l, r = r, l
    if rng.random() < 0.2:
        t, b = b, t
    return l, t, r, b


def colour(rng):
    return rng.randint(0, 35)


def clip_op(rng, size):
    p = rng.random()
    if p < 0.7:
        return []
    if p < 0.85:
        return ["cliprect %d %d %d %d" % small_box(rng, size, size)]
    return ["clipellipse %d %d %d %d" % small_box(rng, size, size + 8)]


def gen_rect(rng, size):
    ops = clip_op(rng, size)
    for _ in range(rng.randint(1, 4)):
        if rng.random() < 0.1:
            box = tuple(coord(rng, size) for _ in range(4))
        else:
            box = small_box(rng, size, 12 if rng.random() < 0.5 else size)
        ops.append("rect %d %d %d %d %d" % (box + (colour(rng),)))
    return ops


def gen_ellipse(rng, size):
    ops = clip_op(rng, size)
    for _ in range(rng.randint(1, 3)):
        if rng.random() < 0.05:
            w, h = rng.randint(60, 400), rng.randint(60, 400)
            l, t = rng.randint(-w, size), rng.randint(-h, size)
            box = (l, t, l + w, t + h)
        else:
            box = small_box(rng, size, 12 if rng.random() < 0.4 else 44)
        ops.append("ellipse %d %d %d %d %d" % (box + (colour(rng),)))
    return ops


def gen_circle(rng, size):
    ops = clip_op(rng, size)
    for _ in range(rng.randint(1, 3)):
        rad = rng.randint(0, 8) if rng.random() < 0.5 else rng.randint(0, 40)
        if rng.random() < 0.03:
            rad = -rng.randint(1, 10)
        ops.append("circle %d %d %d %d" % (rng.randint(-10, size + 10), rng.randint(-10, size + 10),
                                           rad, colour(rng)))
    return ops


def gen_region(rng, size):
    ops = clip_op(rng, size)
    for _ in range(rng.randint(1, 3)):
        box = small_box(rng, size, 12 if rng.random() < 0.4 else 44)
        ops.append("region %d %d %d %d %d" % (box + (colour(rng),)))
    return ops


def gen_line(rng, size):
    ops = clip_op(rng, size)
    for _ in range(rng.randint(1, 4)):
        x1, y1 = rng.randint(-4, size + 4), rng.randint(-4, size + 4)
        p = rng.random()
        if p < 0.5:
            # every octant, short and long
            length = rng.randint(0, 12) if rng.random() < 0.5 else rng.randint(0, size)
            dx, dy = rng.randint(-length, length), rng.randint(-length, length)
            x2, y2 = x1 + dx, y1 + dy
        elif p < 0.85:
            x2, y2 = coord(rng, size), coord(rng, size)
        else:
            x1, y1, x2, y2 = (coord(rng, size) for _ in range(4))
        ops.append("line %d %d %d %d %d" % (x1, y1, x2, y2, colour(rng)))
    return ops


def small_polygon(rng, size):
    """Polygons around the 32-pixel width where small ones are painted from
    a bit mask: hand-like thin quads and triangles, and combs with more
    crossings in a row than the mask keeps (the general sweep takes those)."""
    import math
    q = rng.random()
    x0, y0 = rng.randint(-8, size), rng.randint(-8, size)
    if q < 0.5:
        length, b = rng.randint(0, 64), rng.randint(0, 7)
        a = rng.random() * 6.3
        tx, ty = int(x0 + math.sin(a) * length), int(y0 - math.cos(a) * length)
        px, py = math.cos(a) * b, math.sin(a) * b
        pts = [(int(tx - px), int(ty - py)), (int(tx + px), int(ty + py)),
               (int(x0 + px), int(y0 + py)), (int(x0 - px), int(y0 - py))]
        return pts[1:] if rng.random() < 0.3 else pts
    if q < 0.75:
        e = rng.choice([30, 31, 32, 33])  # extents either side of the switch
        return [(x0 + rng.randint(0, e), y0) if k == 0 else (x0 + e, y0 + rng.randint(0, e)) if k == 1
                else (x0 + rng.randint(0, e), y0 + e) if k == 2 else (x0, y0 + rng.randint(0, e))
                for k in range(4)]
    teeth = rng.randint(3, 7)  # a comb: 2 teeth + 2 crossings in its middle rows
    w, h = rng.randint(2, 7), rng.randint(3, 20)
    pts = [(x0, y0)]
    for k in range(teeth):
        pts += [(x0 + (2 * k + 1) * w, y0 + h), (x0 + (2 * k + 2) * w, y0)]
    pts += [(x0 + 2 * teeth * w, y0 + h + 2), (x0, y0 + h + 2)]
    return pts


def row_polygon(rng, size):
    """row_polygon_points from any of its points on, either way round: a
    row's outline pixels then arrive in every order."""
    pts = row_polygon_points(rng, size)
    k = rng.randrange(len(pts))
    pts = pts[k:] + pts[:k]
    return pts[::-1] if rng.random() < 0.5 else pts


def row_polygon_points(rng, size):
    """Polygons whose outline crosses each row at most twice, which are
    painted from a table of rows: hands longer than the small mask takes,
    one- and two-pixel wide, of odd widths and at every angle; slivers
    whose outline pixels stand apart from the interior; convex n-gons;
    boxes either side of the table's 32768-pixel side and either side of
    half their rows inside the clip."""
    import math
    q = rng.random()
    x0, y0 = rng.randint(-8, size + 8), rng.randint(-8, size + 8)
    if q < 0.45:
        length, b = rng.randint(20, 2 * size), rng.choice([0, 0.5, 1, 1.5, 2, 3, 5, rng.uniform(0, 9)])
        a = rng.random() * 6.3
        tx, ty = int(x0 + math.sin(a) * length), int(y0 - math.cos(a) * length)
        px, py = math.cos(a) * b, math.sin(a) * b
        pts = [(int(tx - px), int(ty - py)), (int(tx + px), int(ty + py)),
               (int(x0 + px), int(y0 + py)), (int(x0 - px), int(y0 - py))]
        return [(tx, ty)] + pts[2:] if rng.random() < 0.3 else pts
    if q < 0.6:
        # slivers: nearly flat or nearly upright, a pixel or less across
        w, h = rng.randint(-2 * size, 2 * size), rng.randint(-3, 3)
        if rng.random() < 0.5:
            w, h = h, w
        pts = [(x0, y0), (x0 + w, y0 + h), (x0 + w + rng.randint(-1, 1), y0 + h + rng.randint(-1, 1)),
               (x0 + rng.randint(-1, 1), y0 + rng.randint(-1, 1))]
        return pts[:rng.choice([2, 3, 4, 4])]
    if q < 0.68:
        # flat tops and bottoms between long, nearly flat sides
        w, h, s1, s2 = rng.randint(0, size), rng.randint(1, size), rng.randint(-3 * size, 3 * size), \
            rng.randint(-3 * size, 3 * size)
        return [(x0, y0), (x0 + w, y0), (x0 + w + s2, y0 + h), (x0 + s1, y0 + h)]
    if q < 0.75:
        n = rng.randint(3, 12)
        cx, cy, rx, ry = rng.randint(0, size), rng.randint(0, size), rng.randint(1, size), rng.randint(1, size)
        a0 = rng.random() * 6.3
        return [(int(cx + rx * math.cos(a0 + 2 * math.pi * i / n)), int(cy + ry * math.sin(a0 + 2 * math.pi * i / n)))
                for i in range(n)]
    if q < 0.88:
        # tall boxes: about half their rows inside the canvas
        h = rng.randint(size, 3 * size)
        top = rng.randint(-h, size)
        return [(x0, top), (x0 + rng.randint(-9, 9), top + h), (x0 + rng.randint(1, 9), top + rng.randint(0, h))]
    side = rng.choice([32766, 32767, 32768, 32769])
    if rng.random() < 0.5:  # wide: the canvas inside a long flat triangle
        return [(x0 - side // 2, y0), (x0 + side - side // 2, y0 + rng.randint(0, 4)), (x0, y0 + rng.randint(1, 9))]
    return [(x0, y0 - side // 2), (x0 + rng.randint(0, 4), y0 + side - side // 2), (x0 + rng.randint(1, 9), y0)]


def comb_polygon(rng, size):
    """Combs larger than the small mask, whose rows hold one run for each
    tooth: either side of the four runs a row that a table of rows keeps,
    teeth touching or a pixel apart, boxes either side of the table's
    32768-pixel side and either side of half their rows inside the clip."""
    teeth = rng.randint(2, 6)
    x0, y0 = rng.randint(-8, size + 8), rng.randint(-8, size + 8)
    w, h = rng.choice([1, 2, 3, rng.randint(4, size)]), rng.randint(1, 2 * size)
    q = rng.random()
    if q < 0.15:
        h = rng.choice([32766, 32767, 32768, 32769])
        y0 = rng.randint(-h, size)
    elif q < 0.3:
        h = rng.randint(size, 3 * size)
        y0 = rng.randint(-h, size)
    pts = [(x0, y0)]
    for k in range(teeth):
        pts += [(x0 + (2 * k + 1) * w, y0 + h), (x0 + (2 * k + 2) * w, y0)]
    pts += [(x0 + 2 * teeth * w, y0 + h + rng.randint(1, 3)), (x0, y0 + h + rng.randint(1, 3))]
    k = rng.randrange(len(pts))
    pts = pts[k:] + pts[:k]
    return pts[::-1] if rng.random() < 0.5 else pts


def gen_poly(rng, size):
    ops = clip_op(rng, size)
    p = rng.random()
    if p < 0.5:
        n = rng.randint(3, 9)
        pts = [(rng.randint(-4, size + 4), rng.randint(-4, size + 4)) for _ in range(n)]
    elif p < 0.65:
        # stars: every k-th point of a regular n-gon
        import math
        n = rng.choice([5, 7, 8, 9])
        k = rng.choice([2, 3]) if n > 5 else 2
        cx, cy, rad = rng.randint(0, size), rng.randint(0, size), rng.randint(3, size)
        a0 = rng.random() * 6.3
        pts = [(int(cx + rad * math.cos(a0 + 2 * math.pi * k * i / n)),
                int(cy + rad * math.sin(a0 + 2 * math.pi * k * i / n))) for i in range(n)]
    elif p < 0.85:
        # degenerate: few points, repeated points, collinear points
        q = rng.random()
        if q < 0.3:
            n = rng.randint(0, 2)
            pts = [(rng.randint(0, size), rng.randint(0, size)) for _ in range(n)]
        elif q < 0.6:
            pt = (rng.randint(0, size), rng.randint(0, size))
            pts = [pt] * rng.randint(1, 4)
            if rng.random() < 0.5:
                pts.append((rng.randint(0, size), rng.randint(0, size)))
        else:
            x0, y0 = rng.randint(0, size), rng.randint(0, size)
            dx, dy = rng.randint(-4, 4), rng.randint(-4, 4)
            pts = [(x0 + dx * t, y0 + dy * t) for t in rng.sample(range(-5, 6), rng.randint(3, 5))]
    elif p < 0.88:
        pts = small_polygon(rng, size)
    elif p < 0.93:
        pts = row_polygon(rng, size)
    elif p < 0.97:
        pts = comb_polygon(rng, size)
    else:
        n = rng.randint(3, 6)
        pts = [(coord(rng, size), coord(rng, size)) for _ in range(n)]
    ops.append("poly %d %d %s" % (colour(rng), len(pts), " ".join("%d %d" % pt for pt in pts)))
    return ops


def gen_convex(rng, size):
    ops = clip_op(rng, size)
    pts = row_polygon(rng, size)
    ops.append("poly %d %d %s" % (colour(rng), len(pts), " ".join("%d %d" % pt for pt in pts)))
    return ops


def gen_chord(rng, size):
    ops = clip_op(rng, size)
    for _ in range(rng.randint(1, 2)):
        rad = rng.randint(1, 8) if rng.random() < 0.4 else rng.randint(1, 30)
        if rng.random() < 0.15:  # the yin-yang radii of 47- to 66-pixel clocks
            rad = rng.choice([23, 24, 32, 33])
        if rng.random() < 0.03:
            rad = rng.randint(-6, 0)
        x, y = rng.randint(-10, size + 10), rng.randint(-10, size + 10)

        def radial():
            q = rng.random()
            if q < 0.4:
                e = 2 * abs(rad) + 3
                return rng.randint(x - e, x + e), rng.randint(y - e, y + e)
            if q < 0.7:  # on the axes, the diagonals, the box corners
                dx, dy = rng.choice([(1, 0), (-1, 0), (0, 1), (0, -1), (1, 1), (-1, 1), (1, -1), (-1, -1),
                                     (2, 1), (1, 2), (-1, 2), (-2, 1), (-2, -1), (-1, -2), (1, -2), (2, -1)])
                k = rng.choice([1, rad, 2 * rad, 3])
                return x + dx * k, y + dy * k
            if q < 0.85:
                return x, y  # the centre
            return coord(rng, size), coord(rng, size)

        (x1, y1), (x2, y2) = radial(), radial()
        if rng.random() < 0.1:
            x2, y2 = x1, y1
        if rng.random() < 0.1:  # yin-yang halves
            x1, y1, x2, y2 = (x - rad, y, x + rad, y) if rng.random() < 0.5 else (x + rad, y, x - rad, y)
        ops.append("chord %d %d %d %d %d %d %d %d" % (x, y, rad, x1, y1, x2, y2, colour(rng)))
    return ops


def gen_stretch(rng, size):
    if rng.random() < 0.3:
        return gen_big_stretch(rng, size)
    sw, sh = rng.randint(1, 14), rng.randint(1, 14)
    ops = []
    if rng.random() < 0.5:
        ops.append("testimage %d %d" % (sw, sh))
    else:
        rows = [" ".join("0x%06X" % rng.choice([0xFFFFFF, 0xF0F0F0, 0x0F0FF0, 0xFF00FF, 0x123456,
                                                   rng.randint(0, 0xFFFFFF)]) for _ in range(sw))
                for _ in range(sh)]
        ops.append("image %d %d\n%s" % (sw, sh, "\n".join(rows)))
    ops += clip_op(rng, size)
    # Halves: every column (row) the AND of two sources.
    dw = rng.choice([1, 1, 2, rng.randint(1, sw), rng.randint(1, 40), max(1, sw // 2)])
    dh = rng.choice([1, 1, 2, rng.randint(1, sh), rng.randint(1, 40), max(1, sh // 2)])
    return stretch_op(rng, ops, dw, dh)


def gen_big_stretch(rng, size):
    """Sources up to 260 pixels a side shrunk by factors around the shrink's
    switches: exact halves (a pair a column), 1-2, 2-3 and 3-4 sources a
    column, runs of exactly a power of two and runs past 16; often onto the
    whole canvas or past it, and sometimes stretched up.  Smaller sources have one or two bits cleared
    in each pixel, so an AND of a pixel too many or too few shows."""
    sw, sh = rng.randint(1, 260), rng.randint(1, 260)

    def dest(s):
        return max(1, rng.choice([s // 2, (s + 1) // 2, s // 2 + 1, s // 3, s * 2 // 3, s // 4, s // 16,
                                  s // 17 + 1, rng.randint(1, s), rng.randint(1, size + 8), size, 1,
                                  s + rng.randint(0, 3 * s)]))

    dw, dh = dest(sw), dest(sh)
    if sw * sh <= 3000:
        rows = [" ".join("0x%06X" % (0xFFFFFF & ~(1 << rng.randrange(24)) & ~(1 << rng.randrange(24)))
                         for _ in range(sw)) for _ in range(sh)]
        ops = ["image %d %d\n%s" % (sw, sh, "\n".join(rows))]
    else:
        ops = ["testimage %d %d" % (sw, sh)]
    ops += clip_op(rng, size)
    return stretch_op(rng, ops, dw, dh)


def stretch_op(rng, ops, dw, dh):
    if rng.random() < 0.05:
        dw = rng.randint(100, 5000)
    if rng.random() < 0.05:
        dw = -dw
    if rng.random() < 0.05:
        dh = -dh
    ops.append("stretch %d %d" % (dw, dh))
    return ops


def gen_copy(rng, size):
    sw, sh = rng.randint(1, size + 8), rng.randint(1, size + 8)
    ops = ["testimage %d %d" % (sw, sh)] + clip_op(rng, size)
    w = rng.randint(-6, size + 10)
    h = rng.randint(-6, size + 10)
    ops.append("copy %d %d" % (w, h))
    return ops


def gen_colour(rng, size):
    """Brush and pen colours with high bits set: palette indices, DIB
    indices, stray bits, negative and saturating numbers."""
    ops = []
    for _ in range(rng.randint(1, 4)):
        c = rng.choice([
            0x01000000 | rng.randint(0, 24), 0x01000000 | rng.randint(0, 0xFFFFFF),
            0x02000000 | rng.randint(0, 0xFFFFFF), 0x10FF0000 | rng.randint(0, 0xFFFF),
            rng.randint(0, 0xFF) << 24 | rng.randint(0, 0xFFFFFF),
            -rng.randint(1, 2**31), rng.randint(2**31, 2**33)])
        op = rng.choice(["rect %d %d %d %d" % small_box(rng, size, size),
                         "line %d %d %d %d" % small_box(rng, size, size),
                         "circle %d %d %d" % (rng.randint(0, size), rng.randint(0, size), rng.randint(0, 9))])
        ops.append("%s %d" % (op, c))
    return ops


def gen_layers(rng, size):
    """Shapes over each other, as a face stacks them: a ground over the whole
    canvas, then discs, boxes, polygons, chords and lines, under clips that
    come and go (the same ellipse set again, as every framed build does)."""
    ops = []
    ellipse = "clipellipse %d %d %d %d" % (rng.randint(-2, 2), rng.randint(-2, 2),
                                           size + rng.randint(-2, 2), size + rng.randint(-2, 2))
    for _ in range(rng.randint(2, 9)):
        q = rng.random()
        if q < 0.15:
            ops.append("rect 0 0 %d %d %d" % (size, size, colour(rng)))
        elif q < 0.25:
            ops.append(rng.choice([ellipse, "noclip", "cliprect 0 0 %d %d" % (size, size)] + clip_op(rng, size)))
        elif q < 0.45:
            ops.append("circle %d %d %d %d" % (rng.randint(-3, size + 3), rng.randint(-3, size + 3),
                                               rng.randint(0, size), colour(rng)))
        elif q < 0.6:
            ops.append("rect %d %d %d %d %d" % (small_box(rng, size, size) + (colour(rng),)))
        elif q < 0.7:
            pts = [(rng.randint(-4, size + 4), rng.randint(-4, size + 4)) for _ in range(rng.randint(3, 6))]
            ops.append("poly %d %d %s" % (colour(rng), len(pts), " ".join("%d %d" % pt for pt in pts)))
        elif q < 0.8:
            c, r = size // 2, max(1, size // 2)
            ops.append("chord %d %d %d %d %d %d %d %d" % (c, c, r, c - r, c, c + r, c, colour(rng)))
        elif q < 0.9:
            ops.append("ellipse %d %d %d %d %d" % (small_box(rng, size, size) + (colour(rng),)))
        else:
            ops.append("line %d %d %d %d %d" % (small_box(rng, size, size) + (colour(rng),)))
    return ops


def gen_nested(rng, size):
    """Discs on discs, as the target faces stack them, on wide canvases where
    the gathered rows resolve them: sometimes over a ground cut to the frame's
    elliptic clip, with discs off the centre by a pixel, of equal radius, a
    box poking a pixel out of the nest or across the whole width, two halves
    side by side, and dots, sometimes with a box over some of them."""
    ops = []
    if rng.random() < 0.8:
        ops.append("rect 0 0 %d %d %d" % (size, size, colour(rng)))
    if rng.random() < 0.4:
        ops.append("clipellipse %d %d %d %d" % (rng.randint(0, 2), rng.randint(0, 2), size + rng.randint(0, 2),
                                               size + rng.randint(0, 2)))
        ops.append("rect 0 0 %d %d %d" % (size, size, colour(rng)))
    c, r = size // 2, size // 2
    for _ in range(rng.randint(1, 5)):
        ops.append("circle %d %d %d %d" % (c + rng.choice([0, 0, 0, -1, 1]), c + rng.choice([0, 0, -1, 1]), r,
                                           colour(rng)))
        q = rng.random()
        if q < 0.15:
            ops.append("rect %d %d %d %d %d" % (c, c - r // 2, c + r + rng.randint(1, 2), c, colour(rng)))
        elif q < 0.3:
            inset = rng.randint(-3, 1)
            ops.append("rect %d %d %d %d %d" % (inset, c - r // 3, size - inset, c + r // 4, colour(rng)))
        if rng.random() < 0.8:
            r = max(0, r - rng.randint(0, max(1, size // 6)))
    if rng.random() < 0.3:  # two halves side by side, touching or a pixel apart or over
        h, gap = max(1, size // 4), rng.choice([0, 0, 1, -1])
        ops.append("ellipse %d %d %d %d %d" % (c - 2 * h, c - h, c, c + h, colour(rng)))
        ops.append("ellipse %d %d %d %d %d" % (c + gap, c - h, c + 2 * h + gap, c + h, colour(rng)))
    for _ in range(rng.randint(0, 4)):
        ops.append("circle %d %d %d %d" % (rng.randint(0, size), rng.randint(0, size), rng.randint(0, 9),
                                           colour(rng)))
        if rng.random() < 0.1:  # a box over the dots so far
            ops.append("rect %d %d %d %d %d" % (rng.randint(0, size), rng.randint(0, size), rng.randint(0, size),
                                                rng.randint(0, size), colour(rng)))
    return ops


def gen_bands(rng, size):
    """A banded face: a ground, sometimes an elliptic clip (set before the
    bands, or between them, so some are cut to it and some not), a grid or
    stripes of rectangles of a few colours, then dots and a star with its
    outline in those colours, so shapes of one colour lie over each other,
    over bands and across band edges."""
    palette = [rng.randint(0, 35) for _ in range(3)]
    ellipse = "clipellipse %d %d %d %d" % (rng.randint(-2, 2), rng.randint(-2, 2),
                                           size + rng.randint(-2, 2), size + rng.randint(-2, 2))
    clip_at = rng.choice([None, None, 0, rng.randint(1, 4)])
    ops = []
    if rng.random() < 0.8:
        ops.append("rect 0 0 %d %d %d" % (size, size, rng.choice(palette)))
    n, m = rng.randint(1, 8), rng.randint(1, 8)
    cells = [(i, k) for i in range(n) for k in range(m)]
    for count, (i, k) in enumerate(cells):
        if count == clip_at:
            ops.append(ellipse)
        if rng.random() < 0.8:
            ops.append("rect %d %d %d %d %d" % (i * size // n, k * size // m, (i + 1) * size // n,
                                                (k + 1) * size // m, palette[(i + k) % len(palette)]))
    if clip_at is not None and clip_at >= len(cells):
        ops.append(ellipse)
    for _ in range(rng.randint(0, 6)):
        ops.append("circle %d %d %d %d" % (rng.randint(0, size), rng.randint(0, size), rng.randint(0, 9),
                                           rng.choice(palette)))
    if rng.random() < 0.5:
        c, r, colour_ = size // 2, size // 2 - rng.randint(0, 3), rng.choice(palette)
        pts = [(c + round(r * math.sin(2 * math.pi * k / 5)), c - round(r * math.cos(2 * math.pi * k / 5)))
               for k in (0, 2, 4, 1, 3)]
        ops.append("poly %d 5 %s" % (colour_, " ".join("%d %d" % pt for pt in pts)))
        for k in range(5):
            (x1, y1), (x2, y2) = pts[k], pts[(k + 1) % 5]
            ops.append("line %d %d %d %d %d" % (x1, y1, x2, y2, colour_))
    return ops


KINDS = {
    "rect": gen_rect, "ellipse": gen_ellipse, "circle": gen_circle, "region": gen_region,
    "line": gen_line, "poly": gen_poly, "convex": gen_convex, "chord": gen_chord, "stretch": gen_stretch,
    "copy": gen_copy, "colour": gen_colour, "layers": gen_layers, "nested": gen_nested, "bands": gen_bands,
}
IMAGE_KINDS = {"stretch", "copy", "colour"}
TINY_KINDS = {"layers", "rect", "copy", "stretch", "colour", "nested", "bands"}  # also drawn on 1 to 3 pixel canvases
WIDE_SIZES = {"nested": [65, 257, 511, 700, 701], "bands": [16, 33, 64, 65, 129, 257]}  # rows resolve only where shapes overlap by hundreds of pixels


def split_outputs(text, cases):
    """Cut an output stream into one piece per case (mask ends with '-',
    hex has one line per canvas row)."""
    lines = text.split("\n")
    out, i = [], 0
    for kind, size, ops in cases:
        if kind in IMAGE_KINDS:
            piece = lines[i:i + size]
            i += size
        else:
            j = i
            while j < len(lines) and lines[j] != "-":
                j += 1
            piece = lines[i:j]
            i = j + 1
        out.append(piece)
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cases", type=int, default=200, help="cases per kind")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--kinds", default=",".join(KINDS))
    ap.add_argument("--canvas-ops", default=os.path.join(ROOT, "build", "tools", "canvas-ops"))
    ap.add_argument("--oracle", default=os.path.join(SHARED, "tools", "gdi-oracle", "gdi-oracle"))
    ap.add_argument("--gdiref", default=os.path.join(SHARED, "tools", "gdi-rules"))
    ap.add_argument("--keep", default="")
    ap.add_argument("--rows", action="store_true", help="the canvas gathers its spans and paints row by row")
    args = ap.parse_args()
    sys.path.insert(0, args.gdiref)
    global gdiref
    import gdiref  # noqa: E402

    rng = random.Random(args.seed)
    cases = []
    for kind in args.kinds.split(","):
        for _ in range(args.cases):
            tiny = [1, 2, 3] if kind in TINY_KINDS else []
            size = rng.choice(WIDE_SIZES.get(kind, [16, 24, 32, 48, 63, 64, 65, 67, 129]) + tiny)
            cases.append((kind, size, KINDS[kind](rng, size)))
    script = []
    for kind, size, ops in cases:
        script.append("size %d %d 0xFFFFFF" % (size, size))
        script.extend(ops)
        script.append("hex" if kind in IMAGE_KINDS else "mask")
    text = "\n".join(script) + "\n"
    gdi = subprocess.run([args.oracle], input=text.encode(), capture_output=True, check=True).stdout
    gdi_p = split_outputs(gdi.decode("latin-1"), cases)
    # The canvas at every vector tier this processor runs: each variant
    # against GDI.
    tiers = subprocess.run([args.canvas_ops, "--tiers"], capture_output=True, check=True,
                           text=True).stdout.split()
    failed = False
    for tier in tiers:
        ours = subprocess.run([args.canvas_ops] + (["--rows"] if args.rows else []), input=text.encode(),
                              capture_output=True, check=True,
                              env=dict(os.environ, SORIKA_CPU=tier)).stdout
        ours_p = split_outputs(ours.decode("latin-1"), cases)
        print("SORIKA_CPU=%s%s" % (tier, " (rows gathered)" if args.rows else ""))
        failed |= compare(args, cases, ours_p, gdi_p, tier)
    return 1 if failed else 0


def compare(args, cases, ours_p, gdi_p, tier):
    """Prints the table of one run against GDI; true when a case failed."""
    stats = defaultdict(lambda: [0, 0, 0, 0, 0, 0])  # cases, ops, match, tip, overflow, fail
    failures = []
    ours_extra = []
    for (kind, size, ops), a, b in zip(cases, ours_p, gdi_p):
        s = stats[kind]
        s[0] += 1
        s[1] += sum(1 for op in ops if op.split()[0] not in ("image", "testimage"))
        if a == b:
            s[2] += 1
            continue
        bad_rows = {y for y in range(max(len(a), len(b)))
                    if y >= len(a) or y >= len(b) or a[y] != b[y]}
        if bad_rows and bad_rows <= case_tip_rows(ops):
            s[3] += 1
            # The noise is GDI painting stray pixels; the canvas painting a
            # pixel where GDI left the background would be a real fault.
            if kind not in IMAGE_KINDS and any(
                    ca != "." and cb == "." for y in bad_rows if y < len(a) and y < len(b)
                    for ca, cb in zip(a[y], b[y])):
                ours_extra.append((kind, ops))
        elif radial_overflow(ops):
            s[4] += 1
        else:
            s[5] += 1
            failures.append((kind, size, ops, a, b))
    total = [0] * 6
    print("%-8s %6s %6s %6s %6s %6s %6s" % ("kind", "cases", "ops", "match", "tip", "ovfl", "fail"))
    for kind in args.kinds.split(","):
        s = stats[kind]
        total = [x + y for x, y in zip(total, s)]
        print("%-8s %6d %6d %6d %6d %6d %6d" % ((kind,) + tuple(s)))
    print("%-8s %6d %6d %6d %6d %6d %6d" % (("total",) + tuple(total)))
    print("tip-noise cases where the canvas paints a pixel GDI left blank: %d" % len(ours_extra))
    if args.keep and failures:
        os.makedirs(args.keep, exist_ok=True)
        for n, (kind, size, ops, a, b) in enumerate(failures[:50]):
            with open(os.path.join(args.keep, "%s-%s-%03d.ops" % (tier, kind, n)), "w") as f:
                f.write("size %d %d 0xFFFFFF\n%s\n%s\n" % (size, size, "\n".join(ops),
                                                             "hex" if kind in IMAGE_KINDS else "mask"))
    return bool(failures)


if __name__ == "__main__":
    sys.exit(main())
