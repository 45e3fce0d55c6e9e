# Resting the pointer on the clock, which is not the active window, shows the
# date tip: the full date, the weekday and the time.
source "$SORIKA_E2E_DIR/lib.sh"
source "$SORIKA_E2E_DIR/ui_lib.sh"
write_settings NowX=600 NowY=300 width=48 height=48
start_xvfb
start_clock
weekdays=(日 月 火 水 木 金 土)
for attempt in 1 2; do
  before=$(date '+%Y %-m %-d %w %-H %-M')
  xdotool mousemove $((WX + 10)) $((WY + 24))
  sleep 0.2
  xdotool mousemove $((WX + 24)) $((WY + 24))
  tip=$(wait_windows '.*曜日.*' 1) || fail "no tooltip"
  read -r year month day weekday hour minute <<<"$(date '+%Y %-m %-d %w %-H %-M')"
  [ "$before" = "$year $month $day $weekday $hour $minute" ] && break
  xdotool mousemove 0 0
  sleep 5  # past the repaint of the new minute
done
text=$(xdotool getwindowname "$tip")
expect_eq "$text" "${year}年${month}月${day}日 ${weekdays[$weekday]}曜日 ${hour}時${minute}分" "the tip"
read -r tx ty tw th <<<"$(geometry_of "$tip")"
[ "$ty" -gt "$WY" ] || fail "the tip is not by the pointer"
stop_clock TERM
echo PASS
