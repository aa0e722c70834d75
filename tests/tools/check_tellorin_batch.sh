#!/bin/sh
# tellorin with batch=yes renders and saves like morvalen and never opens a window: it runs
# here with no display at all, where creating a window would fail.
# Usage: check_tellorin_batch.sh TELLORIN_BINARY
set -eu
dir=$(mktemp -d /tmp/tellorin-batch-XXXXXX)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$1" batch=yes savename=batch video=160x120 maxiter=64
if [ ! -s batch.gif ]; then
  echo "tellorin batch=yes saved no image" >&2
  exit 1
fi
echo "batch image saved without a window"
