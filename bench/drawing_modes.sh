#!/usr/bin/env bash
# The drawing-mode benchmark: builds the release morvalen and the plain every-pixel loop, then
# times every drawing mode on the fixed scenes. Usage: bench/drawing_modes.sh [runs] (default 3)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
"$root/scripts/setup" release > /dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -O2 -std=c++20 -o "$work/plain_loop" "$root/bench/plain_loop.cpp"
/usr/bin/python3 "$root/bench/drawing_modes.py" "$root/build/release/morvalen" "$work/plain_loop" "$runs" "$work"
