#!/bin/sh
# Regenerates the face goldens with real GDI: for each NAME.cases, the
# operations NAME.ops (tools/face-ops) and the oracle's pixels, packed into
# NAME.expected.  Needs Wine; the tests themselves never run it.
#   sh make.sh BUILD_DIR
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$1
oracle=$here/../../../../shared/tools/gdi-oracle/gdi-oracle
for cases in "$here"/*.cases; do
  name=${cases%.cases}
  "$build/tools/face-ops" < "$cases" > "$name.ops"
  "$oracle" < "$name.ops" | python3 "$here/encode.py" "$name.ops" "$name.expected"
done
