# First start with an empty registry: a 48 x 48 round clock at the top-right
# corner of the screen, a tool window accepting dropped files, the key
# created and left empty; the menu's exit writes all thirteen values with
# their types and sizes, and the clock exits with 0.
source "$SORIKA_WIN32_E2E_DIR/lib.sh"
start_xvfb
make_prefix
start_clock

expect_eq "$WX $WY $WW $WH" "$((SCREEN_W - 48)) 0 48 48" "place and size"
expected_round_shape >"$E2E_TMP/expected-shape"
expect_shape "$E2E_TMP/expected-shape" "the window's shape is not the elliptic region"
exstyle=$((16#$(sed -n 's/^exstyle //p' "$E2E_TMP/window")))
(( exstyle & 0x80 )) || fail "not a tool window"
(( exstyle & 0x10 )) || fail "does not accept dropped files"
(( exstyle & 0x08 )) && fail "topmost without TopMostFlag"

# The key exists from the first start on, still empty.
timeout 60 wine reg query "$KEY" >"$E2E_TMP/key" 2>&1 || fail "no key after the start"
grep -q 'REG_' "$E2E_TMP/key" && fail "values written before the close"

open_menu
choose_item 8
wait_clock_exit

# Names, types and bytes as the settings store writes them.
expect_eq "$(reg_value OldX)" "REG_DWORD 0x0" "OldX"
expect_eq "$(reg_value OldY)" "REG_DWORD 0x0" "OldY"
expect_eq "$(reg_value NowX)" "REG_DWORD 0x$(printf %x $((SCREEN_W - 48)))" "NowX"
expect_eq "$(reg_value NowY)" "REG_DWORD 0x0" "NowY"
expect_eq "$(reg_value width)" "REG_DWORD 0x30" "width"
expect_eq "$(reg_value height)" "REG_DWORD 0x30" "height"
for flag in TopMostFlag FrameFlag YokeFlag; do expect_eq "$(reg_value $flag)" "REG_DWORD 0x0" "$flag"; done
expect_eq "$(reg_value CustColors)" "REG_BINARY $(printf '0%.0s' $(seq 128))" "CustColors"
expect_eq "$(reg_value Alarm)" "REG_BINARY $(printf '0%.0s' $(seq 48))" "Alarm"
design=$(reg_value Design)
expect_eq "${design%% *}" "REG_BINARY" "Design's type"
expect_eq "${#design}" "$((11 + 72))" "Design's size"
# The frame colour is black, hand thickness and shape 0, no ticks, "Mono Color", frame colour off.
expect_eq "${design:$((11 + 48))}" "000000000000000100000000" "Design's fields after the colours"
expect_eq "$(reg_value BmpFile)" "REG_SZ " "BmpFile"
echo PASS
