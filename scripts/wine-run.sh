#!/usr/bin/env bash
# Runs a Windows program under Wine in the build tree's own prefix
# ($WINEPREFIX, default <current build tree>/wineprefix), creating the
# prefix with wineboot on first use.  Parallel callers wait for the one
# that creates it.  The program gets SORIKA_WINE_TIMEOUT seconds (default
# 300) and is killed after that.  Used as the cross-build's test emulator.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/wine-lib.sh
. "$here/wine-lib.sh"

prefix=${WINEPREFIX:-$(sorika_find_build_dir)/wineprefix}
sorika_wine_prefix "$prefix"
exec timeout -k 10 "${SORIKA_WINE_TIMEOUT:-300}" wine "$@"
