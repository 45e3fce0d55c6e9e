# A bitmap file dropped onto the clock (XDND, as a file manager drops it,
# which Wine turns into WM_DROPFILES) is at once the dial picture, pixel for
# pixel as the renderer stretches it, and BmpFile is its path in the
# system's 8-bit code page; a file that is no bitmap changes nothing, on the
# screen or in BmpFile.
source "$SORIKA_WIN32_E2E_DIR/lib.sh"
[ -x "$SORIKA_HOST_BUILD/tests/e2e/xdnd-drop" ] || { echo "SKIP: no xdnd-drop"; exit 77; }
# Target #1 in grey tones, frame colour off.
design_hex="c0,c0,c0,00,80,80,80,00,40,40,40,00,20,20,20,00,00,00,00,00,ff,ff,ff,00,80,80,80,00,02,00,00,02,00,00,00,00"
write_design "${design_hex%,02,00,00,00,00},00,00,00,00,00" picture.srk
convert -size 8x8 xc:'#00C000' -fill '#C00000' -draw 'point 1,1' -type TrueColor BMP3:green.bmp
printf 'not a bitmap' >bad.bmp
start_xvfb
make_prefix
write_settings NowX=600 NowY=300 width=108 height=108 "Design=hex:$design_hex"
start_clock

"$SORIKA_HOST_BUILD/tests/e2e/xdnd-drop" "$WIN" $((WX + 54)) $((WY + 54)) "$E2E_TMP/green.bmp" ||
  fail "the clock refused the drop"
expect_face picture.srk green.bmp

"$SORIKA_HOST_BUILD/tests/e2e/xdnd-drop" "$WIN" $((WX + 54)) $((WY + 54)) "$E2E_TMP/bad.bmp" ||
  fail "the clock refused the second drop"
# The picture must not go: a pause for a repaint that would take it away, then the look.
sleep 1
POLL_SECONDS=1 expect_face picture.srk green.bmp

xdotool mousemove $((WX + 54)) $((WY + 54))
open_menu
choose_item 8
wait_clock_exit
expect_eq "$(reg_value BmpFile)" "REG_SZ $(timeout 60 wine winepath -w "$E2E_TMP/green.bmp" | tr -d '\r')" \
  "BmpFile after the bad drop"
expect_eq "$(reg_value Design | cut -c$((11 + 63))-$((11 + 64)))" "00" "the pattern after the drop"
echo PASS
