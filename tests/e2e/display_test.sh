# Without a display, or with one out of reach, the clock says so and exits
# with 1, on a Wayland session without XWayland naming XWayland; on a Wayland session it runs through
# XWayland (xcb), even when QT_QPA_PLATFORM asks for Wayland; a place wholly
# off every screen starts at the first-start place; TopMostFlag makes the
# window start above others.
source "$SORIKA_E2E_DIR/lib.sh"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$SORIKA_BIN" >"$E2E_TMP/out" 2>&1 || status=$?
expect_eq "$status" "1" "exit code without a display"
grep -q "no X display" "$E2E_TMP/out" || fail "no message without a display: $(cat "$E2E_TMP/out")"
status=0
env -u DISPLAY WAYLAND_DISPLAY=wayland-0 "$SORIKA_BIN" >"$E2E_TMP/out" 2>&1 || status=$?
expect_eq "$status" "1" "exit code on Wayland without XWayland"
grep -q "needs XWayland" "$E2E_TMP/out" || fail "no word of XWayland: $(cat "$E2E_TMP/out")"
status=0
env -u DISPLAY WAYLAND_DISPLAY=wayland-0 QT_QPA_PLATFORM=wayland "$SORIKA_BIN" >"$E2E_TMP/out" 2>&1 || status=$?
expect_eq "$status" "1" "exit code on Wayland without XWayland, the Wayland platform asked for"
status=0
env DISPLAY=:65533 "$SORIKA_BIN" >"$E2E_TMP/out" 2>&1 || status=$?
expect_eq "$status" "1" "exit code with a display out of reach"
grep -q 'cannot open the X display ":65533"' "$E2E_TMP/out" || fail "no message for a display out of reach: $(cat "$E2E_TMP/out")"
[ ! -f "$SETTINGS" ] || fail "settings written without a display"

write_settings NowX=5000 NowY=3000 width=60 height=60 TopMostFlag=1
start_xvfb
WAYLAND_DISPLAY=wayland-0 QT_QPA_PLATFORM=wayland "$SORIKA_BIN" >"$E2E_TMP/clock.log" 2>&1 &
CLOCK_PID=$!
wait_window
expect_eq "$WX $WY $WW $WH" "$((SCREEN_W - 60)) 0 60 60" "place off every screen"
"$X11_PROBE" state "$WIN" | grep -qx _NET_WM_STATE_ABOVE || fail "not above others with TopMostFlag"
stop_clock TERM
expect_eq "$(setting NowX) $(setting TopMostFlag)" "$((SCREEN_W - 60)) 1" "saved"
echo PASS
