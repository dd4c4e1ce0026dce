#!/usr/bin/env bash
# Lighthouse (npm lighthouse, pinned by install-tools.sh) on an album page and a picture's
# own page of the sample gallery (or the pages named after REPORT_DIR), served over HTTP
# from 127.0.0.1 as a static server would, audited as a phone. Accessibility, best practices and SEO must score 1.
# Performance is timed on this machine, so a busy moment costs it points: it is measured
# by bench/lighthouse_performance.py instead, never asserted here. The JSON reports stay in
# REPORT_DIR (PAGE.json).
#
# Usage: lighthouse.sh TOOLS_DIR SITE_DIR REPORT_DIR [PAGE...]
set -euo pipefail
tools=$1
site=$2
reports=$3
here=$(cd "$(dirname "$0")" && pwd)
shift 3
pages=("$@")
if [ ${#pages[@]} -eq 0 ]; then
    pages=("twelve 0.htm" "six Sunset over hills.jpg.htm")
fi

rm -rf "$reports"
mkdir -p "$reports"
work=$(mktemp -d)
server=
cleanup() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# Port 0: the system picks a free port, and the server says which.
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$site" >"$work/server.log" 2>&1 &
server=$!
port=
for _ in $(seq 100); do
    port=$(sed -n 's/^Serving HTTP on [0-9.]* port \([0-9]*\).*/\1/p' "$work/server.log")
    if [ -n "$port" ] || ! kill -0 "$server" 2>/dev/null; then
        break
    fi
    sleep 0.1
done
if [ -z "$port" ]; then
    cat "$work/server.log" >&2
    echo "lighthouse: the static server did not start" >&2
    exit 1
fi

status=0
for page in "${pages[@]}"; do
    # A page of an album is in a folder: each part encoded, the slashes kept.
    url="http://127.0.0.1:$port/$(node -e 'process.stdout.write(process.argv[1].split("/").map(encodeURIComponent).join("/"))' "$page")"
    slug=${page// /-}
    slug=${slug//\//-}
    report="$reports/$slug.json"
    CHROME_PATH=/usr/bin/chromium node "$tools/node_modules/lighthouse/cli/index.js" "$url" \
        --quiet --output=json --output-path="$report" \
        --only-categories=accessibility,best-practices,seo --form-factor=mobile \
        --chrome-flags="--headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
--disable-background-networking --disable-component-update --disable-sync \
--user-data-dir=$work/profile-$slug"
    node "$here/lighthouse-scores.mjs" "$report" || status=1
done
exit $status
