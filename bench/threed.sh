#!/usr/bin/env bash
# The 3D transform benchmark: times the 3D restore of a 2048 x 1536 image in the release
# morvalen for the planar and spherical views, a light fill with full-colour output and a
# ray-trace scene, and prints the decoded pixels per second. Usage: bench/threed.sh [runs]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
"$root/scripts/setup" release > /dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
morvalen="$root/build/release/morvalen"
"$morvalen" batch=yes video=2048x1536 maxiter=256 savename=height.gif > /dev/null
pixels=$((2048 * 1536))
printf '%-28s %10s %14s\n' view seconds pixels/s
for view in "" "sphere=yes" "filltype=6 fullcolor=yes" "sphere=yes filltype=5 smoothing=3" "ray=1"; do
  best=
  for ((r = 0; r < runs; r++)); do
    start=$(date +%s.%N)
    # shellcheck disable=SC2086
    "$morvalen" batch=yes overwrite=yes video=2048x1536 3d=yes $view filename=height.gif savename=out > /dev/null
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
  done
  printf '%-28s %10.3f %14.0f\n' "${view:-planar}" "$best" "$(echo "$pixels / $best" | bc -l)"
done
