#!/usr/bin/env bash
# Every libFuzzer target for SECONDS_PER_TARGET (default 600) in turn, then the table of each
# target's runs and coverage: the long run of what scripts/test.sh runs 20000 times each.
# Eleven targets at ten minutes take about two hours on one core.
#
# Usage: bench/fuzz_long.sh [SECONDS_PER_TARGET]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exec "$root/tools/fuzz.sh" "${1:-600}"
