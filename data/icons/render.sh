#!/bin/sh
# Renders the application icon into the fixed-size PNGs of the hicolor theme. The PNGs are
# committed, so building never needs an SVG renderer; rerun this after editing giftboard.svg.
# Keep the sizes in step with GIFTBOARD_ICON_SIZES in data/CMakeLists.txt.
set -eu
cd "$(dirname "$0")"

command -v rsvg-convert >/dev/null || { echo "render.sh: rsvg-convert not found" >&2; exit 1; }

for size in 16 22 24 32 48 64 128 256; do
    out="giftboard-$size.png"
    rsvg-convert --width "$size" --height "$size" --format png --output "$out" giftboard.svg
    # Recompressing is optional; it only makes the files smaller.
    if command -v zopflipng >/dev/null; then
        zopflipng --iterations=15 -y "$out" "$out" >/dev/null
    fi
done
