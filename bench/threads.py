#!/usr/bin/env python3
# The threads benchmark: morvalen in mode g with threads=1, 2, 4, 8 and 0 (every processor the
# run may use) on the fixed 800 x 600 scenes, next to the AVX2 every-pixel loop on 8 threads and
# on every processor (its loop time, without start-up). Runs go round the commands in turns, so
# a load that comes and goes touches them all alike; the tables give medians and ratios.
# Two figures per run: the whole process, and the calculation alone (MORVALEN_PIXEL_COUNT);
# the calculation is the like-for-like figure against the loop. A third table splits the rest
# of the 8-thread run into the process start and end, and the main loop's set-up and save.
# Checks that every thread count saves the image of one thread (calculation time aside).
# BENCH_CPUS (a list such as 1-8 or 1,3,5) keeps every run on those processors. BENCH_BEFORE (an
# older morvalen) runs that program's commands in the same turns and adds a table of the two
# side by side, calculation times and their ratio: a change measured in the same minutes.
# Usage: threads.py MORVALEN AVX2_ALL_CORES RUNS WORKDIR
import os
import statistics
import subprocess
import sys
import time

from scenes import processor_list, scenes

morvalen, avx2, runs, work = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]


if os.environ.get("BENCH_CPUS") and hasattr(os, "sched_setaffinity"):
    os.sched_setaffinity(0, processor_list(os.environ["BENCH_CPUS"]))
cpus = sorted(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else list(range(os.cpu_count() or 1))
cores = len(cpus)

SCENES = scenes("A", "B", "C", "E", "F")
THREADS = [1, 2, 4, 8, 0]
before = os.environ.get("BENCH_BEFORE")


def morvalen_cmd(options, threads, name, program=None):
    return [program or morvalen, "batch=yes", "overwrite=yes", "savename=" + name, "passes=g",
            "threads=%d" % threads] + options.split()


def timed(cmd, env=None):
    start = time.perf_counter()
    p = subprocess.run(cmd, cwd=work, env=env, capture_output=True, text=True)
    return time.perf_counter() - start, p


def same_image(path, other):
    """Whether two saved files hold the same picture: they may differ only in the few bytes of
    the calculation time."""
    one, two = open(path, "rb").read(), open(other, "rb").read()
    return len(one) == len(two) and sum(a != b for a, b in zip(one, two)) <= 4


def timed_parts(cmd):
    """Whole-process seconds, calculation seconds, main-loop seconds."""
    whole, p = timed(cmd, dict(os.environ, MORVALEN_PIXEL_COUNT="1"))
    if p.returncode != 0:
        print("morvalen failed: %s: %s" % (" ".join(cmd[1:]), p.stderr[:200]))
        sys.exit(1)
    found = {}
    for line in p.stderr.splitlines():
        for key in ("calculation time:", "main loop time:"):
            if line.startswith(key):
                found[key] = int(line[len(key):].split()[0]) / 1e6
    # An older morvalen reports no main loop time: its rest is all counted as start and end.
    return whole, found["calculation time:"], found.get("main loop time:", found["calculation time:"])


def med(values):
    return statistics.median(values) * 1000


print("threads benchmark: %d runs each, on %d processors (%s); times in ms (median)" % (
    runs, cores, ",".join(map(str, cpus))))
rows = []
before_rows = []
failed = False
for name, options, loop in SCENES:
    whole = {t: [] for t in THREADS}
    calc = {t: [] for t in THREADS}
    main_loop = {t: [] for t in THREADS}
    calc_before = {t: [] for t in THREADS}
    loop_times = {8: [], cores: []}
    for _ in range(runs):
        for t in THREADS:
            w, c, m = timed_parts(morvalen_cmd(options, t, "t%d.gif" % t))
            whole[t].append(w)
            calc[t].append(c)
            main_loop[t].append(m)
            if before:
                calc_before[t].append(timed_parts(morvalen_cmd(options, t, "before%d.gif" % t, before))[1])
        for t in loop_times:
            p = subprocess.run([avx2, str(t)] + loop.split(), capture_output=True, text=True)
            if p.returncode != 0:
                print("the AVX2 loop failed: %s" % p.stderr[:200])
                sys.exit(1)
            loop_times[t].append(float(p.stdout.split()[0]))
    for t in THREADS[1:]:
        if not same_image(os.path.join(work, "t1.gif"), os.path.join(work, "t%d.gif" % t)):
            print("scene %s: threads=%d saved another image" % (name, t))
            failed = True
    if before:
        if not same_image(os.path.join(work, "t1.gif"), os.path.join(work, "before1.gif")):
            print("scene %s: the older program saved another image" % name)
            failed = True
        before_rows.append((name, {t: med(v) for t, v in calc_before.items()}))
    rows.append((name, {t: med(v) for t, v in whole.items()}, {t: med(v) for t, v in calc.items()},
                 {t: med(v) for t, v in main_loop.items()}, {t: med(v) for t, v in loop_times.items()}))


def table(title, key):
    print()
    print(title)
    print("%-5s %7s %7s %7s %7s %7s | %7s %7s | %8s %8s | %s" % (
        "scene", "t=1", "t=2", "t=4", "t=8", "t=all", "loop 8", "loop all", "g8/loop8", "gA/loopA",
        "speed-up 8 / all"))
    for name, w, c, m, lm in rows:
        v = w if key == "whole" else c
        print("%-5s %7.1f %7.1f %7.1f %7.1f %7.1f | %7.1f %7.1f | %8.2f %8.2f | %.2f / %.2f" % (
            name, v[1], v[2], v[4], v[8], v[0], lm[8], lm[cores], v[8] / lm[8], v[0] / lm[cores],
            v[1] / v[8], v[1] / v[0]))


table("whole process", "whole")
table("calculation only (MORVALEN_PIXEL_COUNT)", "calc")
print()
print("the rest of the whole process at t=8: start and end of the process (whole - main loop),")
print("the main loop's set-up and save (main loop - calculation)")
print("%-5s %8s %8s %8s %8s" % ("scene", "whole", "calc", "start+end", "setup+save"))
for name, w, c, m, lm in rows:
    print("%-5s %8.1f %8.1f %8.1f %8.1f" % (name, w[8], c[8], w[8] - m[8], m[8] - c[8]))
if before:
    print()
    print("calculation only, the older program (%s) in the same turns: before -> after, after / before" % before)
    print("%-5s %s | %s | %s" % ("scene", "  ".join("%15s" % ("t=%d" % t if t else "t=all") for t in THREADS),
                                 "loop 8", "c8 / loop8 before -> after"))
    for (name, w, c, m, lm), (_, cb) in zip(rows, before_rows):
        cells = "  ".join("%5.1f->%5.1f %3.2f" % (cb[t], c[t], c[t] / cb[t]) for t in THREADS)
        print("%-5s %s | %6.1f | %.2f -> %.2f" % (name, cells, lm[8], cb[8] / lm[8], c[8] / lm[8]))
sys.exit(1 if failed else 0)
