# A clock larger than the X server takes in one request (big requests stop
# at 16 MiB) still reaches the screen whole: its face, framed, is pixel for
# pixel the software rendering, rows past the first request's included.
# It goes there from memory shared with the server (MIT-SHM), which never
# outlives the clock (it is marked for removal while in use), and in
# plain requests from a server without the extension; both ways after a
# resize, and where another window uncovers part of it.
source "$SORIKA_E2E_DIR/lib.sh"
SCREEN_W=2600
SCREEN_H=1900
# Target #1 in red, green, blue and yellow, white hour dots, a black
# triangular hand 10 thick, the frame colour grey and on.
design_hex="ff,00,00,00,00,ff,00,00,00,00,ff,00,ff,ff,00,00,00,00,00,00,ff,ff,ff,00,80,80,80,00,0a,01,01,02,01,00,00,00"
write_design "$design_hex" "$E2E_TMP/design.srk"

# The ids of the clock's shared memory segments, and whether one exists.
clock_segments() {
  awk '/ \/SYSV[0-9a-f]+/ { print $5 }' "/proc/$CLOCK_PID/maps"
}
segment_exists() {
  awk -v id="$1" 'NR > 1 && $2 == id { found = 1 } END { exit !found }' /proc/sysvipc/shm
}
segment_gone() { ! segment_exists "$1"; }
expect_segments() {
  expect_eq "$(clock_segments | grep -c .)" "$1" "the clock's shared segments"
}

for sharing in on off; do
  # A client of 2480 x 1800 pixels: 17.9 MB of 32-bit pixels.
  write_settings NowX=40 NowY=30 width=2488 height=1808 FrameFlag=1 "Design=hex:$design_hex"
  if [ "$sharing" = on ]; then start_xvfb; else start_xvfb -extension MIT-SHM; fi
  start_clock
  expect_eq "$WX $WY $WW $WH" "40 30 2488 1808" "place and size from the settings ($sharing)"
  expect_face "$E2E_TMP/design.srk" 2480 1800
  first=$(clock_segments)
  expect_segments $([ "$sharing" = on ] && echo 1 || echo 0)

  # Another window over part of the clock, gone again: the part comes back
  # (looked at before the minute's paint would mend it).
  while s=$(date +%S); [ "${s#0}" -lt 5 ] || [ "${s#0}" -ge 45 ]; do sleep 0.5; done
  xev -geometry 700x500+1300+900 >/dev/null 2>&1 &
  cover=$!
  "$X11_PROBE" window "Event Tester" $((POLL_SECONDS * 1000)) >/dev/null || fail "no covering window"
  kill "$cover"
  wait "$cover" 2>/dev/null || true
  # Looked at for ten seconds at most, so the minute's paint cannot mend it.
  POLL_SECONDS=10 expect_face "$E2E_TMP/design.srk" 2480 1800

  # A new size gets a new image; the old segment goes.
  xdotool windowsize "$WIN" 2308 1608
  poll size_is "2308 1608" || true
  expect_eq "$WW $WH" "2308 1608" "the new size ($sharing)"
  expect_face "$E2E_TMP/design.srk" 2300 1600
  expect_segments $([ "$sharing" = on ] && echo 1 || echo 0)
  last=$(clock_segments)
  stop_clock TERM
  for segment in $first $last; do
    poll segment_gone "$segment" || fail "shared segment $segment outlived the clock"
  done
  stop_xvfb
done
echo PASS
