# A clock larger than the X server takes in one request (big requests stop
# at 16 MiB) still reaches the screen whole: its face, framed, is pixel for
# pixel the software rendering, rows past the first request's included.
source "$SORIKA_E2E_DIR/lib.sh"
SCREEN_W=2600
SCREEN_H=1900
# Target #1 in red, green, blue and yellow, white hour dots, a black
# triangular hand 10 thick, the frame colour grey and on.
design_hex="ff,00,00,00,00,ff,00,00,00,00,ff,00,ff,ff,00,00,00,00,00,00,ff,ff,ff,00,80,80,80,00,0a,01,01,02,01,00,00,00"
# A client of 2480 x 1800 pixels: 17.9 MB of 32-bit pixels.
write_settings NowX=40 NowY=30 width=2488 height=1808 FrameFlag=1 "Design=hex:$design_hex"
write_design "$design_hex" "$E2E_TMP/design.srk"

start_xvfb
start_clock
expect_eq "$WX $WY $WW $WH" "40 30 2488 1808" "place and size from the settings"
expect_face "$E2E_TMP/design.srk" 2480 1800
stop_clock TERM
echo PASS
