#!/usr/bin/env bash
# Runs the clock on this desktop: installs what a fresh Debian machine lacks,
# builds the program (build/sorika) and starts it.  It stays in the
# foreground; closing it from its menu, the end of the session or Ctrl-C
# save its settings.  SORIKA_BUILD names the build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh run

b=${SORIKA_BUILD:-build}
if [ ! -f "$b/CMakeCache.txt" ]; then
  cmake -S . -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$b" --target sorika -j "$(nproc)"
exec "$b/sorika"
