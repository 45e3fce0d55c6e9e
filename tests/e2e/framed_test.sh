# Framed mode: no shape, the frame resizes the window from its corner and
# its edge, each resize rebuilding the face; a double click on the face
# brings back the round shape for the new size; the close saves it all.
source "$SORIKA_E2E_DIR/lib.sh"
# Check #2 in four colours with white dots, hands 6 thick.
design_hex="ff,00,00,00,00,ff,00,00,00,00,ff,00,ff,ff,00,00,00,00,00,00,ff,ff,ff,00,80,80,80,00,06,00,01,07,00,00,00,00"
write_design "$design_hex" "$E2E_TMP/design.srk"
write_settings NowX=100 NowY=100 width=108 height=68 FrameFlag=1 "Design=hex:$design_hex"
start_xvfb
start_clock
expect_eq "$("$X11_PROBE" shape "$WIN")" "none" "framed window shape"

# The bottom-right corner, 40 pixels right and down.
xdotool mousemove 206 166 mousedown 1 mousemove 220 180 mousemove 246 206 mouseup 1
expect_geometry "100 100 148 108" "after the corner resize"
# The left edge, 20 pixels left.
xdotool mousemove 101 150 mousedown 1 mousemove 90 150 mousemove 81 150 mouseup 1
expect_geometry "80 100 168 108" "after the edge resize"
# The face was rebuilt for the new client size.
expect_face "$E2E_TMP/design.srk" 160 100

# Client 160 x 100: centre (80, 50), radius 50.
xdotool mousemove 164 154 click --repeat 2 --delay 60 1
"$SORIKA_TOOLS/region-spans" 34 4 133 103 >"$E2E_TMP/expected-shape"
expect_shape "$E2E_TMP/expected-shape" "round shape after the toggle"

stop_clock TERM
expect_eq "$(setting FrameFlag) $(setting width) $(setting height) $(setting NowX)" "0 168 108 80" "saved"
echo PASS
