#!/usr/bin/env bash
# The orbit-type benchmark: times lorenz, henon and kamtorus in the release morvalen at
# maxiter 1000 and 32000 and prints points per second (maxiter x 1024 + 1 points; kamtorus
# draws its fixed number of orbits, counted from orbits.raw). Usage: bench/orbits.sh [runs]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
"$root/scripts/setup" release > /dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
morvalen="$root/build/release/morvalen"
printf '%-10s %8s %12s %10s %14s\n' type maxiter points seconds points/s
for type in lorenz henon kamtorus; do
  for maxiter in 1000 32000; do
    if [ "$type" = kamtorus ]; then
      "$morvalen" batch=yes overwrite=yes type=$type maxiter=$maxiter orbitsave=yes savename=k > /dev/null
      points=$(($(wc -l < orbits.raw) - 1))
      rm -f orbits.raw
    else
      points=$((maxiter * 1024 + 1))
    fi
    best=
    for ((r = 0; r < runs; r++)); do
      start=$(date +%s.%N)
      "$morvalen" batch=yes overwrite=yes type=$type maxiter=$maxiter savename=b > /dev/null
      end=$(date +%s.%N)
      t=$(echo "$end - $start" | bc -l)
      if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
    done
    printf '%-10s %8d %12d %10.3f %14.0f\n' "$type" "$maxiter" "$points" "$best" "$(echo "$points / $best" | bc -l)"
  done
done
