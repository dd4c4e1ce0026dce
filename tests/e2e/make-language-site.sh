#!/usr/bin/env bash
# Makes a small web-ready gallery in German with the program itself, from the shipped
# samples, for the language check.
#
# Usage: make-language-site.sh VISTREL APPFILES_DIR SITE_DIR
set -euo pipefail
vistrel=$1
appfiles=$2
site=$3

pictures=$(mktemp -d)
trap 'rm -rf "$pictures"' EXIT
cp "$appfiles/sample images/"* "$pictures/"
rm -rf "$site"
"$vistrel" generate --web-ready --source "$pictures" --dest "$site" --per-page 2 --title "" \
    --language de --numbered-names
