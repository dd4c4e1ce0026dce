#!/usr/bin/env bash
# Checks every page of the sample gallery with the Nu HTML checker (vnu.jar, run by
# Debian's default-jre-headless), inline style sheets included. Any error or warning fails.
#
# Usage: validate.sh TOOLS_DIR SITE_DIR
set -euo pipefail
tools=$1
site=$2

pages=()
while IFS= read -r -d '' page; do
    pages+=("$page")
done < <(find "$site" -name '*.htm' -print0 | sort -z)
if [ ${#pages[@]} -eq 0 ]; then
    echo "validate: no pages in $site" >&2
    exit 1
fi
java -jar "$tools/node_modules/vnu-jar/build/dist/vnu.jar" --Werror --format gnu "${pages[@]}"
echo "validate: ${#pages[@]} pages, no errors or warnings"
