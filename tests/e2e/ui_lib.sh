# What the end-to-end tests of the menu, the drop, the tooltip and the
# alarms share; source it after lib.sh.
XDND_DROP="$(dirname "$X11_PROBE")/xdnd-drop"

# The viewable top-level windows whose whole name matches the extended
# regular expression NAME, other than the clock's, one id (decimal) a line.
# Popups (the menu, the tip) are override-redirect windows, so the root's
# children are read directly.
other_windows() {
  local id
  for id in $(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) "\(.*\)": .*/\1 \2/p' |
                grep -E "^0x[0-9a-f]+ ($1)\$" | cut -d' ' -f1); do
    [ "$((id))" = "$((WIN))" ] && continue
    xwininfo -id "$id" | grep 'Map State: IsViewable' >/dev/null && echo "$((id))"
  done
}

# Waits until COUNT such windows are up; prints their ids.
wait_windows() {
  poll windows_up "$1" "$2" && echo "$WINDOWS"
}
windows_up() {
  WINDOWS=$(other_windows "$1")
  [ "$(printf '%s' "$WINDOWS" | grep -c .)" -ge "$2" ]
}

# Waits until no window named NAME is up any more (a busy machine may take a
# while to close one), at most SECONDS (default POLL_SECONDS).
wait_gone() {
  POLL_SECONDS=${2:-$POLL_SECONDS} poll windows_gone "$1"
}
windows_gone() {
  [ -z "$(other_windows "$1")" ]
}

# Waits until window ID has the keyboard focus, so that keys reach it.
wait_focus() {
  poll has_focus "$1"
}
has_focus() {
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(($1))" ]
}

# "X Y WIDTH HEIGHT" of a window on the root.
geometry_of() {
  "$X11_PROBE" geometry "$1"
}

# The colour of one screen pixel as RRGGBB, from a screenshot.
pixel_at() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | tr a-f A-F
}

# Waits until the clock has exited by itself; fails unless with code 0.
wait_clock_exit() {
  poll clock_gone || fail "the clock did not exit"
  local status=0
  wait "$CLOCK_PID" || status=$?
  CLOCK_PID=
  [ "$status" -eq 0 ] || fail "the clock exited with $status"
}
clock_gone() {
  ! kill -0 "$CLOCK_PID" 2>/dev/null
}

# Where the clock puts the controls of its dialogs, from the template and
# the base units of the dialog font, as dialog-layout prints it.
DIALOG_LAYOUT_TOOL="$(dirname "$X11_PROBE")/dialog-layout"

# Reads the layout of the dialog of template ID into DIALOG_LAYOUT; for the
# alarm dialog, ALARMS (the Alarm value's hex bytes) labels its tabs.
read_dialog_layout() {
  DIALOG_LAYOUT=$("$DIALOG_LAYOUT_TOOL" "$@" 2>"$E2E_TMP/dialog-layout.log") ||
    fail "no layout of dialog $1: $(cat "$E2E_TMP/dialog-layout.log")"
}

# The dialog's "X Y W H": its place from its owner's client area, as the
# template gives it, and its client size.
dialog_box() {
  sed -n 's/^dialog //p' <<<"$DIALOG_LAYOUT"
}

# "X Y W H" of control ID (or of its part NAME) in the dialog's client area.
dialog_rect() {
  awk -v id="$1" -v part="${2:-}" '
    part == "" && $1 == "control" && $2 == id { print $3, $4, $5, $6; found = 1; exit }
    part != "" && $1 == "part" && $2 == id && $3 == part { print $4, $5, $6, $7; found = 1; exit }
    END { exit !found }' <<<"$DIALOG_LAYOUT"
}

# "X Y", the middle of control ID (or of its part NAME) in the dialog's
# client area.
dialog_point() {
  local rect x y w h
  rect=$(dialog_rect "$@") || return 1
  read -r x y w h <<<"$rect"
  echo "$((x + w / 2)) $((y + h / 2))"
}

# Moves the pointer onto control ID (or its part NAME) of the dialog whose
# client area is at (DX, DY) on the screen; click_control clicks there too.
point_control() {
  local at x y
  at=$(dialog_point "$@") || fail "no control $* in the dialog's layout"
  read -r x y <<<"$at"
  xdotool mousemove $((DX + x)) $((DY + y))
}
click_control() {
  point_control "$@"
  xdotool click 1
}
