#!/usr/bin/env bash
# The README's pictures, drawn by the clock's own face renderer:
#   make-gallery.sh TOOLS_DIR OUT_DIR
# TOOLS_DIR holds face-render and region-spans (build/tools).  Writes into
# OUT_DIR pattern-NN.png, the thirteen dial patterns (0, the picture, is
# the program's icon stretched over the dial) at 96 x 96 and 10:08, and
# clock.png, a 200 x 200 clock.  Each is cut to the clock window's round
# shape, the same elliptic region the window uses, and transparent outside.
# Needs ImageMagick's convert.  `cmake --build build --target gallery`
# runs it into build/gallery; run it into docs/gallery to renew the README's.
set -euo pipefail
tools=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The 36 bytes of a design: four pattern colours, the hands', the ticks', the
# frame colour (R,G,B,0 each), then thickness, hand shape, tick style,
# pattern, frame colour on, three spare bytes.
design() {
  local pattern=$1 hands=$2 ticks=$3 file=$4
  local bytes="2f,4f,8f,00,f2,c9,4c,00,ff,ff,ff,00,d6,45,41,00,20,20,20,00,20,20,20,00,ff,ff,ff,00"
  bytes+=",$(printf '%02x' "$hands"),00,$(printf '%02x' "$ticks"),$(printf '%02x' "$pattern"),00,00,00,00"
  printf "$(printf '%s' "$bytes" | sed 's/\([0-9a-f][0-9a-f]\),*/\\x\1/g')" >"$file"
}

# FACE.ppm SIZE OUT.png: the face inside the round shape of a SIZE x SIZE
# client, transparent outside it.
cut_round() {
  local size=$1 face=$2 png=$3 draw
  draw=$("$tools/region-spans" 0 0 $((size - 1)) $((size - 1)) |
    awk '{ printf "rectangle %d,%d %d,%d ", $2, $1, $3 - 1, $1 }')
  convert -size "${size}x${size}" xc:black -fill white -draw "$draw" "$tmp/mask.png"
  convert "$face" "$tmp/mask.png" -alpha off -compose CopyOpacity -composite \
    -define png:exclude-chunks=date,time -strip "$png"
}

convert "$here/../../src/res/icons/icon101-48.png" -background white -flatten -type TrueColor \
  "BMP3:$tmp/picture.bmp"
for pattern in $(seq 0 12); do
  design "$pattern" 6 1 "$tmp/design"
  "$tools/face-render" "$tmp/design" 96 96 10:08 "$tmp/picture.bmp" >"$tmp/face.ppm"
  cut_round 96 "$tmp/face.ppm" "$out/pattern-$(printf %02d "$pattern").png"
done
design 2 5 2 "$tmp/design"
"$tools/face-render" "$tmp/design" 200 200 10:08 >"$tmp/face.ppm"
cut_round 200 "$tmp/face.ppm" "$out/clock.png"
