# The command line: an argument that neither the clock nor Qt takes is said
# with the usage on standard error and ends the program with 2 before any
# clock starts (no window, no settings written); Qt's own options still
# start the clock.
source "$SORIKA_E2E_DIR/lib.sh"
start_xvfb

# Each case: the arguments, then the argument the message names.
while IFS='|' read -r args named; do
  status=0
  # A clock that starts after all is ended by the time limit (124).
  # shellcheck disable=SC2086  # the arguments are split on purpose
  timeout "$POLL_SECONDS" "$SORIKA_BIN" $args >"$E2E_TMP/out" 2>"$E2E_TMP/err" || status=$?
  expect_eq "$status" "2" "exit code of sorika $args"
  [ ! -s "$E2E_TMP/out" ] || fail "sorika $args wrote on standard output: $(cat "$E2E_TMP/out")"
  grep -q "unknown argument \"$named\"" "$E2E_TMP/err" || fail "sorika $args: no word of $named: $(cat "$E2E_TMP/err")"
  grep -q '^Usage: sorika' "$E2E_TMP/err" || fail "sorika $args: no usage on standard error: $(cat "$E2E_TMP/err")"
  [ ! -f "$SETTINGS" ] || fail "sorika $args wrote the settings"
done <<'CASES'
--no-such-option|--no-such-option
-x|-x
now|now
-style fusion --verbose|--verbose
-display :0 -bogus|-bogus
CASES
"$X11_PROBE" window SORIKA 0 >/dev/null 2>&1 && fail "a clock window was left on the screen"

# Qt's own options, with its display among them, start the clock.
"$SORIKA_BIN" -display "$DISPLAY" -style fusion -name sorika-test >"$E2E_TMP/clock.log" 2>&1 &
CLOCK_PID=$!
wait_window
stop_clock TERM
[ -f "$SETTINGS" ] || fail "the clock started with Qt's options wrote no settings"
echo PASS
