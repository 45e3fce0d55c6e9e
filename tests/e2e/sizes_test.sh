# A stored size of nothing starts the clock at the smallest size, visible,
# round and saved as such; a resize from outside to 32767 x 32767 is put back
# within the screen and its frame without the clock taking the memory such a
# window would need.
source "$SORIKA_E2E_DIR/lib.sh"
source "$SORIKA_E2E_DIR/ui_lib.sh"
write_settings NowX=300 NowY=200 width=0 height=-5 FrameFlag=1
start_xvfb
start_clock
expect_eq "$WX $WY $WW $WH" "300 200 16 16" "place and size of a clock stored with no size"

xdotool windowsize "$WIN" 32767 32767
poll size_is "$((SCREEN_W + 8)) $((SCREEN_H + 8))" || true
expect_eq "$WW $WH" "$((SCREEN_W + 8)) $((SCREEN_H + 8))" "size after a resize to 32767 x 32767"
# The memory such a window would take must not be taken: a pause for the
# clock to have painted at the new size, then a look.
sleep 0.5
rss=$(awk '/^VmHWM/ {print $2}' "/proc/$CLOCK_PID/status")
[ "$rss" -lt 400000 ] || fail "the clock's memory peaked at $rss kB"
kill -0 "$CLOCK_PID" || fail "the clock went away"
stop_clock TERM
expect_eq "$(setting width) $(setting height)" "$((SCREEN_W + 8)) $((SCREEN_H + 8))" "saved size"
echo PASS
