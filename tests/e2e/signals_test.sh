# The clock answers the end of the session (SIGTERM, SIGHUP) in every state
# and saves: while the start-up's picture message is up because BmpFile
# names a FIFO (which must not hang the start), after a FIFO was dropped on
# it, under its modal about box and while its menu is open.
source "$SORIKA_E2E_DIR/lib.sh"
source "$SORIKA_E2E_DIR/ui_lib.sh"
fifo="$E2E_TMP/fifo.bmp"
mkfifo "$fifo"
# The picture pattern, whose picture cannot be loaded.
picture_design="c0,c0,c0,00,80,80,80,00,40,40,40,00,20,20,20,00,00,00,00,00,ff,ff,ff,00,80,80,80,00,02,00,00,00,00,00,00,00"
start_xvfb

# Ends the clock with SIGNAL and checks its exit code
# and the saved OldX.
end_and_check() {
  local signal=$1 state=$2 i
  kill -"$signal" "$CLOCK_PID"
  poll clock_gone || { kill -KILL "$CLOCK_PID"; fail "SIG$signal did not end the clock $state"; }
  local status=0
  wait "$CLOCK_PID" || status=$?
  CLOCK_PID=
  expect_eq "$status" 0 "exit code after SIG$signal $state"
  expect_eq "$(setting OldX)" 11 "OldX saved $state"
  rm -f "$SETTINGS"
}

write_settings NowX=600 NowY=300 OldX=11 "Design=hex:$picture_design" "BmpFile=\"$fifo\""
"$SORIKA_BIN" >"$E2E_TMP/clock.log" 2>&1 &
CLOCK_PID=$!
"$X11_PROBE" window SORIKA 15000 >/dev/null ||
  { kill -KILL "$CLOCK_PID"; fail "neither the picture message nor the clock came up"; }
end_and_check TERM "under the start-up's picture message"

write_settings NowX=600 NowY=300 OldX=11
start_clock
# xdnd-drop returns once the clock has finished the drop.
"$XDND_DROP" "$WIN" $((WX + 24)) $((WY + 24)) "$fifo" || fail "the clock refused the drop"
end_and_check HUP "after a FIFO was dropped on it"

write_settings NowX=600 NowY=300 OldX=11
start_clock
xdotool mousemove $((WX + 24)) $((WY + 24)) click 3
wait_windows SORIKA 1 >/dev/null || fail "no menu"
xdotool key z
wait_windows 'SORIKAについて' 1 >/dev/null || fail "no about box"
end_and_check TERM "under the about box"

write_settings NowX=600 NowY=300 OldX=11
start_clock
xdotool mousemove $((WX + 24)) $((WY + 24)) click 3
wait_windows SORIKA 1 >/dev/null || fail "no menu"
end_and_check HUP "with the menu open"
echo PASS
