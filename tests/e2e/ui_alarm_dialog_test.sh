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
alarms="$a0,$a1,$a2,00,00,00,00,00,00,00,00,$a5"
# What OK keeps: alarm 2 at the coming minute, every day, on.
kept="$a0,$a1,$(hex "$th"),$(hex "$tm"),01,01,00,00,00,00,00,00,00,00,$a5"
write_settings NowX=600 NowY=300 width=48 height=48 "Alarm=hex:$alarms"
start_xvfb
start_clock
cx=$((WX + WW / 2))
cy=$((WY + WH / 2))
TITLE='SORIKA - アラームの設定'

# Opens the dialog from the menu by its mnemonic, its tabs labelled for the
# alarm table $1; its place in DX, DY, DW, DH, its layout read.
open_dialog() {
  xdotool mousemove "$cx" "$cy" click 3
  wait_windows SORIKA 1 >/dev/null || fail "no menu"
  xdotool key r
  local dialog
  dialog=$(wait_windows "$TITLE" 1) || fail "no alarm dialog"
  read -r DX DY DW DH <<<"$(geometry_of "$dialog")"
  read_dialog_layout 109 "$1"
}
# A click on control ID (or its part), then a moment before the next input.
click_at() {
  click_control "$@"
  sleep 0.15
}
click_tab() { click_at 1027 "tab$1"; }
HOUR=1034 MINUTE=1035 ONCE=1030 DAILY=1031 ON=1032 OFF=1033 OK=1 CANCEL=2

open_dialog "$alarms"
read -r _ _ w h <<<"$(dialog_box)"
[ "$DW $DH" = "$w $h" ] || fail "the dialog is $DW x $DH, not the template's $w x $h"
[ $((2 * DX + DW - 2 * cx)) -ge -1 ] && [ $((2 * DX + DW - 2 * cx)) -le 1 ] &&
  [ $((2 * DY + DH - 2 * cy)) -ge -1 ] && [ $((2 * DY + DH - 2 * cy)) -le 1 ] ||
  fail "the dialog at $DX $DY is not centred on the pointer at $cx $cy"
# The clock is disabled under the modal dialog: no menu may open on it (a
# pause for one that must not come, then a look).
xdotool mousemove "$cx" "$cy" click 3
sleep 0.4
[ -z "$(other_windows SORIKA)" ] || fail "the clock opened its menu under the alarm dialog"
click_tab 2
click_at $HOUR "$hour_arrow"
click_at $MINUTE "$minute_arrow"
click_at $MINUTE "$minute_arrow"
# The arrow gave the focus to the minute's edit: the key steps it too.
xdotool key "$minute_key"
sleep 0.15
click_at $DAILY click
click_at $ON click
click_at $OK
wait_gone "$TITLE" || fail "OK did not close the dialog"

# Edits of alarms 0, 5 and 1, then Cancel; then Escape after an edit.
open_dialog "$kept"
point_control $HOUR up
xdotool mousedown 1
sleep 1  # held for a second: it repeats
xdotool mouseup 1
sleep 0.15
click_tab 5
click_at $ONCE click
click_at $MINUTE down
click_tab 1
click_at $ON click
click_at $CANCEL
wait_gone "$TITLE" || fail "Cancel did not close the dialog"
open_dialog "$kept"
click_at $OFF click
xdotool key Escape
wait_gone "$TITLE" || fail "Escape did not close the dialog"

# Within the coming minute its box opens (the clock's own timer).
deadline=$(($(date +%s) + 75))
while box=$(other_windows SORIKA || true); [ -z "$box" ]; do
  [ "$(date +%s)" -lt "$deadline" ] || fail "no notification box for $th:$tm"
  sleep 0.5
done
[ "$(date '+%-H %-M')" = "$th $tm" ] || fail "the box opened at $(date +%T), not $th:$tm"
read -r DX DY _ _ <<<"$(geometry_of "$box")"
read_dialog_layout 110
click_control 1
wait_gone SORIKA || fail "the box stayed after its OK"

# Exit from the menu saves the table as OK left it.
xdotool mousemove "$cx" "$cy" click 3
wait_windows SORIKA 1 >/dev/null || fail "no menu for the exit"
xdotool key x
wait_clock_exit
expect_eq "$(setting Alarm)" "$(echo "$kept" | tr -d ,)" "saved alarms"
echo PASS
