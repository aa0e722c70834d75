#!/usr/bin/env bash
# Renders one large image with morvalen, restores it and saves it again, and prints the wall
# time, the peak memory and what a pixel costs in memory. Not part of the test suite.
# Usage: bench/large_image.sh [WIDTHxHEIGHT]   (default 16384x12288)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
size=${1:-16384x12288}
"$root/scripts/setup" release > /dev/null
morvalen="$root/build/release/morvalen"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
width=${size%x*}
height=${size#*x}

measure() {  # label, then the morvalen arguments
  local label=$1
  shift
  /usr/bin/time -f "%e %M" -o time.txt "$morvalen" "$@" > /dev/null
  read -r seconds peak_kb < time.txt
  python3 - "$label" "$seconds" "$peak_kb" "$width" "$height" <<'PY'
import sys
label, seconds, peak_kb, w, h = sys.argv[1], float(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
print("%-8s %9.2f s %10.1f MiB peak %7.2f bytes a pixel" % (label, seconds, peak_kb / 1024, peak_kb * 1024 / (w * h)))
PY
}

echo "morvalen at $size ($(python3 -c "print('%.1f' % ($width * $height / 1e6))") Mpixels)"
measure render batch=yes maxiter=100 video="$size" savename=large.gif
measure restore batch=yes filename=large.gif savename=again.gif
ls -l large.gif | awk '{printf "file     %9.1f MiB\n", $5 / 1048576}'
