# The alarm dialog of the real clock, used as a person would: from the menu
# it opens centred on the pointer; on the third tab the spinner arrows and
# the arrow key set an alarm for the coming minute, "毎日(&E)" and "O&N"
# switch it on, OK keeps it, and within that minute its notification box
# opens.  Edits of other alarms (a held arrow among them) end in Cancel and
# leave the table as OK left it, which is what the exit saves.
source "$SORIKA_E2E_DIR/lib.sh"
source "$SORIKA_E2E_DIR/ui_lib.sh"
# Room for the edits before the minute ends.
[ "$((10#$(date +%S)))" -lt 40 ] || sleep $((61 - 10#$(date +%S)))
read -r th tm <<<"$(date -d '+1 min' '+%-H %-M')"
# Alarm 2 starts one hour step and three minute steps away, off, once.
if [ "$th" -gt 0 ]; then ph=$((th - 1)) hour_arrow=up; else ph=1 hour_arrow=down; fi
if [ "$tm" -ge 3 ]; then pm=$((tm - 3)) minute_arrow=up minute_key=Up; else pm=$((tm + 3)) minute_arrow=down minute_key=Down; fi
hex() { printf %02x "$1"; }
a0="$(hex $(((th + 12) % 24))),1e,00,01"  # on, once, never the coming minute
a1="06,00,01,00"
a2="$(hex "$ph"),$(hex "$pm"),00,00"
a5="$(hex $(((th + 6) % 24))),0f,01,01"
write_settings NowX=600 NowY=300 width=48 height=48 "Alarm=hex:$a0,$a1,$a2,00,00,00,00,00,00,00,00,$a5"
start_xvfb
start_clock
cx=$((WX + WW / 2))
cy=$((WY + WH / 2))
TITLE='SORIKA - アラームの設定'

# Opens the dialog from the menu by its mnemonic; its place in DX, DY, DW, DH.
open_dialog() {
  xdotool mousemove "$cx" "$cy" click 3
  wait_windows SORIKA 1 >/dev/null || fail "no menu"
  xdotool key r
  local dialog
  dialog=$(wait_windows "$TITLE" 1) || fail "no alarm dialog"
  read -r DX DY DW DH <<<"$(geometry_of "$dialog")"
}
# A click at a point of the dialog's client area (pixels of the dialog
# font's 7 x 13 base units: x * 7 / 4, y * 13 / 8 from the dialog units).
click_at() {
  xdotool mousemove $((DX + $1)) $((DY + $2)) click 1
  sleep 0.15
}
# The tab row starts at (9, 8); its tabs are their labels' widths (34 pixels
# for a time, 23 for "OFF") with 6 pixels either side.
click_tab() { click_at $((9 + $1)) 20; }
HOUR_UP="58 52" HOUR_DOWN="58 62" MINUTE_UP="121 52" MINUTE_DOWN="121 62"
ONCE="166 49" DAILY="166 73" ON="34 106" OFF="82 106" OK="114 150" CANCEL="210 150"
arrow() { [ "$1" = up ] && echo "$2" || echo "$3"; }

open_dialog
[ "$DW $DH" = "270 171" ] || fail "the dialog is $DW x $DH"
[ $((2 * DX + DW - 2 * cx)) -ge -1 ] && [ $((2 * DX + DW - 2 * cx)) -le 1 ] &&
  [ $((2 * DY + DH - 2 * cy)) -ge -1 ] && [ $((2 * DY + DH - 2 * cy)) -le 1 ] ||
  fail "the dialog at $DX $DY is not centred on the pointer at $cx $cy"
# The clock is disabled under the modal dialog: no menu opens on it.
xdotool mousemove "$cx" "$cy" click 3
sleep 0.4
[ -z "$(other_windows SORIKA)" ] || fail "the clock opened its menu under the alarm dialog"
# Labels 46, 35, 35, ...: the third tab's middle is at 46 + 35 + 17.
click_tab 98
click_at $(arrow $hour_arrow "$HOUR_UP" "$HOUR_DOWN")
click_at $(arrow $minute_arrow "$MINUTE_UP" "$MINUTE_DOWN")
click_at $(arrow $minute_arrow "$MINUTE_UP" "$MINUTE_DOWN")
# The arrow gave the focus to the minute's edit: the key steps it too.
xdotool key "$minute_key"
sleep 0.15
click_at $DAILY
click_at $ON
click_at $OK
sleep 0.3
[ -z "$(other_windows "$TITLE")" ] || fail "OK did not close the dialog"

# Edits of alarms 0, 5 and 1, then Cancel; then Escape after an edit.
open_dialog
xdotool mousemove $((DX + 58)) $((DY + 52)) mousedown 1
sleep 1  # held: it repeats
xdotool mouseup 1
sleep 0.15
click_tab 220  # labels 46, 35, 46, 35, 35: the sixth from 197
click_at $ONCE
click_at $MINUTE_DOWN
click_tab 63
click_at $ON
click_at $CANCEL
[ -z "$(other_windows "$TITLE")" ] || fail "Cancel did not close the dialog"
open_dialog
click_at $OFF
xdotool key Escape
sleep 0.3
[ -z "$(other_windows "$TITLE")" ] || fail "Escape did not close the dialog"

# Within the coming minute its box opens (the clock's own timer).
deadline=$(($(date +%s) + 75))
while box=$(other_windows SORIKA || true); [ -z "$box" ]; do
  [ "$(date +%s)" -lt "$deadline" ] || fail "no notification box for $th:$tm"
  sleep 0.5
done
[ "$(date '+%-H %-M')" = "$th $tm" ] || fail "the box opened at $(date +%T), not $th:$tm"
read -r bx by bw bh <<<"$(geometry_of "$box")"
xdotool mousemove $((bx + bw - 30)) $((by + bh - 20)) click 1
sleep 0.3
[ -z "$(other_windows SORIKA)" ] || fail "the box stayed after its OK"

# Exit from the menu saves the table as OK left it.
xdotool mousemove "$cx" "$cy" click 3
wait_windows SORIKA 1 >/dev/null || fail "no menu for the exit"
xdotool key x
wait_clock_exit
expect_eq "$(setting Alarm)" \
  "$(echo "$a0,$a1,$(hex "$th"),$(hex "$tm"),01,01,00,00,00,00,00,00,00,00,$a5" | tr -d ,)" "saved alarms"
echo PASS
