#!/usr/bin/env bash
# The whole test suite on a fresh Debian machine: installs what is missing,
# builds everything twice and runs every test of both builds (core, Qt
# backend, end to end): once built with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, with the fuzz targets, and once as a release
# is built, with g++ at -O3.  Warnings are errors here (never in a user's
# build).  Ends with CTest's summaries.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

jobs=$(nproc)
# SORIKA_BUILD names the build folder (default build; the sanitizer build
# goes beside it with the suffix -san).
b=${SORIKA_BUILD:-build}

cmake -S . -B "$b-san" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSORIKA_WERROR=ON \
  -DCMAKE_CXX_COMPILER=clang++ -DSORIKA_CORE_ONLY=OFF -DSORIKA_SANITIZE=ON -DSORIKA_FUZZ=ON
cmake --build "$b-san" -j "$jobs"

cmake -S . -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSORIKA_WERROR=ON \
  -DCMAKE_CXX_COMPILER=g++
cmake --build "$b" -j "$jobs"

status=0
UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir "$b-san" -j "$jobs" --output-on-failure || status=1
ctest --test-dir "$b" -j "$jobs" --output-on-failure || status=1
exit $status
