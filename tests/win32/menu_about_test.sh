# The context menu at a right click, its check marks following the flags
# (round window, always on top, dodging), the always-on-top item stored and
# the next start topmost, and the about box: the template's sizes, not
# closed by Escape, closed by its OK button.
source "$SORIKA_WIN32_E2E_DIR/lib.sh"
start_xvfb
make_prefix
start_clock

open_menu
expect_eq "$(toggle_marks)" "checked - - " "check marks at the first start"
# The second item, always on top.
choose_item 2
# A moment for the chosen menu to go, so the next look reads the new one.
sleep 1

open_menu
expect_eq "$(toggle_marks)" "checked checked - " "check marks when on top"
choose_item 7
probe check-template 104 "SORIKAについて" || fail "the about box is not the template's"
probe dialog "SORIKAについて" >"$E2E_TMP/about"
grep -q '^item -1 SORIKA Version 1.07$' "$E2E_TMP/about" || fail "no version line"
# It must not close: a pause for it to go, then a look.
xdotool key Escape
sleep 1
probe dialog "SORIKAについて" 1000 >/dev/null || fail "Escape closed the about box"
read -r _ ox oy <<<"$(grep '^ok ' "$E2E_TMP/about")"
xdotool mousemove "$ox" "$oy" click 1
dialog_gone "SORIKAについて" || fail "OK did not close the about box"

open_menu
choose_item 8
wait_clock_exit
expect_eq "$(reg_value TopMostFlag)" "REG_DWORD 0x1" "TopMostFlag"
# The next start is in the topmost band from its creation on.
start_clock
exstyle=$((16#$(sed -n 's/^exstyle //p' "$E2E_TMP/window")))
(( exstyle & 0x08 )) || fail "not topmost with TopMostFlag stored"
echo PASS
