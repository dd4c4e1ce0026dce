#!/usr/bin/env bash
# Fresh machine: install what is missing, build, and open the window. Without a display
# it makes the sample gallery with the batch command instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: making the sample gallery with the batch command instead."
    exec "$root/build/vistrel" generate --overwrite "$@"
fi
exec "$root/build/vistrel" "$@"
