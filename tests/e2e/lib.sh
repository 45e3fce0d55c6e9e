# What the end-to-end tests share.  Source it first; it starts nothing by
# itself.  Every test gets its own temporary folder, X server and settings.
set -euo pipefail

: "${SORIKA_BIN:?}" "${SORIKA_TOOLS:?}" "${X11_PROBE:?}"
SCREEN_W=1280
SCREEN_H=800
E2E_TMP=$(mktemp -d)
XVFB_PID=
CLOCK_PID=
export XDG_CONFIG_HOME="$E2E_TMP/config"
export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM SESSION_MANAGER
# The window names and texts the tests read are Japanese: xwininfo, grep and
# the shell only handle them in a UTF-8 locale, which a bare CI machine may
# not have set.
export LC_ALL=C.UTF-8
SETTINGS="$XDG_CONFIG_HOME/VORANTIK/SORIKA.reg"
# shellcheck source=tests/e2e/poll.sh
source "$SORIKA_E2E_DIR/poll.sh"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cleanup() {
  [ -n "$CLOCK_PID" ] && kill "$CLOCK_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$E2E_TMP"
}
trap cleanup EXIT

# An X server of its own on a free display number (Xvfb picks it), with any
# further arguments Xvfb is given, its screen SCREEN_DEPTH bits a pixel (24
# unless set).  It does not reset when its last client leaves: a reset drops
# the connections that arrive meanwhile, and a probe or the clock could meet
# it.
start_xvfb() {
  local fifo="$E2E_TMP/displayfd"
  rm -f "$fifo"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${SCREEN_W}x${SCREEN_H}x${SCREEN_DEPTH:-24}" -nolisten tcp -noreset -br "$@" 3>"$fifo" \
    >"$E2E_TMP/xvfb.log" 2>&1 &
  XVFB_PID=$!
  local n
  read -r -t 20 n <"$fifo" || fail "Xvfb did not start"
  export DISPLAY=":$n"
}

# Starts the clock; its window's id, place and size end up in WIN, WX, WY, WW, WH.
start_clock() {
  "$SORIKA_BIN" >"$E2E_TMP/clock.log" 2>&1 &
  CLOCK_PID=$!
  wait_window
}

wait_window() {
  local line
  line=$("$X11_PROBE" window SORIKA $((POLL_SECONDS * 1000))) || { cat "$E2E_TMP/clock.log" >&2; fail "no clock window"; }
  read -r WIN WX WY WW WH <<<"$line"
}

refresh_geometry() {
  read -r WX WY WW WH <<<"$("$X11_PROBE" geometry "$WIN")"
}

# Ends the X server start_xvfb started.
stop_xvfb() {
  kill "$XVFB_PID"
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=
}

# Ends the clock as the session's end does and checks its exit code.
stop_clock() {
  local signal=${1:-TERM}
  kill -"$signal" "$CLOCK_PID"
  local status=0
  wait "$CLOCK_PID" || status=$?
  CLOCK_PID=
  [ "$status" -eq 0 ] || fail "the clock exited with $status after SIG$signal"
}

# Writes a settings file with these values (NAME=dword pairs and raw lines).
write_settings() {
  mkdir -p "$(dirname "$SETTINGS")"
  {
    printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\VORANTIK\\SORIKA]\r\n'
    for kv in "$@"; do
      case "$kv" in
        *=dword:* | *=hex:* | *=\"*) printf '"%s"=%s\r\n' "${kv%%=*}" "${kv#*=}" ;;
        *) printf '"%s"=dword:%08x\r\n' "${kv%%=*}" "$(( ${kv#*=} & 0xffffffff ))" ;;
      esac
    done
  } >"$SETTINGS"
}

# A settings field as settings-dump prints it.
setting() {
  "$SORIKA_TOOLS/settings-dump" --screen-width "$SCREEN_W" | sed -n "s/^$1=//p"
}

# Writes the 36 bytes of a design given as comma-separated hex to a file.
write_design() {
  printf "$(printf '%s' "$1" | sed 's/\([0-9a-f][0-9a-f]\),*/\\x\1/g')" >"$2"
  [ "$(stat -c %s "$2")" -eq 36 ] || fail "design file $2"
}

# Compares the window's client area on the screen (inside its shape, with a
# frame of FX x FY pixels, 4 x 4 unless given) with the software rendering of
# DESIGN_FILE at the client's size and the current time, until they agree:
# the clock may still be on its way to the screen (a dialog just closed, a
# busy machine).  The screen is read away from the minute's repaint, and
# again should the minute turn meanwhile.
expect_face() {
  poll face_is "$@" ||
    fail "the face on the screen differs from the rendering for $FACE_TIME: $(cat "$E2E_TMP/facediff")"
}
face_is() {
  local design=$1 cw=$2 ch=$3 fx=${4:-4} fy=${5:-4} before s
  while s=$(date +%S); [ "${s#0}" -lt 5 ] || [ "${s#0}" -ge 58 ]; do sleep 0.5; done
  before=$(date +%H:%M)
  import -window root -depth 8 "$E2E_TMP/shot.ppm"
  FACE_TIME=$(date +%H:%M)
  [ "$before" = "$FACE_TIME" ] || return 1
  "$SORIKA_TOOLS/face-render" "$design" "$cw" "$ch" "$FACE_TIME" >"$E2E_TMP/expected.ppm"
  "$X11_PROBE" facediff "$E2E_TMP/shot.ppm" "$WIN" "$fx" "$fy" "$E2E_TMP/expected.ppm" >"$E2E_TMP/facediff"
}

expect_eq() {
  [ "$1" = "$2" ] || fail "$3: got '$1', expected '$2'"
}
