#!/usr/bin/env bash
# Compares the faces a cross-built face-render draws with a native one's,
# byte for byte: every pattern (0 to 12, the picture pattern with a small
# picture) at three sizes, with designs that vary the colours, the hands,
# the ticks and the frame colour.  The cross-built tool runs under the
# emulator named after it (none for a program the host runs itself).  Exits
# 1 when any face, message or exit code differs.
#   face-compare.sh NATIVE_FACE_RENDER CROSS_FACE_RENDER [EMULATOR [ARGUMENT...]]
set -euo pipefail
native=$1
cross=$2
shift 2
picture=$(cd "$(dirname "$0")/../.." && pwd)/fuzz/corpus/bmp_reader/bits24_3x2.bmp
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# The four little-endian bytes of a number, as printf escapes.
le32() {
  printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255))
}
byte() { printf '\\x%02x' "$1"; }

compared=0
differing=0
for pattern in $(seq 0 12); do
  design=""
  for colour in 0x0000ff 0x00ff00 0xff0000 0xffffff 0x102030 0x00ffff 0x808080; do
    design+=$(le32 $((colour ^ pattern * 0x030507)))
  done
  # Thickness, hand shape, tick style, pattern, frame colour on, reserved.
  design+=$(byte $((1 + pattern * 3 % 40)))$(byte $((pattern % 3)))$(byte $((pattern % 3)))
  design+=$(byte "$pattern")$(byte $((pattern % 2)))'\xab\x00\xef'
  printf "$design" >"$dir/design.srk"
  for case in 48x48@10:08 97x97@03:47 256x256@21:30; do
    size=${case%@*} time=${case#*@}
    args=("$dir/design.srk" "${size%x*}" "${size#*x}" "$time" "$picture")
    native_status=0 cross_status=0
    "$native" "${args[@]}" >"$dir/native.ppm" 2>"$dir/native.err" || native_status=$?
    "$@" "$cross" "${args[@]}" >"$dir/cross.ppm" 2>"$dir/cross.err" || cross_status=$?
    compared=$((compared + 1))
    if [ "$native_status" != 0 ] || [ "$cross_status" != 0 ] || ! cmp -s "$dir/native.ppm" "$dir/cross.ppm" ||
      ! cmp -s "$dir/native.err" "$dir/cross.err"; then
      echo "pattern $pattern, $size at $time: the faces differ (exit codes $native_status and $cross_status)"
      cmp "$dir/native.ppm" "$dir/cross.ppm" || true
      differing=$((differing + 1))
    fi
  done
done
echo "$compared faces compared, $differing differing"
[ "$differing" = 0 ]
