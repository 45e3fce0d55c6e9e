#!/usr/bin/env python3
"""Writes the canvas golden fixtures: NAME.ops (operations in the GDI oracle's
language) and NAME.out (what the oracle under Wine wrote for them).

    python3 tests/golden/canvas/make-fixtures.py [--oracle PATH] [NAME ...]

Each .ops is a table of representative cases.  Boxes whose ellipse walk
stops short of the top and bottom rows are left out: the oracle paints
stray pixels there that change from run to run.  The script runs the oracle
three times and refuses to write an output that differs between runs.
"""
import argparse
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SHARED = os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "shared"))
BG = "0xFFFFFF"


def truncated(w, h):
    """Whether Ellipse's walk of a w x h box leaves rows empty (w <= 2 boxes
    are painted whole)."""
    w, h = abs(w), abs(h)
    if w <= 2 or h == 0:
        return False
    rows = {y for _, y in gdiref.ellipse_outline(0, 0, w, h)}
    return len(rows) != h


def region_truncated(l, t, r, b):
    l, t, r, b = min(l, r), min(t, b), max(l, r), max(t, b)
    l, t, r, b = min(l, r - 1), min(t, b - 1), max(l, r - 1), max(t, b - 1)
    w, h = r - l, b - t
    if w < 2 or h < 2:
        return False
    return len({y for _, y in gdiref.walk_outline(0, 0, w, h)}) != h


def rects():
    ops = ["# FillRect: every small size odd and even, inverted (lands one further on),",
           "# empty, negative, far off, and through a rectangular clip", "size 24 20 " + BG]
    c = 0
    for w in range(0, 6):
        for h in (0, 1, 2, 3):
            l, t = 1 + w * (w + 1) // 2, 1 + h * 5
            ops.append("rect %d %d %d %d %d" % (l, t, l + w, t + h, c % 36))
            c += 1
    ops += ["mask", "size 16 16 " + BG,
            "rect 6 2 2 5 1", "rect 2 6 6 6 2", "rect 9 9 9 12 3", "rect 12 12 10 10 4",
            "rect -3 -3 2 1 5", "rect 14 14 3000 3000 6", "rect -2147483648 15 2147483647 16 7",
            "rect 13 -3000 15 -2999 8", "rect 15 3 13 8 9", "mask",
            "size 16 16 " + BG, "cliprect 12 3 4 13", "rect 0 0 16 16 1", "rect 2 2 7 7 2",
            "cliprect 5 5 5 9", "rect 0 0 16 16 3", "mask"]
    return ops


def pack(boxes, width, height):
    """Places (w, h, op) boxes in rows on canvases of width x height with a
    one-pixel gap; returns the lines, a mask after each canvas."""
    ops, x, y, rowh, started = [], 1, 1, 0, False
    for w, h, op in boxes:
        if x + w >= width:
            x, y, rowh = 1, y + rowh + 1, 0
        if not started or y + h >= height:
            if started:
                ops.append("mask")
            ops.append("size %d %d %s" % (width, height, BG))
            x, y, rowh, started = 1, 1, 0, True
        ops.append(op(x, y))
        x += w + 1
        rowh = max(rowh, h)
    ops.append("mask")
    return ops


def ellipses():
    ops = ["# Ellipse: every small box (narrow tall boxes whose walk stops short are",
           "# left out), then inverted and off-canvas boxes"]
    boxes = sorted(((w, h) for w in range(0, 11) for h in range(0, 11) if not truncated(w, h)),
                   key=lambda b: (b[1], b[0]))
    ops += pack([(w, h, lambda x, y, w=w, h=h: "ellipse %d %d %d %d %d" % (x, y, x + w, y + h, (w * 11 + h) % 35 + 1))
                 for w, h in boxes], 48, 40)
    ops += ["size 24 24 " + BG, "ellipse 20 2 2 10 1", "ellipse 3 21 14 12 2",
            "ellipse -6 -5 7 6 3", "ellipse 18 18 35 31 4", "ellipse -300 8 27 17 5",
            "ellipse 4 -1000 19 1023 6", "mask"]
    return ops


def circles():
    ops = ["# FillCircle(x, y, r) is Ellipse on the (2r + 1)-pixel box: r = 0 paints",
           "# nothing, r = 1 a plus; also partly off the canvas and a negative radius",
           "size 48 24 " + BG]
    x = 1
    for r in range(0, 8):
        ops.append("circle %d %d %d %d" % (x + r, 8, r, r + 1))
        x += 2 * r + 2
    ops += ["circle 2 20 4 9", "circle 46 22 6 10", "circle 24 19 -3 11", "circle 30 30 12 12",
            "mask", "# a large circle, the clock's dial size", "size 64 64 " + BG,
            "circle 32 32 30 1", "circle 32 32 23 2", "circle 32 32 2 3", "mask",
            "# the small circles of tick dots (radius 1 to 8 from a table) beside radius 9,",
            "# cut by the canvas edges and by an elliptic clip", "size 40 22 " + BG,
            "circle 9 10 8 1", "circle 29 10 9 2", "circle 0 0 3 3", "circle 39 21 4 4", "circle 20 -1 2 5",
            "mask", "size 30 30 " + BG, "clipellipse 3 3 27 27"]
    for i in range(12):
        a = 2 * math.pi * i / 12
        ops.append("circle %d %d %d %d" % (int(15 + 11 * math.sin(a)), int(15 - 11 * math.cos(a)), 1 + i % 8, i % 6 + 1))
    ops.append("mask")
    return ops


def regions():
    ops = ["# Elliptic regions: the ellipse of the box shrunk by one; the degenerate",
           "# shapes; the window boxes the clock uses", "size 24 12 " + BG]
    for box, c in [((1, 1, 1, 1), 1), ((3, 1, 3, 6), 2), ((5, 1, 6, 6), 3), ((7, 1, 9, 6), 4),
                   ((10, 1, 12, 3), 5), ((13, 1, 16, 4), 6), ((17, 1, 25, 4), 7),
                   ((9, 11, 1, 7), 8), ((14, 6, 23, 12), 9)]:
        assert not region_truncated(*box)
        ops.append("region %d %d %d %d %d" % (box + (c,)))
    ops.append("mask")
    for w, h, box in [(48, 48, (0, 0, 48, 48)), (48, 48, (4, 4, 43, 43)), (47, 47, (0, 0, 47, 47)),
                      (40, 24, (0, 0, 40, 24)), (33, 48, (0, 0, 33, 48))]:
        ops += ["size %d %d %s" % (w, h, BG), "region %d %d %d %d 1" % box, "mask"]
    return ops


def lines():
    ops = ["# LineTo: every octant both ways (halves round to the smaller coordinate,",
           "# the end pixel is left out), zero length, far ends", "size 33 33 " + BG]
    c = 1
    for dx, dy in [(12, 1), (12, 5), (12, 6), (12, 12), (6, 12), (5, 12), (1, 12), (0, 12),
                   (-1, 12), (-6, 12), (-12, 12), (-12, 6), (-12, 5), (-12, 1), (-12, 0),
                   (-12, -1), (-12, -6), (-12, -12), (-6, -12), (-1, -12), (0, -12), (1, -12),
                   (6, -12), (12, -12), (12, -6), (12, -1), (12, 0), (7, 3)]:
        ops.append("line 16 16 %d %d %d" % (16 + dx, 16 + dy, c % 35 + 1))
        c += 1
    ops += ["mask", "size 24 24 " + BG, "line 0 0 6 1 1", "line 6 3 0 2 2", "line 3 3 3 3 3",
            "line -3000 -2990 3000 3010 4", "line 3000 20 -3000 0 5",
            "line -2147483648 -2147483648 2147483647 2147483647 6",
            "line 2147483647 -2147483648 -2147483648 2147483600 7",
            "line 23 -1000000 0 1000000 8", "mask"]
    return ops


def polys():
    ops = ["# Polygon, winding fill with outline: stars, degenerate outlines, far points",
           "size 21 19 " + BG, "poly 1 5 10 1 15 17 1 7 19 7 5 17", "mask", "size 24 24 " + BG]
    cx, cy, r = 12, 12, 11
    pts = [(int(cx + r * math.sin(2 * math.pi * 3 * i / 7)), int(cy - r * math.cos(2 * math.pi * 3 * i / 7)))
           for i in range(7)]
    ops.append("poly 2 7 " + " ".join("%d %d" % p for p in pts))
    ops += ["mask", "size 12 10 " + BG, "poly 1 1 3 3", "poly 2 3 5 5 5 5 5 5", "poly 3 2 1 1 8 4",
            "poly 4 3 1 6 5 8 9 9", "poly 5 3 1 5 9 5 4 5", "poly 6 0", "mask",
            "size 12 10 " + BG, "poly 1 3 1 1 9 2 4 8", "poly 2 4 10 1 11 1 11 8 10 8", "mask",
            "# hand-like quadrilaterals as the clock draws them",
            "size 32 32 " + BG, "poly 1 4 16 16 27 5 18 17 16 16", "poly 2 4 16 16 5 25 15 15 16 16",
            "poly 3 4 15 14 17 14 17 30 15 30", "poly 4 3 16 16 16 2 17 16", "mask",
            "# far points (spans below 2^30)", "size 16 16 " + BG,
            "poly 1 3 -500000000 -3 8 500000000 500000000 -3", "poly 2 3 15 0 20000 8 15 15",
            "poly 3 4 -3000 12 3000 12 3000 14 -3000 14", "mask",
            "# small polygons (within 32 x 32, painted from a bit mask) beside ones just larger:",
            "# extents 30 to 32 and 62 to 64, thin hands at every octant, combs with more",
            "# crossings in a row than the mask holds", "size 40 40 " + BG,
            "poly 1 4 1 1 31 2 32 31 2 30", "poly 2 4 4 4 36 4 36 36 4 36", "mask", "size 40 40 " + BG,
            "poly 3 4 2 2 33 2 33 33 2 33", "poly 4 3 3 37 35 5 37 37", "mask", "size 70 70 " + BG,
            "poly 1 4 0 0 62 3 60 62 2 58", "poly 2 4 3 1 66 2 65 64 4 66", "poly 3 3 5 69 68 6 69 69", "mask",
            "size 70 70 " + BG, "poly 4 4 2 2 65 2 65 65 2 65", "poly 5 4 5 5 67 4 68 68 4 67", "mask",
            "size 70 70 " + BG]
    for i in range(16):
        a = 2 * math.pi * i / 16 + 0.1
        cx, cy = 8 + (i % 4) * 17, 8 + (i // 4) * 17
        tx, ty = int(cx + 8 * math.sin(a)), int(cy - 8 * math.cos(a))
        px, py = int(1.6 * math.cos(a)), int(1.6 * math.sin(a))
        ops.append("poly %d 4 %d %d %d %d %d %d %d %d" % (i % 6 + 1, tx - px, ty - py, tx + px, ty + py,
                                                          cx + px, cy + py, cx - px, cy - py))
    ops.append("mask")
    for teeth in (3, 4, 5):
        w = 2 * teeth * 3 + 2
        pts = [(1, 1)]
        for k in range(teeth):
            pts += [(1 + (2 * k + 1) * 3 + k % 2, 9 + k % 3), (1 + (2 * k + 2) * 3, 1 + k % 2)]
        pts += [(1 + 2 * teeth * 3, 12), (1, 12)]
        ops += ["size %d 14 %s" % (w, BG), "poly 1 %d %s" % (len(pts), " ".join("%d %d" % p for p in pts)),
                "mask"]
    ops += row_table_polys()
    ops += run_table_polys()
    return ops


def run_table_polys():
    """Outlines larger than the mask that cross rows more than twice, whose
    rows are painted from a table of a few runs each: combs of three to five
    teeth (one run a tooth, either side of the four a row keeps), teeth
    touching, a pixel apart and wide apart, from each end either way round;
    a five-pointed star; a comb either side of half its rows on the canvas
    and of the table's 32768-pixel side."""
    def poly(c, pts):
        return "poly %d %d %s" % (c, len(pts), " ".join("%d %d" % p for p in pts))

    def comb(x0, y0, teeth, w, h):
        pts = [(x0, y0)]
        for k in range(teeth):
            pts += [(x0 + (2 * k + 1) * w, y0 + h + k % 2), (x0 + (2 * k + 2) * w, y0 + k % 3)]
        return pts + [(x0 + 2 * teeth * w, y0 + h + 3), (x0, y0 + h + 2)]

    ops = ["# outlines crossing rows more than twice, painted from a table of runs: combs, a star",
           "size 90 90 " + BG]
    for i, (teeth, w) in enumerate([(3, 6), (4, 5), (5, 4), (4, 1), (5, 2), (3, 14)]):
        pts = comb(2 + (i % 2) * 44, 2 + (i // 2) * 29, teeth, w, 24)
        ops.append(poly(i + 1, pts[::-1] if i % 2 else pts[3:] + pts[:3]))
    ops += ["mask", "size 60 60 " + BG]
    cx, cy, r = 30, 30, 29
    ops += [poly(1, [(int(cx + r * math.sin(2 * math.pi * 2 * i / 5)), int(cy - r * math.cos(2 * math.pi * 2 * i / 5)))
                     for i in range(5)]), "mask", "size 40 40 " + BG, poly(2, comb(1, -50, 4, 4, 70)),
            poly(3, comb(20, 8, 3, 3, 32767)), "mask"]
    return ops


def row_table_polys():
    """Polygons larger than the mask whose outline crosses each row at most
    twice (painted from a row table): hands 40 pixels long at eight angles,
    zero to five pixels across; a flat-bottomed outline from each of its
    points either way round (its bottom row's pieces arrive in every
    order); slivers and flat two-point outlines; boxes either side of half their rows on the canvas and
    of the table's 32768-pixel side."""
    def poly(c, pts):
        return "poly %d %d %s" % (c, len(pts), " ".join("%d %d" % p for p in pts))

    ops = ["# polygons painted from a row table: hands, outlines from every point, slivers, large boxes",
           "size 96 96 " + BG]
    for i in range(8):
        a = 2 * math.pi * i / 8 + 0.3
        cx, cy, b = 24 + (i % 2) * 48, 12 + (i // 2) * 24, [0, 0.5, 1, 1.5, 2, 2.5, 3.5, 5][i]
        tx, ty = int(cx + 40 * math.sin(a)), int(cy - 40 * math.cos(a))
        px, py = math.cos(a) * b, math.sin(a) * b
        ops.append(poly(i % 6 + 1, [(int(tx - px), int(ty - py)), (int(tx + px), int(ty + py)),
                                    (int(cx + px), int(cy + py)), (int(cx - px), int(cy - py))]))
    ops += ["mask", "size 80 80 " + BG]
    outline = [(14, 3), (50, 3), (76, 9), (2, 9)]
    for k in range(8):
        pts = outline[k % 4:] + outline[:k % 4]
        if k >= 4:
            pts = pts[::-1]
        ops.append(poly(k + 1, [(x, y + 10 * k) for x, y in pts]))
    ops += ["mask", "size 80 40 " + BG, poly(1, [(0, 2), (79, 3), (79, 4), (0, 3)]),
            poly(2, [(3, 8), (70, 9)]), poly(3, [(2, 14), (75, 20), (76, 21), (3, 15)]),
            poly(4, [(5, 39), (6, 0), (7, 39)]), poly(5, [(40, 25), (77, 26), (40, 27)]),
            poly(6, [(10, 32), (60, 32)]), poly(1, [(70, 36), (12, 36)]), "mask",
            "size 40 40 " + BG, poly(1, [(3, -40), (9, 39), (5, 2)]), poly(2, [(12, -41), (18, 39), (14, 2)]),
            poly(3, [(22, -38), (28, 41), (24, 0)]), poly(4, [(30, 0), (34, 70), (36, 1)]), "mask",
            "size 40 40 " + BG, poly(1, [(-16364, 5), (16403, 7), (20, 12)]),
            poly(2, [(-16364, 15), (16404, 17), (20, 22)]), poly(3, [(8, -16364), (10, 16403), (12, 20)]),
            poly(4, [(28, -16364), (30, 16404), (32, 20)]), "mask"]
    return ops


def chords():
    ops = ["# Chord on the 2r box around (x, y), counter-clockwise: yin-yang halves,",
           "# radials on the axes and diagonals, through the centre, equal, far"]
    for r in (1, 2, 3, 4, 5, 8):
        s = 2 * r + 2
        ops += ["size %d %d %s" % (2 * s, s, BG),
                "chord %d %d %d %d %d %d %d 1" % (s // 2, s // 2, r, s // 2 - r, s // 2, s // 2 + r, s // 2),
                "chord %d %d %d %d %d %d %d 2" % (s // 2, s // 2, r, s // 2 + r, s // 2, s // 2 - r, s // 2),
                "chord %d %d %d %d %d %d %d 3" % (s + s // 2, s // 2, r, s + s // 2 - r, s // 2, s + s // 2 + r, s // 2),
                "mask"]
    ops.append("size 48 48 " + BG)
    cases = [(12, 12, 10, 22, 2, 2, 22), (36, 12, 10, 36, 12, 46, 12), (12, 36, 10, 12, 46, 12, 26),
             (36, 36, 10, 30, 30, 30, 30), (36, 36, 4, 40, 20, 100000, 36)]
    for i, (x, y, r, x1, y1, x2, y2) in enumerate(cases):
        ops.append("chord %d %d %d %d %d %d %d %d" % (x, y, r, x1, y1, x2, y2, i + 1))
    ops += ["mask", "size 32 32 " + BG, "chord 16 16 14 16 2 30 16 1", "chord 16 16 14 3 29 16 30 2",
            "chord 16 16 14 2 16 3 3 3", "chord 16 16 14 29 3 29 29 4", "mask"]
    # Small radii with radials in all 16 directions of the octants and their
    # halves, from each to the direction five and eleven steps on; radius 0
    # and negative radii; arcs too short for a ring pixel (the whole ring),
    # arcs of one ring pixel (nothing) and of two.
    dirs = [(2, 0), (2, 1), (2, 2), (1, 2), (0, 2), (-1, 2), (-2, 2), (-2, 1),
            (-2, 0), (-2, -1), (-2, -2), (-1, -2), (0, -2), (1, -2), (2, -2), (2, -1)]
    for r in range(0, 9):
        step = 2 * max(r, 1) + 3
        for turn in (5, 11):
            ops.append("size %d %d %s" % (16 * step, step, BG))
            for i, (dx, dy) in enumerate(dirs):
                x, y = i * step + step // 2, step // 2
                ex, ey = dirs[(i + turn) % 16]
                ops.append("chord %d %d %d %d %d %d %d %d" % (x, y, r if i % 5 else -r, x + dx * max(r, 1), y - dy * max(r, 1),
                                                            x + ex * max(r, 1), y - ey * max(r, 1), i % 6 + 1))
            ops.append("mask")
    ops += ["size 60 12 " + BG, "chord 5 5 4 9 5 9 5 1", "chord 17 5 4 100 -1 100 1 2",
            "chord 29 5 4 9 -100 10 -100 3", "chord 41 5 4 100 -25 100 -1 4", "chord 53 5 1 6 4 4 4 5", "mask"]
    return ops


def images():
    ops = ["# StretchBlt in the default mode (AND of dropped pixels, the 1-pixel quirk,",
           "# mirroring) and BitBlt", "size 12 6 " + BG,
           "image 5 3", "0x0000FF 0x00FF00 0xFF0000 0xFFFFFF 0x808080",
           "0xF0F0F0 0x0F0F0F 0x123456 0x654321 0xFF00FF", "0x000000 0xFFFFFF 0x00FFFF 0xFFFF00 0x0000F0",
           "stretch 12 6", "hex", "size 6 5 " + BG, "stretch 2 2", "hex", "size 4 4 " + BG,
           "stretch 1 1", "hex", "size 4 4 " + BG, "stretch 3 1", "hex",
           "size 4 4 " + BG, "stretch -3 -2", "hex", "size 9 7 " + BG, "testimage 7 3", "stretch 9 7", "hex",
           "size 10 8 " + BG, "testimage 24 11", "stretch 5 4", "hex",
           "size 10 8 " + BG, "testimage 24 11", "clipellipse 0 0 11 9", "stretch 10 8", "hex",
           "size 8 6 " + BG, "testimage 5 4", "copy 8 6", "hex", "size 8 6 " + BG, "testimage 12 9",
           "cliprect 2 1 7 5", "copy 6 4", "noclip", "copy -3 2", "hex"]
    return ops


def stretches():
    """Shrinks of every kind of column and row run: exact halves (odd widths,
    clipped to an odd first column), runs of 1-2, 2-3, exactly 4, 5-6 and
    over 16 sources (in blocks where a block's sources lie within two or
    four blocks' width), onto one pixel plain and mirrored, and a different
    factor along each axis; stretches up from sources 16 pixels wide and
    more, plain and under clips that cut some rows of a source row and not
    others, and onto rows of whole blocks, where one gather makes several
    rows.  Each source pixel has one or two of its 24 bits cleared, so an
    AND that takes in a pixel too many or too few shows."""
    import random
    rng = random.Random(14)

    def image(w, h):
        rows = [" ".join("0x%06X" % (0xFFFFFF & ~(1 << rng.randrange(24)) & ~(1 << rng.randrange(24)))
                         for _ in range(w)) for _ in range(h)]
        return ["image %d %d" % (w, h)] + rows

    cases = [  # canvas w h, source w h, destination w h, clip
        (17, 3, 34, 6, 17, 3, None), (35, 2, 70, 4, 35, 2, None), (20, 4, 40, 8, 20, 4, "cliprect 3 1 17 3"),
        (2, 2, 4, 2, 2, 1, None), (1, 1, 2, 2, 1, 1, None), (33, 3, 99, 9, 33, 3, None),
        (24, 2, 96, 4, 24, 1, None), (20, 3, 110, 6, 20, 3, None), (34, 5, 51, 8, 34, 5, None),
        (3, 3, 7, 7, 3, 3, None), (9, 2, 200, 3, 9, 2, None), (3, 3, 37, 5, 1, 1, None),
        (3, 3, 37, 5, -1, -1, None), (3, 3, 37, 5, -5, 2, None), (20, 9, 40, 3, 20, 9, None),
        (9, 20, 3, 40, 9, 20, None), (12, 8, 36, 24, 12, 8, "clipellipse 1 0 11 8"),
        (31, 4, 64, 9, 31, 4, None), (16, 16, 2, 2, 1, 2, None), (3, 3, 2, 1, 1, 1, None),
        # up, sixteen source pixels and more: the last block moved back, clipped
        # to an odd first column, nearly one to one, one to one, mirrored
        (40, 3, 16, 2, 40, 3, None), (35, 2, 17, 2, 35, 2, None), (31, 2, 20, 1, 31, 2, "cliprect 5 0 29 2"),
        (41, 2, 40, 2, 41, 2, None), (16, 1, 16, 1, 16, 1, None), (4, 4, 16, 2, -40, 3, None),
        # up under an ellipse wider than the canvas: rows from one source row
        # cut, then whole, then cut again; past the canvas's right edge
        (21, 14, 17, 3, 21, 14, "clipellipse -6 0 27 14"), (19, 5, 16, 2, 23, 5, "clipellipse -9 -1 25 6"),
        # down by less than two, sixteen columns and more: sources just fitting
        # two blocks' width or not, clipped to an odd first column
        (16, 2, 30, 2, 16, 2, None), (17, 2, 33, 2, 17, 2, None), (20, 2, 38, 3, 20, 2, None),
        (24, 2, 47, 2, 24, 2, None), (40, 3, 61, 5, 40, 3, "cliprect 3 0 37 3"),
        (21, 3, 40, 4, 21, 3, "clipellipse -4 0 25 3"),
        # uneven factors whose first visible row and column lie part-way
        # into the mapping: shrinking, stretching up, under an ellipse
        (9, 6, 41, 29, 9, 6, "cliprect 3 2 9 6"), (30, 12, 13, 5, 30, 12, "cliprect 7 5 29 12"),
        (12, 9, 37, 20, 12, 9, "clipellipse 2 3 13 10"),
        # onto the left of an ellipse: its top and bottom rows show nothing
        (24, 12, 5, 7, 6, 12, "clipellipse 0 0 24 12"), (24, 12, 17, 29, 6, 12, "clipellipse 0 0 24 12"),
        # down by two to about four, sixteen columns and more: windowed rows
        # of exactly four blocks' width and just under, just over four, odd
        # widths, clipped to an odd first column, under an ellipse
        (19, 2, 65, 2, 19, 2, None), (16, 2, 64, 2, 16, 2, None), (30, 2, 125, 2, 30, 2, None),
        (23, 3, 81, 7, 23, 3, None), (40, 2, 130, 2, 40, 2, "cliprect 3 0 37 2"),
        (40, 6, 130, 17, 40, 6, "clipellipse -3 0 43 6"),
        # up onto rows whose width is a whole number of blocks, so one gather
        # stores into several rows: one to nine rows a source row (four at a
        # time), one block a row, one- and two-pixel sources, clipped to an
        # odd first column, rows cut by an ellipse before, inside and after
        # such a group, past the canvas's bottom; beside rows of odd widths
        (32, 9, 20, 9, 32, 9, None), (32, 8, 20, 4, 32, 8, None), (32, 9, 20, 3, 32, 9, None),
        (32, 12, 20, 3, 32, 12, None), (32, 15, 20, 3, 32, 15, None), (32, 18, 19, 2, 32, 18, None),
        (16, 10, 16, 2, 16, 10, None), (32, 9, 1, 1, 32, 9, None), (32, 11, 2, 2, 32, 11, None),
        (48, 10, 30, 2, 48, 10, "cliprect 3 0 45 10"), (32, 14, 17, 3, 32, 14, "clipellipse -8 0 40 14"),
        (32, 10, 18, 3, 32, 20, None), (33, 10, 17, 2, 33, 10, None), (31, 9, 17, 2, 31, 9, None),
        # down by more, the windows made as the rows are ANDed: source rows of
        # 31, exactly 32 and 33 pixels, whole blocks and not, windows of 2, 4,
        # 8, 16 and past 16, many source rows a row, and under clips
        (3, 2, 31, 4, 3, 2, None), (3, 2, 32, 4, 3, 2, None), (3, 3, 33, 31, 3, 3, None),
        (9, 3, 33, 9, 9, 3, None), (5, 3, 64, 30, 5, 3, None), (4, 2, 67, 21, 4, 2, None),
        (2, 2, 70, 4, 2, 2, None), (13, 2, 80, 3, 13, 2, None), (40, 3, 200, 6, 40, 3, "cliprect 3 0 37 3"),
        (8, 4, 100, 41, 8, 4, "clipellipse 1 0 8 4")]
    ops = ["# StretchBlt: " + " ".join(stretches.__doc__.split())]
    for cw, ch, sw, sh, dw, dh, clip in cases:
        ops += ["size %d %d %s" % (cw, ch, BG)] + image(sw, sh) + ([clip] if clip else [])
        ops += ["stretch %d %d" % (dw, dh), "hex"]
    return ops


def clips():
    ops = ["# Every shape through an elliptic clip, then a rectangular one",
           "size 32 32 " + BG, "clipellipse 2 3 30 27", "rect 0 0 32 32 1", "circle 8 8 7 2",
           "ellipse 14 1 31 20 3", "chord 16 16 12 4 16 28 16 4", "poly 5 3 16 0 31 31 0 31",
           "line 0 31 31 0 6", "region 6 6 26 26 7", "mask", "size 32 32 " + BG,
           "cliprect 25 26 5 4", "rect 0 0 32 32 1", "circle 8 8 7 2", "ellipse 14 1 31 20 3",
           "chord 16 16 12 4 16 28 16 4", "poly 5 3 16 0 31 31 0 31", "line 0 31 31 0 6",
           "clipellipse 10 10 12 12", "rect 0 0 32 32 8", "mask",
           "size 16 16 " + BG, "clipellipse 3 3 3 3", "rect 0 0 16 16 1", "noclip", "circle 8 8 2 2",
           "cliprect 20 20 30 30", "rect 0 0 16 16 3", "mask"]
    return ops


def colours():
    ops = ["# Brush and pen colours with high bits: palette indices, DIB indices,",
           "# stray bits; numbers in hex, octal, negative and saturating", "size 8 4 " + BG]
    cs = ["0x01000000", "0x01000007", "0x01000013", "0x01000014", "0x02123456", "0x03123456",
          "0x10FF0001", "0x10FE0001", "-1", "4294967295", "0x80123456", "017", "-2147483647",
          "0x1000000D", "0x01010009", "99999999999"]
    for i, c in enumerate(cs):
        x, y = i % 8, i // 8
        ops.append("rect %d %d %d %d %s" % (x, y, x + 1, y + 1, c))
        ops.append("line %d %d %d %d %s" % (x, y + 2, x + 1, y + 2, c))
    ops.append("hex")
    return ops


def syntax():
    return ["# The language itself: comments, blank lines, CR LF, missing numbers,",
            "# a long first word, and what is written before any 'size'",
            "mask", "hex", "dump",
            "size 6 4 0x102030 # a comment", "", "   rect 1 1 3 3 5\r", "rect 3 0 # 0 0 0",
            "rect", "circle 0x2 0X2 01 7", "line 0 3 6 3 +4", "mask", "hex", "dump",
            "size 0 3 0", "mask", "hex", "size 3 0 0", "mask"]


FIXTURES = {"rects": rects, "ellipses": ellipses, "circles": circles, "regions": regions,
            "lines": lines, "polys": polys, "chords": chords, "images": images, "stretches": stretches,
            "clips": clips,
            "colours": colours, "syntax": syntax}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--oracle", default=os.path.join(SHARED, "tools", "gdi-oracle", "gdi-oracle"))
    ap.add_argument("--gdiref", default=os.path.join(SHARED, "tools", "gdi-rules"))
    ap.add_argument("names", nargs="*", help="the fixtures to write (all when none is named)")
    args = ap.parse_args()
    sys.path.insert(0, args.gdiref)
    global gdiref
    import gdiref  # noqa: E402
    for name, make in FIXTURES.items():
        if args.names and name not in args.names:
            continue
        text = "\n".join(make()) + "\n"
        with open(os.path.join(HERE, name + ".ops"), "w", newline="") as f:
            f.write(text)
        runs = [subprocess.run([args.oracle], input=text.encode(), capture_output=True, check=True).stdout
                for _ in range(3)]
        if runs[0] != runs[1] or runs[0] != runs[2]:
            sys.exit("%s: the oracle's output changes from run to run" % name)
        with open(os.path.join(HERE, name + ".out"), "wb") as f:
            f.write(runs[0])
        print("%-10s %6d bytes" % (name, len(runs[0])))


if __name__ == "__main__":
    main()
