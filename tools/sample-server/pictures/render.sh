#!/bin/sh
# Renders the drawings of this folder into the pictures the sample server serves under /static/.
# Run from anywhere after a build: tools/sample-server/pictures/render.sh [build-dir]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../../build}
cmake --build "$build" --target pmq-sample-pictures
tool="$build/tools/sample-server/pmq-sample-pictures"
static="$here/../static"
mkdir -p "$static/album" "$static/avatars"
export QT_QPA_PLATFORM=offscreen
"$tool" "$here/1001-hotpot.svg" "$static/album/1001-hotpot.jpg"
"$tool" "$here/1001-hall.svg" "$static/album/1001-hall.jpg"
"$tool" "$here/1001-lamb.svg" "$static/album/1001-lamb.jpg"
"$tool" "$here/1001-greens.svg" "$static/album/1001-greens.jpg"
"$tool" "$here/1001-sauce.svg" "$static/album/1001-sauce.png"
for n in 1 2 3 4 5 6 7 8 default; do
    "$tool" "$here/avatar-$n.svg" "$static/avatars/$n.png"
done
# The store and banner cards are drawn from the sample data (stores.json, home.json).
cmake --build "$build" --target pmq-sample-cards
"$build/tools/sample-server/pmq-sample-cards" "$here/../data" "$static"
# The description picture of store 1001's picture deal (750 × 500).
mkdir -p "$static/deals"
"$tool" "$here/10013-desc.svg" "$static/deals/10013-desc.jpg"
