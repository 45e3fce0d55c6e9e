# The X server going away under the clock (killed, crashed, closed with the
# session before any signal reaches the clock) is the end of the session:
# the clock saves what SIGTERM saves in the same state, then exits with a
# status that is not 0.  Each case is an end and a state: the server ended
# with SIGTERM or SIGKILL, or the clock itself with SIGTERM (what that state
# saves: the rule the server's cases follow); just after a drag of the face,
# or with the design dialog open and a change made in it, which the clock
# already shows and which SIGTERM saves as it stands.
source "$SORIKA_E2E_DIR/lib.sh"
source "$SORIKA_E2E_DIR/ui_lib.sh"

# Target #1 in red, green, blue and yellow, black hands 1 thick, white hour
# dots; in the dialog its hand shape becomes "三角" (byte 29, 1).
design="ff,00,00,00,00,ff,00,00,00,00,ff,00,ff,ff,00,00,00,00,00,00,ff,ff,ff,00,80,80,80,00,01,00,01,02,00,5a,a5,c3"
changed="ff,00,00,00,00,ff,00,00,00,00,ff,00,ff,ff,00,00,00,00,00,00,ff,ff,ff,00,80,80,80,00,01,01,01,02,00,5a,a5,c3"
write_design "$changed" "$E2E_TMP/changed.srk"

at_place() {
  refresh_geometry
  [ "$WX $WY" = "$1 $2" ]
}
clock_gone() { ! kill -0 "$CLOCK_PID" 2>/dev/null; }

# A 48 x 48 clock dragged by its face from (300, 200) to (400, 250); the
# release stores the pointer's place as the alternate place.
drag() {
  write_settings NowX=300 NowY=200 width=48 height=48
  start_clock
  xdotool mousemove 324 224 mousedown 1 mousemove 340 230 mousemove 380 250 mousemove 424 274 mouseup 1
  poll at_place 400 250 || fail "the drag did not move the clock: $WX $WY"
}
drag_saved() {
  expect_eq "$(setting NowX) $(setting NowY)" "400 250" "saved place $1"
  expect_eq "$(setting OldX) $(setting OldY)" "424 274" "saved alternate place $1"
}

# A clock of 200 x 100 client pixels; its design dialog opened from the
# menu and "三角" clicked, the face on the screen showing the change.
dialog_change() {
  write_settings NowX=300 NowY=100 width=208 height=108 "Design=hex:$design"
  start_clock
  xdotool mousemove $((WX + 100)) $((WY + 54)) click 3
  wait_windows SORIKA 1 >/dev/null || fail "no menu"
  xdotool key d
  local dialog
  dialog=$(wait_windows 'デザインの設定' 1) || fail "no design dialog"
  read -r DX DY DW DH <<<"$(geometry_of "$dialog")"
  xdotool mousemove $((DX + 166)) $((DY + 49)) click 1
  expect_face "$E2E_TMP/changed.srk" 200 100
}
dialog_change_saved() {
  expect_eq "$(setting Design)" "$(echo "$changed" | tr -d ,)" "saved design $1"
  expect_eq "$(setting NowX) $(setting NowY)" "300 100" "saved place $1"
}

# END is xvfb-SIGNAL or clock-SIGNAL; STATUS is the exit status expected,
# "nonzero" for any but 0.
cases=(
  # end       state          status
  "xvfb-TERM  drag           nonzero"
  "xvfb-KILL  drag           nonzero"
  "xvfb-TERM  dialog_change  nonzero"
  "xvfb-KILL  dialog_change  nonzero"
  "clock-TERM dialog_change  0"
)
for row in "${cases[@]}"; do
  read -r end state want <<<"$row"
  what="$state, then $end"
  rm -f "$SETTINGS"
  start_xvfb
  "$state"
  case "$end" in
    xvfb-*) kill -"${end#xvfb-}" "$XVFB_PID" ;;
    clock-*) kill -"${end#clock-}" "$CLOCK_PID" ;;
  esac
  poll clock_gone || fail "the clock did not end: $what"
  status=0
  wait "$CLOCK_PID" || status=$?
  CLOCK_PID=
  if [ "$want" = nonzero ]; then
    [ "$status" -ne 0 ] || fail "exit status 0: $what"
  else
    expect_eq "$status" "$want" "exit status: $what"
  fi
  "${state}_saved" "($what)"
  echo "ok: $what, exit status $status"
  kill "$XVFB_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=
done
echo PASS
