# Dragging the face with the pointer (XTest) moves the window; the release
# stores the pointer's place as the alternate place; SIGHUP, the end of the
# session, saves both and exits with 0.
source "$SORIKA_E2E_DIR/lib.sh"
write_settings NowX=300 NowY=200 width=48 height=48
start_xvfb
start_clock
expect_eq "$WX $WY" "300 200" "start place"

xdotool mousemove 324 224 mousedown 1 mousemove 340 230 mousemove 380 250 mousemove 424 274 mouseup 1
expect_geometry "400 250 48 48" "place after the drag"

stop_clock HUP
expect_eq "$(setting NowX) $(setting NowY)" "400 250" "saved place"
expect_eq "$(setting OldX) $(setting OldY)" "424 274" "alternate place from the release"
echo PASS
