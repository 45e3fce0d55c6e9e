# Framed mode: no region, the sizing frame resizes the window from its
# corner and its edge, each resize rebuilding the face; a double click on
# the face brings back the round shape for the new size; the exit saves it.
source "$SORIKA_WIN32_E2E_DIR/lib.sh"
# Check #2 in four colours with white dots, hands 6 thick.
design_hex="ff,00,00,00,00,ff,00,00,00,00,ff,00,ff,ff,00,00,00,00,00,00,ff,ff,ff,00,80,80,80,00,06,00,01,07,00,00,00,00"
write_design "$design_hex" design.srk
start_xvfb
make_prefix
write_settings NowX=100 NowY=100 width=108 height=68 FrameFlag=1 "Design=hex:$design_hex"
start_clock
expect_eq "$("$X11_PROBE" shape "$WIN")" "none" "framed window shape"

# The bottom-right corner, 40 pixels right and down.
drag 206 166 40 40 4
expect_geometry "100 100 148 108" "after the corner resize"
# The left edge, 20 pixels left.
drag 101 150 -20 0 4
expect_geometry "80 100 168 108" "after the edge resize"
CW=$((WW - 2 * FX)) CH=$((WH - 2 * FY))
expect_face design.srk

xdotool mousemove $((WX + WW / 2)) $((WY + WH / 2)) click --repeat 2 --delay 60 1
expected_round_shape >expected-shape
expect_shape expected-shape "round shape after the toggle"

open_menu
choose_item 8
wait_clock_exit
expect_eq "$(reg_value FrameFlag) $(reg_value width) $(reg_value height) $(reg_value NowX)" \
  "REG_DWORD 0x0 REG_DWORD 0xa8 REG_DWORD 0x6c REG_DWORD 0x50" "saved"
echo PASS
