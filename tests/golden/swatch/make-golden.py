#!/usr/bin/env python3
"""Writes gdi-pixels.txt: the design dialog's colour swatches as GDI draws them.

swatch-gdi.exe (swatch-gdi.c, built with
x86_64-w64-mingw32-gcc -O2 -o swatch-gdi.exe swatch-gdi.c -lgdi32 -luser32)
draws one case under Wine and prints it as a PPM: the push-button frame
alone (DrawFrameControl, raised and pressed) and the whole swatch for each
draw-item state, at the swatch's size in the design dialog (10 x 10 dialog
units at the dialog font's 7 x 13 base units: 18 x 16 pixels) and at sizes
from nothing much up, in two colour schemes.

    WINEPREFIX=/tmp/some-prefix python3 make-golden.py path/to/swatch-gdi.exe > gdi-pixels.txt
"""
import os
import subprocess
import sys

SIZES = [(18, 16), (1, 1), (2, 2), (3, 3), (4, 4), (5, 3), (3, 6), (6, 7), (10, 10), (12, 5), (21, 14)]

exe = sys.argv[1]
env = dict(os.environ, WINEDEBUG='-all')
print('# Colour swatches and the pixels GDI draws for them: written by make-golden.py')
print('# (see there).  A case: "case SCHEME MODE STATE W H", then H lines of W')
print('# pixels RRGGBB, top row first; 123456 is a pixel left untouched.')
for scheme in ('classic', 'marked'):
    for mode, states in (('frame', (0, 1)), ('swatch', (0, 1, 16, 17))):
        for state in states:
            for w, h in SIZES:
                args = ['wine', exe, scheme, str(w), str(h), mode, str(state)]
                ppm = subprocess.run(args, capture_output=True, env=env, check=True).stdout
                magic, size, maxval, pixels = ppm.split(b'\n', 3)
                assert magic == b'P6' and maxval == b'255' and size.split() == [b'%d' % w, b'%d' % h]
                assert len(pixels) == w * h * 3
                print(f'case {scheme} {mode} {state} {w} {h}')
                for y in range(h):
                    print(' '.join(pixels[3 * (y * w + x):3 * (y * w + x) + 3].hex() for x in range(w)))
