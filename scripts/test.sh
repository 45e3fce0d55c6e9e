#!/usr/bin/env bash
# The whole test suite on a fresh Debian machine: installs what is missing,
# builds everything and runs every test: the whole program built with clang
# under AddressSanitizer and UndefinedBehaviorSanitizer, with the fuzz targets;
# the whole program as a release is built, with g++ at -O3 (core, Qt backend,
# end to end); then the Windows cross-builds (32-bit: the core's tests and the
# Windows program with its end-to-end tests, at <build>-win32/SORIKA.exe;
# 64-bit: the core's tests), run under Wine.  Warnings are errors here (never
# in a user's build).  Ends with CTest's summaries.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

jobs=$(nproc)
# SORIKA_BUILD names the build folder (default build; the sanitizer build
# goes beside it with the suffix -san).
b=${SORIKA_BUILD:-build}
# The Windows trees find the Linux build's tools by an absolute path.
case $b in /*) host=$b ;; *) host=$PWD/$b ;; esac

cmake -S . -B "$b-san" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSORIKA_WERROR=ON \
  -DCMAKE_CXX_COMPILER=clang++ -DSORIKA_CORE_ONLY=OFF -DSORIKA_SANITIZE=ON -DSORIKA_FUZZ=ON
cmake --build "$b-san" -j "$jobs"

cmake -S . -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSORIKA_WERROR=ON \
  -DCMAKE_CXX_COMPILER=g++
cmake --build "$b" -j "$jobs"

for arch in win32:i686 win64:x86_64; do
  cmake -S . -B "$b-${arch%%:*}" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DSORIKA_MINGW_ARCH="${arch#*:}" \
    -DSORIKA_HOST_BUILD="$host"
  cmake --build "$b-${arch%%:*}" -j "$jobs"
done

status=0
UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir "$b-san" -j "$jobs" --output-on-failure || status=1
ctest --test-dir "$b" -j "$jobs" --output-on-failure || status=1
for arch in win32 win64; do
  ctest --test-dir "$b-$arch" -j "$jobs" --output-on-failure || status=1
done
exit $status
