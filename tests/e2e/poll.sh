# Waiting for what a test needs; shared by the Linux and the Windows
# end-to-end tests, sourced by their libraries.  A busy machine may take its
# time to show a window, move or resize one, or paint: a test looks again
# and again until what it needs is there, up to a generous limit, and never
# takes one look after a fixed pause.  A pause is only right where a test
# makes sure that something does not happen, and says so.

# The limit of every wait, in seconds.
POLL_SECONDS=${POLL_SECONDS:-30}

# poll COMMAND...: runs COMMAND until it succeeds, a tenth of a second
# apart, for at most POLL_SECONDS; fails when it never did.
poll() {
  local deadline=$((SECONDS + POLL_SECONDS))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# The clock window's place, or place and size, as "X Y" or "X Y W H"
# (the form of $1), after its library's refresh_geometry.
geometry_is() {
  refresh_geometry || return 1
  [ "$(geometry_like "$1")" = "$1" ]
}
geometry_like() {
  if [ "$(wc -w <<<"$1")" -eq 2 ]; then echo "$WX $WY"; else echo "$WX $WY $WW $WH"; fi
}

# Whether the clock window's size is "W H".
size_is() {
  refresh_geometry || return 1
  [ "$WW $WH" = "$1" ]
}

# Waits until the clock window stands at EXPECTED ("X Y" or "X Y W H");
# WX, WY, WW and WH are then its geometry.  Fails with WHAT otherwise.
expect_geometry() {
  poll geometry_is "$1" || true
  expect_eq "$(geometry_like "$1")" "$1" "$2"
}

# Waits until the clock window's shape is the spans in file EXPECTED (as
# x11-probe shape prints them); fails with WHAT otherwise.
shape_is() {
  "$X11_PROBE" shape "$WIN" >"$E2E_TMP/shape" && cmp -s "$E2E_TMP/shape" "$1"
}
expect_shape() {
  poll shape_is "$1" ||
    fail "$2: $(diff "$E2E_TMP/shape" "$1" | head -4)"
}
