#!/usr/bin/env bash
# Renders a poster in pieces: makepar splits the image into XM x YM pieces, makemig.sh (or
# GNU parallel over the job list) renders them and makemig joins them into fractmig.gif. Prints
# the wall time and peak memory of each step. Not part of the test suite.
# Usage: bench/poster.sh [WIDTHxHEIGHT [XM YM [sh|parallel]]]   (default 8000x6000 2 2 sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
size=${1:-8000x6000}
xm=${2:-2}
ym=${3:-2}
runner=${4:-sh}
"$root/scripts/setup" release > /dev/null
export MORVALEN="$root/build/release/morvalen"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
width=${size%x*}
height=${size#*x}
piece="$((width / xm))x$((height / ym))"

measure() {  # label, then the command
  local label=$1
  shift
  /usr/bin/time -f "%e %M" -o time.txt "$@" > /dev/null
  read -r seconds peak_kb < time.txt
  printf "%-8s %9.2f s %10.1f MiB peak\n" "$label" "$seconds" "$(echo "$peak_kb / 1024" | bc -l)"
}

echo "poster $size in $xm x $ym pieces of $piece ($runner)"
"$MORVALEN" batch=yes video=64x48 maxiter=200 savename=small.gif > /dev/null
measure split "$MORVALEN" video="$piece" filename=small.gif makepar=poster.par/Poster/"$xm"/"$ym"
if [ "$runner" = parallel ]; then
  measure pieces parallel --will-cite --halt now,fail=1 -a makemig.jobs
  measure join "$MORVALEN" makemig="$xm"/"$ym"
else
  measure all ./makemig.sh
fi
ls -l fractmig.gif | awk '{printf "file     %9.1f MiB\n", $5 / 1048576}'
