#!/usr/bin/env bash
# Remakes the PNG icons from the SVG (needs rsvg-convert from librsvg2-bin). The PNGs are
# kept in git so that building needs no SVG renderer.
set -euo pipefail
dir=$(cd "$(dirname "$0")/icons" && pwd)
for size in 48 256; do
    mkdir -p "$dir/$size"
    rsvg-convert -w "$size" -h "$size" "$dir/org.vistrel.Vistrel.svg" \
        -o "$dir/$size/org.vistrel.Vistrel.png"
done
