#!/usr/bin/env python3
"""Times the canvas operations under GDI (the gdi-oracle under Wine) and on
the software canvas (canvas-ops), with the same 'bench N ... end' blocks, and
prints both per operation.  A developer tool beside bench/canvas_bench.cpp;
it needs Wine.

    python3 tools/canvas-bench-gdi.py [--canvas-ops build/tools/canvas-ops] [--oracle PATH]

Full-client operations run at 48 x 48, 1024 x 1024 and 3840 x 2160, plain
and through the elliptic clip of the client box; small shapes run 100 to a
pass on a 1024 x 1024 canvas and are reported per call.  Both sides include
reading the operation lines, which is small beside the drawing.
"""
import argparse
import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SHARED = os.path.join(os.path.dirname(ROOT), "shared")


def script():
    lines, names = [], []

    def bench(name, ops, passes, per=1):
        names.append((name, per))
        lines.append("bench %d" % passes)
        lines.extend(ops)
        lines.append("end")

    for w, h in [(48, 48), (1024, 1024), (3840, 2160)]:
        n = 200 if w == 48 else (30 if w == 1024 else 10)
        r, big = (min(w, h) - 1) // 2, min(w, h) // 2
        star = "%d %d %d %d %d %d %d %d %d %d" % (w // 2, 0, w * 81 // 100, h - 1, 0, h * 38 // 100,
                                                  w - 1, h * 38 // 100, w * 19 // 100, h - 1)
        for clip in (0, 1):
            lines.append("size %d %d 0xFFFFFF" % (w, h))
            if clip:
                lines.append("clipellipse 0 0 %d %d" % (w, h))
            tag = "%dx%d%s" % (w, h, " clip" if clip else "")
            bench("rect " + tag, ["rect 0 0 %d %d 255" % (w, h)], n)
            bench("circle " + tag, ["circle %d %d %d 255" % (w // 2, h // 2, r)], n)
            bench("ellipse " + tag, ["ellipse 0 0 %d %d 255" % (w, h)], n)
            bench("chord " + tag, ["chord %d %d %d %d %d %d %d 255" % (w // 2, h // 2, big, w // 2 - big, h // 2,
                                                                        w // 2 + big, h // 2)], n)
            bench("star polygon " + tag, ["poly 255 5 " + star], n)
            bench("quad polygon " + tag, ["poly 255 4 0 0 %d 0 %d %d 0 %d" % (w, w, h, h)], n)
            bench("line " + tag, ["line 0 0 %d %d 255" % (w, h)], n)
            lines.append("testimage %d %d" % (max(1, w // 3), max(1, h // 3)))
            bench("stretch up " + tag, ["stretch %d %d" % (w, h)], n)
            lines.append("testimage %d %d" % (2 * w, 2 * h))
            bench("stretch down " + tag, ["stretch %d %d" % (w, h)], max(3, n // 3))
            lines.append("testimage %d %d" % (w, h))
            bench("copy " + tag, ["copy %d %d" % (w, h)], n)
            restore = "clipellipse 0 0 %d %d" % (w, h) if clip else "noclip"
            bench("set clip ellipse " + tag, ["clipellipse 0 0 %d %d" % (w, h), restore], n)
    for clip in (0, 1):
        lines.append("size 1024 1024 0xFFFFFF")
        if clip:
            lines.append("clipellipse 0 0 1024 1024")
        tag = " clip" if clip else ""
        xs = range(300, 400)
        bench("tick dot r=2" + tag, ["circle %d 400 2 255" % x for x in xs], 200, 100)
        bench("tick rect 3x6" + tag, ["rect %d 300 %d 306 255" % (x, x + 3) for x in xs], 200, 100)
        bench("hand polygon 23x33" + tag, ["poly 65280 4 %d 500 %d 497 %d 470 %d 503" % (x, x + 3, x + 20, x - 3)
                                           for x in xs], 200, 100)
        bench("hand polygon 11x14" + tag, ["poly 65280 4 %d 500 %d 499 %d 487 %d 501" % (x, x + 2, x + 9, x - 2)
                                           for x in xs], 200, 100)
        bench("hand line 17x29" + tag, ["line %d 500 %d 471 0" % (x, x + 17) for x in xs], 200, 100)
        bench("chord r=4" + tag, ["chord %d 600 4 %d 600 %d 600 255" % (x, x - 4, x + 4) for x in xs], 200, 100)
    return "\n".join(lines) + "\n", names


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--canvas-ops", default=os.path.join(ROOT, "build", "tools", "canvas-ops"))
    ap.add_argument("--oracle", default=os.path.join(SHARED, "tools", "gdi-oracle", "gdi-oracle"))
    args = ap.parse_args()
    text, names = script()
    ours = subprocess.run([args.canvas_ops], input=text.encode(), capture_output=True, check=True).stdout
    gdi = subprocess.run([args.oracle], input=text.encode(), capture_output=True, check=True).stdout
    print("%-32s %12s %12s %8s" % ("operation", "canvas us", "GDI us", "GDI/ours"))
    for (name, per), a, b in zip(names, ours.decode().splitlines(), gdi.decode().splitlines()):
        ta, tb = float(a.split()[2]) / per, float(b.split()[2]) / per  # medians
        print("%-32s %12.2f %12.2f %8.1f" % (name, ta, tb, tb / ta))


if __name__ == "__main__":
    main()
