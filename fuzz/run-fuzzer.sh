#!/bin/sh
# run-fuzzer.sh FUZZER SEEDS SECONDS: runs a libFuzzer target for a bounded
# time; new inputs go to a scratch folder so the seed corpus stays as it is.
# An input that crashes is kept in the folder the script was started in
# (the build's fuzz folder under CTest), named crash-..., to be run again
# with `FUZZER FILE`.
set -eu
fuzzer=$1 seeds=$2 seconds=$3
artifacts=$(pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus"
cd "$work"
# FUZZ_TIMEOUT: seconds one input may take (the clock's real picture limits
# need more than the default under the sanitizers).
"$fuzzer" -artifact_prefix="$artifacts/" -max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-10}" -rss_limit_mb=2048 -print_final_stats=1 "$work/corpus" "$seeds"
