#!/usr/bin/env python3
"""Random faces against real GDI: N random cases (client size, pattern,
frame colour, ticks, hand shape and thickness, time, a picture for some
picture faces), their operations from BUILD/tools/face-ops, drawn by the GDI
oracle under Wine and by BUILD/tools/canvas-ops; prints the cases whose
output differs.  Not part of the tests (it needs Wine).

    python3 tests/golden/face/sweep.py BUILD [N] [SEED]

The software side runs twice at each vector tier this processor has
(canvas-ops --tiers, SORIKA_CPU): drawing each span as it comes, and with the
spans gathered and painted row by row (canvas-ops --rows, the path of large
faces); every run must equal GDI.  Sizes include one- and two-pixel clients, odd
widths and widths around the 64-pixel switch of the long fills.
"""
import os, random, subprocess, sys

build = sys.argv[1]
count = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
here = os.path.dirname(os.path.abspath(__file__))
oracle = os.path.normpath(os.path.join(here, '..', '..', '..', '..', 'shared', 'tools', 'gdi-oracle', 'gdi-oracle'))

cases = []
for _ in range(count):
    w = rng.choice([rng.randint(1, 64), rng.randint(1, 300), rng.randint(200, 900),
                    rng.choice([1, 2, 3, 63, 64, 65, 127, 129])])
    h = rng.choice([w, rng.randint(1, 300), rng.randint(1, 64)])
    p = rng.choice(list(range(13)) + [13, 200])
    extra = ''
    if p == 0 and rng.random() < 0.7:
        extra = f' picture={rng.randint(1, 700)}x{rng.randint(1, 500)} out=hex'
        w, h = min(w, 160), min(h, 160)
    cases.append(f'# case {w} {h} {rng.randint(0, 23):02d}:{rng.randint(0, 59):02d} pattern={p} '
                 f'frame={rng.randint(0, 1)} tick={rng.choice([0, 1, 2, 3])} shape={rng.choice([0, 1, 2, 3])} '
                 f'thick={rng.choice([0, 1, rng.randint(1, 40), rng.randint(0, 255)])}{extra}')

def run(cmd, data):
    return subprocess.run(cmd, input=data, capture_output=True, check=True).stdout.split(b'\n')

ops = subprocess.run([os.path.join(build, 'tools', 'face-ops')], input=('\n'.join(cases) + '\n').encode(),
                     capture_output=True, check=True).stdout
gdi = run([oracle], ops)
canvas_ops = os.path.join(build, 'tools', 'canvas-ops')
tiers = subprocess.run([canvas_ops, '--tiers'], capture_output=True, check=True, text=True).stdout.split()
status = 0
for tier, mode in [(t, m) for t in tiers for m in ([], ['--rows'])]:
    os.environ['SORIKA_CPU'] = tier
    soft = run([canvas_ops] + mode, ops)
    pos = 0
    bad = 0
    for case in cases:
        lines = int(case.split()[3]) + (0 if 'out=hex' in case else 1)  # a mask ends with '-'
        if gdi[pos:pos + lines] != soft[pos:pos + lines]:
            bad += 1
            print(f'differs at {tier}' + (' (rows gathered)' if mode else '') + ':', case)
        pos += lines
    print(f'SORIKA_CPU={tier}, {" ".join(mode) or "spans as they come"}: {count} cases, {bad} differ' +
          ('' if gdi == soft else ' (the outputs are not identical)'))
    status = status or bad or gdi != soft
sys.exit(1 if status else 0)
