# First start with no settings: a 48 x 48 round clock at the top-right corner
# of the screen, its shape the elliptic region of (4, 4, 43, 43), a tool
# window without a taskbar entry; SIGTERM writes all thirteen values and
# exits with 0.
source "$SORIKA_E2E_DIR/lib.sh"
start_xvfb
start_clock

expect_eq "$WX $WY $WW $WH" "$((SCREEN_W - 48)) 0 48 48" "place and size"
"$SORIKA_TOOLS/region-spans" 4 4 43 43 >"$E2E_TMP/expected-shape"
expect_shape "$E2E_TMP/expected-shape" "the window's shape is not the elliptic region"
"$X11_PROBE" state "$WIN" | grep -qx _NET_WM_STATE_SKIP_TASKBAR || fail "the clock has a taskbar entry"
! "$X11_PROBE" state "$WIN" | grep -qx _NET_WM_STATE_ABOVE || fail "topmost without TopMostFlag"

# The key exists from the first start on, still empty.
[ -f "$SETTINGS" ] || fail "no settings file after the start"
! grep -q '"NowX"' "$SETTINGS" || fail "values written before the close"

stop_clock TERM
for name in OldX OldY NowX NowY width height FrameFlag TopMostFlag YokeFlag CustColors Design Alarm BmpFile; do
  grep -q "^\"$name\"=" "$SETTINGS" || fail "$name not saved"
done
expect_eq "$(setting NowX) $(setting NowY) $(setting width) $(setting height)" \
  "$((SCREEN_W - 48)) 0 48 48" "saved place"
echo PASS
