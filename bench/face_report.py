#!/usr/bin/env python3
"""The face benchmarks beside GDI: runs BUILD/bench/face_bench, times the same
faces with the GDI oracle under Wine (operations from BUILD/tools/face-ops in
the oracle's 'bench' blocks) and prints one table with the ratios to this
run's bandwidth floor and to GDI, and the targets.

    python3 bench/face_report.py BUILD [--min-time 0.2] [--repetitions 3]
"""
import argparse, json, os, subprocess, sys

here = os.path.dirname(os.path.abspath(__file__))
oracle = os.path.normpath(os.path.join(here, '..', '..', 'shared', 'tools', 'gdi-oracle', 'gdi-oracle'))

SIZES = [(48, 48), (1024, 1024), (1920, 1080), (3840, 2160)]
NAMES = ['<BITMAP>', 'Mono Color', 'Target #1', 'Target #2', 'Amsterdam', 'Normandie', 'Check #1',
         'Check #2', 'Check #3', 'Pentagon', 'David', 'Mondrian', 'Yin & Yang']
FILL = {1, 4, 5, 6, 7, 8, 11}
CURVED = {2, 3, 9, 10, 12}

ap = argparse.ArgumentParser()
ap.add_argument('build')
ap.add_argument('--min-time', default='0.2')
ap.add_argument('--repetitions', type=int, default=3)
ap.add_argument('--no-gdi', action='store_true')
args = ap.parse_args()

# Software canvas, the median of the repetitions.
out = subprocess.run([os.path.join(args.build, 'bench', 'face_bench'), '--benchmark_format=json',
                      f'--benchmark_min_time={args.min_time}', f'--benchmark_repetitions={args.repetitions}',
                      '--benchmark_report_aggregates_only=true'],
                     check=True, capture_output=True, text=True).stdout
soft = {}
for b in json.loads(out)['benchmarks']:
    if b.get('aggregate_name', 'median') == 'median':
        soft[b['run_name']] = b['real_time']

# GDI: one oracle run for all cases.
def case(w, h, pattern, frame, what='face', picture='', tick=1):
    passes = 200 if w * h <= 256 * 256 else 20
    pic = f' picture={picture}' if picture else ''
    return f'# case {w} {h} 10:10 pattern={pattern} frame={frame} tick={tick} shape=0 thick=20{pic} bench={passes} what={what}'

gdi_cases = []   # (key, case line)
for si, (w, h) in enumerate(SIZES):
    for p in range(13):
        gdi_cases.append(((('face', p, si, 0)), case(w, h, p, 0, picture='640x480' if p == 0 else '')))
    for p in (1, 2):
        gdi_cases.append((('face', p, si, 1), case(w, h, p, 1)))
    gdi_cases.append((('paint', si), case(w, h, 2, 1, 'paint')))
    for p in (1, 2):
        gdi_cases.append((('step', si, p), case(w, h, p, 1, 'step')))
for (w, h) in [(48, 48), (256, 256)] + SIZES[1:]:
    gdi_cases.append((('stretch', w, h), case(w, h, 0, 0, picture='640x480', tick=0)))
gdi = {}
if not args.no_gdi:
    ops = subprocess.run([os.path.join(args.build, 'tools', 'face-ops')], input='\n'.join(c for _, c in gdi_cases) + '\n',
                         check=True, capture_output=True, text=True).stdout
    res = subprocess.run([oracle], input=ops, check=True, capture_output=True, text=True).stdout.split('\n')
    times = [float(l.split()[2]) for l in res if l.startswith('bench ')]
    for (key, _), t in zip(gdi_cases, times):
        gdi[key] = t

def floor(si, kind):
    return soft[f'BM_Floor{kind}/{si}']

def cell(t, floor_t, g):
    parts = [f'{t:.1f}' if t < 100 else f'{t:.0f}']
    if floor_t:
        parts.append(f'{t / floor_t:.2f}×F')
    if g:
        parts.append(f'{t / g:.2f}×G')
    return ' '.join(parts)

heads = [f'{w}×{h}' for (w, h) in SIZES]
print('Software canvas time in µs, ×F its ratio to the floor of the same run at that size, '
      '×G its ratio to GDI under Wine (oracle bench block, median).')
print()
print('| case | ' + ' | '.join(heads) + ' | targets |')
print('|---|' + '---|' * len(SIZES) + '---|')
print('| floor: fill (memset) | ' + ' | '.join(f'{floor(si, "Fill"):.1f}' for si in range(4)) + ' | |')
print('| floor: copy (memcpy) | ' + ' | '.join(f'{floor(si, "Copy"):.1f}' for si in range(4)) + ' | |')
for p in range(13):
    kind = 'picture stretched up ≤ 2×F' if p == 0 else 'fill ≤ 1.3×F' if p in FILL else 'curved ≤ 1.8×F'
    cells = [cell(soft[f'BM_BuildFace/{p}/{si}/0'], floor(si, 'Fill'), gdi.get(('face', p, si, 0))) for si in range(4)]
    print(f'| face {p} {NAMES[p]} | ' + ' | '.join(cells) + f' | 48² < 8 µs; {kind} at 1024² and up; ≤ 1×G |')
for p in (1, 2):
    kind = 'fill ≤ 1.3×F' if p in FILL else 'curved ≤ 1.8×F'
    cells = [cell(soft[f'BM_BuildFace/{p}/{si}/1'], floor(si, 'Fill'), gdi.get(('face', p, si, 1))) for si in range(4)]
    print(f'| face {p} {NAMES[p]}, frame colour on | ' + ' | '.join(cells) + f' | 48² < 8 µs; {kind}; ≤ 1×G |')
cells = [cell(soft[f'BM_Paint/{si}'], floor(si, 'Copy'), gdi.get(('paint', si))) for si in range(4)]
print('| paint: copy + hands (×F to the copy floor) | ' + ' | '.join(cells) + ' | ≤ 1×G |')
for p in (1, 2, 0):
    cells = [cell(soft[f'BM_SliderStep/{si}/{p}'], floor(si, 'Fill') + floor(si, 'Copy'), gdi.get(('step', si, p)))
             for si in range(4)]
    print(f'| slider step, {NAMES[p]}, frame on (×F to fill + copy) | ' + ' | '.join(cells) +
          ' | < 1.5 ms at 1920×1080, < 6 ms at 4K; ≤ 1×G |')
print()
print('| picture 640×480 stretched onto | 48×48 | 256×256 | 1024×1024 | 1920×1080 | 3840×2160 | targets |')
print('|---|---|---|---|---|---|---|')
cells = []
for (w, h) in [(48, 48), (256, 256)] + SIZES[1:]:
    si = SIZES.index((w, h)) if (w, h) in SIZES else None
    cells.append(cell(soft[f'BM_Stretch/{w}/{h}'], floor(si, 'Fill') if si is not None else None, gdi.get(('stretch', w, h))))
print('| software canvas | ' + ' | '.join(cells) + ' | shrink < 100 µs at 48²; up ≤ 2×F; ≤ 1×G |')
