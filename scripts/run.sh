#!/usr/bin/env bash
# Fresh machine: install what building and running need, build the program alone (no tests)
# into build-run, and open the window. Without a display it makes the sample gallery with
# the batch command instead. The build speaks only when it fails: a second run that finds
# nothing changed starts at once.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-run"
"$root/scripts/install-deps.sh"

log="$build/build.log"
if [ ! -f "$build/CMakeCache.txt" ]; then
    echo "Building Vistrel (the first time takes a few minutes)..."
fi
mkdir -p "$build"
if ! { cmake -S "$root" -B "$build" -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release &&
    cmake --build "$build" --parallel "$(nproc)"; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "The build failed; its output is above and in $log" >&2
    exit 1
fi

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: making the sample gallery with the batch command instead."
    exec "$build/vistrel" generate --overwrite "$@"
fi
exec "$build/vistrel" "$@"
