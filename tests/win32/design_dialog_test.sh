# The design dialog opened from the menu has the template's sizes, and the
# clock is its preview: a hand shape clicked, a pattern picked with the
# keyboard in the list and the thickness slider moved a step show at once on
# the face, which is then what the software renderer draws for the changed
# design; Cancel puts the face back.
# Opened again, a change kept with OK is what the exit stores.
source "$SORIKA_WIN32_E2E_DIR/lib.sh"
CAPTION="デザインの設定"
# The bytes of a design: Target #1 in red, green, blue and yellow, white
# hour dots, a black hand of shape SHAPE and THICKNESS (10 unless given),
# pattern PATTERN, the frame colour grey and on.
design() {
  printf 'ff,00,00,00,00,ff,00,00,00,00,ff,00,ff,ff,00,00,00,00,00,00,ff,ff,ff,00,80,80,80,00,%s,%s,01,%s,01,00,00,00' \
    "${3:-0a}" "$1" "$2"
}
start_xvfb
make_prefix
write_settings NowX=900 NowY=40 width=108 height=108 "Design=hex:$(design 00 02)"
write_design "$(design 00 02)" "$E2E_TMP/square.srk"
write_design "$(design 01 02)" "$E2E_TMP/triangle.srk"
write_design "$(design 01 03)" "$E2E_TMP/triangle-target2.srk"
write_design "$(design 01 03 0b)" "$E2E_TMP/thicker.srk"

# Clicks the centre of control ID of the open dialog.
click_item() {
  local l t r b
  read -r l t r b <<<"$(probe item-rect "$CAPTION" "$1")" || fail "no control $1"
  xdotool mousemove $(( (l + r) / 2 )) $(( (t + b) / 2 )) sleep 0.3 click 1 sleep 0.5
}

open_design_dialog() {
  open_menu
  choose_item 6
  probe dialog "$CAPTION" >/dev/null || fail "no design dialog"
}

start_clock
expect_face "$E2E_TMP/square.srk"
open_design_dialog
probe check-template 106 "$CAPTION" || fail "the design dialog is not the template's"

click_item 1025  # 三角
expect_face "$E2E_TMP/triangle.srk"
# The list's edit field takes the focus; Down picks the next pattern.
click_item 1019
xdotool key Down
expect_face "$E2E_TMP/triangle-target2.srk"
# Tab goes on to the thickness slider; Right moves it one step.
xdotool key Tab sleep 0.3 key Right
expect_face "$E2E_TMP/thicker.srk"

click_item 2  # Cancel
dialog_gone "$CAPTION" || fail "Cancel did not close the dialog"
expect_face "$E2E_TMP/square.srk"

open_design_dialog
click_item 1025
click_item 1  # OK
dialog_gone "$CAPTION" || fail "OK did not close the dialog"
expect_face "$E2E_TMP/triangle.srk"
open_menu
choose_item 8
wait_clock_exit
expect_eq "$(reg_value Design)" "REG_BINARY $(design 01 02 | tr -d , | tr a-f A-F)" "the design kept with OK"
echo PASS
