# Started at the same moment as a window manager (as at login), the clock
# knows where it really stands: openbox adopts it while still taking the
# screen, so the clock's idea of its place could stay at the frame's (0, 0)
# and every click and the saved place with it.  Many starts, each together
# with a fresh openbox; every other one dragged by its face; the saved NowX
# and NowY must be the real place each time.
source "$SORIKA_E2E_DIR/lib.sh"
command -v openbox >/dev/null || fail "openbox is not installed (scripts/deps.sh)"
ROUNDS=24
WM_PID=
stop_wm() {
  [ -n "$WM_PID" ] && { kill "$WM_PID" 2>/dev/null; wait "$WM_PID" 2>/dev/null || true; }
  WM_PID=
}
trap 'stop_wm; cleanup' EXIT
start_xvfb
export HOME="$E2E_TMP"  # openbox's own files stay in the test's folder

managed() { xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q "$(printf '0x%x' "$WIN")"; }

wrong=0
for round in $(seq 1 "$ROUNDS"); do
  write_settings NowX=300 NowY=200 width=48 height=48
  openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
  WM_PID=$!
  "$SORIKA_BIN" >"$E2E_TMP/clock.log" 2>&1 &
  CLOCK_PID=$!
  # A window manager still taking the screen maps a new window only once
  # something wakes it: a change of a root property does.
  line=
  for wake in $(seq 1 20); do
    line=$("$X11_PROBE" window SORIKA 500 2>/dev/null) && break
    xprop -root -f _SORIKA_E2E_WAKE 32c -set _SORIKA_E2E_WAKE "$wake"
  done
  [ -n "$line" ] || { cat "$E2E_TMP/clock.log" >&2; fail "round $round: the clock was never mapped"; }
  read -r WIN WX WY WW WH <<<"$line"
  expect_geometry "300 200" "round $round: the place openbox gave"
  if [ $((round % 2)) -eq 0 ]; then
    # Dragged once openbox lists the clock among the windows it manages, and
    # after a moment, as a hand would take: a press that comes while openbox
    # still sets the window up is its own, not the clock's.
    poll managed || true
    sleep 0.3
    xdotool mousemove 324 224 mousedown 1 mousemove 340 234 mousemove 364 254 mouseup 1
    poll geometry_is "340 230" || { echo "round $round: not dragged, at $WX $WY" >&2; wrong=$((wrong + 1)); }
  fi
  stop_clock TERM
  saved="$(setting NowX) $(setting NowY)"
  [ "$saved" = "$WX $WY" ] || { echo "round $round: saved $saved, stood at $WX $WY" >&2; wrong=$((wrong + 1)); }
  stop_wm
done
expect_eq "$wrong" 0 "rounds with a wrong place"
echo PASS
