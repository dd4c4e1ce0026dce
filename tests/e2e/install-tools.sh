#!/usr/bin/env bash
# Installs the page checks' npm tools, each at an exact version, into a folder of their own
# (in the build folder, never committed). Nothing is fetched when that folder already holds
# exactly these versions. Install scripts are skipped: vnu-jar's would fetch a Java runtime,
# and Debian's default-jre-headless is the one used.
#
# Usage: install-tools.sh DIR check|lighthouse
#   check:      the Nu HTML checker (run with Java) and puppeteer-core (drives Chromium)
#   lighthouse: Lighthouse
set -euo pipefail
dir=$1
case $2 in
check) packages=(vnu-jar@26.9.27 puppeteer-core@23.11.1) ;;
lighthouse) packages=(lighthouse@12.2.3) ;;
*)
    echo "install-tools: unknown tool set '$2'" >&2
    exit 2
    ;;
esac

# The stamp names what the folder holds; it is written only after a complete install.
stamp="$dir/installed.txt"
wanted=$(printf '%s\n' "${packages[@]}")
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
    exit 0
fi
rm -rf "$dir"
mkdir -p "$dir"
npm install --no-save --no-audit --no-fund --ignore-scripts --prefix "$dir" "${packages[@]}"
printf '%s\n' "$wanted" >"$stamp"
