# The real clock's language from its environment: under each case the about
# box, the design dialog and the alarm dialog open by the menu's access keys
# of that language and carry its captions; the about box is at least as wide
# as its English text needs.
source "$SORIKA_E2E_DIR/lib.sh"
source "$SORIKA_E2E_DIR/ui_lib.sh"
write_settings NowX=600 NowY=300 width=48 height=48
start_xvfb

# Opens the menu, presses KEY and waits for the window named NAME; closes it
# with Escape (the about box, which Escape leaves open, with Return).
open_by_key() {
  local key=$1 name=$2 close=${3:-Escape} box
  xdotool mousemove "$cx" "$cy" click 3
  wait_windows SORIKA 1 >/dev/null || fail "$case: no menu for $name"
  xdotool key "$key"
  box=$(wait_windows "$name" 1) || fail "$case: key $key opened no \"$name\""
  BOX_GEOMETRY=$(geometry_of "$box")
  xdotool key "$close"
  wait_gone "$name" || fail "$case: \"$name\" stayed open"
}

# case | environment | about key | about | design | alarms
while IFS='|' read -r case environment about_key about design alarms; do
  # shellcheck disable=SC2086 # the environment is a list of assignments
  env -u LC_ALL -u LANGUAGE -u LC_MESSAGES -u LANG $environment "$SORIKA_BIN" >"$E2E_TMP/clock.log" 2>&1 &
  CLOCK_PID=$!
  wait_window
  cx=$((WX + WW / 2))
  cy=$((WY + WH / 2))
  open_by_key "$about_key" "$about" Return
  read -r _ _ about_w _ <<<"$BOX_GEOMETRY"
  open_by_key d "$design"
  open_by_key r "$alarms"
  if [ "$about" = "About SORIKA" ]; then
    read_dialog_layout 104
    read -r _ _ w _ <<<"$(dialog_box)"
    [ "$about_w" -ge "$w" ] || fail "$case: the English about box is $about_w wide, its template $w"
  fi
  stop_clock
done <<'CASES'
English|LANG=en_US.UTF-8|b|About SORIKA|Design settings|SORIKA - Alarm settings
another language: English|LANG=de_DE.UTF-8|b|About SORIKA|Design settings|SORIKA - Alarm settings
Japanese|LANG=ja_JP.UTF-8|z|SORIKAについて|デザインの設定|SORIKA - アラームの設定
LANGUAGE=ja on an English desktop|LANGUAGE=ja LANG=en_US.UTF-8|z|SORIKAについて|デザインの設定|SORIKA - アラームの設定
the C locale|LC_ALL=C.UTF-8 LANGUAGE=en|z|SORIKAについて|デザインの設定|SORIKA - アラームの設定
CASES
echo PASS
