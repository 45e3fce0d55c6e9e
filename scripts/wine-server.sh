#!/usr/bin/env bash
# Starts (start) or ends (stop) the wineserver of the build tree's Wine
# prefix ($WINEPREFIX, default <current build tree>/wineprefix), creating
# the prefix first when it is missing.  The cross-build's tests require it
# as a CTest fixture: every test program then meets a server that is up,
# and none is left running after the last one.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/wine-lib.sh
. "$here/wine-lib.sh"

prefix=${WINEPREFIX:-$(sorika_find_build_dir)/wineprefix}
case "${1:-}" in
  start)
    sorika_wine_prefix "$prefix"
    sorika_wine_server_start
    ;;
  stop)
    export WINEPREFIX=$prefix
    if [ -d "$prefix" ]; then sorika_wine_server_stop; fi
    ;;
  *)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
