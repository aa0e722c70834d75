#!/usr/bin/env python3
# The threads benchmark: whole-process wall time of morvalen in mode g with threads=1, 2, 4, 8
# and 0 (every core) on the fixed 800 x 600 scenes, next to the AVX2 every-pixel loop on the same
# thread counts (its loop time, without start-up). Runs go round the commands in turns, so a
# load that comes and goes touches them all alike; the table gives medians and ratios.
# Checks that every thread count saves the image of one thread (calculation time aside).
# Usage: threads.py MORVALEN AVX2_ALL_CORES RUNS WORKDIR
import os
import statistics
import subprocess
import sys
import time

from scenes import scenes

morvalen, avx2, runs, work = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
cores = os.cpu_count() or 1

SCENES = scenes("A", "B", "C", "E", "F")
THREADS = [1, 2, 4, 8, 0]


def picture(path):
    """The saved file without the calculation time, which differs from run to run."""
    with open(path, "rb") as f:
        data = bytearray(f.read())
    at = data.find(b"FRACTINFO") if b"FRACTINFO" in data else -1
    return bytes(data), at


def morvalen_cmd(options, threads, name):
    return [morvalen, "batch=yes", "overwrite=yes", "savename=" + name, "passes=g",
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


print("threads benchmark: %d runs each, %d cores; wall times in ms (median)" % (runs, cores))
print("%-5s %8s %8s %8s %8s %8s | %8s %8s %8s | %s" % ("scene", "t=1", "t=2", "t=4", "t=8", "t=all",
                                                     "loop 8", "loop all", "g8/loop8", "speed-up 8 / all"))
failed = False
for name, options, loop in SCENES:
    times = {t: [] for t in THREADS}
    loop_times = {8: [], 0: []}
    for _ in range(runs):
        for t in THREADS:
            dt, p = timed(morvalen_cmd(options, t, "t%d.gif" % t))
            if p.returncode != 0:
                print("morvalen failed on %s threads=%d: %s" % (name, t, p.stderr[:200]))
                sys.exit(1)
            times[t].append(dt)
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
    med = {t: statistics.median(v) * 1000 for t, v in times.items()}
    lmed = {t: statistics.median(v) * 1000 for t, v in loop_times.items()}
    print("%-5s %8.1f %8.1f %8.1f %8.1f %8.1f | %8.1f %8.1f %8.2f | %.2f / %.2f" % (
        name, med[1], med[2], med[4], med[8], med[0], lmed[8], lmed[0], med[8] / lmed[8],
        med[1] / med[8], med[1] / med[0]))
sys.exit(1 if failed else 0)
