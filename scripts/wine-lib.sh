# What the scripts that run Windows programs under Wine share.  Sourced.

# Quiet, self-contained Wine: no debug chatter, no offer to install Mono or
# Gecko, no desktop integration (menus, file associations) in the host.
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml,winemenubuilder.exe=}

# The build tree the current folder lies in (CTest runs tests inside it).
sorika_find_build_dir() {
  local d=$PWD
  while [ "$d" != / ]; do
    [ -f "$d/CMakeCache.txt" ] && { echo "$d"; return; }
    d=$(dirname "$d")
  done
  echo "$PWD"
}

# Makes $1 a ready Wine prefix (wineboot on first use, under a lock) and
# exports it as WINEPREFIX.  A prefix is 64-bit, so it runs 32- and 64-bit
# programs alike.
sorika_wine_prefix() {
  local prefix=$1
  mkdir -p "$(dirname "$prefix")"
  export WINEPREFIX=$prefix
  exec 9>"$prefix.lock"
  flock 9
  if [ ! -f "$prefix/.sorika-ready" ]; then
    rm -rf "$prefix"
    # No display while booting: nothing needs one, and none may be open.
    DISPLAY= timeout -k 10 300 wineboot --init >/dev/null 2>&1 || true
    timeout -k 10 120 wineserver --wait || true
    if [ ! -f "$prefix/system.reg" ]; then
      echo "wineboot could not create the Wine prefix $prefix" >&2
      exec 9>&-
      return 1
    fi
    touch "$prefix/.sorika-ready"
  fi
  exec 9>&-
}

# Starts the wineserver of the prefix $WINEPREFIX (a ready one) to stay up
# until sorika_wine_server_stop, and waits until it serves: a first program
# run to its end.  Wine programs started at the same moment in a prefix
# whose server is not up race to start one, and a loser can find a server
# that does not answer yet; with the server already there, none has to
# start it.  A server that is up already is kept.  What runs here never
# writes to the caller's output: the prefix's own processes (services,
# the desktop) live as long as the server and would hold it open.
sorika_wine_server_start() {
  wineserver -p </dev/null >/dev/null 2>&1 || true
  timeout -k 10 120 wine winepath.exe -w / </dev/null >/dev/null 2>&1 || {
    echo "no wineserver answers for the Wine prefix $WINEPREFIX" >&2
    return 1
  }
}

# Ends the wineserver of $WINEPREFIX and every program still running in it,
# and waits until they are gone.
sorika_wine_server_stop() {
  timeout -k 5 30 wineserver -k </dev/null >/dev/null 2>&1 || true
  timeout -k 5 30 wineserver -w </dev/null >/dev/null 2>&1 || true
}
