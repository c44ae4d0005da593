#!/bin/sh
# Renders the application icon korven.svg into the PNG sizes of the hicolor
# icon theme (committed, so the build needs no SVG renderer). Run after
# changing the drawing; needs rsvg-convert (Debian librsvg2-bin).
set -eu
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" korven.svg -o "korven-$size.png"
done
