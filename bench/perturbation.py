#!/usr/bin/env python3
# Deep-zoom benchmark: morvalen draws the deep scenes at 800 x 600 with each method given and
# reports per scene and method the median whole-process time, the calculation time, the
# iterations (perturbation: the pixel iterations done, those its series approximation skipped,
# and its reference orbits, from MORVALEN_PIXEL_COUNT) and the time per pixel iteration (the
# calculation time without the reference orbits' over the iterations done).
# Usage: perturbation.py MORVALEN RUNS WORKDIR [METHOD ...]   (default method: perturbation)
from decimal import Decimal, getcontext
import os
import statistics
import subprocess
import sys
import time

morvalen, runs, work = sys.argv[1], int(sys.argv[2]), sys.argv[3]
methods = sys.argv[4:] or ["perturbation"]
getcontext().prec = 260

# Our own point in the seahorse valley, where spirals go on at every depth: the preperiodic
# point (preperiod 24, period 2) that Newton's method at 330 digits finds from -0.77568377 +
# 0.13646737i. Its pixels at width 1e-200 escape after about 10000 to 14000 iterations.
SEAHORSE = ("-0.7756837680090537974694835039347410457282465046158003947949520014006660172228195898948831593687822550282522966890509725089429917908046373793750649482774668513977376399885978300600963991298658947394756970954063645032212466724248567049855384",
            "0.136467368294690124733274409617848765197772111592467696407800195400835665974815500875448611244178656625706823059759836009902469392551108149827753781145286649993814296666641015839865443932434240927700827323224648372086850408983014272362032383")

# name | centre x | centre y | width | maxiter
SCENES = [
    ("c=i 1e-30", "0", "1", "1e-30", 5000),
    ("c=i 1e-100", "0", "1", "1e-100", 5000),
    ("seahorse 1e-200", SEAHORSE[0], SEAHORSE[1], "1e-200", 20000),
]
WIDTH, HEIGHT = 800, 600


def corners(cx, cy, width):
    # Written out in full: the option language takes long corners as big numbers.
    w = Decimal(width)
    h = w * (HEIGHT - 1) / (WIDTH - 1)
    x, y = Decimal(cx), Decimal(cy)
    digits = int(-w.adjusted()) + 12
    f = lambda v: format(v.quantize(Decimal(1).scaleb(-digits)), "f")
    return "corners=%s/%s/%s/%s" % (f(x - w / 2), f(x + w / 2), f(y - h / 2), f(y + h / 2))


def run(scene, method):
    name, cx, cy, width, maxiter = scene
    cmd = [morvalen, "batch=yes", "overwrite=yes", "savename=deep.gif", "video=%dx%d" % (WIDTH, HEIGHT),
           "type=mandel", "maxiter=%d" % maxiter, "deepzoom=" + method, corners(cx, cy, width)]
    env = dict(os.environ, MORVALEN_PIXEL_COUNT="1")
    walls, calcs, ref_s, iters, skipped, refs = [], [], [], 0, 0, ""
    for _ in range(runs):
        start = time.perf_counter()
        p = subprocess.run(cmd, cwd=work, env=env, capture_output=True, text=True)
        walls.append(time.perf_counter() - start)
        if p.returncode != 0:
            return None
        for line in p.stderr.splitlines():
            if line.startswith("calculation time:"):
                calcs.append(int(line.split(":")[1].split()[0]) / 1e6)
            elif line.startswith("perturbation:"):
                parts = line.split(":")[1].split(",")
                ref_s.append(int(parts[2].split()[0]) / 1e6)
                refs = "%s refs, %s big its, %.3f s" % (parts[0].split()[0], parts[1].split()[0], ref_s[-1])
                iters = int(parts[3].split()[0])
                skipped = int(parts[4].split()[0])
    calc = statistics.median(calcs) if calcs else 0
    # Time per pixel iteration: the calculation without the reference orbits.
    loop = calc - (statistics.median(ref_s) if ref_s else 0)
    return statistics.median(walls), calc, iters, skipped, loop, refs


print("%-16s %-13s %8s %8s %13s %12s %8s  %s" %
      ("scene", "method", "wall_s", "calc_s", "iterations", "series_skip", "ns/iter", "references"))
for scene in SCENES:
    for method in methods:
        r = run(scene, method)
        if r is None:
            print("%-16s %-13s failed" % (scene[0], method))
            continue
        wall, calc, iters, skipped, loop, refs = r
        per = "%8.2f" % (loop * 1e9 / iters) if iters else "%8s" % "-"
        print("%-16s %-13s %8.3f %8.3f %13d %12d %s  %s" % (scene[0], method, wall, calc, iters, skipped, per, refs))
