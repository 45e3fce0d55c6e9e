#!/usr/bin/env python3
"""Writes gdi-pixels.txt: small bitmap files and the pixels GDI makes of them.

Each case is built here; dib-check.exe (dib-check.c, built with
x86_64-w64-mingw32-gcc -O2 -o dib-check.exe dib-check.c -lgdi32 -luser32)
reads it under Wine with CreateDIBitmap on the screen's context and prints
the display bitmap as a PPM.  Cases named header* use dib-check's -own
switch: the longer info header is skipped past, as the clock reads it.

    python3 make-golden.py path/to/dib-check.exe > gdi-pixels.txt
"""
import os
import random
import struct
import subprocess
import sys
import tempfile


def bmp(w, h, bc, rows=b'', table=b'', cu=0, hs=40, off=0, extra=b''):
    info = struct.pack('<IiiHHIIiiII', hs, w, h, 1, bc, 0, 0, 2835, 2835, cu, 0)
    return b'BM' + struct.pack('<IHHI', 0, 0, 0, off) + info + b'\xee' * max(0, hs - 40) + table + extra + rows


def pal(n):
    return b''.join(bytes([(i * 37 + 11) & 255, (i * 5 + 3) & 255, (i * 7 + 200) & 255, (i * 13) & 255])
                    for i in range(n))


rand = random.Random(7)


def rows(w, h, bc):
    s = ((w * bc + 31) // 32 * 32) // 8
    return bytes(rand.randrange(256) for _ in range(s * h))


cases = {}
for bc in (1, 4, 8, 16, 24, 32):
    for w in (1, 3, 5, 13):
        cases[f'random_{bc}bit_{w}wide'] = bmp(w, 3, bc, rows(w, 3, bc), pal(1 << bc) if bc <= 8 else b'')
for bc in (1, 4, 8):
    for cu in (1, 3):
        cases[f'table_of_{cu}_{bc}bit'] = bmp(9, 2, bc, rows(9, 2, bc), pal(cu), cu=cu)
cases['table_of_300_8bit'] = bmp(4, 2, 8, rows(4, 2, 8), pal(300), cu=300)
cases['table_of_20_4bit'] = bmp(4, 2, 4, rows(4, 2, 4), pal(20), cu=20)
# Every 5-bit value in each channel; the top row has the unused bit set.
channels = b''.join(struct.pack('<H', v) for v in range(32))
channels += b''.join(struct.pack('<H', v << 5) for v in range(32))
channels += b''.join(struct.pack('<H', (v << 10) | 0x8000 | (31 - v)) for v in range(32))
cases['channels_16bit'] = bmp(32, 3, 16, channels)
cases['shifted_24bit_with_table'] = bmp(3, 2, 24, rows(3, 2, 24), pal(4), cu=4, off=54 + 16)
cases['gap_before_pixels_8bit'] = bmp(3, 1, 8, b'\x01\x02\x03\x00', pal(4), cu=4, off=54 + 16 + 4, extra=b'\x03\x02\x01\x00')
cases['cut_in_rows_8bit'] = bmp(5, 6, 8, rows(5, 6, 8)[:13], pal(256))
cases['cut_in_table_8bit'] = bmp(5, 2, 8, b'', pal(256)[:30])
cases['cut_in_rows_24bit'] = bmp(7, 5, 24, rows(7, 5, 24)[:50])
cases['header108_24bit'] = bmp(2, 2, 24, rows(2, 2, 24), hs=108)
cases['header124_4bit'] = bmp(3, 2, 4, rows(3, 2, 4), pal(16), hs=124)

exe = sys.argv[1]
env = dict(os.environ, WINEDEBUG='-all')
print('# Bitmap files and the pixels GDI makes of them: written by make-golden.py')
print('# (see there).  A case: "case NAME", "file HEX" (the whole file),')
print('# "size W H", then H lines of W pixels RRGGBB, top row first.')
with tempfile.TemporaryDirectory() as tmp:
    for name, data in cases.items():
        path = os.path.join(tmp, name + '.bmp')
        with open(path, 'wb') as f:
            f.write(data)
        args = ['wine', exe] + (['-own'] if name.startswith('header') else []) + [path]
        ppm = subprocess.run(args, capture_output=True, env=env, check=True).stdout
        magic, size, maxval, pixels = ppm.split(b'\n', 3)  # P6, "W H", 255, the pixels
        w, h = map(int, size.split())
        assert magic == b'P6' and maxval == b'255' and len(pixels) == w * h * 3
        print(f'case {name}')
        print(f'file {data.hex()}')
        print(f'size {w} {h}')
        for y in range(h):
            print(' '.join(pixels[3 * (y * w + x):3 * (y * w + x) + 3].hex() for x in range(w)))
