# Dragging the face moves the window; with dodging switched on from the
# menu the clock swaps its place with the alternate place whenever the
# pointer comes onto it, and stays put while Shift is held, so that its menu
# can still be opened; exit stores the places and the flag.
source "$SORIKA_WIN32_E2E_DIR/lib.sh"
start_xvfb
make_prefix
write_settings NowX=300 NowY=200 OldX=700 OldY=500
start_clock
expect_eq "$WX $WY" "300 200" "stored place"

drag 324 224 100 50 10
expect_geometry "400 250" "place after dragging by (100, 50)"

open_menu
expect_eq "$(toggle_marks)" "checked - - " "check marks before dodging"
choose_item 3
xdotool sleep 0.5 mousemove 20 20 sleep 0.5 mousemove 424 274
poll moved_from "400 250 $WW $WH" || fail "the clock did not dodge the pointer"
aside="$WX $WY"
xdotool mousemove 20 20 sleep 0.5 mousemove $((WX + WW / 2)) $((WY + WH / 2))
expect_geometry "400 250" "the second dodge goes back"

# With Shift held the pointer reaches the face, and the menu opens.
# A dodge must not come: a pause for the clock to see the pointer, then a look.
xdotool mousemove 20 20 keydown shift sleep 0.5 mousemove 424 274 sleep 1
refresh_geometry
expect_eq "$WX $WY" "400 250" "no dodge while Shift is held"
open_menu
expect_eq "$(toggle_marks)" "checked - checked " "check marks with dodging"
choose_item 8
wait_clock_exit
xdotool keyup shift
expect_eq "$(reg_value YokeFlag)" "REG_DWORD 0x1" "YokeFlag"
expect_eq "$(reg_value NowX) $(reg_value NowY)" "REG_DWORD 0x190 REG_DWORD 0xfa" "saved place"
expect_eq "$(reg_value OldX) $(reg_value OldY)" \
  "REG_DWORD 0x$(printf %x "${aside% *}") REG_DWORD 0x$(printf %x "${aside#* }")" "saved alternate place"
echo PASS
