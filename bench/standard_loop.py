#!/usr/bin/env python3
# Standard-loop benchmark: ns per iteration of morvalen's standard escape-time loop (debug value
# 90 forces it for mandel) against the plain scalar loop (bench/plain_loop.cpp) on scenes B, C,
# E and F, for the current build and, when given, an older one. Every pixel is computed
# (passes=1, no symmetry) without periodicity checking, so that the loop runs the plain loop's
# iterations; the plain loop's iteration total is the count for both. A second line per scene gives the
# calculation time with periodicity checking on (the default), which has no fixed count.
# The runs are interleaved (one of each command in turn) on one processor, medians reported.
# Usage: standard_loop.py MORVALEN PLAIN_LOOP RUNS WORKDIR [OLD_MORVALEN]
import os
import statistics
import subprocess
import sys
import time

from scenes import pin_to_one_processor, scenes

morvalen, plain_loop, runs, work = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
old = sys.argv[5] if len(sys.argv) > 5 else None

pin_to_one_processor()

SCENES = scenes("B", "C", "E", "F")


def calc_seconds(binary, options):
    env = dict(os.environ, MORVALEN_PIXEL_COUNT="1")
    cmd = [binary, "batch=yes", "overwrite=yes", "savename=bench.gif", "debugflag=90"] + options.split()
    p = subprocess.run(cmd, cwd=work, env=env, capture_output=True, text=True)
    if p.returncode != 0:
        sys.exit("morvalen failed: " + " ".join(cmd) + "\n" + p.stderr)
    for line in p.stderr.splitlines():
        if line.startswith("calculation time:"):
            return int(line.split(":")[1].split()[0]) / 1e6
    sys.exit("morvalen reported no calculation time")


def plain_seconds(args):
    start = time.perf_counter()
    p = subprocess.run([plain_loop] + args.split(), capture_output=True, text=True, check=True)
    return time.perf_counter() - start, int(p.stdout.strip())


builds = [("new", morvalen)] + ([("old", old)] if old else [])
print("%-5s %14s %12s %12s %10s %10s" % ("scene", "iterations", "plain ns/it", "new ns/it", "new/plain",
                                          "old/plain" if old else ""))
summary = []
for name, options, plain_args in SCENES:
    every_pixel = options + " passes=1 symmetry=none periodicity=0"
    times = {b: [] for b, _ in builds}
    periodic = {b: [] for b, _ in builds}
    plain, iterations = [], 0
    for _ in range(runs):
        for b, binary in builds:
            times[b].append(calc_seconds(binary, every_pixel))
            periodic[b].append(calc_seconds(binary, options + " passes=1"))
        t, iterations = plain_seconds(plain_args)
        plain.append(t)
    ns = lambda seconds: statistics.median(seconds) * 1e9 / iterations
    line = "%-5s %14d %12.2f %12.2f %10.2f" % (name, iterations, ns(plain), ns(times["new"]),
                                               ns(times["new"]) / ns(plain))
    if old:
        line += " %10.2f" % (ns(times["old"]) / ns(plain))
    print(line)
    p_new = statistics.median(periodic["new"])
    extra = "      with periodicity: new %.3f s" % p_new
    if old:
        extra += ", old %.3f s, new/old %.2f" % (statistics.median(periodic["old"]),
                                                 p_new / statistics.median(periodic["old"]))
    print(extra)
    summary.append((name, ns(times["new"]) / ns(plain)))

print("goal <= 1.5 x the plain loop per iteration: " +
      ", ".join("%s %s" % (n, "holds" if r <= 1.5 else "missed") for n, r in summary))
