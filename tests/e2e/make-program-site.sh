#!/usr/bin/env bash
# Makes a web-ready gallery with the program itself, from camera-sized pictures: the shipped
# samples enlarged to 3000 x 2000 (one turned to portrait, one stored on its side with an
# EXIF orientation that says so), 12 to a page.
#
# Usage: make-program-site.sh VISTREL APPFILES_DIR SITE_DIR [PICTURES_DIR [OPTION...]]
# With PICTURES_DIR the pictures are made there and kept (a bench gives them to other tools);
# an empty one makes them in a folder of their own. OPTIONs go to generate as they are
# (--originals for the viewer's zoom).
set -euo pipefail
vistrel=$1
appfiles=$2
site=$3
kept=${4:-}
options=("${@:5}")

convert=$(command -v convert || command -v convert-im6.q16 || true)
if [ -z "$convert" ]; then
    echo "make-program-site: ImageMagick's convert was not found (apt-get install imagemagick)" >&2
    exit 1
fi

if [ -n "$kept" ]; then
    pictures=$kept
    mkdir -p "$pictures"
else
    pictures=$(mktemp -d)
    trap 'rm -rf "$pictures"' EXIT
fi
number=0
for round in 1 2; do
    for sample in "$appfiles/sample images/"*; do
        number=$((number + 1))
        name=$(printf 'IMG_%04d.jpg' "$number")
        args=("$sample" -resize '3000x2000!' -quality 90)
        case $number in
        3) args=("$sample" -resize '2000x3000!' -quality 90) ;;
        # Stored on its side; the orientation tag turns it upright.
        5) args=("$sample" -resize '3000x2000!' -rotate 90 -orient RightTop -quality 90) ;;
        esac
        "$convert" "${args[@]}" "$pictures/$name"
    done
    [ "$round" = 1 ] || break
done

rm -rf "$site"
"$vistrel" generate --web-ready --source "$pictures" --dest "$site" --per-page 12 \
    --title "Holiday <em>2026</em>" --text-color 203040 "${options[@]}"
