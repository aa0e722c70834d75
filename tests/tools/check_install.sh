#!/bin/sh
# The installed programs find their data without the source tree: cmake --install into a
# temporary prefix, then morvalen from there renders with a formula and a palette of the
# installed data, with the build's fallback to the source tree's data/ turned off. Taking the
# installed data away must make the same run fail, so the data cannot have come from elsewhere.
# Usage: check_install.sh BUILD_DIR
set -eu
build=$1
prefix=$(mktemp -d /tmp/tellorin-prefix-XXXXXX)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
id=org.tellorin.Tellorin
for f in bin/morvalen share/tellorin/morvalen.frm share/tellorin/morvalen.par share/tellorin/altern.map \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$id.svg; do
  if [ ! -f "$prefix/$f" ]; then
    echo "not installed: $f" >&2
    exit 1
  fi
done
# Every man page and help page of the tree is installed.
src=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
for page in "$src"/man/*.1 "$src"/docs/man/*.1 "$src"/data/man/*.1; do
  [ -f "$page" ] || continue
  if [ ! -f "$prefix/share/man/man1/$(basename "$page")" ]; then
    echo "man page not installed: $(basename "$page")" >&2
    exit 1
  fi
done
if [ -d "$src/data/help" ] && [ ! -d "$prefix/share/tellorin/help" ]; then
  echo "help pages not installed" >&2
  exit 1
fi

run() {
  (cd "$prefix/work" && env PATH=/usr/bin:/bin TELLORIN_NO_SOURCE_DATA=1 "$prefix/bin/morvalen" batch=yes \
    type=formula formulafile=morvalen.frm formulaname=Julia params=-0.8/0.156 map=altern.map \
    video=64x48 maxiter=40 savename="$1" >/dev/null 2>&1)
}
mkdir "$prefix/work"
if ! run installed.gif || [ ! -s "$prefix/work/installed.gif" ]; then
  echo "the installed morvalen did not render with its installed formula and palette" >&2
  exit 1
fi
# The palette of the saved image is the installed altern.map's (its second entry 200 130 130,
# kept to 6 bits (50 32 32) and widened again).
second=$(od -An -tu1 -j16 -N3 "$prefix/work/installed.gif" | tr -s ' ')
if [ "$second" != " 203 130 130" ]; then
  echo "the saved image does not have the installed palette (second colour:$second)" >&2
  exit 1
fi
mv "$prefix/share/tellorin" "$prefix/share/tellorin.away"
if run without.gif && [ -s "$prefix/work/without.gif" ]; then
  echo "morvalen rendered without its installed data: the data came from elsewhere" >&2
  exit 1
fi
echo "installed programs find their data"
