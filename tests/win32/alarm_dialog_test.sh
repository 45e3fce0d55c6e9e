# The alarm dialog opened from the menu has the template's sizes; the tab
# control's change of tab shows that alarm's stored time, the spinners step
# it and the radio buttons set it, and what OK keeps is what the exit stores.
source "$SORIKA_WIN32_E2E_DIR/lib.sh"
CAPTION="SORIKA - アラームの設定"
# Alarm 1 starts off, at a time whose hour plus three is never now's (so it
# cannot ring while the test runs).
hour=$(( (10#$(date +%H) + 6) % 20 ))
start_xvfb
make_prefix
write_settings "Alarm=hex:00,00,00,00,$(printf '%02x' "$hour"),1e,01,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00"

# Clicks the upper arrow of spinner ID of the open dialog.
spin_up() {
  local l t r b
  read -r l t r b <<<"$(probe item-rect "$CAPTION" "$1")" || fail "no spinner $1"
  xdotool mousemove $(( (l + r) / 2 )) $(( t + (b - t) / 4 )) sleep 0.3 click 1 sleep 0.3
}
click_item() {
  local l t r b
  read -r l t r b <<<"$(probe item-rect "$CAPTION" "$1")" || fail "no control $1"
  xdotool mousemove $(( (l + r) / 2 )) $(( (t + b) / 2 )) sleep 0.3 click 1 sleep 0.5
}

start_clock
open_menu
choose_item 5
probe dialog "$CAPTION" >/dev/null || fail "no alarm dialog"
probe check-template 109 "$CAPTION" || fail "the alarm dialog is not the template's"
expect_items "$CAPTION" "0:0" "alarm 0 shown first" 1028 1029

# A click on the second tab.
read -r l t r b <<<"$(probe tab-rect "$CAPTION" 1027 1)" || fail "no second tab"
xdotool mousemove $(( (l + r) / 2 )) $(( (t + b) / 2 )) sleep 0.3 click 1 sleep 0.5
expect_items "$CAPTION" "$hour:30" "alarm 1 shown on its tab" 1028 1029
for i in 1 2 3; do spin_up 1034; done
for i in 1 2 3 4 5; do spin_up 1035; done
click_item 1032  # ON
click_item 1030  # once
expect_items "$CAPTION" "$((hour + 3)):35" "the spinners' steps" 1028 1029
click_item 1  # OK
dialog_gone "$CAPTION" || fail "OK did not close the dialog"

open_menu
choose_item 8
wait_clock_exit
expect_eq "$(reg_value Alarm)" \
  "REG_BINARY 00000000$(printf '%02X23' $((hour + 3)))0001$(printf '0%.0s' $(seq 32))" "the alarms kept with OK"
echo PASS
