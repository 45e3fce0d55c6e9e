# Cursor dodging: the pointer coming onto the face sends the clock to the
# alternate place (and makes its old place the alternate one); with Shift
# held it stays and can be dragged.
source "$SORIKA_E2E_DIR/lib.sh"
write_settings NowX=300 NowY=200 width=48 height=48 YokeFlag=1 OldX=600 OldY=400
start_xvfb
start_clock
xdotool mousemove 10 10
xdotool mousemove 324 224
expect_geometry "600 400" "place after the pointer came onto the face"

xdotool mousemove 10 10 keydown shift
xdotool mousemove 624 424
# A dodge must not come: a pause for the clock to see the pointer, then a look.
sleep 0.5
refresh_geometry
expect_eq "$WX $WY" "600 400" "Shift held: the clock stays"
# Shift is read live at each hit test, so it stays down until the window
# has followed the drag, as a hand would hold it.
xdotool mousedown 1 mousemove 640 430 mousemove 674 444 mouseup 1
expect_geometry "650 420" "dragged with Shift held"
xdotool keyup shift

stop_clock TERM
expect_eq "$(setting OldX) $(setting OldY)" "674 444" "alternate place"
expect_eq "$(setting YokeFlag)" "1" "dodging flag"
echo PASS
