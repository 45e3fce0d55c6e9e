# Two alarms of the minute the clock starts in, the first once, the second
# daily: two notification boxes centred in the screen, above other windows,
# on every virtual desktop (the current one too); OK in each; on exit the one-time alarm is
# off, the daily one on; the sound said nothing on stderr.
source "$SORIKA_E2E_DIR/lib.sh"
source "$SORIKA_E2E_DIR/ui_lib.sh"
start_xvfb
# A desktop as a window manager announces it: the boxes must show on it.  A
# client stays connected (the spy), so the server does not reset and forget
# the root's property before the clock connects; it ends with the server.
# The spy prints the property's state once it is connected: wait for that.
xprop -root -spy _NET_CURRENT_DESKTOP >"$E2E_TMP/spy" 2>&1 &
for i in $(seq 1 50); do [ -s "$E2E_TMP/spy" ] && break; sleep 0.1; done
xprop -root -f _NET_CURRENT_DESKTOP 32c -set _NET_CURRENT_DESKTOP 2
xprop -root _NET_CURRENT_DESKTOP | grep -q '= 2$' || fail "could not announce a desktop"
# Not at the end of a minute: the first check comes a second after start.
[ "$((10#$(date +%S)))" -lt 50 ] || sleep $((62 - 10#$(date +%S)))
hh=$(printf %02x $((10#$(date +%H))))
mm=$(printf %02x $((10#$(date +%M))))
write_settings NowX=600 NowY=300 width=48 height=48 \
  "Alarm=hex:$hh,$mm,00,01,00,00,00,00,00,00,00,00,$hh,$mm,01,01,00,00,00,00,00,00,00,00"
start_clock
boxes=$(wait_windows SORIKA 2) || fail "two boxes did not open"
for box in $boxes; do
  read -r bx by bw bh <<<"$(geometry_of "$box")"
  # Centred to the pixel (an odd size leaves half a pixel either way).
  [ $((2 * bx + bw - SCREEN_W)) -ge -1 ] && [ $((2 * bx + bw - SCREEN_W)) -le 1 ] &&
    [ $((2 * by + bh - SCREEN_H)) -ge -1 ] && [ $((2 * by + bh - SCREEN_H)) -le 1 ] ||
    fail "the box at $bx $by $bw $bh is not centred"
  xprop -id "$box" _NET_WM_DESKTOP | grep -q "= 4294967295$" || fail "the box is not on every desktop"
  "$X11_PROBE" state "$box" | grep -qx _NET_WM_STATE_ABOVE || fail "the box does not stay on top"
done
# OK in both boxes, the top one first (both stand at the same place).
read -r DX DY _ _ <<<"$(geometry_of "$box")"
read_dialog_layout 110
boxes_left() { [ "$(other_windows SORIKA | grep -c .)" -eq "$1" ]; }
click_control 1
poll boxes_left 1 || fail "the first box stayed after its OK"
click_control 1
poll boxes_left 0 || fail "a box stayed after its OK"
stop_clock TERM
grep -q "^\"Alarm\"=hex:$hh,$mm,00,00,00,00,00,00,00,00,00,00,$hh,$mm,01,01," "$SETTINGS" ||
  fail "saved alarms: $(grep -A1 '"Alarm"' "$SETTINGS")"
# The boxes' sound, on a machine without a sound card, said nothing on stderr.
if grep -q '^ALSA lib' "$E2E_TMP/clock.log"; then fail "the sound library wrote: $(head -3 "$E2E_TMP/clock.log")"; fi
echo PASS
