# On a screen with a scale factor of 2 (QT_SCALE_FACTOR=2) a clock of
# 108 x 108 is 216 x 216 device pixels: its face is, pixel for pixel inside
# the round shape, what the renderer draws for a client of 200 x 200 (the
# same rules at the larger size, not a doubled 100 x 100 face), and the
# window's shape is the elliptic region of that client, in device pixels.
source "$SORIKA_E2E_DIR/lib.sh"
design_hex="ff,00,00,00,00,ff,00,00,00,00,ff,00,ff,ff,00,00,00,00,00,00,ff,ff,ff,00,80,80,80,00,0a,01,01,02,01,00,00,00"
write_settings NowX=100 NowY=75 width=108 height=108 "Design=hex:$design_hex"
write_design "$design_hex" "$E2E_TMP/design.srk"

start_xvfb
export QT_SCALE_FACTOR=2
start_clock
expect_eq "$WX $WY $WW $WH" "200 150 216 216" "place and size in device pixels"
# The client lies inside the frame of 4 x 4, which is 8 x 8 device pixels.
"$SORIKA_TOOLS/region-spans" 8 8 207 207 >"$E2E_TMP/expected-shape"
expect_shape "$E2E_TMP/expected-shape" "the shape is not the device pixels' elliptic region"
expect_face "$E2E_TMP/design.srk" 200 200 8 8
[ -n "${SORIKA_E2E_SHOTS:-}" ] && cp "$E2E_TMP/shot.ppm" "$SORIKA_E2E_SHOTS/hidpi.ppm"
# Saved in the toolkit's units, as the clock was placed.
stop_clock TERM
expect_eq "$(setting NowX) $(setting NowY) $(setting width) $(setting height)" "100 75 108 108" "saved place and size"
echo PASS
