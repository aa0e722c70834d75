#!/usr/bin/env bash
# Deep zooms with arbitrary precision: the time per iteration of the engine's big numbers against
# an MPFR loop at the same precision (bench/big_orbit_bench.cpp, built here against the engine
# library and Debian's libmpfr-dev), then whole 800 x 600 morvalen renders of the deep scenes:
# c = i at widths 1e-30 and 1e-100, and a 1e-200 window in the seahorse valley, maxiter 5000.
# The seahorse centre is a preperiodic point (z_27 = z_24 for c, found by Newton's method at
# 260 digits), so the window shows structure at that depth.
# Usage: bench/deep_zoom.sh [size]   (default 800x600)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
size=${1:-800x600}
build="$root/build/release"
[ -x "$build/morvalen" ] || { echo "deep_zoom: build the release first (scripts/setup release)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

g++ -std=c++20 -O2 -I"$root" "$root/bench/big_orbit_bench.cpp" "$build/libmorvalen_engine.a" -lpng -lmpfr -lgmp -o big_orbit_bench
echo "== per iteration, z^2 + c"
for d in 20 30 50 100 200 400 1000; do ./big_orbit_bench "$d" 200000; done

# name | options
scenes=(
  "c=i width 1e-30|center-mag=0/1/2.6666666666666667e30"
  "c=i width 1e-100|center-mag=0/1/2.6666666666666667e100"
  "seahorse 1e-200|center-mag=-0.74901711228836318233454838537684243604184356544015248250703256634293317729958331391276169475040393571643793237022356964734615202731563716303115955541184263957026830176286935576523796165737587791846131405134342876/0.13517943177843302771125590947072870929894185612592259430224250347775920825228507422828663542474218722136814397607416094001921052998196536268095480209026663947489787624089714527735388199875665383797912343712157143/2.6666666666666667e200"
)
echo "== morvalen $size, maxiter 5000"
for entry in "${scenes[@]}"; do
  name=${entry%%|*}
  opts=${entry#*|}
  start=$(date +%s.%N)
  line=$(MORVALEN_PIXEL_COUNT=1 "$build/morvalen" batch=yes overwrite=yes savename=deep.gif type=mandel maxiter=5000 \
         video="$size" $opts 2>&1 | tail -1)
  end=$(date +%s.%N)
  printf '%-20s %8.1f s wall   %s\n' "$name" "$(echo "$end - $start" | bc)" "$line"
done
