# Resting the pointer on the clock, which is not the active window, shows the
# date tooltip beside it.
source "$SORIKA_WIN32_E2E_DIR/lib.sh"
start_xvfb
make_prefix
write_settings NowX=400 NowY=300 width=108 height=108
start_clock
xdotool mousemove 20 20 sleep 0.5 mousemove $((WX + 40)) $((WY + 40)) sleep 0.3 mousemove $((WX + 42)) $((WY + 42))
tip=$(probe tooltip 20000) || fail "no tooltip"
read -r tx ty tw th <<<"$tip"
(( tw > 100 && th > 8 )) || fail "a tooltip of $tw x $th cannot hold the date"
(( tx > WX - 300 && tx < WX + WW + 300 && ty > WY - 100 && ty < WY + WH + 100 )) ||
  fail "the tooltip at ($tx, $ty) is not by the clock"
echo PASS
