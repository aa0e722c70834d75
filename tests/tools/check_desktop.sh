#!/bin/sh
# The desktop integration: the desktop entry and the metainfo pass their validators (each
# check is skipped when its validator is not installed), and cmake --install puts the
# programs, the data files, the entry, the metainfo and the icon in place.
# Usage: check_desktop.sh SOURCE_DIR BUILD_DIR
set -eu
src=$1
build=$2
id=org.tellorin.Tellorin
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$src/desktop/$id.desktop"
else
  echo "desktop-file-validate not installed: entry not validated"
fi
if command -v appstreamcli >/dev/null 2>&1; then
  appstreamcli validate --no-net "$src/desktop/$id.metainfo.xml"
else
  echo "appstreamcli not installed: metainfo not validated"
fi
prefix=$(mktemp -d /tmp/tellorin-install-XXXXXX)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/morvalen share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$id.svg share/tellorin/defaultw.map; do
  if [ ! -f "$prefix/$f" ]; then
    echo "not installed: $f" >&2
    exit 1
  fi
done
if [ -f "$build/tellorin" ] && [ ! -f "$prefix/bin/tellorin" ]; then
  echo "not installed: bin/tellorin" >&2
  exit 1
fi
echo "desktop integration checked"
