#!/usr/bin/env python3
# Nanoseconds per iteration of the fast routine, pixel by pixel (debugflag=8000) and in vector
# batches (AVX2, and SSE2 with debugflag=8002), against the plain scalar loop and the plain
# AVX2 loop of bench/plain_loop.cpp, on the scenes A to F, 800 x 600, every pixel computed
# (drawing mode 1, no symmetry). morvalen's time is the calculation time it reports
# (MORVALEN_PIXEL_COUNT), the loops' their own loop time, so start-up and saving count for
# neither; the iteration count is the plain loop's sum over the same pixels. The commands of a
# scene run in turns, `rounds` times each, on one processor, so that a change in the machine's
# load meets all of them; medians and ratios of medians are printed, with the minimum ratios.
# A second table gives the calculation time of solid guessing (mode g, the scene's own
# symmetry) pixel by pixel and with batches, where guessing's own work counts as well.
# Given an older morvalen, its pixel-by-pixel and AVX2 runs join the same rounds (old columns).
# Usage: vector.py MORVALEN PLAIN_LOOP ROUNDS WORKDIR [OLD_MORVALEN]
import os
import statistics
import subprocess
import sys

from scenes import pin_to_one_processor, scenes


morvalen, plain_loop, rounds, work = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
old = sys.argv[5] if len(sys.argv) > 5 else None

pin_to_one_processor()

SCENES = scenes("A", "B", "C", "E", "F", "julia")
# name | how it runs
KINDS = [
    ("plain", "loop", []),
    ("avx2_loop", "loop", ["--avx2"]),
    ("scalar", "morvalen", ["debugflag=8000"]),
    ("sse2", "morvalen", ["debugflag=8002"]),
    ("vector", "morvalen", []),
]
if old:
    KINDS += [("old_scalar", "old", ["debugflag=8000"]), ("old_vector", "old", [])]


def run(kind, extra, options, plain):
    """(microseconds, iteration sum or None)"""
    if kind == "loop":
        p = subprocess.run([plain_loop] + extra + plain.split(), cwd=work, capture_output=True, text=True)
        key = "loop time:"
    else:
        cmd = [old if kind == "old" else morvalen, "batch=yes", "overwrite=yes", "savename=vector.gif", "passes=1",
               "symmetry=none"]
        p = subprocess.run(cmd + options.split() + extra, cwd=work, capture_output=True, text=True,
                           env=dict(os.environ, MORVALEN_PIXEL_COUNT="1"))
        key = "calculation time:"
    if p.returncode != 0:
        sys.exit("failed: %s" % p.args)
    us = next(int(l.split(":")[1].split()[0]) for l in p.stderr.splitlines() if l.startswith(key))
    total = int(p.stdout.split()[0]) if kind == "loop" else None
    return us, total


OLD_HEAD = "   old scalar/plain  old vector/avx2" if old else ""
print("%-6s %12s %8s %8s %8s %8s %8s   %-14s %-14s%s" %
      ("scene", "iterations", "plain", "avx2", "scalar", "sse2", "vector", "scalar/plain", "vector/avx2", OLD_HEAD))
print("%-6s %12s %8s %8s %8s %8s %8s   %-14s %-14s" % ("", "", "ns/it", "ns/it", "ns/it", "ns/it", "ns/it",
                                                         "median (min)", "median (min)"))
for name, options, plain in SCENES:
    times = {k: [] for k, _, _ in KINDS}
    total = None
    for _ in range(rounds):
        for k, kind, extra in KINDS:
            us, t = run(kind, extra, options, plain)
            times[k].append(us)
            total = t or total
    ns = {k: statistics.median(v) * 1000.0 / total for k, v in times.items()}
    low = {k: min(v) * 1000.0 / total for k, v in times.items()}
    line = "%-6s %12d %8.3f %8.3f %8.3f %8.3f %8.3f   %5.2f (%5.2f)  %5.2f (%5.2f)" % (
        name, total, ns["plain"], ns["avx2_loop"], ns["scalar"], ns["sse2"], ns["vector"],
        ns["scalar"] / ns["plain"], low["scalar"] / low["plain"],
        ns["vector"] / ns["avx2_loop"], low["vector"] / low["avx2_loop"])
    if old:
        line += "   %5.2f (%5.2f)     %5.2f (%5.2f)" % (
            ns["old_scalar"] / ns["plain"], low["old_scalar"] / low["plain"],
            ns["old_vector"] / ns["avx2_loop"], low["old_vector"] / low["avx2_loop"])
    print(line)

def guess_ms(options, extra, binary=None):
    cmd = [binary or morvalen, "batch=yes", "overwrite=yes", "savename=vector.gif", "passes=g"]
    p = subprocess.run(cmd + options.split() + extra, cwd=work, capture_output=True, text=True,
                       env=dict(os.environ, MORVALEN_PIXEL_COUNT="1"))
    if p.returncode != 0:
        sys.exit("failed: %s" % p.args)
    return next(int(l.split(":")[1].split()[0]) for l in p.stderr.splitlines()
                if l.startswith("calculation time:")) / 1000.0


print()
print("%-6s %10s %10s %10s %14s%s" % ("mode g", "scalar_ms", "sse2_ms", "vector_ms", "vector/scalar",
                                      "  old_scalar_ms  old_vector_ms" if old else ""))
for name, options, _ in SCENES:
    times = {"scalar": [], "sse2": [], "vector": [], "old_scalar": [], "old_vector": []}
    for _ in range(rounds):
        times["scalar"].append(guess_ms(options, ["debugflag=8000"]))
        times["sse2"].append(guess_ms(options, ["debugflag=8002"]))
        times["vector"].append(guess_ms(options, []))
        if old:
            times["old_scalar"].append(guess_ms(options, ["debugflag=8000"], old))
            times["old_vector"].append(guess_ms(options, [], old))
    m = {k: statistics.median(v) for k, v in times.items() if v}
    line = "%-6s %10.2f %10.2f %10.2f %14.2f" % (name, m["scalar"], m["sse2"], m["vector"], m["vector"] / m["scalar"])
    if old:
        line += "  %13.2f  %13.2f" % (m["old_scalar"], m["old_vector"])
    print(line)
