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

def row(what, size, t, floor_t, g, target):
    rf = f'{t / floor_t:.2f}' if floor_t else ''
    rg = f'{t / g:.2f}' if g else ''
    gs = f'{g:.1f}' if g else ''
    print(f'| {what} | {size} | {t:.1f} | {rf} | {gs} | {rg} | {target} |')

print('| case | client | software µs | × floor | GDI (Wine) µs | × GDI | target |')
print('|---|---|---|---|---|---|---|')
for si, (w, h) in enumerate(SIZES):
    size = f'{w}×{h}'
    ff = floor(si, 'Fill')
    print(f'| floor: fill | {size} | {ff:.1f} | 1.00 | | | |')
    print(f'| floor: copy | {size} | {floor(si, "Copy"):.1f} | | | | |')
    for p in range(13):
        t = soft[f'BM_BuildFace/{p}/{si}/0']
        if si == 0:
            target = 'under 8 µs' + (', shrink under 100 µs' if p == 0 else '')
        elif p in FILL:
            target = '≤ 1.3 × floor'
        elif p in CURVED:
            target = '≤ 1.8 × floor'
        else:
            target = 'stretch up ≤ 2 × floor'
        row(f'face {p} {NAMES[p]}', size, t, ff, gdi.get(('face', p, si, 0)), target + '; ≤ GDI')
    for p in (1, 2):
        t = soft[f'BM_BuildFace/{p}/{si}/1']
        target = ('under 8 µs' if si == 0 else ('≤ 1.3 × floor' if p in FILL else '≤ 1.8 × floor')) + '; ≤ GDI'
        row(f'face {p} {NAMES[p]}, frame colour on', size, t, ff, gdi.get(('face', p, si, 1)), target)
    row('paint: copy + hands', size, soft[f'BM_Paint/{si}'], floor(si, 'Copy'), gdi.get(('paint', si)), '≤ GDI')
    for p in (1, 2, 0):
        target = {2: 'under 1.5 ms', 3: 'under 6 ms'}.get(si, '')
        t = soft[f'BM_SliderStep/{si}/{p}']
        row(f'slider step, {NAMES[p]}, frame on', size, t, ff + floor(si, 'Copy'), gdi.get(('step', si, p)),
            (target + '; ' if target else '') + '≤ GDI')
for (w, h) in [(48, 48), (256, 256)] + SIZES[1:]:
    t = soft[f'BM_Stretch/{w}/{h}']
    si = SIZES.index((w, h)) if (w, h) in SIZES else None
    ff = floor(si, 'Fill') if si is not None else None
    target = 'under 100 µs' if (w, h) == (48, 48) else ('' if (w, h) == (256, 256) else '≤ 2 × floor')
    row('picture 640×480 stretched', f'{w}×{h}', t, ff, gdi.get(('stretch', w, h)), (target + '; ' if target else '') + '≤ GDI')
