# The design dialog of the real clock, driven as a user would: opened from
# the menu at the template's place from the clock's client area; a pattern
# chosen from the list, "三角" clicked, the thickness slider dragged and a
# colour picked in the colour chooser, the clock on the screen equal after
# each step to the software rendering of the design now; Cancel brings the
# face back; OK keeps a change; a design saved through the file dialog and
# loaded back into a changed design; exit saves the design and the custom
# colours.
source "$SORIKA_E2E_DIR/lib.sh"
source "$SORIKA_E2E_DIR/ui_lib.sh"

# Target #1 in red, green, blue and yellow, black hands 1 thick, white hour
# dots, no frame colour; reserved bytes that must come through unchanged.
original="ff,00,00,00,00,ff,00,00,00,00,ff,00,ff,ff,00,00,00,00,00,00,ff,ff,ff,00,80,80,80,00,01,00,01,02,00,5a,a5,c3"
design=$original
# A client of 200 x 100: the dialog, 104 pixels below its top, leaves the
# whole face in sight.
write_settings NowX=300 NowY=100 width=208 height=108 "Design=hex:$original"

# The design with byte N (0 to 35) set to the hex byte V.
with_byte() {
  local IFS=, bytes
  read -r -a bytes <<<"$1"
  bytes[$2]=$3
  echo "${bytes[*]}"
}
expect_design_face() {
  write_design "$1" "$E2E_TMP/live.srk"
  expect_face "$E2E_TMP/live.srk" 200 100
}
# A click on control ID (or its part), then a moment before the next input.
click_dialog() {
  click_control "$@"
  sleep 0.4
}
open_dialog() {
  xdotool mousemove $((WX + 100)) $((WY + 54)) click 3
  wait_windows SORIKA 1 >/dev/null || fail "no menu"
  xdotool key d
  dialog=$(wait_windows 'デザインの設定' 1) || fail "no design dialog"
  read -r DX DY DW DH <<<"$(geometry_of "$dialog")"
  read_dialog_layout 106
}
# Types into the file name field of a file dialog titled $1 and presses
# Enter.  On a starved machine keys typed while the dialog still fills its
# list can go astray; then the field is selected whole and typed again.
answer_file_dialog() {
  local box try
  box=$(wait_windows "$1" 1) || fail "no file dialog \"$1\""
  wait_focus "$box" || fail "the file dialog \"$1\" never had the focus"
  sleep 0.3
  for try in 1 2 3; do
    xdotool key ctrl+a
    xdotool type "$2"
    xdotool key Return
    wait_gone "$1" 10 && return 0
  done
  fail "the file dialog \"$1\" stayed"
}

start_xvfb
start_clock
expect_design_face "$design"

open_dialog
# The template's place and size at the dialog font's base units, the place
# from the client's top-left corner.
read -r x y w h <<<"$(dialog_box)"
expect_eq "$DX $DY $DW $DH" "$((WX + 4 + x)) $((WY + 4 + y)) $w $h" "the design dialog's place and size"

# The pattern list: open it, go down five from "Target #1" to "Check #2".
click_dialog 1019 arrow
xdotool key Down Down Down Down Down Return
design=$(with_byte "$design" 31 07)
expect_design_face "$design"

click_dialog 1025 click  # 三角
design=$(with_byte "$design" 29 01)
expect_design_face "$design"

# The thumb, at 1, dragged to the right in steps of an eighth of the
# slider: after each step the face is the rendering of some thickness, never
# less than the step before, and it changes during the drag, before the
# button is let go.
# One look at the face: FOUND is the thickness from $1 up it shows, if any.
thickness_shown() {
  local t s now
  FOUND=
  while s=$(date +%S); [ "${s#0}" -lt 5 ] || [ "${s#0}" -ge 55 ]; do sleep 0.5; done
  import -window root -depth 8 "$E2E_TMP/shot.ppm"
  now=$(date +%H:%M)
  for t in $(seq "$1" 40); do
    write_design "$(with_byte "$design" 28 "$(printf %02x "$t")")" "$E2E_TMP/t.srk"
    "$SORIKA_TOOLS/face-render" "$E2E_TMP/t.srk" 200 100 "$now" >"$E2E_TMP/t.ppm"
    if "$X11_PROBE" facediff "$E2E_TMP/shot.ppm" "$WIN" 4 4 "$E2E_TMP/t.ppm" >/dev/null; then
      FOUND=$t
      return 0
    fi
  done
  return 1
}
read -r tx ty <<<"$(dialog_point 1022 thumb)"
read -r _ _ slider_w _ <<<"$(dialog_rect 1022)"
xdotool mousemove $((DX + tx)) $((DY + ty)) mousedown 1
sleep 0.3
last=0
seen=""
for step in 1 2 3 4 5; do
  xdotool mousemove $((DX + tx + slider_w * step / 8)) $((DY + ty))
  # The face may lag behind the thumb: looked at until it shows some
  # thickness, and past the one it showed before when it can.
  poll thickness_shown "$((last + 1))" || thickness_shown "$((last > 0 ? last : 1))" ||
    fail "after drag step $step the face is no rendering of a thickness from $last up"
  last=$FOUND
  seen="$seen $FOUND"
done
xdotool mouseup 1
echo "thickness after each drag step:$seen"
[ "$(echo "$seen" | tr ' ' '\n' | sort -u | grep -c .)" -ge 4 ] || fail "the face did not follow the drag: $seen"
design=$(with_byte "$design" 28 "$(printf %02x "$last")")
expect_design_face "$design"

# Colour 1 in the colour chooser: #123456 typed into its HTML field, and
# added to the custom colours, then OK.
click_dialog 1002
# Qt's dialogs speak the clock's language: "Select Color", "Save As" and
# "Open" in Japanese.
chooser=$(wait_windows '色を選択' 1) || fail "no colour chooser titled in Japanese"
wait_focus "$chooser" || fail "the colour chooser never had the focus"
sleep 0.3
xdotool key alt+h ctrl+a
xdotool type '#123456'
xdotool key Tab
sleep 0.3
xdotool key alt+a
sleep 0.3
xdotool key Return
wait_gone '色を選択' || fail "the colour chooser stayed"
design=$(with_byte "$(with_byte "$(with_byte "$design" 0 12)" 1 34)" 2 56)
expect_design_face "$design"

# Cancel: the face as before the dialog.
click_dialog 2
wait_gone 'デザインの設定' || fail "Cancel did not close the dialog"
design=$original
expect_design_face "$design"

# OK keeps a change.
open_dialog
click_dialog 1025 click  # 三角
click_dialog 1  # OK
wait_gone 'デザインの設定' || fail "OK did not close the dialog"
design=$(with_byte "$design" 29 01)
expect_design_face "$design"

# Saved through the file dialog, a name typed without its extension.
open_dialog
click_dialog 1036  # 設定の保存
answer_file_dialog '名前を付けて保存' "$E2E_TMP/mine"
write_design "$design" "$E2E_TMP/expected.srk"
# The file is written once the dialog has gone: give a busy machine a moment.
poll cmp -s "$E2E_TMP/mine.srk" "$E2E_TMP/expected.srk" || true
cmp -s "$E2E_TMP/mine.srk" "$E2E_TMP/expected.srk" || fail "the saved design file: $(od -An -tx1 "$E2E_TMP/mine.srk" | tr -d "\n")"
# Changed, then loaded back.
click_dialog 1026 click  # 細線
expect_design_face "$(with_byte "$design" 29 02)"
click_dialog 1037  # 設定の読み込み
answer_file_dialog '開く' "$E2E_TMP/mine.srk"
expect_design_face "$design"
click_dialog 1  # OK

# Exit writes the design and the custom colour added in the chooser.
xdotool mousemove $((WX + 100)) $((WY + 54)) click 3
wait_windows SORIKA 1 >/dev/null || fail "no menu for exit"
xdotool key x
wait_clock_exit
expect_eq "$(setting Design)" "$(echo "$design" | tr -d ,)" "saved design"
expect_eq "$(setting CustColors | cut -c1-8)" 12345600 "the first custom colour"
echo PASS
