#!/usr/bin/env bash
# Makes the web-ready sample gallery the page checks read: the pages from the generator,
# then every picture it lists made from the shipped samples with ImageMagick (Debian
# package imagemagick), and the program's navigation buttons and backgrounds beside them.
#
# Usage: make-site.sh GENERATOR APPFILES_DIR SITE_DIR [THEME [rows|boxes]]
set -euo pipefail
generator=$1
appfiles=$2
site=$3
look=("${@:4}")

convert=$(command -v convert || command -v convert-im6.q16 || true)
if [ -z "$convert" ]; then
    echo "make-site: ImageMagick's convert was not found (apt-get install imagemagick)" >&2
    exit 1
fi

rm -rf "$site"
mkdir -p "$site"
"$generator" "$site" "${look[@]}"

# Metadata stripped and a camera-like quality, so the files are what a gallery would serve.
while IFS=$'\t' read -r sample turn width height file; do
    mkdir -p "$(dirname "$site/$file")"
    args=("$appfiles/sample images/$sample" -strip)
    if [ "$turn" = 1 ]; then
        args+=(-rotate 90)
    fi
    if [ "$width" != 0 ]; then
        args+=(-resize "${width}x${height}!")
    fi
    "$convert" "${args[@]}" -quality 82 "$site/$file"
done <"$site/images.tsv"
rm "$site/images.tsv"

cp "$appfiles/p2hprev.gif" "$appfiles/p2hnext.gif" "$appfiles/homebutt.gif" "$site/"
cp "$appfiles/image2.jpg" "$site/Image2.jpg"
mkdir -p "$site/backgrounds"
cp "$appfiles/cloth044.jpg" "$site/backgrounds/cloth 044.jpg"
cp "$appfiles/marb017.jpg" "$site/backgrounds/marble #17.jpg"
