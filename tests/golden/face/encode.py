#!/usr/bin/env python3
"""Packs the GDI oracle's output for the cases of an ops file: per case its
'# case' line, then one line a row of runs 'VALUE' or 'VALUE*COUNT' (VALUE a
mask character or a 6-digit RRGGBB), '=' for a row equal to the one above."""
import sys

ops_path, out_path = sys.argv[1], sys.argv[2]
cases = []
for line in open(ops_path):
    if line.startswith('# case'):
        words = line.split()
        cases.append((line.rstrip('\n'), int(words[3]), 'out=hex' in words))
out = sys.stdin.read().split('\n')
pos = 0
result = []
for header, height, hex_out in cases:
    result.append(header)
    prev = None
    for _ in range(height):
        row = out[pos]; pos += 1
        cells = row.split(' ') if hex_out else list(row)
        runs = []
        i = 0
        while i < len(cells):
            j = i
            while j < len(cells) and cells[j] == cells[i]:
                j += 1
            runs.append(cells[i] if j - i == 1 else f'{cells[i]}*{j - i}')
            i = j
        enc = ' '.join(runs)
        result.append('=' if enc == prev else enc)
        prev = enc
    if not hex_out:
        assert out[pos] == '-', (header, out[pos])
        pos += 1
open(out_path, 'w').write('\n'.join(result) + '\n')
