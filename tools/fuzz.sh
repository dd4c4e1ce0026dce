#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz, clang) and runs each one in turn for
# SECONDS_PER_TARGET (default 60) on a copy of its seed corpus, then prints every target's
# run count. Logs, grown corpora and any crashing input stay in build-fuzz/fuzz-runs/.
#
# Usage: tools/fuzz.sh [SECONDS_PER_TARGET]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$root/build-fuzz"
runs="$build/fuzz-runs"

"$root/scripts/build.sh" "$build" -DCMAKE_CXX_COMPILER=clang++ -DVISTREL_FUZZ=ON \
    -DBUILD_TESTING=OFF
rm -rf "$runs"
mkdir -p "$runs"

summary=()
failed=0
for seeds in "$root"/tests/fuzz/corpus/*/; do
    name=$(basename "$seeds")
    cp -r "$seeds" "$runs/$name"
    log="$runs/$name.log"
    echo "fuzz_$name: ${seconds}s (log in $log)"
    if "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" \
        -artifact_prefix="$runs/$name-" "$runs/$name" >"$log" 2>&1; then
        summary+=("fuzz_$name: $(grep -o 'Done [0-9]* runs' "$log" | tail -1)")
    else
        summary+=("fuzz_$name: FAILED, see $log and $runs/$name-*")
        failed=1
    fi
done
printf '%s\n' "${summary[@]}"
exit "$failed"
