#!/usr/bin/env bash
# Makes a web-ready gallery of albums with the program itself: the shipped samples spread
# over a tree with pictures beside sub-folders, three levels deep, a hidden and an empty
# folder, names with spaces and letters beyond ASCII, an album.txt with a description, and
# two video clips (made here with ffmpeg), one wide and one upright, among the harbour's
# pictures; in the dark theme, with picture details and the sharing tags of a web address.
#
# Usage: make-album-site.sh VISTREL APPFILES_DIR SITE_DIR
set -euo pipefail
vistrel=$1
appfiles=$2
site=$3

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/Day two/Évening walk" "$tree/Day two/empty" "$tree/.hidden" "$tree/Harbour"
folders=("" "" "Day two" "Day two" "Day two/Évening walk" "Harbour" ".hidden")
number=0
for sample in "$appfiles/sample images/"*; do
    folder=${folders[$((number % ${#folders[@]}))]}
    number=$((number + 1))
    cp "$sample" "$tree/$folder/$(printf 'IMG_%04d.jpg' "$number")"
done
ffmpeg -loglevel error -f lavfi -i testsrc=size=320x240:rate=25 -t 2 -pix_fmt yuv420p \
    "$tree/Harbour/boats.mp4"
ffmpeg -loglevel error -f lavfi -i testsrc=size=240x320:rate=25 -t 2 -pix_fmt yuv420p \
    "$tree/Harbour/quay.mp4"
printf 'The second day\ncover=IMG_0004.jpg\n\nA walk along the <quay> & back.\n' \
    >"$tree/Day two/album.txt"

rm -rf "$site"
"$vistrel" generate --web-ready --videos --albums --theme dark --details \
    --base-url https://example.org/holiday/ --source "$tree" --dest "$site" --per-page 6 \
    --title "Holiday <em>2026</em>" --text-color 203040
