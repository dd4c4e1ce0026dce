#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz, clang) and runs each one in turn for
# SECONDS_PER_TARGET (default 60) on a copy of its seed corpus, then prints one table: each
# target's runs, and the coverage (cov: edges, ft: features) of libFuzzer's last line. Logs,
# grown corpora and any crashing input stay in build-fuzz/fuzz-runs/.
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

# The value after KEY on libFuzzer's last status line ("#N DONE cov: C ft: F corp: ...").
stat() {
    grep -E '^#[0-9]+.*cov: ' "$2" | tail -1 | grep -oE "$1: [0-9]+" | grep -oE '[0-9]+' || echo -
}

rows=()
failed=0
for seeds in "$root"/tests/fuzz/corpus/*/; do
    name=$(basename "$seeds")
    cp -r "$seeds" "$runs/$name"
    log="$runs/$name.log"
    echo "fuzz_$name: ${seconds}s (log in $log)"
    result=ok
    if ! "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" \
        -artifact_prefix="$runs/$name-" "$runs/$name" >"$log" 2>&1; then
        result="FAILED, see $log and $runs/$name-*"
        failed=1
    fi
    done_runs=$(grep -oE 'Done [0-9]+ runs' "$log" | tail -1 | grep -oE '[0-9]+' || true)
    # A run cut short by a fault has no closing count: its last status line has one.
    if [ -z "$done_runs" ]; then
        done_runs=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#' || true)
    fi
    rows+=("$(printf '%-26s %12s %8s %8s  %s' "fuzz_$name" "${done_runs:--}" \
        "$(stat cov "$log")" "$(stat ft "$log")" "$result")")
done
printf '\n%-26s %12s %8s %8s  %s\n' target runs cov ft result
printf '%s\n' "${rows[@]}"
exit "$failed"
