#!/usr/bin/env bash
# Fresh machine: install what is missing, build, and make the default gallery.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build"
exec "$root/build/vistrel" generate --overwrite "$@"
