#!/usr/bin/env bash
# Every speed measure in one interleaved run (bench/speed.py): builds the release morvalen, the
# plain loops and the AVX2 all-cores loop, then prints one markdown table per measure with the
# goals that hold. fractalnow and xaos are timed where installed (this script installs neither).
# Usage: bench/speed.sh [--rounds N] [--cpu N] [--cpus LIST] [--quick] [--pictures DIR]
#   default 3 rounds; single-core measures on BENCH_CPU or the highest processor, thread runs
#   on every processor this shell may use (run it under taskset to choose them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ ! -f "$root/build/release/build.ninja" ]; then "$root/scripts/setup" release morvalen > /dev/null; fi
cmake --build "$root/build/release" -j 4 --target morvalen > /dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# -O3 as the release build of morvalen; -O2 as bench/threads.sh builds the all-cores loop.
g++ -O3 -std=c++20 -o "$work/plain_loop" "$root/bench/plain_loop.cpp"
g++ -O2 -std=c++20 -pthread -o "$work/avx2_all_cores" "$root/bench/avx2_all_cores.cpp"
# The formula measure's back-to-back renders in one process, against the release engine library.
g++ -O2 -std=c++20 -I"$root" -o "$work/repeat_render" "$root/bench/repeat_render.cpp" "$root/app/null_window.cpp" \
  "$root/app/progress_line.cpp" "$root/build/release/libmorvalen_engine.a" -lpng -lm -pthread
cp "$root/data/morvalen.frm" "$work/morvalen.frm"
echo "speed: revision $(git -C "$root" rev-parse --short HEAD), $(date -u "+%Y-%m-%d %H:%M UTC")," \
     "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(nproc --all) processors"
/usr/bin/python3 "$root/bench/speed.py" "$root/build/release/morvalen" "$work/plain_loop" "$work/avx2_all_cores" \
  "$work" --repeat-render "$work/repeat_render" "$@"
