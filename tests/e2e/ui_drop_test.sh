# A bitmap file dropped onto the clock (by the XDND protocol, as a file
# manager drops it) is at once the dial picture, whatever bytes its name is
# made of; a file that is no bitmap (a PNG) changes nothing, not even
# BmpFile.
source "$SORIKA_E2E_DIR/lib.sh"
source "$SORIKA_E2E_DIR/ui_lib.sh"
# Target #1 in grey tones, frame colour off.
design_hex="c0,c0,c0,00,80,80,80,00,40,40,40,00,20,20,20,00,00,00,00,00,ff,ff,ff,00,80,80,80,00,02,00,00,02,00,00,00,00"
write_settings NowX=600 NowY=300 width=108 height=108 "Design=hex:$design_hex"
# A name in Latin-1, not UTF-8: its bytes must reach BmpFile unchanged.
green=$(printf '%s/gr\xfcn-\xe9t\xe9.bmp' "$E2E_TMP")
convert -size 8x8 xc:'#00C000' -type TrueColor BMP3:"$green"
convert -size 8x8 xc:'#C00000' PNG:"$E2E_TMP/bad.bmp"
start_xvfb
start_clock

# Eight points halfway out on the dial; the two hands cover two at most.
green_points() {
  import -window root -depth 8 "$E2E_TMP/shot.ppm"
  local n=0 a dx dy
  for a in "25 0" "18 18" "0 25" "-18 18" "-25 0" "-18 -18" "0 -25" "18 -18"; do
    read -r dx dy <<<"$a"
    [ "$(pixel_at "$E2E_TMP/shot.ppm" $((WX + 54 + dx)) $((WY + 54 + dy)))" = 00C000 ] && n=$((n + 1))
  done
  echo "$n"
}
picture_shown() { [ "$(green_points)" -ge 6 ]; }
expect_eq "$(green_points)" 0 "green before the drop"
"$XDND_DROP" "$WIN" $((WX + 54)) $((WY + 54)) "$green" || fail "the clock refused the drop"
poll picture_shown || fail "the dropped picture is not on the face"
cp "$E2E_TMP/shot.ppm" "$E2E_TMP/after-drop.ppm"

"$XDND_DROP" "$WIN" $((WX + 54)) $((WY + 54)) "$E2E_TMP/bad.bmp" || fail "the clock refused the second drop"
# The picture must not go: a pause for a repaint that would take it away, then a look.
sleep 0.5
picture_shown || fail "a bad file took the picture away"
stop_clock TERM
expect_eq "$(setting BmpFile)" "$(printf '%s' "$green" | od -An -tx1 | tr -d ' \n')" \
  "BmpFile (as hex bytes) after the bad drop"
echo PASS
