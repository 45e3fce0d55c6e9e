# The install tree and the Debian package of a built tree (argument 1):
# the menu and autostart entries pass desktop-file-validate, the metainfo
# appstreamcli, the manual page groff's warnings; the manual page is
# compressed, names the paths of the prefix it was installed to and says
# what the clock's users need to know; the icons are there; --help and
# --version answer without a display; a plain install and the package
# leave starting at login alone; the package depends on the shared
# libraries the program links and on a Japanese font, carries its
# copyright file and changelog, has the configured maintainer, passes
# lintian and leaves the build's install_manifest.txt as it was.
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

# The manual page of an install under PREFIX (in ROOT), as it reads.
man_text() {
  local man="$1$2/share/man/man1/sorika.1.gz"
  [ -s "$man" ] || fail "no manual page under $2"
  gzip -t "$man" || fail "the manual page under $2 is not compressed"
  local warnings
  warnings=$(zcat "$man" | groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || fail "manual page: $warnings"
  # Without hyphenation, in one line, so that names and phrases stay whole.
  zcat "$man" | sed '1a .nh' | groff -man -Tutf8 2>/dev/null | sed 's/.\x08//g' | tr -s ' \n' '  '
}
text=$(man_text "$root" /usr)
for word in SORIKA.reg SIGTERM SIGHUP XDG_CONFIG_HOME autostart 'hold Shift' 'status 2' \
  '[HKEY_CURRENT_USER\Software\VORANTIK\SORIKA]' /usr/share/applications/sorika.desktop; do
  grep -qF "$word" <<<"$text" || fail "the manual page does not say $word"
done
# Another prefix: the manual page names its paths, never /usr/share.
DESTDIR="$tmp/local" cmake --install "$build" --prefix /usr/local >/dev/null
text=$(man_text "$tmp/local" /usr/local)
grep -qF /usr/local/share/applications/sorika.desktop <<<"$text" || fail "a /usr/local manual page names no /usr/local path"
grep -q '[^l]/usr/share' <<<"$text" && fail "a /usr/local manual page names /usr/share: $(grep -o '.\{20\}[^l]/usr/share.\{30\}' <<<"$text")"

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

# Uninstalling as the README says: every file the install's list names goes.
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
xargs -d '\n' rm -f -- <"$build/install_manifest.txt"
left=$(find "$tmp/prefix" -type f)
[ -z "$left" ] || fail "files left after uninstalling: $left"

# The package.  Making it leaves the list of what the last cmake --install
# installed, which uninstalling reads, as it was (or absent).
manifest="$build/install_manifest.txt"
before=$(cat "$manifest" 2>/dev/null || echo absent)
(cd "$tmp" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/pkg" >/dev/null) ||
  fail "cpack"
after=$(cat "$manifest" 2>/dev/null || echo absent)
[ "$before" = "$after" ] || fail "cpack rewrote $manifest: $after"
deb=$(ls "$tmp"/pkg/sorika_*.deb)
maintainer=$(sed -n 's/^SORIKA_PACKAGE_MAINTAINER:STRING=//p' "$build/CMakeCache.txt")
[ -n "$maintainer" ] && [ "$(dpkg-deb -f "$deb" Maintainer)" = "$maintainer" ] ||
  fail "the package's maintainer is '$(dpkg-deb -f "$deb" Maintainer)', not '$maintainer'"
# No error, no warning and no note lintian does not carry an override for,
# with its reason, in the package.  The overrides are written for the
# release build's binary: another kind of tree (the sanitizer tree's debug
# binary has no .comment note) leaves some unused, a note that is no fault
# of the package, so there only errors and warnings count.
fail_on=error,warning,info
grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$build/CMakeCache.txt" || fail_on=error,warning
lintian --fail-on "$fail_on" --display-info "$deb" >"$tmp/lintian" 2>&1 ||
  fail "lintian: $(cat "$tmp/lintian")"
depends=$(dpkg-deb -f "$deb" Depends)
for dep in fonts-ipafont-gothic qt6-translations-l10n libqt6widgets6 libqt6gui6 libqt6core6 libcanberra0 libxcb1 libxcb-shape0 libxcb-shm0 libc6; do
  grep -qE "(^|, )$dep( |,|$)" <<<"$depends" || fail "the package does not depend on $dep: $depends"
done
contents=$(dpkg-deb -c "$deb")
grep -q '/etc/' <<<"$contents" && fail "the package installs under /etc: $contents"
for f in usr/bin/sorika usr/share/applications/sorika.desktop usr/share/man/man1/sorika.1.gz \
  usr/share/icons/hicolor/scalable/apps/sorika.svg usr/share/metainfo/jp.vorantik.sorika.metainfo.xml \
  usr/share/doc/sorika/copyright usr/share/doc/sorika/changelog.gz usr/share/lintian/overrides/sorika; do
  grep -q " \./$f$" <<<"$contents" || fail "the package lacks $f"
done
dpkg-deb -x "$deb" "$tmp/unpacked"
grep -qF /usr/share/applications/sorika.desktop <<<"$(man_text "$tmp/unpacked" /usr)" ||
  fail "the package's manual page names no /usr path"
echo "install tree and package: ok"
