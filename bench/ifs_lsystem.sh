#!/usr/bin/env bash
# Times the IFS chaos game (a fern at maxiter 1000 and 32000: points per second) and the
# L-system turtle (a branching weed at orders 5 and 10: segments per second, peak memory).
# Usage: bench/ifs_lsystem.sh [runs]   (default 3 runs per scene)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
"$root/scripts/setup" release > /dev/null
morvalen="$root/build/release/morvalen"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$root/data/morvalen.ifs" .
# The weed with its plain rules (data/morvalen.l holds it with the rules taken twice at once).
printf 'weed {\n angle 16\n axiom ++++x\n x=f[+x]f[-x]+x\n f=ff\n}\n' > bench.l

run() {  # name, quantity per run, unit, options
  local name=$1 amount=$2 unit=$3; shift 3
  hyperfine --runs "$runs" --warmup 1 --style none --export-json "$name.json" \
    "$morvalen batch=yes overwrite=yes savename=bench.gif $*" > /dev/null
  local peak
  peak=$( { /usr/bin/time -f '%M' "$morvalen" batch=yes overwrite=yes savename=bench.gif "$@" > /dev/null; } 2>&1 | tail -1)
  python3 - "$name" "$name.json" "$amount" "$unit" "$peak" <<'PY'
import json, sys
name, path, amount, unit, peak = sys.argv[1:]
r = json.load(open(path))["results"][0]
print("%-18s median %7.3f s  %12.0f %s/s  peak %6.1f MiB" % (name, r["median"], float(amount) / r["median"], unit, int(peak) / 1024))
PY
}

for it in 1000 32000; do
  run "ifs-fern-$it" $((it * 1024 + 1)) points type=ifs ifsfile=morvalen.ifs ifs=fern maxiter=$it
done
for order in 5 10; do
  # x -> f[+x]f[-x]+x, f -> ff: after n rewritings x stands for 3^n x, and f segments add up
  n=$(python3 -c "
f, x = 0, 1
for k in range($order):
    f, x = 2 * f + 2 * x, 3 * x
print(f)")
  run "lsystem-weed-$order" "$n" segments type=lsystem lfile=bench.l lname=weed params=$order
done
