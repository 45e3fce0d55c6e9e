# A one-time alarm set for the coming minute opens its notification box when
# that minute comes, with the alarm's time as its text and the template's
# sizes; its OK switches the alarm off, which the exit stores.
source "$SORIKA_WIN32_E2E_DIR/lib.sh"
# Far enough from the minute's end for the clock to be up before it turns.
while s=$(date +%S); [ "${s#0}" -ge 45 ]; do sleep 1; done
next=$(date -d '+1 minute' +'%H %M')
read -r hh mm <<<"$next"
hh=$((10#$hh)) mm=$((10#$mm))
start_xvfb
make_prefix
write_settings "Alarm=hex:$(printf '%02x,%02x,00,01' "$hh" "$mm"),00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00"
start_clock
probe dialog SORIKA 100000 >"$E2E_TMP/box" || fail "no notification box for $hh:$mm"
grep -qx "item 1035 ${hh}時${mm}分です。" "$E2E_TMP/box" || { cat "$E2E_TMP/box" >&2; fail "the box's text"; }
probe check-template 110 SORIKA || fail "the notification box is not the template's"
read -r _ ox oy <<<"$(grep '^ok ' "$E2E_TMP/box")"
xdotool mousemove "$ox" "$oy" click 1
dialog_gone SORIKA || fail "OK did not close the box"
open_menu
choose_item 8
wait_clock_exit
expect_eq "$(reg_value Alarm)" "REG_BINARY $(printf '%02X%02X0000' "$hh" "$mm")$(printf '0%.0s' $(seq 40))" \
  "the one-time alarm is off"
echo PASS
