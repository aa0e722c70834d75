#!/bin/sh
# The man pages of morvalen and tellorin render without a warning (skipped when man is not
# installed), and cmake --install puts them under share/man/man1 and the help pages under
# share/tellorin/help, without the script that makes the pages.
# Usage: check_man_pages.sh SOURCE_DIR BUILD_DIR
set -eu
src=$1
build=$2
if command -v man >/dev/null 2>&1; then
  for page in morvalen tellorin; do
    warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l "$src/man/$page.1" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then
      echo "man $page.1: $warnings" >&2
      exit 1
    fi
    MANWIDTH=80 man -l "$src/man/$page.1" 2>/dev/null | grep -q "^NAME" || { echo "man $page.1 shows nothing" >&2; exit 1; }
  done
else
  echo "man not installed: pages not rendered"
fi
prefix=$(mktemp -d /tmp/tellorin-man-XXXXXX)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in share/man/man1/morvalen.1 share/man/man1/tellorin.1 share/tellorin/help/index.html \
         share/tellorin/help/keywords.html share/tellorin/help/types/mandel.html \
         share/tellorin/help/types/mandel.gif share/tellorin/help/help.css; do
  if [ ! -f "$prefix/$f" ]; then
    echo "not installed: $f" >&2
    exit 1
  fi
done
if [ -e "$prefix/share/tellorin/help/make_pages.sh" ]; then
  echo "installed by mistake: share/tellorin/help/make_pages.sh" >&2
  exit 1
fi
echo "man and help pages checked"
