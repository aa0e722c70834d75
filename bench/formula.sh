#!/usr/bin/env bash
# The formula benchmark: the Mandelbrot formula of data/morvalen.frm against the built-in
# standard loop (mandel, debugflag=90) on the same window, in floating point and fixed point,
# compiled (machine code; debugflag=100 the threaded steps) and through the operation list
# (debugflag=98), on the scenes A, B, C, E, F.
# Each scene's commands run interleaved (hyperfine, all on one processor); it prints the
# medians, the ratios to the built-in loop and the run-to-run spread: (max - min) / median and
# the standard deviation over the mean. Fixed point draws in fixed point only where its steps
# resolve the pixels (A and B); on C, E and F it gives way to floating point.
# Then the spread of the calculation alone (bench/repeat_render): `runs` rounds, each running
# the built-in loop and the formula in floating and fixed point once per scene, each as one
# process rendering its image 3 times back to back. Per round it keeps the first render (what
# one process gives) and the fastest of the three (a slow spell of the machine passes within
# the process; a speed that belongs to the process stays); the built-in loop, measured the
# same way, shows the machine's share.
# Usage: bench/formula.sh [runs]   (default 7; processor BENCH_CPU, else the highest)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-7}
"$root/scripts/setup" release morvalen > /dev/null  # morvalen and the engine library only
morvalen="$root/build/release/morvalen"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -O2 -std=c++20 -I"$root" -o "$work/repeat_render" "$root/bench/repeat_render.cpp" "$root/app/null_window.cpp" \
  "$root/app/progress_line.cpp" "$root/build/release/libmorvalen_engine.a" -lpng -lm -pthread
cp "$root/data/morvalen.frm" "$work/morvalen.frm"
cd "$work"
cpu=${BENCH_CPU:-$(( $(nproc) - 1 ))}

scenes=(
  "A|corners=-2.5/1.5/-1.5/1.5 maxiter=150"
  "B|corners=-2.5/1.5/-1.5/1.5 maxiter=1000"
  "C|corners=-0.7436169/-0.7435169/0.1313648/0.1314398 maxiter=2000"
  "E|corners=0.28095/0.28345/0.0090625/0.0109375 maxiter=5000"
  "F|corners=-1.7497591451503665/-1.7497591451103665/-1.5e-11/1.5e-11 maxiter=10000"
)
# name | options besides the scene's (every pixel computed, so the counts are the same)
variants=(
  "builtin|type=mandel debugflag=90"
  "float|type=formula formulafile=morvalen.frm formulaname=mandelbrot float=yes"
  "fixed|type=formula formulafile=morvalen.frm formulaname=mandelbrot float=no"
  "float-steps|type=formula formulafile=morvalen.frm formulaname=mandelbrot float=yes debugflag=100"
  "fixed-steps|type=formula formulafile=morvalen.frm formulaname=mandelbrot float=no debugflag=100"
  "float-list|type=formula formulafile=morvalen.frm formulaname=mandelbrot float=yes debugflag=98"
  "fixed-list|type=formula formulafile=morvalen.frm formulaname=mandelbrot float=no debugflag=98"
)

printf 'all runs on processor %d, %d runs each\n' "$cpu" "$runs"
printf '%-6s %-11s %10s %10s %8s %7s %9s\n' scene variant median_s min_s spread sd/mean x_builtin
for scene in "${scenes[@]}"; do
  name=${scene%%|*}
  opts=${scene#*|}
  commands=()
  for v in "${variants[@]}"; do
    commands+=("taskset -c $cpu $morvalen batch=yes overwrite=yes savename=bench.gif passes=1 $opts ${v#*|}")
  done
  hyperfine -N --runs "$runs" --warmup 1 --style none --export-json "$name.json" "${commands[@]}" > /dev/null 2>&1
  python3 - "$name" "$name.json" "${variants[@]%%|*}" <<'PY'
import json, sys
name, path, labels = sys.argv[1], sys.argv[2], sys.argv[3:]
results = json.load(open(path))["results"]
base = results[0]["median"]
for label, r in zip(labels, results):
    t = r["times"]
    spread = (max(t) - min(t)) / r["median"]
    print("%-6s %-11s %10.3f %10.3f %7.1f%% %6.1f%% %9.2f" % (name, label, r["median"], min(t), 100 * spread,
                                                          100 * r["stddev"] / r["mean"], r["median"] / base))
PY
done

printf '\ncalculation only, %d rounds, each command rendered 3 times back to back in one process\n' "$runs"
python3 - "$cpu" "$runs" "$work/repeat_render" "${scenes[@]}" <<'PY'
import statistics, subprocess, sys
cpu, rounds, program, scenes = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
variants = [("builtin", "type=mandel debugflag=90"),
            ("float", "type=formula formulafile=morvalen.frm formulaname=mandelbrot float=yes"),
            ("fixed", "type=formula formulafile=morvalen.frm formulaname=mandelbrot float=no")]
first, best = {}, {}
for r in range(rounds):
    for scene in scenes:
        name, options = scene.split("|", 1)
        for label, extra in variants:
            words = ["overwrite=yes", "savename=bench.gif", "passes=1", "symmetry=none"] + options.split() + extra.split()
            out = subprocess.run(["taskset", "-c", cpu, program, "3"] + words, capture_output=True, text=True, check=True)
            t = [int(x) / 1e3 for x in out.stdout.split()]
            first.setdefault((name, label), []).append(t[0])
            best.setdefault((name, label), []).append(min(t))
spread = lambda t: 100 * (max(t) - min(t)) / statistics.median(t)
print("%-6s %-8s %12s %16s %12s %16s %9s" % ("scene", "variant", "one run ms", "spread one run", "best of 3",
                                              "spread best of 3", "x_builtin"))
for scene in scenes:
    name = scene.split("|", 1)[0]
    base = statistics.median(best[(name, "builtin")])
    for label, _ in variants:
        f, b = first[(name, label)], best[(name, label)]
        print("%-6s %-8s %12.1f %15.1f%% %12.1f %15.1f%% %9.2f" % (name, label, statistics.median(f), spread(f),
                                                                statistics.median(b), spread(b),
                                                                statistics.median(b) / base))
PY
