#!/usr/bin/env bash
# The whole test suite on a fresh Debian machine: installs what is missing,
# builds everything, runs the core tests and fuzz targets built with
# AddressSanitizer and UndefinedBehaviorSanitizer, then every test of the
# normal build (core, Qt backend, end to end).  Ends with CTest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

jobs=$(nproc)
# SORIKA_BUILD names the build folder (default build; the sanitizer build
# goes beside it with the suffix -san).
b=${SORIKA_BUILD:-build}

cmake -S . -B "$b-san" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=clang++ -DSORIKA_CORE_ONLY=ON -DSORIKA_SANITIZE=ON -DSORIKA_FUZZ=ON
cmake --build "$b-san" -j "$jobs"

cmake -S . -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$b" -j "$jobs"

status=0
UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir "$b-san" -j "$jobs" --output-on-failure || status=1
ctest --test-dir "$b" -j "$jobs" --output-on-failure || status=1
exit $status
