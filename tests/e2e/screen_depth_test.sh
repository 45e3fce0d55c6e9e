# On a 16-bit screen, whose windows cannot take the clock's 32-bit image as
# it lies in memory, the clock still shows its face (through the toolkit's
# own painting): in the middle of the face, the face and the hands, not one
# flat colour.
source "$SORIKA_E2E_DIR/lib.sh"
SCREEN_DEPTH=16
write_settings NowX=200 NowY=150 width=108 height=108
start_xvfb
start_clock
expect_eq "$WX $WY $WW $WH" "200 150 108 108" "place and size from the settings"
# The colours in the middle of the face, once it is painted.
face_painted() {
  import -window root -depth 8 "$E2E_TMP/shot.png"
  colours=$(convert "$E2E_TMP/shot.png" -crop 40x40+234+184 +repage -unique-colors -format %w info:)
  [ "$colours" -ge 2 ]
}
poll face_painted || "the face is not shown on a 16-bit screen ($colours colours)"
stop_clock TERM
echo PASS
