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
  local name=$1 count=$2 i ids
  for i in $(seq 1 100); do
    ids=$(other_windows "$name")
    [ "$(printf '%s' "$ids" | grep -c .)" -ge "$count" ] && { echo "$ids"; return 0; }
    sleep 0.1
  done
  return 1
}

# Waits until no window named NAME is up any more (a busy machine may take a
# while to close one), at most TENTHS tenths of a second (default 100).
wait_gone() {
  local i
  for i in $(seq 1 "${2:-100}"); do
    [ -z "$(other_windows "$1")" ] && return 0
    sleep 0.1
  done
  return 1
}

# Waits until window ID has the keyboard focus, so that keys reach it.
wait_focus() {
  local i
  for i in $(seq 1 100); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(($1))" ] && return 0
    sleep 0.1
  done
  return 1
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
  local i
  for i in $(seq 1 100); do
    kill -0 "$CLOCK_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$CLOCK_PID" 2>/dev/null && fail "the clock did not exit"
  local status=0
  wait "$CLOCK_PID" || status=$?
  CLOCK_PID=
  [ "$status" -eq 0 ] || fail "the clock exited with $status"
}
