# Draws the gallery anew (argument 1: the tools folder) and compares it,
# pixel for pixel and transparency too, with the pictures the README shows
# (argument 2): a change of the renderer must renew them
# (docs/gallery/make-gallery.sh build/tools docs/gallery).
set -euo pipefail
tools=$1
committed=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
bash "$committed/make-gallery.sh" "$tools" "$tmp"
count=0
for png in "$tmp"/*.png; do
  name=$(basename "$png")
  [ -f "$committed/$name" ] || { echo "FAIL: docs/gallery has no $name" >&2; exit 1; }
  differ=$(compare -metric AE "$png" "$committed/$name" null: 2>&1) || true
  [ "$differ" = 0 ] || { echo "FAIL: $name differs in $differ pixels; renew docs/gallery" >&2; exit 1; }
  count=$((count + 1))
done
[ "$count" -eq 14 ] || { echo "FAIL: $count pictures, not 14" >&2; exit 1; }
echo "gallery: $count pictures current"
