# The end of the session (Wine's wineboot --end-session sends
# WM_QUERYENDSESSION and WM_ENDSESSION) writes the settings with the
# window's current place and ends the clock with 0.
source "$SORIKA_WIN32_E2E_DIR/lib.sh"
start_xvfb
make_prefix
write_settings NowX=300 NowY=200
start_clock
drag 324 224 40 80 8
expect_geometry "340 280" "place after dragging"
timeout 60 wine wineboot --end-session >/dev/null 2>&1 || true
wait_clock_exit
expect_eq "$(reg_value NowX) $(reg_value NowY)" "REG_DWORD 0x154 REG_DWORD 0x118" "place written at the session's end"
echo PASS
