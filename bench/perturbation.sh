#!/usr/bin/env bash
# The deep scenes (c = i at widths 1e-30 and 1e-100 with maxiter 5000, a 1e-200 window in the
# seahorse valley with maxiter 20000, 800 x 600) drawn by the release morvalen; see bench/perturbation.py.
# Usage: bench/perturbation.sh [runs [method ...]]   (default 3 runs, perturbation)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
"$root/scripts/setup" release morvalen > /dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$root/bench/perturbation.py" "$root/build/release/morvalen" "$runs" "$work" "${@:2}"
