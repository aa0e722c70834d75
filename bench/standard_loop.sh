#!/usr/bin/env bash
# The standard-loop benchmark: builds the release morvalen and the plain scalar loop, then
# measures ns per iteration of the standard loop (debugflag=90) against the plain loop on
# scenes B, C, E and F, and against an older morvalen when one is given (a copy of the build
# before a change, for the before figure).
# Usage: bench/standard_loop.sh [runs] [old-morvalen]   (default 5 runs)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
old=${2:-}
"$root/scripts/setup" release morvalen > /dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -O2 -std=c++20 -o "$work/plain_loop" "$root/bench/plain_loop.cpp"
if [ -n "$old" ]; then old=$(cd "$(dirname "$old")" && pwd)/$(basename "$old"); fi
/usr/bin/python3 "$root/bench/standard_loop.py" "$root/build/release/morvalen" "$work/plain_loop" "$runs" "$work" $old
