#!/usr/bin/env bash
# The fast routine against the plain loops, per iteration: builds the release morvalen and
# bench/plain_loop.cpp, then runs bench/vector.py; given an older morvalen (a copy of the build
# before a change), it measures that too, in the same rounds.
# Usage: bench/vector.sh [rounds] [old-morvalen]   (default 7 rounds)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-7}
old=${2:-}
"$root/scripts/setup" release > /dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# -O3 as the release build of morvalen.
g++ -O3 -std=c++20 -o "$work/plain_loop" "$root/bench/plain_loop.cpp"
if [ -n "$old" ]; then old=$(cd "$(dirname "$old")" && pwd)/$(basename "$old"); fi
/usr/bin/python3 "$root/bench/vector.py" "$root/build/release/morvalen" "$work/plain_loop" "$rounds" "$work" $old
