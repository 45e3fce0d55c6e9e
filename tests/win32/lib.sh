# What the Windows end-to-end tests share.  Source it first; it starts
# nothing by itself.  Every test gets its own temporary folder, X server and
# Wine prefix (so its own registry and wineserver).
set -euo pipefail

: "${SORIKA_EXE:?}" "${WIN32_PROBE:?}" "${SORIKA_BUILD_DIR:?}" "${SORIKA_SCRIPTS:?}"
# The expected pixels and shapes come from a Linux build's tools.
if [ -z "${SORIKA_HOST_BUILD:-}" ] || [ ! -x "$SORIKA_HOST_BUILD/tests/e2e/x11-probe" ]; then
  echo "SKIP: no Linux build's tools (configure with -DSORIKA_HOST_BUILD=<a Linux build tree>)"
  exit 77
fi
HOST_TOOLS=$SORIKA_HOST_BUILD/tools
X11_PROBE=$SORIKA_HOST_BUILD/tests/e2e/x11-probe
# shellcheck source=../../scripts/wine-lib.sh
. "$SORIKA_SCRIPTS/wine-lib.sh"
# shellcheck source=../e2e/poll.sh
. "$SORIKA_WIN32_E2E_DIR/../e2e/poll.sh"

SCREEN_W=1280
SCREEN_H=800
KEY='HKEY_CURRENT_USER\Software\VORANTIK\SORIKA'
# Inside the build tree, so the prefix's files can be linked rather than
# copied (a link cannot cross file systems).
mkdir -p "$SORIKA_BUILD_DIR/tests/win32/runs"
E2E_TMP=$(mktemp -d "$SORIKA_BUILD_DIR/tests/win32/runs/XXXXXX")
XVFB_PID=
CLOCK_PID=
# Japanese texts pass through xdotool, grep and the shell.
export LC_ALL=C.UTF-8
cd "$E2E_TMP"  # Wine maps this folder to a Z: path, so relative paths work both ways

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cleanup() {
  [ -n "$CLOCK_PID" ] && kill "$CLOCK_PID" 2>/dev/null || true
  [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ] && timeout 20 wineserver -k 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  cd /
  rm -rf "$E2E_TMP"
}
trap cleanup EXIT

# A prefix of this test's own: the build tree's prefix (booted once, on
# first use) linked file by file, with registry files of its own.  The dialog
# font of the templates is matched to IPAPGothic, whose metrics it was made
# to share.
make_prefix() {
  sorika_wine_prefix "$SORIKA_BUILD_DIR/wineprefix"
  local base=$WINEPREFIX
  export WINEPREFIX=$E2E_TMP/prefix
  cp -al "$base" "$WINEPREFIX"
  rm -f "$WINEPREFIX"/*.reg "$WINEPREFIX/.sorika-ready"
  cp "$base"/*.reg "$WINEPREFIX"/
  # Its server up for the whole test (the cleanup ends it), so the programs
  # the test starts side by side never race to start one.
  sorika_wine_server_start || fail "no wineserver for the test's prefix"
  import_reg 'HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements' '"ＭＳ Ｐゴシック"="IPAPGothic"'
  # Japanese in the menus and the tooltip: Wine's own UI font falls back to it.
  timeout 60 wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
    /v Tahoma /t REG_MULTI_SZ /d 'ipagp.ttf,IPAPGothic' /f >/dev/null || fail "font link"
}

# Imports values into a key: import_reg KEY LINE... (lines of a .reg file).
import_reg() {
  local key=$1
  shift
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n[%s]\r\n' "$key"
    printf '%s\r\n' "$@"
  } | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$E2E_TMP/import.reg"
  timeout 60 wine regedit /s import.reg || fail "regedit could not import $key"
}

# Writes the 36 bytes of a design given as comma-separated hex to a file.
write_design() {
  printf "$(printf '%s' "$1" | sed 's/\([0-9a-f][0-9a-f]\),*/\\x\1/g')" >"$2"
  [ "$(stat -c %s "$2")" -eq 36 ] || fail "design file $2"
}

# The clock's stored values: NAME=dword pairs and NAME=hex:... lines.
write_settings() {
  local lines=() kv
  for kv in "$@"; do
    case "$kv" in
      *=hex:* | *=\"*) lines+=("\"${kv%%=*}\"=${kv#*=}") ;;
      *) lines+=("$(printf '"%s"=dword:%08x' "${kv%%=*}" "$(( ${kv#*=} & 0xffffffff ))")") ;;
    esac
  done
  import_reg "$KEY" "${lines[@]}"
}

# An X server of its own on a free display number (Xvfb picks it).
start_xvfb() {
  local fifo="$E2E_TMP/displayfd"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${SCREEN_W}x${SCREEN_H}x24" -nolisten tcp -br 3>"$fifo" \
    >"$E2E_TMP/xvfb.log" 2>&1 &
  XVFB_PID=$!
  local n
  read -r -t 20 n <"$fifo" || fail "Xvfb did not start"
  export DISPLAY=":$n"
}

# Starts the clock; its X window's id, place and size end up in WIN, WX, WY,
# WW, WH, its client size in CW, CH and the frame's thickness in FX, FY.
start_clock() {
  timeout -k 5 200 wine "$SORIKA_EXE" >"$E2E_TMP/clock.log" 2>&1 &
  CLOCK_PID=$!
  local line
  line=$("$X11_PROBE" window SORIKA $((POLL_SECONDS * 2000))) || { cat "$E2E_TMP/clock.log" >&2; fail "no clock window"; }
  read -r WIN WX WY WW WH <<<"$line"
  probe window >"$E2E_TMP/window" || fail "win32-probe finds no clock window"
  read -r _ CW CH <<<"$(sed -n 2p "$E2E_TMP/window")"
  FX=$(( (WW - CW) / 2 ))
  FY=$(( (WH - CH) / 2 ))
}

refresh_geometry() {
  read -r WX WY WW WH <<<"$("$X11_PROBE" geometry "$WIN")"
}

probe() {
  timeout 60 wine "$WIN32_PROBE" "$@" | tr -d '\r'
}

# Waits for the clock to end by itself and checks its exit code.
wait_clock_exit() {
  local status=0
  wait "$CLOCK_PID" || status=$?
  CLOCK_PID=
  [ "$status" -eq 0 ] || fail "the clock exited with $status"
}

# The round shape's expected spans for the current client size.
expected_round_shape() {
  local r=$(( (CW / 2 < CH / 2) ? CW / 2 : CH / 2 ))
  local cx=$(( CW / 2 )) cy=$(( CH / 2 ))
  "$HOST_TOOLS/region-spans" $((cx - r + FX)) $((cy - r + FY)) $((cx + r + FX - 1)) $((cy + r + FY - 1))
}

# Opens the context menu with a right click on the face; MENU_CHECKS gets
# its text items' check marks, top to bottom ("checked" or "-", one a line).
open_menu() {
  refresh_geometry
  xdotool mousemove $((WX + WW / 2)) $((WY + WH / 2)) sleep 0.2 click 3
  poll menu_shown || fail "no context menu of eight items"
}
menu_shown() {
  import -window root -depth 8 "$E2E_TMP/menu.ppm"
  MENU_CHECKS=$(probe menu-checks menu.ppm) && [ "$(wc -l <<<"$MENU_CHECKS")" -eq 8 ]
}

# Waits until no dialog captioned $1 is open any more.
dialog_gone() {
  poll no_dialog "$1"
}
no_dialog() {
  ! probe dialog "$1" 0 >/dev/null
}

# Waits until the texts of controls ID... of the dialog captioned $1, joined
# by ":", are EXPECTED; fails with WHAT otherwise.
expect_items() {
  local caption=$1 expected=$2 what=$3
  shift 3
  poll items_are "$caption" "$expected" "$@" || true
  expect_eq "$ITEMS" "$expected" "$what"
}
items_are() {
  local caption=$1 expected=$2 id dialog
  shift 2
  dialog=$(probe dialog "$caption") || return 1
  ITEMS=
  for id in "$@"; do
    ITEMS+="${ITEMS:+:}$(sed -n "s/^item $id //p" <<<"$dialog")"
  done
  [ "$ITEMS" = "$expected" ]
}

# Clicks the Nth text item of the open menu (1 at the top).
choose_item() {
  local x y
  read -r _ x y <<<"$(sed -n "$1p" <<<"$MENU_CHECKS")"
  xdotool mousemove "$x" "$y" sleep 0.3 click 1
}

# The first three items' check marks, as "checked - - ".
toggle_marks() {
  head -3 <<<"$MENU_CHECKS" | cut -d' ' -f1 | tr '\n' ' '
}

# One stored value as "TYPE DATA", read back with Wine's reg tool.
reg_value() {
  timeout 60 wine reg query "$KEY" /v "$1" 2>/dev/null | tr -d '\r' |
    awk -v name="$1" '$1 == name { print $2, ($3 == "" ? "" : $3) }'
}

expect_eq() {
  [ "$1" = "$2" ] || fail "$3: got '$1', expected '$2'"
}

# Compares the clock's client area on the screen, inside its shape, with
# the software rendering of DESIGN_FILE (and PICTURE) at the client's size
# and the current time, read away from the minute's repaint, until they
# agree: a busy machine may show the last paint late, and a date tip takes
# a moment to go.
expect_face() {
  # The pointer away, so the date tip it would bring up covers nothing.
  xdotool mousemove 0 $((SCREEN_H - 1))
  poll face_is "$@" ||
    fail "the face on the screen differs from the rendering for $FACE_TIME: $(cat "$E2E_TMP/facediff")"
}
face_is() {
  local design=$1 picture=${2:-} before s
  while s=$(date +%S); [ "${s#0}" -lt 5 ] || [ "${s#0}" -ge 58 ]; do sleep 0.5; done
  before=$(date +%H:%M)
  import -window root -depth 8 "$E2E_TMP/shot.ppm"
  FACE_TIME=$(date +%H:%M)
  [ "$before" = "$FACE_TIME" ] || return 1
  "$HOST_TOOLS/face-render" "$design" "$CW" "$CH" "$FACE_TIME" $picture >"$E2E_TMP/expected.ppm"
  "$X11_PROBE" facediff "$E2E_TMP/shot.ppm" "$WIN" "$FX" "$FY" "$E2E_TMP/expected.ppm" >"$E2E_TMP/facediff"
}

# Drags with the left button from (X, Y) by (DX, DY) in STEPS moves, each
# one waited for until the window has followed it (a user's hand follows
# the window too), so no move lands outside a window that lags behind.
# The callers wait for the window's last place with expect_geometry.
drag() {
  local x=$1 y=$2 dx=$3 dy=$4 steps=$5 i before
  xdotool mousemove "$x" "$y" sleep 0.3 mousedown 1 sleep 0.3
  for i in $(seq "$steps"); do
    refresh_geometry
    before="$WX $WY $WW $WH"
    xdotool mousemove $((x + dx * i / steps)) $((y + dy * i / steps))
    poll moved_from "$before" || true
  done
  xdotool sleep 0.3 mouseup 1
}
# Whether the clock window's geometry is no longer "X Y W H".
moved_from() {
  refresh_geometry || return 1
  [ "$WX $WY $WW $WH" != "$1" ]
}
