# The design dialog's colour chooser and file dialogs are the system's:
# a colour changed in the chooser shows on the face; "設定の保存" writes the
# live design to the file named in the save dialog (the extension added),
# and "設定の読み込み" reads it back from the open dialog into the face.  The
# custom colours the chooser changes are the clock's.
source "$SORIKA_WIN32_E2E_DIR/lib.sh"
CAPTION="デザインの設定"
design() {
  printf '%s,00,00,00,00,ff,00,00,00,00,ff,00,ff,ff,00,00,00,00,00,00,ff,ff,ff,00,80,80,80,00,0a,%s,01,02,01,00,00,00' "$1" "$2"
}
start_xvfb
make_prefix
write_settings NowX=900 NowY=40 width=108 height=108 "Design=hex:$(design ff 00)"
write_design "$(design ff 00)" "$E2E_TMP/square.srk"
write_design "$(design ff 01)" "$E2E_TMP/triangle.srk"
write_design "$(design 80 00)" "$E2E_TMP/dark-red.srk"

# Clicks the centre of control ID of the open dialog captioned $2 (the
# design dialog unless given).
click_item() {
  local l t r b
  read -r l t r b <<<"$(probe item-rect "${2:-$CAPTION}" "$1")" || fail "no control $1 in ${2:-$CAPTION}"
  xdotool mousemove $(( (l + r) / 2 )) $(( (t + b) / 2 )) sleep 0.3 click 1 sleep 0.5
}
# Types a file name into the open file dialog captioned $1 and presses Enter.
choose_file() {
  probe dialog "$1" >/dev/null || fail "no dialog \"$1\""
  xdotool key ctrl+a type --delay 50 "$2"
  xdotool key Return
  dialog_gone "$1" || fail "the dialog \"$1\" stayed"
}

start_clock
open_menu
choose_item 6
probe dialog "$CAPTION" >/dev/null || fail "no design dialog"

click_item 1036  # 設定の保存
choose_file "Save As" "look"
poll test -f "$E2E_TMP/look.srk" || { ls -la "$E2E_TMP" >&2; fail "no look.srk"; }
cmp -s "$E2E_TMP/look.srk" "$E2E_TMP/square.srk" || fail "look.srk is not the live design"
ls -a "$E2E_TMP" | grep -q '^\.look\.srk\.' && fail "a temporary file was left"

click_item 1025  # 三角
expect_face "$E2E_TMP/triangle.srk"
click_item 1037  # 設定の読み込み
choose_file "Open" "look.srk"
expect_face "$E2E_TMP/square.srk"

# Colour 1 in the chooser: its red field set to 128.
click_item 1002
probe dialog "Color" >/dev/null || fail "no colour chooser"
click_item 706 "Color"
# Three characters at most: the old value is deleted first.
xdotool key End BackSpace BackSpace BackSpace type "128"
xdotool key Tab
click_item 712 "Color"  # Add to Custom Colors
click_item 1 "Color"
dialog_gone "Color" || fail "the chooser stayed"
expect_face "$E2E_TMP/dark-red.srk"

# Cancel puts the design back; the custom colour the chooser added stays and
# is stored at the exit.
click_item 2
dialog_gone "$CAPTION" || fail "Cancel did not close the dialog"
expect_face "$E2E_TMP/square.srk"
open_menu
choose_item 8
wait_clock_exit
custom=$(reg_value CustColors)
expect_eq "${custom:0:19}" "REG_BINARY 80000000" "the first custom colour"
echo PASS
