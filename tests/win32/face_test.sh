# A stored place and size come from the registry, and the face on the screen
# is, pixel for pixel inside the round shape, what the software renderer of
# the Linux build draws for the same design, client size and time.
source "$SORIKA_WIN32_E2E_DIR/lib.sh"
# Target #1 in red, green, blue and yellow, white hour dots, a black
# triangular hand 10 thick, the frame colour grey and on.
design_hex="ff,00,00,00,00,ff,00,00,00,00,ff,00,ff,ff,00,00,00,00,00,00,ff,ff,ff,00,80,80,80,00,0a,01,01,02,01,00,00,00"
start_xvfb
make_prefix
write_settings NowX=200 NowY=150 width=108 height=108 "Design=hex:$design_hex"
write_design "$design_hex" "$E2E_TMP/design.srk"

start_clock
expect_eq "$WX $WY $WW $WH" "200 150 108 108" "place and size from the registry"
expected_round_shape >"$E2E_TMP/expected-shape"
expect_shape "$E2E_TMP/expected-shape" "shape"
expect_face "$E2E_TMP/design.srk"
echo PASS
