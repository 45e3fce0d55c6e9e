#!/usr/bin/env python3
"""The drawing benchmarks in one table: runs BUILD/bench/face_bench and
BUILD/bench/canvas_bench (repetitions interleaved at random, medians) and,
unless --no-gdi, times the same faces and canvas operations with the GDI
oracle under Wine.  Prints each case in µs beside this run's floors at the
same size: ×F (one fill of the whole image), ×copy (one copy of it), ×read
(one read of a stretch's source) and ×G (GDI).

    python3 bench/report.py BUILD [--min-time 0.1] [--repetitions 5] [--no-gdi]

It names the vector tier the canvas ran at first (SORIKA_CPU=baseline or
avx2 caps it).  The machine may be shared: every ratio is taken within one run, and the
medians of interleaved repetitions keep a burst of foreign load from
landing on one case only.
"""
import argparse, importlib.util, json, os, subprocess

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(here)
oracle = os.path.normpath(os.path.join(root, '..', 'shared', 'tools', 'gdi-oracle', 'gdi-oracle'))

SIZES = [(48, 48), (256, 256), (1024, 1024), (1920, 1080), (3840, 2160)]
NAMES = ['<BITMAP>', 'Mono Color', 'Target #1', 'Target #2', 'Amsterdam', 'Normandie', 'Check #1',
         'Check #2', 'Check #3', 'Pentagon', 'David', 'Mondrian', 'Yin & Yang']

ap = argparse.ArgumentParser()
ap.add_argument('build')
ap.add_argument('--min-time', default='0.1')
ap.add_argument('--repetitions', type=int, default=5)
ap.add_argument('--no-gdi', action='store_true')
ap.add_argument('--filter', default='', help='benchmark filter passed to both programs')
args = ap.parse_args()
if args.repetitions < 2:
    ap.error('--repetitions must be 2 or more: the table is of medians, which one repetition does not report')


def run_bench(name):
    cmd = [os.path.join(args.build, 'bench', name), '--benchmark_format=json',
           f'--benchmark_min_time={args.min_time}', f'--benchmark_repetitions={args.repetitions}',
           '--benchmark_enable_random_interleaving=true', '--benchmark_report_aggregates_only=true']
    if args.filter:
        # The floors every ratio is taken to always run.
        cmd.append(f'--benchmark_filter=({args.filter})|BM_Floor')
    out = json.loads(subprocess.run(cmd, check=True, capture_output=True, text=True).stdout)
    tiers[name] = out['context'].get('cpu tier', 'not named')
    times = {}
    for b in out['benchmarks']:
        if b.get('aggregate_name') == 'median':
            scale = {'ns': 1e-3, 'us': 1.0, 'ms': 1e3}[b['time_unit']]
            times[b['run_name']] = b['cpu_time'] * scale
    return times


tiers = {}
face = run_bench('face_bench')
canvas = run_bench('canvas_bench')
# The vector tier each program's canvas ran at (SORIKA_CPU caps it).
print('CPU tier: ' + ', '.join(f'{tier} ({name})' for name, tier in tiers.items()))


# GDI through the oracle: the faces from face-ops' bench blocks, the canvas
# operations from tools/canvas-bench-gdi.py's script (run through the
# software canvas too, so the ratio compares like with like).
def face_case(w, h, pattern, frame, what='face', picture='', tick=1):
    passes = 200 if w * h <= 256 * 256 else 20 if w * h <= 1024 * 1024 else 5
    pic = f' picture={picture}' if picture else ''
    return (f'# case {w} {h} 10:10 pattern={pattern} frame={frame} tick={tick} shape=0 thick=20{pic} '
            f'bench={passes} what={what}')


def oracle_times(text):
    env = dict(os.environ)
    env.setdefault('WINEPREFIX', '/tmp/wine-sorika-bench')
    env.setdefault('WINEDEBUG', '-all')
    res = subprocess.run([oracle], input=text, check=True, capture_output=True, text=True, env=env).stdout
    return [float(l.split()[2]) for l in res.split('\n') if l.startswith('bench ')]


gdi, gdi_canvas = {}, {}
if not args.no_gdi:
    cases = []
    for si, (w, h) in enumerate(SIZES):
        for frame in (0, 1):
            for p in range(13):
                cases.append((('face', p, si, frame), face_case(w, h, p, frame, picture='640x480' if p == 0 else '')))
        cases.append((('paint', si), face_case(w, h, 2, 1, 'paint')))
        for p in (1, 2, 0):
            cases.append((('step', si, p), face_case(w, h, p, 1, 'step', picture='640x480' if p == 0 else '')))
        cases.append((('stretch', w, h), face_case(w, h, 0, 0, picture='640x480', tick=0)))
    ops = subprocess.run([os.path.join(args.build, 'tools', 'face-ops')],
                         input='\n'.join(c for _, c in cases) + '\n', check=True, capture_output=True,
                         text=True).stdout
    for (key, _), t in zip(cases, oracle_times(ops)):
        gdi[key] = t
    found = importlib.util.spec_from_file_location('cbg', os.path.join(root, 'tools', 'canvas-bench-gdi.py'))
    cbg = importlib.util.module_from_spec(found)
    found.loader.exec_module(cbg)
    text, names = cbg.script()
    ours = subprocess.run([os.path.join(args.build, 'tools', 'canvas-ops')], input=text, check=True,
                          capture_output=True, text=True).stdout
    ours_t = [float(l.split()[2]) for l in ours.split('\n') if l.startswith('bench ')]
    for (name, per), a, b in zip(names, ours_t, oracle_times(text)):
        gdi_canvas[name] = a / b


def fmt(t):
    return f'{t:.2f}' if t < 10 else f'{t:.1f}' if t < 100 else f'{t:.0f}'


def cell(t, *ratios):
    if t is None:
        return '–'
    parts = [fmt(t)]
    for label, base in ratios:
        if base:
            parts.append(f'{t / base:.2f}×{label}')
    return ' '.join(parts)


def runs_cell(canvas_fill, best, base):
    """The face's runs written by the canvas's row fill and by the best way found, beside F."""
    if canvas_fill is None and best is None:
        return '–'
    return ' / '.join(cell(t, ('F', base)) for t in (canvas_fill, best))


def fill(si):
    return face[f'BM_FloorFill/{si}']


def copy(si):
    return face[f'BM_FloorCopy/{si}']


def table(title, heads, rows):
    print(f'| {title} | ' + ' | '.join(heads) + ' |')
    print('|---|' + '---|' * len(heads))
    for name, cells in rows:
        print(f'| {name} | ' + ' | '.join(cells) + ' |')
    print()


heads = [f'{w}×{h}' for (w, h) in SIZES]
print('Times in µs (medians of %d interleaved repetitions); ×F: to one fill of the whole image, '
      '×copy: to one copy of it, ×read: to one read of the source, ×G: to GDI under Wine.' % args.repetitions)
print()
rows = [('floor: fill (memset)', [fmt(fill(si)) for si in range(5)]),
        ('floor: copy (memcpy)', [fmt(copy(si)) for si in range(5)])]
table('floors', heads, rows)

rows = []
for frame in (0, 1):
    for p in range(13):
        key = f'BM_BuildFace/{p}/{{}}/{frame}'
        rows.append((f'{p} {NAMES[p]}' + (', frame colour' if frame else ''),
                     [cell(face.get(key.format(si)), ('F', fill(si)), ('G', gdi.get(('face', p, si, frame))))
                      for si in range(5)]))
        runs = f'BM_FaceRunsFloor/{p}/{{}}/{frame}/{{}}'
        if any(runs.format(si, 0) in face for si in range(5)):
            rows.append(('  its runs floor: canvas fill / best',
                         [runs_cell(face.get(runs.format(si, 0)), face.get(runs.format(si, 1)), fill(si))
                          for si in range(5)]))
table('face build (goal: 48² ≤ 5 µs; ≤ 1.3×F); runs floor: the finished face\'s one-colour runs of each row, only those written', heads, rows)

rows = [('paint: copy + two hands', [cell(face.get(f'BM_Paint/{si}'), ('copy', copy(si)), ('G', gdi.get(('paint', si))))
                                     for si in range(5)]),
        ('two hands alone (no copy)', [cell(face.get(f'BM_Hands/{si}'), ('copy', copy(si))) for si in range(5)])]
for p in (1, 2, 0):
    rows.append((f'slider step, hand thickness, {NAMES[p]}',
                 [cell(face.get(f'BM_SliderStep/{si}/{p}/0'), ('copy', copy(si)), ('G', gdi.get(('step', si, p))))
                  for si in range(5)]))
for p in (1, 2, 0):
    rows.append((f'slider step, face colour, {NAMES[p]} (×F+copy)',
                 [cell(face.get(f'BM_SliderStep/{si}/{p}/1'), ('(F+copy)', fill(si) + copy(si)))
                  for si in range(5)]))
table('paint and slider (goals: 48² paint ≤ 1 µs; thickness ≤ 1.1×copy; colour ≤ 1.3×(F+copy))', heads, rows)

read = face.get('BM_FloorRead/640/480')
rows = []
cells = []
for si, (w, h) in enumerate(SIZES):
    t = face.get(f'BM_Stretch/{w}/{h}')
    ratios = [('F', fill(si)), ('G', gdi.get(('stretch', w, h)))]
    if w * h < 640 * 480:
        ratios.insert(0, ('read', read))
        ratios.insert(1, ('(read+write)', read + fill(si)))
    cells.append(cell(t, *ratios))
rows.append(('640×480 picture onto the client', cells))
table('picture face (goals: 48² ≤ 1.5×read; shrink ≤ 2×(read+write); up ≤ 1.5×F)', heads, rows)
# Sources of no structure: shrinks beside one read of the source plus one
# fill of the destination, stretches up (and the non-uniform cases) beside F.
STRETCHES = [(1024, 1024, 2048, 2048, 2), (1024, 1024, 3072, 3072, 2), (1024, 1024, 1536, 1536, 2),
             (1920, 1080, 2880, 1620, 3), (1920, 1080, 3840, 2160, 3), (1024, 1024, 2048, 512, 2),
             (1024, 1024, 512, 2048, 2), (1024, 1024, 341, 341, 2), (1024, 1024, 683, 683, 2),
             (1024, 1024, 100, 100, 2)]
rows = []
for w, h, sw, sh, si in STRETCHES:
    src_read = face.get(f'BM_FloorRead/{sw}/{sh}')
    ratios = [('F', fill(si))]
    if src_read and sw * sh > w * h:
        ratios.append(('(read+write)', src_read + fill(si)))
    rows.append((f'{sw}×{sh} onto {w}×{h}', [cell(face.get(f'BM_StretchSource/{w}/{h}/{sw}/{sh}'), *ratios)]))
table('stretch of a source without structure (goals: shrink ≤ 2×(read+write); up ≤ 1.5×F)', ['µs'], rows)

OPS = [('FillRectangle', 'rect'), ('FillCircle', 'circle'), ('FillEllipse', 'ellipse'), ('FillChord', 'chord'),
       ('FillPolygon', 'star polygon'), ('FillPolygonQuad', 'quad polygon'), ('DrawLine', 'line'),
       ('StretchUp', 'stretch up'), ('StretchDown', 'stretch down'), ('CopyImage', 'copy'),
       ('SetClipEllipse', 'set clip ellipse')]
CSIZES = [(48, 48), (1024, 1024), (3840, 2160)]
rows = []
for bm, gname in OPS:
    for clip in ((0,) if bm == 'SetClipEllipse' else (0, 1)):
        cells = []
        for si, (w, h) in enumerate(CSIZES):
            t = canvas.get(f'BM_{bm}/{si}/{clip}')
            base = canvas.get(f'BM_FloorFill/{si}/0')
            g = gdi_canvas.get(f'{gname} {w}x{h}' + (' clip' if clip else ''))
            cells.append(cell(t, ('F', base)) + (f' {g:.2f}×G' if g else ''))
        rows.append((bm + (' (elliptic clip)' if clip else ''), cells))
table('canvas operation over the whole client (goal: every ×G ≤ 1)', [f'{w}×{h}' for w, h in CSIZES], rows)

SMALL = [('SmallTickDot', 'tick dot (circle r = 2)'), ('SmallHandPolygon', 'hand polygon, 100-pixel clock'),
         ('SmallHandPolygon48', 'hand polygon, 48-pixel clock'), ('SmallHandLine', 'thin-line hand'),
         ('SmallTickRect', 'tick rectangle'), ('SmallChord', 'chord r = 4')]
ns = lambda t: None if t is None else t * 1000
rows = [(name, [cell(ns(canvas.get(f'BM_{bm}/{clip}'))) for clip in (0, 1)]) for bm, name in SMALL]
table('small shapes on a 1024² face, ns a call', ['unclipped', 'elliptic clip'], rows)
