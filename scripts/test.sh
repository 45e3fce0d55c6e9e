#!/usr/bin/env bash
# The whole test suite on a fresh Debian machine: installs what is missing,
# builds everything and runs every test: the whole program built with clang
# under AddressSanitizer and UndefinedBehaviorSanitizer, with the fuzz targets;
# the whole program as a release is built, with g++ at -O3 (core, Qt backend,
# end to end); the core with clang 14 (its drawing tests under qemu on a
# baseline x86-64 processor) and with clang 19; then the Windows cross-builds
# (32-bit: the core's tests and the Windows program with its end-to-end
# tests, at <build>-win32/SORIKA.exe; 64-bit: the core's tests), run under
# Wine; then the core for other Linux architectures (cmake/linux-cross.cmake,
# Release): big-endian s390x, 64-bit and 32-bit ARM with their tests under
# qemu-user, 32-bit x86 with its tests run natively, each also drawing every
# pattern as the release build does (tests/cross/face-compare.sh).  Warnings
# are errors here (never in a user's build).  Ends with CTest's summaries.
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

# The core alone with clang, without sanitizers (Release): its drawing tests
# run under qemu on a baseline x86-64 processor, which proves that the
# baseline variants (picked there by the processor check) execute no wider
# instruction.  AddressSanitizer is never run under qemu-user: it exhausts
# the memory.
cmake -S . -B "$b-baseline" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSORIKA_WERROR=ON \
  -DCMAKE_CXX_COMPILER=clang++ -DSORIKA_CORE_ONLY=ON "-DSORIKA_BASELINE_EMULATOR=qemu-x86_64;-cpu;qemu64"
cmake --build "$b-baseline" -j "$jobs"

# The core alone with the newest packaged clang, warning-free too.
cmake -S . -B "$b-clang19" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSORIKA_WERROR=ON \
  -DCMAKE_CXX_COMPILER=clang++-19 -DSORIKA_CORE_ONLY=ON
cmake --build "$b-clang19" -j "$jobs"

for arch in win32:i686 win64:x86_64; do
  cmake -S . -B "$b-${arch%%:*}" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DSORIKA_MINGW_ARCH="${arch#*:}" \
    -DSORIKA_HOST_BUILD="$host"
  cmake --build "$b-${arch%%:*}" -j "$jobs"
done

cross=(s390x:s390x-linux-gnu aarch64:aarch64-linux-gnu armhf:arm-linux-gnueabihf i686:i686-linux-gnu)
for arch in "${cross[@]}"; do
  cmake -S . -B "$b-${arch%%:*}" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSORIKA_WERROR=ON -DSORIKA_CORE_ONLY=ON \
    -DCMAKE_TOOLCHAIN_FILE=cmake/linux-cross.cmake -DSORIKA_CROSS_TRIPLE="${arch#*:}" -DSORIKA_HOST_BUILD="$PWD/$b"
  cmake --build "$b-${arch%%:*}" -j "$jobs"
done

status=0
UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir "$b-san" -j "$jobs" --output-on-failure || status=1
ctest --test-dir "$b" -j "$jobs" --output-on-failure || status=1
ctest --test-dir "$b-baseline" -R '^emulated\.' -j "$jobs" --output-on-failure || status=1
ctest --test-dir "$b-clang19" -j "$jobs" --output-on-failure || status=1
for arch in win32 win64; do
  ctest --test-dir "$b-$arch" -j "$jobs" --output-on-failure || status=1
done
for arch in "${cross[@]}"; do
  ctest --test-dir "$b-${arch%%:*}" -j "$jobs" --output-on-failure || status=1
done
exit $status
