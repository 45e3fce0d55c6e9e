#!/usr/bin/env python3
"""Draws the clock's icons and writes them as PNG and ICO files.

Icon 101, the program's icon: a round clock face at ten past ten.
Icon 105, the about box's picture: a round alarm clock with two bells.
Each is drawn at 16, 32 and 48 pixels (4 x 4 samples a pixel) and written
as iconNNN-SIZE.png and as iconNNN.ico holding all three sizes; icon 101 is
also written as the scalable icon101.svg, the same shapes as vectors (those
of the 48-pixel drawing), for the desktop's icon theme.  Only the standard
library is used; run it from anywhere:

    python3 src/res/icons/make_icons.py
"""
import math
import os
import struct
import zlib

SIZES = (16, 32, 48)
SAMPLES = 4
HERE = os.path.dirname(os.path.abspath(__file__))

RIM = (40, 52, 84)
FACE = (250, 246, 232)
TICK = (40, 52, 84)
HOUR = (30, 30, 36)
MINUTE = (30, 30, 36)
CENTRE = (200, 40, 40)
BELL = (214, 160, 40)


def hex_colour(c):
    return "#%02x%02x%02x" % c


def disc(cx, cy, r):
    inside = lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    inside.svg = lambda c: '<circle cx="%.3f" cy="%.3f" r="%.3f" fill="%s"/>' % (
        cx, cy, r, hex_colour(c))
    return inside


def ring(cx, cy, r_out, r_in):
    return lambda x, y: r_in * r_in < (x - cx) ** 2 + (y - cy) ** 2 <= r_out * r_out


def bar(x0, y0, x1, y1, half):
    """A thick segment from (x0, y0) to (x1, y1) with round ends."""
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = ((x - x0) * dx + (y - y0) * dy) / length2
        t = max(0.0, min(1.0, t))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= half * half
    inside.svg = lambda c: ('<line x1="%.3f" y1="%.3f" x2="%.3f" y2="%.3f" stroke="%s" '
                            'stroke-width="%.3f" stroke-linecap="round"/>'
                            % (x0, y0, x1, y1, hex_colour(c), 2 * half))
    return inside


def hand(cx, cy, minutes_of_turn, length, half):
    """A hand pointing at a place of the dial (0 at 12 o'clock, 60 a turn)."""
    a = 2 * math.pi * minutes_of_turn / 60.0
    return bar(cx, cy, cx + length * math.sin(a), cy - length * math.cos(a), half)


def clock_layers(cx, cy, r, size):
    """The face, rim, ticks, hands and centre of a clock of radius r."""
    rim = max(1.0, r * 0.12)
    layers = [(disc(cx, cy, r), RIM), (disc(cx, cy, r - rim), FACE)]
    tick_half = max(0.5, r * 0.06)
    ticks = range(0, 60, 5) if size >= 32 else range(0, 60, 15)
    for m in ticks:
        a = 2 * math.pi * m / 60.0
        inner = r - rim - r * (0.22 if m % 15 == 0 else 0.14)
        outer = r - rim - r * 0.04
        layers.append((bar(cx + inner * math.sin(a), cy - inner * math.cos(a),
                           cx + outer * math.sin(a), cy - outer * math.cos(a), tick_half), TICK))
    layers.append((hand(cx, cy, 50.8, r * 0.50, max(1.0, r * 0.09)), HOUR))    # ten o'clock
    layers.append((hand(cx, cy, 10.0, r * 0.72, max(0.8, r * 0.06)), MINUTE))  # ten past
    layers.append((disc(cx, cy, max(0.8, r * 0.10)), CENTRE))
    return layers


def icon101(size):
    c = size / 2.0
    return clock_layers(c, c, size / 2.0 - 0.5, size)


def icon105(size):
    s = size / 32.0
    cx, cy, r = 16 * s, 18 * s, 12.5 * s
    layers = [
        (bar(cx - 0.55 * r, cy + 0.6 * r, cx - 0.85 * r, cy + 1.05 * r, 1.4 * s), RIM),  # legs
        (bar(cx + 0.55 * r, cy + 0.6 * r, cx + 0.85 * r, cy + 1.05 * r, 1.4 * s), RIM),
        (disc(cx - 0.72 * r, cy - 0.78 * r, 5.2 * s), BELL),  # the two bells
        (disc(cx + 0.72 * r, cy - 0.78 * r, 5.2 * s), BELL),
        (ring(cx - 0.72 * r, cy - 0.78 * r, 5.2 * s, 4.2 * s), RIM),
        (ring(cx + 0.72 * r, cy - 0.78 * r, 5.2 * s, 4.2 * s), RIM),
    ]
    return layers + clock_layers(cx, cy, r, size)


def render(layers, size):
    """RGBA rows: each pixel's colour and coverage from SAMPLES^2 samples."""
    rows = []
    n = SAMPLES * SAMPLES
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0.0, 0.0, 0.0]
            covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    y = py + (sy + 0.5) / SAMPLES
                    colour = None
                    for inside, c in layers:
                        if inside(x, y):
                            colour = c
                    if colour is not None:
                        covered += 1
                        for i in range(3):
                            acc[i] += colour[i]
            if covered:
                row += bytes(int(round(acc[i] / covered)) for i in range(3))
                row.append(int(round(255 * covered / n)))
            else:
                row += b"\0\0\0\0"
        rows.append(bytes(row))
    return rows


def png(rows, size):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    raw = b"".join(b"\0" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def ico_bitmap(rows, size):
    """A 32-bit BGRA icon image with its AND mask, rows bottom-up."""
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = bytearray()
    for r in reversed(rows):
        for i in range(0, len(r), 4):
            red, green, blue, alpha = r[i:i + 4]
            xor += bytes((blue, green, red, alpha))
    stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for r in reversed(rows):
        line = bytearray(stride)
        for x in range(size):
            if r[4 * x + 3] == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    return header + bytes(xor) + bytes(mask)


def ico(images):
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    blobs = []
    for size, data in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
        blobs.append(data)
    return out + b"".join(blobs)


def svg(layers, size):
    """The layers as an SVG document of size x size units."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!-- Written by make_icons.py; edit that, not this. -->',
             '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
             % (size, size, size, size)]
    lines += ["  " + inside.svg(colour) for inside, colour in layers]
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def main():
    for number, draw in ((101, icon101), (105, icon105)):
        images = []
        for size in SIZES:
            rows = render(draw(size), size)
            with open(os.path.join(HERE, "icon%d-%d.png" % (number, size)), "wb") as f:
                f.write(png(rows, size))
            images.append((size, ico_bitmap(rows, size)))
        with open(os.path.join(HERE, "icon%d.ico" % number), "wb") as f:
            f.write(ico(images))
    with open(os.path.join(HERE, "icon101.svg"), "w") as f:
        f.write(svg(icon101(48), 48))


if __name__ == "__main__":
    main()
