#!/usr/bin/env bash
# The desktop entry and the project file type: the entry passes
# desktop-file-validate and carries what the menu and the file manager need;
# the MIME file is well-formed XML that update-mime-database turns into the
# type application/x-korven-project for *.kvd, a kind of plain text; every
# PNG icon has the size its name says.
#   desktop_test.sh PACKAGING_DIR WORK_DIR
set -euo pipefail
packaging=$1 work=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

entry=$packaging/korven.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate rejects korven.desktop"
for line in 'Name=Korven' 'GenericName=Drilled shaft design' 'Exec=korvenw %f' 'Icon=korven' \
            'MimeType=application/x-korven-project;'; do
  grep -qxF "$line" "$entry" || fail "korven.desktop lacks the line $line"
done
grep -qE '^Categories=(.*;)?Science;(.*;)?Engineering;' "$entry" || fail "korven.desktop is not in Science and Engineering"

xmllint --noout "$packaging/korven.xml" || fail "korven.xml is not well-formed"
rm -rf "$work"
mkdir -p "$work/mime/packages"
cp "$packaging/korven.xml" "$work/mime/packages/"
XDG_DATA_DIRS=$work XDG_DATA_HOME=$work update-mime-database "$work/mime" 2>"$work/mime.err" || { cat "$work/mime.err"; fail "update-mime-database rejects korven.xml"; }
[ ! -s "$work/mime.err" ] || { cat "$work/mime.err"; fail "update-mime-database warns about korven.xml"; }
grep -qE '^[0-9]+:application/x-korven-project:\*\.kvd$' "$work/mime/globs2" || fail "*.kvd is not application/x-korven-project"
grep -qx 'application/x-korven-project text/plain' "$work/mime/subclasses" || fail "the project type is not a kind of text/plain"
grep -qx 'application/x-korven-project:korven' "$work/mime/icons" || fail "the project type does not show the Korven icon"

pngs=("$packaging"/icons/korven-*.png)
[ -f "${pngs[0]}" ] || fail "no PNG icons"
for png in "${pngs[@]}"; do
  size=$(basename "$png" .png)
  size=${size#korven-}
  # The width and height of a PNG: big-endian words at bytes 16 and 20.
  read -r width height < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "$(basename "$png") is ${width}x${height}"
done
echo "desktop entry, file type and $(ls "$packaging"/icons/korven-*.png | wc -l) icon sizes are sound"
