#!/usr/bin/env bash
# Fresh machine: install what is missing, build, and run every test; then the same tests
# once more under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" --tests

"$root/scripts/build.sh" "$root/build"
ctest --test-dir "$root/build" --output-on-failure --parallel "$(nproc)"

if [ "${VISTREL_SKIP_SANITIZERS:-0}" != 1 ]; then
    "$root/scripts/build.sh" "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DVISTREL_SANITIZE=ON
    # The page checks read pages, not memory: once, in the plain build, is enough.
    ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$root/tests/lsan.supp" \
        UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir "$root/build-sanitize" --output-on-failure --parallel "$(nproc)" -LE e2e
fi

# The libFuzzer targets: a fixed number of runs each from the seeds and a fixed random seed,
# so that a run can be repeated. tools/fuzz.sh runs them for as long as asked.
if [ "${VISTREL_SKIP_FUZZ:-0}" != 1 ]; then
    "$root/scripts/build.sh" "$root/build-fuzz" -DCMAKE_CXX_COMPILER=clang++ -DVISTREL_FUZZ=ON \
        -DBUILD_TESTING=OFF
    runs="$root/build-fuzz/fuzz-runs"
    rm -rf "$runs" && mkdir -p "$runs"
    for seeds in "$root"/tests/fuzz/corpus/*/; do
        name=$(basename "$seeds")
        cp -r "$seeds" "$runs/$name"
        if ! "$root/build-fuzz/tests/fuzz/fuzz_$name" -runs=20000 -seed=1 \
            -artifact_prefix="$runs/$name-" "$runs/$name" >"$runs/$name.log" 2>&1; then
            cat "$runs/$name.log"
            echo "fuzz_$name failed; the input is saved as $runs/$name-*" >&2
            exit 1
        fi
    done
fi
