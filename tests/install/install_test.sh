# The install tree and the Debian package of a built tree (argument 1):
# the menu and autostart entries pass desktop-file-validate, the metainfo
# appstreamcli, the manual page groff's warnings; the icons are there;
# --help and --version answer without a display; a plain install and the
# package leave starting at login alone; the package depends on the shared
# libraries the program links and on a Japanese font.
set -euo pipefail
build=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

root="$tmp/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
[ ! -e "$root/etc" ] || fail "a plain install put files under /etc: $(find "$root/etc" -type f)"
DESTDIR="$root" cmake --install "$build" --prefix /usr --component autostart >/dev/null
share="$root/usr/share"

desktop-file-validate "$share/applications/sorika.desktop" || fail "menu entry"
desktop-file-validate "$root/etc/xdg/autostart/sorika.desktop" || fail "autostart entry"
for key in 'Name=' 'Name\[ja\]=' 'Comment=' 'Comment\[ja\]=' 'Exec=sorika$' 'Icon=sorika$'; do
  grep -q "^$key" "$share/applications/sorika.desktop" || fail "menu entry has no $key"
done
grep -q '^X-GNOME-Autostart' "$share/applications/sorika.desktop" && fail "the menu entry starts at login"

appstreamcli validate --no-net --pedantic "$share/metainfo/jp.vorantik.sorika.metainfo.xml" ||
  fail "metainfo"
grep -q '<launchable type="desktop-id">sorika.desktop</launchable>' \
  "$share/metainfo/jp.vorantik.sorika.metainfo.xml" || fail "metainfo names no menu entry"

man="$share/man/man1/sorika.1"
[ -s "$man" ] || fail "no manual page"
warnings=$(groff -man -Tutf8 -ww -z "$man" 2>&1)
[ -z "$warnings" ] || fail "manual page: $warnings"
text=$(groff -man -Tutf8 "$man" 2>/dev/null | sed 's/.\x08//g')
for word in SORIKA.reg SIGTERM SIGHUP XDG_CONFIG_HOME autostart; do
  grep -q "$word" <<<"$text" || fail "the manual page does not mention $word"
done

for size in 16 32 48; do
  [ -s "$share/icons/hicolor/${size}x${size}/apps/sorika.png" ] || fail "no ${size}px icon"
done
svg="$share/icons/hicolor/scalable/apps/sorika.svg"
rsvg-convert -w 128 -h 128 "$svg" -o "$tmp/icon.png" || fail "the SVG icon does not render"
[ "$(identify -format %wx%h "$tmp/icon.png")" = 128x128 ] || fail "SVG icon size"

# Without any display.
bin="$root/usr/bin/sorika"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --version) || fail "--version exit code"
[ "$out" = "SORIKA 1.07" ] || fail "--version printed '$out'"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --help 2>/dev/null) || fail "--help exit code"
grep -q '^Usage: sorika' <<<"$out" || fail "--help printed '$out'"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$bin" >/dev/null 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "without a display the clock exited with $status, not 1"

# The package.
(cd "$tmp" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/pkg" >/dev/null) ||
  fail "cpack"
deb=$(ls "$tmp"/pkg/sorika_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for dep in fonts-ipafont-gothic qt6-translations-l10n libqt6widgets6 libqt6gui6 libqt6core6 libcanberra0 libxcb1 libxcb-shape0 libxcb-shm0 libc6; do
  grep -qE "(^|, )$dep( |,|$)" <<<"$depends" || fail "the package does not depend on $dep: $depends"
done
contents=$(dpkg-deb -c "$deb")
grep -q '/etc/' <<<"$contents" && fail "the package installs under /etc: $contents"
for f in usr/bin/sorika usr/share/applications/sorika.desktop usr/share/man/man1/sorika.1 \
  usr/share/icons/hicolor/scalable/apps/sorika.svg usr/share/metainfo/jp.vorantik.sorika.metainfo.xml; do
  grep -q " \./$f$" <<<"$contents" || fail "the package lacks $f"
done
echo "install tree and package: ok"
