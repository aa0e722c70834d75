#!/bin/sh
# Remakes the generated help pages and the small picture of every fractal type, both with
# morvalen: the pages from its tables, the pictures drawn at each type's defaults.
# Usage: data/help/make_pages.sh [MORVALEN]   (default build/release/morvalen)
set -eu
help_dir=$(cd "$(dirname "$0")" && pwd)
morvalen=${1:-$help_dir/../../build/release/morvalen}
[ -x "$morvalen" ] || { echo "make_pages: no program $morvalen (build it first)" >&2; exit 1; }

"$morvalen" --help-pages "$help_dir"

# One picture per page of the type list; a type that cannot be drawn is reported, and the
# pages test then names its missing picture.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed -n 's|^<li><a href="types/\([^"]*\)\.html">\([^<]*\)</a></li>$|\1 \2|p' "$help_dir/types.html" |
while read -r leaf name; do
  # The types drawn from an entry file get an entry of our data files.
  case "$name" in
    ifs) extra="ifs=fern" ;;
    lsystem) extra="lname=koch" ;;
    formula) extra="formulafile=morvalen.frm formulaname=Ship" ;;
    *) extra="maxiter=256" ;;
  esac
  (cd "$work" && timeout 60 "$morvalen" "type=$name" video=160x120 $extra \
      "savename=$leaf.gif" overwrite=yes >/dev/null 2>"$leaf.err") &&
    mv "$work/$leaf.gif" "$help_dir/types/$leaf.gif" ||
    echo "make_pages: no picture of $name: $(head -c 200 "$work/$leaf.err")" >&2
done

# The pictures of the worked examples on formulas.html.
mkdir -p "$help_dir/formulas"
for name in $(sed -n 's|.*<img src="formulas/\([^"]*\)\.gif".*|\1|p' "$help_dir/formulas.html"); do
  (cd "$work" && timeout 60 "$morvalen" type=formula formulafile=morvalen.frm "formulaname=$name" \
      video=160x120 "savename=$name.gif" overwrite=yes >/dev/null 2>"$name.err") &&
    mv "$work/$name.gif" "$help_dir/formulas/$name.gif" ||
    echo "make_pages: no picture of formula $name: $(head -c 200 "$work/$name.err")" >&2
done
