# The two settings stores agree: the values the Windows program writes to
# the registry, exported with Wine's reg tool, load into the Linux key file
# store (the same text format with another header and encoding) as the same
# settings, the Linux store saves them back, and that file imported into the
# registry again exports with no byte changed.
source "$SORIKA_WIN32_E2E_DIR/lib.sh"
cust="10,20,30,00,$(printf '%02x,' $(seq 1 59))ff"
design="11,22,33,00,44,55,66,00,77,88,99,00,aa,bb,cc,00,01,02,03,00,04,05,06,00,07,08,09,00,0c,01,02,03,01,fe,ed,fa"
alarm="07,1e,01,01,17,3b,00,00,00,00,00,01,0c,00,01,00,01,02,00,01,03,04,01,00"
start_xvfb
make_prefix
write_settings OldX=-5 OldY=7 NowX=200 NowY=100 width=60 height=70 FrameFlag=1 YokeFlag=1 \
  "CustColors=hex:$cust" "Design=hex:$design" "Alarm=hex:$alarm" 'BmpFile="C:\\pics\\dial.bmp"'
start_clock
expect_eq "$WX $WY $WW $WH" "200 100 60 70" "stored place and size"
# Dodging is on: the menu is reached with Shift held.
xdotool keydown shift
open_menu
choose_item 8
wait_clock_exit
xdotool keyup shift

timeout 60 wine reg export "$KEY" windows.reg /y >/dev/null || fail "reg export"
# Into the Linux key file: UTF-16 text with the version 5 header becomes the
# REGEDIT4 text the Linux store reads.
mkdir -p config/VORANTIK
iconv -f UTF-16LE -t UTF-8 windows.reg | sed '1s/^\xef\xbb\xbf//; 1s/^Windows Registry Editor Version 5.00/REGEDIT4/' \
  >config/VORANTIK/SORIKA.reg
cp config/VORANTIK/SORIKA.reg imported.reg
XDG_CONFIG_HOME=$E2E_TMP/config "$HOST_TOOLS/settings-dump" --save --screen-width "$SCREEN_W" >dump ||
  fail "the Linux store could not load the export"
hex() { tr -d ',' <<<"$1"; }
expect_eq "$(tr '\n' ' ' <dump)" \
  "OldX=-5 OldY=7 NowX=200 NowY=100 width=60 height=70 TopMostFlag=0 FrameFlag=1 YokeFlag=1 CustColors=$(hex "$cust") Design=$(hex "$design") Alarm=$(hex "$alarm") BmpFile=$(printf 'C:\\pics\\dial.bmp' | od -An -tx1 | tr -d ' \n') " \
  "the settings the Linux store loads"

# The Linux store's save wrote every value back as it read it.
cmp imported.reg config/VORANTIK/SORIKA.reg || fail "the Linux store's save changed the file"

# And back: the file the Linux store wrote, imported into an emptied key.
timeout 60 wine reg delete "$KEY" /f >/dev/null || fail "reg delete"
cp config/VORANTIK/SORIKA.reg linux.reg
timeout 60 wine regedit /s linux.reg || fail "regedit import"
timeout 60 wine reg export "$KEY" again.reg /y >/dev/null || fail "reg export again"
cmp windows.reg again.reg || fail "the values changed on the way through the Linux store"
echo PASS
