# Under each window manager of the table, with four workspaces: the clock
# shows on the current workspace and, after a switch, on another, as do the
# design dialog and the colour chooser and the file dialog it opens (no
# taskbar or pager entry, sticky, on every desktop; the chooser and the file
# dialog, as every owned window, moved and closed, never maximised or
# resized).  Under each and without a window manager: the alarm's box opens
# with the keyboard focus and Enter acknowledges it; the Menu key and
# Shift+F10 open the clock's menu at its centre; the design dialog, the
# chooser and the file dialog open with the focus, which goes back to the
# design dialog when they close; a right-click on the clock, disabled under
# the design dialog, gives the dialog the focus back, so Escape reaches it.
source "$SORIKA_E2E_DIR/lib.sh"
source "$SORIKA_E2E_DIR/ui_lib.sh"
WM_PID=
stop_wm() { [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null; WM_PID=; true; }
trap 'stop_wm; cleanup' EXIT

# name, and the command that starts it with its default configuration
# (xfwm4, Xfce's, reads it through xfconfd, on a session bus of its own);
# none, the bare X server.
WINDOW_MANAGERS=(
  "openbox|openbox"
  "xfwm4|dbus-run-session -- xfwm4 --compositor=off"
  "none|"
)

root_has() { xprop -root "$1" 2>/dev/null | grep -q "$2"; }
viewable() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }
all_viewable() {
  local w
  for w in "$@"; do
    viewable "${w##*:}" || { NOT_VIEWABLE=${w%%:*}; return 1; }
  done
}
# The programs' top-level windows: the window manager's clients, or without
# one the root's children.
top_windows() {
  if [ "$WM" = none ]; then
    xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'
  else
    xprop -root _NET_CLIENT_LIST | sed -n 's/.*# //p' | tr -d ,
  fi
}
# The top-level windows named NAME (an extended regular expression) other
# than the clock, one id a line; client_up waits for a viewable one.
clients() {
  local id
  for id in $(top_windows); do
    [ "$((id))" = "$((WIN))" ] && continue
    xprop -id "$id" WM_NAME 2>/dev/null | grep -Eq "= \"($1)\"\$" && echo "$((id))"
  done
  true
}
client_up() {
  local id
  for id in $(clients "$1"); do
    viewable "$id" && CLIENT=$id && return 0
  done
  return 1
}
hidden() { ! viewable "$1" 2>/dev/null; }
# The top-level windows transient for window FOR, one id a line.
owned_by() {
  local id
  for id in $(top_windows); do
    xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | grep -q "# $(printf '0x%x' "$1")\$" && echo "$((id))"
  done
  true
}
owned_up() {
  local id
  for id in $(owned_by "$1"); do
    viewable "$id" && OWNED=$id && return 0
  done
  return 1
}
expect_on_every_desktop() {
  local what=$1 id=$2 state
  [ "$WM" != none ] || return 0
  state=$("$X11_PROBE" state "$id")
  for atom in _NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_SKIP_PAGER _NET_WM_STATE_STICKY; do
    # Sticky where the window manager knows the state (openbox keeps only
    # the states it knows, and puts a window on every desktop by its
    # _NET_WM_DESKTOP).
    [ "$atom" != _NET_WM_STATE_STICKY ] || root_has _NET_SUPPORTED _NET_WM_STATE_STICKY || continue
    grep -qx "$atom" <<<"$state" || fail "$WM: $what lacks $atom: $state"
  done
  xprop -id "$id" _NET_WM_DESKTOP | grep -q '= 4294967295$' ||
    fail "$WM: $what is not on every desktop: $(xprop -id "$id" _NET_WM_DESKTOP)"
}
# An owned window: moved and closed, never maximised or resized (openbox
# lets any dialog be minimised).
expect_owned_functions() {
  local what=$1 id=$2 hints functions actions
  [ "$WM" != none ] || return 0
  hints=$(xprop -id "$id" _MOTIF_WM_HINTS | sed -n 's/.*= //p')
  IFS=', ' read -r _ functions _ <<<"$hints"
  [ $((functions & 0x3f)) -eq $((0x24)) ] || fail "$WM: $what offers more than moving and closing: $hints"
  actions=$(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS)
  grep -Eq '_NET_WM_ACTION_(MAXIMIZE|RESIZE)' <<<"$actions" &&
    fail "$WM offers to maximise or resize $what: $actions"
  true
}
to_desktop() {
  [ "$WM" != none ] || return 0
  xdotool set_desktop "$1"
  poll root_has _NET_CURRENT_DESKTOP "= $1\$" || fail "$WM did not switch to workspace $1"
}

for entry in "${WINDOW_MANAGERS[@]}"; do
  WM=${entry%%|*}
  start_xvfb
  if [ "$WM" != none ]; then
    # Without the user's configuration.
    HOME="$E2E_TMP/home-$WM" XDG_CONFIG_HOME="$E2E_TMP/home-$WM/.config" ${entry#*|} >"$E2E_TMP/$WM.log" 2>&1 &
    WM_PID=$!
    poll root_has _NET_SUPPORTING_WM_CHECK 'window id' || fail "$WM did not start: $(tail -3 "$E2E_TMP/$WM.log")"
    wmctrl -n 4
    poll root_has _NET_NUMBER_OF_DESKTOPS '= 4$' || fail "$WM did not take four workspaces"
    poll root_has _NET_CURRENT_DESKTOP '= 0$' || fail "$WM is not on its first workspace"
  fi

  # An alarm for this minute: its box a second after the start.
  [ "$((10#$(date +%S)))" -lt 45 ] || sleep $((62 - 10#$(date +%S)))
  hh=$(printf %02x $((10#$(date +%H))))
  mm=$(printf %02x $((10#$(date +%M))))
  write_settings NowX=600 NowY=300 width=48 height=48 \
    "Alarm=hex:$hh,$mm,00,01,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00"
  start_clock
  poll viewable "$WIN" || fail "$WM: the clock is not shown on the current workspace"
  expect_on_every_desktop "the clock" "$WIN"
  poll client_up SORIKA || fail "$WM: no notification box"
  box=$CLIENT
  wait_focus "$box" || fail "$WM: the notification box opened without the focus"
  xdotool key Return
  poll hidden "$box" || fail "$WM: Enter did not acknowledge the notification box"

  # The menu from the keyboard, with the focus on the clock (a click gives
  # it) and the pointer elsewhere: at the clock's centre.  The Menu key,
  # then Shift+F10 and the design dialog from it.
  refresh_geometry
  xdotool mousemove $((WX + WW / 2)) $((WY + WH / 2)) click 1
  wait_focus "$WIN" || fail "$WM: a click did not give the clock the focus"
  xdotool mousemove 10 10
  centre="$((WX + 4 + (WW - 8) / 2)) $((WY + 4 + (WH - 8) / 2))"
  for keys in Menu shift+F10; do
    xdotool key "$keys"
    menu=$(wait_windows SORIKA 1) || fail "$WM: $keys opened no menu"
    read -r mx my _ _ <<<"$(geometry_of "$menu")"
    expect_eq "$mx $my" "$centre" "$WM: the place of the menu that $keys opened"
    [ "$keys" = Menu ] || break
    xdotool key Escape
    poll hidden "$menu" || fail "$WM: Escape left the menu"
  done
  xdotool key d
  poll client_up 'デザインの設定' || fail "$WM: no design dialog"
  dialog=$CLIENT
  wait_focus "$dialog" || fail "$WM: the design dialog opened without the focus"
  expect_on_every_desktop "the design dialog" "$dialog"
  # A right-click on the clock, disabled under the design dialog: the window
  # manager may give the clock the focus; a moment to make sure it does not
  # keep it.
  xdotool mousemove $((WX + WW / 2)) $((WY + WH / 2)) click 3
  sleep 1
  wait_focus "$dialog" || fail "$WM: a click on the disabled clock left the dialog without the focus"

  # The colour chooser, from colour 1's swatch, and the file dialog that
  # saves the design, each then seen on another workspace.
  read -r DX DY _ _ <<<"$(geometry_of "$dialog")"
  read_dialog_layout 106
  for opened in "the colour chooser|1002|2" "the save dialog|1036|1"; do
    IFS='|' read -r what control desktop <<<"$opened"
    click_control "$control"
    poll owned_up "$dialog" || fail "$WM: no $what"
    owned=$OWNED
    wait_focus "$owned" || fail "$WM: $what opened without the focus"
    expect_on_every_desktop "$what" "$owned"
    expect_owned_functions "$what" "$owned"
    windows=("the clock:$WIN" "the design dialog:$dialog" "$what:$owned")
    poll all_viewable "${windows[@]}" || fail "$WM: $NOT_VIEWABLE is not shown on its workspace"
    to_desktop "$desktop"
    poll all_viewable "${windows[@]}" || fail "$WM: $NOT_VIEWABLE is not shown on workspace $((desktop + 1))"
    [ -n "${SORIKA_E2E_SHOTS:-}" ] && import -window root -depth 8 "$SORIKA_E2E_SHOTS/desktops-$WM-$control.png"
    wait_focus "$owned"
    xdotool key Escape
    poll hidden "$owned" || fail "$WM: Escape left $what"
    wait_focus "$dialog" || fail "$WM: the design dialog did not get the focus back from $what"
  done
  xdotool key Escape
  poll hidden "$dialog" || fail "$WM: Escape did not reach the design dialog"
  to_desktop 0
  poll viewable "$WIN" || fail "$WM: the clock is not shown back on workspace 1"
  stop_clock TERM
  stop_wm
  stop_xvfb
  echo "$WM: PASS"
done
echo PASS
