#!/usr/bin/env bash
# The threads benchmark: builds the release morvalen and the AVX2 all-cores loop, then times
# mode g with threads=1, 2, 4, 8 and every processor on scenes A to F, in turns.
# Usage: bench/threads.sh [runs] (default 5). BENCH_CPUS=1-8 keeps the runs on those processors
# (the build runs where the script was started); BENCH_BEFORE=/path/to/an/older/morvalen runs it
# in the same turns and compares the calculation times.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
if [ ! -f "$root/build/release/build.ninja" ]; then "$root/scripts/setup" release morvalen > /dev/null; fi
cmake --build "$root/build/release" -j 4 --target morvalen > /dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -O2 -std=c++20 -pthread -o "$work/avx2_all_cores" "$root/bench/avx2_all_cores.cpp"
/usr/bin/python3 "$root/bench/threads.py" "$root/build/release/morvalen" "$work/avx2_all_cores" "$runs" "$work"
