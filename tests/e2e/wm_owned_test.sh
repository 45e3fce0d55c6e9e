# Under a real window manager (openbox, with four virtual desktops): the
# clock and every window it opens (the picture's fall-back message box at
# start, the notification box of an alarm, the about box) have no taskbar
# or pager entry and show on every desktop; the owned ones are transient for
# the clock and offer the window manager no minimise, maximise or resize;
# minimised anyway, they come back.  On desktop 2 the clock and its open
# boxes are there.
source "$SORIKA_E2E_DIR/lib.sh"
source "$SORIKA_E2E_DIR/ui_lib.sh"
OPENBOX_PID=
stop_openbox() { [ -n "$OPENBOX_PID" ] && kill "$OPENBOX_PID" 2>/dev/null; true; }
trap 'stop_openbox; cleanup' EXIT

start_xvfb
# Openbox with its default configuration, none of the user's.
HOME="$E2E_TMP/home" XDG_CONFIG_HOME="$E2E_TMP/home/.config" openbox >"$E2E_TMP/openbox.log" 2>&1 &
OPENBOX_PID=$!
root_has() { xprop -root "$1" 2>/dev/null | grep -q "$2"; }
poll root_has _NET_NUMBER_OF_DESKTOPS '= 4$' || fail "openbox did not start with four desktops"
# Managing windows from here on.
poll root_has _NET_SUPPORTED _NET_WM_DESKTOP || true

# The managed windows named NAME (an extended regular expression), one id a line.
clients() {
  local id
  for id in $(xprop -root _NET_CLIENT_LIST | sed -n 's/.*# //p' | tr -d ,); do
    xprop -id "$id" WM_NAME | grep -Eq "= \"($1)\"\$" && echo "$((id))"
  done
  true
}
wait_client() {
  poll client_up "$1" && echo "$CLIENT"
}
client_up() {
  CLIENT=$(clients "$1" | grep -v "^$WIN\$" | head -1)
  [ -n "$CLIENT" ]
}
viewable() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }
hidden() { ! viewable "$1" 2>/dev/null; }
# Whether every window of the list "WHAT:ID ..." is viewable; the first that
# is not in NOT_VIEWABLE.
all_viewable() {
  local w
  for w in "$@"; do
    viewable "${w##*:}" || { NOT_VIEWABLE=${w%%:*}; return 1; }
  done
}
# No taskbar or pager entry, every desktop.
expect_on_every_desktop() {
  local what=$1 id=$2 state
  state=$("$X11_PROBE" state "$id")
  grep -qx _NET_WM_STATE_SKIP_TASKBAR <<<"$state" || fail "$what has a taskbar entry: $state"
  grep -qx _NET_WM_STATE_SKIP_PAGER <<<"$state" || fail "$what has a pager entry: $state"
  xprop -id "$id" _NET_WM_DESKTOP | grep -q '= 4294967295$' ||
    fail "$what is not on every desktop: $(xprop -id "$id" _NET_WM_DESKTOP)"
}
# Transient for the clock; moves, closes only when CLOSABLE, nothing else.
expect_owned() {
  local what=$1 id=$2 closable=$3 hints functions decorations actions
  expect_on_every_desktop "$what" "$id"
  xprop -id "$id" WM_TRANSIENT_FOR | grep -q "# $(printf '0x%x' "$WIN")\$" ||
    fail "$what is not owned by the clock: $(xprop -id "$id" WM_TRANSIENT_FOR)"
  hints=$(xprop -id "$id" _MOTIF_WM_HINTS | sed -n 's/.*= //p')
  IFS=', ' read -r _ functions decorations _ <<<"$hints"
  [ $((functions & 0x1)) -eq 0 ] || fail "$what allows every function: $hints"
  [ $((functions & 0x1a)) -eq 0 ] || fail "$what may be resized, minimised or maximised: $hints"
  [ $((decorations & 0x61)) -eq 0 ] || fail "$what has minimise or maximise buttons: $hints"
  [ $(((functions >> 5) & 1)) -eq "$closable" ] || fail "$what closable is not $closable: $hints"
  actions=$(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS)
  grep -Eq '_NET_WM_ACTION_(MAXIMIZE|RESIZE)' <<<"$actions" &&
    fail "the window manager offers to maximise or resize $what: $actions"
  true
}

# A picture that cannot be loaded (its fall-back message box comes before the
# clock shows) and an alarm for this minute (its box a second after start).
[ "$((10#$(date +%S)))" -lt 45 ] || sleep $((62 - 10#$(date +%S)))
hh=$(printf %02x $((10#$(date +%H))))
mm=$(printf %02x $((10#$(date +%M))))
design="00,00,ff,00,ff,ff,ff,00,00,00,00,00,ff,ff,00,00,00,00,00,00,00,00,00,00,00,00,00,00,03,00,00,00,00,00,00,00"
write_settings NowX=600 NowY=300 width=48 height=48 "Design=hex:$design" \
  'BmpFile="/nonexistent/picture.bmp"' \
  "Alarm=hex:$hh,$mm,00,01,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00"
"$SORIKA_BIN" >"$E2E_TMP/clock.log" 2>&1 &
CLOCK_PID=$!
WIN=
message=$(wait_client SORIKA) || fail "no message box at start"
# The clock's own window exists, not yet shown: the box's owner.
WIN=$(($(xprop -id "$message" WM_TRANSIENT_FOR | sed -n 's/.*# //p')))
owner=$WIN
expect_owned "the message box" "$message" 1
read -r mx my mw mh <<<"$(geometry_of "$message")"
[ -n "${SORIKA_E2E_SHOTS:-}" ] && import -window root -depth 8 "$SORIKA_E2E_SHOTS/message-box.png"
# Return through the keyboard (XTest), once the box has the focus.
xdotool windowactivate --sync "$message" >/dev/null 2>&1 || true
xdotool key Return
poll hidden "$message" || true
wait_window
expect_eq "$WIN" "$owner" "the message box's owner"
expect_on_every_desktop "the clock" "$WIN"

box=$(wait_client SORIKA) || fail "no notification box for the alarm"
expect_owned "the notification box" "$box" 0

# The about box from the menu.  The window manager's move first tells the
# toolkit where the frame put the clock.
xdotool windowmove "$WIN" 600 300
expect_geometry "600 300" "the place the window manager moved the clock to"
xdotool mousemove $((WX + WW / 2)) $((WY + WH / 2)) click 3
wait_windows SORIKA 1 >/dev/null || fail "no menu"
xdotool key z
about=$(wait_client 'SORIKAについて') || fail "no about box"
expect_owned "the about box" "$about" 0

# Openbox lets any dialog be minimised, and with it its owner: with no
# taskbar entry nothing would bring them back, so they come back at once.
windows=("the clock:$WIN" "the notification box:$box" "the about box:$about")
xdotool windowminimize "$about"
# A moment for the minimise to take them away, then until they are back.
sleep 1
poll all_viewable "${windows[@]}" || fail "$NOT_VIEWABLE stayed minimised"

# Desktop 2 (of 0 to 3): the clock and both boxes are there.
xdotool set_desktop 1
poll root_has _NET_CURRENT_DESKTOP '= 1$' || fail "openbox did not switch desktops"
poll all_viewable "${windows[@]}" || fail "$NOT_VIEWABLE is not on desktop 2"
xdotool set_desktop 0
stop_clock TERM
echo "message box ${mw}x${mh}"
echo PASS
