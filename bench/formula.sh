#!/usr/bin/env bash
# The formula benchmark: the Mandelbrot formula of data/morvalen.frm against the built-in
# standard loop (mandel, debugflag=90) on the same window, in floating point and fixed point,
# compiled (machine code; debugflag=100 the threaded steps) and through the operation list
# (debugflag=98), on the scenes A, B, C, E, F.
# Each scene's commands run interleaved (hyperfine, all on one processor); it prints the
# medians, the ratios to the built-in loop and the run-to-run spread: (max - min) / median and
# the standard deviation over the mean. Fixed point draws in fixed point only where its steps
# resolve the pixels (A and B); on C, E and F it gives way to floating point.
# Usage: bench/formula.sh [runs]   (default 7)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-7}
"$root/scripts/setup" release > /dev/null
morvalen="$root/build/release/morvalen"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/data/morvalen.frm" "$work/morvalen.frm"
cd "$work"
cpu=$(( $(nproc) - 1 ))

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
