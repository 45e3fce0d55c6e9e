# The context menu of the real clock: a right click opens it with its top-left
# corner at the pointer; choosing "常に手前に表示" switches the flag; the
# about box is modal and closes only through OK; the date and time entry
# starts the desktop's tool; "終了(&X)" closes the clock, which saves it like
# any other close.
source "$SORIKA_E2E_DIR/lib.sh"
source "$SORIKA_E2E_DIR/ui_lib.sh"
write_settings NowX=600 NowY=300 width=48 height=48 TopMostFlag=0
# A desktop's date and time tool that only notes how it was started.
mkdir -p "$E2E_TMP/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s/datetime-args"\n' "$E2E_TMP" >"$E2E_TMP/bin/gnome-control-center"
chmod +x "$E2E_TMP/bin/gnome-control-center"
export PATH="$E2E_TMP/bin:$PATH"
start_xvfb
start_clock
cx=$((WX + WW / 2))
cy=$((WY + WH / 2))

xdotool mousemove "$cx" "$cy" click 3
menu=$(wait_windows SORIKA 1) || fail "no menu after the right click"
read -r mx my mw mh <<<"$(geometry_of "$menu")"
expect_eq "$mx $my" "$cx $cy" "the menu's top-left corner"
[ "$mh" -gt 100 ] || fail "a menu of ten items is $mw x $mh"
# Down twice: the second item, "常に手前に表示".
xdotool key Down Down Return
wait_gone SORIKA || fail "the menu stayed open"
kill -0 "$CLOCK_PID" || fail "the clock went away"

# The about box by its mnemonic: modal, so the clock takes no clicks while it
# is open; Escape leaves it; only OK closes it.
xdotool mousemove "$cx" "$cy" click 3
wait_windows SORIKA 1 >/dev/null || fail "no menu for the about box"
xdotool key z
about=$(wait_windows 'SORIKAについて' 1) || fail "no about box"
read -r DX DY aw ah <<<"$(geometry_of "$about")"
read_dialog_layout 104
read -r _ _ w h <<<"$(dialog_box)"
expect_eq "$aw $ah" "$w $h" "the about box's size"
# Neither may happen: a pause for the box to close or the menu to open, then a look.
xdotool key Escape
sleep 0.3
[ -n "$(other_windows 'SORIKAについて')" ] || fail "Escape closed the about box"
xdotool mousemove "$cx" "$cy" click 3
sleep 0.5
[ -z "$(other_windows SORIKA)" ] || fail "the clock opened its menu under the modal about box"
click_control 1
wait_gone 'SORIKAについて' || fail "OK did not close the about box"

# "日付と時刻の調整(&A)..." starts the desktop's tool with its arguments.
xdotool mousemove "$cx" "$cy" click 3
wait_windows SORIKA 1 >/dev/null || fail "no menu for the date and time"
xdotool key a
poll test -s "$E2E_TMP/datetime-args" || true
expect_eq "$(cat "$E2E_TMP/datetime-args" 2>/dev/null)" datetime "the date and time tool's arguments"

# Exit by its mnemonic.
xdotool mousemove "$cx" "$cy" click 3
wait_windows SORIKA 1 >/dev/null || fail "no menu the second time"
xdotool key x
wait_clock_exit
expect_eq "$(setting TopMostFlag)" 1 "saved TopMostFlag"
expect_eq "$(setting NowX) $(setting NowY)" "600 300" "saved place"
echo PASS
