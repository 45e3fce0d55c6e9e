#!/usr/bin/env bash
# Installs the Debian packages SORIKA needs, when any is missing: with the
# argument "run" what building and running the clock needs, without it
# everything the whole test suite needs too.  As root it uses apt-get
# directly, otherwise sudo; without either it names the packages and stops.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  # the Qt backend and the desktop integration
  qt6-base-dev libcanberra-dev libx11-dev libxext-dev libxtst-dev libxcb1-dev libxcb-shape0-dev libxcb-shm0-dev
  fonts-ipafont-gothic qt6-translations-l10n
)
[ "${1:-}" = run ] || packages+=(
  # the sanitizer build and the fuzz targets; the core with the newest
  # packaged clang; qemu-user runs the drawing tests on a baseline x86-64
  clang libclang-rt-14-dev clang-19 qemu-user
  # end-to-end tests against a real X server, and under real window
  # managers (openbox; Xfce's xfwm4 on a session bus of its own, its
  # workspaces set with wmctrl); clang-format for contributors
  xvfb xdotool x11-utils imagemagick openbox xfwm4 dbus-daemon wmctrl clang-format
  # the install tree and the Debian package
  desktop-file-utils appstream groff-base librsvg2-bin dpkg-dev file lintian
  # the Windows cross-build (GoogleTest from the packaged sources) and its
  # tests under Wine, 64- and 32-bit
  g++-mingw-w64 googletest wine wine64 wine32:i386
  # the core cross-built for other Linux architectures, its tests under
  # qemu-user; 32-bit x86 with the i686 cross compiler (g++-multilib cannot
  # be installed beside the other cross compilers: both bring /usr/include/asm)
  g++-s390x-linux-gnu g++-aarch64-linux-gnu g++-arm-linux-gnueabihf g++-i686-linux-gnu qemu-user
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "These Debian packages are missing; install them as root: ${missing[*]}" >&2
  exit 1
fi
# wine32 is an i386 package.
if [[ " ${missing[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${as_root[@]}" dpkg --add-architecture i386
fi
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
