#!/usr/bin/env bash
# Times whole morvalen renders of a few fixed scenes with hyperfine and prints the median of
# several runs for each, then runs the drawing-mode benchmark (bench/drawing_modes.sh).
# Usage: bench/bench.sh [runs]   (default 5 runs per scene)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
"$root/scripts/setup" release > /dev/null
morvalen="$root/build/release/morvalen"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# name | options (each scene saves over the same file)
scenes=(
  "mandel-default|type=mandel"
  "mandel-deep-iter|type=mandel maxiter=5000 corners=-0.75/-0.74/0.1/0.11"
  "mandel-standard-loop|type=mandel maxiter=1000 debugflag=90"
  "julia|type=julia params=0.3/0.6 maxiter=1000"
  "mandel-two-pass|type=mandel maxiter=1000 passes=2"
)

# The formula engine against the standard escape-time loop on the same Mandelbrot image.
cp "$root/data/morvalen.frm" "$work/morvalen.frm"
window="maxiter=1000 corners=-2/1/-1.2/1.2 passes=1"
scenes+=(
  "formula-mandel|type=formula formulafile=morvalen.frm formulaname=mandelbrot $window"
  "formula-mandel-fixed|type=formula float=no formulafile=morvalen.frm formulaname=mandelbrot $window"
  "mandel-std-same-window|type=mandel debugflag=90 $window"
)

printf '%-22s %12s %12s %12s\n' scene median_s min_s max_s
for entry in "${scenes[@]}"; do
  name=${entry%%|*}
  opts=${entry#*|}
  hyperfine --runs "$runs" --warmup 1 --style none --export-json "$name.json" \
    "$morvalen batch=yes overwrite=yes savename=bench.gif $opts" > /dev/null
  python3 - "$name" "$name.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[2]))["results"][0]
print("%-22s %12.3f %12.3f %12.3f" % (sys.argv[1], r["median"], r["min"], r["max"]))
PY
done

python3 - <<'PY'
import json
median = lambda name: json.load(open(name + ".json"))["results"][0]["median"]
base = median("mandel-std-same-window")
for name in ("formula-mandel", "formula-mandel-fixed"):
    print("%-22s %12.2f x the standard loop" % (name, median(name) / base))
PY

# The drawing modes on their own scenes.
"$root/bench/drawing_modes.sh" "$runs"
