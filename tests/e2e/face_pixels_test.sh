# The clock's face on the screen is, pixel for pixel inside its round shape,
# what the software renderer draws for the same design, size and time.
source "$SORIKA_E2E_DIR/lib.sh"
# Target #1 in red, green, blue and yellow, white hour dots, a black
# triangular hand 10 thick, the frame colour grey and on.
design_hex="ff,00,00,00,00,ff,00,00,00,00,ff,00,ff,ff,00,00,00,00,00,00,ff,ff,ff,00,80,80,80,00,0a,01,01,02,01,00,00,00"
write_settings NowX=200 NowY=150 width=108 height=108 "Design=hex:$design_hex"
printf "$(printf '%s' "$design_hex" | sed 's/\([0-9a-f][0-9a-f]\),*/\\x\1/g')" >"$E2E_TMP/design.srk"
[ "$(stat -c %s "$E2E_TMP/design.srk")" -eq 36 ] || fail "design file"

start_xvfb
start_clock
expect_eq "$WX $WY $WW $WH" "200 150 108 108" "place and size from the settings"
"$X11_PROBE" shape "$WIN" >"$E2E_TMP/shape"
"$SORIKA_TOOLS/region-spans" 4 4 103 103 >"$E2E_TMP/expected-shape"
diff -q "$E2E_TMP/shape" "$E2E_TMP/expected-shape" >/dev/null || fail "shape"

# The clock repaints within about a second after each minute boundary, so
# the screen is read away from it; should the minute turn while it is read,
# it is read again.
while s=$(date +%S); [ "${s#0}" -lt 5 ] || [ "${s#0}" -ge 58 ]; do sleep 0.5; done
for attempt in 1 2; do
  before=$(date +%H:%M)
  import -window root -depth 8 "$E2E_TMP/shot.ppm"
  after=$(date +%H:%M)
  [ "$before" = "$after" ] && break
  sleep 4  # past the repaint of the new minute
done
"$SORIKA_TOOLS/face-render" "$E2E_TMP/design.srk" 100 100 "$after" >"$E2E_TMP/expected.ppm"
"$X11_PROBE" facediff "$E2E_TMP/shot.ppm" "$WIN" 4 4 "$E2E_TMP/expected.ppm" ||
  fail "the face on the screen differs from the rendering for $after"
stop_clock TERM
echo PASS
