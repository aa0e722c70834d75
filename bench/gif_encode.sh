#!/usr/bin/env bash
# The GIF coder alone, today's against an earlier one (by default the hashed 5003-slot table it
# replaced): both coders built into bench/gif_encode.cpp with the same engine, run in turns on
# the images of scenes A, B, C, E, F (mode g), on one processor; the fastest of many codings.
# Usage: bench/gif_encode.sh [rounds] [revision]   (default 5 rounds of 20 codings each)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-5}
revision=${2:-$(git -C "$root" log -1 --format=%H -S'HASH_SIZE = 5003' -- files/lzw_encode.cpp)^}
"$root/scripts/setup" release morvalen_engine > /dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git -C "$root" show "$revision:files/lzw_encode.cpp" > "$work/lzw_earlier.cpp"
build=(g++ -O2 -std=c++20 -I"$root" "$root/bench/gif_encode.cpp" "$root/app/null_window.cpp" "$root/app/progress_line.cpp")
"${build[@]}" -o "$work/today" "$root/build/release/libmorvalen_engine.a" -lpng -lm
# The earlier coder's object comes first, so the library's coder is not linked.
"${build[@]}" "$work/lzw_earlier.cpp" -o "$work/earlier" "$root/build/release/libmorvalen_engine.a" -lpng -lm
cd "$work"
cpu=$(( $(nproc) - 1 ))

scenes=(
  "A|maxiter=150"
  "B|maxiter=1000"
  "C|corners=-0.7436169/-0.7435169/0.1313648/0.1314398 maxiter=2000"
  "E|corners=0.28095/0.28345/0.0090625/0.0109375 maxiter=5000"
  "F|corners=-1.7497591451503665/-1.7497591451103665/-1.5e-11/1.5e-11 maxiter=10000"
)
printf 'coders: today and %s; processor %d\n' "$(git -C "$root" rev-parse --short "$revision")" "$cpu"
printf '%-6s %10s %10s %8s\n' scene today_ms earlier_ms ratio
for scene in "${scenes[@]}"; do
  name=${scene%%|*}
  read -r -a opts <<< "${scene#*|}"
  today=1e9 earlier=1e9
  for ((r = 0; r < rounds; r++)); do
    t=$(taskset -c "$cpu" ./today 20 passes=g "${opts[@]}" 2> /dev/null | tail -1)
    e=$(taskset -c "$cpu" ./earlier 20 passes=g "${opts[@]}" 2> /dev/null | tail -1)
    today=$(python3 -c "print(min($today, $t))")
    earlier=$(python3 -c "print(min($earlier, $e))")
  done
  python3 -c "print('%-6s %10.3f %10.3f %8.2f' % ('$name', $today, $earlier, $today / $earlier))"
done
